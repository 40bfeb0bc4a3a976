// What a symbology is to the engine: one row of three operations. The rows
// themselves are the registry's (src/api/), which finds the row of a text
// at the export and hands it down: the engine never looks one up.
#pragma once

#include <cstdint>

#include "quillmark.h"

struct BarContext;

// Bit 15 of BarSymbology::dwFlags: the symbology draws its own
// human-readable text, so the renderer leaves out the generic line.
inline constexpr uint32_t BAR_OWN_TEXT = 0x8000;
// Bit 14: a two-dimensional row. Its draw is given the caller's text (up
// to BAR_MAX_MATRIX_TEXT bytes) rather than the working copy, and plans a
// matrix of modules (BarPlan::matrix) as rows of bars.
inline constexpr uint32_t BAR_MATRIX_ROW = 0x4000;
inline constexpr uint32_t BAR_TEXT_POS_MASK = 0x3FFF;

// The three operations of a row, in the order a call meets them:
// - pfnCheck gets the caller's text, the row's own type and bAddCheck, and
//   says 1 when the row can draw that text. Validation happens here only.
// - pfnAddCheck (null for rows without) runs when bAddCheck is set and
//   appends the check characters to the working copy, BAR_WORK_SIZE bytes.
// - pfnDraw reads the working copy and never writes it: the caller's text,
//   or with bAddCheck what pfnAddCheck made of it. It plans the symbol from
//   ctx->nCursor through the primitives, moves the cursor on past what it
//   planned and returns 1, or 0 when the text has no symbol (element widths
//   a reader cannot tell apart, a text Code 128 cannot select): then
//   nothing is drawn. The symbol's width is where the cursor stops, or
//   where the row ended it before (BarEndSymbol). Positions across are the
//   plan's expressions of the height; a row's refusal that depends on them
//   is a requirement of the plan (BarRequireAtLeast), and the renderer tries
//   the plan without a surface first when the height is near what text
//   reserves take, so a refusal, or a plan without a single bar, reaches
//   the caller's surface as nothing at all; above that (BarRehearsalBound)
//   a plan must neither refuse nor leave out every bar.
// Where the rows differ, the symbols need it:
// - Most widths count ctx->nNarrow and ctx->nWide; Code 93, Code 128,
//   Telepen, the EAN/UPC family, the add-ons and RM4SCC have fixed module
//   widths.
// - Code 128 always carries its check character, Code 93 its C and K, and
//   Postnet its correction digit, whatever bAddCheck: readers refuse
//   symbols without.
// - The full-ASCII rows' add-check stores the expansion, over which the
//   check characters are computed, so their draw expands the text itself
//   only without bAddCheck.
// - Rows with BAR_OWN_TEXT place their own text (the EAN/UPC digits, the
//   ISBN line, the grouped postal line) instead of the generic line.
// - A composite's draw checks its parts by the rows of its own type and
//   plans the main symbol, the gap and the add-on, whose texts and bars
//   are the plan's add-on part.
using BarDrawFn = int (*)(BarContext *ctx, const char *text);
using BarCheckFn = int (*)(const char *text, uint32_t type, int bAddCheck);
using BarAddCheckFn = void (*)(char *text);

struct BarSymbology {
    uint32_t dwType;
    uint32_t dwFlags;
    const char *lpszName;
    BarDrawFn pfnDraw;
    BarCheckFn pfnCheck;
    BarAddCheckFn pfnAddCheck;
};

// The check flag the row of the type is given: bAddCheck, or for
// BAR_CHECK_STANDARD 1 or 0 by what the symbology's standard requires
// (engine/standard_check.cpp), so that no row sees that value.
int BarRowAddCheck(uint32_t type, int bAddCheck);
