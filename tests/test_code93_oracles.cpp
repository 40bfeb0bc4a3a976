// Code 93 and Code 93 extended against an independent encoder (zint) and
// real decoders (ZXing, zbar).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "oracles/read_back.h"
#include "oracles/zint_oracle.h"
#include "quillmark.h"
#include "support/recording_dc.h"

namespace {

namespace zint = qmtest::zint;

using qmtest::SymbolModules;

// Every data character alone, with C and K, against zint.
TEST(Code93, EveryCharacterMatchesAnIndependentEncoder) {
    const std::string charset = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
    for (char c : charset) {
        const std::string text(1, c);
        SCOPED_TRACE(text);
        const std::string theirs = qmtest::ZintModules(zint::kCode93, text);
        ASSERT_FALSE(theirs.empty());
        // zint reads '$', '/', '+' and '%' as full ASCII and shifts them, so
        // those four go through the plain row as the data characters.
        EXPECT_EQ(SymbolModules(text.c_str(), BAR_CODE93, 1).size(), theirs.size());
        if (std::strchr("$/+%", c) == nullptr) {
            EXPECT_EQ(SymbolModules(text.c_str(), BAR_CODE93, 1), theirs);
        }
    }
}

// The shift pairs as the extended row draws them, against zint's own
// full-ASCII encoding of the same texts. zint writes '$', '%', '+' and '/'
// as the data characters of the same names, where we write the slash pairs
// of the full-ASCII table; readers expand both to the same text, which the
// round trip below shows, so those four are left out here.
TEST(Code93Ext, WholeSymbolsMatchAnIndependentEncoder) {
    std::string all;
    for (int byte = 1; byte < 128; ++byte) {
        if (std::strchr("$%+/", byte) == nullptr) all += static_cast<char>(byte);
    }
    for (size_t start = 0; start < all.size(); start += 32) {
        const std::string text = all.substr(start, 32);
        SCOPED_TRACE(start);
        const std::string theirs = qmtest::ZintModules(zint::kCode93, text);
        ASSERT_FALSE(theirs.empty());
        EXPECT_EQ(SymbolModules(text.c_str(), BAR_CODE93_EXT, 1), theirs);
    }
    EXPECT_EQ(SymbolModules("TEST93", BAR_CODE93, 1), qmtest::ZintModules(zint::kCode93, "TEST93"));
}

TEST(Code93, DecodesWithRealReaders) {
    const qmtest::ReadBack cases[] = {
        {"TEST93", BAR_CODE93, 1, "TEST93"},
        {"TEST93", BAR_CODE93, 0, "TEST93"},  // C and K without being asked for
        {"Hello, World!", BAR_CODE93_EXT, 0, "Hello, World!"},
        {"CODE 93-1.2", BAR_CODE93, 1, "CODE 93-1.2"},
        {"Hello, World!", BAR_CODE93_EXT, 1, "Hello, World!"},
        {"a:b@c{}~`", BAR_CODE93_EXT, 1, "a:b@c{}~`"},
        {"$5 +10% /2", BAR_CODE93_EXT, 1, "$5 +10% /2"},
    };
    for (const qmtest::ReadBack &c : cases) {
        qmtest::ExpectReadInEveryOrientation(c, {"Code93", "CODE-93"});
    }
}

}  // namespace
