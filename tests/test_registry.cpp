// The symbology registry, type detection and names.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "api/registry.h"
#include "quillmark.h"

namespace {

// The registry's order and names as hosts receive them, for the rows built
// so far; the order decides type detection.
TEST(Registry, RowsAreInRegistryOrderWithTheirNames) {
    struct Row {
        uint32_t type;
        const char *name;
    };
    const Row expected[] = {
        {BAR_2OF5_INTERLEAVED, "2 aus 5 interleaved"},
        {BAR_2OF5_INDUSTRIAL, "2 aus 5 industrial"},
        {BAR_2OF5_MATRIX, "2 aus 5 maxtrix"},
    };
    std::vector<uint32_t> order;
    for (const BarSymbology *row = BarRegistryBegin(); row != BarRegistryEnd(); ++row) {
        order.push_back(row->dwType);
    }
    size_t last = 0;
    for (const Row &row : expected) {
        SCOPED_TRACE(row.name);
        EXPECT_STREQ(BarCodeName(row.type), row.name);
        const auto at = std::find(order.begin(), order.end(), row.type);
        ASSERT_NE(at, order.end());
        const size_t index = static_cast<size_t>(at - order.begin());
        EXPECT_GE(index, last);
        last = index;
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
        EXPECT_NE(row->pfnWidth, nullptr);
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
