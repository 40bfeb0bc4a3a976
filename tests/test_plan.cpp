// The symbol plan: its expressions across, and one plan resolved at many
// heights drawing what a fresh drawing at each height draws.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/registry.h"
#include "engine/plan.h"
#include "engine/prepare.h"
#include "support/parameter_block.h"
#include "support/recording_dc.h"

namespace {

using qmtest::Call;
using qmtest::RecordingDC;

int32_t Evaluated(const BarPlan &plan, Across value, int height, int textHeight) {
    if (value.Known()) return value.Value();
    std::vector<int32_t> values;
    BarEvaluatePlan(plan, {height, textHeight, 0, 0}, values);
    return values[static_cast<size_t>(value.Ref().node)];
}

// Each expression as the rows write them, once over plain ints and once
// over the plan's variables: the plan's value at a height is the int one.
TEST(Across, AnExpressionOfThePlanHasTheValueOfTheSameIntExpression) {
    const auto rm4scc = [](auto h, auto t) {
        const auto room = h - t;
        const auto fifth = room / 5;
        return t + (room % fifth) / 2 + 3 * fifth;
    };
    const auto shared = [](auto h, auto t) {
        using std::max, std::min;
        if constexpr (std::is_same_v<decltype(h), Across>)
            return BarMin(h - t, h - t * 3 / 2) - BarMax(t / 2, 2);
        else
            return min(h - t, h - t * 3 / 2) - max(t / 2, 2);
    };
    const auto isbn = [](auto h, auto t) { return h - (t * 3 / 2 + t) - 1; };
    // Heights and text heights where the truncations differ: odd text
    // heights, rooms just above and below a multiple of five.
    const std::pair<int, int> geometries[] = {{50, 0}, {61, 11}, {64, 13}, {7, 1}, {200, 37}};
    for (const auto &[h, t] : geometries) {
        SCOPED_TRACE(std::to_string(h) + " high, text " + std::to_string(t));
        BarPlan plan;
        const Across height = Across::Height(&plan), text = Across::TextHeight(&plan);
        EXPECT_EQ(Evaluated(plan, rm4scc(height, text), h, t), rm4scc(h, t));
        EXPECT_EQ(Evaluated(plan, shared(height, text), h, t), shared(h, t));
        EXPECT_EQ(Evaluated(plan, isbn(height, text), h, t), isbn(h, t));
    }
}

// Known values stay known, and a room of nothing to share out comes to 0
// rather than a division by zero: the postal bars then have no height.
TEST(Across, KnownValuesFoldAndNothingDividesByZero) {
    EXPECT_TRUE((Across(7) * 3 - 1).Known());
    EXPECT_EQ((Across(7) * 3 - 1).Value(), 20);
    EXPECT_EQ((Across(7) / 0).Value(), 0);
    EXPECT_EQ((Across(7) % 0).Value(), 0);
    BarPlan plan;
    const Across height = Across::Height(&plan);
    const Across none = height - height;
    EXPECT_EQ(Evaluated(plan, height % none, 40, 0), 0);
    EXPECT_EQ(Evaluated(plan, height / none, 40, 0), 0);
}

std::string Describe(const Call &c) {
    return std::to_string(c.kind) + "(" + std::to_string(c.a) + "," + std::to_string(c.b) + "," +
           std::to_string(c.c) + "," + std::to_string(c.d) + ",'" + c.text + "')";
}

std::vector<std::string> Described(const RecordingDC &rec) {
    std::vector<std::string> out;
    for (const Call &c : rec.calls()) out.push_back(Describe(c));
    return out;
}

// A plan made once and resolved at every height from nothing to well above
// where text reserves matter draws call for call what BarToBarDC, planning
// afresh, draws there: the plan keeps nothing of a height it was resolved
// at. The rows are those whose bars, texts or refusals depend on the
// height: retail digits and guards, the ISBN line, an add-on's shared
// height, the postal bars, the Leitcode line's room.
TEST(BarPlan, OnePlanResolvesAtEveryHeightAsAFreshDrawing) {
    struct Case {
        const char *text;
        DWORD mask;
        int textPos, orientation, length;
    };
    const Case cases[] = {
        {"4006381333931 12345", BAR_EAN13 | BAR_EAN5, BAR_TEXT_DEFAULT, 0, 400},
        {"0-8044-2957-X", BAR_ISBN, BAR_TEXT_DEFAULT, 900, 250},
        {"SN34RD1A", BAR_RM4SCC, BAR_TEXT_BELOW, 1800, 160},
        {"12345", BAR_POSTNET, BAR_TEXT_ABOVE, 0, 200},
        {"2134807501640", BAR_LEITCODE, BAR_TEXT_DEFAULT, 2700, 300},
        {"CODE 39", BAR_CODE39, BAR_TEXT_BELOW, 0, 300},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        BarParams params = qmtest::ParamsFor(c.text, c.mask);
        params.nTextPos = c.textPos;
        params.nOrientation = c.orientation;
        params.bAddCheck = c.mask == BAR_LEITCODE ? 1 : 0;
        params.bFillBackground = 1;
        BarPlan plan;
        ASSERT_GT(BarPlanParams(&params, BarRowOfBlock(&params), &plan), 0);
        int drawn = 0;
        for (int height = 0; height <= 120; ++height) {
            SCOPED_TRACE(height);
            const bool upright = c.orientation == 0 || c.orientation == 1800;
            const RECT rect{10, 20, 10 + (upright ? c.length : height),
                            20 + (upright ? height : c.length)};
            RecordingDC fresh(11), planned(11);
            const int expected = BarToBarDC(fresh.dc(), &rect, &params);
            EXPECT_EQ(
                BarRenderPlanOnto(&plan, planned.dc(), &rect, c.orientation, params.nAlign, true),
                expected);
            EXPECT_EQ(Described(planned), Described(fresh));
            drawn += expected;
        }
        // Low heights are refused and high ones drawn: both are compared.
        EXPECT_GT(drawn, 0);
        EXPECT_LT(drawn, 121);
    }
}

// A composite's plan says which texts and bars are the add-on's, and ends
// at the add-on's own width behind the gap.
TEST(BarPlan, ACompositesAddonIsAPartOfItsOwn) {
    BarParams params = qmtest::ParamsFor("4006381333931 12", BAR_EAN13 | BAR_EAN2);
    BarPlan plan;
    // EAN-13, the gap of 10 modules, the two-digit add-on of 22.
    ASSERT_EQ(BarPlanParams(&params, BarRowOfBlock(&params), &plan), 106 + 10 + 22);
    int addonTexts = 0, addonBars = 0;
    for (const BarPlanOp &op : plan.ops) {
        const bool text = op.kind == BarPlanOp::Kind::kSpread || op.kind == BarPlanOp::Kind::kText;
        for (int i = 0; op.IsBars() && i < op.runCount; ++i) {
            const BarPlanRun &run = plan.runs[static_cast<size_t>(op.runAt + i)];
            if (op.part != BarPart::kAddon) {
                EXPECT_LE(run.a1, 106) << "a main bar past the main symbol";
                continue;
            }
            ++addonBars;
            EXPECT_GE(run.a0, 116);
        }
        addonTexts += op.part == BarPart::kAddon && text ? 1 : 0;
    }
    // The start (1011) has two bars, each digit two, the separator one.
    EXPECT_EQ(addonBars, 2 + 2 * 2 + 1);
    EXPECT_EQ(addonTexts, 1);
}

}  // namespace
