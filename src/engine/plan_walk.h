// The one walk over a plan's operations that every renderer shares, for a
// sink whose type is known where the walk is made: the surface's renderer
// draws each operation's bars in a loop of its own, without a call through
// an interface per bar.
#pragma once

#include <cstdint>

#include "engine/plan.h"

// What a walk asks of its sink:
//   void Bars(int b0, int b1, const BarPlanRun *runs, int count);
//   unsigned SetTextAlign(unsigned align);
//   void Text(int a, int b, const char *text, int count, BarPart part);
// countBars: whether the outcome counts the bars with area (a rehearsal
// and the records want them; a surface does not).
template <class Sink, bool countBars>
class BarPlanWalk {
public:
    BarPlanWalk(const BarPlanGeometry &geometry, const int32_t *values, const BarPlanRun *runs,
                Sink &sink, unsigned *alignStack, int *alignDepth)
        : geometry_(geometry),
          values_(values),
          runs_(runs),
          sink_(sink),
          alignStack_(alignStack),
          alignDepth_(alignDepth) {}

    // False at a failed requirement. Bars and texts, most of a plan, are
    // told apart by tests a branch predictor follows better than a jump
    // through a table.
    bool Step(const BarPlanOp &op, const char *text) {
        using Kind = BarPlanOp::Kind;
        const Kind kind = op.kind;
        if (kind <= Kind::kTallRect) {
            const int b0 = Get(op.b0), b1 = Get(op.b1);
            if (b0 < b1 || kind == Kind::kRect)
                Bars(op, b0, b1);
            else if (kind == Kind::kRun)
                outcome.barLeftOut = true;
            return true;
        }
        if (kind == Kind::kText) {
            sink_.Text(Along(op), Get(op.b0), text, op.textCount, op.part);
            return true;
        }
        switch (kind) {
            case Kind::kSpread: Spread(op, text); return true;
            case Kind::kPushAlign: {
                const unsigned previous = sink_.SetTextAlign(op.align);
                if (*alignDepth_ < kBarAlignDepth) alignStack_[(*alignDepth_)++] = previous;
                return true;
            }
            case Kind::kPopAlign: {
                if (*alignDepth_ == 0) return true;
                sink_.SetTextAlign(alignStack_[--(*alignDepth_)]);
                return true;
            }
            case Kind::kRequire:
                if (Get(op.b0) >= Get(op.b1)) return true;
                outcome.drawn = false;
                return false;
            default: return true;
        }
    }

    BarPlanOutcome outcome;

private:
    int Get(BarAcrossRef ref) const {
        return ref.node < 0 ? ref.value : values_[static_cast<size_t>(ref.node)];
    }

    // Bars with area count, as a reader sees them.
    void Bars(const BarPlanOp &op, int b0, int b1) {
        const BarPlanRun *runs = runs_ + op.runAt;
        sink_.Bars(b0, b1, runs, op.runCount);
        if constexpr (countBars) {
            if (b0 == b1) return;
            for (int i = 0; i < op.runCount; ++i) outcome.bars += runs[i].a0 != runs[i].a1 ? 1 : 0;
        }
    }

    int Along(const BarPlanOp &op) const {
        switch (op.alongFrom) {
            case BarAlongFrom::kRectangleHalf: return geometry_.rectangleModules / 2;
            case BarAlongFrom::kSymbolHalf: return geometry_.symbolModules / 2;
            default: return op.a0;
        }
    }

    // Slot starts at i * span / count share the span evenly; with more
    // characters than modules the line is one text in the middle.
    void Spread(const BarPlanOp &op, const char *text) {
        if (op.textCount <= 0) return;
        const int span = geometry_.symbolModules - op.a0;
        const int count = op.textCount;
        const int across = Get(op.b0);
        const int slot = span / count;
        if (slot >= 1) {
            for (int i = 0; i < count; ++i) {
                const int along = op.a0 + static_cast<int>(int64_t{i} * span / count) + slot / 2;
                sink_.Text(along, across, text + i, 1, op.part);
            }
        } else {
            sink_.Text(op.a0 + span / 2, across, text, count, op.part);
        }
    }

    const BarPlanGeometry &geometry_;
    const int32_t *values_;
    const BarPlanRun *runs_;
    Sink &sink_;
    unsigned *alignStack_;
    int *alignDepth_;
};

// Walks the whole plan onto the sink; stops at a failed requirement.
template <bool countBars, class Sink>
BarPlanOutcome BarWalkPlan(const BarPlan &plan, const BarPlanGeometry &geometry,
                           const int32_t *values, Sink &sink) {
    unsigned alignStack[kBarAlignDepth];
    int alignDepth = 0;
    BarPlanWalk<Sink, countBars> walk(geometry, values, plan.runs.data(), sink, alignStack,
                                      &alignDepth);
    const char *chars = plan.chars.data();
    for (const BarPlanOp &op : plan.ops) {
        if (!walk.Step(op, chars + op.textAt)) break;
    }
    return walk.outcome;
}
