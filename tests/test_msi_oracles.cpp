// MSI against an independent encoder (zint); no real decoder reads it.
#include <gtest/gtest.h>

#include <string>

#include "oracles/zint_oracle.h"
#include "quillmark.h"
#include "support/recording_dc.h"

namespace {

namespace zint = qmtest::zint;

using qmtest::SymbolModules;

constexpr int kZintMsiMod10 = 1;  // zint's option_2 for one modulo 10 digit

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
            qmtest::ZintModules(zint::kMsi, c.text, c.addCheck != 0 ? kZintMsiMod10 : 0);
        ASSERT_FALSE(theirs.empty());
        EXPECT_EQ(SymbolModules(c.text, BAR_MSI, c.addCheck, 1, 2), theirs);
    }
}

}  // namespace
