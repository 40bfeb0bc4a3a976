// BarToSymbol and BarSymbolFree: what the record says of a symbol beyond
// the drawing it is recorded from (test_all_rows.cpp holds the two
// together for every row): the standards' quiet zones, the blank a row
// leaves itself, which texts belong to an add-on, the postal bar heights,
// and the calls that make no record.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "quillmark.h"
#include "support/parameter_block.h"

namespace {

using Symbol = std::unique_ptr<BarSymbol, decltype(&BarSymbolFree)>;

Symbol Record(const BarParams &params, int height = 100, int textHeight = 10) {
    return Symbol(BarToSymbol(&params, height, textHeight), BarSymbolFree);
}

Symbol Record(const char *text, DWORD type, int height = 100, int textHeight = 10) {
    return Record(qmtest::ParamsFor(text, type), height, textHeight);
}

struct QuietZone {
    const char *text;
    DWORD type;
    int left, right;
};

// The figures are the standards' own, not our table's.
TEST(BarToSymbol, GivesTheQuietZonesOfEachStandard) {
    const QuietZone cases[] = {
        {"4006381333931", BAR_EAN13, 11, 7},                // ISO/IEC 15420
        {"96385074", BAR_EAN8, 7, 7},                       // ISO/IEC 15420
        {"036000291452", BAR_UPCA, 9, 9},                   // ISO/IEC 15420
        {"01234565", BAR_UPCE, 9, 7},                       // ISO/IEC 15420
        {"4006381333931+12", BAR_EAN13 | BAR_EAN2, 11, 5},  // 15420: the add-on's 5 after it
        {"036000291452 54495", BAR_UPCA | BAR_EAN5, 9, 5},  // 15420: the add-on's 5 after it
        {"12345670", BAR_2OF5_INTERLEAVED, 10, 10},         // ISO/IEC 16390
        {"CODE-39", BAR_CODE39, 10, 10},                    // ISO/IEC 16388
        {"Hello", BAR_CODE128, 10, 10},                     // ISO/IEC 15417
        {"A40156B", BAR_CODABAR, 10, 10},                   // EN 798
        {"CODE 93", BAR_CODE93, 10, 10},                    // AIM USS Code 93
    };
    for (const QuietZone &c : cases) {
        SCOPED_TRACE(c.text);
        const Symbol symbol = Record(c.text, c.type);
        ASSERT_NE(symbol, nullptr);
        EXPECT_EQ(symbol->nQuietLeft, c.left);
        EXPECT_EQ(symbol->nQuietRight, c.right);
    }
}

// Where the standard counts narrow elements (10X, MSI's 12X), the record
// counts modules of the block: nNarrow of them a narrow element. The
// standards that count modules keep their counts whatever nNarrow says.
TEST(BarToSymbol, CountsTheQuietZonesInNarrowElementsOfTheBlocksModules) {
    struct Case {
        const char *text;
        DWORD type;
        int narrow, wide;
        int left, right;
    };
    const Case cases[] = {
        {"12345670", BAR_2OF5_INTERLEAVED, 2, 5, 20, 20},  // ISO/IEC 16390: 10X
        {"12345670", BAR_2OF5_INTERLEAVED, 3, 7, 30, 30},
        {"1234567", BAR_2OF5_INDUSTRIAL, 2, 5, 20, 20},  // 10X, as the family's
        {"1234567", BAR_2OF5_MATRIX, 3, 8, 30, 30},      // 10X, as the family's
        {"21348075016401", BAR_LEITCODE, 2, 5, 20, 20},  // interleaved 2 of 5
        {"563102430313", BAR_IDENTCODE, 3, 7, 30, 30},   // interleaved 2 of 5
        {"CODE-39", BAR_CODE39, 2, 5, 20, 20},           // ISO/IEC 16388: 10X
        {"Code 39 ext", BAR_CODE39_EXT, 3, 7, 30, 30},   // ISO/IEC 16388
        {"PZN-1234562", BAR_PZN, 2, 5, 20, 20},          // Code 39
        {"A40156B", BAR_CODABAR, 3, 7, 30, 30},          // EN 798: 10X
        {"123-45", BAR_CODE11, 2, 5, 20, 20},            // AIM USS Code 11: 10X
        {"1234567", BAR_MSI, 2, 5, 24, 24},              // MSI: 12X
        // Module counts, the narrow element wider or not.
        {"Hello", BAR_CODE128, 2, 5, 10, 10},       // ISO/IEC 15417: 10 modules
        {"CODE 93", BAR_CODE93, 3, 7, 10, 10},      // AIM USS Code 93: 10 modules
        {"4006381333931", BAR_EAN13, 3, 7, 11, 7},  // ISO/IEC 15420
        {"4006381333931+12", BAR_EAN13 | BAR_EAN2, 2, 5, 11, 5},
        {"Telepen", BAR_TELEPEN, 2, 5, 10, 10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.narrow));
        BarParams params = qmtest::ParamsFor(c.text, c.type);
        params.nNarrow = c.narrow;
        params.nWide = c.wide;
        const Symbol symbol = Record(params);
        ASSERT_NE(symbol, nullptr);
        EXPECT_EQ(symbol->dwType, c.type);
        EXPECT_EQ(symbol->nQuietLeft, c.left);
        EXPECT_EQ(symbol->nQuietRight, c.right);
    }
}

struct Blank {
    const char *text;
    DWORD type;
    int width, leading, trailing;
};

// The blank a row counts in its own width, worked out from each symbol's
// structure.
TEST(BarToSymbol, GivesTheBlankTheRowLeavesAtEachEnd) {
    const Blank cases[] = {
        // 95 modules of bars behind the 11 that hold the leading digit.
        {"4006381333931", BAR_EAN13, 106, 11, 0},
        // Two blank modules behind the 20 of an EAN-2's bars.
        {"12", BAR_EAN2, 22, 0, 2},
        // Start and stop patterns begin and end on a bar.
        {"ABC", BAR_CODE128, 68, 0, 0},
        {"1234", BAR_2OF5_INTERLEAVED, 45, 0, 0},
    };
    for (const Blank &c : cases) {
        SCOPED_TRACE(c.text);
        const Symbol symbol = Record(c.text, c.type);
        ASSERT_NE(symbol, nullptr);
        EXPECT_EQ(symbol->nWidth, c.width);
        EXPECT_EQ(symbol->nLeadingBlank, c.leading);
        EXPECT_EQ(symbol->nTrailingBlank, c.trailing);
    }
}

// EAN-13 with a 2-digit add-on: its 13 digits below as the main part, the
// add-on's 2 above it as the add-on part; UPC-A's check digit stands in
// the gap before the add-on and is still the main symbol's.
TEST(BarToSymbol, TellsTheAddonsTextsFromTheMainSymbols) {
    struct Case {
        const char *text;
        DWORD type;
        const char *mainDigits, *addonDigits;
    };
    const Case cases[] = {
        {"4006381333931+12", BAR_EAN13 | BAR_EAN2, "4006381333931", "12"},
        {"036000291452+54495", BAR_UPCA | BAR_EAN5, "036000291452", "54495"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const Symbol symbol = Record(c.text, c.type);
        ASSERT_NE(symbol, nullptr);
        EXPECT_EQ(symbol->dwType, c.type);
        std::string main, addon;
        for (uint32_t i = 0; i < symbol->nTextCount; ++i) {
            const BarSymbolText &t = symbol->lpTexts[i];
            if (t.nPart == BAR_PART_ADDON) {
                addon += t.lpszText;
                EXPECT_EQ(t.nSide, BAR_TEXT_ABOVE);
                EXPECT_EQ(t.dwAlign, BAR_ALIGN_TOP_CENTER);
                EXPECT_EQ(t.nAcross, 0);
            } else {
                main += t.lpszText;
                EXPECT_EQ(t.nPart, BAR_PART_MAIN);
                EXPECT_EQ(t.nSide, BAR_TEXT_BELOW);
                EXPECT_EQ(t.dwAlign, BAR_ALIGN_BOTTOM_CENTER);
            }
        }
        EXPECT_EQ(main, c.mainDigits);
        EXPECT_EQ(addon, c.addonDigits);
    }
}

// Across, the rows that every bar of the main symbol and every bar of the
// add-on cross: the add-on behind the widest space (the gap of 7 modules
// or more; no space inside a retail symbol is wider than 4).
int SharedAcross(const BarSymbol &symbol) {
    std::vector<BarSymbolBar> bars(symbol.lpBars, symbol.lpBars + symbol.nBarCount);
    std::sort(bars.begin(), bars.end(),
              [](const BarSymbolBar &a, const BarSymbolBar &b) { return a.nLeft < b.nLeft; });
    size_t addon = 0;
    int32_t widest = 0;
    for (size_t i = 1; i < bars.size(); ++i)
        if (bars[i].nLeft - bars[i - 1].nRight > widest)
            widest = bars[i].nLeft - bars[i - 1].nRight, addon = i;
    EXPECT_GE(widest, 7);
    int32_t top = INT32_MIN, bottom = INT32_MAX;
    for (const BarSymbolBar &bar : bars) {
        top = std::max(top, bar.nTop);
        bottom = std::min(bottom, bar.nBottom);
    }
    EXPECT_GT(addon, 0u);
    return bottom - top;
}

// A reader finds an add-on only on scan lines that cross the main symbol's
// data bars too. For every composite, text position and height from what
// the text needs upwards, with a text 12 high: either no record, or the
// add-on's bars and the main symbol's shortest share at least half the
// text height (6 rows) across, exactly 6 at the least height recorded
// (unless every height is), and every greater height recorded too.
TEST(BarToSymbol, AnAddonsBarsShareScanLinesWithTheMainSymbolsDataBars) {
    struct Case {
        const char *text;
        DWORD type;
    };
    const Case cases[] = {
        {"4006381333931+12", BAR_EAN13 | BAR_EAN2},   {"036000291452+54495", BAR_UPCA | BAR_EAN5},
        {"96385074+12", BAR_EAN8 | BAR_EAN2},         {"01234565+54495", BAR_UPCE | BAR_EAN5},
        {"0-8044-2957-X+90000", BAR_ISBN | BAR_EAN5},
    };
    const int positions[] = {BAR_TEXT_DEFAULT, BAR_TEXT_NONE, BAR_TEXT_BELOW, BAR_TEXT_ABOVE};
    for (const Case &c : cases)
        for (const int mainText : positions)
            for (const int addonText : positions) {
                SCOPED_TRACE(std::string(c.text) + ", texts " + std::to_string(mainText) + " and " +
                             std::to_string(addonText));
                BarParams params = qmtest::ParamsFor(c.text, c.type);
                params.nTextPos = mainText;
                params.nAddonTextPos = addonText;
                int least = 0;
                for (int height = 16; height <= 80; ++height) {
                    const Symbol symbol = Record(params, height, 12);
                    if (symbol == nullptr) {
                        EXPECT_EQ(least, 0) << "no record at " << height << " above " << least;
                        continue;
                    }
                    const int shared = SharedAcross(*symbol);
                    EXPECT_GE(shared, 6) << "at " << height;
                    // Refused one unit lower, the least height shares 6.
                    if (least == 0) {
                        EXPECT_TRUE(height == 16 || shared == 6) << shared << " at " << height;
                        least = height;
                    }
                }
                EXPECT_GT(least, 0);
            }
}

// Postnet of 12345 and its correction digit 5 (the digit sum 15 made 20):
// frame bars around six digits of two full and three half bars each, all
// standing on the base line, in the units of the height given.
TEST(BarToSymbol, GivesPostnetsBarHeightsInTheUnitsOfTheHeight) {
    const Symbol symbol = Record("12345", BAR_POSTNET, 80, 10);
    ASSERT_NE(symbol, nullptr);
    ASSERT_EQ(symbol->nBarCount, 32u);
    int full = 0, half = 0;
    for (uint32_t i = 0; i < symbol->nBarCount; ++i) {
        const BarSymbolBar &bar = symbol->lpBars[i];
        EXPECT_EQ(bar.nBottom, 80);
        EXPECT_EQ(bar.nRight - bar.nLeft, 1);
        full += bar.nTop == 0 ? 1 : 0;
        half += bar.nTop == 40 ? 1 : 0;
    }
    EXPECT_EQ(full, 14);
    EXPECT_EQ(half, 18);
    EXPECT_EQ(symbol->nTextCount, 0u);
}

// Bars, texts and characters lie in the one block BarSymbolFree releases.
TEST(BarToSymbol, KeepsEverythingInOneBlock) {
    const Symbol symbol = Record("Hello", BAR_CODE128);
    ASSERT_NE(symbol, nullptr);
    const auto *begin = reinterpret_cast<const unsigned char *>(symbol.get());
    EXPECT_EQ(reinterpret_cast<const unsigned char *>(symbol->lpBars), begin + sizeof(BarSymbol));
    EXPECT_EQ(reinterpret_cast<const unsigned char *>(symbol->lpTexts),
              begin + sizeof(BarSymbol) + symbol->nBarCount * sizeof(BarSymbolBar));
    const auto *chars =
        reinterpret_cast<const unsigned char *>(symbol->lpTexts + symbol->nTextCount);
    ASSERT_EQ(symbol->nTextCount, 5u);
    for (uint32_t i = 0; i < symbol->nTextCount; ++i) {
        EXPECT_EQ(reinterpret_cast<const unsigned char *>(symbol->lpTexts[i].lpszText),
                  chars + 2 * i);
        EXPECT_EQ(symbol->lpTexts[i].lpszText[1], '\0');
    }
    EXPECT_EQ(symbol->dwReserved, 0u);
}

// Nothing is recorded where BarToBarDC would draw nothing.
TEST(BarToSymbol, IsNullWhereNothingWouldBeDrawn) {
    BarParams good = qmtest::ParamsFor("Hello", BAR_CODE128);
    EXPECT_NE(Record(good), nullptr);
    EXPECT_EQ(BarToSymbol(nullptr, 100, 10), nullptr);
    EXPECT_EQ(Record(good, 0, 0), nullptr);
    EXPECT_EQ(Record(good, -5, 0), nullptr);
    EXPECT_EQ(Record(good, (1 << 28) + 1, 0), nullptr);
    // Text below needs more than its height and 3 units.
    EXPECT_EQ(Record(good, 13, 10), nullptr);
    EXPECT_NE(Record(good, 14, 10), nullptr);
    BarParams noText = good;
    noText.nTextPos = BAR_TEXT_NONE;
    EXPECT_NE(Record(noText, 13, 10), nullptr);
    BarParams turned = good;
    turned.nOrientation = 450;
    EXPECT_EQ(Record(turned), nullptr);
    turned.nOrientation = 2700;
    EXPECT_NE(Record(turned), nullptr);
    EXPECT_EQ(Record("Hello", BAR_EAN13), nullptr);
    EXPECT_EQ(Record("", BAR_CODE128), nullptr);
    const std::string tooLong(255, 'A');
    EXPECT_EQ(Record(tooLong.c_str(), BAR_CODE128), nullptr);
    BarParams noString = good;
    noString.lpszText = nullptr;
    EXPECT_EQ(Record(noString), nullptr);
    BarSymbolFree(nullptr);
}

// The text height as pfnGetTextHeight's answer is taken: its absolute value.
TEST(BarToSymbol, TakesANegativeTextHeightAsItsAbsoluteValue) {
    const Symbol negative = Record("Hello", BAR_CODE128, 100, -12);
    const Symbol positive = Record("Hello", BAR_CODE128, 100, 12);
    ASSERT_NE(negative, nullptr);
    ASSERT_NE(positive, nullptr);
    EXPECT_EQ(negative->nTextHeight, 12);
    ASSERT_EQ(negative->nBarCount, positive->nBarCount);
    EXPECT_EQ(negative->lpBars[0].nBottom, 100 - 12);
    EXPECT_EQ(positive->lpBars[0].nBottom, 100 - 12);
}

}  // namespace
