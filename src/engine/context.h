// The per-call working state of a row's planning and the primitives through
// which every symbology plans. Symbology code states positions along the
// symbol in modules and across it in device units (known, or expressions of
// the plan); the primitives append them to the plan.
#pragma once

#include <cstdint>

#include "engine/limits.h"
#include "engine/plan.h"
#include "quillmark.h"

struct BarContext {
    BarDC *pDC = nullptr;
    // The plan the primitives append to; without one they draw straight
    // onto pDC, every position across then known.
    BarPlan *pPlan = nullptr;
    int32_t nModule = 0;        // device units per module
    int32_t nOrientation = 0;   // 0, 900, 1800 or 2700
    Across nTopReserve = 0;     // device units at the top edge taken by text
    Across nBottomReserve = 0;  // the same at the bottom edge
    Across nTextHeight = 0;     // absolute text height in device units
    int32_t nSymbolLength = 0;  // nModule times the width in modules
    int32_t nCursor = 0;        // current position along the symbol, in modules
    int32_t xOrigin = 0;        // device point of symbol point (0, 0)
    int32_t yOrigin = 0;
    int32_t nLength = 0;  // device length available along the symbol
    Across nHeight = 0;   // device height across the symbol, text included
    int32_t nNarrow = 0;  // element widths in modules
    int32_t nWide = 0;
    uint32_t dwType = 0;
    int32_t bAddCheck = 0;
    int32_t nTextPos = 0;  // 1 none, 2 below, 3 above
    int32_t nAddonTextPos = 0;
    // The two-dimensional rows' options as the block gives them (0: each
    // row's default); the row refuses a value out of its range.
    int32_t nEcc = 0, nSymbolSize = 0, nEci = 0;
    // Where the symbol ends, in modules, when a row ends it before the
    // cursor (behind a last space that is no part of it); -1: at the cursor.
    int32_t nEnd = -1;
    // The part the texts and bars planned now belong to.
    BarPart part = BarPart::kMain;
    // Set by the primitives drawing straight onto pDC when a bar of the
    // symbol was left out for want of height: the reserves of its text met
    // or passed each other. Such a symbol is not the one asked for, even
    // when other bars were drawn. A plan finds it out when it is resolved.
    bool bBarLeftOut = false;
    // The alignments kept by the text primitives drawing straight onto pDC.
    unsigned alignKept[kBarAlignDepth] = {};
    int alignDepth = 0;
    // The extent across the bar primitives last worked out, and what from,
    // so that a row's bars between the same reserves build no expression
    // of the plan again.
    struct BarEdges {
        Across top, inset, topReserve, bottomReserve, height;
        Across across0, across1;
        bool known = false;
    } lastEdges;
};

// Whether the wide elements are wider than the narrow ones, as a reader
// needs them to tell the two apart. A row whose elements come in two widths
// refuses to plan without it, so that the symbol is refused.
inline bool BarWideIsWider(const BarContext *ctx) { return ctx->nWide > ctx->nNarrow; }

// The white stock brush passed to pfnFillRect.
HBRUSH BarWhiteBrush();

// The matrix of an orientation: x per module along, x per unit across,
// y per module along, y per unit across. All zero for an unknown value.
const int *BarDirection(int orientation);

// The renderer of an upright symbol onto the context's BarDC, through the
// orientation matrix, from its origin at its module size. Its methods are
// the walk's (engine/plan_walk.h) as well as the interface's, so that a
// walk made for it calls the surface with no call in between.
class BarDcSink final : public BarPlanSink {
public:
    explicit BarDcSink(const BarContext *ctx);
    BarDcSink(BarDC *dc, int32_t x, int32_t y, int32_t module, int32_t orientation);
    void Bar(int a0, int b0, int a1, int b1) override {
        dc_->pfnRectangle(dc_, X(a0, b0), Y(a0, b0), X(a1, b1), Y(a1, b1));
    }
    // The bars share their edges across: those are mapped once, and each
    // bar adds only its positions along.
    void Bars(int b0, int b1, const BarPlanRun *runs, int count) {
        BarDC *const dc = dc_;
        const auto rectangle = dc->pfnRectangle;
        const int x0 = X(0, b0), y0 = Y(0, b0), x1 = X(0, b1), y1 = Y(0, b1);
        const int ax = alongX_, ay = alongY_;
        for (int i = 0; i < count; ++i) {
            const BarPlanRun run = runs[i];
            rectangle(dc, x0 + run.a0 * ax, y0 + run.a0 * ay, x1 + run.a1 * ax, y1 + run.a1 * ay);
        }
    }
    unsigned SetTextAlign(unsigned align) override { return dc_->pfnSetTextAlign(dc_, align); }
    void Text(int a, int b, const char *text, int count, BarPart /*part*/) override {
        dc_->pfnTextOut(dc_, X(a, b), Y(a, b), text, count);
    }

private:
    // Plain 32-bit sums suffice: see kBarMaxCoordinate. Each coordinate
    // takes either the position along or the one across, never both: one
    // of the two factors is 0.
    int X(int a, int b) const { return x_ + a * alongX_ + b * acrossX_; }
    int Y(int a, int b) const { return y_ + a * alongY_ + b * acrossY_; }

    BarDC *dc_;
    int32_t x_, y_;
    // Device units per module along and per unit across.
    int32_t alongX_, acrossX_, alongY_, acrossY_;
};

// |pfnGetTextHeight|, bounded so that reserves and positions stay in range.
int BarQueryTextHeight(BarContext *ctx);
int BarSurfaceTextHeight(BarDC *dc);

// What the bar primitives below do, given the references of their
// positions across: those fit the argument registers, where a sixth and
// seventh word of an Across would go through the stack, and reading them
// back would wait for the store.
void BarEmitBar(BarContext *ctx, BarPlanOp::Kind kind, int a0, int a1, BarAcrossRef b0,
                BarAcrossRef b1);
int BarPatternRefs(BarContext *ctx, uint16_t bits, int start, int count, BarAcrossRef across0,
                   BarAcrossRef across1);

// A bar drawn as it comes, whatever its height.
inline void BarRect(BarContext *ctx, int a0, Across b0, int a1, Across b1) {
    BarEmitBar(ctx, BarPlanOp::Kind::kRect, a0, a1, b0.Ref(), b1.Ref());
}
// A bar drawn only where it has height (b0 < b1); nothing otherwise.
inline void BarTallRect(BarContext *ctx, int a0, Across b0, int a1, Across b1) {
    BarEmitBar(ctx, BarPlanOp::Kind::kTallRect, a0, a1, b0.Ref(), b1.Ref());
}
void BarText(BarContext *ctx, int a, Across b, const char *text, int count);
// Sets the alignment of the text points, keeping the one in force for
// BarPopTextAlign to give back.
void BarPushTextAlign(BarContext *ctx, unsigned align);
void BarPopTextAlign(BarContext *ctx);
// One line of text at (a, b) in the alignment given (BAR_ALIGN_TOP_CENTER
// or BAR_ALIGN_BOTTOM_CENTER); the alignment before is restored.
void BarTextLine(BarContext *ctx, unsigned align, int a, Across b, const char *text, int count);
// The same, centred on the rectangle's length in whole modules or on the
// symbol's width.
void BarTextLineCentred(BarContext *ctx, unsigned align, BarAlongFrom centre, Across b,
                        const char *text, int count);
// The symbol is drawn only where value >= least; false when it is known
// not to be.
bool BarRequireAtLeast(BarContext *ctx, Across value, Across least);
int BarElement(BarContext *ctx, int width, int bar, int a);
// count elements from position a on, bar first, one a bit from bit
// count - 1 down: a set bit is nWide modules wide, a clear one nNarrow.
// Returns the modules they take.
int BarElements(BarContext *ctx, unsigned wide, int count, int a);
// count modules of bits from start, bit 15 first, between the reserves:
// top below the top one, inset above the bottom one. Returns count.
int BarPattern(BarContext *ctx, uint16_t bits, int start, int count, Across top, Across inset);
// The same from across0 to across1.
inline int BarPatternAcross(BarContext *ctx, uint16_t bits, int start, int count, Across across0,
                            Across across1) {
    return BarPatternRefs(ctx, bits, start, count, across0.Ref(), across1.Ref());
}
// Patterns one after another between the reserves, each as BarPattern
// with top and inset 0, for a row whose characters are module patterns
// with nothing else planned between them: the bars' edges across and the
// plan's operation they go to are found once for all of them.
class BarPatterns {
public:
    explicit BarPatterns(BarContext *ctx);
    // count modules of bits from start, bit 15 first. Returns count.
    int Add(uint16_t bits, int start, int count);

private:
    BarContext *ctx_;
    Across top_, bottom_;
    int32_t op_ = -1;  // the plan's operation of the bars, once there are any
};

void BarHumanText(BarContext *ctx, const char *text);
// The symbol ends at end, in modules, rather than where the cursor stops.
void BarEndSymbol(BarContext *ctx, int end);
