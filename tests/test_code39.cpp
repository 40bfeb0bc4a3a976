// Code 39, Code 39 extended and PZN.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "api/registry.h"
#include "engine/context.h"
#include "quillmark.h"
#include "support/bare_context.h"
#include "support/recording_dc.h"
#include "support/working_copy.h"
#include "symbologies/code39.h"

namespace {

using qmtest::SymbolModules;
using qmtest::SymbolWidth;

using qmtest::AfterAppendCheck;

// ISO/IEC 16388 prints '*' as n w n n w n w n n and 'A' as w n n n n w n n w;
// at the default 1:3 the symbol for A is start, gap, A, gap, stop.
TEST(Code39, PublishedPatternsAtTheDefaultRatio) {
    auto widths = [](const char *elements) {
        std::string modules;
        bool bar = true;
        for (const char *e = elements; *e != '\0'; ++e, bar = !bar) {
            modules += std::string(*e == 'w' ? 3 : 1, bar ? '1' : '0');
        }
        return modules;
    };
    const std::string star = widths("nwnnwnwnn");
    const std::string a = widths("wnnnnwnnw");
    EXPECT_EQ(SymbolModules("A", BAR_CODE39), star + "0" + a + "0" + star);
}

TEST(Code39, CheckCharacterIsTheModulo43SumOfPositions) {
    struct Case {
        const char *text;
        const char *expected;
    };
    // Hand-worked from the character values of ISO/IEC 16388.
    const Case cases[] = {
        {"CODE39", "CODE39W"},  // 12 + 24 + 13 + 14 + 3 + 9 = 75, 75 mod 43 = 32
        {"", "0"},
        {"%", "%%"},    // 42
        {"%%", "%%+"},  // 84 mod 43 = 41
        {"Z-", "Z-S"},  // 35 + 36 = 71, 71 mod 43 = 28
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(AfterAppendCheck(Code39AppendCheck, c.text), c.expected);
    }
}

TEST(Code39, CheckRefusesEveryCharacterOutsideTheSet) {
    for (int byte = 1; byte < 256; ++byte) {
        const char text[] = {'A', static_cast<char>(byte), 'B', '\0'};
        const bool inSet = std::strchr("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%",
                                       static_cast<char>(byte)) != nullptr;
        SCOPED_TRACE(byte);
        EXPECT_EQ(Code39Check(text, BAR_CODE39, 0), inSet ? 1 : 0);
    }
    EXPECT_EQ(Code39Check("", BAR_CODE39, 0), 1);
    EXPECT_EQ(Code39Check(std::string(255, 'A').c_str(), BAR_CODE39, 1), 1);
    EXPECT_EQ(Code39Check(std::string(256, 'A').c_str(), BAR_CODE39, 0), 0);
}

TEST(Code39, WidthCountsWideAndNarrowElements) {
    struct Case {
        const char *text;
        DWORD mask;
        int addCheck, narrow, wide;
        int expected;
    };
    const Case cases[] = {
        {"", BAR_CODE39, 0, 0, 0, 6 * 3 + 13},  // start and stop only
        {"", BAR_CODE39, 1, 0, 0, 9 * 3 + 20},  // with the check character 0
        {"AB", BAR_CODE39, 0, 2, 5, 12 * 5 + 27 * 2},
        {"ab", BAR_CODE39_EXT, 0, 0, 0, 18 * 3 + 41},   // four characters once expanded
        {"PZN-123456", BAR_PZN, 1, 0, 0, 30 * 3 + 69},  // '-' and seven digits
        {"PZN-1234562", BAR_PZN, 0, 2, 4, 30 * 4 + 69 * 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.mask));
        EXPECT_EQ(SymbolWidth(c.text, c.mask, c.addCheck, c.narrow, c.wide), c.expected);
    }
}

TEST(Code39, DrawStartsAtTheCursorAndMovesItOn) {
    qmtest::RecordingDC rec;
    BarContext ctx = qmtest::BareContext(rec);
    ctx.nNarrow = 1;
    ctx.nWide = 3;
    ctx.nCursor = 9;
    char text[] = "A";
    EXPECT_EQ(Code39Draw(&ctx, text), 1);
    EXPECT_EQ(rec.Bars().front().left, 9);
    EXPECT_EQ(rec.Bars().back().right, 9 + SymbolWidth(text, BAR_CODE39, 0, 1, 3));
    // Past the stop character and the gap after it.
    EXPECT_EQ(ctx.nCursor, 9 + SymbolWidth(text, BAR_CODE39, 0, 1, 3) + 1);
    // Nine elements and the gap after them.
    EXPECT_EQ(Code39DrawChar(&ctx, 0x094, 0), 3 * 3 + 6 + 1);
}

// The full-ASCII pairs of ISO/IEC 16388's full-ASCII table, a few from each
// group, ':' and '@' with the pairs readers expand them to.
TEST(FullAsciiExpand, GivesThePublishedPairs) {
    struct Case {
        const char *text;
        const char *expected;
    };
    const Case cases[] = {
        {"AZ09 -.", "AZ09 -."},
        {"!", "/A"},
        {",", "/L"},
        {"/", "/O"},
        {"*", "/J"},
        {"$%+", "/D/E/K"},
        {":", "/Z"},
        {"@", "%V"},
        {"\x01\x1A", "$A$Z"},
        {"az", "+A+Z"},
        {";<=>?", "%F%G%H%I%J"},
        {"[\\]^_", "%K%L%M%N%O"},
        {"`", "%W"},
        {"{|}~\x7F", "%P%Q%R%S%T"},
        {"\x1B\x1C\x1D\x1E\x1F", "%A%B%C%D%E"},
        {"", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        char out[64];
        const size_t length = FullAsciiExpand(out, sizeof out, c.text, {'$', '%', '/', '+'});
        EXPECT_STREQ(out, c.expected);
        EXPECT_EQ(length, std::strlen(c.expected));
    }
}

TEST(FullAsciiExpand, UsesTheShiftCharactersItIsGiven) {
    char out[16];
    FullAsciiExpand(out, sizeof out, "\x01;!a", {'1', '2', '3', '4'});
    EXPECT_STREQ(out, "1A2F3A4A");
}

TEST(FullAsciiExpand, NeverSplitsAPairOrOverrunsItsBuffer) {
    char out[6];
    std::memset(out, 'x', sizeof out);
    EXPECT_EQ(FullAsciiExpand(out, 4, "aaa", {'$', '%', '/', '+'}), 2u);
    EXPECT_STREQ(out, "+A");
    EXPECT_EQ(out[4], 'x');
    EXPECT_EQ(FullAsciiExpand(out, 4, "ABCDE", {'$', '%', '/', '+'}), 3u);
    EXPECT_STREQ(out, "ABC");
}

TEST(Code39Ext, AppendCheckStoresTheExpansion) {
    // '+' is 41 and 'A' 10: 51 mod 43 = 8.
    EXPECT_EQ(AfterAppendCheck(Code39ExtAppendCheck, "a"), "+A8");
    EXPECT_EQ(AfterAppendCheck(Code39ExtAppendCheck, ""), "0");
    // The longest text fills the working copy to 256 bytes and no further.
    char work[BAR_WORK_SIZE];
    std::memset(work, 'q', sizeof work);
    std::memset(work, 'a', 127);
    work[127] = '\0';
    Code39ExtAppendCheck(work);
    EXPECT_EQ(work[0], '+');
    EXPECT_EQ(std::strlen(work), 255u);
    EXPECT_EQ(work[256], 'q');
}

TEST(Code39Ext, ExpandedAndPlainTextsDrawTheSameBars) {
    // With the check the bars show '*', '+', 'A', '8', '*'.
    EXPECT_EQ(SymbolModules("a", BAR_CODE39_EXT, 1), SymbolModules("+A8", BAR_CODE39));
    EXPECT_EQ(SymbolModules("a", BAR_CODE39_EXT, 0), SymbolModules("+A", BAR_CODE39));
}

TEST(Code39Ext, CheckTakesSevenBitTextsUpTo127Characters) {
    struct Case {
        std::string text;
        int expected;
    };
    const Case cases[] = {
        {"", 1},
        {"*a:@", 1},
        {std::string(127, 'a'), 1},
        {std::string(128, 'A'), 0},
        {"abc\x7F", 1},
        {"abc\x80", 0},
        {"\377abc", 0},
        {"\xE4", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.size());
        EXPECT_EQ(Code39ExtCheck(c.text.c_str(), BAR_CODE39_EXT, 0), c.expected);
    }
}

TEST(Code39Ext, LineShowsTheCallersTextNotTheExpansion) {
    qmtest::Drawing drawing = qmtest::Draw("a", BAR_CODE39_EXT, 2000, 100, 1, BAR_TEXT_BELOW);
    ASSERT_NE(drawing.result, 0);
    const auto texts = drawing.rec.Of(qmtest::Call::kTextOut);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "a");
}

TEST(Pzn, CheckWantsThePrefixSixDigitsAndTheRightCheckDigit) {
    struct Case {
        const char *text;
        int addCheck;
        int expected;
    };
    const Case cases[] = {
        {"PZN-123456", 1, 1},
        {"PZN-1234562", 0, 1},
        {"pzn-1234562", 0, 1},
        {"Pzn-123456", 1, 1},
        {"PZN-1234568", 0, 0},
        {"PZN-1234562", 1, 0},
        {"PZN-123456", 0, 0},
        {"PZN-12345", 1, 0},
        {"PZN-123 56", 1, 0},
        {"PZN 123456", 1, 0},
        {"PZN123456", 1, 0},
        {"PZ", 1, 0},
        {"", 0, 0},
        {"PZN-", 1, 0},
        {"PZN-000003", 1, 0},
        {"PZN-0000030", 0, 0},
        {"PZN-12345621", 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " add " + std::to_string(c.addCheck));
        EXPECT_EQ(PznCheck(c.text, BAR_PZN, c.addCheck), c.expected);
    }
    EXPECT_EQ(AfterAppendCheck(PznAppendCheck, "PZN-123456"), "PZN-1234562");
}

// Registry order: a PZN text is a PZN before it is Code 39 extended.
TEST(Pzn, WinsTypeDetectionOverTheOtherCode39Rows) {
    const DWORD all = BAR_PZN | BAR_CODE39 | BAR_CODE39_EXT;
    EXPECT_EQ(BarCodeType("PZN-1234562", all, 0), BAR_PZN);
    EXPECT_EQ(BarCodeType("PZN-1234568", all, 0), BAR_CODE39);
    EXPECT_EQ(BarCodeType("pzn-1234568", all, 0), BAR_CODE39_EXT);
}

}  // namespace
