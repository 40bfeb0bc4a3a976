// What a symbology is to the engine: one row of four operations. The rows
// themselves are the registry's (src/api/), and so is the definition of
// BarDetectSymbology, declared here: the engine only declares what it looks
// up and the link resolves it, so that the engine includes nothing of the
// registry's or of any symbology's.
#pragma once

#include <cstdint>

#include "quillmark.h"

struct BarContext;

// Bit 15 of BarSymbology::dwFlags: the symbology draws its own
// human-readable text, so the renderer leaves out the generic line.
inline constexpr uint32_t BAR_OWN_TEXT = 0x8000;
inline constexpr uint32_t BAR_TEXT_POS_MASK = 0x7FFF;

// The four operations of a row, in the order a call meets them:
// - pfnCheck gets the caller's text, the row's own type and bAddCheck, and
//   says 1 when the row can draw that text. Validation happens here only.
// - pfnAddCheck (null for rows without) runs when bAddCheck is set and
//   appends the check characters to the working copy, BAR_WORK_SIZE bytes.
// - pfnWidth and pfnDraw read the working copy and never write it: the
//   caller's text, or with bAddCheck what pfnAddCheck made of it. pfnWidth
//   gives the symbol's width in modules. pfnDraw draws from ctx->nCursor,
//   moves it on past what it drew and returns 1, or 0 when nothing usable
//   could be drawn. The renderer rehearses it on a surface of its own
//   first when the height is near what text reserves take, so a 0, or a
//   drawing without a single bar, reaches the caller's surface as nothing
//   at all; above that (BarRehearsalBound) a draw must neither refuse nor
//   leave out every bar. A width of 0 refuses before anything is drawn.
// Where the rows differ, the symbols need it:
// - Most widths count ctx->nNarrow and ctx->nWide; Code 93, Code 128,
//   Telepen, the EAN/UPC family, the add-ons and RM4SCC have fixed module
//   widths.
// - Code 128 always carries its check character, Code 93 its C and K, and
//   Postnet its correction digit, whatever bAddCheck: readers refuse
//   symbols without.
// - The full-ASCII rows' add-check stores the expansion, over which the
//   check characters are computed, so their width and draw expand the text
//   themselves only without bAddCheck.
// - Rows with BAR_OWN_TEXT place their own text (the EAN/UPC digits, the
//   ISBN line, the grouped postal line) instead of the generic line.
// - Only the main symbols of the composites must end exactly at their
//   start plus their width: the add-on follows at a fixed gap.
// - A composite's draw draws the parts its width worked out and kept in
//   ctx->rowScratch, so that they are detected once per drawing; Code
//   128's draw likewise draws the code sets its width selected.
using BarDrawFn = int (*)(BarContext *ctx, const char *text);
using BarCheckFn = int (*)(const char *text, uint32_t type, int bAddCheck);
using BarWidthFn = int (*)(BarContext *ctx, const char *text);
using BarAddCheckFn = void (*)(char *text);

struct BarSymbology {
    uint32_t dwType;
    uint32_t dwFlags;
    const char *lpszName;
    BarDrawFn pfnDraw;
    BarCheckFn pfnCheck;
    BarWidthFn pfnWidth;
    BarAddCheckFn pfnAddCheck;
};

// The first row within the mask that accepts the text (the row of the type
// BarCodeType gives), or null.
const BarSymbology *BarDetectSymbology(const char *text, uint32_t mask, int bAddCheck);

// The check flag the row of the type is given: bAddCheck, or for
// BAR_CHECK_STANDARD 1 or 0 by what the symbology's standard requires
// (src/api/standard_check.cpp), so that no row sees that value.
int BarRowAddCheck(uint32_t type, int bAddCheck);
