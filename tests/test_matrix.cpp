// The two-dimensional rows through the exports, without a reader: which
// masks take them, their options' refusals, the record's matrix, and the
// drawing as rows of rectangles.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "quillmark.h"
#include "support/recording_dc.h"

namespace {

BarParams Block(const char *text, DWORD mask) {
    BarParams p{};
    p.dwStructSize = BAR_PARAMS_SIZE;
    p.lpszText = text;
    p.dwTypeMask = mask;
    return p;
}

std::string WhyRefused(const char *text, DWORD mask) {
    char buffer[512];
    BarWhyRefused(text, mask, 0, buffer, sizeof buffer);
    return buffer;
}

// Only a mask of the two-dimensional bit alone takes one; 0xFFFFFFFF and
// the detection of front ends stay with the 34 rows.
TEST(MatrixRows, TakenOnlyByTheirOwnBitAlone) {
    struct Case {
        const char *text;
        DWORD mask, type;
    };
    const Case cases[] = {
        {"HELLO", BAR_QRCODE, BAR_QRCODE},
        // Latin-1: no linear row takes it, and a full mask draws nothing.
        {"gr\xfc\xdf", 0xFFFFFFFFu, 0},
        {"gr\xfc\xdf", BAR_QRCODE, BAR_QRCODE},
        {"gr\xfc\xdf", BAR_QRCODE | BAR_CODE128, 0},
        {"(01)09501101530003", BAR_GS1_QRCODE, BAR_GS1_QRCODE},
        {"(01)09501101530004", BAR_GS1_QRCODE, 0},  // wrong check digit
        {"01234", BAR_GS1_QRCODE, 0},               // no element string
        {"", BAR_QRCODE, 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(BarCodeType(c.text, c.mask, 0), c.type) << c.text << " " << c.mask;
        const DWORD detected = BarDetect(c.text, 0, nullptr, 0);
        EXPECT_EQ(detected & (BAR_QRCODE | BAR_DATAMATRIX | BAR_GS1_QRCODE | BAR_GS1_DATAMATRIX),
                  0u);
    }
    EXPECT_NE(BarCodeType("HELLO", 0xFFFFFFFFu, 0), BAR_QRCODE);
    EXPECT_STREQ(BarCodeName(BAR_QRCODE), "QR Code");
    EXPECT_EQ(BarCodeTypeFromName("qr"), BAR_QRCODE);
    EXPECT_EQ(BarCodeTypeFromName("gs1-qr"), BAR_GS1_QRCODE);
    EXPECT_EQ(BarCodeTypeFromName("datamatrix"), BAR_DATAMATRIX);
    EXPECT_EQ(BarCodeTypeFromName("gs1-datamatrix"), BAR_GS1_DATAMATRIX);
}

// An option out of range, or a text the options cannot hold, is no symbol:
// no record, nothing drawn, no width, and the reason said.
TEST(MatrixRows, OptionsOutOfRangeAreRefused) {
    struct Case {
        const char *text;
        DWORD mask;
        int ecc, size, eci;
    };
    const std::string long1h(8, 'a');  // 1-H holds 7 bytes
    const Case cases[] = {
        {"HELLO", BAR_QRCODE, 5, 0, 0},
        {"HELLO", BAR_QRCODE, -1, 0, 0},
        {"HELLO", BAR_QRCODE, 0, 41, 0},
        {"HELLO", BAR_QRCODE, 0, -1, 0},
        {"HELLO", BAR_QRCODE, 0, 0, 1000000},
        {"(01)09501101530003", BAR_GS1_QRCODE, 0, 0, BAR_ECI_UTF8},
        {long1h.c_str(), BAR_QRCODE, BAR_ECC_H, 1, 0},
        {"Data", BAR_DATAMATRIX, BAR_ECC_H, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " ecc " + std::to_string(c.ecc) + " size " +
                     std::to_string(c.size) + " eci " + std::to_string(c.eci));
        BarParams p = Block(c.text, c.mask);
        p.nEcc = c.ecc;
        p.nSymbolSize = c.size;
        p.nEci = c.eci;
        EXPECT_EQ(BarToSymbol(&p, 100, 10), nullptr);
        EXPECT_EQ(BarSymbolWidth(&p), 0);
        qmtest::RecordingDC dc;
        RECT rect{0, 0, 400, 400};
        EXPECT_EQ(BarToBarDC(dc.dc(), &rect, &p), 0);
        EXPECT_EQ(dc.DrawingCalls(), 0);
    }
    // The same text fits 1-L; the reason at 1-H names the version.
    BarParams fits = Block(long1h.c_str(), BAR_QRCODE);
    fits.nEcc = BAR_ECC_L;
    fits.nSymbolSize = 1;
    EXPECT_EQ(BarSymbolWidth(&fits), 21);
    EXPECT_NE(WhyRefused(std::string(3000, 'a').c_str(), BAR_QRCODE).find("version 40"),
              std::string::npos);
    EXPECT_NE(WhyRefused("(01)09501101530004", BAR_GS1_QRCODE).find("check digit"),
              std::string::npos);
    EXPECT_EQ(WhyRefused("HELLO", BAR_QRCODE), "");

    // The block's own options give the reason.
    BarParams small = Block(long1h.c_str(), BAR_QRCODE);
    small.nEcc = BAR_ECC_H;
    small.nSymbolSize = 1;
    char why[256];
    const int length = BarParamsWhyRefused(&small, why, sizeof why);
    EXPECT_EQ(length, int(std::strlen(why)));
    EXPECT_NE(std::string(why).find("version 1 at error correction level H"), std::string::npos)
        << why;
    EXPECT_EQ(BarParamsWhyRefused(&fits, why, sizeof why), 0);
    EXPECT_GT(BarParamsWhyRefused(nullptr, why, sizeof why), 0);
    EXPECT_STREQ(why, "no parameter block was given");
    // A linear block's reason is BarWhyRefused's.
    BarParams odd = Block("12345", BAR_2OF5_INTERLEAVED);
    BarParamsWhyRefused(&odd, why, sizeof why);
    EXPECT_EQ(why, WhyRefused("12345", BAR_2OF5_INTERLEAVED));
}

// The record gives the matrix: rows, columns, modules; its bars are the
// dark runs, each of its row's share of the height.
TEST(MatrixRows, TheRecordHoldsTheMatrix) {
    BarParams p = Block("HELLO WORLD", BAR_QRCODE);
    p.nEcc = BAR_ECC_Q;
    BarSymbol *symbol = BarToSymbol(&p, 21 * 3, 10);
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->dwStructSize, sizeof(BarSymbol));
    EXPECT_EQ(symbol->dwType, BAR_QRCODE);
    EXPECT_EQ(symbol->nRows, 21);
    EXPECT_EQ(symbol->nColumns, 21);
    EXPECT_EQ(symbol->nWidth, 21);
    EXPECT_EQ(symbol->nQuietLeft, 4);
    EXPECT_EQ(symbol->nQuietRight, 4);
    ASSERT_NE(symbol->lpModules, nullptr);
    // The finder pattern's top row: seven dark, one light.
    for (int c = 0; c < 7; ++c) EXPECT_EQ(symbol->lpModules[c], 1) << c;
    EXPECT_EQ(symbol->lpModules[7], 0);
    // Every bar a run of dark modules of one row, three units high.
    std::vector<uint8_t> painted(21 * 21, 0);
    for (uint32_t i = 0; i < symbol->nBarCount; ++i) {
        const BarSymbolBar &bar = symbol->lpBars[i];
        ASSERT_EQ(bar.nBottom - bar.nTop, 3);
        ASSERT_EQ(bar.nTop % 3, 0);
        for (int c = bar.nLeft; c < bar.nRight; ++c) painted[size_t(bar.nTop / 3 * 21 + c)] = 1;
    }
    EXPECT_EQ(std::vector<uint8_t>(symbol->lpModules, symbol->lpModules + 21 * 21), painted);
    EXPECT_EQ(symbol->nTextCount, 0u);
    BarSymbolFree(symbol);

    // A linear symbol's record has none.
    BarParams linear = Block("12345670", BAR_2OF5_INTERLEAVED);
    BarSymbol *bars = BarToSymbol(&linear, 50, 10);
    ASSERT_NE(bars, nullptr);
    EXPECT_EQ(bars->nRows, 0);
    EXPECT_EQ(bars->lpModules, nullptr);
    BarSymbolFree(bars);
}

// Too little height for a unit a row refuses the symbol rather than
// dropping rows; the text below takes its band first.
TEST(MatrixRows, EveryRowNeedsAUnitAcross) {
    BarParams p = Block("HELLO", BAR_QRCODE);
    EXPECT_EQ(BarToSymbol(&p, 20, 0), nullptr);
    BarSymbol *symbol = BarToSymbol(&p, 21, 0);
    ASSERT_NE(symbol, nullptr);
    BarSymbolFree(symbol);
    p.nTextPos = BAR_TEXT_BELOW;
    EXPECT_EQ(BarToSymbol(&p, 21 + 9, 10), nullptr);
    symbol = BarToSymbol(&p, 21 + 10, 10);
    ASSERT_NE(symbol, nullptr);
    // The generic line, shared out along the symbol as the linear rows'.
    std::string line;
    for (uint32_t i = 0; i < symbol->nTextCount; ++i) line += symbol->lpTexts[i].lpszText;
    EXPECT_EQ(line, "HELLO");
    BarSymbolFree(symbol);
}

// Data Matrix goes through its encoder's interface: refused with its
// reason until that encoder draws.
TEST(MatrixRows, DataMatrixSaysWhyItIsRefused) {
    BarParams p = Block("Data Matrix", BAR_DATAMATRIX);
    BarSymbol *symbol = BarToSymbol(&p, 100, 10);
    const std::string why = WhyRefused("Data Matrix", BAR_DATAMATRIX);
    if (symbol == nullptr) {
        EXPECT_FALSE(why.empty());
    } else {
        EXPECT_EQ(why, "");
        EXPECT_GT(symbol->nRows, 0);
        BarSymbolFree(symbol);
    }
}

}  // namespace
