/*
 * Quillmark: one-dimensional barcodes drawn onto a host's surface, a Windows
 * device context, a placeable metafile, a monochrome bitmap or the clipboard.
 *
 * The whole public interface. Usable from C99 and C++. Every export uses the
 * Windows standard calling convention (WINAPI) and is exported under its
 * plain, undecorated name. The records BarParams and BarDC are part of the
 * interface: their field order and widths are fixed.
 */
#ifndef QUILLMARK_H
#define QUILLMARK_H

#include <stddef.h>
#include <stdint.h>

#ifdef _WIN32
#include <windows.h>
/* The white brush that the renderer passes to pfnFillRect. */
#define BAR_WHITE_BRUSH ((HBRUSH)GetStockObject(WHITE_BRUSH))
#else
/*
 * Builds without Windows: the few Windows types the interface uses, with
 * the layouts Windows gives them. A Win32 stand-in that declares the same
 * types defines QUILLMARK_WIN32_TYPES_DECLARED before including this file.
 */
#ifndef QUILLMARK_WIN32_TYPES_DECLARED
#define QUILLMARK_WIN32_TYPES_DECLARED
#define WINAPI
typedef int32_t LONG;
typedef uint32_t DWORD;
typedef uint32_t UINT;
typedef int32_t BOOL;
typedef uint8_t BYTE;
typedef char CHAR;
typedef uint32_t COLORREF;
typedef const char *LPCSTR;
typedef char *LPSTR;
typedef struct HDC__ *HDC;
typedef struct HBRUSH__ *HBRUSH;
typedef struct tagRECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
} RECT;
#define LF_FACESIZE 32
typedef struct tagLOGFONTA {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    CHAR lfFaceName[LF_FACESIZE];
} LOGFONTA;
#endif
/* The white stock brush that the renderer passes to pfnFillRect; a Win32
 * stand-in returns the same handle from GetStockObject(WHITE_BRUSH). */
#define BAR_WHITE_BRUSH ((HBRUSH)(uintptr_t)0x80000000u)
#endif

#if defined(_WIN32)
#if defined(QUILLMARK_BUILDING)
#define QUILLMARK_API __declspec(dllexport)
#else
#define QUILLMARK_API
#endif
#elif defined(QUILLMARK_BUILDING)
#define QUILLMARK_API __attribute__((visibility("default")))
#else
#define QUILLMARK_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Type bits: BarParams.dwTypeMask and the results of BarCodeType. */
#define BAR_EAN13 0x1u
#define BAR_EAN8 0x2u
#define BAR_EAN5 0x4u
#define BAR_EAN2 0x8u
#define BAR_UPCA 0x10u
#define BAR_CODABAR 0x20u
#define BAR_2OF5_INTERLEAVED 0x40u
#define BAR_2OF5_INDUSTRIAL 0x80u
#define BAR_CODE39 0x100u
#define BAR_CODE39_EXT 0x200u
#define BAR_CODE93 0x400u
#define BAR_CODE93_EXT 0x800u
#define BAR_CODE128 0x1000u
#define BAR_EAN128 0x2000u
#define BAR_RM4SCC 0x4000u
#define BAR_POSTNET 0x8000u
#define BAR_MSI 0x10000u
#define BAR_UPCE 0x20000u
#define BAR_CODE11 0x40000u
#define BAR_2OF5_MATRIX 0x80000u
#define BAR_TELEPEN 0x100000u
#define BAR_ISBN 0x1000000u
#define BAR_IDENTCODE 0x2000000u
#define BAR_LEITCODE 0x4000000u
#define BAR_PZN 0x8000000u

/* Human-readable text position: nTextPos and nAddonTextPos. */
#define BAR_TEXT_DEFAULT 0
#define BAR_TEXT_NONE 1
#define BAR_TEXT_BELOW 2
#define BAR_TEXT_ABOVE 3

/* Placement along the symbol: nAlign. */
#define BAR_ALIGN_LEFT 0
#define BAR_ALIGN_CENTER 1
#define BAR_ALIGN_RIGHT 2

/* Results of the file exports. */
#define BAR_OK 0
#define BAR_ERR_DRAW 1
#define BAR_ERR_FILE 2
#define BAR_ERR_RESOURCE 3

/* The size of a BarParams block, in dwStructSize. */
#define BAR_PARAMS_SIZE 304

/*
 * The caller's parameter block. Thirteen 32-bit fields in the 32-bit form;
 * in a 64-bit build the two pointers are 64 bits wide and the reserved tail
 * is shorter, so that the block is 304 bytes in both.
 */
typedef struct BarParams {
    DWORD dwStructSize;      /* 304; 0 is accepted too */
    const char *lpszText;    /* the text to encode */
    DWORD dwTypeMask;        /* the type bits the caller allows */
    LOGFONTA *lpLogFont;     /* font of the human-readable text, or null */
    int32_t nNarrow;         /* narrow element in modules; 0 means 1 */
    int32_t nWide;           /* wide element in modules; 0 means 3; a symbology
                                with wide elements refuses one not wider than
                                the narrow one */
    int32_t nOrientation;    /* 0, 900, 1800 or 2700 */
    int32_t nAlign;          /* BAR_ALIGN_... */
    int32_t bAddCheck;       /* nonzero: append check characters */
    int32_t nTextPos;        /* BAR_TEXT_...; any other value is refused */
    int32_t bFillBackground; /* nonzero: fill the symbol's area white */
    COLORREF crColor;        /* colour of bars and text */
    int32_t nAddonTextPos;   /* text position of an add-on; 0 means above;
                                any other value than BAR_TEXT_... is refused */
#if UINTPTR_MAX > 0xFFFFFFFFu
    BYTE reserved[236];
#else
    BYTE reserved[252];
#endif
} BarParams;

/*
 * A drawing surface supplied by the host: its own data and five operations,
 * each receiving the BarDC itself first.
 */
typedef struct BarDC BarDC;
struct BarDC {
    void *lpUser;
    int(WINAPI *pfnRectangle)(BarDC *dc, int left, int top, int right, int bottom);
    unsigned(WINAPI *pfnSetTextAlign)(BarDC *dc, unsigned flags);
    int(WINAPI *pfnTextOut)(BarDC *dc, int x, int y, const char *text, int count);
    int(WINAPI *pfnFillRect)(BarDC *dc, const RECT *rect, HBRUSH brush);
    int(WINAPI *pfnGetTextHeight)(BarDC *dc);
};

/* Text alignments passed to pfnSetTextAlign: the point is the top or the
 * bottom centre of the text (TA_TOP | TA_CENTER, TA_BOTTOM | TA_CENTER). */
#define BAR_ALIGN_TOP_CENTER 6u
#define BAR_ALIGN_BOTTOM_CENTER 14u

/* Parameter block. */
QUILLMARK_API BarParams *WINAPI BarParamsAlloc(void);
QUILLMARK_API void WINAPI BarParamsFree(BarParams *params);
QUILLMARK_API void WINAPI BarParamsSetString(BarParams *params, const char *text);
QUILLMARK_API void WINAPI BarParamsSetType(BarParams *params, DWORD mask);

/* Symbology registry. */
QUILLMARK_API DWORD WINAPI BarCodeType(const char *text, DWORD mask, int bAddCheck);
QUILLMARK_API const char *WINAPI BarCodeName(DWORD type);

/* The device-independent renderer: nonzero when the symbol was drawn. */
QUILLMARK_API int WINAPI BarToBarDC(BarDC *dc, const RECT *rect, BarParams *params);

/* Extension: the width in modules of the symbol that BarToBarDC would draw
 * for the block (its type mask, text, element widths and check flag), so
 * that a host can size a surface at a chosen module width before drawing.
 * A drawing needs at least this many device units along the symbol; one
 * module is the length divided by it. 0 when the block cannot be drawn: no
 * allowed symbology accepts the text, the text is longer than 254
 * characters, an element width is negative or too wide, a wide element is
 * no wider than the narrow one in a symbology that has both, a text
 * position is outside BAR_TEXT_..., or a pointer is null. */
QUILLMARK_API int WINAPI BarSymbolWidth(const BarParams *params);

/* ISBN and EAN-13 conversions: 1 on success, 0 with a message in the buffer.
 * lpszEan must hold 19 bytes, lpszIsbn 15. */
QUILLMARK_API int WINAPI BarEanFromIsbn(LPSTR lpszEan, LPCSTR lpszIsbn);
QUILLMARK_API int WINAPI BarIsbnFromEan(LPSTR lpszIsbn, LPCSTR lpszEan);

/* A Windows device context: nonzero when the symbol was drawn. */
QUILLMARK_API int WINAPI BarToHdc(HDC hdc, const RECT *lpRect, BarParams *lpParams);

/* Files and the clipboard, at a physical size in hundredths of a millimetre
 * and nResolution device units per inch. The file exports return BAR_OK or
 * a BAR_ERR_ code; BarToClipboard is nonzero when the symbol was drawn. */
QUILLMARK_API int WINAPI BarToWmf(LPCSTR lpszFile, int cxSize, int cySize, int nResolution,
                                  BarParams *lpParams);
QUILLMARK_API int WINAPI BarToBmp(LPCSTR lpszFile, int cxSize, int cySize, int nResolution,
                                  BarParams *lpParams);
QUILLMARK_API int WINAPI BarToClipboard(int cxSize, int cySize, int nResolution,
                                        BarParams *lpParams);

#ifdef __cplusplus
}
#endif

#endif
