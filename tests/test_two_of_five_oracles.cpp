// 2 of 5 against an independent encoder (zint) and real decoders (ZXing,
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

// Whole symbols against zint's encoding of the same data (3:1 ratio,
// check digit by the published rule).
TEST(TwoOfFive, InterleavedAndIndustrialMatchAnIndependentEncoder) {
    struct Case {
        const char *text;
        DWORD mask;
        int addCheck;
        int zintSymbology;
        int zintCheck;
    };
    const Case cases[] = {
        {"1234", BAR_2OF5_INTERLEAVED, 0, zint::kInterleaved25, 0},
        {"0123456789", BAR_2OF5_INTERLEAVED, 0, zint::kInterleaved25, 0},
        {"123", BAR_2OF5_INTERLEAVED, 1, zint::kInterleaved25, 1},
        {"1234567", BAR_2OF5_INTERLEAVED, 1, zint::kInterleaved25, 1},
        {"1234", BAR_2OF5_INDUSTRIAL, 0, zint::kIndustrial25, 0},
        {"0123456789", BAR_2OF5_INDUSTRIAL, 0, zint::kIndustrial25, 0},
        {"1234", BAR_2OF5_INDUSTRIAL, 1, zint::kIndustrial25, 1},
        {"98765", BAR_2OF5_INDUSTRIAL, 1, zint::kIndustrial25, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " check " + std::to_string(c.addCheck));
        const std::string ours = SymbolModules(c.text, c.mask, c.addCheck);
        const std::string theirs = qmtest::ZintModules(c.zintSymbology, c.text, c.zintCheck);
        ASSERT_FALSE(theirs.empty());
        EXPECT_EQ(ours, theirs);
    }
}

// The symbols read back with real decoders, in every orientation.
TEST(TwoOfFive, InterleavedDecodesWithRealReaders) {
    struct Case {
        const char *text;
        int addCheck;
        const char *data;  // what the bars carry
    };
    const Case cases[] = {
        {"12345670", 0, "12345670"},
        {"1234567", 1, "12345670"},
        {"0123456789", 0, "0123456789"},
        {"40063813", 0, "40063813"},
    };
    for (const Case &c : cases) {
        qmtest::ExpectReadInEveryOrientation(c.text, BAR_2OF5_INTERLEAVED, c.addCheck,
                                             {"ITF", "I2/5"}, c.data);
    }
}

}  // namespace
