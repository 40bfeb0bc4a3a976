// The pictures no scanner or reader could read, refused with BAR_ERR_OPTIONS
// and the reason BarPictureWhyRefused gives (too little contrast, a bearer
// frame against the bars, text too small to draw, a bar reduction that
// rounds to nothing), the pictures just inside each rule measured from
// their pixels, and BarPictureWhyRefused's buffer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "quillmark.h"
#include "support/parameter_block.h"
#include "support/png_file.h"

namespace {

using qmtest::PngFile;

constexpr uint32_t kWhite = BAR_OPAQUE(0xFFFFFFu);
constexpr uint32_t kBlack = BAR_OPAQUE(0x000000u);

uint32_t Grey(int level, int alpha = 255) {
    const auto v = static_cast<uint32_t>(level);
    return static_cast<uint32_t>(alpha) << 24 | v << 16 | v << 8 | v;
}

std::string Why(const BarPictureOptions &o, BarParams &p) {
    char buffer[512];
    std::memset(buffer, 'x', sizeof buffer);
    const int length = BarPictureWhyRefused(&o, &p, buffer, sizeof buffer);
    EXPECT_EQ(length, static_cast<int>(std::strlen(buffer)));
    return buffer;
}

// The result and the bytes of the picture, and BarPictureWhyRefused's
// sentence, which is there exactly when the picture is BAR_ERR_OPTIONS.
struct Drawn {
    int result = -1;
    std::string bytes, why;
};

Drawn Draw(const BarPictureOptions &o, BarParams p) {
    Drawn d;
    void *data = nullptr;
    size_t size = 0;
    d.result = BarToPictureMemory(&data, &size, &o, &p);
    if (data != nullptr) d.bytes.assign(static_cast<char *>(data), size);
    BarFreeMemory(data);
    d.why = Why(o, p);
    EXPECT_EQ(d.result == BAR_ERR_OPTIONS, !d.why.empty()) << d.why;
    return d;
}

// ITF of 8 digits, no text: two colours, bars and ground.
BarParams Bars() {
    BarParams p = qmtest::ParamsFor("12345670", BAR_2OF5_INTERLEAVED);
    p.nTextPos = BAR_TEXT_NONE;
    return p;
}

BarPictureOptions Options(uint32_t format = BAR_PICTURE_PNG) {
    BarPictureOptions o;
    BarPictureDefaults(&o);
    o.dwFormat = format;
    o.nHeight = 1000;
    return o;
}

// ISO/IEC 15416's reflectance of a pixel as it shows on white: the sRGB
// colour laid over white by its alpha, linearised, weighted as BT.709.
double PixelReflectance(const PngFile::Pixel &px) {
    const auto linear = [&](uint8_t c) {
        const double v = (c * px.a + 255.0 * (255 - px.a)) / (255.0 * 255.0);
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(px.r) + 0.7152 * linear(px.g) + 0.0722 * linear(px.b);
}

// The symbol contrast of a two-colour picture, from its pixels: the
// difference of the lightest and darkest reflectance; -1 when it has not
// exactly two colours.
double MeasuredContrast(const std::string &png) {
    const PngFile file = qmtest::ParsePng(png);
    if (!file.valid) return -1;
    std::set<std::tuple<int, int, int, int>> colours;
    double low = 2, high = -1;
    for (uint32_t y = 0; y < file.height; ++y)
        for (uint32_t x = 0; x < file.width; ++x) {
            const PngFile::Pixel px = file.At(x, y);
            colours.insert({px.r, px.g, px.b, px.a});
            low = std::min(low, PixelReflectance(px));
            high = std::max(high, PixelReflectance(px));
        }
    return colours.size() == 2 ? high - low : -1;
}

TEST(PictureChecks, BarsAndGroundTooAlikeAreRefusedJudgedAsTheFormatDrawsThem) {
    struct Case {
        const char *name;
        uint32_t format;
        int mono;
        uint32_t ink, ground;
        bool refused;
        uint32_t flags = 0, inkCmyk = BAR_CMYK(0, 0, 0, 255), groundCmyk = BAR_CMYK(0, 0, 0, 0);
    };
    const Case cases[] = {
        // Grey is white in one bit (its luma 128 of 255): white on white.
        {"grey, monochrome", BAR_PICTURE_PNG, 1, Grey(128), kWhite, true},
        {"127 grey, monochrome: black", BAR_PICTURE_PNG, 1, Grey(127), kWhite, false},
        {"grey, in colour", BAR_PICTURE_PNG, 0, Grey(128), kWhite, false},
        {"white on white", BAR_PICTURE_PNG, 0, kWhite, kWhite, true},
        {"#fff on #fff in SVG", BAR_PICTURE_SVG, 0, kWhite, kWhite, true},
        {"#fff on #fff in PDF", BAR_PICTURE_PDF, 0, kWhite, kWhite, true},
        // Reflectance 0.799 of white's 1: 20.1%; 232 grey is 0.807, 19.3%.
        {"231 grey on white: 20.1%", BAR_PICTURE_PNG, 0, Grey(231), kWhite, false},
        {"232 grey on white: 19.3%", BAR_PICTURE_PNG, 0, Grey(232), kWhite, true},
        {"232 grey on white in EPS", BAR_PICTURE_EPS, 0, Grey(232), kWhite, true},
        // Light bars on a dark ground, as much contrast.
        {"white on black", BAR_PICTURE_PNG, 0, kWhite, kBlack, false},
        {"white on 231 grey", BAR_PICTURE_SVG, 0, kWhite, Grey(231), false},
        {"white on 232 grey", BAR_PICTURE_SVG, 0, kWhite, Grey(232), true},
        // A transparent ground is white wherever the picture is shown.
        {"white on transparent black", BAR_PICTURE_PNG, 0, kWhite, 0x00000000u, true},
        {"white on transparent black, monochrome", BAR_PICTURE_PNG, 1, kWhite, 0x00000000u, true},
        {"white on transparent black in EPS", BAR_PICTURE_EPS, 0, kWhite, 0x00000000u, true},
        {"black on transparent black", BAR_PICTURE_PNG, 0, kBlack, 0x00000000u, false},
        // Black at 20 of 255 over white is 235 grey (17%), at 30 it is 225
        // (24%); EPS and PDF draw it opaque.
        {"black at 20 of 255", BAR_PICTURE_PNG, 0, Grey(0, 20), kWhite, true},
        {"black at 20 of 255 in SVG", BAR_PICTURE_SVG, 0, Grey(0, 20), kWhite, true},
        {"black at 30 of 255", BAR_PICTURE_PNG, 0, Grey(0, 30), kWhite, false},
        {"black at 20 of 255 in EPS", BAR_PICTURE_EPS, 0, Grey(0, 20), kWhite, false},
        // With inks, EPS and PDF print them, whatever the RGB likeness;
        // PNG and SVG draw the likeness.
        {"cmyk(0,0,0,0) bars in EPS", BAR_PICTURE_EPS, 0, kBlack, kWhite, true, BAR_PICTURE_CMYK,
         BAR_CMYK(0, 0, 0, 0)},
        {"cmyk(0,0,0,0) bars in PDF", BAR_PICTURE_PDF, 0, kBlack, kWhite, true, BAR_PICTURE_CMYK,
         BAR_CMYK(0, 0, 0, 0)},
        {"cmyk(0,0,0,0) bars in PNG", BAR_PICTURE_PNG, 0, kBlack, kWhite, false, BAR_PICTURE_CMYK,
         BAR_CMYK(0, 0, 0, 0)},
        {"full cyan on white in PDF", BAR_PICTURE_PDF, 0, kWhite, kWhite, false, BAR_PICTURE_CMYK,
         BAR_CMYK(255, 0, 0, 0)},
        // Yellow ink reflects 93% of the light: 7% on white.
        {"full yellow on white in PDF", BAR_PICTURE_PDF, 0, kBlack, kWhite, true, BAR_PICTURE_CMYK,
         BAR_CMYK(0, 0, 255, 0)},
        {"black ink on black ink in EPS", BAR_PICTURE_EPS, 0, kBlack, kWhite, true,
         BAR_PICTURE_CMYK, BAR_CMYK(0, 0, 0, 255), BAR_CMYK(0, 0, 0, 255)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        BarPictureOptions o = Options(c.format);
        o.bMonochrome = c.mono;
        o.dwForeground = c.ink;
        o.dwBackground = c.ground;
        o.dwFlags = c.flags;
        o.dwForegroundCmyk = c.inkCmyk;
        o.dwBackgroundCmyk = c.groundCmyk;
        const Drawn d = Draw(o, Bars());
        if (c.refused) {
            EXPECT_EQ(d.result, BAR_ERR_OPTIONS);
            EXPECT_TRUE(d.bytes.empty());
            EXPECT_EQ(d.why.rfind("the bars and the ground are too alike for a scanner", 0), 0u)
                << d.why;
            continue;
        }
        ASSERT_EQ(d.result, BAR_OK) << d.why;
        if (c.format == BAR_PICTURE_PNG) {
            EXPECT_GE(MeasuredContrast(d.bytes), 0.20);
        }
    }
}

TEST(PictureChecks, TheContrastSentenceGivesBothReflectancesAndTheLeast) {
    BarPictureOptions o = Options();
    o.dwForeground = Grey(232);
    BarParams p = Bars();
    EXPECT_EQ(Why(o, p),
              "the bars and the ground are too alike for a scanner: their reflectances, 80% and "
              "100%, differ by 19%, and a symbol needs 20% or more");
    o.bMonochrome = 1;
    EXPECT_EQ(Why(o, p),
              "the bars and the ground are too alike for a scanner: their reflectances, 100% and "
              "100%, differ by 0% (in a monochrome PNG each colour is black or white by its "
              "lightness), and a symbol needs 20% or more");
}

// A bearer frame touches the bars unless the standard's quiet zones are
// inside it: ITF-14's 10 modules each side.
TEST(PictureChecks, ABearerFrameNeedsTheStandardQuietZonesInsideIt) {
    struct Case {
        uint32_t style;
        int quietLeft, quietRight;
        bool refused;
    };
    const Case cases[] = {
        {BAR_BEARER_FRAME, BAR_QUIET_STANDARD, BAR_QUIET_STANDARD, false},
        {BAR_BEARER_FRAME, 0, 0, true},
        {BAR_BEARER_FRAME, 10, 9, true},
        {BAR_BEARER_FRAME, 9, BAR_QUIET_STANDARD, true},
        {BAR_BEARER_FRAME, 10, 10, false},
        {BAR_BEARER_FRAME, 20, 12, false},
        // Bars above and below touch nothing along.
        {BAR_BEARER_BARS, 0, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.quietLeft) + " and " + std::to_string(c.quietRight) +
                     (c.style == BAR_BEARER_FRAME ? " in a frame" : " with bars"));
        BarPictureOptions o = Options();
        o.nModuleWidth = 635;
        o.nHeight = 0;
        o.nBearer = 100;
        o.dwBearer = c.style;
        o.nQuietLeft = c.quietLeft;
        o.nQuietRight = c.quietRight;
        BarParams p = qmtest::ParamsFor("15400141288763", BAR_2OF5_INTERLEAVED);
        const Drawn d = Draw(o, p);
        EXPECT_EQ(d.result, c.refused ? BAR_ERR_OPTIONS : BAR_OK) << d.why;
        if (c.refused) {
            EXPECT_EQ(d.why.rfind("a bearer frame needs the symbology's quiet zones inside it, 10 "
                                  "modules before the bars and 10 after",
                                  0),
                      0u)
                << d.why;
        }
    }
    BarPictureOptions o = Options();
    o.nBearer = 100;
    o.dwBearer = BAR_BEARER_FRAME;
    o.nQuietLeft = o.nQuietRight = 0;
    BarParams p = qmtest::ParamsFor("15400141288763", BAR_2OF5_INTERLEAVED);
    EXPECT_EQ(Why(o, p),
              "a bearer frame needs the symbology's quiet zones inside it, 10 modules before the "
              "bars and 10 after, or it joins the bars and nothing decodes; the quiet zones given "
              "are 0 and 0");
}

// Rows of a PNG that are neither blank nor the bars' own: the text's.
int TextRows(const std::string &png) {
    const PngFile file = qmtest::ParsePng(png);
    if (!file.valid) return -1;
    const auto row = [&](uint32_t y) {
        std::string ink;
        for (uint32_t x = 0; x < file.width; ++x) ink += file.At(x, y).r < 128 ? '#' : ' ';
        return ink;
    };
    const std::string bars = row(0), blank(file.width, ' ');
    int rows = 0;
    for (uint32_t y = 0; y < file.height; ++y) rows += row(y) != bars && row(y) != blank;
    return rows;
}

TEST(PictureChecks, TextTooSmallToDrawIsRefusedAndNoTextStaysTheWayToHaveNone) {
    struct Case {
        uint32_t format, flags;
        int textHeight;  // hundredths of a millimetre, or pixels
        int textPos;
        const char *why;  // null: drawn
    };
    const Case cases[] = {
        {BAR_PICTURE_PNG, BAR_PICTURE_PIXELS, 1, BAR_TEXT_BELOW,
         "a text 1 pixel high cannot draw a digit: a PNG's text needs 6 pixels or more, or none "
         "at all"},
        {BAR_PICTURE_PNG, BAR_PICTURE_PIXELS, 5, BAR_TEXT_BELOW,
         "a text 5 pixels high cannot draw a digit: a PNG's text needs 6 pixels or more, or none "
         "at all"},
        {BAR_PICTURE_PNG, BAR_PICTURE_PIXELS, 6, BAR_TEXT_BELOW, nullptr},
        // 0.1 mm at 300 per inch: 1 pixel.
        {BAR_PICTURE_PNG, 0, 10, BAR_TEXT_BELOW,
         "a text 1 pixel high cannot draw a digit: a PNG's text needs 6 pixels or more, or none "
         "at all"},
        {BAR_PICTURE_PNG, BAR_PICTURE_PIXELS, 1, BAR_TEXT_NONE, nullptr},
        {BAR_PICTURE_SVG, BAR_PICTURE_EXACT, 10, BAR_TEXT_BELOW,
         "a text 0.10 mm high is too small to read: it needs 0.50 mm or more, or none at all"},
        {BAR_PICTURE_SVG, BAR_PICTURE_EXACT, 49, BAR_TEXT_BELOW,
         "a text 0.49 mm high is too small to read: it needs 0.50 mm or more, or none at all"},
        {BAR_PICTURE_SVG, BAR_PICTURE_EXACT, 50, BAR_TEXT_BELOW, nullptr},
        // At 300 units an inch, 5 units are 0.42 mm, 6 units 0.51 mm.
        {BAR_PICTURE_PDF, BAR_PICTURE_PIXELS, 5, BAR_TEXT_BELOW,
         "a text 0.42 mm high is too small to read: it needs 0.50 mm or more, or none at all"},
        {BAR_PICTURE_EPS, BAR_PICTURE_PIXELS, 6, BAR_TEXT_BELOW, nullptr},
        {BAR_PICTURE_EPS, BAR_PICTURE_EXACT, 10, BAR_TEXT_NONE, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.format) + ", text " + std::to_string(c.textHeight));
        BarPictureOptions o = Options(c.format);
        o.dwFlags = c.flags;
        if (c.flags & BAR_PICTURE_PIXELS) {
            o.nModuleWidth = 4;
            o.nHeight = 120;
        }
        o.nTextHeight = c.textHeight;
        o.lpszFace = "Liberation Mono";
        BarParams p = Bars();
        p.nTextPos = c.textPos;
        const Drawn d = Draw(o, p);
        if (c.why != nullptr) {
            EXPECT_EQ(d.result, BAR_ERR_OPTIONS);
            EXPECT_EQ(d.why, c.why);
            continue;
        }
        ASSERT_EQ(d.result, BAR_OK) << d.why;
        // The smallest PNG text still shows: rows of ink that are not bars.
        if (c.format == BAR_PICTURE_PNG && c.textPos == BAR_TEXT_BELOW) {
            EXPECT_GE(TextRows(d.bytes), 3);
        }
    }
}

// The width in pixels of the first bar of the middle row.
int FirstBarWidth(const std::string &png) {
    const PngFile file = qmtest::ParsePng(png);
    if (!file.valid) return -1;
    int width = 0;
    bool seen = false;
    for (uint32_t x = 0; x < file.width; ++x) {
        const bool ink = file.At(x, file.height / 2).r < 128;
        if (ink) ++width, seen = true;
        if (!ink && seen) break;
    }
    return width;
}

TEST(PictureChecks, ABarReductionThatRoundsToNothingIsRefusedWithTheLeastThatActs) {
    struct Case {
        uint32_t format, flags;
        int resolution, reduction;
        const char *why;  // null: drawn
        int barWidth;     // pixels of the first bar of a PNG, else 0
    };
    const Case cases[] = {
        // At 300 per inch a pixel is 84.7 thousandths of a millimetre:
        // 42 round to 0, 43 to 1; the module is 4 pixels.
        {BAR_PICTURE_PNG, 0, 300, 0, nullptr, 4},
        {BAR_PICTURE_PNG, 0, 300, 40,
         "a bar reduction of 40 thousandths of a millimetre comes to 0 pixels at 300 per inch and "
         "would change nothing; the least that narrows the bars there is 43 thousandths",
         0},
        {BAR_PICTURE_PNG, 0, 300, 42,
         "a bar reduction of 42 thousandths of a millimetre comes to 0 pixels at 300 per inch and "
         "would change nothing; the least that narrows the bars there is 43 thousandths",
         0},
        {BAR_PICTURE_PNG, 0, 300, 43, nullptr, 3},
        {BAR_PICTURE_SVG, 0, 72, 100,
         "a bar reduction of 100 thousandths of a millimetre comes to 0 units at 72 per inch and "
         "would change nothing; the least that narrows the bars there is 177 thousandths",
         0},
        // In micrometres nothing rounds away; pixels are as given.
        {BAR_PICTURE_SVG, BAR_PICTURE_EXACT, 72, 1, nullptr, 0},
        {BAR_PICTURE_PNG, BAR_PICTURE_PIXELS, 300, 1, nullptr, 3},
        // What leaves a bar no width, as before.
        {BAR_PICTURE_PNG, BAR_PICTURE_PIXELS, 300, 4,
         "a bar reduction of 4 pixels leaves the narrowest bar no width at this module", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.reduction) + " at " + std::to_string(c.resolution));
        BarPictureOptions o = Options(c.format);
        o.dwFlags = c.flags;
        o.nResolution = c.resolution;
        if (c.flags & BAR_PICTURE_PIXELS) {
            o.nModuleWidth = 4;
            o.nHeight = 120;
        }
        o.nBarReduction = c.reduction;
        const Drawn d = Draw(o, Bars());
        if (c.why != nullptr) {
            EXPECT_EQ(d.result, BAR_ERR_OPTIONS);
            EXPECT_EQ(d.why, c.why);
            continue;
        }
        ASSERT_EQ(d.result, BAR_OK) << d.why;
        if (c.barWidth > 0) {
            EXPECT_EQ(FirstBarWidth(d.bytes), c.barWidth);
        }
    }
}

// Every refusal of the options has its sentence, the old limits too.
TEST(PictureChecks, EveryRefusalOfTheOptionsHasItsSentence) {
    struct Case {
        const char *name;
        void (*change)(BarPictureOptions &, BarParams &);
        const char *opening;
    };
    const Case cases[] = {
        {"resolution", [](BarPictureOptions &o, BarParams &) { o.nResolution = 0; },
         "the resolution is 0 per inch; it must be 1 to 100000"},
        {"orientation", [](BarPictureOptions &, BarParams &p) { p.nOrientation = 450; },
         "the orientation is 450; it must be 0, 900, 1800 or 2700"},
        {"quiet zone", [](BarPictureOptions &o, BarParams &) { o.nQuietRight = 10001; },
         "a quiet zone of 10001 modules; it must be 0 to 10000 modules"},
        {"size", [](BarPictureOptions &o, BarParams &) { o.cxSize = 5000; },
         "a picture of a given size needs both its width and its height"},
        {"module", [](BarPictureOptions &o, BarParams &) { o.nModuleWidth = 0; },
         "the module width must be greater than 0"},
        {"bearer", [](BarPictureOptions &o, BarParams &) { o.dwBearer = 2; },
         "the bearer style 2 is neither bars (0) nor a frame (1)"},
        {"format", [](BarPictureOptions &o, BarParams &) { o.dwFormat = 9; },
         "the format 9 is none of PNG (1), SVG (2), EPS (3), PDF (4), BMP (5) and WMF (6)"},
        {"flags", [](BarPictureOptions &o, BarParams &) { o.dwFlags = 32; },
         "dwFlags holds bits that no option has (32)"},
        {"version", [](BarPictureOptions &o, BarParams &) { o.dwStructSize = 12; },
         "the options' dwStructSize is 12, not the size of a version of them"},
        {"too long", [](BarPictureOptions &o, BarParams &) { o.nModuleWidth = 100000; },
         "the picture is beyond the library's limits: at 300 per inch its sides must come to 1 "
         "to 32767 pixels"},
        {"too long a vector",
         [](BarPictureOptions &o, BarParams &) {
             o.dwFormat = BAR_PICTURE_SVG;
             o.nModuleWidth = 2000000000;
         },
         "the picture is beyond the library's limits: its sides must come to 1 to 268435456 "
         "units"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        BarPictureOptions o = Options();
        BarParams p = Bars();
        c.change(o, p);
        const Drawn d = Draw(o, p);
        EXPECT_EQ(d.result, BAR_ERR_OPTIONS);
        EXPECT_EQ(d.why.rfind(c.opening, 0), 0u) << d.why;
    }
}

TEST(BarPictureWhyRefused, WritesTheSentenceAsBarWhyRefusedDoes) {
    BarPictureOptions o = Options();
    o.dwForeground = kWhite;
    BarParams p = Bars();
    const std::string whole = Why(o, p);
    ASSERT_FALSE(whole.empty());
    const int length = static_cast<int>(whole.size());
    EXPECT_EQ(BarPictureWhyRefused(&o, &p, nullptr, 0), length);
    char small[8];
    std::memset(small, 'x', sizeof small);
    EXPECT_EQ(BarPictureWhyRefused(&o, &p, small, sizeof small), length);
    EXPECT_EQ(std::string(small), whole.substr(0, 7));
    small[0] = 'x';
    EXPECT_EQ(BarPictureWhyRefused(&o, &p, small, 1), length);
    EXPECT_EQ(small[0], '\0');
    // Taken options: 0 and an empty buffer.
    o.dwForeground = kBlack;
    char buffer[64];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(BarPictureWhyRefused(&o, &p, buffer, sizeof buffer), 0);
    EXPECT_EQ(buffer[0], '\0');
    // A text no symbology accepts is not the options' fault.
    BarParams refused = qmtest::ParamsFor("1234567", BAR_2OF5_INTERLEAVED);
    EXPECT_EQ(BarPictureWhyRefused(&o, &refused, buffer, sizeof buffer), 0);
    EXPECT_EQ(BarPictureWhyRefused(nullptr, &p, buffer, sizeof buffer),
              static_cast<int>(std::strlen("no options were given")));
    EXPECT_STREQ(buffer, "no options were given");
    EXPECT_GT(BarPictureWhyRefused(&o, nullptr, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "no parameter block was given");
}

}  // namespace
