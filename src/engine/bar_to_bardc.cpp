// The engine behind BarToBarDC: a parameter block's row planned into a
// symbol plan, and the plan drawn onto a host's surface.
#include <cstring>
#include <initializer_list>
#include <vector>

#include "engine/context.h"
#include "engine/limits.h"
#include "engine/plan_walk.h"
#include "engine/prepare.h"
#include "engine/symbology.h"

HBRUSH BarWhiteBrush() { return BAR_WHITE_BRUSH; }

namespace {

bool IsCompleteSurface(const BarDC *dc) {
    return dc->pfnRectangle != nullptr && dc->pfnSetTextAlign != nullptr &&
           dc->pfnTextOut != nullptr && dc->pfnFillRect != nullptr &&
           dc->pfnGetTextHeight != nullptr;
}

bool IsWithinLimits(const RECT &rect) {
    for (const LONG v : {rect.left, rect.top, rect.right, rect.bottom}) {
        if (v < -kBarMaxCoordinate || v > kBarMaxCoordinate) return false;
    }
    return rect.left <= rect.right && rect.top <= rect.bottom;
}

bool IsUsableElementWidth(int32_t width) { return width >= 0 && width <= kBarMaxElementWidth; }

// BAR_TEXT_DEFAULT, BAR_TEXT_NONE, BAR_TEXT_BELOW or BAR_TEXT_ABOVE; any
// other value would draw the text over the bars, which is refused like any
// other unusable field.
bool IsTextPosition(int32_t position) {
    return position >= BAR_TEXT_DEFAULT && position <= BAR_TEXT_ABOVE;
}

// Where a plan is drawn: the device point of symbol point (0, 0), the
// extents along and across, the module size and the symbol's length.
struct Placement {
    int32_t orientation;
    int32_t x, y;
    int32_t length, height;
    int32_t module, symbolLength;
};

// Origin corner and extents by orientation; an unknown orientation leaves
// them 0, and the module size then comes to 0.
void PlaceOnRectangle(Placement &at, const RECT &rect) {
    switch (at.orientation) {
        case 0:
            at.x = rect.left;
            at.y = rect.top;
            at.length = rect.right - rect.left;
            at.height = rect.bottom - rect.top;
            break;
        case 900:
            at.x = rect.left;
            at.y = rect.bottom;
            at.length = rect.bottom - rect.top;
            at.height = rect.right - rect.left;
            break;
        case 1800:
            at.x = rect.right;
            at.y = rect.bottom;
            at.length = rect.right - rect.left;
            at.height = rect.bottom - rect.top;
            break;
        case 2700:
            at.x = rect.right;
            at.y = rect.top;
            at.length = rect.bottom - rect.top;
            at.height = rect.right - rect.left;
            break;
        default: break;
    }
}

int AlignmentOffset(const Placement &at, int32_t align) {
    switch (align) {
        case BAR_ALIGN_CENTER: return (at.length - at.symbolLength) / 2;
        case BAR_ALIGN_RIGHT: return at.length - at.symbolLength;
        default: return 0;
    }
}

// The human-readable line and the symbol: everything that depends on the
// row and its text.
int DrawSymbol(BarContext &ctx, const BarSymbology &row, const char *text, const char *work) {
    if (ctx.nTextPos != BAR_TEXT_NONE && (row.dwFlags & BAR_OWN_TEXT) == 0)
        BarHumanText(&ctx, text);
    return row.pfnDraw(&ctx, (row.dwFlags & BAR_MATRIX_ROW) != 0 ? text : work);
}

// Whether the symbol would be drawn whole: drawn, with at least one bar,
// and none of its bars left out. Some refusals come only from the row's
// requirements (a postal line without room), and text reserves may leave
// no room for some bars or for all (an ISBN's data bars under its line and
// above its digits, an add-on's under its digits); the plan resolved
// without a surface says so, and nothing at all reaches the caller's.
// Above BarRehearsalBound none of these can happen, and the trial is left
// out.
bool WouldDrawBars(const BarPlan &plan, const BarPlanGeometry &geometry,
                   const std::vector<int32_t> &values) {
    const BarPlanOutcome outcome = BarRenderPlan(plan, geometry, values, nullptr);
    return outcome.drawn && outcome.bars > 0 && !outcome.barLeftOut;
}

// The plan a drawing fills: the thread's own, whose vectors keep their
// room from one drawing to the next so that a drawing allocates nothing
// once the thread has drawn a symbol as large, or a fresh one while the
// thread's is in use (a host drawing a symbol from inside its callbacks).
// A cache of room only: every drawing clears what the plan held.
class PlanLease {
public:
    PlanLease() : kept_(Kept()) {
        if (kept_->busy)
            kept_ = nullptr;
        else
            kept_->busy = true;
    }
    ~PlanLease() {
        if (kept_ != nullptr) kept_->busy = false;
    }
    PlanLease(const PlanLease &) = delete;
    PlanLease &operator=(const PlanLease &) = delete;

    BarPlan &Plan() { return kept_ != nullptr ? kept_->plan : fresh_.plan; }
    std::vector<int32_t> &Values() { return kept_ != nullptr ? kept_->values : fresh_.values; }

private:
    struct Room {
        BarPlan plan;
        std::vector<int32_t> values;
        bool busy = false;
    };
    // One look at the thread's storage per drawing.
    static Room *Kept() {
        thread_local Room kept;
        return &kept;
    }

    Room *kept_;
    Room fresh_;
};

void FillBackground(BarDC *dc, const Placement &at) {
    const int *m = BarDirection(at.orientation);
    const RECT area{at.x, at.y, at.x + at.symbolLength * m[0] + at.height * m[1],
                    at.y + at.symbolLength * m[2] + at.height * m[3]};
    dc->pfnFillRect(dc, &area, BarWhiteBrush());
}

}  // namespace

// Room of a fresh plan: more than an EAN-13 with an add-on or a Code 128
// of 60 characters takes.
constexpr size_t kPlanNodesRoom = 32;
constexpr size_t kPlanOpsRoom = 96;
constexpr size_t kPlanRunsRoom = 256;

bool BarPrepareSymbol(BarContext *ctx, const BarParams *params, const BarSymbology *row,
                      char *work) {
    if (params == nullptr || params->lpszText == nullptr || row == nullptr) return false;
    if (!IsUsableElementWidth(params->nNarrow) || !IsUsableElementWidth(params->nWide))
        return false;
    if (!IsTextPosition(params->nTextPos) || !IsTextPosition(params->nAddonTextPos)) return false;
    // A longer text would be encoded cut, and the symbol would carry other
    // data than the caller gave.
    const char *text = params->lpszText;
    const bool matrix = (row->dwFlags & BAR_MATRIX_ROW) != 0;
    const size_t most = static_cast<size_t>(matrix ? BAR_MAX_MATRIX_TEXT : BAR_MAX_TEXT);
    const size_t length = strnlen(text, most + 1);
    if (length > most) return false;

    ctx->dwType = row->dwType;
    ctx->nNarrow = params->nNarrow != 0 ? params->nNarrow : 1;
    ctx->nWide = params->nWide != 0 ? params->nWide : 3;
    ctx->nOrientation = params->nOrientation;
    ctx->bAddCheck = BarRowAddCheck(row->dwType, params->bAddCheck);
    ctx->nModule = 1;

    // The text and its terminator only; the bytes behind stay indeterminate.
    // Every add-check operation terminates what it appends, and every draw
    // reads no further than the terminator: a byte read behind it would be
    // an uninitialised read (memcheck's and MSan's finding), never one out
    // of bounds, as the copy has room for every row's additions.
    // A two-dimensional row reads the caller's text, longer than the copy.
    if (matrix) {
        work[0] = '\0';
        ctx->nEcc = params->nEcc;
        ctx->nSymbolSize = params->nSymbolSize;
        ctx->nEci = params->nEci;
    } else {
        std::memcpy(work, text, length + 1);
    }

    if (ctx->bAddCheck != 0 && row->pfnAddCheck != nullptr) row->pfnAddCheck(work);
    ctx->nTextPos = params->nTextPos != BAR_TEXT_DEFAULT
                        ? params->nTextPos
                        : static_cast<int32_t>(row->dwFlags & BAR_TEXT_POS_MASK);
    ctx->nAddonTextPos = params->nAddonTextPos != 0 ? params->nAddonTextPos : BAR_TEXT_ABOVE;
    return true;
}

int BarPlanSymbol(BarContext *ctx, const BarSymbology &row, const char *text, const char *work,
                  BarPlan *plan) {
    plan->Clear();
    // A fresh plan takes room for a common symbol at once rather than
    // growing to it an allocation at a time; a kept one has it already.
    plan->nodes.reserve(kPlanNodesRoom);
    plan->ops.reserve(kPlanOpsRoom);
    plan->runs.reserve(kPlanRunsRoom);
    plan->type = row.dwType;
    plan->textPos = ctx->nTextPos;
    BarContext &planning = *ctx;
    planning.pDC = nullptr;
    planning.pPlan = plan;
    planning.nCursor = 0;
    planning.nHeight = Across::Height(plan);
    planning.nTextHeight = Across::TextHeight(plan);
    planning.nTopReserve = 0;
    planning.nBottomReserve = 0;
    planning.part = BarPart::kMain;
    planning.lastEdges = {};
    const int drawn = DrawSymbol(planning, row, text, work);
    const int end = planning.nEnd >= 0 ? planning.nEnd : planning.nCursor;
    plan->length = drawn != 0 && end > 0 ? end : 0;
    return plan->length;
}

bool BarPlanWouldDraw(const BarPlan &plan, const BarPlanGeometry &geometry,
                      std::vector<int32_t> &values) {
    if (plan.length <= 0) return false;
    if (plan.textPos != BAR_TEXT_NONE && geometry.height <= geometry.textHeight + 3) return false;
    BarEvaluatePlan(plan, geometry, values);
    return geometry.height > BarRehearsalBound(geometry.textHeight) ||
           WouldDrawBars(plan, geometry, values);
}

int BarPlanParams(const BarParams *params, const BarSymbology *row, BarPlan *plan) {
    BarContext ctx;
    char work[BAR_WORK_SIZE];
    plan->Clear();
    if (!BarPrepareSymbol(&ctx, params, row, work)) return 0;
    return BarPlanSymbol(&ctx, *row, params->lpszText, work, plan);
}

int BarDrawParams(BarDC *dc, const RECT *rect, const BarParams *params, const BarSymbology *row) {
    if (dc == nullptr || rect == nullptr) return 0;
    if (!IsCompleteSurface(dc) || !IsWithinLimits(*rect)) return 0;

    PlanLease lease;
    BarPlan &plan = lease.Plan();
    if (BarPlanParams(params, row, &plan) <= 0) return 0;
    return BarRenderPlanOnto(&plan, dc, rect, params->nOrientation, params->nAlign,
                             params->bFillBackground != 0, &lease.Values());
}

int BarRenderPlanOnto(const BarPlan *plan, BarDC *dc, const RECT *rect, int32_t orientation,
                      int32_t align, bool fillBackground, std::vector<int32_t> *room) {
    Placement at{};
    at.orientation = orientation;
    PlaceOnRectangle(at, *rect);
    const int width = plan->length;
    if (width <= 0) return 0;
    at.module = at.length / width;
    if (at.module == 0) return 0;
    at.symbolLength = at.module * width;

    const int offset = AlignmentOffset(at, align);
    const int *m = BarDirection(at.orientation);
    at.x += offset * m[0];
    at.y += offset * m[2];

    // The only reading of the text height: a host whose answer changed
    // between readings could otherwise move bars out of the target.
    const int32_t textHeight = BarSurfaceTextHeight(dc);
    const BarPlanGeometry geometry{at.height, textHeight, at.length / at.module, width};
    std::vector<int32_t> own;
    std::vector<int32_t> &values = room != nullptr ? *room : own;
    if (!BarPlanWouldDraw(*plan, geometry, values)) return 0;

    if (fillBackground) FillBackground(dc, at);
    BarDcSink sink(dc, at.x, at.y, at.module, at.orientation);
    return BarWalkPlan<false>(*plan, geometry, values.data(), sink).drawn ? 1 : 0;
}
