// Leitcode and Identcode against an independent encoder (zint) and real
// interleaved 2 of 5 decoders (ZXing, zbar).
#include <gtest/gtest.h>

#include <string>

#include "oracles/read_back.h"
#include "oracles/zint_oracle.h"
#include "quillmark.h"
#include "support/recording_dc.h"

namespace {

namespace zint = qmtest::zint;

using qmtest::SymbolModules;

// zint encodes both as 2 of 5 interleaved with the same check digit.
TEST(LeitcodeIdentcode, MatchIndependentEncoder) {
    struct Case {
        const char *text;
        DWORD mask;
        const char *digits;  // the data as zint takes it
        int zint;
    };
    const Case cases[] = {
        {"21348.075.016.40", BAR_LEITCODE, "2134807501640", zint::kLeitcode},
        {"0000000000000", BAR_LEITCODE, "0000000000000", zint::kLeitcode},
        {"98765 432 109 87", BAR_LEITCODE, "9876543210987", zint::kLeitcode},
        {"56.310 243.031", BAR_IDENTCODE, "56310243031", zint::kIdentcode},
        {"56310243031", BAR_IDENTCODE, "56310243031", zint::kIdentcode},
        {"12345678901", BAR_IDENTCODE, "12345678901", zint::kIdentcode},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const std::string theirs = qmtest::ZintModules(c.zint, c.digits);
        ASSERT_FALSE(theirs.empty());
        EXPECT_EQ(SymbolModules(c.text, c.mask, 1), theirs);
    }
    // Widths: 29 wide and 48 narrow elements, 25 and 42.
    EXPECT_EQ(qmtest::SymbolWidth("2134807501640", BAR_LEITCODE, 1, 2, 5), 29 * 5 + 48 * 2);
    EXPECT_EQ(qmtest::SymbolWidth("56310243031", BAR_IDENTCODE, 1, 2, 5), 25 * 5 + 42 * 2);
}

// Read by real interleaved 2 of 5 decoders as their digits with the check
// digit, in every orientation.
TEST(LeitcodeIdentcode, DecodeAsInterleavedTwoOfFive) {
    const qmtest::ReadBack cases[] = {
        {"21348.075.016.40", BAR_LEITCODE, 1, "21348075016401"},
        {"21348075016401", BAR_LEITCODE, 0, "21348075016401"},
        {"56.310 243.031", BAR_IDENTCODE, 1, "563102430313"},
        {"56.310 243.031 3", BAR_IDENTCODE, 0, "563102430313"},
    };
    for (const qmtest::ReadBack &c : cases) {
        qmtest::ExpectReadInEveryOrientation(c, {"ITF", "I2/5"});
    }
}

}  // namespace
