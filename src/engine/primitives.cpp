// The primitives through which every symbology plans its symbol, and the
// renderer that maps an upright symbol onto a host's BarDC.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>

#include "engine/context.h"
#include "engine/limits.h"

namespace {

using Matrix = std::array<int, 4>;

constexpr Matrix kRotate0{1, 0, 0, 1};
constexpr Matrix kRotate900{0, 1, -1, 0};
constexpr Matrix kRotate1800{-1, 0, 0, -1};
constexpr Matrix kRotate2700{0, -1, 1, 0};
constexpr Matrix kNoRotation{0, 0, 0, 0};

struct DeviceRect {
    int x0;
    int y0;
    int x1;
    int y1;
};

// Plain 32-bit sums suffice: see kBarMaxCoordinate. Each coordinate takes
// either the position along or the one across, never both.
inline DeviceRect MapRect(int x, int y, int module, int orientation, int a0, int b0, int a1,
                          int b1) {
    const int along0 = a0 * module;
    const int along1 = a1 * module;
    switch (orientation) {
        case 0: return {x + along0, y + b0, x + along1, y + b1};
        case 900: return {x + b0, y - along0, x + b1, y - along1};
        case 1800: return {x - along0, y - b0, x - along1, y - b1};
        case 2700: return {x - b0, y + along0, x - b1, y + along1};
        default: return {x, y, x, y};
    }
}

// With a plan, the operation is filled in place at the plan's end (a copy
// of it would cost more than the rest of the primitive); without, it is
// drawn at once, every position across known. fill sets the operation's
// fields but its kind, its part and its text.
template <class Fill>
void Emit(BarContext *ctx, BarPlanOp::Kind kind, Fill fill, const char *text = nullptr,
          int count = 0) {
    if (ctx->pPlan != nullptr) {
        BarPlan &plan = *ctx->pPlan;
        BarPlanOp &op = plan.ops.emplace_back();
        op.kind = kind;
        op.part = ctx->part;
        fill(op);
        if (text != nullptr) {
            op.textAt = static_cast<int32_t>(plan.chars.size());
            op.textCount = count;
            plan.chars.append(text, static_cast<size_t>(count));
        }
        return;
    }
    BarPlanOp op{};
    op.kind = kind;
    op.part = ctx->part;
    fill(op);
    op.textCount = count;
    BarDcSink sink(ctx);
    const int module = ctx->nModule;
    const BarPlanGeometry geometry{ctx->nHeight.Value(), ctx->nTextHeight.Value(),
                                   module > 0 ? ctx->nLength / module : 0,
                                   module > 0 ? ctx->nSymbolLength / module : 0};
    if (BarRenderOp(op, text, geometry, &sink, ctx->alignKept, &ctx->alignDepth).barLeftOut)
        ctx->bBarLeftOut = true;
}

void EmitBar(BarContext *ctx, BarPlanOp::Kind kind, int a0, Across b0, int a1, Across b1) {
    Emit(ctx, kind, [&](BarPlanOp &op) {
        op.a0 = a0;
        op.a1 = a1;
        op.b0 = b0.Ref();
        op.b1 = b1.Ref();
    });
}

}  // namespace

BarDcSink::BarDcSink(const BarContext *ctx)
    : dc_(ctx->pDC),
      x_(ctx->xOrigin),
      y_(ctx->yOrigin),
      module_(ctx->nModule),
      orientation_(ctx->nOrientation) {}

void BarDcSink::Bar(int a0, int b0, int a1, int b1) {
    const DeviceRect r = MapRect(x_, y_, module_, orientation_, a0, b0, a1, b1);
    dc_->pfnRectangle(dc_, r.x0, r.y0, r.x1, r.y1);
}

unsigned BarDcSink::SetTextAlign(unsigned align) { return dc_->pfnSetTextAlign(dc_, align); }

void BarDcSink::Text(int a, int b, const char *text, int count, BarPart /*part*/) {
    const DeviceRect p = MapRect(x_, y_, module_, orientation_, a, b, a, b);
    dc_->pfnTextOut(dc_, p.x0, p.y0, text, count);
}

const int *BarDirection(int orientation) {
    switch (orientation) {
        case 0: return kRotate0.data();
        case 900: return kRotate900.data();
        case 1800: return kRotate1800.data();
        case 2700: return kRotate2700.data();
        default: return kNoRotation.data();
    }
}

int BarQueryTextHeight(BarContext *ctx) {
    const int64_t height = std::llabs(int64_t{ctx->pDC->pfnGetTextHeight(ctx->pDC)});
    return static_cast<int>(std::min<int64_t>(height, kBarMaxTextHeight));
}

void BarRect(BarContext *ctx, int a0, Across b0, int a1, Across b1) {
    EmitBar(ctx, BarPlanOp::Kind::kRect, a0, b0, a1, b1);
}

void BarTallRect(BarContext *ctx, int a0, Across b0, int a1, Across b1) {
    EmitBar(ctx, BarPlanOp::Kind::kTallRect, a0, b0, a1, b1);
}

void BarText(BarContext *ctx, int a, Across b, const char *text, int count) {
    Emit(
        ctx, BarPlanOp::Kind::kText,
        [&](BarPlanOp &op) {
            op.a0 = a;
            op.b0 = b.Ref();
        },
        text, count);
}

void BarPushTextAlign(BarContext *ctx, unsigned align) {
    Emit(ctx, BarPlanOp::Kind::kPushAlign, [&](BarPlanOp &op) { op.align = align; });
}

void BarPopTextAlign(BarContext *ctx) {
    Emit(ctx, BarPlanOp::Kind::kPopAlign, [](BarPlanOp & /*op*/) {});
}

void BarTextLine(BarContext *ctx, unsigned align, int a, Across b, const char *text, int count) {
    BarPushTextAlign(ctx, align);
    BarText(ctx, a, b, text, count);
    BarPopTextAlign(ctx);
}

void BarTextLineCentred(BarContext *ctx, unsigned align, BarAlongFrom centre, Across b,
                        const char *text, int count) {
    BarPushTextAlign(ctx, align);
    Emit(
        ctx, BarPlanOp::Kind::kText,
        [&](BarPlanOp &op) {
            op.alongFrom = centre;
            op.b0 = b.Ref();
        },
        text, count);
    BarPopTextAlign(ctx);
}

bool BarRequireAtLeast(BarContext *ctx, Across value, Across least) {
    if (ctx->pPlan == nullptr) return value.Value() >= least.Value();
    EmitBar(ctx, BarPlanOp::Kind::kRequire, 0, value, 0, least);
    return true;
}

// Text reserves can outgrow a rectangle that is too low for them when no
// room was tested (text position none, but a symbology that draws a line of
// its own); such bars would turn inside out and land outside the target, so
// bars without height are left out, and the symbol with them.
int BarElement(BarContext *ctx, int width, int bar, int a) {
    if (bar != 0)
        EmitBar(ctx, BarPlanOp::Kind::kRun, a, ctx->nTopReserve, a + width,
                ctx->nHeight - ctx->nBottomReserve);
    return width;
}

int BarElements(BarContext *ctx, unsigned wide, int count, int a) {
    const Across top = ctx->nTopReserve;
    const Across bottom = ctx->nHeight - ctx->nBottomReserve;
    const int narrowWidth = ctx->nNarrow;
    const int wideWidth = ctx->nWide;
    int pos = a;
    for (int k = count - 1; k >= 0; k -= 2) {
        const int bar = ((wide >> k) & 1u) != 0 ? wideWidth : narrowWidth;
        EmitBar(ctx, BarPlanOp::Kind::kRun, pos, top, pos + bar, bottom);
        pos += bar;
        if (k > 0) pos += ((wide >> (k - 1)) & 1u) != 0 ? wideWidth : narrowWidth;
    }
    return pos - a;
}

// Runs of set bits are found a run at a time rather than a module at a
// time; modules past the sixteenth are spaces.
int BarPattern(BarContext *ctx, uint16_t bits, int start, int count, Across top, Across inset) {
    if (count <= 0) return count;
    return BarPatternAcross(ctx, bits, start, count, top + ctx->nTopReserve,
                            ctx->nHeight - ctx->nBottomReserve - inset);
}

int BarPatternAcross(BarContext *ctx, uint16_t bits, int start, int count, Across across0,
                     Across across1) {
    if (count <= 0) return count;
    uint32_t modules = uint32_t{bits} << 16;
    if (count < 16) modules &= ~0u << (32 - count);
    int pos = start;
    while (modules != 0) {
        const int space = std::countl_zero(modules);
        modules <<= space;
        pos += space;
        // At most sixteen: the low half is clear.
        const int bar = std::countl_one(modules);
        EmitBar(ctx, BarPlanOp::Kind::kRun, pos, across0, pos + bar, across1);
        modules <<= bar;
        pos += bar;
    }
    return count;
}

// The line is shared out over the symbol from the cursor to its end, which
// the plan knows once the row has planned.
void BarHumanText(BarContext *ctx, const char *text) {
    const bool above = ctx->nTextPos == BAR_TEXT_ABOVE;
    // Below, the text stands one unit inside the bottom edge, not on it.
    const Across across = above ? ctx->nTopReserve : ctx->nHeight - ctx->nBottomReserve - 1;
    BarPushTextAlign(ctx, above ? BAR_ALIGN_TOP_CENTER : BAR_ALIGN_BOTTOM_CENTER);
    Emit(
        ctx, BarPlanOp::Kind::kSpread,
        [&](BarPlanOp &op) {
            op.a0 = ctx->nCursor;
            op.b0 = across.Ref();
        },
        text, static_cast<int>(std::strlen(text)));
    if (ctx->nTextPos == BAR_TEXT_BELOW) ctx->nBottomReserve += ctx->nTextHeight;
    if (ctx->nTextPos == BAR_TEXT_ABOVE) ctx->nTopReserve += ctx->nTextHeight;
    BarPopTextAlign(ctx);
}

void BarEndSymbol(BarContext *ctx, int end) { ctx->nEnd = end; }
