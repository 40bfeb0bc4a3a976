// BarToBarDC: orientation, module size, alignment, room for text,
// background, the generic human-readable line and the refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <stdexcept>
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

// Centred with an odd free length, the symbol's start moves by half of it
// rounded down (201 - 180 = 21 free units: 10 before the symbol, 11 after),
// in every orientation, measured from the corner the symbol starts at.
TEST(BarToBarDC, CentredWithAnOddFreeLengthRoundsTheOffsetDown) {
    struct Case {
        int orientation;
        RECT rect;
        Rect first;  // the first bar, one module (4 units) long
        Rect last;
    };
    const Case cases[] = {
        {0, {0, 0, 201, 100}, {10, 0, 14, 100}, {186, 0, 190, 100}},
        // From the right edge leftwards: 10 free units at the right.
        {1800, {0, 0, 201, 100}, {187, 0, 191, 100}, {11, 0, 15, 100}},
        // From the bottom edge upwards.
        {900, {0, 0, 100, 201}, {0, 187, 100, 191}, {0, 11, 100, 15}},
        // From the top edge downwards.
        {2700, {0, 0, 100, 201}, {0, 10, 100, 14}, {0, 186, 100, 190}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.orientation);
        RecordingDC rec;
        Scene s;
        s.align = BAR_ALIGN_CENTER;
        s.orientation = c.orientation;
        s.rect = c.rect;
        ASSERT_NE(Render(rec, s), 0);
        const auto bars = rec.Bars();
        ASSERT_FALSE(bars.empty());
        EXPECT_EQ(bars.front(), c.first);
        EXPECT_EQ(bars.back(), c.last);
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

// A text position outside 0 to 3 would draw the text over the bars: it is
// refused like any other unusable field, and measures 0 as well.
TEST(BarToBarDC, RefusesTextPositionsOutsideTheRange) {
    struct Case {
        int textPos, addonTextPos;
        bool drawn;
    };
    const Case cases[] = {
        {BAR_TEXT_ABOVE, BAR_TEXT_ABOVE, true},      // both at the top of the range
        {BAR_TEXT_DEFAULT, BAR_TEXT_DEFAULT, true},  // and at its bottom
        {4, BAR_TEXT_DEFAULT, false},
        {-1, BAR_TEXT_DEFAULT, false},
        {INT_MAX, BAR_TEXT_DEFAULT, false},
        {BAR_TEXT_BELOW, 4, false},
        {BAR_TEXT_BELOW, -1, false},
        {BAR_TEXT_NONE, INT_MIN, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.textPos) + "/" + std::to_string(c.addonTextPos));
        // A composite, so that the add-on's position is one the row reads.
        BarParams params = qmtest::ParamsFor("4006381333931+52495", BAR_EAN13 | BAR_EAN5);
        params.nTextPos = c.textPos;
        params.nAddonTextPos = c.addonTextPos;
        params.bFillBackground = 1;
        RecordingDC rec;
        const RECT rect{0, 0, 400, 100};
        EXPECT_EQ(BarToBarDC(rec.dc(), &rect, &params) != 0, c.drawn);
        EXPECT_EQ(BarSymbolWidth(&params), c.drawn ? 163 : 0);
        if (!c.drawn) {
            EXPECT_EQ(rec.DrawingCalls(), 0);
        }
    }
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
        {(1 << 16) - 1, 1 << 16, true},
        {(1 << 16) + 1, 0, false},
        // A wide element no wider than the narrow one, once 0 has become 1
        // or 3: no reader tells the two apart.
        {1, 1, false},
        {0, 1, false},
        {3, 0, false},
        {4, 0, false},
        {1 << 16, 1 << 16, false},
        {2, 0, true},
        {0, 2, true},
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

// Every row whose elements come in two widths refuses a wide one no wider
// than the narrow one (Postnet's wide width is its bars' pitch, its narrow
// one their width: the bars would touch), and measures it 0; the rows made
// of modules alone ignore both widths.
TEST(BarToBarDC, RowsWithWideElementsRefuseOneNoWiderThanNarrow) {
    struct Case {
        const char *text;
        DWORD type;
        int addCheck;
        bool twoWidths;
    };
    const Case cases[] = {
        {"1234567890", BAR_2OF5_INTERLEAVED, 0, true},
        {"12345678", BAR_2OF5_INDUSTRIAL, 0, true},
        {"12345678", BAR_2OF5_MATRIX, 0, true},
        {"21348075016401", BAR_LEITCODE, 0, true},
        {"563102430313", BAR_IDENTCODE, 0, true},
        {"CODE39", BAR_CODE39, 0, true},
        {"code39", BAR_CODE39_EXT, 0, true},
        {"PZN-123456", BAR_PZN, 1, true},
        {"A40156B", BAR_CODABAR, 0, true},
        {"123-45", BAR_CODE11, 1, true},
        {"1234567", BAR_MSI, 1, true},
        {"12345", BAR_POSTNET, 1, true},
        {"CODE93", BAR_CODE93, 0, false},
        {"Hello, world", BAR_CODE128, 0, false},
        {"Telepen", BAR_TELEPEN, 0, false},
        {"SN34RD1A", BAR_RM4SCC, 1, false},
        {"4006381333931", BAR_EAN13, 0, false},
        {"4006381333931+52495", BAR_EAN13 | BAR_EAN5, 0, false},
    };
    struct Widths {
        int narrow, wide;
        bool distinct;
    };
    const Widths widths[] = {{2, 2, false}, {5, 4, false}, {4, 0, false}, {2, 3, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_EQ(BarCodeType(c.text, c.type, c.addCheck), c.type);
        for (const Widths &w : widths) {
            SCOPED_TRACE(std::to_string(w.narrow) + "/" + std::to_string(w.wide));
            BarParams params = qmtest::ParamsFor(c.text, c.type);
            params.bAddCheck = c.addCheck;
            params.nNarrow = w.narrow;
            params.nWide = w.wide;
            params.bFillBackground = 1;
            const bool drawn = w.distinct || !c.twoWidths;
            RecordingDC rec;
            const RECT rect{0, 0, 20000, 100};
            EXPECT_EQ(BarToBarDC(rec.dc(), &rect, &params) != 0, drawn);
            EXPECT_EQ(BarSymbolWidth(&params) > 0, drawn);
            if (!drawn) {
                EXPECT_EQ(rec.DrawingCalls(), 0);
            }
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

// A host's operation that throws, as a C++ host's may, fails the drawing:
// the exception does not cross the interface, whichever operation it is.
int WINAPI ThrowingRectangle(BarDC *, int, int, int, int) { throw std::runtime_error("bar"); }
int WINAPI ThrowingTextOut(BarDC *, int, int, const char *, int) {
    throw std::runtime_error("text");
}
int WINAPI ThrowingTextHeight(BarDC *) { throw 42; }

TEST(BarToBarDC, AnExceptionFromTheHostFailsTheDrawing) {
    RecordingDC rec;
    BarParams params = qmtest::ParamsFor("1234", BAR_2OF5_INTERLEAVED);
    params.nTextPos = BAR_TEXT_BELOW;
    const RECT rect{0, 0, 200, 100};
    BarDC rectangle = *rec.dc();
    rectangle.pfnRectangle = ThrowingRectangle;
    BarDC text = *rec.dc();
    text.pfnTextOut = ThrowingTextOut;
    BarDC height = *rec.dc();
    height.pfnGetTextHeight = ThrowingTextHeight;
    for (BarDC *dc : {&rectangle, &text, &height}) {
        int result = -1;
        EXPECT_NO_THROW(result = BarToBarDC(dc, &rect, &params));
        EXPECT_EQ(result, 0);
    }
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

// Where the text reserves leave room for some bars of a symbol but not for
// all, the symbol is not the one asked for: nothing is drawn and the result
// is 0, as where they leave room for none. An ISBN's data bars end under its
// line and above its digits while its guards reach half-way into the digits;
// a composite without main text has no room test, and its add-on's bars
// stand under the add-on's digits, sharing too little with the main
// symbol's data bars below half the text height (6). A little more height
// draws the symbol.
TEST(BarToBarDC, ASymbolMissingSomeOfItsBarsIsRefused) {
    struct Case {
        const char *name;
        const char *text;
        DWORD type;
        int textPos, textHeight, lowest, highest, roomy;
    };
    // ISBN: the line raises the bars by 18, the digits below take 12, and
    // the guards 6: data bars have no height up to 30, guards from 19.
    const Case cases[] = {
        {"ISBN, digits below", "0-8044-2957-X", BAR_ISBN, BAR_TEXT_BELOW, 12, 25, 30, 31},
        {"ISBN, digits above", "0-8044-2957-X", BAR_ISBN, BAR_TEXT_ABOVE, 12, 25, 30, 31},
        {"EAN-13 + 5, no main text", "4006381333931+52495", BAR_EAN13 | BAR_EAN5, BAR_TEXT_NONE, 12,
         1, 17, 18},
        {"EAN-13 + 2, no main text", "4006381333931+12", BAR_EAN13 | BAR_EAN2, BAR_TEXT_NONE, 12, 1,
         17, 18},
        {"UPC-A + 5, no main text", "036000291452+52495", BAR_UPCA | BAR_EAN5, BAR_TEXT_NONE, 12, 1,
         17, 18},
        {"EAN-8 + 2, no main text", "12345670+12", BAR_EAN8 | BAR_EAN2, BAR_TEXT_NONE, 12, 1, 17,
         18},
        {"UPC-E + 5, no main text", "01234565+52495", BAR_UPCE | BAR_EAN5, BAR_TEXT_NONE, 12, 1, 17,
         18},
        {"ISBN + 5, no main text", "0-8044-2957-X+52495", BAR_ISBN | BAR_EAN5, BAR_TEXT_NONE, 12, 1,
         35, 36},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        BarParams params = qmtest::ParamsFor(c.text, c.type);
        params.nTextPos = c.textPos;
        params.bFillBackground = 1;
        for (int height = c.lowest; height <= c.highest; ++height) {
            SCOPED_TRACE(height);
            RecordingDC rec(c.textHeight);
            const RECT rect{0, 0, 2000, height};
            EXPECT_EQ(BarToBarDC(rec.dc(), &rect, &params), 0);
            EXPECT_EQ(rec.DrawingCalls(), 0);
        }
        RecordingDC rec(c.textHeight);
        const RECT roomy{0, 0, 2000, c.roomy};
        EXPECT_NE(BarToBarDC(rec.dc(), &roomy, &params), 0);
    }
}

}  // namespace

// Near the height the text reserves take, the renderer rehearses a drawing
// to find out whether it would refuse or leave out any bar; above
// BarRehearsalBound it draws at once. Every row, text position and text
// height, swept over the heights around the bound: a 0 must have drawn
// nothing, a success every bar of the symbol, and above the bound every
// drawing must succeed, or skipping the rehearsal there would draw a
// refusal.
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
    const int textPositions[] = {BAR_TEXT_DEFAULT, BAR_TEXT_NONE, BAR_TEXT_BELOW, BAR_TEXT_ABOVE};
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
                auto barsAt = [&](int height) {
                    rec.clear();
                    const RECT rect{0, 0, 2 * width, height};
                    const int result = BarToBarDC(rec.dc(), &rect, &params);
                    const std::vector<Call> rects = rec.Of(Call::kRectangle);
                    const auto bars = std::count_if(rects.begin(), rects.end(), [](const Call &c) {
                        return c.a != c.c && c.b != c.d;
                    });
                    return std::pair{result, bars};
                };
                // Every bar of the symbol, drawn with room to spare.
                const auto whole = barsAt(1000).second;
                for (int height = 0; height <= bound + 8; ++height) {
                    SCOPED_TRACE("text height " + std::to_string(textHeight) + ", position " +
                                 std::to_string(textPos) + ", height " + std::to_string(height));
                    const auto [result, bars] = barsAt(height);
                    if (result == 0) {
                        ASSERT_EQ(rec.DrawingCalls(), 0);
                    } else {
                        // A success draws the whole symbol, not some of its bars.
                        ASSERT_EQ(bars, whole);
                    }
                    if (height > bound) {
                        ASSERT_NE(result, 0);
                    }
                }
            }
        }
    }
}
