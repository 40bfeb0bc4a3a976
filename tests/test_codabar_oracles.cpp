// Codabar against an independent encoder (zint) and real decoders (ZXing,
// zbar).
#include <gtest/gtest.h>

#include <string>

#include "oracles/read_back.h"
#include "oracles/zint_oracle.h"
#include "quillmark.h"
#include "support/recording_dc.h"

namespace {

namespace zint = qmtest::zint;

using qmtest::SymbolModules;

// zint draws Codabar at narrow 1, wide 2, with the same modulo 16 check
// character in front of the stop.
TEST(Codabar, MatchesAnIndependentEncoder) {
    struct Case {
        const char *text;
        int addCheck;
    };
    const Case cases[] = {
        {"A1B", 0},      {"A37859B", 0}, {"A37859B", 1}, {"C0123456789D", 0},
        {"B-$:/.+A", 1}, {"D40156C", 1}, {"a1234b", 1},  // zint upper-cases too
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " check " + std::to_string(c.addCheck));
        const std::string theirs = qmtest::ZintModules(zint::kCodabar, c.text, c.addCheck);
        ASSERT_FALSE(theirs.empty());
        EXPECT_EQ(SymbolModules(c.text, BAR_CODABAR, c.addCheck, 1, 2), theirs);
    }
}

// Both real decoders read what was drawn in every orientation: zbar with
// the start and stop letters, ZXing without them.
TEST(Codabar, DecodesWithRealReaders) {
    struct Case {
        const char *text;
        int addCheck;
        const char *data;  // the symbol's characters as drawn
    };
    const Case cases[] = {
        {"A37859B", 0, "A37859B"},
        {"A37859B", 1, "A37859+B"},
        {"c0123456789d", 0, "C0123456789D"},
        {"B-$:/.+12A", 0, "B-$:/.+12A"},
    };
    for (const Case &c : cases) {
        const std::string data = c.data;
        qmtest::ExpectReadInEveryOrientation(c.text, BAR_CODABAR, c.addCheck,
                                             {"Codabar", "Codabar"},
                                             data.substr(1, data.size() - 2), data);
    }
}

}  // namespace
