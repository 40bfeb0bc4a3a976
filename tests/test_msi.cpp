// MSI.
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
#include "symbologies/msi.h"

namespace {

using qmtest::AfterAppendCheck;
using qmtest::SymbolModules;
using qmtest::SymbolWidth;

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
        EXPECT_EQ(AfterAppendCheck(MsiAppendCheck, c.text), c.expected);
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

TEST(Msi, BarsFillTheRoomBetweenTheReserves) {
    qmtest::Drawing drawing = qmtest::Draw("1", BAR_MSI, 100, 60, 0, BAR_TEXT_BELOW);
    ASSERT_NE(drawing.result, 0);
    for (const qmtest::Rect &bar : drawing.rec.Bars()) {
        EXPECT_EQ(bar.top, 0);
        EXPECT_EQ(bar.bottom, 50);  // the text height of 10 reserved below
    }
}

// No decoder reads MSI; in every orientation the drawing must be the
// drawing at 0 turned.
TEST(Msi, DrawnTheSameInEveryOrientation) {
    EXPECT_EQ(qmtest::OrientationsNotTurnedAlike("1234", BAR_MSI), std::vector<int>{});
}

}  // namespace
