// The symbol plan's expressions across, and the one walk over its
// operations that every renderer shares.
#include "engine/plan.h"

#include "engine/plan_walk.h"

#include <algorithm>

#include "quillmark.h"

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
    standardHeight = {};
    nodes.clear();
    ops.clear();
    runs.clear();
    chars.clear();
    matrix.kind = 0;
    matrix.rows = matrix.columns = 0;
    matrix.modules.clear();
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

// A sink behind the interface, a bar at a time.
class InterfaceSink {
public:
    explicit InterfaceSink(BarPlanSink &sink) : sink_(sink) {}
    void Bars(int b0, int b1, const BarPlanRun *runs, int count) {
        for (int i = 0; i < count; ++i) sink_.Bar(runs[i].a0, b0, runs[i].a1, b1);
    }
    unsigned SetTextAlign(unsigned align) { return sink_.SetTextAlign(align); }
    void Text(int a, int b, const char *text, int count, BarPart part) {
        sink_.Text(a, b, text, count, part);
    }

private:
    BarPlanSink &sink_;
};

// No surface: only the outcome is worked out.
struct NoSink {
    void Bars(int /*b0*/, int /*b1*/, const BarPlanRun * /*runs*/, int /*count*/) {}
    unsigned SetTextAlign(unsigned /*align*/) { return 0; }
    void Text(int /*a*/, int /*b*/, const char * /*text*/, int /*count*/, BarPart /*part*/) {}
};

}  // namespace

BarPlanOutcome BarRenderPlan(const BarPlan &plan, const BarPlanGeometry &geometry,
                             const std::vector<int32_t> &values, BarPlanSink *sink) {
    if (sink == nullptr) {
        NoSink none;
        return BarWalkPlan<true>(plan, geometry, values.data(), none);
    }
    InterfaceSink adapter(*sink);
    return BarWalkPlan<true>(plan, geometry, values.data(), adapter);
}

BarPlanOutcome BarRenderOp(const BarPlanOp &op, const char *text, const BarPlanRun *runs,
                           const BarPlanGeometry &geometry, BarPlanSink *sink, unsigned *alignStack,
                           int *alignDepth) {
    InterfaceSink adapter(*sink);
    BarPlanWalk<InterfaceSink, true> walk(geometry, nullptr, runs, adapter, alignStack, alignDepth);
    walk.Step(op, text);
    return walk.outcome;
}

namespace {

// GS1 General Specifications, the EAN/UPC symbols at the nominal module of
// 0.33 mm: bars 22.85 mm high, EAN-8's 18.23 mm; in millionths of a module.
constexpr int32_t ModulesAtNominal(int64_t microns) {
    return static_cast<int32_t>(microns * 1000000 / 330);
}
constexpr int32_t kEan13Bars = ModulesAtNominal(22850);
constexpr int32_t kEan8Bars = ModulesAtNominal(18230);
// GS1's table of symbol sizes for general distribution: ITF-14 and
// GS1-128 bars 31.75 mm high, whatever the module.
constexpr int32_t kLogisticsBarsMicrons = 31750;
// Interleaved 2 of 5 of 14 digits: a start of two bars, five bars a pair
// of digits and a stop of two.
constexpr size_t kItf14Bars = 2 + 7 * 5 + 2;
// The postal codes: 5 mm in all, text included, as their standards' few
// millimetres.
constexpr int32_t kPostalMicrons = 5000;

}  // namespace

BarStandardHeight BarStandardHeightOf(const BarPlan &plan) {
    using Kind = BarStandardHeight::Kind;
    const uint32_t type = plan.type;
    if (type & BAR_EAN8) return {Kind::kModules, kEan8Bars, 0};
    if (type & (BAR_EAN13 | BAR_UPCA | BAR_UPCE | BAR_ISBN | BAR_EAN5 | BAR_EAN2))
        return {Kind::kModules, kEan13Bars, 0};
    if (type == BAR_EAN128 || (type == BAR_2OF5_INTERLEAVED && plan.runs.size() == kItf14Bars))
        return {Kind::kLength, kLogisticsBarsMicrons, 0};
    if (type == BAR_POSTNET || type == BAR_RM4SCC) return {Kind::kWhole, kPostalMicrons, 0};
    return {};
}
