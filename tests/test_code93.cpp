// Code 93 and Code 93 extended.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/context.h"
#include "quillmark.h"
#include "support/bare_context.h"
#include "support/recording_dc.h"
#include "support/working_copy.h"
#include "symbologies/code39.h"
#include "symbologies/code93.h"

namespace {

using qmtest::SymbolModules;
using qmtest::SymbolWidth;

const std::string kDollar = "\xA4";
const std::string kPercent = "\xAF";
const std::string kSlash = "\xAB";
const std::string kPlus = "\xA5";

using qmtest::AfterAppendCheck;

// AIM USS Code 93 prints '$' as 3 2 1 1 1 1, '/' 1 1 2 1 3 1, '+' 1 1 3 1 2 1,
// '%' 2 1 1 1 3 1 and the start 1 1 1 1 4 1: checked as runs after the start,
// before the two check characters that every symbol carries.
TEST(Code93, PublishedPatternsOfTheCharactersZintShifts) {
    struct Case {
        const char *text;
        const char *runs;
    };
    const Case cases[] = {
        {"$", "3 2 1 1 1 1"},
        {"/", "1 1 2 1 3 1"},
        {"+", "1 1 3 1 2 1"},
        {"%", "2 1 1 1 3 1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const std::string modules = SymbolModules(c.text, BAR_CODE93);
        ASSERT_EQ(modules.size(), 46u);
        EXPECT_EQ(qmtest::Runs(modules.substr(0, 9)), "1 1 1 1 4 1");
        EXPECT_EQ(qmtest::Runs(modules.substr(9, 9)), c.runs);
        EXPECT_EQ(qmtest::Runs(modules.substr(36)), "1 1 1 1 4 1 1");
    }
}

TEST(Code93, CheckCharactersUseWeightCycles20And15) {
    struct Case {
        std::string text;
        std::string expected;
    };
    // Hand-worked from the character values of AIM USS Code 93.
    const Case cases[] = {
        {"TEST93", "TEST93+6"},  // C: 464 mod 47 = 41; K: 617 mod 47 = 6
        {"", "00"},
        // The cycles wrap from the 21st character for C and the 16th for K.
        {"ABCDEFGHIJKLMNOPQRSTU", "ABCDEFGHIJKLMNOPQRSTUVM"},
        {"123456789012345", "1234567890123450" + kSlash},
        // A shift byte counts with its own value: 46 x 1 = 46 for C, then
        // 46 x 2 + 46 = 138, 138 mod 47 = 44 for K.
        {kPlus, kPlus + kPlus + kPercent},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(AfterAppendCheck(Code93AppendCheck, c.text), c.expected);
    }
}

TEST(Code93, CheckTakesTheCharsetAndTheFourShiftBytes) {
    for (int byte = 1; byte < 256; ++byte) {
        const char text[] = {'A', static_cast<char>(byte), '\0'};
        const bool inSet =
            std::strchr("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%\xA4\xAF\xAB\xA5",
                        static_cast<char>(byte)) != nullptr;
        SCOPED_TRACE(byte);
        EXPECT_EQ(Code93Check(text, BAR_CODE93, 0), inSet ? 1 : 0);
    }
    EXPECT_EQ(Code93Check("", BAR_CODE93, 0), 1);
    EXPECT_EQ(Code93Check(std::string(255, '0').c_str(), BAR_CODE93, 0), 1);
    EXPECT_EQ(Code93Check(std::string(256, '0').c_str(), BAR_CODE93, 0), 0);
    // The extended row takes seven-bit text only.
    EXPECT_EQ(Code93ExtCheck(kPlus.c_str(), BAR_CODE93_EXT, 0), 0);
    EXPECT_EQ(Code93ExtCheck("a:@\x7F", BAR_CODE93_EXT, 0), 1);
    EXPECT_EQ(Code93ExtCheck(std::string(127, 'a').c_str(), BAR_CODE93_EXT, 0), 1);
    EXPECT_EQ(Code93ExtCheck(std::string(128, 'A').c_str(), BAR_CODE93_EXT, 0), 0);
}

// Start, data, C, K and stop of nine modules each and the termination bar,
// with or without bAddCheck: the symbology requires both check characters.
TEST(Code93, WidthIsNineModulesACharacterWhateverTheElementWidths) {
    struct Case {
        const char *text;
        DWORD mask;
        int addCheck, narrow, wide;
        int expected;
    };
    const Case cases[] = {
        {"", BAR_CODE93, 0, 0, 0, 37},       {"", BAR_CODE93, 1, 0, 0, 37},
        {"TEST93", BAR_CODE93, 0, 2, 7, 91}, {"TEST93", BAR_CODE93, 1, 0, 0, 91},
        {"a", BAR_CODE93_EXT, 1, 0, 0, 55},  // shift, A, C, K
        {"a", BAR_CODE93_EXT, 0, 3, 9, 55},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.mask));
        EXPECT_EQ(SymbolWidth(c.text, c.mask, c.addCheck, c.narrow, c.wide), c.expected);
    }
}

TEST(Code93Ext, AppendCheckStoresTheExpansion) {
    struct Case {
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        // (+) is 46, A 10: C = 46 x 2 + 10 = 102, 102 mod 47 = 8; K = 46 x 3
        // + 10 x 2 + 8 = 166, 166 mod 47 = 25 'P'.
        {"a", kPlus + "A8P"},
        {"", "00"},
        // (/) is 45, Z 35, (%) 44, V 31: C = 45 x 4 + 35 x 3 + 44 x 2 + 31 =
        // 404, 404 mod 47 = 28 'S'; K = 45 x 5 + 35 x 4 + 44 x 3 + 31 x 2 +
        // 28 = 587, 587 mod 47 = 23 'N'.
        {":@", kSlash + "Z" + kPercent + "VSN"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(AfterAppendCheck(Code93ExtAppendCheck, c.text), c.expected);
    }
    // The longest text fills the working copy to 257 bytes and no further.
    char work[BAR_WORK_SIZE];
    std::memset(work, 'q', sizeof work);
    std::memset(work, 'a', 127);
    work[127] = '\0';
    Code93ExtAppendCheck(work);
    EXPECT_EQ(std::strlen(work), 256u);
    EXPECT_EQ(work[257], 'q');
}

TEST(Code93Ext, ExpandedAndPlainTextsDrawTheSameBars) {
    EXPECT_EQ(SymbolModules("a$", BAR_CODE93_EXT, 0),
              SymbolModules((kPlus + "A" + kSlash + "D").c_str(), BAR_CODE93));
    EXPECT_EQ(SymbolModules("a", BAR_CODE93_EXT, 1),
              SymbolModules((kPlus + "A").c_str(), BAR_CODE93));
    // The check characters come whatever bAddCheck says.
    EXPECT_EQ(SymbolModules("a", BAR_CODE93_EXT, 0), SymbolModules("a", BAR_CODE93_EXT, 1));
    EXPECT_EQ(SymbolModules("TEST93", BAR_CODE93, 0), SymbolModules("TEST93", BAR_CODE93, 1));
}

TEST(Code93, DrawEndsWithTheTerminationBarAndMovesTheCursorPastIt) {
    qmtest::RecordingDC rec;
    BarContext ctx = qmtest::BareContext(rec);
    ctx.nCursor = 5;
    char text[] = "";
    EXPECT_EQ(Code93Draw(&ctx, text), 1);
    EXPECT_EQ(ctx.nCursor, 5 + 37);  // start, C, K, stop
    ASSERT_FALSE(rec.Bars().empty());
    EXPECT_EQ(rec.Bars().back().left, 5 + 36);
    EXPECT_EQ(rec.Bars().back().right, 5 + 37);
}

}  // namespace
