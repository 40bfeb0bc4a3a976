// The symbology registry, type detection and names.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "api/registry.h"
#include "engine/chars.h"
#include "quillmark.h"

namespace {

// The whole registry as hosts see it: order, names, default text
// positions, own-text flags and which rows append check characters. The
// order decides type detection.
TEST(Registry, RowsAreInRegistryOrderWithTheirNamesAndFlags) {
    struct Row {
        const char *name;
        uint32_t type;
        uint32_t textPos;
        bool ownText;
        bool addCheck;
    };
    const Row expected[] = {
        {"EAN 8", BAR_EAN8, 2, true, false},                            // 1
        {"EAN 13", BAR_EAN13, 2, true, false},                          // 2
        {"UPC-A", BAR_UPCA, 2, true, false},                            // 3
        {"UPC-E", BAR_UPCE, 2, true, false},                            // 4
        {"ISBN", BAR_ISBN, 2, true, false},                             // 5
        {"2 aus 5 interleaved", BAR_2OF5_INTERLEAVED, 2, false, true},  // 6
        {"2 aus 5 industrial", BAR_2OF5_INDUSTRIAL, 2, false, true},    // 7
        {"2 aus 5 maxtrix", BAR_2OF5_MATRIX, 2, false, true},           // 8
        {"Codabar", BAR_CODABAR, 2, false, true},                       // 9
        {"Pharma Zentral Nummer", BAR_PZN, 2, false, true},             // 10
        {"3 aus 9", BAR_CODE39, 2, false, true},                        // 11
        {"Code 93", BAR_CODE93, 2, false, true},                        // 12
        {"Code 128", BAR_CODE128, 2, false, false},                     // 13
        {"EAN 128", BAR_EAN128, 2, false, false},                       // 14
        {"Royal Mail RM4SCC", BAR_RM4SCC, 1, false, true},              // 15
        {"Postnet", BAR_POSTNET, 1, false, true},                       // 16
        {"MSI", BAR_MSI, 2, false, true},                               // 17
        {"EAN 13+Addon EAN5", BAR_EAN13 | BAR_EAN5, 2, true, false},    // 18
        {"EAN 13+Addon EAN2", BAR_EAN13 | BAR_EAN2, 2, true, false},    // 19
        {"UPC-A+Addon EAN5", BAR_UPCA | BAR_EAN5, 2, true, false},      // 20
        {"UPC-A+Addon EAN2", BAR_UPCA | BAR_EAN2, 2, true, false},      // 21
        {"EAN 8+Addon EAN5", BAR_EAN8 | BAR_EAN5, 2, true, false},      // 22
        {"EAN 8+Addon EAN2", BAR_EAN8 | BAR_EAN2, 2, true, false},      // 23
        {"UPC-E+Addon EAN5", BAR_UPCE | BAR_EAN5, 2, true, false},      // 24
        {"UPC-E+Addon EAN2", BAR_UPCE | BAR_EAN2, 2, true, false},      // 25
        {"ISBN+Addon EAN5", BAR_ISBN | BAR_EAN5, 2, true, false},       // 26
        {"EAN 2 Zusatz zu EAN13", BAR_EAN2, 3, false, false},           // 27
        {"EAN 5 Zusatz zu EAN13", BAR_EAN5, 3, false, false},           // 28
        {"Identcode", BAR_IDENTCODE, 1, false, true},                   // 29
        {"Leitcode", BAR_LEITCODE, 1, false, true},                     // 30
        {"3 aus 9 extended", BAR_CODE39_EXT, 2, false, true},           // 31
        {"Code 93 extended", BAR_CODE93_EXT, 2, false, true},           // 32
        {"Code 11", BAR_CODE11, 2, false, true},                        // 33
        {"Telepen-A", BAR_TELEPEN, 2, false, true},                     // 34
    };
    const size_t count = static_cast<size_t>(BarRegistryEnd() - BarRegistryBegin());
    ASSERT_EQ(count, std::size(expected));
    for (size_t i = 0; i < count; ++i) {
        const BarSymbology &row = BarRegistryBegin()[i];
        const Row &want = expected[i];
        SCOPED_TRACE(want.name);
        EXPECT_STREQ(row.lpszName, want.name);
        EXPECT_EQ(row.dwType, want.type);
        EXPECT_EQ(row.dwFlags & BAR_TEXT_POS_MASK, want.textPos);
        EXPECT_EQ((row.dwFlags & BAR_OWN_TEXT) != 0, want.ownText);
        EXPECT_EQ(row.pfnAddCheck != nullptr, want.addCheck);
        EXPECT_STREQ(BarCodeName(want.type), want.name);
        EXPECT_EQ(BarFindSymbology(want.type), &row);
    }
    EXPECT_EQ(BarRegistryEnd()->dwType, 0u);
    EXPECT_EQ(BarRegistryEnd()->pfnCheck, nullptr);
}

TEST(Registry, EveryRowIsComplete) {
    std::set<uint32_t> seen;
    for (const BarSymbology *row = BarRegistryBegin(); row != BarRegistryEnd(); ++row) {
        SCOPED_TRACE(row->lpszName);
        EXPECT_NE(row->dwType, 0u);
        EXPECT_TRUE(seen.insert(row->dwType).second) << "type listed twice";
        EXPECT_NE(row->pfnDraw, nullptr);
        EXPECT_NE(row->pfnCheck, nullptr);
        const uint32_t textPos = row->dwFlags & BAR_TEXT_POS_MASK;
        EXPECT_GE(textPos, 1u);
        EXPECT_LE(textPos, 3u);
        EXPECT_EQ(row->dwFlags & ~(BAR_TEXT_POS_MASK | BAR_OWN_TEXT), 0u);
        // Bits that belong to no symbology are in no row.
        EXPECT_EQ(row->dwType & ~0x0F1FFFFFu, 0u);
    }
}

TEST(BarFindSymbology, FindsExactTypesOnly) {
    ASSERT_NE(BarFindSymbology(BAR_2OF5_MATRIX), nullptr);
    EXPECT_EQ(BarFindSymbology(BAR_2OF5_MATRIX)->dwType, BAR_2OF5_MATRIX);
    EXPECT_EQ(BarFindSymbology(0), nullptr);
    EXPECT_EQ(BarFindSymbology(BAR_2OF5_MATRIX | BAR_2OF5_INDUSTRIAL), nullptr);
    EXPECT_EQ(BarFindSymbology(0x200000), nullptr);
}

TEST(BarCodeName, GivesNullForUnknownTypes) {
    EXPECT_EQ(BarCodeName(0), nullptr);
    EXPECT_EQ(BarCodeName(0x3), nullptr);
    EXPECT_EQ(BarCodeName(0xFFFFFFFFu), nullptr);
}

TEST(BarCodeType, FirstAcceptingRowOfTheMaskWins) {
    struct Case {
        const char *text;
        uint32_t mask;
        int addCheck;
        uint32_t expected;
    };
    const uint32_t both = BAR_2OF5_INTERLEAVED | BAR_2OF5_INDUSTRIAL;
    const Case cases[] = {
        // Five digits are odd for interleaved; six with the check digit.
        {"12345", both, 0, BAR_2OF5_INDUSTRIAL},
        {"12345", both, 1, BAR_2OF5_INTERLEAVED},
        // An even count: interleaved is earlier in the registry.
        {"1234", both, 0, BAR_2OF5_INTERLEAVED},
        {"1234", BAR_2OF5_MATRIX | BAR_2OF5_INDUSTRIAL, 0, BAR_2OF5_INDUSTRIAL},
        {"1234", BAR_2OF5_MATRIX, 0, BAR_2OF5_MATRIX},
        {"", BAR_2OF5_INTERLEAVED, 0, BAR_2OF5_INTERLEAVED},
        {"", BAR_2OF5_INTERLEAVED, 1, 0},
        {"12a4", both | BAR_2OF5_MATRIX, 0, 0},
        {"1234", 0, 0, 0},
        {"1234", 0x200000 | 0x10000000, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " mask " + std::to_string(c.mask));
        EXPECT_EQ(BarCodeType(c.text, c.mask, c.addCheck), c.expected);
    }
}

TEST(BarCodeType, NullTextMatchesNothing) { EXPECT_EQ(BarCodeType(nullptr, 0xFFFFFFFFu, 0), 0u); }

TEST(BarIsDigits, AcceptsOnlyAsciiDigits) {
    struct Case {
        const char *text;
        int expected;
    };
    const Case cases[] = {
        {"", 1}, {"42", 1}, {"0123456789", 1}, {"4 2", 0}, {"4\xB2", 0}, {"/", 0}, {":", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(BarIsDigits(c.text), c.expected);
    }
}

}  // namespace
