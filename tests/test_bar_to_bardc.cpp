// BarToBarDC: orientation, module size, alignment, room for text,
// background, the generic human-readable line and the refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "engine/limits.h"
#include "quillmark.h"
#include "support/parameter_block.h"
#include "support/recording_dc.h"

namespace {

using qmtest::Call;
using qmtest::RecordingDC;
using qmtest::Rect;

// Interleaved 2 of 5 of "1234": 9 * 4 + 9 = 45 modules at the defaults.
constexpr int kModules1234 = 45;

struct Scene {
    const char *text = "1234";
    DWORD mask = BAR_2OF5_INTERLEAVED;
    int orientation = 0;
    int align = BAR_ALIGN_LEFT;
    int textPos = BAR_TEXT_NONE;
    int fill = 0;
    int addCheck = 0;
    RECT rect{0, 0, 200, 100};
};

int Render(RecordingDC &rec, const Scene &s) {
    BarParams params = qmtest::ParamsFor(s.text, s.mask);
    params.nOrientation = s.orientation;
    params.nAlign = s.align;
    params.nTextPos = s.textPos;
    params.bFillBackground = s.fill;
    params.bAddCheck = s.addCheck;
    return BarToBarDC(rec.dc(), &s.rect, &params);
}

TEST(BarToBarDC, ModuleSizeAndAlignmentAlongTheSymbol) {
    struct Case {
        int align;
        int start;  // device x of the first bar's left edge
    };
    // 200 / 45 gives 4 units per module and a symbol 180 long.
    const Case cases[] = {
        {BAR_ALIGN_LEFT, 0}, {BAR_ALIGN_CENTER, 10}, {BAR_ALIGN_RIGHT, 20}, {7, 0}, {-1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.align);
        RecordingDC rec;
        Scene s;
        s.align = c.align;
        ASSERT_NE(Render(rec, s), 0);
        const auto bars = rec.Bars();
        ASSERT_FALSE(bars.empty());
        EXPECT_EQ(bars.front(), (Rect{c.start, 0, c.start + 4, 100}));
        EXPECT_EQ(bars.back().right, c.start + 180);
    }
}

// Un-rotates a device rectangle of a drawing in `rect` at `orientation`
// back into symbol coordinates (along in units from the symbol's start,
// across from its top edge), the frame in which all four must agree.
Rect ToSymbolFrame(const Rect &r, int orientation, const RECT &rect) {
    switch (orientation) {
        case 900:
            return {rect.bottom - r.bottom, r.left - rect.left, rect.bottom - r.top,
                    r.right - rect.left};
        case 1800:
            return {rect.right - r.right, rect.bottom - r.bottom, rect.right - r.left,
                    rect.bottom - r.top};
        case 2700:
            return {r.top - rect.top, rect.right - r.right, r.bottom - rect.top,
                    rect.right - r.left};
        default:
            return {r.left - rect.left, r.top - rect.top, r.right - rect.left, r.bottom - rect.top};
    }
}

TEST(BarToBarDC, AllFourOrientationsDrawTheSameSymbol) {
    // Text above moves the bars down from the symbol's own top edge, so the
    // frame's across axis is checked as well as its along axis.
    Scene upright;
    upright.textPos = BAR_TEXT_ABOVE;
    upright.rect = {10, 20, 210, 120};
    RecordingDC reference;
    ASSERT_NE(Render(reference, upright), 0);
    std::vector<Rect> expected;
    for (const Rect &r : reference.Bars()) expected.push_back(ToSymbolFrame(r, 0, upright.rect));

    for (int orientation : {900, 1800, 2700}) {
        SCOPED_TRACE(orientation);
        Scene s = upright;
        s.orientation = orientation;
        // The same extents along and across, turned with the symbol.
        if (orientation != 1800) s.rect = {10, 20, 110, 220};
        RecordingDC rec;
        ASSERT_NE(Render(rec, s), 0);
        std::vector<Rect> bars;
        for (const Rect &r : rec.Bars()) bars.push_back(ToSymbolFrame(r, orientation, s.rect));
        EXPECT_EQ(bars, expected);
    }
}

TEST(BarToBarDC, HalfTurnStartsAtTheRightEdgeAndRunsLeftwards) {
    RecordingDC rec;
    Scene s;
    s.orientation = 1800;
    ASSERT_NE(Render(rec, s), 0);
    // The first bar's corners come mapped: (right, bottom) then leftwards
    // and upwards.
    const Call first = rec.Of(Call::kRectangle).front();
    EXPECT_EQ(first.a, 200);
    EXPECT_EQ(first.b, 100);
    EXPECT_EQ(first.c, 196);
    EXPECT_EQ(first.d, 0);
}

TEST(BarToBarDC, QuarterTurnBackgroundRunsUpFromTheBottomLeftCorner) {
    RecordingDC rec;
    Scene s;
    s.orientation = 900;
    s.fill = 1;
    s.rect = {0, 0, 50, 300};
    ASSERT_NE(Render(rec, s), 0);
    const auto fills = rec.Of(Call::kFillRect);
    ASSERT_EQ(fills.size(), 1u);
    // 300 / 45: 6 units per module, 270 long.
    EXPECT_EQ(fills[0].a, 0);
    EXPECT_EQ(fills[0].b, 300);
    EXPECT_EQ(fills[0].c, 50);
    EXPECT_EQ(fills[0].d, 30);
    EXPECT_EQ(fills[0].brush, BAR_WHITE_BRUSH);
    const Call first = rec.Of(Call::kRectangle).front();
    EXPECT_EQ(first.a, 0);
    EXPECT_EQ(first.b, 300);
}

TEST(BarToBarDC, BackgroundCoversOnlyTheSymbolsOwnLength) {
    RecordingDC rec;
    Scene s;
    s.fill = 1;
    s.align = BAR_ALIGN_CENTER;
    s.textPos = BAR_TEXT_BELOW;
    ASSERT_NE(Render(rec, s), 0);
    const auto fills = rec.Of(Call::kFillRect);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ((Rect{fills[0].a, fills[0].b, fills[0].c, fills[0].d}), (Rect{10, 0, 190, 100}));
    // The background comes before anything else is drawn.
    EXPECT_EQ(std::find_if(rec.calls().begin(), rec.calls().end(),
                           [](const Call &c) { return c.kind != Call::kGetTextHeight; })
                  ->kind,
              Call::kFillRect);
}

TEST(BarToBarDC, RoomForTextIsTestedOnlyWhenTextIsShown) {
    struct Case {
        int textPos;
        int height;
        bool drawn;
    };
    // Text height 10: the height must exceed 13.
    const Case cases[] = {
        {BAR_TEXT_BELOW, 13, false},   {BAR_TEXT_BELOW, 14, true}, {BAR_TEXT_ABOVE, 13, false},
        {BAR_TEXT_DEFAULT, 13, false}, {BAR_TEXT_NONE, 13, true},  {BAR_TEXT_NONE, 1, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.textPos) + " at " + std::to_string(c.height));
        RecordingDC rec(10);
        Scene s;
        s.textPos = c.textPos;
        s.rect = {0, 0, 200, c.height};
        EXPECT_EQ(Render(rec, s) != 0, c.drawn);
        if (!c.drawn) {
            EXPECT_EQ(rec.DrawingCalls(), 0);
        }
    }
}

TEST(BarToBarDC, NegativeTextHeightActsAsItsAbsoluteValue) {
    for (int reported : {12, -12}) {
        SCOPED_TRACE(reported);
        RecordingDC rec(reported);
        Scene s;
        s.textPos = BAR_TEXT_BELOW;
        s.rect = {0, 0, 200, 15};
        EXPECT_EQ(Render(rec, s), 0) << "15 is not more than 12 + 3";
        s.rect = {0, 0, 200, 100};
        rec.clear();
        ASSERT_NE(Render(rec, s), 0);
        EXPECT_EQ(rec.Bars().front().bottom, 88);
    }
}

TEST(BarToBarDC, TextPositionOutsideTheRangeDrawsBelowWithoutRoom) {
    RecordingDC rec;
    Scene s;
    s.textPos = 4;
    ASSERT_NE(Render(rec, s), 0);
    EXPECT_EQ(rec.Bars().front().bottom, 100);
    const auto texts = rec.Of(Call::kTextOut);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0].b, 99);
    EXPECT_EQ(rec.Of(Call::kSetTextAlign).at(0).a, 14);
}

TEST(BarToBarDC, HumanTextShowsTheCallersTextNotTheCheckDigit) {
    RecordingDC rec;
    Scene s;
    s.text = "123";
    s.addCheck = 1;
    s.textPos = BAR_TEXT_DEFAULT;  // below, the row's default
    ASSERT_NE(Render(rec, s), 0);
    std::string shown;
    for (const Call &c : rec.Of(Call::kTextOut)) shown += c.text;
    EXPECT_EQ(shown, "123");
    // Four digits in the bars: 9 * 4 + 9 modules, 4 units each at 200.
    EXPECT_EQ(rec.Bars().back().right, 180);
}

TEST(BarToBarDC, RefusesWithoutDrawing) {
    struct Case {
        const char *why;
        Scene setup;
    };
    Scene orientation;
    orientation.orientation = 450;
    Scene tooShort;
    tooShort.rect = {0, 0, kModules1234 - 1, 100};
    Scene noType;
    noType.mask = 0;
    Scene notAccepted;
    notAccepted.text = "12A4";
    Scene inverted;
    inverted.rect = {200, 0, 0, 100};
    Scene upsideDown;
    upsideDown.rect = {0, 100, 200, 0};
    Scene huge;
    huge.rect = {INT_MIN, 0, INT_MAX, 100};
    Scene farAway;
    farAway.rect = {INT_MAX - 100, 0, INT_MAX, 100};
    const Case cases[] = {
        {"orientation 450", orientation}, {"rectangle shorter than the symbol", tooShort},
        {"empty mask", noType},           {"text not accepted", notAccepted},
        {"right < left", inverted},       {"bottom < top", upsideDown},
        {"extent beyond int", huge},      {"corner beyond the limits", farAway},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        RecordingDC rec;
        EXPECT_EQ(Render(rec, c.setup), 0);
        EXPECT_EQ(rec.DrawingCalls(), 0);
    }
}

TEST(BarToBarDC, RefusesBadElementWidths) {
    struct Case {
        int narrow, wide;
        bool drawn;
    };
    const Case cases[] = {
        {0, 0, true},
        {1, 3, true},
        {-1, 0, false},
        {0, -3, false},
        {INT_MAX, 0, false},
        {0, INT_MAX, false},
        {1 << 16, 1 << 16, true},
        {(1 << 16) + 1, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.narrow) + "/" + std::to_string(c.wide));
        RecordingDC rec;
        BarParams params = qmtest::ParamsFor("1234", BAR_2OF5_INTERLEAVED);
        params.nTextPos = BAR_TEXT_NONE;
        params.nNarrow = c.narrow;
        params.nWide = c.wide;
        const RECT rect{0, 0, 1 << 28, 100};
        EXPECT_EQ(BarToBarDC(rec.dc(), &rect, &params) != 0, c.drawn);
        if (!c.drawn) {
            EXPECT_EQ(rec.DrawingCalls(), 0);
        }
    }
}

TEST(BarToBarDC, RefusesTextsLongerThan254Characters) {
    const std::string fits(254, '1');
    const std::string tooLong(255, '1');
    for (const auto &[text, drawn] : {std::pair{fits, true}, std::pair{tooLong, false}}) {
        SCOPED_TRACE(text.size());
        RecordingDC rec;
        Scene s;
        s.text = text.c_str();
        s.mask = BAR_2OF5_INDUSTRIAL;
        s.rect = {0, 0, 100000, 100};
        EXPECT_EQ(Render(rec, s) != 0, drawn);
        if (!drawn) {
            EXPECT_EQ(rec.DrawingCalls(), 0);
        }
    }
}

TEST(BarToBarDC, RefusesNullArgumentsAndIncompleteSurfaces) {
    RecordingDC rec;
    BarParams params = qmtest::ParamsFor("1234", BAR_2OF5_INTERLEAVED);
    const RECT rect{0, 0, 200, 100};
    EXPECT_EQ(BarToBarDC(nullptr, &rect, &params), 0);
    EXPECT_EQ(BarToBarDC(rec.dc(), nullptr, &params), 0);
    EXPECT_EQ(BarToBarDC(rec.dc(), &rect, nullptr), 0);
    params.lpszText = nullptr;
    EXPECT_EQ(BarToBarDC(rec.dc(), &rect, &params), 0);
    params.lpszText = "1234";
    BarDC partial = *rec.dc();
    partial.pfnTextOut = nullptr;
    EXPECT_EQ(BarToBarDC(&partial, &rect, &params), 0);
    EXPECT_TRUE(rec.calls().empty());
    EXPECT_NE(BarToBarDC(rec.dc(), &rect, &params), 0);
}

TEST(BarToBarDC, HostileTextHeightsNeverOverflow) {
    for (int height : {INT_MIN, INT_MAX, INT_MIN + 1}) {
        SCOPED_TRACE(height);
        RecordingDC rec(height);
        Scene s;
        s.textPos = BAR_TEXT_NONE;
        EXPECT_NE(Render(rec, s), 0);
        s.textPos = BAR_TEXT_BELOW;
        rec.clear();
        EXPECT_EQ(Render(rec, s), 0);
    }
}

TEST(BarToBarDC, LargestRectangleDrawsWithinIt) {
    RecordingDC rec;
    Scene s;
    s.rect = {-(1 << 28), -(1 << 28), 1 << 28, 1 << 28};
    s.orientation = 2700;
    s.textPos = BAR_TEXT_BELOW;
    s.fill = 1;
    ASSERT_NE(Render(rec, s), 0);
    for (const Rect &r : rec.Bars()) {
        EXPECT_GE(r.left, s.rect.left);
        EXPECT_LE(r.right, s.rect.right);
        EXPECT_GE(r.top, s.rect.top);
        EXPECT_LE(r.bottom, s.rect.bottom);
    }
}

}  // namespace

namespace {

// A symbology that draws a line of its own whatever the text position (the
// ISBN line) can take more height than a low rectangle has, because no room
// is tested without text. Where its line and raise leave no room for a bar,
// nothing at all is drawn, neither background nor line, and the result is
// 0; where they leave room, no bar leaves the target.
TEST(BarToBarDC, NoBarLeavesALowRectangle) {
    struct Case {
        int height;
        bool drawn;
    };
    // The line is 14 high and raises the bars by 21; without text the EAN
    // digits take nothing.
    const Case cases[] = {{20, false}, {21, false}, {22, true}, {40, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.height);
        qmtest::RecordingDC rec(14);
        BarParams params = qmtest::ParamsFor("0-8044-2957-X", BAR_ISBN);
        params.nTextPos = BAR_TEXT_NONE;
        params.bFillBackground = 1;
        const RECT rect{0, 0, 400, c.height};
        const int result = BarToBarDC(rec.dc(), &rect, &params);
        EXPECT_EQ(result != 0, c.drawn);
        if (!c.drawn) {
            EXPECT_EQ(rec.DrawingCalls(), 0);
        }
        for (const qmtest::Rect &bar : rec.Bars()) {
            EXPECT_GE(bar.top, 0);
            EXPECT_LE(bar.bottom, c.height);
            EXPECT_LT(bar.top, bar.bottom);
        }
    }
}

// Refusals found only by a row's draw, and rectangles without room for a
// bar: nothing is drawn, not even the background or the text, and the
// result is 0.
TEST(BarToBarDC, ADrawingWithoutBarsDrawsNothingAndFails) {
    struct Case {
        const char *name;
        const char *text;
        DWORD type;
        int width, height, textPos;
    };
    const Case cases[] = {
        {"empty Code 128, long rectangle", "", BAR_CODE128, 100000, 100, BAR_TEXT_BELOW},
        {"empty Code 128, no text", "", BAR_CODE128, 100000, 100, BAR_TEXT_NONE},
        {"Leitcode without room for its line", "21348075016401", BAR_LEITCODE, 1000, 13,
         BAR_TEXT_NONE},
        {"Identcode without room for its line", "563102430313", BAR_IDENTCODE, 1000, 13,
         BAR_TEXT_NONE},
        {"no height", "12345670", BAR_2OF5_INTERLEAVED, 1000, 0, BAR_TEXT_NONE},
        {"EAN-13, no height", "4006381333931", BAR_EAN13, 1000, 0, BAR_TEXT_NONE},
        {"Code 39, no height", "CODE39", BAR_CODE39, 1000, 0, BAR_TEXT_NONE},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        qmtest::RecordingDC rec(10);
        BarParams params{};
        params.lpszText = c.text;
        params.dwTypeMask = c.type;
        params.nTextPos = c.textPos;
        params.bFillBackground = 1;
        const RECT rect{0, 0, c.width, c.height};
        EXPECT_EQ(BarToBarDC(rec.dc(), &rect, &params), 0);
        EXPECT_EQ(rec.DrawingCalls(), 0);
        // A little more room, and the same symbol is drawn.
        if (c.height > 0 && c.text[0] != '\0') {
            const RECT roomy{0, 0, c.width, c.height + 20};
            EXPECT_NE(BarToBarDC(rec.dc(), &roomy, &params), 0);
        }
    }
}

}  // namespace

// Near the height the text reserves take, the renderer rehearses a drawing
// to find out whether it would refuse or leave out every bar; above
// BarRehearsalBound it draws at once. Every row, text position and text
// height, swept over the heights around the bound: a 0 must have drawn
// nothing, a success at least one bar, and above the bound every drawing
// must succeed, or skipping the rehearsal there would draw a refusal.
TEST(BarToBarDC, DrawsAtOnceOnlyWhereNoRehearsalCouldRefuse) {
    struct RowText {
        DWORD type;
        const char *text;
        int addCheck;
    };
    const RowText rows[] = {
        {BAR_EAN8, "96385074", 0},
        {BAR_EAN13, "4006381333931", 0},
        {BAR_UPCA, "036000291452", 0},
        {BAR_UPCE, "01234565", 0},
        {BAR_ISBN, "3-446-19313-8", 0},
        {BAR_2OF5_INTERLEAVED, "1234567890", 0},
        {BAR_2OF5_INDUSTRIAL, "12345678", 0},
        {BAR_2OF5_MATRIX, "12345678", 0},
        {BAR_CODABAR, "A40156B", 0},
        {BAR_PZN, "PZN-123456", 1},
        {BAR_CODE39, "CODE39", 0},
        {BAR_CODE93, "CODE93", 0},
        {BAR_CODE128, "Hello, world", 0},
        {BAR_EAN128, "0112345678901231", 0},
        {BAR_RM4SCC, "SN34RD1A", 1},
        {BAR_POSTNET, "12345", 1},
        {BAR_MSI, "1234567", 1},
        {BAR_EAN13 | BAR_EAN5, "4006381333931 12345", 0},
        {BAR_EAN13 | BAR_EAN2, "4006381333931 12", 0},
        {BAR_UPCA | BAR_EAN5, "036000291452 12345", 0},
        {BAR_UPCA | BAR_EAN2, "036000291452 12", 0},
        {BAR_EAN8 | BAR_EAN5, "96385074 12345", 0},
        {BAR_EAN8 | BAR_EAN2, "96385074 12", 0},
        {BAR_UPCE | BAR_EAN5, "01234565 12345", 0},
        {BAR_UPCE | BAR_EAN2, "01234565 12", 0},
        {BAR_ISBN | BAR_EAN5, "3-446-19313-8 12345", 0},
        {BAR_EAN2, "12", 0},
        {BAR_EAN5, "12345", 0},
        {BAR_IDENTCODE, "56310243031", 1},
        {BAR_LEITCODE, "2132412345678", 1},
        {BAR_CODE39_EXT, "Code39+", 0},
        {BAR_CODE93_EXT, "Code93x", 0},
        {BAR_CODE11, "123-45", 1},
        {BAR_TELEPEN, "Telepen", 0},
    };
    const int textPositions[] = {BAR_TEXT_DEFAULT, BAR_TEXT_NONE, BAR_TEXT_BELOW, BAR_TEXT_ABOVE,
                                 7};
    for (const RowText &row : rows) {
        SCOPED_TRACE(row.text);
        BarParams params = qmtest::ParamsFor(row.text, row.type);
        params.bAddCheck = row.addCheck;
        params.bFillBackground = 1;
        ASSERT_EQ(BarCodeType(row.text, row.type, row.addCheck), row.type);
        const int width = BarSymbolWidth(&params);
        ASSERT_GT(width, 0);
        for (const int textHeight : {0, 1, 2, 5, 10, 33}) {
            RecordingDC rec(textHeight);
            for (const int textPos : textPositions) {
                params.nTextPos = textPos;
                params.nAddonTextPos = (textPos + textHeight) % 4;
                const int bound = BarRehearsalBound(textHeight);
                for (int height = 0; height <= bound + 8; ++height) {
                    SCOPED_TRACE("text height " + std::to_string(textHeight) + ", position " +
                                 std::to_string(textPos) + ", height " + std::to_string(height));
                    rec.clear();
                    const RECT rect{0, 0, 2 * width, height};
                    const int result = BarToBarDC(rec.dc(), &rect, &params);
                    const std::vector<Call> rects = rec.Of(Call::kRectangle);
                    const bool bars = std::any_of(rects.begin(), rects.end(), [](const Call &c) {
                        return c.a != c.c && c.b != c.d;
                    });
                    if (result == 0) {
                        ASSERT_EQ(rec.DrawingCalls(), 0);
                    } else {
                        ASSERT_TRUE(bars);
                    }
                    if (height > bound) {
                        ASSERT_NE(result, 0);
                    }
                }
            }
        }
    }
}
