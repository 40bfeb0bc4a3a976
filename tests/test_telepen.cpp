// Telepen-A.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "api/registry.h"
#include "engine/context.h"
#include "quillmark.h"
#include "support/raster.h"
#include "support/recording_dc.h"
#include "support/rotate.h"
#include "support/working_copy.h"
#include "symbologies/telepen.h"

namespace {

using qmtest::AfterAppendCheck;
using qmtest::SymbolModules;
using qmtest::SymbolWidth;

// One Telepen character as modules, from its printed 16-bit pattern.
std::string Word(unsigned pattern) {
    std::string out;
    for (int k = 15; k >= 0; --k) out += ((pattern >> k) & 1u) != 0 ? '1' : '0';
    return out;
}

TEST(Telepen, CheckAcceptsUpTo255BytesFrom1To127) {
    struct Case {
        std::string text;
        int expected;
    };
    const Case cases[] = {
        {"", 1},
        {"\x01\x1F !~\x7F", 1},
        {std::string(255, 'A'), 1},
        {std::string(256, 'A'), 0},
        // Code 128's high bytes have no Telepen pattern.
        {"A\x80", 0},
        {"A\x81", 0},
        {"A\x84", 0},
        {"A\x86", 0},
        {"\xFF", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.size());
        for (int addCheck : {0, 1}) {
            EXPECT_EQ(TelepenCheck(c.text.c_str(), BAR_TELEPEN, addCheck), c.expected);
        }
    }
    EXPECT_EQ(TelepenCheck(nullptr, BAR_TELEPEN, 0), 0);
    qmtest::Drawing drawing = qmtest::Draw("AB\x80", BAR_TELEPEN, 1000, 60, 1);
    EXPECT_EQ(drawing.result, 0);
    EXPECT_EQ(drawing.rec.DrawingCalls(), 0);
}

// The check character makes the code sum a multiple of 127.
TEST(Telepen, CheckCharacter) {
    struct Case {
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"ABC", "ABC8"},       // 198: 56 is '8'
        {"", "\x7F"},          // 0: 127
        {"\x7F", "\x7F\x7F"},  // 127: 127 again, never 0
        {"\x01", "\x01~"},     // 1: 126 is '~'
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(AfterAppendCheck(TelepenAppendCheck, c.text), c.expected);
    }
    // The longest working text still has room for its check character.
    const std::string longest(254, 'z');  // 254 x 122 = 30988 = 244 x 127
    EXPECT_EQ(AfterAppendCheck(TelepenAppendCheck, longest), longest + '\x7F');
}

// Printed Telepen patterns of start ('_'), stop ('z') and the characters
// the code's examples give.
TEST(Telepen, SymbolsShowThePrintedPatterns) {
    const std::string start = Word(0xAAB8), stop = Word(0xE2AA);
    EXPECT_EQ(SymbolModules("", BAR_TELEPEN), start + stop);
    EXPECT_EQ(SymbolModules("", BAR_TELEPEN, 1), start + Word(0xAAAA) + stop);
    EXPECT_EQ(SymbolModules(";,", BAR_TELEPEN), start + Word(0xA8A2) + Word(0xEAE2) + stop);
    EXPECT_EQ(SymbolModules(" @", BAR_TELEPEN), start + Word(0xEEE2) + Word(0xEEEA) + stop);
    EXPECT_EQ(SymbolWidth("ABC", BAR_TELEPEN, 1), 96);
    // Each bar is drawn once: start and stop hold six bars each.
    EXPECT_EQ(qmtest::Draw("", BAR_TELEPEN, 32, 40).rec.Bars().size(), 12u);
    // Widths are fixed at 1 and 3 modules, whatever the caller sets.
    EXPECT_EQ(SymbolModules(";,", BAR_TELEPEN, 0, 2, 5), SymbolModules(";,", BAR_TELEPEN));
}

// No decoder reads Telepen; in every orientation the drawing must be the
// drawing at 0 turned.
TEST(Telepen, DrawnTheSameInEveryOrientation) {
    EXPECT_EQ(qmtest::OrientationsNotTurnedAlike("ABC", BAR_TELEPEN), std::vector<int>{});
}

// Registry order decides between rows that accept the same text: MSI,
// then Code 11, then Telepen-A.
TEST(Telepen, TypeDetection) {
    const DWORD all = BAR_MSI | BAR_CODE11 | BAR_TELEPEN;
    EXPECT_EQ(BarCodeType("1234", all, 0), BAR_MSI);
    EXPECT_EQ(BarCodeType("12-34", all, 0), BAR_CODE11);
    EXPECT_EQ(BarCodeType("12 34", all, 0), BAR_TELEPEN);
    EXPECT_EQ(BarCodeType("12\x80", all, 0), 0u);
}

}  // namespace
