// Postnet and RM4SCC.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "api/registry.h"
#include "engine/context.h"
#include "quillmark.h"
#include "support/postal_bars.h"
#include "support/raster.h"
#include "support/recording_dc.h"
#include "support/rotate.h"
#include "symbologies/postal.h"

namespace {

using qmtest::PostnetHeights;
using qmtest::Rect;
using qmtest::Rm4sccStates;
using qmtest::SortedBars;

// The published POSTNET digit patterns.
std::string PostnetDigits(const std::string &digits) {
    const char *published[10] = {"FFHHH", "HHHFF", "HHFHF", "HHFFH", "HFHHF",
                                 "HFHFH", "HFFHH", "FHHHF", "FHHFH", "FHFHH"};
    std::string out = "F";
    for (char d : digits) out += published[d - '0'];
    return out + "F";
}

TEST(Postnet, CheckWantsFiveNineOrElevenDigits) {
    struct Case {
        const char *text;
        int expected;
    };
    const Case cases[] = {
        {"12345", 1},  {"123456789", 1},  {"12345678901", 1},  {"1234", 0},
        {"123456", 0}, {"1234567890", 0}, {"123456789012", 0}, {"", 0},
        {"1234a", 0},  {"12 345", 0},     {"12345\xB2", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        for (int addCheck : {0, 1})
            EXPECT_EQ(PostnetCheck(c.text, BAR_POSTNET, addCheck), c.expected);
    }
    EXPECT_EQ(PostnetCheck(nullptr, BAR_POSTNET, 0), 0);
    const std::string many(1000, '1');
    EXPECT_EQ(PostnetCheck(many.c_str(), BAR_POSTNET, 0), 0);
}

// The correction digit makes the digit sum a multiple of 10, and every
// symbol carries it, whether or not the caller asked for check characters.
TEST(Postnet, SymbolsCarryTheCorrectionDigitAlways) {
    struct Case {
        const char *text;
        const char *encoded;  // hand-worked: digit sum to a multiple of 10
    };
    const Case cases[] = {
        {"12345", "123455"},              // 15
        {"555551237", "5555512372"},      // 38
        {"00000000000", "000000000000"},  // 0
        {"98765432109", "987654321096"},  // 54
    };
    for (const Case &c : cases) {
        for (int addCheck : {0, 1}) {
            SCOPED_TRACE(std::string(c.text) + " add " + std::to_string(addCheck));
            const int n = static_cast<int>(std::strlen(c.encoded));
            const int width = (5 * n + 1) * 3 + 1;
            EXPECT_EQ(qmtest::SymbolWidth(c.text, BAR_POSTNET, addCheck), width);
            qmtest::Drawing drawing = qmtest::Draw(c.text, BAR_POSTNET, width, 40, addCheck);
            ASSERT_EQ(drawing.result, 1);
            EXPECT_EQ(PostnetHeights(drawing.rec, 0, 40), PostnetDigits(c.encoded));
        }
    }
    char work[BAR_WORK_SIZE] = "12345";
    PostnetAppendCheck(work);
    EXPECT_STREQ(work, "123455");
}

TEST(Postnet, BarsAreNarrowAtAPitchOfWide) {
    qmtest::Drawing drawing = qmtest::Draw("12345", BAR_POSTNET, 94, 40, 1);
    ASSERT_EQ(drawing.result, 1);
    const auto bars = SortedBars(drawing.rec);
    ASSERT_EQ(bars.size(), 32u);
    for (size_t i = 0; i < bars.size(); ++i) {
        EXPECT_EQ(bars[i].left, static_cast<int>(3 * i));
        EXPECT_EQ(bars[i].right, static_cast<int>(3 * i + 1));
    }
    // With narrow 2 and wide 4: bars 2 wide every 4 modules, 31 x 4 + 2.
    EXPECT_EQ(qmtest::SymbolWidth("12345", BAR_POSTNET, 1, 2, 4), 126);
}

// Full bars take 2h of the room r, half bars h, both ending on the base
// line; the odd unit stays empty at the bottom.
TEST(Postnet, HeightsComeFromTheRoomBetweenTheReserves) {
    struct Case {
        int height, textPos;
        int top, full;
    };
    const Case cases[] = {
        {21, BAR_TEXT_NONE, 0, 20},    // r = 21: 20 and 10
        {31, BAR_TEXT_BELOW, 0, 20},   // r = 21 under a text of 10
        {31, BAR_TEXT_ABOVE, 10, 20},  // the same above
        {40, BAR_TEXT_NONE, 0, 40},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.height) + " pos " + std::to_string(c.textPos));
        qmtest::Drawing drawing = qmtest::Draw("12345", BAR_POSTNET, 94, c.height, 1, c.textPos);
        ASSERT_EQ(drawing.result, 1);
        EXPECT_EQ(PostnetHeights(drawing.rec, c.top, c.full), PostnetDigits("123455"));
    }
    // Under 2 units of room no bar could be drawn: nothing is, and the
    // result says so.
    qmtest::Drawing low = qmtest::Draw("12345", BAR_POSTNET, 94, 1, 1);
    EXPECT_EQ(low.result, 0);
    EXPECT_EQ(low.rec.DrawingCalls(), 0);
}

TEST(Rm4scc, CheckAcceptsUpperCaseLettersAndDigits) {
    struct Case {
        std::string text;
        int expected;
    };
    const Case cases[] = {
        {"", 1},
        {"SN34RD1A", 1},
        {"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ", 1},
        {"sn34rd1a", 0},  // refused, not converted
        {"SN34 RD1A", 0},
        {"SN34-RD1A", 0},
        {"\xC4", 0},
        {std::string(255, 'Z'), 1},
        {std::string(256, 'Z'), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        for (int addCheck : {0, 1})
            EXPECT_EQ(Rm4sccCheck(c.text.c_str(), BAR_RM4SCC, addCheck), c.expected);
    }
    EXPECT_EQ(Rm4sccCheck(nullptr, BAR_RM4SCC, 0), 0);
    EXPECT_EQ(qmtest::Draw("sn34rd1a", BAR_RM4SCC, 1000, 50, 1).rec.DrawingCalls(), 0);
}

// Hand-worked row and column sums modulo 6.
TEST(Rm4scc, CheckCharacter) {
    struct Case {
        const char *text;
        const char *expected;
    };
    const Case cases[] = {
        {"SN34RD1A", "SN34RD1AK"},  // rows 22, columns 33: row 3, column 2
        {"", "Z"},                  // both sums 0: row 5, column 5
        {"0", "00"},                // 1 and 1
        {"Z", "ZZ"},                // 6 and 6
        {"ZZ", "ZZZ"},              // 12 and 12: row 5, column 5 again
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        char work[BAR_WORK_SIZE] = {};
        std::strcpy(work, c.text);
        Rm4sccAppendCheck(work);
        EXPECT_STREQ(work, c.expected);
    }
}

// The published RM4SCC states: start an ascender, stop a full bar, '0'
// tracker tracker full full, '1' tracker descender ascender full, 'Z'
// full full tracker tracker.
TEST(Rm4scc, SymbolsShowThePublishedStates) {
    struct Case {
        const char *text;
        int addCheck;
        const char *states;
    };
    const Case cases[] = {
        {"", 0, "AF"},
        {"", 1,
         "A"
         "FFTT"
         "F"},
        {"01", 0,
         "A"
         "TTFF"
         "TDAF"
         "F"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const int width = qmtest::SymbolWidth(c.text, BAR_RM4SCC, c.addCheck);
        EXPECT_EQ(width, 2 + 8 * static_cast<int>(std::strlen(c.states) - 2) / 4 + 1);
        qmtest::Drawing drawing = qmtest::Draw(c.text, BAR_RM4SCC, width, 50, c.addCheck);
        ASSERT_EQ(drawing.result, 1);
        EXPECT_EQ(Rm4sccStates(drawing.rec, 0, 10), c.states);
        for (const Rect &bar : drawing.rec.Bars()) EXPECT_EQ(bar.right - bar.left, 1);
    }
    EXPECT_EQ(qmtest::SymbolWidth("SN34RD1A", BAR_RM4SCC, 1), 75);
    // Element widths play no part.
    EXPECT_EQ(qmtest::SymbolWidth("SN34RD1A", BAR_RM4SCC, 1, 2, 5), 75);
}

// Fifths e = r / 5, the bars starting (r mod e) / 2 below the top reserve.
TEST(Rm4scc, HeightsComeFromTheRoomBetweenTheReserves) {
    struct Case {
        int height, textPos;
        int top, e;
    };
    const Case cases[] = {
        {27, BAR_TEXT_NONE, 1, 5},    // r = 27: 1 unit below the top
        {37, BAR_TEXT_ABOVE, 11, 5},  // the same under a text of 10
        {37, BAR_TEXT_BELOW, 1, 5},  {50, BAR_TEXT_NONE, 0, 10}, {9, BAR_TEXT_NONE, 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.height) + " pos " + std::to_string(c.textPos));
        qmtest::Drawing drawing = qmtest::Draw("01", BAR_RM4SCC, 19, c.height, 0, c.textPos);
        ASSERT_EQ(drawing.result, 1);
        EXPECT_EQ(Rm4sccStates(drawing.rec, c.top, c.e), "ATTFFTDAFF");
    }
    qmtest::Drawing low = qmtest::Draw("01", BAR_RM4SCC, 19, 4, 0);
    EXPECT_EQ(low.result, 0);
    EXPECT_EQ(low.rec.DrawingCalls(), 0);
}

// No decoder reads these codes; in every orientation the drawing must be
// the drawing at 0 turned.
TEST(PostalCodes, DrawnTheSameInEveryOrientation) {
    struct Case {
        const char *text;
        DWORD mask;
    };
    const Case cases[] = {{"12345", BAR_POSTNET}, {"SN34RD1A", BAR_RM4SCC}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(qmtest::OrientationsNotTurnedAlike(c.text, c.mask), std::vector<int>{});
    }
}

// Registry order decides between rows that accept the same text: RM4SCC,
// then Postnet, then MSI.
TEST(PostalCodes, TypeDetection) {
    EXPECT_EQ(BarCodeType("12345", BAR_RM4SCC | BAR_POSTNET | BAR_MSI, 0), BAR_RM4SCC);
    EXPECT_EQ(BarCodeType("12345", BAR_POSTNET | BAR_MSI, 0), BAR_POSTNET);
    EXPECT_EQ(BarCodeType("1234", BAR_POSTNET | BAR_MSI, 0), BAR_MSI);
    EXPECT_EQ(BarCodeType("AB12", BAR_POSTNET | BAR_MSI | BAR_RM4SCC, 1), BAR_RM4SCC);
}

}  // namespace
