// BarSymbolWidth: the width the renderer divides the length by, for every
// kind of symbology, and 0 wherever the renderer would refuse.
#include <gtest/gtest.h>

#include <string>

#include "quillmark.h"
#include "support/recording_dc.h"

namespace {

using qmtest::RecordingDC;

struct Case {
    const char *text;
    DWORD mask;
    int narrow, wide, addCheck;
};

BarParams Params(const Case &c) {
    BarParams params{};
    params.lpszText = c.text;
    params.dwTypeMask = c.mask;
    params.nNarrow = c.narrow;
    params.nWide = c.wide;
    params.bAddCheck = c.addCheck;
    params.nTextPos = BAR_TEXT_NONE;
    return params;
}

int Draw(BarParams &params, int length) {
    RecordingDC rec;
    const RECT rect{0, 0, length, 80};
    return BarToBarDC(rec.dc(), &rect, &params);
}

// The width is exactly the shortest length that draws, and three times it
// draws at three units per module: the same width the renderer computes,
// check characters, full-ASCII expansion, add-ons and element widths
// included.
TEST(BarSymbolWidth, IsTheShortestLengthTheRendererDraws) {
    const Case cases[] = {
        {"4006381333931", BAR_EAN13, 0, 0, 0},
        {"4006381333931 12", BAR_EAN13 | BAR_EAN2, 0, 0, 0},
        {"12345670", BAR_EAN8, 0, 0, 0},
        {"01234565", BAR_UPCE, 0, 0, 0},
        {"123456", BAR_2OF5_INTERLEAVED, 0, 0, 0},
        {"12345", BAR_2OF5_INTERLEAVED, 2, 5, 1},
        {"CODE-39", BAR_CODE39, 1, 2, 1},
        {"code39", BAR_CODE39_EXT, 0, 0, 0},
        {"Hello, world", BAR_CODE128, 0, 0, 0},
        {"A12345B", BAR_CODABAR, 0, 0, 1},
        {"12345", BAR_POSTNET, 0, 0, 1},
        {"3-86680-192-0", BAR_ISBN, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        BarParams params = Params(c);
        const int width = BarSymbolWidth(&params);
        ASSERT_GT(width, 0);
        EXPECT_NE(Draw(params, width), 0);
        EXPECT_EQ(Draw(params, width - 1), 0);
        RecordingDC rec;
        const RECT rect{0, 0, 3 * width, 80};
        ASSERT_NE(BarToBarDC(rec.dc(), &rect, &params), 0);
        int right = 0;
        for (const qmtest::Rect &bar : rec.Bars()) right = std::max(right, bar.right);
        EXPECT_LE(right, 3 * width);
        EXPECT_GT(right, 3 * (width - 12));
    }
}

// An EAN-8 is 67 modules wide from guard to guard, as its standard says.
TEST(BarSymbolWidth, Ean8IsSixtySevenModules) {
    BarParams params = Params({"12345670", BAR_EAN8, 0, 0, 0});
    EXPECT_EQ(BarSymbolWidth(&params), 67);
}

TEST(BarSymbolWidth, IsZeroWhereNothingWouldBeDrawn) {
    const std::string tooLong(255, '1');
    const Case cases[] = {
        {"ABC", BAR_EAN13, 0, 0, 0},              // no allowed symbology accepts it
        {"1234", 0, 0, 0, 0},                     // nothing allowed
        {tooLong.c_str(), BAR_CODE128, 0, 0, 0},  // longer than 254 characters
        {"1234", BAR_2OF5_INTERLEAVED, -1, 0, 0},
        {"1234", BAR_2OF5_INTERLEAVED, 0, -3, 0},
        {"4006381333932", BAR_EAN13, 0, 0, 0},  // wrong check digit
        {"", BAR_CODE128, 0, 0, 0},             // a Code 128 draw refuses
        {"", BAR_EAN128, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        BarParams params = Params(c);
        EXPECT_EQ(BarSymbolWidth(&params), 0);
    }
    EXPECT_EQ(BarSymbolWidth(nullptr), 0);
    BarParams noText = Params({nullptr, BAR_CODE128, 0, 0, 0});
    EXPECT_EQ(BarSymbolWidth(&noText), 0);
}

}  // namespace
