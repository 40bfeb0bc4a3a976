// BarCodeAlias and BarCodeTypeFromName: the short names users type, the
// same for every front end.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "api/descriptions.h"
#include "api/registry.h"
#include "quillmark.h"

namespace {

// The names the program has always offered (its --list), kept by every
// front end.
TEST(BarCodeAlias, GivesTheShortNamesUsersType) {
    const struct {
        DWORD type;
        const char *alias;
    } cases[] = {
        {BAR_EAN13, "ean13"},
        {BAR_EAN13 | BAR_EAN5, "ean13+5"},
        {BAR_UPCE | BAR_EAN2, "upce+2"},
        {BAR_2OF5_INTERLEAVED, "itf"},
        {BAR_EAN128, "gs1-128"},
        {BAR_CODE93_EXT, "code93-ext"},
        {BAR_RM4SCC, "rm4scc"},
    };
    for (const auto &c : cases) EXPECT_STREQ(BarCodeAlias(c.type), c.alias);
    EXPECT_EQ(BarCodeAlias(0), nullptr);
    EXPECT_EQ(BarCodeAlias(BAR_EAN13 | BAR_UPCA), nullptr);
}

// Every row has one, lower case without blanks, of its own, and it leads
// back to the row, as its English and display names do.
TEST(BarCodeAlias, NamesEveryRowOnceAndLeadsBackToIt) {
    std::set<std::string> seen;
    for (const BarSymbology *row = BarRegistryBegin(); row != BarRegistryEnd(); ++row) {
        const char *alias = BarCodeAlias(row->dwType);
        ASSERT_NE(alias, nullptr) << row->lpszName;
        for (const char *c = alias; *c != '\0'; ++c) {
            EXPECT_FALSE(std::isupper(static_cast<unsigned char>(*c)) || *c == ' ') << alias;
        }
        EXPECT_TRUE(seen.insert(alias).second) << alias << " twice";
        EXPECT_EQ(BarCodeTypeFromName(alias), row->dwType) << alias;
        EXPECT_EQ(BarCodeTypeFromName(row->lpszName), row->dwType) << row->lpszName;
        // And a description, for its sentences and its record.
        const BarDescription *d = BarDescribe(row->dwType);
        ASSERT_NE(d, nullptr) << row->lpszName;
        EXPECT_EQ(BarCodeTypeFromName(d->lpszEnglish), row->dwType) << d->lpszEnglish;
        EXPECT_GT(d->nQuietLeft, 0);
        EXPECT_GT(d->nQuietRight, 0);
    }
    EXPECT_EQ(seen.size(), 34u);
}

TEST(BarCodeTypeFromName, TakesAliasesEnglishAndDisplayNamesInAnyCase) {
    const struct {
        const char *name;
        DWORD type;
    } cases[] = {
        {"EAN13", BAR_EAN13},
        {"EAN-13", BAR_EAN13},
        {"ean 13", BAR_EAN13},  // the display name
        {"Interleaved 2 OF 5", BAR_2OF5_INTERLEAVED},
        {"2 aus 5 interleaved", BAR_2OF5_INTERLEAVED},
        {"GS1-128", BAR_EAN128},
        {"EAN 128", BAR_EAN128},
        {"Code 39 Extended", BAR_CODE39_EXT},
        {"qr", BAR_QRCODE},
        {"qrcode2", 0},
        {"", 0},
        {"ean13 ", 0},
        {"ean1", 0},
        {"ean133", 0},
    };
    for (const auto &c : cases) EXPECT_EQ(BarCodeTypeFromName(c.name), c.type) << c.name;
    EXPECT_EQ(BarCodeTypeFromName(nullptr), 0u);
}

}  // namespace

namespace {

// The list front ends show: every registered row once, the retail rows
// first as the program has always listed them, each with an example the
// row itself draws, exactly as that type and without a check digit added.
TEST(BarCodeListed, ListsEveryRowOnceWithAnExampleItDraws) {
    std::set<DWORD> listed;
    int count = 0;
    for (; BarCodeListed(count) != 0; ++count) {
        const DWORD type = BarCodeListed(count);
        EXPECT_TRUE(listed.insert(type).second) << BarCodeAlias(type) << " twice";
        const char *example = BarCodeExample(type);
        ASSERT_NE(example, nullptr) << BarCodeAlias(type);
        EXPECT_EQ(BarCodeType(example, type, 0), type) << example;
        BarParams p{};
        p.dwStructSize = BAR_PARAMS_SIZE;
        p.lpszText = example;
        p.dwTypeMask = type;
        EXPECT_GT(BarSymbolWidth(&p), 0) << example;
    }
    size_t rows = 0;
    for (const BarSymbology *row = BarRegistryBegin(); row != BarRegistryEnd(); ++row, ++rows)
        EXPECT_EQ(listed.count(row->dwType), 1u) << row->lpszName;
    EXPECT_EQ(static_cast<size_t>(count), rows);
    EXPECT_EQ(BarCodeListed(0), BAR_EAN13);
    EXPECT_EQ(BarCodeListed(-1), 0u);
    EXPECT_EQ(BarCodeListed(count + 1), 0u);
    EXPECT_EQ(BarCodeExample(0), nullptr);
    EXPECT_EQ(BarCodeExample(BAR_EAN13 | BAR_UPCA), nullptr);
}

}  // namespace
