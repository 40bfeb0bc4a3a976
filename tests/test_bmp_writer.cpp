// BAR_PICTURE_BMP: the bitmap file's headers as Windows lays them out, and
// its pixels as ImageMagick reads them, the same as the PNG of the same
// options in every orientation and colour, read by zbar and ZXing.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "oracles/decoders.h"
#include "quillmark.h"
#include "support/parameter_block.h"
#include "support/picture_files.h"
#include "support/picture_memory.h"
#include "support/png_file.h"

namespace {

using qmtest::Le16;
using qmtest::Le32;
using qmtest::TempDir;

// The picture as ImageMagick draws it: its size, then 8-bit RGBA rows.
std::string ReadByImageMagick(const std::string &convert, const std::string &file) {
    const qmtest::ToolRun run =
        qmtest::RunTool(convert + " " + qmtest::ShellQuoted(file) +
                        " -format '%w %h\\n' -write info:- " + "-depth 8 rgba:- 2>/dev/null");
    return run.status == 0 ? run.output : "";
}

struct Look {
    const char *name;
    uint32_t foreground, background;
    int monochrome;
    uint16_t bitCount;
    uint32_t colour0, colour1;  // as stored: blue, green, red, 0
};

// One bit a pixel with the two colours while both are opaque; black and
// white by lightness when monochrome (light bars white); 32 bits with a
// translucent colour.
const Look kLooks[] = {
    {"black on white", BAR_OPAQUE(0x000000), BAR_OPAQUE(0xFFFFFF), 0, 1, 0x000000, 0xFFFFFF},
    {"navy on yellow", BAR_OPAQUE(0x800000), BAR_OPAQUE(0x80FFFF), 0, 1, 0x000080, 0xFFFF80},
    {"monochrome, light on dark", BAR_OPAQUE(0xE0E0E0), BAR_OPAQUE(0x202020), 1, 1, 0x000000,
     0xFFFFFF},
    {"transparent ground", BAR_OPAQUE(0x1A237E), 0x00FFFFFFu, 0, 32, 0, 0},
    {"translucent bars", 0x80000000u, BAR_OPAQUE(0xFFFFFF), 0, 32, 0, 0},
};

TEST(BmpPicture, HeadersAreWindowsBitmapsOfThePngsSize) {
    for (const Look &look : kLooks) {
        for (const int resolution : {300, 600}) {
            SCOPED_TRACE(std::string(look.name) + " at " + std::to_string(resolution));
            BarPictureOptions o = qmtest::PictureOptions(BAR_PICTURE_BMP);
            o.nResolution = resolution;
            o.dwForeground = look.foreground;
            o.dwBackground = look.background;
            o.bMonochrome = look.monochrome;
            const BarParams p = qmtest::ParamsFor("Quillmark", BAR_CODE128);
            const std::vector<uint8_t> bmp = qmtest::PictureMemory(o, p);
            BarPictureOptions asPng = o;
            asPng.dwFormat = BAR_PICTURE_PNG;
            const qmtest::PngFile png = qmtest::ParsePng(qmtest::PictureMemory(asPng, p));
            ASSERT_TRUE(png.valid) << png.error;
            ASSERT_GT(bmp.size(), 62u);
            EXPECT_EQ(bmp[0], 'B');
            EXPECT_EQ(bmp[1], 'M');
            EXPECT_EQ(Le32(bmp, 2), bmp.size());  // bfSize
            const uint32_t table = look.bitCount == 1 ? 2 : 0;
            EXPECT_EQ(Le32(bmp, 10), 54 + 4 * table);  // bfOffBits
            EXPECT_EQ(Le32(bmp, 14), 40u);             // BITMAPINFOHEADER
            EXPECT_EQ(Le32(bmp, 18), png.width);
            EXPECT_EQ(Le32(bmp, 22), png.height);  // positive: bottom-up
            EXPECT_EQ(Le16(bmp, 26), 1);
            EXPECT_EQ(Le16(bmp, 28), look.bitCount);
            EXPECT_EQ(Le32(bmp, 30), 0u);  // uncompressed
            const uint32_t stride = look.bitCount == 1 ? (png.width + 31) / 32 * 4 : png.width * 4;
            EXPECT_EQ(Le32(bmp, 34), stride * png.height);
            // MulDiv(resolution, 10000, 254): 11811 and 23622 per metre.
            const uint32_t perMetre = resolution == 300 ? 11811u : 23622u;
            EXPECT_EQ(Le32(bmp, 38), perMetre);
            EXPECT_EQ(Le32(bmp, 42), perMetre);
            EXPECT_EQ(Le32(bmp, 46), table);
            EXPECT_EQ(Le32(bmp, 50), table);
            if (table != 0) {
                EXPECT_EQ(Le32(bmp, 54), look.colour0);
                EXPECT_EQ(Le32(bmp, 58), look.colour1);
            }
        }
    }
}

// ImageMagick reads the BMP pixel for pixel as it reads the PNG of the same
// options (colours and opacity included), and the decoders read it.
TEST(BmpPicture, ImageMagickReadsThePngsPixelsAndTheDecodersTheSymbol) {
    const std::string convert = qmtest::ConvertProgram();
    if (convert.empty()) GTEST_SKIP() << "ImageMagick's convert was not found when configuring";
    for (const Look &look : kLooks) {
        for (const int orientation : {0, 900, 1800, 2700}) {
            SCOPED_TRACE(std::string(look.name) + " at " + std::to_string(orientation));
            TempDir dir;
            BarPictureOptions o = qmtest::PictureOptions(BAR_PICTURE_BMP);
            o.dwForeground = look.foreground;
            o.dwBackground = look.background;
            o.bMonochrome = look.monochrome;
            BarParams p = qmtest::ParamsFor("4006381333931", BAR_EAN13);
            p.nOrientation = orientation;
            const std::string bmpFile = dir.File("p.bmp"), pngFile = dir.File("p.png");
            ASSERT_EQ(BarToPicture(bmpFile.c_str(), &o, &p), BAR_OK);
            BarPictureOptions asPng = o;
            asPng.dwFormat = BAR_PICTURE_PNG;
            ASSERT_EQ(BarToPicture(pngFile.c_str(), &asPng, &p), BAR_OK);
            EXPECT_EQ(qmtest::ReadBytes(bmpFile), qmtest::PictureMemory(o, p))
                << "the file differs from memory";
            const std::string bmp = ReadByImageMagick(convert, bmpFile);
            const std::string png = ReadByImageMagick(convert, pngFile);
            ASSERT_FALSE(png.empty());
            EXPECT_TRUE(bmp == png) << "ImageMagick reads the BMP as another picture than the PNG";
            // The decoders read the BMP itself (bars as dark as the
            // monochrome's light ones are bright: that one is inverted).
            if (look.monochrome != 0) continue;
            const qmtest::BitmapFile file = qmtest::ParseBitmap(qmtest::ReadBytes(bmpFile), 20);
            qmtest::Image image;
            if (file.valid) {
                image = {file.imageWidth, file.imageHeight, file.pixels};
                // The palette's two colours, the darker one black.
                const bool inkFirstDark = look.colour0 < look.colour1;
                if (!inkFirstDark)
                    for (uint8_t &v : image.pixels) v = static_cast<uint8_t>(255 - v);
            } else {
                image = qmtest::ParsePng(qmtest::ReadBytes(pngFile)).Grey();
            }
            const auto zb = qmtest::DecodeZbar(image, "EAN-13");
            ASSERT_EQ(zb.size(), 1u);
            EXPECT_EQ(zb[0].text, "4006381333931");
            const auto zx = qmtest::DecodeZXing(image, "EAN-13");
            ASSERT_EQ(zx.size(), 1u);
            EXPECT_EQ(zx[0].text, "4006381333931");
        }
    }
}

// The picture checks hold for BMP as for PNG: a monochrome BMP's colours
// are judged black or white, its text must be 6 pixels, and a face that
// is not installed is refused, not replaced.
TEST(BmpPicture, ThePngsRefusalsHold) {
    const BarParams p = qmtest::ParamsFor("4006381333931", BAR_EAN13);
    struct Case {
        const char *name;
        void (*change)(BarPictureOptions &);
        int result;
        const char *reason;
    };
    const Case cases[] = {
        {"grey monochrome",
         [](BarPictureOptions &o) {
             o.bMonochrome = 1;
             o.dwForeground = BAR_OPAQUE(0x808080);
         },
         BAR_ERR_OPTIONS,
         "the bars and the ground are too alike for a scanner: their reflectances, 100% and "
         "100%, differ by 0% (in a monochrome BMP each colour is black or white by its "
         "lightness), and a symbol needs 20% or more"},
        {"tiny text",
         [](BarPictureOptions &o) {
             o.dwFlags = BAR_PICTURE_PIXELS;
             o.nModuleWidth = 3;
             o.nTextHeight = 5;
         },
         BAR_ERR_OPTIONS,
         "a text 5 pixels high cannot draw a digit: a PNG's text needs 6 pixels or more, or none "
         "at all"},
        {"no such face", [](BarPictureOptions &o) { o.lpszFace = "No Such Face"; }, BAR_ERR_FONT,
         ""},
        {"exact has no effect", [](BarPictureOptions &o) { o.dwFlags = BAR_PICTURE_EXACT; }, BAR_OK,
         ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        BarPictureOptions o = qmtest::PictureOptions(BAR_PICTURE_BMP);
        c.change(o);
        BarParams block = p;
        void *data = nullptr;
        size_t size = 0;
        EXPECT_EQ(BarToPictureMemory(&data, &size, &o, &block), c.result);
        BarFreeMemory(data);
        char why[512];
        BarPictureWhyRefused(&o, &block, why, sizeof why);
        EXPECT_STREQ(why, c.reason);
    }
    // Exact or not, the same pixels as the PNG's grid gives.
    BarPictureOptions exact = qmtest::PictureOptions(BAR_PICTURE_BMP);
    exact.dwFlags = BAR_PICTURE_EXACT;
    EXPECT_EQ(qmtest::PictureMemory(exact, p),
              qmtest::PictureMemory(qmtest::PictureOptions(BAR_PICTURE_BMP), p));
}

}  // namespace
