// Code 39, Code 39 extended and PZN against an independent encoder (zint)
// and real decoders (ZXing, zbar).
#include <gtest/gtest.h>

#include <string>

#include "oracles/decoders.h"
#include "oracles/read_back.h"
#include "oracles/zint_oracle.h"
#include "quillmark.h"
#include "support/raster.h"
#include "support/recording_dc.h"
#include "symbologies/code39.h"

namespace {

namespace zint = qmtest::zint;

using qmtest::SymbolModules;

// zint draws Code 39 with wide elements of two modules.
constexpr int kZintNarrow = 1;
constexpr int kZintWide = 2;

// Every character of the set, alone between start and stop, against zint.
TEST(Code39, EveryCharacterMatchesAnIndependentEncoder) {
    const std::string charset = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
    for (char c : charset) {
        const std::string text(1, c);
        SCOPED_TRACE(text);
        const std::string theirs = qmtest::ZintModules(zint::kCode39, text);
        ASSERT_FALSE(theirs.empty());
        EXPECT_EQ(SymbolModules(text.c_str(), BAR_CODE39, 0, kZintNarrow, kZintWide), theirs);
    }
}

TEST(Code39, WholeSymbolsMatchAnIndependentEncoder) {
    struct Case {
        const char *text;
        int addCheck;
    };
    const Case cases[] = {
        {"CODE39", 0}, {"CODE39", 1}, {"HELLO WORLD-1.2$/+%", 0}, {"HELLO WORLD-1.2$/+%", 1},
        {"0", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " check " + std::to_string(c.addCheck));
        const std::string theirs = qmtest::ZintModules(zint::kCode39, c.text, c.addCheck);
        ASSERT_FALSE(theirs.empty());
        EXPECT_EQ(SymbolModules(c.text, BAR_CODE39, c.addCheck, kZintNarrow, kZintWide), theirs);
    }
}

// Every seven-bit byte against zint's full-ASCII Code 39, in slices that fit
// zint's length limit.
TEST(Code39Ext, EveryAsciiCharacterMatchesAnIndependentEncoder) {
    std::string all;
    for (int byte = 1; byte < 128; ++byte) all += static_cast<char>(byte);
    for (size_t start = 0; start < all.size(); start += 32) {
        const std::string text = all.substr(start, 32);
        SCOPED_TRACE(start);
        for (int addCheck : {0, 1}) {
            const std::string theirs = qmtest::ZintModules(zint::kExtCode39, text, addCheck);
            ASSERT_FALSE(theirs.empty());
            EXPECT_EQ(SymbolModules(text.c_str(), BAR_CODE39_EXT, addCheck, kZintNarrow, kZintWide),
                      theirs);
        }
    }
}

// The published PZN rule (weights 2 to 7, modulo 11), against zint's PZN
// encoder; zint writes the number with a leading 0, which weighs nothing.
TEST(Pzn, CheckDigitIsTheModulo11Remainder) {
    struct Case {
        const char *digits;
        char expected;
    };
    const Case cases[] = {
        {"123456", '2'},                   // 2 + 6 + 12 + 20 + 30 + 42 = 112, 112 mod 11 = 2
        {"000000", '0'}, {"999999", '1'},  // 9 x 27 = 243, 243 mod 11 = 1
        {"271828", '5'},                   // 4 + 21 + 4 + 40 + 12 + 56 = 137, 137 mod 11 = 5
        {"000003", 0},                     // 21 mod 11 = 10: no such PZN
        {"500000", 0},                     // 10
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.digits);
        EXPECT_EQ(PznCheckDigit(c.digits), c.expected);
        const std::string theirs = qmtest::ZintModules(zint::kPzn, c.digits);
        EXPECT_EQ(theirs.empty(), c.expected == 0)
            << "zint refuses exactly the numbers without one";
    }
}

// The bars carry '-' and the seven digits, as zint draws that Code 39 text.
TEST(Pzn, BarsCarryTheDashAndTheSevenDigits) {
    const std::string theirs = qmtest::ZintModules(zint::kCode39, "-1234562");
    ASSERT_FALSE(theirs.empty());
    EXPECT_EQ(SymbolModules("PZN-123456", BAR_PZN, 1, kZintNarrow, kZintWide), theirs);
    EXPECT_EQ(SymbolModules("pzn-1234562", BAR_PZN, 0, kZintNarrow, kZintWide), theirs);
}

struct RoundTrip {
    const char *text;
    DWORD mask;
    int addCheck;
    const char *data;  // what the bars carry
    bool extended;
};

void ExpectDecodes(const RoundTrip &c) {
    // zbar does not expand shift pairs: the extended texts are ZXing's alone.
    const qmtest::Readers readers{"Code39", c.extended ? nullptr : "CODE-39", c.extended};
    qmtest::ExpectReadInEveryOrientation(c.text, c.mask, c.addCheck, readers, c.data);
}

TEST(Code39, DecodesWithRealReaders) {
    const RoundTrip cases[] = {
        {"CODE39", BAR_CODE39, 1, "CODE39W", false},
        {"HELLO WORLD-1.2$/+%", BAR_CODE39, 0, "HELLO WORLD-1.2$/+%", false},
        {"PZN-123456", BAR_PZN, 1, "-1234562", false},
        {"PZN-0123458", BAR_PZN, 0, "-0123458", false},  // 85 mod 11 = 8
    };
    for (const RoundTrip &c : cases) ExpectDecodes(c);
}

TEST(Code39Ext, DecodesToTheCallersTextWithAFullAsciiReader) {
    const RoundTrip cases[] = {
        {"Hello, World!", BAR_CODE39_EXT, 0, "Hello, World!", true},
        {"a:b@c", BAR_CODE39_EXT, 0, "a:b@c", true},
        {"{x*y}~`", BAR_CODE39_EXT, 0, "{x*y}~`", true},
        {"$5 / 10%", BAR_CODE39_EXT, 0, "$5 / 10%", true},
    };
    for (const RoundTrip &c : cases) ExpectDecodes(c);
    // With the check character the reader sees it after the data.
    const qmtest::Image image = qmtest::Rasterise("a", BAR_CODE39_EXT, 1);
    const auto zx = qmtest::DecodeZXing(image, "Code39", true);
    ASSERT_EQ(zx.size(), 1u);
    EXPECT_EQ(zx[0].text, "a8");
}

}  // namespace
