// Code 11.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "api/registry.h"
#include "engine/context.h"
#include "quillmark.h"
#include "support/bare_context.h"
#include "support/raster.h"
#include "support/recording_dc.h"
#include "support/rotate.h"
#include "symbologies/code11.h"

namespace {

using qmtest::SymbolModules;
using qmtest::SymbolWidth;

// Narrow/wide elements at narrow 1, wide 3, and the space after them.
std::string Modules(const char *elements) {
    std::string out;
    for (int k = 0; elements[k] != '\0'; ++k) {
        out += std::string(elements[k] == 'w' ? 3 : 1, k % 2 == 0 ? '1' : '0');
    }
    return out + "0";
}

// The USS Code 11 character table as printed; each character drawn alone
// must sit between two start/stop characters (n n w w n).
TEST(Code11, CharacterPatternsAreThePublishedOnes) {
    const char *published[11] = {"nnnnw", "wnnnw", "nwnnw", "wwnnn", "nnwnw", "wnwnn",
                                 "nwwnn", "nnnww", "wnnwn", "wnnnn", "nnwnn"};
    const std::string frame = Modules("nnwwn");
    for (int i = 0; i < 11; ++i) {
        const std::string text(1, "0123456789-"[i]);
        SCOPED_TRACE(text);
        EXPECT_EQ(SymbolModules(text.c_str(), BAR_CODE11), frame + Modules(published[i]) + frame);
    }
}

TEST(Code11, CheckAcceptsDigitsAndDashOnly) {
    struct Case {
        const char *text;
        int expected;
    };
    const Case cases[] = {
        {"", 1},     {"0123456789-", 1}, {"--", 1}, {"12 3", 0},
        {"12.3", 0}, {"12a", 0},         {"A", 0},  {"1\xB2", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        for (int addCheck : {0, 1})
            EXPECT_EQ(Code11Check(c.text, BAR_CODE11, addCheck), c.expected);
    }
    EXPECT_EQ(Code11Check(nullptr, BAR_CODE11, 0), 0);
}

// Hand-worked weighted sums modulo 11: C weights 1 to 10 from the right,
// K weights 1 to 9 over the text with C.
TEST(Code11, CheckCharactersCAndKFollowTheirWeightCycles) {
    struct Case {
        const char *text;
        const char *expected;
    };
    const Case cases[] = {
        {"123-45", "123-4552"},            // C 71 -> 5, K 101 -> 2
        {"", "00"},                        // both sums 0
        {"12345678901", "123456789014-"},  // C wraps at 11 characters, K gives 10: '-'
        {"123456789", "12345678903"},      // K wraps at 9 characters
        {"-", "--8"},                      // C 10 is '-'; K 10 + 2 * 10 = 30 -> 8
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        char work[BAR_WORK_SIZE] = {};
        std::strcpy(work, c.text);
        Code11AppendCheck(work);
        EXPECT_STREQ(work, c.expected);
    }
}

TEST(Code11, WidthCountsEveryCharacterWithStartAndStop) {
    struct Case {
        const char *text;
        int addCheck, narrow, wide;
        int expected;
    };
    const Case cases[] = {
        {"", 0, 0, 0, 20},  // start and stop: 4 wide, 8 narrow
        {"", 0, 1, 2, 16},
        {"123-45", 0, 0, 0, 78},  // 15 wide, 33 narrow
        {"123-45", 0, 2, 5, 15 * 5 + 33 * 2},
        {"", 1, 0, 0, 20 + 2 * 8},  // 0 and 0: one wide element each
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SymbolWidth(c.text, BAR_CODE11, c.addCheck, c.narrow, c.wide), c.expected);
    }
}

// The width measured is the extent drawn, whatever the element widths.
TEST(Code11, DrawCoversExactlyTheMeasuredWidth) {
    for (const auto &[narrow, wide] : {std::pair{1, 3}, std::pair{1, 2}, std::pair{2, 7}}) {
        SCOPED_TRACE(std::to_string(narrow) + ":" + std::to_string(wide));
        qmtest::RecordingDC rec;
        BarContext ctx = qmtest::BareContext(rec);
        ctx.nNarrow = narrow;
        ctx.nWide = wide;
        char text[BAR_WORK_SIZE] = "0123456789-";
        Code11AppendCheck(text);
        EXPECT_EQ(Code11Draw(&ctx, text), 1);
        EXPECT_EQ(ctx.nCursor, SymbolWidth(text, BAR_CODE11, 0, narrow, wide));
        EXPECT_EQ(rec.Bars().back().right, ctx.nCursor - narrow);
    }
}

// No decoder reads Code 11; in every orientation the drawing must be the
// drawing at 0 turned.
TEST(Code11, DrawnTheSameInEveryOrientation) {
    struct Case {
        const char *text;
        DWORD mask;
    };
    const Case cases[] = {{"123-45", BAR_CODE11}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(qmtest::OrientationsNotTurnedAlike(c.text, c.mask), std::vector<int>{});
    }
}

}  // namespace
