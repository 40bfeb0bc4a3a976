// The per-call working state of the renderer and the primitives through
// which every symbology draws. Symbology code states positions along the
// symbol in modules and across it in device units; the primitives map them
// through the orientation matrix onto BarDC calls.
#pragma once

#include <cstdint>

#include "engine/limits.h"
#include "quillmark.h"

struct BarContext {
    BarDC *pDC;
    int32_t nModule;         // device units per module; 1 while the width is measured
    int32_t nOrientation;    // 0, 900, 1800 or 2700
    int32_t nTopReserve;     // device units at the top edge taken by text
    int32_t nBottomReserve;  // the same at the bottom edge
    int32_t nTextHeight;     // absolute text height in device units
    int32_t nSymbolLength;   // nModule times the width in modules
    int32_t nCursor;         // current position along the symbol, in modules
    int32_t xOrigin;         // device point of symbol point (0, 0)
    int32_t yOrigin;
    int32_t nLength;  // device length available along the symbol
    int32_t nHeight;  // device height across the symbol, text included
    int32_t nNarrow;  // element widths in modules
    int32_t nWide;
    uint32_t dwType;
    int32_t bAddCheck;
    int32_t nTextPos;  // 1 none, 2 below, 3 above
    int32_t nAddonTextPos;
    // What a row works out from its text in its width operation, for its
    // draw operation to use again; zero-filled before the width operation.
    alignas(8) unsigned char rowScratch[BAR_ROW_SCRATCH_SIZE];
};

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
