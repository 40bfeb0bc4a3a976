// The symbol plan: what a row's encoding of one text is, before any
// surface. Along the symbol everything is known in modules once the row has
// planned; across, the bars' extents, the texts' places and the row's own
// refusals are kept as small expressions over the height and the text
// height, so that one plan is resolved at any height without asking the
// row again. Renderers map a resolved plan onto a BarDC, a record or a
// picture.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

struct BarPlan;

// A position or length across the symbol in device units: known, or a node
// of its plan's expressions.
struct BarAcrossRef {
    int32_t node = -1;  // -1: the value is known
    int32_t value = 0;

    // Both fields in one comparison (memcpy rather than std::bit_cast,
    // which the WebAssembly build's standard library lacks; both compile to
    // one load).
    bool Same(BarAcrossRef other) const {
        uint64_t mine = 0, theirs = 0;
        static_assert(sizeof mine == sizeof *this);
        std::memcpy(&mine, this, sizeof mine);
        std::memcpy(&theirs, &other, sizeof theirs);
        return mine == theirs;
    }
};

// One expression node: an operation on two earlier nodes or known values.
struct BarAcrossNode {
    enum class Op : uint8_t { kHeight, kTextHeight, kAdd, kSub, kMul, kDiv, kMod, kMin, kMax };
    Op op;
    BarAcrossRef a, b;
};

class Across {
public:
    constexpr Across(int32_t value = 0) : ref_{-1, value} {}  // NOLINT: a known value

    // The rectangle's height across, or the text height, as the plan's
    // variables.
    static Across Height(BarPlan *plan);
    static Across TextHeight(BarPlan *plan);

    bool Known() const { return plan_ == nullptr; }
    // The value of a known position; 0 for one of a plan, whose value only
    // BarEvaluatePlan knows.
    int32_t Value() const { return ref_.value; }
    BarAcrossRef Ref() const { return ref_; }
    BarPlan *Plan() const { return plan_; }

    Across &operator+=(Across other) { return *this = *this + other; }
    Across &operator-=(Across other) { return *this = *this - other; }
    // Known values are worked out here, and adding 0 or dividing by 1 is
    // no node: most of a row's sums are of reserves still 0.
    friend Across operator+(Across a, Across b) {
        if (b.Is(0)) return a;
        if (a.Is(0)) return b;
        return Make(BarAcrossNode::Op::kAdd, a, b);
    }
    friend Across operator-(Across a, Across b) {
        return b.Is(0) ? a : Make(BarAcrossNode::Op::kSub, a, b);
    }
    friend Across operator*(Across a, Across b) {
        return b.Is(1) ? a : Make(BarAcrossNode::Op::kMul, a, b);
    }
    // Truncating, as int division; by 0 gives 0, which only a row that
    // has no height to share out meets, and it draws nothing there.
    friend Across operator/(Across a, Across b) {
        return b.Is(1) ? a : Make(BarAcrossNode::Op::kDiv, a, b);
    }
    friend Across operator%(Across a, Across b) { return Make(BarAcrossNode::Op::kMod, a, b); }
    friend Across BarMin(Across a, Across b) { return Make(BarAcrossNode::Op::kMin, a, b); }
    friend Across BarMax(Across a, Across b) { return Make(BarAcrossNode::Op::kMax, a, b); }
    // Known values only: for tests of a row drawn straight onto a surface.
    friend bool operator==(Across a, Across b) {
        return a.Known() && b.Known() && a.ref_.value == b.ref_.value;
    }
    // The same value or the same node of the same plan: equal at every
    // height, without working either out.
    bool SameAs(Across other) const { return plan_ == other.plan_ && ref_.Same(other.ref_); }

private:
    bool Is(int32_t value) const { return Known() && ref_.value == value; }
    // A node of the operation, or its value when both are known.
    static Across Make(BarAcrossNode::Op op, Across a, Across b);
    Across(BarPlan *plan, int32_t node) : plan_(plan), ref_{node, 0} {}
    BarPlan *plan_ = nullptr;
    BarAcrossRef ref_;
};

// Where a text's position along is counted from.
enum class BarAlongFrom : uint8_t {
    kStart,          // modules from the symbol's start
    kRectangleHalf,  // half of the rectangle's length in whole modules
    kSymbolHalf,     // half of the symbol's width
};

// Which part of a composite symbol a text or bar belongs to.
enum class BarPart : uint8_t { kMain, kAddon };

// One bar along the symbol, from module a0 to module a1.
struct BarPlanRun {
    int32_t a0 = 0, a1 = 0;
};

struct BarPlanOp {
    enum class Kind : uint8_t {
        // Bars: the runs [runAt, runAt + runCount) of the plan's runs, all
        // from b0 to b1 across. The primitives append a bar to the bars
        // planned just before when it shares their kind, part and extent
        // across, so a row's bars between two texts are one operation.
        kRun,        // bars left out, and the symbol with them, without height
        kRect,       // bars drawn as they come, whatever their height
        kTallRect,   // bars drawn only where they have height, else nothing
        kText,       // one text at a point
        kSpread,     // the generic line, shared out from a0 to the symbol's end
        kPushAlign,  // set the text alignment, keeping the one in force
        kPopAlign,   // give the surface back the alignment kept
        kRequire,    // the symbol needs b0 >= b1 from here on, or is refused
    };
    Kind kind;
    BarAlongFrom alongFrom = BarAlongFrom::kStart;
    BarPart part = BarPart::kMain;
    uint32_t align = 0;
    int32_t a0 = 0;       // along, modules: a text's point, a spread's start
    BarAcrossRef b0, b1;  // across, device units
    int32_t textAt = 0, textCount = 0;
    int32_t runAt = 0, runCount = 0;

    bool IsBars() const { return kind <= Kind::kTallRect; }
};

// A field of modules, for symbols laid out in two dimensions: the kind of
// symbol it is and its modules, row by row, 1 for a dark module.
struct BarModuleMatrix {
    uint32_t kind = 0;
    int32_t rows = 0, columns = 0;
    std::vector<uint8_t> modules;
};

// The height the symbology's standard gives its bars, for a renderer that
// knows the module's size: a multiple of the module (EAN/UPC), a length
// whatever the module (ITF-14 and GS1-128 in general distribution), a share
// of the symbol's length with a least length (the others), or the whole
// symbol's, text included (the postal codes).
struct BarStandardHeight {
    enum class Kind : uint8_t { kModules, kLength, kShareOfLength, kWhole };
    Kind kind = Kind::kShareOfLength;
    int32_t value = 15;           // kModules: millionths of a module; kLength, kWhole:
                                  // micrometres; kShareOfLength: per cent
    int32_t leastMicrons = 6350;  // kShareOfLength: at least this long
};

struct BarPlan {
    uint32_t type = 0;    // the row's type bits
    int32_t length = 0;   // the symbol's width in modules; 0 when refused
    int32_t textPos = 0;  // the text position the row planned for
    // The standard's quiet zones in modules, where the one who made the
    // plan knows them.
    int32_t quietLeft = 0, quietRight = 0;
    // The standard's height of the bars, where the one who made the plan
    // knows it (BarStandardHeightOf).
    BarStandardHeight standardHeight;
    std::vector<BarAcrossNode> nodes;
    std::vector<BarPlanOp> ops;
    std::vector<BarPlanRun> runs;  // the bars' extents along, in their operations' order
    std::string chars;             // the texts' characters, one after the other
    BarModuleMatrix matrix;        // empty for the linear symbols

    void Clear();
};

// The standard's height of the plan's bars, from its type and its bars:
// GS1's for EAN/UPC at the module and for ITF-14 (an interleaved 2 of 5 of
// 14 digits) and GS1-128 as a length, the postal codes' 5 mm, and 15% of
// the length, at least 6.35 mm, for the others.
BarStandardHeight BarStandardHeightOf(const BarPlan &plan);

// What a plan is resolved at: the height and text height across, the
// rectangle's length in whole modules and the symbol's width (the plan's
// length).
struct BarPlanGeometry {
    int32_t height = 0;
    int32_t textHeight = 0;
    int32_t rectangleModules = 0;
    int32_t symbolModules = 0;
};

// What a renderer is given, along in modules and across in device units of
// an upright symbol.
class BarPlanSink {
public:
    virtual void Bar(int a0, int b0, int a1, int b1) = 0;
    virtual unsigned SetTextAlign(unsigned align) = 0;
    virtual void Text(int a, int b, const char *text, int count, BarPart part) = 0;

protected:
    ~BarPlanSink() = default;
};

struct BarPlanOutcome {
    bool drawn = true;  // no requirement failed
    int bars = 0;       // bars with area
    bool barLeftOut = false;
};

// How many text alignments a walk keeps at most: the rows nest two.
inline constexpr int kBarAlignDepth = 8;

// The values of the plan's expressions at a geometry.
void BarEvaluatePlan(const BarPlan &plan, const BarPlanGeometry &geometry,
                     std::vector<int32_t> &values);

// Hands the plan's operations to the sink, or with no sink only works out
// the outcome; stops at a failed requirement. values from BarEvaluatePlan.
BarPlanOutcome BarRenderPlan(const BarPlan &plan, const BarPlanGeometry &geometry,
                             const std::vector<int32_t> &values, BarPlanSink *sink);

// One operation with known positions, straight onto a sink (the primitives
// of a context without a plan); runs: its bars, from runs[op.runAt] on;
// alignStack (kBarAlignDepth of them) and alignDepth hold the alignments
// kept between operations.
BarPlanOutcome BarRenderOp(const BarPlanOp &op, const char *text, const BarPlanRun *runs,
                           const BarPlanGeometry &geometry, BarPlanSink *sink, unsigned *alignStack,
                           int *alignDepth);
