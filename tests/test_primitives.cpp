// The drawing primitives, driven directly on a working state of our own.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/context.h"
#include "support/bare_context.h"
#include "support/recording_dc.h"
#include "symbologies/ean_upc.h"

namespace {

using qmtest::Call;
using qmtest::RecordingDC;
using qmtest::Rect;

// A working state at orientation 0, one unit per module, 100 units high.
struct PrimitiveFixture : ::testing::Test {
    // Must stay declared before ctx: members are initialised in declaration order, and ctx is
    // built on this surface.
    RecordingDC rec{12};
    BarContext ctx = qmtest::BareContext(rec, 100);

    void SetUp() override {
        ctx.nLength = 1000;
        ctx.nSymbolLength = 100;
        ctx.nTextPos = BAR_TEXT_BELOW;
        ctx.nTextHeight = 12;  // as the engine read it from the surface
    }
};

// Orientations are in tenths of a degree. Other values, negative ones included, still give a
// readable matrix of four zeros, so callers may index the result without a null check.
TEST(BarDirection, GivesTheFourMatricesAndZeroOtherwise) {
    struct Case {
        int orientation;
        int m[4];
    };
    const Case cases[] = {
        {0, {1, 0, 0, 1}},     {900, {0, 1, -1, 0}}, {1800, {-1, 0, 0, -1}},
        {2700, {0, -1, 1, 0}}, {450, {0, 0, 0, 0}},  {-900, {0, 0, 0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.orientation);
        const int *m = BarDirection(c.orientation);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(m[i], c.m[i]);
    }
}

// The pattern is read from bit 15 downwards, and neighbouring set bits merge into one rectangle.
// The return value is the number of modules taken, not the position reached.
TEST_F(PrimitiveFixture, BarPatternDrawsOneRectanglePerRun) {
    // 1011 from module 10: bars over modules 10 and 12 to 13.
    EXPECT_EQ(BarPattern(&ctx, 0b1011'0000'0000'0000, 10, 4, 0, 0), 4);
    EXPECT_EQ(rec.Bars(), (std::vector<Rect>{{10, 0, 11, 100}, {12, 0, 14, 100}}));
}

TEST_F(PrimitiveFixture, BarPatternTreatsModulesBeyondSixteenAsSpaces) {
    ctx.nTopReserve = 5;
    ctx.nBottomReserve = 7;
    // Reserves and insets add up: the top is 5 + 3 = 8 and the bottom 100 - 7 - 4 = 89. Sixteen
    // modules are drawn, yet all 20 are returned, so whatever follows keeps its place.
    EXPECT_EQ(BarPattern(&ctx, 0xFFFF, 0, 20, 3, 4), 20);
    EXPECT_EQ(rec.Bars(), (std::vector<Rect>{{0, 8, 16, 89}}));
}

TEST_F(PrimitiveFixture, BarElementDrawsBarsOnlyAndKeepsTheCursor) {
    ctx.nTopReserve = 2;
    ctx.nBottomReserve = 10;
    // The arguments are width, bar or space, and start module. A space returns its width just as a
    // bar does; moving the cursor is left to the caller.
    EXPECT_EQ(BarElement(&ctx, 3, 1, 4), 3);
    EXPECT_EQ(BarElement(&ctx, 2, 0, 7), 2);
    EXPECT_EQ(rec.Bars(), (std::vector<Rect>{{4, 2, 7, 90}}));
    EXPECT_EQ(ctx.nCursor, 0);
}

TEST_F(PrimitiveFixture, BarElementsAlternateFromABarAndTakeTheirWidths) {
    ctx.nNarrow = 2;
    ctx.nWide = 5;
    // wide bar, narrow space, narrow bar, wide space, wide bar from module 3:
    // bars over 3 to 8, 10 to 12 and 17 to 22.
    EXPECT_EQ(BarElements(&ctx, 0b10011, 5, 3), 19);
    EXPECT_EQ(rec.Bars(), (std::vector<Rect>{{3, 0, 8, 100}, {10, 0, 12, 100}, {17, 0, 22, 100}}));
    rec.clear();
    // Without height nothing is drawn, but the elements still take their room.
    ctx.nTopReserve = 60;
    ctx.nBottomReserve = 40;
    EXPECT_EQ(BarElements(&ctx, 0b10011, 5, 3), 19);
    EXPECT_TRUE(rec.calls().empty());
}

TEST_F(PrimitiveFixture, BarsWithoutHeightAreLeftOut) {
    // Reserves larger than the height would turn the bars inside out.
    ctx.nTopReserve = 70;
    // 70 + 30 takes exactly the 100 units, so the height is zero rather than negative; that is
    // left out too.
    ctx.nBottomReserve = 30;
    EXPECT_EQ(BarElement(&ctx, 2, 1, 0), 2);
    EXPECT_EQ(BarPattern(&ctx, 0xF000, 0, 4, 0, 0), 4);
    ctx.nTopReserve = 60;
    // The reserves alone leave 10 units, 60 to 70, but the inset of 20 lifts the bottom edge to
    // 50, above the top. The call without insets below draws again.
    EXPECT_EQ(BarPattern(&ctx, 0xF000, 0, 4, 0, 20), 4);
    EXPECT_TRUE(rec.calls().empty());
    EXPECT_EQ(BarElement(&ctx, 2, 1, 0), 2);
    EXPECT_EQ(rec.Bars(), (std::vector<Rect>{{0, 60, 2, 70}}));
}

// Normal bars give up the whole text height of 12, guard bars only half of it. With text below
// they therefore end at 88 and 94, with text above they start at 12 and 6, and without text both
// run the full height.
TEST_F(PrimitiveFixture, EanTextBandAndGuardBars) {
    struct Case {
        int textPos;
        int topInset, bottomInset, yText;
        unsigned align;
        Rect normal, guard;
    };
    const Case cases[] = {
        {BAR_TEXT_BELOW, 0, 12, 100, 14, {0, 0, 1, 88}, {1, 0, 2, 94}},
        {BAR_TEXT_ABOVE, 12, 0, 0, 6, {0, 12, 1, 100}, {1, 6, 2, 100}},
        {BAR_TEXT_NONE, 0, 0, -1, 14, {0, 0, 1, 100}, {1, 0, 2, 100}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.textPos);
        rec.clear();
        ctx.nCursor = 0;
        ctx.nTextPos = c.textPos;
        // Starting from -1 shows that the insets expected to be 0 are really written.
        EanBand band{-1, -1, -1, -1};
        EanTextBand(&ctx, &band);
        EXPECT_EQ(band.nTopInset, c.topInset);
        EXPECT_EQ(band.nBottomInset, c.bottomInset);
        EXPECT_EQ(band.yText, c.yText);
        EXPECT_EQ(static_cast<unsigned>(rec.Of(Call::kSetTextAlign).at(0).a), c.align);
        EXPECT_EQ(ctx.nTextHeight, 12);
        // Unlike BarElement, EanModules moves the cursor itself, so the guard bar of the second
        // call lands on module 1. The last argument chooses the guard height.
        EanModules(&ctx, 0x8000, 1, &band, 0);
        EanModules(&ctx, 0x8000, 1, &band, 1);
        EXPECT_EQ(ctx.nCursor, 2);
        EXPECT_EQ(rec.Bars(), (std::vector<Rect>{c.normal, c.guard}));
    }
}

// The text height is the one the engine read once: a surface whose answer
// changes is not asked again, so bars and reserves agree with the room test.
TEST_F(PrimitiveFixture, TextPrimitivesUseTheHeightReadOnce) {
    // The surface now answers 90 while the context still holds 12; a primitive that asked again
    // would reserve 90.
    rec.textHeight = 90;
    EanBand band{};
    EanTextBand(&ctx, &band);
    EXPECT_EQ(band.nBottomInset, 12);
    BarHumanText(&ctx, "12");
    EXPECT_EQ(ctx.nBottomReserve, 12);
    EXPECT_TRUE(rec.Of(Call::kGetTextHeight).empty());
}

// The line is drawn in the alignment given, and the surface gets back the
// alignment it had, whatever that was.
TEST_F(PrimitiveFixture, TextLineRestoresThePreviousAlignment) {
    rec.align = 0x18;
    BarTextLine(&ctx, BAR_ALIGN_BOTTOM_CENTER, 7, 40, "AB", 2);
    const std::vector<Call> &calls = rec.calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].kind, Call::kSetTextAlign);
    EXPECT_EQ(calls[0].a, static_cast<int>(BAR_ALIGN_BOTTOM_CENTER));
    EXPECT_EQ(calls[1].kind, Call::kTextOut);
    EXPECT_EQ(calls[1].a, 7);
    EXPECT_EQ(calls[1].b, 40);
    EXPECT_EQ(calls[1].text, "AB");
    EXPECT_EQ(calls[2].kind, Call::kSetTextAlign);
    EXPECT_EQ(calls[2].a, 0x18);
    EXPECT_EQ(rec.align, 0x18u);
}

// Character i sits at cursor + i * span / n + slot / 2, where the slot is span / n rounded down.
// For "abc" over 10 modules the slot is 3, so the positions are 0 + 1, 3 + 1 and 6 + 1.
// Multiplying before dividing keeps the rounding from piling up along the line.
TEST_F(PrimitiveFixture, HumanTextSharesTheSpanEvenly) {
    struct Case {
        const char *text;
        int span, cursor;
        std::vector<int> along;
    };
    const Case cases[] = {
        {"0123456789", 100, 0, {5, 15, 25, 35, 45, 55, 65, 75, 85, 95}},
        {"abc", 10, 0, {1, 4, 7}},
        {"abc", 10, 5, {6, 9, 12}},
        // Seven characters over 10 modules: slot 1, starts at i * 10 / 7.
        {"1234567", 10, 0, {0, 1, 2, 4, 5, 7, 8}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        rec.clear();
        // BarHumanText adds the text height to the reserve on each call, so without this reset the
        // reserves of earlier cases would add up.
        ctx.nBottomReserve = 0;
        ctx.nCursor = c.cursor;
        // The span runs from the cursor to the end of the symbol, hence the cursor is added here.
        ctx.nSymbolLength = c.span + c.cursor;
        BarHumanText(&ctx, c.text);
        const auto texts = rec.Of(Call::kTextOut);
        ASSERT_EQ(texts.size(), c.along.size());
        for (size_t i = 0; i < texts.size(); ++i) {
            EXPECT_EQ(texts[i].a, c.along[i]);
            EXPECT_EQ(texts[i].b, 99) << "one unit inside the bottom edge";
            EXPECT_EQ(texts[i].text, std::string(1, c.text[i]));
        }
        EXPECT_EQ(ctx.nBottomReserve, 12);
    }
}

// Six characters over 4 modules would give slots of width 0, so the whole text goes out in one
// piece, centred at 4 / 2 = 2.
TEST_F(PrimitiveFixture, HumanTextWithMoreCharactersThanModulesIsOneCall) {
    ctx.nSymbolLength = 4;
    BarHumanText(&ctx, "123456");
    const auto texts = rec.Of(Call::kTextOut);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].a, 2);
    EXPECT_EQ(texts[0].text, "123456");
}

TEST_F(PrimitiveFixture, HumanTextPositionsAndRestoresTheAlignment) {
    struct Case {
        int textPos;
        unsigned align;
        int across;
        int topReserve, bottomReserve;
    };
    const Case cases[] = {
        {BAR_TEXT_ABOVE, 6, 4, 16, 0},
        {BAR_TEXT_BELOW, 14, 99, 4, 12},
        // A value outside 1 to 3 draws below but reserves nothing.
        {4, 14, 99, 4, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.textPos);
        rec.clear();
        rec.align = 0x18;
        // Text above is placed at the old top reserve of 4, and only then does the reserve grow to
        // 4 + 12 = 16. Text below ignores the top reserve.
        ctx.nTopReserve = 4;
        ctx.nBottomReserve = 0;
        ctx.nTextPos = c.textPos;
        BarHumanText(&ctx, "A");
        const auto aligns = rec.Of(Call::kSetTextAlign);
        ASSERT_EQ(aligns.size(), 2u);
        EXPECT_EQ(static_cast<unsigned>(aligns[0].a), c.align);
        EXPECT_EQ(aligns[1].a, 0x18);
        EXPECT_EQ(rec.Of(Call::kTextOut).at(0).b, c.across);
        EXPECT_EQ(ctx.nTopReserve, c.topReserve);
        EXPECT_EQ(ctx.nBottomReserve, c.bottomReserve);
    }
}

// BarQueryTextHeight does ask the surface, unlike the primitives above. Its result is held between
// 1 and 268435456, which leaves room in an int for adding reserves and insets; INT_MIN is included
// because it cannot be negated in an int.
TEST_F(PrimitiveFixture, ExtremeTextHeightsStayInRange) {
    for (int height : {INT_MIN, INT_MAX, -1}) {
        SCOPED_TRACE(height);
        rec.textHeight = height;
        const int reported = BarQueryTextHeight(&ctx);
        EXPECT_GE(reported, 1);
        EXPECT_LE(reported, 1 << 28);
    }
}

}  // namespace
