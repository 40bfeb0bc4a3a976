// 2 of 5 interleaved, industrial and matrix.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/context.h"
#include "quillmark.h"
#include "support/bare_context.h"
#include "support/recording_dc.h"
#include "symbologies/two_of_five.h"

namespace {

using qmtest::SymbolModules;
using qmtest::SymbolWidth;

// The published digit patterns of 2 of 5 (weights 1, 2, 4, 7, parity), as
// narrow and wide elements; each digit drawn alone in industrial 2 of 5,
// between the start and stop, must show exactly these bars.
TEST(TwoOfFive, DigitPatternsAreThePublishedOnes) {
    const char *published[10] = {"nnwwn", "wnnnw", "nwnnw", "wwnnn", "nnwnw",
                                 "wnwnn", "nwwnn", "nnnww", "wnnwn", "nwnwn"};
    for (int digit = 0; digit < 10; ++digit) {
        SCOPED_TRACE(digit);
        const std::string text(1, static_cast<char>('0' + digit));
        const std::string modules = SymbolModules(text.c_str(), BAR_2OF5_INDUSTRIAL);
        // Start 111 0 111 0 1 0 (10 modules), then the digit's five bars.
        std::string expected;
        for (const char *e = published[digit]; *e != '\0'; ++e)
            expected += *e == 'w' ? "1110" : "10";
        EXPECT_EQ(modules.substr(10, expected.size()), expected);
    }
}

TEST(TwoOfFive, CheckDigitWeightsThreeOnTheRightmostDigit) {
    struct Case {
        const char *text;
        const char *expected;
    };
    const Case cases[] = {
        {"1234567", "12345670"},  // sum 60
        {"123", "1236"},          // 3 + 2 + 9 = 14
        {"12345", "123457"},      // 33
        {"1234", "12348"},        // 1 + 6 + 3 + 12 = 22: readers verify 8
        {"", "0"},
        {"0000", "00000"},
        {"9", "93"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        char work[BAR_WORK_SIZE] = {};
        strcpy(work, c.text);
        TwoOfFiveAppendCheck(work);
        EXPECT_STREQ(work, c.expected);
    }
}

TEST(TwoOfFive, InterleavedCheckWantsAnEvenCountOfDigits) {
    struct Case {
        const char *text;
        int addCheck;
        int expected;
    };
    const Case cases[] = {
        {"123", 1, 1}, {"123", 0, 0}, {"1234", 0, 1}, {"1234", 1, 0},
        {"", 0, 1},    {"", 1, 0},    {"12a4", 0, 0}, {"12 4", 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " add " + std::to_string(c.addCheck));
        EXPECT_EQ(Interleaved25Check(c.text, BAR_2OF5_INTERLEAVED, c.addCheck), c.expected);
    }
}

TEST(TwoOfFive, WidthsAtDefaultAndCustomElementWidths) {
    struct Case {
        const char *text;
        DWORD mask;
        int addCheck, narrow, wide;
        int expected;
    };
    const Case cases[] = {
        {"", BAR_2OF5_INTERLEAVED, 0, 0, 0, 9},
        {"1234", BAR_2OF5_INTERLEAVED, 0, 0, 0, 45},  // 9n + 9
        {"1234", BAR_2OF5_INTERLEAVED, 0, 1, 3, 45},  // the defaults set explicitly
        {"1234", BAR_2OF5_INTERLEAVED, 0, 2, 5, 9 * 5 + 18 * 2},
        {"123", BAR_2OF5_INTERLEAVED, 1, 0, 0, 45},
        {"1234", BAR_2OF5_INDUSTRIAL, 0, 0, 0, 75},  // 14n + 19
        {"", BAR_2OF5_INDUSTRIAL, 0, 0, 0, 19},
        {"1234", BAR_2OF5_INDUSTRIAL, 1, 0, 0, 89},
        {"1234", BAR_2OF5_INDUSTRIAL, 0, 2, 4, 12 * 4 + 39 * 2},
        {"1234", BAR_2OF5_MATRIX, 0, 0, 0, 61},  // 10n + 21
        {"", BAR_2OF5_MATRIX, 1, 0, 0, 31},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.mask));
        EXPECT_EQ(SymbolWidth(c.text, c.mask, c.addCheck, c.narrow, c.wide), c.expected);
    }
}

TEST(TwoOfFive, MatrixStartAndStopOpenWithADoubleWideBar) {
    // Hand-worked from the layout: start 6-wide bar, 0 1 0 1 0 as narrow
    // elements, then digit 1 (w n n n w) with its gap, then the stop.
    const std::string guard =
        "111111"
        "0"
        "1"
        "0"
        "1"
        "0";
    const std::string one =
        "111"
        "0"
        "1"
        "0"
        "111"
        "0";
    const std::string stop =
        "111111"
        "0"
        "1"
        "0"
        "1";
    EXPECT_EQ(SymbolModules("1", BAR_2OF5_MATRIX), guard + one + stop);
    const std::string withCheck = SymbolModules("", BAR_2OF5_MATRIX, 1);
    // The empty text with a check digit encodes the single digit 0 (n n w w n).
    const std::string zero =
        "1"
        "0"
        "111"
        "000"
        "1"
        "0";
    EXPECT_EQ(withCheck, guard + zero + stop);
}

TEST(TwoOfFive, MatrixAdvancesTheCursorPastItsLastSpace) {
    qmtest::RecordingDC rec;
    BarContext ctx = qmtest::BareContext(rec);
    ctx.nNarrow = 1;
    ctx.nWide = 3;
    char text[] = "12";
    EXPECT_EQ(Matrix25Draw(&ctx, text), 1);
    EXPECT_EQ(ctx.nCursor, SymbolWidth(text, BAR_2OF5_MATRIX, 0, 1, 3) + 1);
    // Interleaved starts at the cursor too and ends on its last bar.
    ctx.nCursor = 7;
    rec.clear();
    EXPECT_EQ(Interleaved25Draw(&ctx, text), 1);
    EXPECT_EQ(ctx.nCursor, 7 + SymbolWidth(text, BAR_2OF5_INTERLEAVED, 0, 1, 3));
    EXPECT_EQ(rec.Bars().front().left, 7);
}

}  // namespace
