// The primitives through which every symbology plans its symbol, and the
// renderer that maps an upright symbol onto a host's BarDC.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/context.h"
#include "engine/limits.h"

namespace {

using Matrix = std::array<int, 4>;

constexpr Matrix kRotate0{1, 0, 0, 1};
constexpr Matrix kRotate900{0, 1, -1, 0};
constexpr Matrix kRotate1800{-1, 0, 0, -1};
constexpr Matrix kRotate2700{0, -1, 1, 0};
constexpr Matrix kNoRotation{0, 0, 0, 0};

// The count first modules of a pattern from bit 31 down, the pattern's
// bit 15 first; modules past the sixteenth are spaces. 0 for none.
uint32_t PatternModules(uint16_t bits, int count) {
    if (count <= 0) return 0;
    uint32_t modules = uint32_t{bits} << 16;
    if (count < 16) modules &= ~0u << (32 - count);
    return modules;
}

// bar(first module, module after the last) for each run of bar modules,
// from module start on: a run at a time rather than a module at a time.
template <class Bar>
void ForEachRun(uint32_t modules, int start, Bar bar) {
    int pos = start;
    while (modules != 0) {
        const int space = std::countl_zero(modules);
        modules <<= space;
        pos += space;
        // At most sixteen: the low half is clear.
        const int width = std::countl_one(modules);
        bar(pos, pos + width);
        modules <<= width;
        pos += width;
    }
}

// One operation drawn at once onto the context's surface (a context
// without a plan): every position across is known.
void Draw(BarContext *ctx, const BarPlanOp &op, const char *text, const BarPlanRun *runs) {
    BarDcSink sink(ctx);
    const int module = ctx->nModule;
    const BarPlanGeometry geometry{ctx->nHeight.Value(), ctx->nTextHeight.Value(),
                                   module > 0 ? ctx->nLength / module : 0,
                                   module > 0 ? ctx->nSymbolLength / module : 0};
    if (BarRenderOp(op, text, runs, geometry, &sink, ctx->alignKept, &ctx->alignDepth).barLeftOut)
        ctx->bBarLeftOut = true;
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
            if (count == 1)
                plan.chars.push_back(*text);
            else
                plan.chars.append(text, static_cast<size_t>(count));
        }
        return;
    }
    BarPlanOp op{};
    op.kind = kind;
    op.part = ctx->part;
    fill(op);
    op.textCount = count;
    Draw(ctx, op, text, nullptr);
}

bool SameRef(BarAcrossRef a, BarAcrossRef b) { return a.Same(b); }

// A new operation for bars of the kind from b0 to b1 across, which the
// caller gives a bar at least.
BarPlanOp &NewBarsOp(BarContext *ctx, BarPlanOp::Kind kind, BarAcrossRef b0, BarAcrossRef b1) {
    BarPlan &plan = *ctx->pPlan;
    BarPlanOp &op = plan.ops.emplace_back();
    op.kind = kind;
    op.part = ctx->part;
    op.b0 = b0;
    op.b1 = b1;
    op.runAt = static_cast<int32_t>(plan.runs.size());
    return op;
}

// The operation a plan's bars of the kind from b0 to b1 across go to: the
// last one when it is of their kind and part and spans what they span,
// else a new one. The renderers draw the bars of one operation in one go.
inline BarPlanOp &BarsOp(BarContext *ctx, BarPlanOp::Kind kind, BarAcrossRef b0, BarAcrossRef b1) {
    std::vector<BarPlanOp> &ops = ctx->pPlan->ops;
    if (!ops.empty()) {
        BarPlanOp &last = ops.back();
        if (last.kind == kind && last.part == ctx->part && SameRef(last.b0, b0) &&
            SameRef(last.b1, b1))
            return last;
    }
    return NewBarsOp(ctx, kind, b0, b1);
}

void EmitBar(BarContext *ctx, BarPlanOp::Kind kind, int a0, int a1, BarAcrossRef b0,
             BarAcrossRef b1) {
    if (ctx->pPlan == nullptr) {
        const BarPlanRun run{a0, a1};
        BarPlanOp op{};
        op.kind = kind;
        op.part = ctx->part;
        op.b0 = b0;
        op.b1 = b1;
        op.runCount = 1;
        Draw(ctx, op, nullptr, &run);
        return;
    }
    BarPlanOp &op = BarsOp(ctx, kind, b0, b1);
    ctx->pPlan->runs.push_back(BarPlanRun{a0, a1});
    ++op.runCount;
}

// The extent across of bars between the reserves: top below the top one,
// inset above the bottom one; the expressions of the last such extent are
// used again while nothing they were made of has changed.
void BarEdgesOf(BarContext *ctx, Across top, Across inset, Across *across0, Across *across1) {
    BarContext::BarEdges &last = ctx->lastEdges;
    if (!last.known || !last.top.SameAs(top) || !last.inset.SameAs(inset) ||
        !last.topReserve.SameAs(ctx->nTopReserve) ||
        !last.bottomReserve.SameAs(ctx->nBottomReserve) || !last.height.SameAs(ctx->nHeight)) {
        last.top = top;
        last.inset = inset;
        last.topReserve = ctx->nTopReserve;
        last.bottomReserve = ctx->nBottomReserve;
        last.height = ctx->nHeight;
        last.across0 = top + ctx->nTopReserve;
        last.across1 = ctx->nHeight - ctx->nBottomReserve - inset;
        last.known = true;
    }
    *across0 = last.across0;
    *across1 = last.across1;
}

}  // namespace

BarDcSink::BarDcSink(const BarContext *ctx)
    : BarDcSink(ctx->pDC, ctx->xOrigin, ctx->yOrigin, ctx->nModule, ctx->nOrientation) {}

BarDcSink::BarDcSink(BarDC *dc, int32_t x, int32_t y, int32_t module, int32_t orientation)
    : dc_(dc), x_(x), y_(y) {
    const int *m = BarDirection(orientation);
    alongX_ = m[0] * module;
    acrossX_ = m[1];
    alongY_ = m[2] * module;
    acrossY_ = m[3];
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

int BarQueryTextHeight(BarContext *ctx) { return BarSurfaceTextHeight(ctx->pDC); }

int BarSurfaceTextHeight(BarDC *dc) {
    const int64_t height = std::llabs(int64_t{dc->pfnGetTextHeight(dc)});
    return static_cast<int>(std::min<int64_t>(height, kBarMaxTextHeight));
}

void BarEmitBar(BarContext *ctx, BarPlanOp::Kind kind, int a0, int a1, BarAcrossRef b0,
                BarAcrossRef b1) {
    EmitBar(ctx, kind, a0, a1, b0, b1);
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
    Emit(ctx, BarPlanOp::Kind::kRequire, [&](BarPlanOp &op) {
        op.b0 = value.Ref();
        op.b1 = least.Ref();
    });
    return true;
}

// Text reserves can outgrow a rectangle that is too low for them when no
// room was tested (text position none, but a symbology that draws a line of
// its own); such bars would turn inside out and land outside the target, so
// bars without height are left out, and the symbol with them.
int BarElement(BarContext *ctx, int width, int bar, int a) {
    if (bar != 0) {
        Across top, bottom;
        BarEdgesOf(ctx, 0, 0, &top, &bottom);
        EmitBar(ctx, BarPlanOp::Kind::kRun, a, a + width, top.Ref(), bottom.Ref());
    }
    return width;
}

int BarElements(BarContext *ctx, unsigned wide, int count, int a) {
    Across top, bottom;
    BarEdgesOf(ctx, 0, 0, &top, &bottom);
    const int narrowWidth = ctx->nNarrow;
    const int wideWidth = ctx->nWide;
    int pos = a;
    if (ctx->pPlan != nullptr && count > 0) {
        BarPlanOp &op = BarsOp(ctx, BarPlanOp::Kind::kRun, top.Ref(), bottom.Ref());
        std::vector<BarPlanRun> &runs = ctx->pPlan->runs;
        const size_t before = runs.size();
        for (int k = count - 1; k >= 0; k -= 2) {
            const int bar = ((wide >> k) & 1u) != 0 ? wideWidth : narrowWidth;
            runs.push_back(BarPlanRun{pos, pos + bar});
            pos += bar;
            if (k > 0) pos += ((wide >> (k - 1)) & 1u) != 0 ? wideWidth : narrowWidth;
        }
        op.runCount += static_cast<int32_t>(runs.size() - before);
        return pos - a;
    }
    // Straight onto a surface: element by element, spaces only skipped.
    for (int k = count - 1; k >= 0; --k) {
        const int width = ((wide >> k) & 1u) != 0 ? wideWidth : narrowWidth;
        pos += BarElement(ctx, width, (count - 1 - k) % 2 == 0 ? 1 : 0, pos);
    }
    return pos - a;
}

int BarPattern(BarContext *ctx, uint16_t bits, int start, int count, Across top, Across inset) {
    if (count <= 0) return count;
    Across across0, across1;
    BarEdgesOf(ctx, top, inset, &across0, &across1);
    return BarPatternRefs(ctx, bits, start, count, across0.Ref(), across1.Ref());
}

int BarPatternRefs(BarContext *ctx, uint16_t bits, int start, int count, BarAcrossRef across0,
                   BarAcrossRef across1) {
    const uint32_t modules = PatternModules(bits, count);
    if (modules == 0) return count;
    if (ctx->pPlan == nullptr) {
        ForEachRun(modules, start, [&](int a0, int a1) {
            EmitBar(ctx, BarPlanOp::Kind::kRun, a0, a1, across0, across1);
        });
        return count;
    }
    BarPlanOp &op = BarsOp(ctx, BarPlanOp::Kind::kRun, across0, across1);
    std::vector<BarPlanRun> &planned = ctx->pPlan->runs;
    const size_t before = planned.size();
    ForEachRun(modules, start, [&](int a0, int a1) { planned.push_back(BarPlanRun{a0, a1}); });
    op.runCount += static_cast<int32_t>(planned.size() - before);
    return count;
}

BarPatterns::BarPatterns(BarContext *ctx) : ctx_(ctx) { BarEdgesOf(ctx, 0, 0, &top_, &bottom_); }

int BarPatterns::Add(uint16_t bits, int start, int count) {
    BarPlan *plan = ctx_->pPlan;
    if (plan == nullptr) return BarPatternRefs(ctx_, bits, start, count, top_.Ref(), bottom_.Ref());
    const uint32_t modules = PatternModules(bits, count);
    if (modules == 0) return count;
    if (op_ < 0) {
        BarsOp(ctx_, BarPlanOp::Kind::kRun, top_.Ref(), bottom_.Ref());
        op_ = static_cast<int32_t>(plan->ops.size() - 1);
    }
    std::vector<BarPlanRun> &planned = plan->runs;
    const size_t before = planned.size();
    ForEachRun(modules, start, [&](int a0, int a1) { planned.push_back(BarPlanRun{a0, a1}); });
    plan->ops[static_cast<size_t>(op_)].runCount += static_cast<int32_t>(planned.size() - before);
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
