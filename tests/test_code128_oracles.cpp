// Code 128 and EAN 128 against an independent encoder (zint) and real
// decoders (ZXing, zbar).
#include <gtest/gtest.h>

#include <string>

#include "oracles/decoders.h"
#include "oracles/read_back.h"
#include "oracles/zint_oracle.h"
#include "quillmark.h"
#include "support/raster.h"
#include "support/recording_dc.h"
#include "symbologies/code128.h"

namespace {

namespace zint = qmtest::zint;

using qmtest::SymbolModules;
using qmtest::SymbolWidth;

// The same patterns from an independent encoder: a single printable
// character sits at modules 11 to 21 whatever start either encoder picks.
TEST(Code128, DataCharactersMatchAnIndependentEncoder) {
    for (int byte = 32; byte < 128; ++byte) {
        const std::string text(1, static_cast<char>(byte));
        SCOPED_TRACE(byte);
        const std::string theirs = qmtest::ZintModules(zint::kCode128, text);
        ASSERT_EQ(theirs.size(), 46u);
        EXPECT_EQ(SymbolModules(text.c_str(), BAR_CODE128).substr(11, 11), theirs.substr(11, 11));
    }
}

// Whole symbols where zint's choice of code sets agrees with ours.
TEST(Code128, WholeSymbolsMatchAnIndependentEncoder) {
    for (const char *text : {"1234", "a", "hello world", "123456", "\x01\x02", "a1234b"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(SymbolModules(text, BAR_CODE128), qmtest::ZintModules(zint::kCode128, text));
    }
}

TEST(Code128, LongestMixedTextsDrawAndRead) {
    // Letters and two-digit runs: the mix that makes the plain recursion
    // explode.
    std::string text;
    while (text.size() < 254) text += text.size() % 3 == 0 ? "a" : "12";
    text.resize(254);
    const int width = SymbolWidth(text.c_str(), BAR_CODE128);
    EXPECT_EQ(width, Code128Select(text.c_str(), nullptr, 1, 0) + 13);
    const qmtest::Image image = qmtest::Rasterise(text.c_str(), BAR_CODE128, 0, 0, 2);
    const auto zx = qmtest::DecodeZXing(image, "Code128");
    ASSERT_EQ(zx.size(), 1u);
    EXPECT_EQ(zx[0].text, text);
}

TEST(Code128, DecodesWithRealReaders) {
    struct Case {
        std::string text;
        DWORD mask;
        std::string data;
    };
    const Case cases[] = {
        {"ABC", BAR_CODE128, "ABC"},
        {"a12345", BAR_CODE128, "a12345"},
        {"Code 128 / 0123456789", BAR_CODE128, "Code 128 / 0123456789"},
        {"a\tb\x01", BAR_CODE128, "a\tb\x01"},
        {"12a", BAR_CODE128, "12a"},
        {"0101234567890128", BAR_EAN128, "0101234567890128"},
    };
    for (const Case &c : cases) {
        qmtest::ExpectReadInEveryOrientation(c.text, c.mask, 0, {"Code128", "CODE-128"}, c.data);
    }
}

}  // namespace
