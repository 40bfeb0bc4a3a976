// MSI and Telepen-A.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "api/registry.h"
#include "engine/context.h"
#include "quillmark.h"
#include "support/raster.h"
#include "support/recording_dc.h"
#include "support/rotate.h"
#include "support/zint_oracle.h"
#include "symbologies/msi_telepen.h"

namespace {

using qmtest::SymbolModules;
using qmtest::SymbolWidth;

constexpr int kZintMsi = 47;
constexpr int kZintMsiMod10 = 1;  // zint's option_2 for one modulo 10 digit
constexpr int kZintTelepen = 32;

std::string AppendCheck(void (*appendCheck)(char *), const std::string &text) {
    char work[BAR_WORK_SIZE] = {};
    std::memcpy(work, text.data(), text.size());
    appendCheck(work);
    return work;
}

// One Telepen character as modules, from its printed 16-bit pattern.
std::string Word(unsigned pattern) {
    std::string out;
    for (int k = 15; k >= 0; --k) out += ((pattern >> k) & 1u) != 0 ? '1' : '0';
    return out;
}

TEST(Msi, CheckAcceptsAnyDigitString) {
    EXPECT_EQ(MsiCheck("", BAR_MSI, 0), 1);
    EXPECT_EQ(MsiCheck("0123456789", BAR_MSI, 1), 1);
    EXPECT_EQ(MsiCheck("12 3", BAR_MSI, 0), 0);
    EXPECT_EQ(MsiCheck("12a", BAR_MSI, 0), 0);
    EXPECT_EQ(MsiCheck("1\xB2", BAR_MSI, 0), 0);
    EXPECT_EQ(MsiCheck(nullptr, BAR_MSI, 0), 0);
}

// The published modulo 10 rule: the digits in odd positions from the right
// form a number that is doubled; its digit sum and the other digits add up.
TEST(Msi, CheckDigitIsAnchoredAtTheRightmostDigit) {
    struct Case {
        const char *text;
        const char *expected;
    };
    const Case cases[] = {
        {"1234567", "12345674"},  // 2 x 1357 = 2714: 14, with 2 + 4 + 6 = 26
        {"1234", "12344"},        // 2 x 24 = 48: 12, with 1 + 3 = 16
        {"12345", "123455"},      // 2 x 135 = 270: 9, with 2 + 4 = 15
        {"", "0"},
        {"7", "75"},  // 2 x 7 = 14: 5
        // 40 digits: 2 x 24680...24680 has the digit sum 4 x 22, with
        // 4 x 25 the sum is 188.
        {"1234567890123456789012345678901234567890", "12345678901234567890123456789012345678902"},
        // 41 nines: 2 x 99...9 (21 nines) = 199...98, digit sum 9 x 21, and
        // 20 x 9 more: 369.
        {"99999999999999999999999999999999999999999", "999999999999999999999999999999999999999991"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(AppendCheck(MsiAppendCheck, c.text), c.expected);
    }
}

TEST(Msi, WidthAndPatternsAtDefaultWidths) {
    EXPECT_EQ(SymbolWidth("1234", BAR_MSI, 1), 89);  // 12344: 22 bits of 4 modules, and 1
    EXPECT_EQ(SymbolWidth("", BAR_MSI, 0), 9);
    EXPECT_EQ(SymbolWidth("1234", BAR_MSI, 0, 2, 5), 18 * 7 + 2);
    // Hand-worked: start bit 1 (wide bar, narrow space), the four bits of
    // 0, then the stop bits 0 0 without the last space.
    const std::string one = "1110", zero = "1000";
    EXPECT_EQ(SymbolModules("", BAR_MSI, 1), one + zero + zero + zero + zero + zero + "1");
}

// zint draws MSI at narrow 1, wide 2, with the published modulo 10 digit.
TEST(Msi, MatchesAnIndependentEncoder) {
    struct Case {
        const char *text;
        int addCheck;
    };
    const Case cases[] = {
        {"1234", 0},       {"1234", 1},    {"12345", 1},
        {"0123456789", 1}, {"1234567", 1}, {"1234567890123456789012345678901234567890", 1},
        {"9", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " check " + std::to_string(c.addCheck));
        const std::string theirs =
            qmtest::ZintModules(kZintMsi, c.text, c.addCheck != 0 ? kZintMsiMod10 : 0);
        ASSERT_FALSE(theirs.empty());
        EXPECT_EQ(SymbolModules(c.text, BAR_MSI, c.addCheck, 1, 2), theirs);
    }
}

TEST(Msi, BarsFillTheRoomBetweenTheReserves) {
    qmtest::Drawing drawing = qmtest::Draw("1", BAR_MSI, 100, 60, 0, BAR_TEXT_BELOW);
    ASSERT_NE(drawing.result, 0);
    for (const qmtest::Rect &bar : drawing.rec.Bars()) {
        EXPECT_EQ(bar.top, 0);
        EXPECT_EQ(bar.bottom, 50);  // the text height of 10 reserved below
    }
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
        EXPECT_EQ(AppendCheck(TelepenAppendCheck, c.text), c.expected);
    }
    // The longest working text still has room for its check character.
    const std::string longest(254, 'z');  // 254 x 122 = 30988 = 244 x 127
    EXPECT_EQ(AppendCheck(TelepenAppendCheck, longest), longest + '\x7F');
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

// zint always appends the check character, so it is compared with ours
// appended; control characters have patterns of their own.
TEST(Telepen, MatchesAnIndependentEncoder) {
    const std::string cases[] = {
        "ABC",
        "Telepen-A 2024",
        "\x01",
        "\x01"
        "A",
        "\x1F_\x7F",
        " !\"#$%&'()*+,-./0123456789",
        ":;<=>?@ABCDEFGHIJKLMNOPQRST",
        "UVWXYZ[\\]^_`",
        "abcdefghijklmnopqrstuvwxyz{|}~",
    };
    for (const std::string &text : cases) {
        SCOPED_TRACE(text);
        const std::string theirs = qmtest::ZintModules(kZintTelepen, text);
        ASSERT_FALSE(theirs.empty());
        EXPECT_EQ(SymbolModules(text.c_str(), BAR_TELEPEN, 1), theirs);
    }
    // Byte 1 is not drawn as 'A': a reader would see other data.
    EXPECT_NE(SymbolModules("\x01", BAR_TELEPEN), SymbolModules("A", BAR_TELEPEN));
}

// No decoder reads MSI or Telepen; in every orientation the drawing must be the
// drawing at 0 turned.
TEST(MsiTelepen, DrawnTheSameInEveryOrientation) {
    struct Case {
        const char *text;
        DWORD mask;
    };
    const Case cases[] = {{"1234", BAR_MSI}, {"ABC", BAR_TELEPEN}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(qmtest::OrientationsNotTurnedAlike(c.text, c.mask), std::vector<int>{});
    }
}

// Registry order decides between rows that accept the same text: MSI,
// then Code 11, then Telepen-A.
TEST(MsiTelepen, TypeDetection) {
    const DWORD all = BAR_MSI | BAR_CODE11 | BAR_TELEPEN;
    EXPECT_EQ(BarCodeType("1234", all, 0), BAR_MSI);
    EXPECT_EQ(BarCodeType("12-34", all, 0), BAR_CODE11);
    EXPECT_EQ(BarCodeType("12 34", all, 0), BAR_TELEPEN);
    EXPECT_EQ(BarCodeType("12\x80", all, 0), 0u);
}

}  // namespace
