// Code 11 against an independent encoder (zint); no real decoder reads it.
#include <gtest/gtest.h>

#include <string>

#include "oracles/zint_oracle.h"
#include "quillmark.h"
#include "support/recording_dc.h"

namespace {

namespace zint = qmtest::zint;

using qmtest::SymbolModules;

constexpr int kZintNoCheck = 2;  // zint's option_2: 0 adds C and K, 2 neither

// zint draws Code 11 at narrow 1, wide 2, with the same C and K.
TEST(Code11, MatchesAnIndependentEncoder) {
    struct Case {
        const char *text;
        int addCheck;
    };
    const Case cases[] = {
        {"123-45", 0},      {"123-45", 1},    {"0123456789-", 0},
        {"12345678901", 1}, {"123456789", 1}, {"9-9-9-9-9-9-9-9-9-9", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " check " + std::to_string(c.addCheck));
        const std::string theirs =
            qmtest::ZintModules(zint::kCode11, c.text, c.addCheck != 0 ? 0 : kZintNoCheck);
        ASSERT_FALSE(theirs.empty());
        // zint leaves out the space after the stop character.
        EXPECT_EQ(SymbolModules(c.text, BAR_CODE11, c.addCheck, 1, 2), theirs + "0");
    }
}

}  // namespace
