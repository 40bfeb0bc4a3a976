// BAR_PICTURE_WMF: the placeable metafile's header and records, its
// rectangles against the PNG's pixels, and the file drawn by libwmf and
// read by zbar and ZXing in every orientation.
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

// The record functions of the Windows metafile format.
constexpr uint16_t kSetMapMode = 0x0103;
constexpr uint16_t kSetWindowExt = 0x020C;
constexpr uint16_t kCreateBrush = 0x02FC;
constexpr uint16_t kCreateFont = 0x02FB;
constexpr uint16_t kSetTextAlign = 0x012E;
constexpr uint16_t kPolygon = 0x0324;
constexpr uint16_t kTextOut = 0x0521;
constexpr size_t kPlaceable = 22;

TEST(WmfPicture, APlaceableMetafileOfThePngsSizeAtTheResolution) {
    BarPictureOptions o = qmtest::PictureOptions(BAR_PICTURE_WMF);
    o.nResolution = 1440;
    const BarParams p = qmtest::ParamsFor("4006381333931", BAR_EAN13);
    const std::vector<uint8_t> wmf = qmtest::PictureMemory(o, p);
    BarPictureOptions asPng = o;
    asPng.dwFormat = BAR_PICTURE_PNG;
    const qmtest::PngFile png = qmtest::ParsePng(qmtest::PictureMemory(asPng, p));
    ASSERT_TRUE(png.valid);
    ASSERT_GT(wmf.size(), kPlaceable + 18);
    EXPECT_EQ(Le32(wmf, 0), 0x9AC6CDD7u);
    EXPECT_EQ(Le16(wmf, 4), 0);
    EXPECT_EQ(Le16(wmf, 6), 0);
    EXPECT_EQ(Le16(wmf, 8), 0);
    EXPECT_EQ(Le16(wmf, 10), png.width);
    EXPECT_EQ(Le16(wmf, 12), png.height);
    EXPECT_EQ(Le16(wmf, 14), 1440);
    EXPECT_EQ(Le32(wmf, 16), 0u);
    uint16_t checksum = 0;
    for (size_t i = 0; i < 10; ++i) checksum ^= Le16(wmf, 2 * i);
    EXPECT_EQ(Le16(wmf, 20), checksum);
    const qmtest::Metafile meta = qmtest::ParseMetafile(wmf, kPlaceable);
    ASSERT_TRUE(meta.valid);
    EXPECT_EQ(meta.type, 1);
    EXPECT_EQ(meta.headerWords, 9);
    EXPECT_EQ(meta.version, 0x0300);
    EXPECT_EQ(meta.sizeWords * 2, wmf.size() - kPlaceable);
    uint32_t largest = 0;
    for (const qmtest::MetaRecord &r : meta.records) largest = std::max(largest, r.size);
    EXPECT_EQ(meta.largestRecord, largest);
    // No pen, the ground's brush, the bars' brush, then the font in the
    // ground's freed slot.
    EXPECT_EQ(meta.objects, 3);
    ASSERT_EQ(meta.Of(kSetMapMode).size(), 1u);
    EXPECT_EQ(meta.Of(kSetMapMode)[0]->params.at(0), 8);  // MM_ANISOTROPIC
    ASSERT_EQ(meta.Of(kSetWindowExt).size(), 1u);
    EXPECT_EQ(meta.Of(kSetWindowExt)[0]->Param(0), static_cast<int>(png.height));
    EXPECT_EQ(meta.Of(kSetWindowExt)[0]->Param(1), static_cast<int>(png.width));
    // The face named, at the em, upright; the texts as the PNG's: the
    // digits on their baselines, centred.
    const auto fonts = meta.Of(kCreateFont);
    ASSERT_EQ(fonts.size(), 1u);
    const std::vector<uint16_t> &font = fonts[0]->params;
    EXPECT_LT(static_cast<int16_t>(font.at(0)), 0);
    EXPECT_EQ(font.at(2), 0);
    std::string face;
    for (size_t i = 9; i < font.size(); ++i) {
        face += static_cast<char>(font[i] & 0xFF);
        face += static_cast<char>(font[i] >> 8);
    }
    EXPECT_EQ(face.substr(0, face.find('\0')), "Liberation Sans");
    std::string texts;
    for (const qmtest::MetaRecord *t : meta.Of(kTextOut)) {
        const size_t n = t->params.at(0);
        for (size_t i = 0; i < n; ++i)
            texts += static_cast<char>(t->params.at(1 + i / 2) >> (8 * (i % 2)));
        texts += ' ';
    }
    // One record a digit, each on its place under the bars.
    EXPECT_EQ(texts, "4 0 0 6 3 8 1 3 3 3 9 3 1 ");
    for (const qmtest::MetaRecord *a : meta.Of(kSetTextAlign))
        EXPECT_EQ(a->params.at(0), 24 | 6);  // TA_BASELINE | TA_CENTER
}

// Every rectangle but the ground's, a polygon of its four corners, covers
// what the PNG of the same options shows as bars, pixel for pixel (its
// right and bottom edges out, as GDI fills it), in every orientation.
TEST(WmfPicture, TheRectanglesAreThePngsBars) {
    for (const int orientation : {0, 900, 1800, 2700}) {
        for (const char *text : {"Quillmark", "4006381333931+12"}) {
            SCOPED_TRACE(std::string(text) + " at " + std::to_string(orientation));
            BarPictureOptions o = qmtest::PictureOptions(BAR_PICTURE_WMF);
            o.dwFlags = BAR_PICTURE_PIXELS;
            o.nModuleWidth = 2;
            o.nHeight = 120;
            o.nBarReduction = 1;
            BarParams p = qmtest::ParamsFor(text, BAR_CODE128 | BAR_EAN13 | BAR_EAN2);
            p.nOrientation = orientation;
            p.nTextPos = BAR_TEXT_NONE;
            p.nAddonTextPos = BAR_TEXT_NONE;
            const qmtest::Metafile meta =
                qmtest::ParseMetafile(qmtest::PictureMemory(o, p), kPlaceable);
            ASSERT_TRUE(meta.valid);
            BarPictureOptions asPng = o;
            asPng.dwFormat = BAR_PICTURE_PNG;
            const qmtest::PngFile png = qmtest::ParsePng(qmtest::PictureMemory(asPng, p));
            ASSERT_TRUE(png.valid);
            std::vector<bool> covered(static_cast<size_t>(png.width) * png.height, false);
            const auto rects = meta.Of(kPolygon);
            ASSERT_GT(rects.size(), 1u);
            const auto corners = [](const qmtest::MetaRecord &r) {
                // Four corners clockwise from the top left, as one rectangle.
                const int l = r.Param(1), t = r.Param(2), right = r.Param(3), b = r.Param(6);
                EXPECT_EQ(r.params.at(0), 4);
                EXPECT_TRUE(r.Param(4) == t && r.Param(5) == right && r.Param(7) == l &&
                            r.Param(8) == b);
                return std::vector<int>{l, t, right, b};
            };
            // The ground first, the whole picture.
            EXPECT_EQ(corners(*rects[0]), (std::vector<int>{0, 0, static_cast<int>(png.width),
                                                            static_cast<int>(png.height)}));
            for (size_t i = 1; i < rects.size(); ++i) {
                const std::vector<int> c = corners(*rects[i]);
                const int left = c[0], top = c[1], right = c[2], bottom = c[3];
                for (int y = top; y < bottom; ++y)
                    for (int x = left; x < right; ++x)
                        covered.at(static_cast<size_t>(y) * png.width + static_cast<size_t>(x)) =
                            true;
            }
            size_t differ = 0;
            for (uint32_t y = 0; y < png.height; ++y)
                for (uint32_t x = 0; x < png.width; ++x)
                    differ +=
                        covered[static_cast<size_t>(y) * png.width + x] != (png.At(x, y).r == 0);
            EXPECT_EQ(differ, 0u) << "pixels where the rectangles and the PNG's bars differ";
            EXPECT_TRUE(meta.Of(kTextOut).empty());
        }
    }
}

// The ground a brush of its colour unless wholly transparent, the bars in
// theirs, opaque: a metafile carries no opacity, nor the inks.
TEST(WmfPicture, ColoursAreOpaqueAndATransparentGroundIsNotDrawn) {
    const BarParams p = qmtest::ParamsFor("Quillmark", BAR_CODE128);
    BarPictureOptions o = qmtest::PictureOptions(BAR_PICTURE_WMF);
    o.dwForeground = 0x80402010u;  // translucent
    o.dwBackground = BAR_OPAQUE(0xC0FFFF);
    o.dwFlags = BAR_PICTURE_CMYK;
    o.dwForegroundCmyk = BAR_CMYK(255, 0, 0, 0);
    qmtest::Metafile meta = qmtest::ParseMetafile(qmtest::PictureMemory(o, p), kPlaceable);
    ASSERT_TRUE(meta.valid);
    auto brushes = meta.Of(kCreateBrush);
    ASSERT_EQ(brushes.size(), 2u);
    EXPECT_EQ(brushes[0]->params.at(1) | brushes[0]->params.at(2) << 16, 0xC0FFFFu);
    EXPECT_EQ(brushes[1]->params.at(1) | brushes[1]->params.at(2) << 16, 0x402010u);
    o.dwBackground = 0x00FFFFFFu;
    meta = qmtest::ParseMetafile(qmtest::PictureMemory(o, p), kPlaceable);
    ASSERT_TRUE(meta.valid);
    brushes = meta.Of(kCreateBrush);
    ASSERT_EQ(brushes.size(), 1u);
    EXPECT_EQ(brushes[0]->params.at(1) | brushes[0]->params.at(2) << 16, 0x402010u);
    EXPECT_EQ(meta.objects, 3);
}

// A WMF states its units per inch in 16 bits, and names its face without
// looking for it; EXACT and monochrome change nothing.
TEST(WmfPicture, ItsLimitsAndWhatItLeavesToItsReader) {
    const BarParams p = qmtest::ParamsFor("Quillmark", BAR_CODE128);
    BarPictureOptions o = qmtest::PictureOptions(BAR_PICTURE_WMF);
    o.nResolution = 65536;
    o.dwFlags = BAR_PICTURE_PIXELS;
    o.nModuleWidth = 1;
    o.nHeight = 100;
    qmtest::PictureMemory(o, p, BAR_ERR_OPTIONS);
    BarParams block = p;
    char why[256];
    EXPECT_GT(BarPictureWhyRefused(&o, &block, why, sizeof why), 0);
    EXPECT_STREQ(why, "the resolution is 65536 per inch; a WMF states at most 65535");
    o.nResolution = 65535;
    const std::vector<uint8_t> highest = qmtest::PictureMemory(o, p);
    ASSERT_GT(highest.size(), 16u);
    EXPECT_EQ(Le16(highest, 14), 65535);
    o = qmtest::PictureOptions(BAR_PICTURE_WMF);
    o.lpszFace = "No Such Face";
    const std::vector<uint8_t> named = qmtest::PictureMemory(o, p);
    EXPECT_NE(std::string(named.begin(), named.end()).find(std::string("No Such Face\0", 13)),
              std::string::npos);
    BarPictureOptions exact = qmtest::PictureOptions(BAR_PICTURE_WMF);
    exact.dwFlags = BAR_PICTURE_EXACT;
    exact.bMonochrome = 1;
    EXPECT_EQ(qmtest::PictureMemory(exact, p),
              qmtest::PictureMemory(qmtest::PictureOptions(BAR_PICTURE_WMF), p));
    // Too long for 16-bit coordinates: refused as any raster picture is.
    o = qmtest::PictureOptions(BAR_PICTURE_WMF);
    o.dwFlags = BAR_PICTURE_PIXELS;
    o.nModuleWidth = 300;
    o.nHeight = 100;
    qmtest::PictureMemory(o, p, BAR_ERR_OPTIONS);
}

// libwmf draws the file (through ImageMagick at its own 300 units per inch,
// on white with a margin) and
// the decoders read it, in every orientation; ImageMagick knows it as a WMF.
TEST(WmfPicture, LibwmfDrawsWhatTheDecodersRead) {
    const std::string convert = qmtest::ConvertProgram();
    const std::string identify = qmtest::IdentifyProgram();
    if (convert.empty() || identify.empty())
        GTEST_SKIP() << "ImageMagick's convert or identify was not found when configuring";
    struct Case {
        const char *text;
        DWORD type;
        const char *zbar, *zxing, *data;
    };
    const Case cases[] = {
        {"4006381333931", BAR_EAN13, "EAN-13", "EAN-13", "4006381333931"},
        {"Quillmark 128", BAR_CODE128, "CODE-128", "Code128", "Quillmark 128"},
        {"12345670", BAR_2OF5_INTERLEAVED, "I2/5", "ITF", "12345670"},
    };
    for (const Case &c : cases) {
        for (const int orientation : {0, 900, 1800, 2700}) {
            SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(orientation));
            TempDir dir;
            const BarPictureOptions o = qmtest::PictureOptions(BAR_PICTURE_WMF);
            BarParams p = qmtest::ParamsFor(c.text, c.type);
            p.nOrientation = orientation;
            const std::string file = dir.File("p.wmf"), pgm = dir.File("p.pgm");
            ASSERT_EQ(BarToPicture(file.c_str(), &o, &p), BAR_OK);
            EXPECT_EQ(qmtest::ReadBytes(file), qmtest::PictureMemory(o, p))
                << "the file differs from memory";
            const qmtest::ToolRun id = qmtest::RunTool(identify + " -format '%m' " +
                                                       qmtest::ShellQuoted(file) + " 2>/dev/null");
            EXPECT_EQ(id.output, "WMF");
            const qmtest::ToolRun run = qmtest::RunTool(
                convert + " -density 300 " + qmtest::ShellQuoted(file) +
                " -background white -flatten -bordercolor white -border 40 -depth 8 " +
                qmtest::ShellQuoted("pgm:" + pgm) + " 2>&1");
            ASSERT_EQ(run.status, 0) << run.output;
            const qmtest::GreyFile grey = qmtest::ParsePgm(qmtest::ReadBytes(pgm));
            ASSERT_GT(grey.width, 0);
            const qmtest::Image image{grey.width, grey.height, grey.pixels};
            const auto zb = qmtest::DecodeZbar(image, c.zbar);
            ASSERT_EQ(zb.size(), 1u);
            EXPECT_EQ(zb[0].text, c.data);
            const auto zx = qmtest::DecodeZXing(image, c.zxing);
            ASSERT_EQ(zx.size(), 1u);
            EXPECT_EQ(zx[0].text, c.data);
        }
    }
}

}  // namespace
