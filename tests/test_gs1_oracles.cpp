// GS1-128 symbols from element strings, read back by ZXing as GS1 data and
// by zbar, to the element string they were made from.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "oracles/decoders.h"
#include "oracles/zxing_reader.h"
#include "quillmark.h"
#include "support/png_file.h"
#include "support/raster.h"

namespace {

// The element string as a reader passes it on: the identifiers and data,
// the group separator where FNC1 stands between fields.
std::string Transmitted(const std::string &data) {
    std::string out;
    for (const char c : data) out += c == static_cast<char>(134) ? '\x1d' : c;
    return out;
}

TEST(Gs1Oracles, ElementStringsReadBackAsGs1) {
    const char *const strings[] = {
        "(01)09501101530003(17)261231(10)ABC123",
        "(10)ABC123(01)09501101530003",
        "[21]A(1)B[00]095011010000000018",
        "(422)276(3103)001250(30)12",
        "(00)095011010000000018",
        "(8003)09501101530003SN-1(7003)2612312359(91)x",
    };
    for (const char *elements : strings) {
        SCOPED_TRACE(elements);
        char data[BAR_GS1_DATA_SIZE], human[BAR_GS1_TEXT_SIZE], reason[256];
        ASSERT_GT(
            BarGs1Encode(elements, data, sizeof data, human, sizeof human, reason, sizeof reason),
            0)
            << reason;
        for (int orientation : {0, 900}) {
            const qmtest::Image image = qmtest::Rasterise(data, BAR_EAN128, 0, orientation);
            const auto zx = qmtest::DecodeZXingGs1(image);
            ASSERT_EQ(zx.size(), 1u);
            EXPECT_EQ(zx[0].format, "GS1");
            EXPECT_EQ(zx[0].text, "]C1" + Transmitted(data));
            const auto zb = qmtest::DecodeZbar(image, "CODE-128");
            ASSERT_EQ(zb.size(), 1u);
            EXPECT_EQ(zb[0].text, Transmitted(data));
        }
    }
}

// A front end that hands the pictures an EAN 128 text opening with a
// bracket gets GS1-128: the data the element string stands for under its
// line, and a refusal, with the GS1 rule in BarWhyRefused, for one that
// breaks a rule.
TEST(Gs1Oracles, PicturesOfEan128TakeElementStrings) {
    const auto picture = [](const char *text, DWORD format, std::string &bytes) {
        BarParams params{};
        params.dwStructSize = BAR_PARAMS_SIZE;
        params.lpszText = text;
        params.dwTypeMask = BAR_EAN128;
        params.nTextPos = BAR_TEXT_DEFAULT;
        BarPictureOptions options;
        BarPictureDefaults(&options);
        options.dwFormat = format;
        void *data = nullptr;
        size_t size = 0;
        const int result = BarToPictureMemory(&data, &size, &options, &params);
        bytes.assign(static_cast<const char *>(data), size);
        BarFreeMemory(data);
        return result;
    };
    std::string bytes;
    for (const char *elements :
         {"(01)09501101530003(17)261231(10)ABC123", "[01]09501101530003[17]261231[10]ABC123"}) {
        SCOPED_TRACE(elements);
        ASSERT_EQ(picture(elements, BAR_PICTURE_PNG, bytes), BAR_OK);
        const qmtest::PngFile png = qmtest::ParsePng(bytes);
        ASSERT_TRUE(png.valid) << png.error;
        const auto zx = qmtest::DecodeZXingGs1(png.Grey());
        ASSERT_EQ(zx.size(), 1u);
        EXPECT_EQ(zx[0].format, "GS1");
        EXPECT_EQ(zx[0].text, "]C101095011015300031726123110ABC123");
        ASSERT_EQ(picture(elements, BAR_PICTURE_SVG, bytes), BAR_OK);
        EXPECT_NE(bytes.find(">(01) 09501101530003 (17) 261231 (10) ABC123<"), std::string::npos);
        BarParams params{};
        params.dwStructSize = BAR_PARAMS_SIZE;
        params.lpszText = elements;
        params.dwTypeMask = BAR_EAN128;
        BarSymbol *symbol = BarToSymbol(&params, 100, 10);
        ASSERT_NE(symbol, nullptr);
        ASSERT_EQ(symbol->nTextCount, 1u);
        EXPECT_STREQ(symbol->lpTexts[0].lpszText, "(01) 09501101530003 (17) 261231 (10) ABC123");
        EXPECT_NEAR(symbol->lpTexts[0].nAlong,
                    (symbol->nLeadingBlank + symbol->nWidth - symbol->nTrailingBlank) / 2, 1);
        BarSymbolFree(symbol);
        char why[256] = "unchanged";
        EXPECT_EQ(BarWhyRefused(elements, BAR_EAN128, 0, why, sizeof why), 0);
        EXPECT_STREQ(why, "");
    }
    // Refused, and why, by the identifier and its rule; Code 128 itself
    // still takes the brackets as data.
    struct Case {
        const char *text, *reason;
    } refused[] = {
        {"(01)09501101530004", "(01)"},
        {"(17)261331", "(17)"},
        {"(1999) vintage", "unknown application identifier"},
    };
    for (const Case &c : refused) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(picture(c.text, BAR_PICTURE_SVG, bytes), BAR_ERR_DRAW);
        EXPECT_TRUE(bytes.empty());
        char why[256] = "";
        EXPECT_GT(BarWhyRefused(c.text, BAR_EAN128, 0, why, sizeof why), 0);
        EXPECT_NE(std::strstr(why, c.reason), nullptr) << why;
        EXPECT_EQ(BarWhyRefused(c.text, BAR_CODE128, 0, why, sizeof why), 0);
    }
}

}  // namespace
