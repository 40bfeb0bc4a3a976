// The symbol plan's expressions across, and the one walk over its
// operations that every renderer shares.
#include "engine/plan.h"

#include <algorithm>

namespace {

using Op = BarAcrossNode::Op;

int32_t Apply(Op op, int32_t a, int32_t b, const BarPlanGeometry *geometry) {
    switch (op) {
        case Op::kHeight: return geometry != nullptr ? geometry->height : 0;
        case Op::kTextHeight: return geometry != nullptr ? geometry->textHeight : 0;
        case Op::kAdd: return a + b;
        case Op::kSub: return a - b;
        case Op::kMul: return a * b;
        case Op::kDiv: return b != 0 ? a / b : 0;
        case Op::kMod: return b != 0 ? a % b : 0;
        case Op::kMin: return std::min(a, b);
        case Op::kMax: return std::max(a, b);
    }
    return 0;
}

}  // namespace

Across Across::Height(BarPlan *plan) {
    plan->nodes.push_back({Op::kHeight, {}, {}});
    return Across(plan, static_cast<int32_t>(plan->nodes.size() - 1));
}

Across Across::TextHeight(BarPlan *plan) {
    plan->nodes.push_back({Op::kTextHeight, {}, {}});
    return Across(plan, static_cast<int32_t>(plan->nodes.size() - 1));
}

// The rows derive the same edges for every character: those come to no
// new node. A few nodes back suffice to find the same edge again.
constexpr size_t kSameNodeWindow = 4;

bool SameRef(BarAcrossRef a, BarAcrossRef b) { return a.node == b.node && a.value == b.value; }

Across Across::Make(Op kind, Across a, Across b) {
    if (a.Known() && b.Known()) return Apply(kind, a.Value(), b.Value(), nullptr);
    BarPlan *plan = a.Known() ? b.plan_ : a.plan_;
    std::vector<BarAcrossNode> &nodes = plan->nodes;
    for (size_t back = 1; back <= kSameNodeWindow && back <= nodes.size(); ++back) {
        const BarAcrossNode &n = nodes[nodes.size() - back];
        if (n.op == kind && SameRef(n.a, a.ref_) && SameRef(n.b, b.ref_))
            return Across(plan, static_cast<int32_t>(nodes.size() - back));
    }
    nodes.push_back({kind, a.ref_, b.ref_});
    return Across(plan, static_cast<int32_t>(nodes.size() - 1));
}

void BarPlan::Clear() {
    type = 0;
    length = 0;
    quietLeft = quietRight = 0;
    nodes.clear();
    ops.clear();
    chars.clear();
    matrix = {};
}

void BarEvaluatePlan(const BarPlan &plan, const BarPlanGeometry &geometry,
                     std::vector<int32_t> &values) {
    values.resize(plan.nodes.size());
    for (size_t i = 0; i < plan.nodes.size(); ++i) {
        const BarAcrossNode &n = plan.nodes[i];
        const int32_t a = n.a.node < 0 ? n.a.value : values[static_cast<size_t>(n.a.node)];
        const int32_t b = n.b.node < 0 ? n.b.value : values[static_cast<size_t>(n.b.node)];
        values[i] = Apply(n.op, a, b, &geometry);
    }
}

namespace {

class Walk {
public:
    Walk(const BarPlanGeometry &geometry, const int32_t *values, BarPlanSink *sink,
         unsigned *alignStack, int *alignDepth)
        : geometry_(geometry),
          values_(values),
          sink_(sink),
          alignStack_(alignStack),
          alignDepth_(alignDepth) {}

    // False at a failed requirement.
    bool Step(const BarPlanOp &op, const char *text) {
        using Kind = BarPlanOp::Kind;
        switch (op.kind) {
            case Kind::kRun: {
                const int b0 = Get(op.b0), b1 = Get(op.b1);
                if (b0 < b1)
                    Bar(op.a0, b0, op.a1, b1);
                else
                    outcome.barLeftOut = true;
                return true;
            }
            case Kind::kRect: Bar(op.a0, Get(op.b0), op.a1, Get(op.b1)); return true;
            case Kind::kTallRect: {
                const int b0 = Get(op.b0), b1 = Get(op.b1);
                if (b0 < b1) Bar(op.a0, b0, op.a1, b1);
                return true;
            }
            case Kind::kText: {
                if (sink_ != nullptr)
                    sink_->Text(Along(op), Get(op.b0), text, op.textCount, op.part);
                return true;
            }
            case Kind::kSpread: Spread(op, text); return true;
            case Kind::kPushAlign: {
                const unsigned previous = sink_ != nullptr ? sink_->SetTextAlign(op.align) : 0;
                if (*alignDepth_ < kBarAlignDepth) alignStack_[(*alignDepth_)++] = previous;
                return true;
            }
            case Kind::kPopAlign: {
                if (*alignDepth_ == 0) return true;
                const unsigned previous = alignStack_[--(*alignDepth_)];
                if (sink_ != nullptr) sink_->SetTextAlign(previous);
                return true;
            }
            case Kind::kRequire:
                if (Get(op.b0) >= Get(op.b1)) return true;
                outcome.drawn = false;
                return false;
        }
        return true;
    }

    BarPlanOutcome outcome;

private:
    int Get(BarAcrossRef ref) const {
        return ref.node < 0 ? ref.value : values_[static_cast<size_t>(ref.node)];
    }

    // Bars with area count, as a reader sees them.
    void Bar(int a0, int b0, int a1, int b1) {
        if (sink_ != nullptr) sink_->Bar(a0, b0, a1, b1);
        if (a0 != a1 && b0 != b1) ++outcome.bars;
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
        if (sink_ == nullptr || op.textCount <= 0) return;
        const int span = geometry_.symbolModules - op.a0;
        const int count = op.textCount;
        const int across = Get(op.b0);
        const int slot = span / count;
        if (slot >= 1) {
            for (int i = 0; i < count; ++i) {
                const int along = op.a0 + static_cast<int>(int64_t{i} * span / count) + slot / 2;
                sink_->Text(along, across, text + i, 1, op.part);
            }
        } else {
            sink_->Text(op.a0 + span / 2, across, text, count, op.part);
        }
    }

    const BarPlanGeometry &geometry_;
    const int32_t *values_;
    BarPlanSink *sink_;
    unsigned *alignStack_;
    int *alignDepth_;
};

}  // namespace

BarPlanOutcome BarRenderPlan(const BarPlan &plan, const BarPlanGeometry &geometry,
                             const std::vector<int32_t> &values, BarPlanSink *sink) {
    unsigned alignStack[kBarAlignDepth];
    int alignDepth = 0;
    Walk walk(geometry, values.data(), sink, alignStack, &alignDepth);
    for (const BarPlanOp &op : plan.ops) {
        if (!walk.Step(op, plan.chars.data() + op.textAt)) break;
    }
    return walk.outcome;
}

BarPlanOutcome BarRenderOp(const BarPlanOp &op, const char *text, const BarPlanGeometry &geometry,
                           BarPlanSink *sink, unsigned *alignStack, int *alignDepth) {
    Walk walk(geometry, nullptr, sink, alignStack, alignDepth);
    walk.Step(op, text);
    return walk.outcome;
}
