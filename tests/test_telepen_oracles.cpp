// Telepen against an independent encoder (zint); no real decoder reads it.
#include <gtest/gtest.h>

#include <string>

#include "oracles/zint_oracle.h"
#include "quillmark.h"
#include "support/recording_dc.h"

namespace {

namespace zint = qmtest::zint;

using qmtest::SymbolModules;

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
        const std::string theirs = qmtest::ZintModules(zint::kTelepen, text);
        ASSERT_FALSE(theirs.empty());
        EXPECT_EQ(SymbolModules(text.c_str(), BAR_TELEPEN, 1), theirs);
    }
    // Byte 1 is not drawn as 'A': a reader would see other data.
    EXPECT_NE(SymbolModules("\x01", BAR_TELEPEN), SymbolModules("A", BAR_TELEPEN));
}

}  // namespace
