/*
 * Quillmark: one-dimensional barcodes drawn onto a host's surface, a Windows
 * device context, a placeable metafile, a monochrome bitmap or the clipboard.
 *
 * The whole public interface. Usable from C99 and C++. Every export uses the
 * Windows standard calling convention (WINAPI) and is exported under its
 * plain, undecorated name. The records BarParams and BarDC are part of the
 * interface: their field order and widths are fixed.
 *
 * Results. Two conventions, each stated where its functions are declared:
 * - the drawings BarToBarDC, BarToHdc and BarToClipboard return nonzero when
 *   the symbol was drawn and 0 when not (as do BarCodeType, 0 for no type,
 *   and the ISBN conversions, 1 or 0);
 * - the file and picture exports BarToWmf, BarToBmp, BarToPicture and
 *   BarToPictureMemory return BAR_OK (0) on success and a BAR_ERR_ code on
 *   failure; BarErrorText gives each code's meaning as a sentence.
 * Nothing is thrown, and on Linux and other non-Windows systems the library
 * prints nothing and shows nothing: a failure is a result only. On Windows
 * BarToHdc (and so BarToWmf, BarToBmp and BarToClipboard) shows its one
 * message box, the warning that BarParams.dwStructSize is neither 0 nor
 * BAR_PARAMS_SIZE, and draws on when it is closed.
 *
 * Threads. The library starts no threads and keeps no state between calls
 * but caches of fonts it has opened, which are guarded. Any export may be
 * called from any thread, at the same time as any other, as long as the
 * threads do not share a BarParams, a BarDC, a BarSymbol or a device
 * context while a call uses it; a BarDC's operations are called only on
 * the thread that called BarToBarDC. The clipboard is one per process (or
 * window station): BarToClipboard holds it open only while it places the
 * picture, and fails when another thread or program holds it.
 * No lock is shared by every drawing call, so threads draw side by side.
 * On Windows the pictures are drawn with GDI, every pen, brush, font,
 * bitmap and device context made by the call for itself: calls share no
 * GDI object and wait only where GDI itself serialises. Elsewhere the
 * library's own GDI locks each device context by itself and shares the
 * faces it has opened between threads, which read one face together; only
 * a face's first opening and a glyph not drawn before in that size hold
 * the face alone for a moment.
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

/* The version of this header: 10000 * major + 100 * minor + patch in
 * QUILLMARK_VERSION_NUMBER; BarVersion gives the library's own, which a
 * host compares when the two may differ. A minor version adds to the
 * interface and keeps all that was there. */
#define QUILLMARK_VERSION_MAJOR 0
#define QUILLMARK_VERSION_MINOR 1
#define QUILLMARK_VERSION_PATCH 0
#define QUILLMARK_VERSION "0.1.0"
#define QUILLMARK_VERSION_NUMBER \
    (QUILLMARK_VERSION_MAJOR * 10000 + QUILLMARK_VERSION_MINOR * 100 + QUILLMARK_VERSION_PATCH)

#ifdef __cplusplus
extern "C" {
#endif

/* Extension: the library's version, as QUILLMARK_VERSION ("0.1.0"); never
 * null. */
QUILLMARK_API const char *WINAPI BarVersion(void);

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

/* Extension: the two-dimensional symbols, in type bits the 34 rows leave
 * free. A block, BarCodeType or BarWhyRefused takes one only when its mask
 * is that bit alone: a mask of several bits (0xFFFFFFFF included) never
 * draws one, and BarDetect never picks one. Their options are BarParams'
 * nEcc, nSymbolSize and nEci below. A matrix is drawn row by row, each
 * run of dark modules a rectangle of the row's share of the height; the
 * record gives its modules (BarSymbol.lpModules), and a picture lays it out
 * in square modules with the standard's quiet zone on every side (4
 * modules for QR Code, 1 for Data Matrix). Their text is not drawn unless
 * nTextPos asks (BAR_TEXT_BELOW: the text as given under the symbol).
 * - BAR_QRCODE: QR Code (model 2), versions 1 to 40, the text's bytes as
 *   Latin-1 (or as nEci says), the smallest version that holds them at the
 *   level asked, the mask of the least penalty; up to 7089 characters.
 * - BAR_GS1_QRCODE: QR Code with FNC1 in first position, of a GS1 element
 *   string written "(01)09501101530003(17)261231" or with square brackets,
 *   checked by the same rules as EAN 128's; read as "]Q3".
 * - BAR_DATAMATRIX, BAR_GS1_DATAMATRIX: Data Matrix ECC 200, the same. */
#define BAR_QRCODE 0x10000000u
#define BAR_DATAMATRIX 0x20000000u
#define BAR_GS1_QRCODE 0x40000000u
#define BAR_GS1_DATAMATRIX 0x80000000u

/* Human-readable text position: nTextPos and nAddonTextPos. */
#define BAR_TEXT_DEFAULT 0
#define BAR_TEXT_NONE 1
#define BAR_TEXT_BELOW 2
#define BAR_TEXT_ABOVE 3

/* Placement along the symbol: nAlign. */
#define BAR_ALIGN_LEFT 0
#define BAR_ALIGN_CENTER 1
#define BAR_ALIGN_RIGHT 2

/* Results of the file exports (and of the picture exports, which add
 * BAR_ERR_OPTIONS below): 0 is success, every other value a failure. An
 * extension: on BAR_ERR_FILE from BarToWmf, BarToBmp and BarToPicture the
 * system's reason is left in errno on Linux (ENOSPC or EDQUOT for a full
 * disk or quota, EACCES or EROFS for a directory that may not be written,
 * ENOENT for a missing directory or a link that leads nowhere, ENOTDIR,
 * ELOOP, ENAMETOOLONG, EFBIG, EIO), and in GetLastError() on Windows. A
 * target the exports never replace gives EISDIR for a directory and
 * EOPNOTSUPP for a pipe, a device or a socket (on Windows
 * ERROR_ACCESS_DENIED and ERROR_NOT_SUPPORTED). */
#define BAR_OK 0
#define BAR_ERR_DRAW 1
#define BAR_ERR_FILE 2
#define BAR_ERR_RESOURCE 3

/* Extension: what a result of the file and picture exports means, as one
 * English sentence without a final stop ("the file cannot be written"),
 * for BAR_OK ("success") and every BAR_ERR_ code; "an unknown result" for any other
 * value. Never null; the text is constant and lives as long as the
 * library. */
QUILLMARK_API const char *WINAPI BarErrorText(int nResult);

/* Extension: BarParams.bAddCheck, and the bAddCheck of BarCodeType,
 * BarDetect and BarWhyRefused, may be BAR_CHECK_STANDARD: each symbology
 * then has the check characters its standard requires.
 * - Appended, as with 1: Telepen, RM4SCC, POSTNET, Code 93 and Code 93
 *   extended (Code 128 and EAN 128 always carry theirs).
 * - Verified in the text, as with 0: EAN-13, EAN-8, UPC-A, UPC-E, ISBN,
 *   the add-ons and composites, PZN, Leitcode and Identcode, whose numbers
 *   end in their check digit; a text without it is refused.
 * - Left out, as with 0, being the user's choice: the three 2 of 5 codes,
 *   Codabar, Code 39, Code 39 extended, MSI, and Code 11 (the library
 *   appends its C and K together, where its standard wants K only from ten
 *   characters on).
 * With a mask of several symbologies each is tried and drawn by its own
 * standard. Any other nonzero value still adds the check characters. The
 * value is 2 because no truth value is written so (C's TRUE is 1, Visual
 * Basic's True and Delphi's LongBool -1): no host that sets bAddCheck to
 * add them gets the standard's instead. */
#define BAR_CHECK_STANDARD 2

/* BarParams.nEcc and nEci of the two-dimensional symbols. */
#define BAR_ECC_DEFAULT 0
#define BAR_ECC_L 1
#define BAR_ECC_M 2
#define BAR_ECC_Q 3
#define BAR_ECC_H 4
#define BAR_ECI_SHIFT_JIS 20
#define BAR_ECI_UTF8 26

/* The size of a BarParams block, in dwStructSize. */
#define BAR_PARAMS_SIZE 304

/*
 * The caller's parameter block. Thirteen 32-bit fields in the 32-bit form;
 * in a 64-bit build the two pointers are 64 bits wide and the reserved tail
 * is shorter, so that the block is 304 bytes in both.
 */
typedef struct BarParams {
    DWORD dwStructSize;      /* 304 (BAR_PARAMS_SIZE) or 0; any other value
                                is drawn as 304, with BarToHdc's warning
                                box on Windows */
    const char *lpszText;    /* the text to encode */
    DWORD dwTypeMask;        /* the type bits the caller allows */
    LOGFONTA *lpLogFont;     /* font of the human-readable text, or null */
    int32_t nNarrow;         /* narrow element in modules; 0 means 1 */
    int32_t nWide;           /* wide element in modules; 0 means 3; a symbology
                                with wide elements refuses one not wider than
                                the narrow one */
    int32_t nOrientation;    /* 0, 900, 1800 or 2700 */
    int32_t nAlign;          /* BAR_ALIGN_... */
    int32_t bAddCheck;       /* nonzero: append check characters;
                                BAR_CHECK_STANDARD: the standard's */
    int32_t nTextPos;        /* BAR_TEXT_...; any other value is refused */
    int32_t bFillBackground; /* nonzero: fill the symbol's area white */
    COLORREF crColor;        /* colour of bars and text */
    int32_t nAddonTextPos;   /* text position of an add-on; 0 means above;
                                any other value than BAR_TEXT_... is refused */
    /* Extension, the two-dimensional symbols only (the linear ones ignore
     * them); 0 is each one's default, which every block that leaves the
     * tail zero has. Any value out of range is refused. */
    int32_t nEcc;        /* error correction: QR Code BAR_ECC_L, _M (0 means
                            M), _Q or _H; Data Matrix has one level: 0 */
    int32_t nSymbolSize; /* 0 the smallest that holds the text; QR Code its
                            version 1 to 40; Data Matrix the size's number
                            in the encoder's list; a text that does not fit
                            the size asked is refused, never drawn larger */
    int32_t nEci;        /* 0: the text's bytes are Latin-1; BAR_ECI_UTF8
                            (26): UTF-8, written with that ECI; BAR_ECI_SHIFT_JIS
                            (20): Shift JIS, its double-byte characters in
                            QR Code's Kanji mode; another ECI from 1 to
                            999999 is written as given. Not with GS1 */
#if UINTPTR_MAX > 0xFFFFFFFFu
    BYTE reserved[224];
#else
    BYTE reserved[240];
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
/* BarParamsSetString copies at most 254 characters of the text and a zero,
 * up to 255 bytes, into whatever lpszText points at: the block's own buffer
 * from BarParamsAlloc, or the host's, which must hold 255 bytes. */
QUILLMARK_API void WINAPI BarParamsSetString(BarParams *params, const char *text);
QUILLMARK_API void WINAPI BarParamsSetType(BarParams *params, DWORD mask);

/* Symbology registry. BarCodeType's bAddCheck may be BAR_CHECK_STANDARD:
 * each row of the mask is then tried with its own standard's check flag. */
QUILLMARK_API DWORD WINAPI BarCodeType(const char *text, DWORD mask, int bAddCheck);
QUILLMARK_API const char *WINAPI BarCodeName(DWORD type);

/* Extension: the short name a user types for the symbology of an exact
 * type ("ean13", "ean13+5", "itf", "gs1-128"), lower case and without
 * blanks, or null when no symbology has that type. BarCodeTypeFromName
 * gives the type of a short name, of an English name ("EAN-13",
 * "Interleaved 2 of 5") or of a BarCodeName, in any case of letters; 0 when
 * the name is none of them or null. */
QUILLMARK_API const char *WINAPI BarCodeAlias(DWORD type);
QUILLMARK_API DWORD WINAPI BarCodeTypeFromName(const char *name);

/* Extension: the symbologies in the order a front end lists them, the
 * add-on composites beside their main symbols: BarCodeListed(0), (1), ...
 * give each row's exact type and 0 past the last. BarCodeExample gives a
 * text the row of an exact type draws ("4006381333931" for EAN-13), for
 * lists and help, or null when no symbology has that type. */
QUILLMARK_API DWORD WINAPI BarCodeListed(int index);
QUILLMARK_API const char *WINAPI BarCodeExample(DWORD type);

/* Extension: the symbology's name in English ("EAN-13", "Interleaved 2 of
 * 5", "Code 39") for the row of an exact type, for a host to show its
 * users, or null when no symbology has that type. BarCodeName's names stay
 * those of the registry. */
QUILLMARK_API const char *WINAPI BarCodeEnglishName(DWORD type);

/* Extension: the symbology for a text when the user names none, as a front
 * end offers it. The families are tried in this order, each as BarCodeType
 * with bAddCheck: EAN-13, EAN-8, UPC-A and UPC-E with or without an add-on;
 * ISBN (with or without its 5-digit add-on); interleaved 2 of 5, Codabar
 * and PZN; Code 39; Code 128. The add-ons alone are never chosen. A text
 * that looks like a retail number - all digits and 8, 12, 13 or 14 of them
 * (12 only without bAddCheck: with it they are an EAN-13 still to be
 * completed), optionally followed by a blank or '+' and a 2- or 5-digit
 * add-on - is EAN/UPC or nothing: when its check digit is wrong it is
 * refused rather than drawn as another symbology, except 14 digits with a
 * right GS1 check digit, which go on to the numeric codes (with an add-on
 * they are refused: no symbol takes both; the sentence names the EAN-13 of
 * those opening with 0). An empty text is refused. Returns the type
 * (two bits for a composite), or 0 with one English sentence on why in the
 * reason buffer of cchReason bytes ("EAN-13: the check digit '2' is wrong,
 * the right one is '1'"); the buffer is always zero-terminated when
 * cchReason is at least 1, cut short when too small, and empty when a type
 * is returned. A null text gives 0; a null reason is allowed. A text that
 * opens with a known GS1 application identifier in brackets ("(01)..." or
 * "[01]...") is a GS1 element string: BAR_EAN128 when it keeps GS1's rules
 * (as BarGs1Encode checks them), else 0 with the rule it breaks. So is one
 * that opens with two to four digits in brackets and a character GS1 data
 * may hold ("(1999)x"), refused as an unknown identifier; digits in
 * brackets followed by a blank or nothing ("(1999) vintage"), or one or
 * more than four of them, are a text like any other. The sentence is
 * printable ASCII, as BarWhyRefused's. With bAddCheck BAR_CHECK_STANDARD
 * each family is tried by its standard: 12 digits are then a UPC-A. */
QUILLMARK_API DWORD WINAPI BarDetect(LPCSTR text, int bAddCheck, LPSTR reason, int cchReason);

/* The device-independent renderer: nonzero when the symbol was drawn. A
 * symbol with an add-on is refused (0, nothing drawn) at a height that
 * leaves the add-on's bars less than half the text height, or less than 2
 * units, across in common with the main symbol's data bars (with the digits
 * on opposite sides, below two and a half text heights), where too few scan
 * lines or none would read the two together. A bAddCheck of
 * BAR_CHECK_STANDARD draws the check characters the chosen symbology's
 * standard requires. */
QUILLMARK_API int WINAPI BarToBarDC(BarDC *dc, const RECT *rect, BarParams *params);

/* Extension: the width in modules of the symbol that BarToBarDC would draw
 * for the block (its type mask, text, element widths and check flag), so
 * that a host can size a surface at a chosen module width before drawing.
 * A drawing needs at least this many device units along the symbol; one
 * module is the length divided by it. 0 when the block cannot be drawn: no
 * allowed symbology accepts the text, the text is longer than 254
 * characters, an element width is negative or too wide, a wide element is
 * no wider than the narrow one in a symbology that has both, a text
 * position is outside BAR_TEXT_..., or a pointer is null. The check flag
 * is taken as BarToBarDC takes it, BAR_CHECK_STANDARD included. */
QUILLMARK_API int WINAPI BarSymbolWidth(const BarParams *params);

/* Extension: the symbol as data. BarToSymbol lays the block's symbol out
 * as BarToBarDC draws it (the same drawing, recorded) at orientation 0, one
 * unit per module along it, nHeight units across it and a text nTextHeight
 * units high (its absolute value, as pfnGetTextHeight's), with its bars, its
 * human-readable texts, the blank its row leaves at each end, and the quiet
 * zones its standard asks for beside it, in modules (a standard that counts
 * narrow elements, X, as those of interleaved 2 of 5, Code 39 and Codabar
 * do, has nNarrow modules for each). A host scales along by its module
 * width and turns the record as it likes; across, every position is in the
 * units it gave. The record is one block, its arrays and texts inside it;
 * BarSymbolFree releases it. Null when BarToBarDC would draw nothing: the
 * text is refused (BarSymbolWidth is 0), nOrientation is not 0, 900, 1800
 * or 2700, nHeight is below 1 or above 2^28, the height leaves no room for
 * the text (or too little for an add-on, as BarToBarDC says), or memory
 * runs out; and null for an empty text, whose start and stop some rows draw
 * with BarToBarDC, data no reader reports (the pictures refuse it too).
 * nAlign and bFillBackground are not used; bAddCheck is as BarToBarDC's,
 * BAR_CHECK_STANDARD included. */

/* Which part of a symbol a text belongs to: BarSymbolText.nPart. */
#define BAR_PART_MAIN 0
#define BAR_PART_ADDON 1

/* One bar: modules along from the symbol's start (nLeft < nRight) and units
 * across from its top edge (nTop < nBottom). The postal codes carry their
 * information in nTop and nBottom, in the units of nHeight. */
typedef struct BarSymbolBar {
    int32_t nLeft;
    int32_t nTop;
    int32_t nRight;
    int32_t nBottom;
} BarSymbolBar;

/* One human-readable text, drawn as one line centred on its point. */
typedef struct BarSymbolText {
    int32_t nAlong;       /* modules from the symbol's start */
    int32_t nAcross;      /* units from the top edge */
    uint32_t dwAlign;     /* BAR_ALIGN_TOP_CENTER or BAR_ALIGN_BOTTOM_CENTER */
    int32_t nSide;        /* BAR_TEXT_ABOVE or BAR_TEXT_BELOW the bars */
    int32_t nPart;        /* BAR_PART_MAIN or BAR_PART_ADDON */
    int32_t nLength;      /* characters in lpszText, without its terminator */
    const char *lpszText; /* zero-terminated, inside the record */
} BarSymbolText;

/* The record. dwStructSize is sizeof(BarSymbol) of the library that made
 * it; later versions add fields only at its end. */
typedef struct BarSymbol {
    uint32_t dwStructSize;
    uint32_t dwType;        /* the type bit or bits chosen, as BarCodeType */
    int32_t nWidth;         /* modules along, as BarSymbolWidth */
    int32_t nHeight;        /* units across, as given */
    int32_t nTextHeight;    /* units, as used */
    int32_t nLeadingBlank;  /* modules before the first bar */
    int32_t nTrailingBlank; /* modules after the last bar */
    int32_t nQuietLeft;     /* the standard's quiet zone before the bars */
    int32_t nQuietRight;    /* and after them, in modules */
    uint32_t nBarCount;
    uint32_t nTextCount;
    uint32_t dwReserved; /* 0 */
    const BarSymbolBar *lpBars;
    const BarSymbolText *lpTexts;
    /* Extension, present when dwStructSize reaches past them: a
     * two-dimensional symbol's modules, nRows rows of nColumns, row by row
     * from the top, 1 for a dark module and 0 for a light one, quiet zone
     * not included (nQuietLeft and nQuietRight give it, the same above and
     * below); nWidth is nColumns. 0, 0 and null for a linear symbol. */
    int32_t nRows;
    int32_t nColumns;
    const uint8_t *lpModules;
} BarSymbol;

QUILLMARK_API BarSymbol *WINAPI BarToSymbol(const BarParams *params, int nHeight, int nTextHeight);
QUILLMARK_API void WINAPI BarSymbolFree(BarSymbol *symbol);

/* Extension: why no symbology of the mask accepts the text, with bAddCheck
 * as in BarCodeType, as one English sentence written into the buffer of
 * cchBuffer bytes (always zero-terminated when cchBuffer is at least 1, cut
 * short when the buffer is too small): the lengths a symbology takes, the
 * first character it cannot encode and its place (counting from 1), or a
 * wrong check digit and the right one. For a mask of several symbologies,
 * the sentence gives each one's reason. The sentence is printable ASCII: a
 * byte of the text that is not is named "byte 0x1B", and a stretch of the
 * text it echoes has such bytes written \x1B. Returns the length of the
 * whole sentence (more than cchBuffer - 1 when it was cut), or 0 with an
 * empty buffer when the text is accepted and BarToSymbol would record it
 * (an empty text is refused, though BarToBarDC draws the start and stop
 * some rows have for it), or -1 with an empty buffer when memory runs out.
 * A null text is refused; a null buffer only gets the length. For the
 * mask BAR_EAN128 alone, a text opening with "(" or "[" is a GS1 element
 * string, as the pictures take it, and its sentence is BarGs1Encode's.
 * With BAR_CHECK_STANDARD each symbology's reason is that of its
 * standard's check flag. */
QUILLMARK_API int WINAPI BarWhyRefused(const char *text, DWORD mask, int bAddCheck, LPSTR buffer,
                                       int cchBuffer);

/* Extension: why the block has no symbol, as BarWhyRefused's sentence for
 * its text, mask and bAddCheck; for a two-dimensional symbology with the
 * block's own nEcc, nSymbolSize and nEci ("the text needs 12 data
 * codewords, more than the 9 of a QR Code of version 1 at error correction
 * level H"). Written and returned as BarWhyRefused does; a null block has
 * the sentence "no parameter block was given". */
QUILLMARK_API int WINAPI BarParamsWhyRefused(const BarParams *params, LPSTR buffer, int cchBuffer);

/* Extension: a GS1 element string, "(01)09501101530003(17)261231(10)AB1"
 * or with the identifiers in square brackets "[01]...[10]AB1" (there the
 * data may hold parentheses), checked against the GS1 application
 * identifiers of GS1's Barcode Syntax Dictionary (the release the table
 * in src/symbologies/gs1_table.cpp names): their components' lengths and
 * characters (digits, GS1's 82, its 39 or its 64) and every linter the
 * dictionary names (check digits and characters, company prefixes, dates
 * and times, ISO 3166 and ISO 4217 codes, IBANs, percent-encoding, coupon
 * codes and the rest, docs/gs1.md lists them); no two identifiers GS1
 * forbids together (its ex=, "(420)... (421)..."); at most 48 characters in
 * all, separators included. A requisite the string lacks (its req=, which
 * another carrier of the item may hold) does not refuse it: BarGs1Check
 * says so. On success lpszData gets
 * the text for the BAR_EAN128 row, the identifiers and their data with byte
 * 134 (FNC1) after every field of variable length that is not last, and
 * lpszHumanReadable the line to print, "(01) 09501101530003 (17) 261231
 * (10) AB1" (give it as BarPictureOptions.lpszHumanReadable); the return is
 * the length of the data. BAR_GS1_DATA_SIZE and BAR_GS1_TEXT_SIZE bytes
 * always suffice. A refused string returns 0 with one English sentence in
 * lpszReason naming the identifier and the rule ("GS1 (17): 261331 is not a
 * date (YYMMDD)"), printable ASCII as BarWhyRefused's. -1 when a buffer is
 * too small or memory runs out. The buffers are always zero-terminated
 * when their size is at least 1; on failure the data and line are empty.
 * lpszReason may be null. */
#define BAR_GS1_DATA_SIZE 64
#define BAR_GS1_TEXT_SIZE 128
QUILLMARK_API int WINAPI BarGs1Encode(LPCSTR lpszElements, LPSTR lpszData, int cchData,
                                      LPSTR lpszHumanReadable, int cchHumanReadable,
                                      LPSTR lpszReason, int cchReason);

/* Extension: a label's GS1 element strings checked together as the
 * carriers of one item (an SSCC label may spread (00), (02) with (37), and
 * (10) with (15) over three symbols): each string by BarGs1Encode's rules
 * (its 48 characters aside), the identifiers GS1 forbids together over them
 * all, and the requisites each identifier has over them all. Returns 1 when
 * the label holds together, lpszReason empty; 2 when it does but for a
 * requisite, lpszReason the warning ("GS1 (02): needs (37) beside it on the
 * item"); 0 when refused, lpszReason the sentence, as BarGs1Encode's, a
 * missing requisite too with BAR_GS1_STRICT in dwFlags. No strings (nCount
 * below 1, a null array or string) and flags no option has are refused; -1
 * when memory runs out. lpszReason as BarGs1Encode's. */
#define BAR_GS1_STRICT 1u
QUILLMARK_API int WINAPI BarGs1Check(const LPCSTR *lpElementStrings, int nCount, DWORD dwFlags,
                                     LPSTR lpszReason, int cchReason);

/* Extension: GS1 Digital Link URIs (GS1 Digital Link Standard: URI Syntax
 * 1.x). BarGs1ToDigitalLink writes the element string as a link under
 * lpszDomain (a scheme, a host and any path prefix, "https://example.com/p";
 * null or "" for https://id.gs1.org): its first primary key (GS1's dlpkey:
 * (01), (00), (414), (8004) and the rest) and the key's qualifiers present
 * as the path in the order GS1 gives them, the other identifiers as query
 * parameters, each value percent-encoded but for RFC 3986's unreserved
 * characters: "(01)09506000134352(17)261231(10)ABC123" is
 * "https://id.gs1.org/01/09506000134352/10/ABC123?17=261231". An
 * identifier that is neither a qualifier of the key nor one GS1 lets a
 * link carry is refused, as is every string BarGs1Encode refuses (its 48
 * characters aside). BarGs1FromDigitalLink reads a link back into an
 * element string, "(01)09506000134352(10)ABC123(17)261231" (in square
 * brackets when a value holds a parenthesis): the key found in the path
 * after any prefix, its qualifiers in their order, a GTIN of 8, 12 or 13
 * digits as its 14, query parameters of digits as identifiers (others,
 * such as linkType, are the resolver's and left out), each checked by the
 * element string's rules. Both return the answer's length; 0 when refused,
 * with the sentence in lpszReason ("GS1 (17): 261331 is not a date
 * (YYMMDD)", "GS1 Digital Link (01): its qualifiers go in the order (22),
 * (10), (21) or (235), not (10) after (21)"); -1 when the buffer is too
 * small (the answer's length is said) or memory runs out. Buffers as
 * BarGs1Encode's. */
QUILLMARK_API int WINAPI BarGs1ToDigitalLink(LPCSTR lpszElements, LPCSTR lpszDomain, LPSTR lpszUri,
                                             int cchUri, LPSTR lpszReason, int cchReason);
QUILLMARK_API int WINAPI BarGs1FromDigitalLink(LPCSTR lpszUri, LPSTR lpszElements, int cchElements,
                                               LPSTR lpszReason, int cchReason);

/* ISBN and EAN-13 conversions: 1 on success, 0 with a message in the buffer.
 * lpszEan must hold 19 bytes, lpszIsbn 15. The messages are German, in
 * Windows-1252; BarIsbnConvert says why in English. BarIsbnFromEan puts
 * its hyphens at fixed places (3-866801-92-0), which are not the ISBN's
 * own groups.
 *
 * Extension: besides the ten-character ISBN, the BAR_ISBN symbology and
 * BarEanFromIsbn take a 13-digit ISBN: 978 or 979, nine further digits
 * and the EAN-13 check digit, with hyphens or blanks anywhere. It is drawn
 * as its own EAN-13 with the line "ISBN " and the text as given above it,
 * and BarEanFromIsbn gives its 13 digits. BarIsbnFromEan still converts
 * 978 numbers only: a 979 ISBN has no ten-character form. */
QUILLMARK_API int WINAPI BarEanFromIsbn(LPSTR lpszEan, LPCSTR lpszIsbn);
QUILLMARK_API int WINAPI BarIsbnFromEan(LPSTR lpszIsbn, LPCSTR lpszEan);

/* Extension: the same conversions in either direction, with the reason in
 * English. With bToEan nonzero the text is an ISBN as BarEanFromIsbn takes
 * it and the buffer gets its EAN-13, 13 digits; with bToEan 0 the text is
 * an EAN-13 of 13 digits with its right check digit, beginning with 978,
 * and the buffer gets its ISBN-10, ten characters without hyphens (where
 * the ISBN's groups fall needs the International ISBN Agency's table of
 * ranges, which the library does not carry). Returns the length of the
 * result, or 0 with one English sentence on why in the buffer ("the check
 * character '1' is wrong, the right one is 'X'", "a 979 ISBN has no
 * ten-character form"); a null text is refused so. -1, the buffer left
 * empty, when the answer does not fit in cchBuffer bytes with its
 * terminator (BAR_ISBN_CONVERT_SIZE always suffices) or memory runs out;
 * -1, the buffer untouched, when it is null or cchBuffer is below 1. */
#define BAR_ISBN_CONVERT_SIZE 160
QUILLMARK_API int WINAPI BarIsbnConvert(LPCSTR lpszText, int bToEan, LPSTR lpszBuffer,
                                        int cchBuffer);

/* A Windows device context: nonzero when the symbol was drawn. It and the
 * file and clipboard exports below take the block as BarToBarDC does,
 * bAddCheck BAR_CHECK_STANDARD included. */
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

/* Extension: a symbol as a picture file, PNG, SVG, EPS or PDF, written to a file
 * or to memory. BarPictureDefaults fills the options; a host changes only
 * what it needs. The picture is laid out from the symbol BarToBarDC draws
 * for the block (its text, type mask, element widths, check flag,
 * orientation, alignment and text positions): quiet zones are added beside
 * the symbol, beyond the blank its own row leaves at each end, and the
 * whole is turned by nOrientation. crColor, bFillBackground and lpLogFont's
 * other fields are not used: the options give the colours and the face.
 * A bAddCheck of BAR_CHECK_STANDARD gives the symbol the check characters
 * its standard requires, as in BarToBarDC.
 *
 * Sizes are physical, in hundredths of a millimetre, as in BarToBmp, unless
 * dwFlags holds BAR_PICTURE_PIXELS; the picture has nResolution pixels (or,
 * in SVG, EPS and PDF, units) per inch, or with BAR_PICTURE_EXACT an SVG,
 * EPS or PDF picture 25400 (micrometres).
 * When cxSize and cySize are 0 the picture follows from the module width:
 * one module is nModuleWidth thousandths of a millimetre rounded to whole
 * pixels (at least one), and the picture is as long as the symbol and its
 * quiet zones and nHeight across. When cxSize and cySize are given the picture has
 * that size: the module is the largest whole number of pixels that fits
 * the symbol and its quiet zones along it, and what is left over goes
 * before and after them by nAlign; a picture too short for one pixel per
 * module is BAR_ERR_DRAW. cxSize is the picture's width and cySize its
 * height as it stands, turned or not; nHeight is across the symbol.
 *
 * Limits: nResolution 1 to 100000; a PNG of 1 to 32767 pixels each way
 * and at most 2^28 pixels, an SVG, EPS or PDF picture of 1 to 2^28 units
 * each way (268 m at BAR_PICTURE_EXACT's micrometres); quiet zones of at
 * most 10000 modules; a text height of at most the largest side; a bar
 * reduction of 0 or more that leaves every bar some width; nOrientation 0,
 * 900, 1800 or 2700. Outside them the call returns BAR_ERR_OPTIONS before
 * any picture is drawn or allocated.
 *
 * Nor is a picture drawn that no scanner or reader could read; these are
 * BAR_ERR_OPTIONS too. The bars and the ground must differ in reflectance
 * (relative luminance on white) by 20% or more, the least symbol contrast
 * ISO/IEC 15416 grades: judged as the format draws them, translucent
 * colours over white in PNG and SVG, a monochrome PNG's colours each black
 * or white by its lightness, EPS and PDF opaque (a wholly transparent
 * ground as white) and with BAR_PICTURE_CMYK by their inks. Light bars on a
 * dark ground are taken. A bearer frame needs at least the symbology's
 * quiet zones inside it, or it joins the bars. A text must have an em of 6
 * pixels or more in a PNG and 0.5 mm or more (at nResolution) in SVG, EPS
 * and PDF (BAR_TEXT_NONE draws none). A nonzero nBarReduction must come to a
 * unit or more at the resolution. BarPictureWhyRefused gives the reason for
 * any BAR_ERR_OPTIONS. */

/* BarPictureOptions.dwFormat. */
#define BAR_PICTURE_PNG 1
/* SVG and EPS carry each text as the filled outlines of its face's glyphs,
 * the face, em and advances the PNG draws it with (so they look the same
 * where the face is not installed), named by the text (an SVG title, an
 * EPS comment); BAR_ERR_FONT when the picture has text and its face is not
 * there (see BAR_ERR_FONT), BAR_ERR_RESOURCE when no face at all is. A
 * build without platform fonts writes the text as text in the face instead. */
#define BAR_PICTURE_SVG 2
#define BAR_PICTURE_EPS 3
/* A PDF page the picture's size, the text's face embedded in it (a TrueType
 * or OpenType font file, whole) and named by its PostScript name;
 * BAR_ERR_FONT when the picture has text and its face is not there,
 * BAR_ERR_RESOURCE when no face, or no font file of one, is there to embed. */
#define BAR_PICTURE_PDF 4
/* Extension: Windows' own formats as pictures, laid out as a PNG is (on
 * the grid of nResolution, BAR_PICTURE_EXACT having no effect) and held to
 * its limits and checks, a WMF to at most 65535 units per inch besides.
 * A BMP is a bitmap file with a 40-byte BITMAPINFOHEADER, its rows bottom-up
 * and nResolution in its pixels per metre, drawn as the PNG is, text and
 * face (BAR_ERR_FONT) included: one bit per pixel with a table of the two
 * colours while both are opaque (with bMonochrome black and white, each
 * colour by its lightness, a transparent ground white), else 32 bits per
 * pixel, blue, green, red and the opacity (a transparent ground transparent
 * white). A WMF is a placeable metafile of nResolution units per inch in
 * MM_ANISOTROPIC: the ground and each bar a Polygon of its four corners in
 * a solid brush of its colour and no pen (filled to its edges exactly, by
 * GDI as by vector readers), drawn opaque (a wholly transparent ground not
 * at all), RGB whatever BAR_PICTURE_CMYK says; each text one TextOut in
 * a font of the face at the em, turned by its escapement and aligned as the
 * PNG draws it. The face is named for the reader to find, not looked for,
 * so a WMF needs no fonts and is never BAR_ERR_FONT. A build without
 * platform fonts writes WMF, and BMP without text (BAR_ERR_RESOURCE with). */
#define BAR_PICTURE_BMP 5
#define BAR_PICTURE_WMF 6

/* The picture exports' result beside BAR_OK ... BAR_ERR_RESOURCE: the
 * options are malformed or out of the limits above. */
#define BAR_ERR_OPTIONS 4
/* The picture's text is not drawn, in any format, in a face other than the
 * one named: BAR_ERR_FONT when no face of that name is installed. Found
 * are the face's own family names in any case, the faces fontconfig binds
 * in their place as metric-compatible (Liberation Mono for Courier New,
 * Liberation Sans for Arial), and the generic families serif, sans-serif
 * and monospace. A bitmap face (Terminus) draws its strikes in PNG, the
 * largest whose em is no more than the text height (else the smallest), as
 * GDI sizes a raster font; SVG, EPS and PDF, which need outlines and a font
 * file to embed, refuse it with BAR_ERR_FONT. */
#define BAR_ERR_FONT 5

/* BarPictureOptions.dwFlags: cxSize, cySize, nHeight and nTextHeight are
 * whole pixels (device units) and nModuleWidth the module in pixels, each
 * taken as it is instead of from a physical size; nResolution is then only
 * what the picture states. Other bits are BAR_ERR_OPTIONS. */
#define BAR_PICTURE_PIXELS 1u
/* EPS and PDF draw the bars, the text and the ground in the CMYK colours
 * dwForegroundCmyk and dwBackgroundCmyk, EPS with setcmykcolor and PDF in
 * DeviceCMYK (their opacity still that of dwForeground and dwBackground: a
 * wholly transparent ground is not drawn); PNG and SVG draw the RGB ones,
 * which a host sets to the inks' likeness. */
#define BAR_PICTURE_CMYK 2u
/* SVG, EPS and PDF place every edge at the exact physical size asked for,
 * not on the grid of nResolution: they are laid out in micrometres (25400
 * units per inch, whatever nResolution says), so that the module is
 * nModuleWidth itself and the heights, text height, quiet zones, bearer
 * bars and bar reduction are as given, not rounded to whole pixels; with
 * cxSize and cySize the module is the largest whole number of micrometres
 * that fits. No effect on PNG; BAR_ERR_OPTIONS with BAR_PICTURE_PIXELS. */
#define BAR_PICTURE_EXACT 4u
/* The quiet-zone marks of EAN and UPC: ">" in the quiet zone after an
 * EAN-13, UPC-A or ISBN (after its add-on when it has one), "<" before and
 * ">" after an EAN-8, each centred in its quiet zone level with the digit
 * beside it, in the digits' face and height; none in a quiet zone of no
 * width, none without the text. No effect on the other symbologies. */
#define BAR_PICTURE_QUIET_MARKS 8u
/* The texts where the symbol's row draws them (for Code 39, Code 128 and
 * others one character under each symbol character). By default the text
 * of every symbology but EAN, UPC and ISBN is one line centred under (or
 * over) the symbol. */
#define BAR_PICTURE_SPREAD_TEXT 16u
/* Extension: a GS1 element string (dwTypeMask BAR_EAN128, the text opening
 * with "(" or "[") whose identifiers lack a requisite GS1 gives them (see
 * BarGs1Check) is refused, BAR_ERR_DRAW as for a string that breaks a GS1
 * rule, rather than drawn (BarGs1Check with BAR_GS1_STRICT says why);
 * without it the picture is drawn and a front end warns with BarGs1Check's
 * sentence. */
#define BAR_PICTURE_GS1_STRICT 0x1000u

/* BarPictureOptions.nQuietLeft and nQuietRight: the symbology's own (its
 * standard's count of narrow elements being nNarrow modules each). A quiet
 * zone given is in modules, as nNarrow and nWide are: with nNarrow 2, the
 * 10X of interleaved 2 of 5 is 20. */
#define BAR_QUIET_STANDARD (-1)

/* Colours are 0xAABBGGRR: a COLORREF with its opacity in the top byte,
 * 255 opaque and 0 transparent. */
#define BAR_OPAQUE(colorref) ((uint32_t)(colorref) | 0xFF000000u)

/* The options, with their defaults. Sizes in hundredths of a millimetre,
 * the module width in thousandths. bMonochrome makes a PNG of one bit per
 * pixel, each colour black or white by its lightness. lpszFace names the
 * text's face; null takes lpLogFont's face name, and no name (null or
 * empty) gives "OCR B" for EAN-8, EAN-13, UPC-A, UPC-E, ISBN and the
 * add-ons, and for the others "Courier New" (in a build without platform
 * fonts the face is only named: monospace in SVG and Courier in EPS for the
 * others). EPS and PDF draw every colour opaque, and the ground not at all
 * when it is wholly transparent.
 *
 * Heights. nHeight 0 (with the size following from the module) is the
 * standard's height of the bars at the module, the text's band added:
 * EAN-13, UPC-A, UPC-E, ISBN and the add-ons 22.85 mm at a module of
 * 0.33 mm (69.24 modules), EAN-8 18.23 mm (55.24 modules), GS1's figures;
 * interleaved 2 of 5 of 14 digits (ITF-14) and GS1-128 31.75 mm whatever
 * the module (GS1's figure for general distribution); RM4SCC and POSTNET 5
 * mm in all; every other symbology 15% of
 * the symbol's length, at least 6.35 mm. A host that gives nHeight keeps
 * its height.
 *
 * Text. EAN, UPC and ISBN digits are set on their baselines, centred
 * under their symbol characters, their ink a module off the bars above
 * (or below) them, the guard bars (and UPC-A's first and last characters'
 * bars) reaching 5 modules beyond the data bars beside them; UPC-A's and
 * UPC-E's first and last digits are small (four modules' advance) in their
 * quiet zones of 9 modules (7 after UPC-E); with nTextHeight 0 (and the size
 * following from the module) they are the height GS1 gives, 2.75 mm at a
 * module of 0.33 mm and in proportion at others, and in a picture of a
 * given size a tenth of its height. The other symbologies' text with
 * nTextHeight 0 is as high as the EAN digits at the module, but at most a
 * quarter of the bars (of nHeight when it is given), and in a picture of a
 * given size a tenth of its height; it is one line centred on the bars
 * unless dwFlags holds BAR_PICTURE_SPREAD_TEXT, in a band of 1.2 of its em
 * whose edge towards the bars is a module off them. */
typedef struct BarPictureOptions {
    uint32_t dwStructSize; /* BAR_PICTURE_OPTIONS_SIZE, or an earlier
                              version's size (below) */
    uint32_t dwFormat;     /* BAR_PICTURE_PNG, _SVG, _EPS, _PDF, _BMP or
                              _WMF; PNG */
    int32_t nResolution;   /* pixels per inch; 300 */
    int32_t nModuleWidth;  /* when cxSize and cySize are 0; 330 */
    int32_t nHeight;       /* across, text included, likewise; 0: the
                              symbology's standard height (below); 0 */
    int32_t cxSize;        /* the whole picture; 0 */
    int32_t cySize;        /* 0 */
    int32_t nQuietLeft;    /* modules before the symbol; BAR_QUIET_STANDARD */
    int32_t nQuietRight;   /* modules after it; BAR_QUIET_STANDARD */
    int32_t nTextHeight;   /* the text's em; 0: as below */
    uint32_t dwForeground; /* bars and text; BAR_OPAQUE(black) */
    uint32_t dwBackground; /* the ground; BAR_OPAQUE(white) */
    int32_t bMonochrome;   /* 0 */
    uint32_t dwFlags;      /* BAR_PICTURE_PIXELS or 0; 0 */
    const char *lpszFace;  /* null */
    /* Since the second version of the options (dwStructSize
     * BAR_PICTURE_OPTIONS_SIZE; the first, BAR_PICTURE_OPTIONS_SIZE_1 bytes
     * long, stops before these fields and is still taken, with them at
     * their defaults): */
    const char *lpszHumanReadable; /* null; else the one line of text drawn
                                      in place of the symbol's own texts,
                                      centred on the bars, across where its
                                      first text stands (as BarGs1Encode's
                                      line) */
    int32_t nBearer;               /* bearer bars' thickness, hundredths of
                                      a millimetre (pixels with
                                      BAR_PICTURE_PIXELS); 0: none */
    uint32_t dwBearer;             /* BAR_BEARER_BARS or _FRAME; BARS */
    /* Since the third version (the second is BAR_PICTURE_OPTIONS_SIZE_2
     * bytes long and is still taken, these fields at their defaults): */
    int32_t nBarReduction;     /* every bar narrower by this, for ink
                                  spread: thousandths of a millimetre
                                  (pixels with BAR_PICTURE_PIXELS),
                                  rounded to the picture's units; 0 */
    uint32_t dwForegroundCmyk; /* with BAR_PICTURE_CMYK; BAR_CMYK(0,0,0,255) */
    uint32_t dwBackgroundCmyk; /* with BAR_PICTURE_CMYK; BAR_CMYK(0,0,0,0) */
} BarPictureOptions;

/* BarPictureOptions.nBarReduction: each bar loses half of it at each edge,
 * its centre and the modules' positions kept; an odd pixel (or unit) comes
 * off the edge towards the symbol's end. Bearer bars and texts are not
 * narrowed, nor an edge where the row draws two bars against each other.
 * A reduction that leaves a bar no width is BAR_ERR_OPTIONS. */

/* A CMYK colour, each ink 0 (none) to 255 (full). */
#define BAR_CMYK(c, m, y, k)                                                            \
    (((uint32_t)(c)&0xFFu) | ((uint32_t)(m)&0xFFu) << 8 | ((uint32_t)(y)&0xFFu) << 16 | \
     ((uint32_t)(k)&0xFFu) << 24)

/* BarPictureOptions.dwBearer: bars along the top and bottom of the bars,
 * across the quiet zones, or a frame round the symbol and its quiet zones.
 * Both are inside nHeight; the frame's sides are outside the quiet zones
 * and lengthen the picture by twice nBearer when its size follows from the
 * module. */
#define BAR_BEARER_BARS 0
#define BAR_BEARER_FRAME 1

#define BAR_PICTURE_OPTIONS_SIZE sizeof(BarPictureOptions)
#define BAR_PICTURE_OPTIONS_SIZE_1 offsetof(BarPictureOptions, lpszHumanReadable)
#define BAR_PICTURE_OPTIONS_SIZE_2 offsetof(BarPictureOptions, nBarReduction)

/* GS1 element strings: an EAN 128 block (dwTypeMask exactly BAR_EAN128)
 * whose text opens with "(" or "[" is taken as an element string, which
 * GS1 data can never be. BarToSymbol records the symbol of the data
 * BarGs1Encode makes of it, with its line as the one text, centred on the
 * bars; the picture shows that symbol (the line unless lpszHumanReadable
 * gives another); a string that breaks a GS1 rule gets no record and is
 * BAR_ERR_DRAW, with the rule in BarWhyRefused. BarToBarDC and the other
 * drawings take the text as it stands. */

/* Fills the options with the defaults above, dwStructSize included. */
QUILLMARK_API void WINAPI BarPictureDefaults(BarPictureOptions *lpOptions);

/* Writes the picture to the file, complete or not at all: an existing file
 * is replaced only once the new one is written whole. BAR_OK; BAR_ERR_DRAW
 * when the block's symbol cannot be drawn (no allowed symbology accepts the
 * text, the height leaves no room for the text or too little for an add-on,
 * as BarToBarDC says); BAR_ERR_FILE when the file cannot be written;
 * BAR_ERR_RESOURCE when memory or a font runs out; BAR_ERR_FONT when the
 * text's face is not installed (see BAR_ERR_FONT); BAR_ERR_OPTIONS when a
 * pointer is null, dwStructSize is none of the three versions' sizes
 * (BAR_PICTURE_OPTIONS_SIZE, _SIZE_2 and _SIZE_1) or a value is out of its
 * range. */
QUILLMARK_API int WINAPI BarToPicture(LPCSTR lpszFile, const BarPictureOptions *lpOptions,
                                      BarParams *lpParams);

/* The same picture in a block of memory: on BAR_OK *lpData points to its
 * *lpSize bytes, which BarFreeMemory releases; on failure *lpData is null
 * and *lpSize 0. The bytes are those BarToPicture writes. */
QUILLMARK_API int WINAPI BarToPictureMemory(void **lpData, size_t *lpSize,
                                            const BarPictureOptions *lpOptions,
                                            BarParams *lpParams);
QUILLMARK_API void WINAPI BarFreeMemory(void *lpData);

/* Extension: why BarToPicture and BarToPictureMemory would refuse these
 * options for the block with BAR_ERR_OPTIONS, as one English sentence
 * written into the buffer of cchBuffer bytes, by the same check they make
 * ("the bars and the ground are too alike for a scanner: ..."); always
 * zero-terminated when cchBuffer is at least 1, cut short when too small.
 * Returns the length of the whole sentence (more than cchBuffer - 1 when it
 * was cut), 0 with an empty buffer when the options would be taken (the
 * picture may still fail otherwise: a text no symbology accepts is
 * BAR_ERR_DRAW, and BarWhyRefused says why), or -1 with an empty buffer
 * when memory runs out. Null options or a null block are refused with their
 * sentence; a null buffer only gets the length. */
QUILLMARK_API int WINAPI BarPictureWhyRefused(const BarPictureOptions *lpOptions,
                                              BarParams *lpParams, LPSTR lpszBuffer, int cchBuffer);

/* Extension: the height across the symbol that a picture of these options
 * has when its nHeight is 0 (the symbology's standard height at the
 * module: GS1's for EAN/UPC, 31.75 mm for ITF-14 and GS1-128, 15% of the
 * length and at least 6.35 mm for the others, the postal codes' 5 mm) with
 * its text band included, bearer bars left out, and that text band, in the
 * picture's device units (pixels at nResolution, micrometres for an exact
 * SVG, EPS or PDF): what a host gives BarToSymbol as nHeight and
 * nTextHeight to record the symbol at the picture's height. The options'
 * nHeight, cxSize, cySize, colours and bar reduction are not read. BAR_OK,
 * or the code
 * BarToPictureMemory would return (BarPictureWhyRefused says why of
 * BAR_ERR_OPTIONS); null outputs are refused, and both are 0 on failure. */
QUILLMARK_API int WINAPI BarPictureStandardHeight(const BarPictureOptions *lpOptions,
                                                  BarParams *lpParams, int *lpnHeight,
                                                  int *lpnTextBand);

/* Extension: the picture options as a user types them, for front ends.
 * BarPictureSet sets the option lpszName from the words of lpszValue:
 * BAR_OK, or BAR_ERR_OPTIONS with the options unchanged and one English
 * sentence on why in lpszReason (always zero-terminated when cchReason is at
 * least 1, cut short when too small; a null buffer gets nothing). Names are
 * taken in any case, with or without leading "--", "-" and "_" alike or
 * left out ("font-height", "font_height", "fontHeight"); the sentence names
 * the option as it was given.
 *
 *   format            png, svg, eps, pdf, bmp or wmf; svg, eps and pdf also
 *                     set BAR_PICTURE_EXACT (unless BAR_PICTURE_PIXELS is
 *                     set), png, bmp and wmf clear it
 *   dpi               10 to 10000, nResolution; clears BAR_PICTURE_EXACT:
 *                     SVG, EPS and PDF are then on its grid too
 *   xdim              a length: nModuleWidth
 *   height            a length: nHeight; refused beside a size
 *   size              WIDTHxHEIGHT ("50x20mm", "600x200px", "2inx1cm"; a
 *                     width without a unit takes the height's): cxSize and
 *                     cySize; refused beside a height or an xdim other than
 *                     the default
 *   font-height, text-height  a length: nTextHeight
 *   bwr, bar-reduction        a length: nBarReduction
 *   quiet-zone        0 to 1000 modules each side; quiet-left, quiet-right
 *                     one side
 *   color, colour, foreground a colour: dwForeground and dwForegroundCmyk
 *   background        a colour or none (transparent, also "transparent"):
 *                     dwBackground and dwBackgroundCmyk
 *   font              a face name: lpszFace points at lpszValue itself,
 *                     which must outlive the options' use; "" is null
 *   mono, quiet-marks, spread-text, gs1-strict  on with "" or "on", off
 *                     with "off": bMonochrome, BAR_PICTURE_QUIET_MARKS,
 *                     _SPREAD_TEXT, _GS1_STRICT
 *
 * A length is a decimal number greater than 0 ("0.33", "2.5e-1"; no blanks,
 * no sign) and a unit, mm (also none), cm, in, pt (1/72 in) or px. It is
 * stored in the field's unit as the options are when it is set: whole
 * pixels with BAR_PICTURE_PIXELS (a physical length converted at
 * nResolution), else hundredths of a millimetre (thousandths for xdim and
 * bwr), px converted at nResolution. So px means pixels at the resolution
 * the options hold when the length is set, and a later dpi does not convert
 * it again: set format and dpi first, as the program, the Python package
 * and the JavaScript package do. A length is refused when it rounds to 0 in
 * its field's unit, or, unless BAR_PICTURE_EXACT is set, to 0 pixels at
 * nResolution (the sentence names the least length taken), or comes to more
 * than 2^28 units (the largest side of any picture).
 *
 * A colour is #RGB, #RRGGBB, #RRGGBBAA (AA the opacity, FF opaque), one of
 * CSS's 148 colour names ("navy", "rebeccapurple", "grey" and "gray") or
 * cmyk(C,M,Y,K), four inks in per cent from 0 to 100 with decimals, blanks
 * taken around each. An RGB colour gets the inks BarInksOfRgb gives it; a
 * cmyk() one those inks themselves, its likeness on screen as the RGB
 * colour (r = 255 (1 - C) (1 - K) and so on, of the per cents as given), and
 * sets BAR_PICTURE_CMYK, so that EPS and PDF print inks for both colours. */
QUILLMARK_API int WINAPI BarPictureSet(BarPictureOptions *lpOptions, LPCSTR lpszName,
                                       LPCSTR lpszValue, LPSTR lpszReason, int cchReason);

/* Extension: the warning a front end gives when the module of a PNG, a BMP
 * or a WMF, being whole pixels at nResolution, is more than 5 % from nModuleWidth ("a 0.33 mm
 * module is 3 pixels at 203 dpi, 0.375 mm (+13.7 %); exact here: 0.250 mm
 * (2 px) or 0.375 mm (3 px)"), written as BarPictureWhyRefused writes its
 * sentence. Returns the whole sentence's length, or 0 with an empty buffer
 * when there is nothing to warn of: another format, BAR_PICTURE_PIXELS, a
 * size given (cxSize and cySize), or a module within 5 %. */
QUILLMARK_API int WINAPI BarPictureWarning(const BarPictureOptions *lpOptions, LPSTR lpszBuffer,
                                           int cchBuffer);

/* Extension: the inks of an RGB colour (0x..BBGGRR, its top byte ignored)
 * as BAR_CMYK gives them: black from its lightest channel, the others from
 * what is left of it (black is BAR_CMYK(0,0,0,255), white no ink). And the
 * likeness on screen of inks, 0x00BBGGRR: r = 255 (1 - c/255) (1 - k/255),
 * rounded, and so on. */
QUILLMARK_API uint32_t WINAPI BarInksOfRgb(uint32_t dwColor);
QUILLMARK_API uint32_t WINAPI BarRgbOfInks(uint32_t dwInks);

#ifdef __cplusplus
}
#endif

#endif
