/*
 * The Win32 subset that the Windows back-ends use, for builds without
 * Windows. Names, types, constants and results are those of the Win32 API,
 * so that src/windows/ compiles unchanged against either this file or the
 * real <windows.h>. Only what the back-ends call is here; everything else of
 * Win32 is deliberately absent, so that a use of it fails to compile here
 * before it fails to behave.
 */
#ifndef QUILLMARK_PLATFORM_WINDOWS_H
#define QUILLMARK_PLATFORM_WINDOWS_H

#include <stddef.h>
#include <stdint.h>

/* The base types (LONG, DWORD, RECT, LOGFONTA, HDC, HBRUSH, WINAPI, ...) are
 * the ones the public header declares for builds without Windows. */
#include "quillmark.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef uint16_t WORD;
typedef void *LPVOID;
typedef const void *LPCVOID;
typedef void *HANDLE;
typedef HANDLE HGLOBAL;
typedef void *HGDIOBJ;
typedef size_t SIZE_T;
typedef struct HWND__ *HWND;
typedef struct HPEN__ *HPEN;
typedef struct HFONT__ *HFONT;
typedef struct HBITMAP__ *HBITMAP;
typedef struct HMETAFILE__ *HMETAFILE;
typedef RECT *LPRECT;
typedef int *LPINT;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

#define RGB(r, g, b) \
    ((COLORREF)(((BYTE)(r)) | ((WORD)((BYTE)(g)) << 8) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(c) ((BYTE)(c))
#define GetGValue(c) ((BYTE)(((WORD)(c)) >> 8))
#define GetBValue(c) ((BYTE)((c) >> 16))
#define LOWORD(l) ((WORD)(((uintptr_t)(l)) & 0xffff))
#define HIWORD(l) ((WORD)((((uintptr_t)(l)) >> 16) & 0xffff))

/* ---- kernel ---- */

/* Only movable blocks exist here: a handle is never the block's address. */
#define GMEM_MOVEABLE 0x0002
#define GMEM_ZEROINIT 0x0040
#define GMEM_DDESHARE 0x2000
HGLOBAL WINAPI GlobalAlloc(UINT uFlags, SIZE_T dwBytes);
LPVOID WINAPI GlobalLock(HGLOBAL hMem);
BOOL WINAPI GlobalUnlock(HGLOBAL hMem);
SIZE_T WINAPI GlobalSize(HGLOBAL hMem);
HGLOBAL WINAPI GlobalFree(HGLOBAL hMem);

int WINAPI MulDiv(int nNumber, int nNumerator, int nDenominator);
int WINAPI lstrlenA(LPCSTR lpString);

/* Files by handle. A handle here is a file descriptor plus one, so that
 * no open file is ever the null handle. */
#define INVALID_HANDLE_VALUE ((HANDLE)(intptr_t)-1)
#define GENERIC_WRITE 0x40000000L
#define FILE_SHARE_READ 0x00000001
#define FILE_SHARE_WRITE 0x00000002
#define FILE_SHARE_DELETE 0x00000004
#define CREATE_NEW 1
#define OPEN_EXISTING 3
#define FILE_ATTRIBUTE_NORMAL 0x00000080
#define FILE_TYPE_UNKNOWN 0x0000
#define FILE_TYPE_DISK 0x0001
#define FILE_TYPE_CHAR 0x0002
#define FILE_TYPE_PIPE 0x0003
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_PATH_NOT_FOUND 3L
#define ERROR_FILE_EXISTS 80L
#define ERROR_NOT_SUPPORTED 50L
typedef struct _SECURITY_ATTRIBUTES *LPSECURITY_ATTRIBUTES;
typedef DWORD *LPDWORD;
typedef struct _OVERLAPPED *LPOVERLAPPED;
/* CREATE_NEW with GENERIC_WRITE creates the file exclusively, never through
 * a symbolic link, readable and writable by its owner alone while it is
 * made; then a template handle gives it the template's owner where the
 * process may give it and the template's permission bits, this system's
 * form of a file's attributes, and without a template it gets the mode of
 * any new file (0666 less the umask). OPEN_EXISTING with no
 * access opens an existing file, through links, for its type and name
 * only. Other combinations are not supported. */
HANDLE WINAPI CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                          LPSECURITY_ATTRIBUTES lpSecurityAttributes, DWORD dwCreationDisposition,
                          DWORD dwFlagsAndAttributes, HANDLE hTemplateFile);
BOOL WINAPI WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite,
                      LPDWORD lpNumberOfBytesWritten, LPOVERLAPPED lpOverlapped);
BOOL WINAPI CloseHandle(HANDLE hObject);
/* Regular files and directories are disks; every other kind of file,
 * block devices included, is a character device or a pipe. */
DWORD WINAPI GetFileType(HANDLE hFile);
DWORD WINAPI GetFinalPathNameByHandleA(HANDLE hFile, LPSTR lpszFilePath, DWORD cchFilePath,
                                       DWORD dwFlags);
DWORD WINAPI GetLastError(void);
/* Every failed file call leaves the system's reason in errno as well. */

/* Not Win32: where the directory's file system has them (Linux's
 * O_TMPFILE), a file without a name in the directory, open to write and
 * given its mode as CREATE_NEW gives it; it vanishes when closed, or when
 * the process dies, unless LinkFileA gives it a name first. Where there are
 * none, INVALID_HANDLE_VALUE with ERROR_NOT_SUPPORTED. */
HANDLE WINAPI CreateUnnamedFileA(LPCSTR lpDirectory, HANDLE hTemplateFile);
/* Gives such a file a name, which must not be taken (ERROR_FILE_EXISTS). */
BOOL WINAPI LinkFileA(HANDLE hFile, LPCSTR lpFileName);

/* What a name is, links not followed, as Windows tells a reparse point
 * apart from what it points at. */
#define INVALID_FILE_ATTRIBUTES ((DWORD)-1)
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010
#define FILE_ATTRIBUTE_DEVICE 0x00000040
#define FILE_ATTRIBUTE_REPARSE_POINT 0x00000400
DWORD WINAPI GetFileAttributesA(LPCSTR lpFileName);

/* Paths on this platform may be as long as the file system allows. */
#define MAX_PATH 4096
#define MOVEFILE_REPLACE_EXISTING 0x00000001
BOOL WINAPI MoveFileExA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, DWORD dwFlags);
BOOL WINAPI DeleteFileA(LPCSTR lpFileName);

/* ---- user ---- */

BOOL WINAPI SetRect(LPRECT lprc, int xLeft, int yTop, int xRight, int yBottom);
int WINAPI FillRect(HDC hDC, const RECT *lprc, HBRUSH hbr);
HWND WINAPI GetFocus(void);

#define CF_METAFILEPICT 3
BOOL WINAPI OpenClipboard(HWND hWndNewOwner);
BOOL WINAPI EmptyClipboard(void);
HANDLE WINAPI SetClipboardData(UINT uFormat, HANDLE hMem);
HANDLE WINAPI GetClipboardData(UINT uFormat);
BOOL WINAPI CloseClipboard(void);

#define MB_OK 0x00000000L
#define MB_SYSTEMMODAL 0x00001000L
#define IDOK 1
int WINAPI MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType);

/* ---- GDI ---- */

#define TRANSPARENT 1
#define OPAQUE 2
#define PS_SOLID 0
#define PS_NULL 5
#define BS_SOLID 0
#define BS_NULL 1

#define WHITE_BRUSH 0
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define SYSTEM_FONT 13

#define TA_LEFT 0
#define TA_RIGHT 2
#define TA_CENTER 6
#define TA_TOP 0
#define TA_BOTTOM 8
#define TA_BASELINE 24
#define GDI_ERROR (0xFFFFFFFFL)
#define CLR_INVALID 0xFFFFFFFF

#define MM_TEXT 1
#define MM_ANISOTROPIC 8

#define TECHNOLOGY 2
#define DT_RASDISPLAY 1
#define DT_METAFILE 5

#define FW_NORMAL 400
#define FW_BOLD 700

#define TMPF_VECTOR 0x02
#define TMPF_TRUETYPE 0x04

#define DIB_RGB_COLORS 0
#define BI_RGB 0L
#define PATCOPY (DWORD)0x00F00021

typedef struct tagPOINT {
    LONG x;
    LONG y;
} POINT, *LPPOINT;

typedef struct tagSIZE {
    LONG cx;
    LONG cy;
} SIZE, *LPSIZE;

typedef struct tagTEXTMETRICA {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
} TEXTMETRICA, *LPTEXTMETRICA;

typedef struct tagRGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
} RGBQUAD;

typedef struct tagBITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
} BITMAPINFOHEADER;

typedef struct tagBITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
} BITMAPINFO, *LPBITMAPINFO;

typedef struct tagMETAFILEPICT {
    LONG mm;
    LONG xExt;
    LONG yExt;
    HMETAFILE hMF;
} METAFILEPICT;

int WINAPI SetBkMode(HDC hdc, int mode);
int WINAPI GetBkMode(HDC hdc);
COLORREF WINAPI SetTextColor(HDC hdc, COLORREF color);
COLORREF WINAPI GetTextColor(HDC hdc);
UINT WINAPI SetTextAlign(HDC hdc, UINT align);
UINT WINAPI GetTextAlign(HDC hdc);
int WINAPI SetMapMode(HDC hdc, int iMode);
BOOL WINAPI SetWindowExtEx(HDC hdc, int x, int y, LPSIZE lpsz);
BOOL WINAPI SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT lppt);
int WINAPI GetDeviceCaps(HDC hdc, int index);

HPEN WINAPI CreatePen(int iStyle, int cWidth, COLORREF color);
HBRUSH WINAPI CreateSolidBrush(COLORREF color);
HFONT WINAPI CreateFontIndirectA(const LOGFONTA *lplf);
HBITMAP WINAPI CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount,
                            const void *lpBits);
HGDIOBJ WINAPI GetStockObject(int i);
HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ h);
HGDIOBJ WINAPI GetCurrentObject(HDC hdc, UINT type);
BOOL WINAPI DeleteObject(HGDIOBJ ho);
#define OBJ_PEN 1
#define OBJ_BRUSH 2
#define OBJ_FONT 6
#define OBJ_BITMAP 7
#define OBJ_DC 3
#define OBJ_METADC 4
#define OBJ_MEMDC 10
#define OBJ_ENHMETADC 12
DWORD WINAPI GetObjectType(HGDIOBJ h);

HDC WINAPI CreateCompatibleDC(HDC hdc);
BOOL WINAPI DeleteDC(HDC hdc);

BOOL WINAPI Rectangle(HDC hdc, int left, int top, int right, int bottom);
BOOL WINAPI PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop);
BOOL WINAPI TextOutA(HDC hdc, int x, int y, LPCSTR lpString, int c);
BOOL WINAPI GetTextMetricsA(HDC hdc, LPTEXTMETRICA lptm);
// The name of the face the selected font draws with, and its length with
// the terminator; 0 when no face can draw it (a machine without any).
int WINAPI GetTextFaceA(HDC hdc, int c, LPSTR lpName);
// The selected font's data from the face that draws it: the table dwTable
// (its tag's four bytes in memory order; 0 the whole font file) from
// dwOffset, up to cjBuffer bytes into pvBuffer, or without a buffer its
// size. GDI_ERROR when no face draws the font or it lacks the table.
DWORD WINAPI GetFontData(HDC hdc, DWORD dwTable, DWORD dwOffset, LPVOID pvBuffer, DWORD cjBuffer);
// The advances of the characters iFirst to iLast (at most 255), in
// logical units.
BOOL WINAPI GetCharWidth32A(HDC hdc, UINT iFirst, UINT iLast, LPINT lpBuffer);
/* A glyph's outline: 16.16 fixed-point coordinates in logical units from
 * the glyph's origin, y upwards. */
typedef struct _FIXED {
    WORD fract;
    short value;
} FIXED;

typedef struct _MAT2 {
    FIXED eM11;
    FIXED eM12;
    FIXED eM21;
    FIXED eM22;
} MAT2, *LPMAT2;

typedef struct tagPOINTFX {
    FIXED x;
    FIXED y;
} POINTFX, *LPPOINTFX;

typedef struct _GLYPHMETRICS {
    UINT gmBlackBoxX;
    UINT gmBlackBoxY;
    POINT gmptGlyphOrigin;
    short gmCellIncX;
    short gmCellIncY;
} GLYPHMETRICS, *LPGLYPHMETRICS;

/* Each closed contour is a header, cb bytes long with the curves that
 * follow it, and curves from its start point: lines to each point; a
 * quadratic B-spline whose points are off the curve but the last (an
 * on-curve point implied midway between two off-curve ones); or cubic
 * Beziers, three points each. */
typedef struct tagTTPOLYGONHEADER {
    DWORD cb;
    DWORD dwType;
    POINTFX pfxStart;
} TTPOLYGONHEADER, *LPTTPOLYGONHEADER;

typedef struct tagTTPOLYCURVE {
    WORD wType;
    WORD cpfx;
    POINTFX apfx[1];
} TTPOLYCURVE, *LPTTPOLYCURVE;

#define GGO_NATIVE 2
#define GGO_BEZIER 3
#define GGO_UNHINTED 0x0100
#define TT_POLYGON_TYPE 24
#define TT_PRIM_LINE 1
#define TT_PRIM_QSPLINE 2
#define TT_PRIM_CSPLINE 3

/* The outline of the character uChar (single-byte, Windows-1252) in the
 * selected font, as GGO_NATIVE (a TrueType face's quadratic splines, an
 * OpenType face's cubic ones) or GGO_BEZIER (cubic only), hinted for the
 * font's size unless GGO_UNHINTED is given, and upright whatever the
 * font's escapement. lpmat2 must be the identity here. Fills *lpgm; with
 * no buffer or cjBuffer 0 returns the bytes the outline needs (0 for a
 * glyph without ink), otherwise the bytes written. GDI_ERROR when no face
 * draws the font, its glyph has no outline, the buffer is too small or an
 * argument is missing. */
DWORD WINAPI GetGlyphOutlineA(HDC hdc, UINT uChar, UINT fuFormat, LPGLYPHMETRICS lpgm,
                              DWORD cjBuffer, LPVOID pvBuffer, const MAT2 *lpmat2);
int WINAPI GetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, LPVOID lpvBits,
                     LPBITMAPINFO lpbmi, UINT usage);

HDC WINAPI CreateMetaFileA(LPCSTR pszFile);
HMETAFILE WINAPI CloseMetaFile(HDC hdc);
UINT WINAPI GetMetaFileBitsEx(HMETAFILE hMF, UINT cbBuffer, LPVOID lpData);
BOOL WINAPI DeleteMetaFile(HMETAFILE hmf);

#ifdef __cplusplus
}
#endif

#endif
