// Codabar.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "api/registry.h"
#include "engine/context.h"
#include "quillmark.h"
#include "support/bare_context.h"
#include "support/recording_dc.h"
#include "symbologies/codabar.h"

namespace {

using qmtest::Runs;
using qmtest::SymbolModules;
using qmtest::SymbolWidth;

// The AIM USS-Codabar character table as printed, seven elements each,
// bar first (n narrow, w wide); each character drawn between the start A
// and the stop B must show it in narrow 1, wide 3 modules.
TEST(Codabar, CharacterPatternsAreThePublishedOnes) {
    struct Case {
        char c;
        const char *elements;
    };
    const Case published[] = {
        {'0', "nnnnnww"}, {'1', "nnnnwwn"}, {'2', "nnnwnnw"}, {'3', "wwnnnnn"}, {'4', "nnwnnwn"},
        {'5', "wnnnnwn"}, {'6', "nwnnnnw"}, {'7', "nwnnwnn"}, {'8', "nwwnnnn"}, {'9', "wnnwnnn"},
        {'-', "nnnwwnn"}, {'$', "nnwwnnn"}, {':', "wnnnwnw"}, {'/', "wnwnnnw"}, {'.', "wnwnwnn"},
        {'+', "nnwnwnw"}, {'C', "nnnwnww"}, {'D', "nnnwwwn"},
    };
    auto modules = [](const char *elements) {
        std::string out;
        for (int k = 0; elements[k] != '\0'; ++k) {
            out += std::string(elements[k] == 'w' ? 3 : 1, k % 2 == 0 ? '1' : '0');
        }
        return out + "0";  // the narrow space after every character
    };
    const std::string start = modules("nnwwnwn");  // A
    const std::string stop = modules("nwnwnnw");   // B
    for (const Case &c : published) {
        SCOPED_TRACE(c.c);
        const std::string text = c.c == 'C' || c.c == 'D' ? std::string(1, c.c) + "1" + c.c
                                                          : std::string("A") + c.c + "B";
        const std::string expected =
            c.c == 'C' || c.c == 'D'
                ? modules(c.elements) + modules("nnnnwwn") + modules(c.elements)
                : start + modules(c.elements) + stop;
        EXPECT_EQ(SymbolModules(text.c_str(), BAR_CODABAR), expected);
    }
}

TEST(Codabar, CheckAcceptsStartAndStopLettersAtTheEndsOnly) {
    struct Case {
        const char *text;
        int expected;
    };
    const Case cases[] = {
        {"A1B", 1},  // the shortest text
        {"AB", 0},   // too short for a start, data and a stop
        {"A", 0},
        {"", 0},
        {"a1b", 1},       // letters in either case
        {"c-$:/.+d", 1},  // every punctuation character
        {"A1B2C", 0},     // a start letter in the middle
        {"A1aB", 0},      // the same in lower case
        {"A1E", 0},       // E is no stop letter
        {"E1B", 0},
        {"A1 B", 0},  // a blank
        {"1A2B", 0},  // digit before the start letter
        {"A12", 0},   // no stop letter
        {"A\xC1"
         "B",
         0},  // a byte above 127 is no letter
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        for (int addCheck : {0, 1}) {
            EXPECT_EQ(CodabarCheck(c.text, BAR_CODABAR, addCheck), c.expected);
        }
    }
    EXPECT_EQ(CodabarCheck(nullptr, BAR_CODABAR, 0), 0);
}

// Hand-worked modulo 16 sums: 0 to 9 count their value, '-' to '+' 10 to
// 15, A to D 16 to 19.
TEST(Codabar, CheckCharacterGoesInFrontOfTheStop) {
    struct Case {
        const char *text;
        const char *expected;
    };
    const Case cases[] = {
        {"A37859B", "A37859+B"},  // 65: 15 brings it to 80
        {"A1234B", "A12345B"},    // 43
        {"A+B", "A+0B"},          // 48, already a multiple of 16
        {"A1B", "A1.B"},          // 34
        {"a1b", "a1.b"},          // lower case counts as upper case
        {"D0D", "D0-D"},          // 38: 10 is '-'
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        char work[BAR_WORK_SIZE] = {};
        std::strcpy(work, c.text);
        CodabarAppendCheck(work);
        EXPECT_STREQ(work, c.expected);
    }
}

TEST(Codabar, WidthCountsEveryElementAndTheSpaceAfterTheStop) {
    struct Case {
        const char *text;
        int addCheck, narrow, wide;
        int expected;
    };
    const Case cases[] = {
        {"A1B", 0, 0, 0, 40},  // 8 wide and 16 narrow elements
        {"A1B", 0, 1, 2, 32},
        {"A1B", 1, 0, 0, 40 + 8 + 3 * 2},   // '.' has three wide elements
        {"A+B", 1, 2, 5, 11 * 5 + 21 * 2},  // A+0B: 11 of its 32 elements wide
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SymbolWidth(c.text, BAR_CODABAR, c.addCheck, c.narrow, c.wide), c.expected);
    }
}

TEST(Codabar, LowerCaseIsDrawnAsUpperCaseButShownAsGiven) {
    EXPECT_EQ(SymbolModules("a1b", BAR_CODABAR), SymbolModules("A1B", BAR_CODABAR));
    qmtest::Drawing drawing = qmtest::Draw("a1b", BAR_CODABAR, 400, 60, 1, BAR_TEXT_DEFAULT);
    ASSERT_NE(drawing.result, 0);
    std::string shown;
    for (const qmtest::Call &call : drawing.rec.Of(qmtest::Call::kTextOut)) shown += call.text;
    EXPECT_EQ(shown, "a1b");  // neither upper-cased nor with its check character
}

// Runs of the drawing at 1:3: the cursor advances over every element, so
// each character starts where the last one's space ends.
TEST(Codabar, DrawsFromTheCursorAndLeavesItAfterTheLastSpace) {
    qmtest::RecordingDC rec;
    BarContext ctx = qmtest::BareContext(rec);
    ctx.nNarrow = 1;
    ctx.nWide = 3;
    char text[] = "A1B";
    EXPECT_EQ(CodabarDraw(&ctx, text), 1);
    EXPECT_EQ(ctx.nCursor, SymbolWidth(text, BAR_CODABAR, 0, 1, 3));
    EXPECT_EQ(Runs(qmtest::ModuleString(rec, ctx.nCursor)),
              "1 1 3 3 1 3 1 1 "   // A and its space
              "1 1 1 1 3 3 1 1 "   // 1
              "1 3 1 3 1 1 3 1");  // B
}

}  // namespace
