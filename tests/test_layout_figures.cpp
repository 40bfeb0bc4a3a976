// The standard height a picture has when none is given, as
// BarPictureStandardHeight tells a host: the picture's own, and the record
// made at it has GS1's bars.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "quillmark.h"
#include "support/parameter_block.h"
#include "support/picture_memory.h"
#include "support/png_file.h"

namespace {

// The shortest bar of the record at the standard height: the data bars'.
int ShortestBar(const BarSymbol &symbol) {
    int shortest = INT_MAX;
    for (uint32_t i = 0; i < symbol.nBarCount; ++i)
        shortest = std::min(shortest, symbol.lpBars[i].nBottom - symbol.lpBars[i].nTop);
    return shortest;
}

TEST(StandardHeight, IsThePicturesAndTheRecordAtItHasTheStandardsBars) {
    struct Case {
        const char *text;
        DWORD mask;
        DWORD format, flags;
        int bars;  // the data bars' length in the picture's units
    } cases[] = {
        // GS1: 22.85 mm at 0.33 mm, 270 pixels of the 3.9 a module is at
        // 300 dpi, 22850 micrometres exactly; EAN-8 18.23 mm; ITF-14 and
        // GS1-128 31.75 mm whatever the module.
        {"4006381333931", BAR_EAN13, BAR_PICTURE_PNG, 0, 270},
        {"4006381333931", BAR_EAN13, BAR_PICTURE_SVG, BAR_PICTURE_EXACT, 22850},
        {"036000291452", BAR_UPCA, BAR_PICTURE_SVG, BAR_PICTURE_EXACT, 22850},
        {"96385074", BAR_EAN8, BAR_PICTURE_SVG, BAR_PICTURE_EXACT, 18230},
        {"09501101530003", BAR_2OF5_INTERLEAVED, BAR_PICTURE_SVG, BAR_PICTURE_EXACT, 31750},
        {"(01)09501101530003(17)261231", BAR_EAN128, BAR_PICTURE_SVG, BAR_PICTURE_EXACT, 31750},
        {"(01)09501101530003(17)261231", BAR_EAN128, BAR_PICTURE_PNG, 0, 375},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " as " + std::to_string(c.format));
        BarPictureOptions o = qmtest::PictureOptions(c.format);
        o.dwFlags = c.flags;
        o.nHeight = 1234;  // not read
        BarParams p = qmtest::ParamsFor(c.text, c.mask);
        p.bAddCheck = BAR_CHECK_STANDARD;
        int height = 0, band = 0;
        ASSERT_EQ(BarPictureStandardHeight(&o, &p, &height, &band), BAR_OK);
        EXPECT_GT(band, 0);
        EXPECT_LT(band, height);
        if (c.format == BAR_PICTURE_PNG) {
            o.nHeight = 0;
            const qmtest::PngFile png = qmtest::ParsePng(qmtest::PictureMemory(o, p));
            ASSERT_TRUE(png.valid) << png.error;
            EXPECT_EQ(static_cast<int>(png.height), height);
        }
        BarSymbol *symbol = BarToSymbol(&p, height, band);
        ASSERT_NE(symbol, nullptr);
        EXPECT_EQ(ShortestBar(*symbol), c.bars);
        BarSymbolFree(symbol);
    }
}

TEST(StandardHeight, RefusalsAreThePicturesAndLeaveNoHeight) {
    BarPictureOptions o = qmtest::PictureOptions(BAR_PICTURE_PNG);
    BarParams p = qmtest::ParamsFor("4006381333931", BAR_EAN13);
    int height = 7, band = 7;
    EXPECT_EQ(BarPictureStandardHeight(&o, &p, nullptr, &band), BAR_ERR_OPTIONS);
    EXPECT_EQ(BarPictureStandardHeight(&o, nullptr, &height, &band), BAR_ERR_OPTIONS);
    EXPECT_EQ(height, 0);
    EXPECT_EQ(BarPictureStandardHeight(nullptr, &p, &height, &band), BAR_ERR_OPTIONS);
    o.nResolution = 0;
    EXPECT_EQ(BarPictureStandardHeight(&o, &p, &height, &band), BAR_ERR_OPTIONS);
    o.nResolution = 300;
    BarParams wrong = qmtest::ParamsFor("4006381333932", BAR_EAN13);  // a wrong check digit
    height = band = 7;
    EXPECT_EQ(BarPictureStandardHeight(&o, &wrong, &height, &band), BAR_ERR_DRAW);
    EXPECT_EQ(height, 0);
    EXPECT_EQ(band, 0);
    // The colours are no part of the height: white bars, refused as a
    // picture, have the standard's height still.
    o.dwForeground = o.dwBackground;
    EXPECT_EQ(BarPictureStandardHeight(&o, &p, &height, &band), BAR_OK);
    EXPECT_GT(height, band);
}

// GS1's ">" stands in the quiet zone after EAN-13 and after an add-on, not
// after UPC-A alone, where its check digit stands: the SVG's texts, each
// an outline named by its text.
TEST(QuietMarks, StandWhereNoDigitDoes) {
    struct Case {
        const char *text;
        DWORD mask;
        bool mark;
    } cases[] = {
        {"4006381333931", BAR_EAN13, true},
        {"036000291452", BAR_UPCA, false},
        {"036000291452 12", BAR_UPCA | BAR_EAN2, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        BarPictureOptions o = qmtest::PictureOptions(BAR_PICTURE_SVG);
        o.lpszFace = nullptr;  // OCR B's digits
        o.dwFlags = BAR_PICTURE_QUIET_MARKS;
        const std::vector<uint8_t> svg =
            qmtest::PictureMemory(o, qmtest::ParamsFor(c.text, c.mask));
        const std::string picture(svg.begin(), svg.end());
        EXPECT_EQ(picture.find("<title>&gt;</title>") != std::string::npos, c.mark);
    }
}

}  // namespace
