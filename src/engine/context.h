// The per-call working state of the renderer and the primitives through
// which every symbology draws. Symbology code states positions along the
// symbol in modules and across it in device units; the primitives map them
// through the orientation matrix onto BarDC calls.
#pragma once

#include <cstdint>

#include "engine/limits.h"
#include "quillmark.h"

struct BarContext {
    BarDC *pDC = nullptr;
    int32_t nModule = 0;         // device units per module; 1 while the width is measured
    int32_t nOrientation = 0;    // 0, 900, 1800 or 2700
    int32_t nTopReserve = 0;     // device units at the top edge taken by text
    int32_t nBottomReserve = 0;  // the same at the bottom edge
    int32_t nTextHeight = 0;     // absolute text height in device units
    int32_t nSymbolLength = 0;   // nModule times the width in modules
    int32_t nCursor = 0;         // current position along the symbol, in modules
    int32_t xOrigin = 0;         // device point of symbol point (0, 0)
    int32_t yOrigin = 0;
    int32_t nLength = 0;  // device length available along the symbol
    int32_t nHeight = 0;  // device height across the symbol, text included
    int32_t nNarrow = 0;  // element widths in modules
    int32_t nWide = 0;
    uint32_t dwType = 0;
    int32_t bAddCheck = 0;
    int32_t nTextPos = 0;  // 1 none, 2 below, 3 above
    int32_t nAddonTextPos = 0;
    // Set by a width operation that kept what it worked out from the text
    // in rowScratch, for its draw operation to use again.
    bool bRowScratch = false;
    // Set by the primitives when a bar of the symbol was left out for want
    // of height: the reserves of its text met or passed each other. Such a
    // symbol is not the one asked for, even when other bars were drawn.
    bool bBarLeftOut = false;
    // The one member without an initialiser: the renderer default-
    // initialises its context, so this is left indeterminate rather than
    // cleared on every call (a BarContext{} still clears it). Nothing may
    // read it but the draw of the row whose width wrote it, and only the
    // bytes that width wrote, once bRowScratch says so.
    alignas(8) unsigned char rowScratch[BAR_ROW_SCRATCH_SIZE];
};

// Whether the wide elements are wider than the narrow ones, as a reader
// needs them to tell the two apart. A row whose elements come in two widths
// gives the width 0 without it, so that the symbol is refused.
inline bool BarWideIsWider(const BarContext *ctx) { return ctx->nWide > ctx->nNarrow; }

// The white stock brush passed to pfnFillRect.
HBRUSH BarWhiteBrush();

// The matrix of an orientation: x per module along, x per unit across,
// y per module along, y per unit across. All zero for an unknown value.
const int *BarDirection(int orientation);

// |pfnGetTextHeight|, bounded so that reserves and positions stay in range.
int BarQueryTextHeight(BarContext *ctx);

void BarRect(BarContext *ctx, int a0, int b0, int a1, int b1);
void BarText(BarContext *ctx, int a, int b, const char *text, int count);
// Sets the alignment of the text points and returns the one in force
// before, for the caller to restore.
unsigned BarSetTextAlign(BarContext *ctx, unsigned align);
// One line of text at (a, b) in the alignment given (BAR_ALIGN_TOP_CENTER
// or BAR_ALIGN_BOTTOM_CENTER); the alignment before is restored.
void BarTextLine(BarContext *ctx, unsigned align, int a, int b, const char *text, int count);
int BarElement(BarContext *ctx, int width, int bar, int a);
// count elements from position a on, bar first, one a bit from bit
// count - 1 down: a set bit is nWide modules wide, a clear one nNarrow.
// Returns the modules they take.
int BarElements(BarContext *ctx, unsigned wide, int count, int a);
int BarPattern(BarContext *ctx, uint16_t bits, int start, int count, int top, int inset);
void BarHumanText(BarContext *ctx, const char *text);
