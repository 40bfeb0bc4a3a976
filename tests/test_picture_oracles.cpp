// BarToPicture and BarToPictureMemory: PNG, SVG, EPS and PDF read back by
// real readers (the PNG as it is, the SVG drawn by librsvg, the EPS and the
// PDF by Ghostscript, the results decoded by zbar and ZXing; the PDF's
// fonts, text and structure read by poppler and qpdf), measured in pixels,
// and the files against the memory blocks.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "oracles/decoders.h"
#include "oracles/zxing_reader.h"
#include "quillmark.h"
#include "support/drawn_texts.h"
#include "support/parameter_block.h"
#include "support/picture_files.h"
#include "support/png_file.h"
#include "support/random_runs.h"
#include "support/rotate.h"

#ifndef QUILLMARK_RSVG_CONVERT
#define QUILLMARK_RSVG_CONVERT ""
#endif
#ifndef QUILLMARK_GS
#define QUILLMARK_GS ""
#endif
#ifndef QUILLMARK_XMLLINT
#define QUILLMARK_XMLLINT ""
#endif
#ifndef QUILLMARK_PDFFONTS
#define QUILLMARK_PDFFONTS ""
#endif
#ifndef QUILLMARK_PDFTOTEXT
#define QUILLMARK_PDFTOTEXT ""
#endif
#ifndef QUILLMARK_PDFINFO
#define QUILLMARK_PDFINFO ""
#endif
#ifndef QUILLMARK_QPDF
#define QUILLMARK_QPDF ""
#endif

namespace {

using qmtest::PngFile;
using qmtest::ReadBytes;
using qmtest::TempDir;

constexpr const char *kFace = "Liberation Sans";

BarPictureOptions Options(DWORD format) {
    BarPictureOptions o;
    BarPictureDefaults(&o);
    o.dwFormat = format;
    o.lpszFace = kFace;
    o.nHeight = 2000;  // 20 mm across, text included
    return o;
}

std::string Extension(DWORD format) {
    return format == BAR_PICTURE_PNG   ? "png"
           : format == BAR_PICTURE_SVG ? "svg"
           : format == BAR_PICTURE_EPS ? "eps"
                                       : "pdf";
}

// The picture from memory, held to be the same bytes as the file.
std::string Picture(const BarPictureOptions &o, BarParams p, const TempDir &dir) {
    void *data = nullptr;
    size_t size = 0;
    EXPECT_EQ(BarToPictureMemory(&data, &size, &o, &p), BAR_OK);
    std::string bytes(static_cast<const char *>(data), size);
    BarFreeMemory(data);
    const std::string file = dir.File("picture." + Extension(o.dwFormat));
    EXPECT_EQ(BarToPicture(file.c_str(), &o, &p), BAR_OK);
    const std::vector<uint8_t> written = ReadBytes(file);
    EXPECT_TRUE(std::string(written.begin(), written.end()) == bytes)
        << "the file differs from the memory block";
    return bytes;
}

// The picture as our PNG writer has it, from memory.
PngFile AsPng(BarPictureOptions o, BarParams p) {
    o.dwFormat = BAR_PICTURE_PNG;
    void *data = nullptr;
    size_t size = 0;
    EXPECT_EQ(BarToPictureMemory(&data, &size, &o, &p), BAR_OK);
    PngFile png = qmtest::ParsePng(std::string(static_cast<const char *>(data), size));
    BarFreeMemory(data);
    return png;
}

// Ghostscript draws the formats that are PostScript's.
bool Ghostscript(DWORD format) { return format == BAR_PICTURE_EPS || format == BAR_PICTURE_PDF; }

// The picture as a reader draws it at its resolution: the PNG as stored,
// the SVG through librsvg at its physical size, the EPS and the PDF through
// Ghostscript on a page of the PNG's size in pixels, the reader run with
// the environment's assignments before it. Invalid when a reader fails.
PngFile Drawn(const std::string &bytes, const BarPictureOptions &o, const BarParams &p,
              const TempDir &dir, bool colour = false, const std::string &environment = "") {
    if (o.dwFormat == BAR_PICTURE_PNG) return qmtest::ParsePng(bytes);
    const std::string in = dir.File("drawn." + Extension(o.dwFormat)), out = dir.File("drawn.png");
    std::remove(out.c_str());
    qmtest::WriteBytes(in, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    const std::string dpi = std::to_string(o.nResolution);
    std::string command;
    if (o.dwFormat == BAR_PICTURE_SVG) {
        command = environment + QUILLMARK_RSVG_CONVERT + " --dpi-x " + dpi + " --dpi-y " + dpi +
                  " " + qmtest::ShellQuoted(in) + " -o " + qmtest::ShellQuoted(out) +
                  " 2>/dev/null";
    } else {
        const PngFile size = AsPng(o, p);
        command = environment + QUILLMARK_GS +
                  " -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=" + (colour ? "png16m" : "pnggray") +
                  " -r" + dpi + " -g" + std::to_string(size.width) + "x" +
                  std::to_string(size.height) + " -sOutputFile=" + qmtest::ShellQuoted(out) + " " +
                  qmtest::ShellQuoted(in) + " >/dev/null 2>&1";
    }
    qmtest::RunTool(command);
    return qmtest::ParsePng(ReadBytes(out));
}

bool ReadersPresent() {
    return std::strlen(QUILLMARK_RSVG_CONVERT) > 0 && std::strlen(QUILLMARK_GS) > 0 &&
           std::strlen(QUILLMARK_XMLLINT) > 0 && std::strlen(QUILLMARK_PDFFONTS) > 0 &&
           std::strlen(QUILLMARK_PDFTOTEXT) > 0 && std::strlen(QUILLMARK_PDFINFO) > 0 &&
           std::strlen(QUILLMARK_QPDF) > 0;
}

#define REQUIRE_READERS()                                                                      \
    do {                                                                                       \
        if (!ReadersPresent())                                                                 \
            GTEST_SKIP() << "rsvg-convert, gs, xmllint, pdffonts, pdftotext, pdfinfo or qpdf " \
                            "missing";                                                         \
    } while (0)

constexpr DWORD kFormats[] = {BAR_PICTURE_PNG, BAR_PICTURE_SVG, BAR_PICTURE_EPS, BAR_PICTURE_PDF};

bool Dark(const qmtest::Image &image, int x, int y) { return image.At(x, y) < 128; }

TEST(PictureFiles, EveryFormatDecodesInEveryOrientation) {
    REQUIRE_READERS();
    struct Case {
        const char *text;
        DWORD type;
        const char *zxing, *zbar;
    } cases[] = {
        {"5901234123457", BAR_EAN13, "EAN-13", "EAN-13"},
        {"Quillmark-42", BAR_CODE128, "Code128", "CODE-128"},
        {"12345670", BAR_2OF5_INTERLEAVED, "ITF", "I2/5"},
    };
    for (const DWORD format : kFormats)
        for (const Case &c : cases)
            for (const int orientation : {0, 900, 1800, 2700}) {
                SCOPED_TRACE(Extension(format) + " " + c.text + " at " +
                             std::to_string(orientation));
                TempDir dir;
                BarParams p = qmtest::ParamsFor(c.text, c.type);
                p.nOrientation = orientation;
                const BarPictureOptions o = Options(format);
                const std::string bytes = Picture(o, p, dir);
                // The size the PNG has is the size the vector formats promise.
                const PngFile reference = AsPng(o, p);
                ASSERT_TRUE(reference.valid) << reference.error;
                const PngFile drawn = Drawn(bytes, o, p, dir);
                ASSERT_TRUE(drawn.valid) << drawn.error;
                EXPECT_EQ(drawn.width, reference.width);
                EXPECT_EQ(drawn.height, reference.height);
                const qmtest::Image image = drawn.Grey();
                const auto zb = qmtest::DecodeZbar(image, c.zbar);
                ASSERT_EQ(zb.size(), 1u);
                EXPECT_EQ(zb[0].text, c.text);
                const auto zx = qmtest::DecodeZXing(image, c.zxing);
                ASSERT_EQ(zx.size(), 1u);
                EXPECT_EQ(zx[0].text, c.text);
            }
}

// ITF-14 in its bearer bars or frame, and a GS1-128 symbol under its
// printed line, read back from every format and orientation: the bearers
// must not stop the readers, and the line must not hide the data.
TEST(PictureFiles, BearerBarsAndTheGs1LineReadBackInEveryFormat) {
    REQUIRE_READERS();
    char data[BAR_GS1_DATA_SIZE], line[BAR_GS1_TEXT_SIZE];
    ASSERT_GT(BarGs1Encode("(10)AB-12(01)09501101530003", data, sizeof data, line, sizeof line,
                           nullptr, 0),
              0);
    const std::string transmitted =
        "10AB-12\x1d"
        "0109501101530003";
    struct Case {
        const char *text;
        DWORD type;
        int bearer;  // hundredths of a millimetre
        uint32_t style;
        int quiet;
    } cases[] = {
        // GS1's least quiet zone of 10 modules; inside a frame ZXing wants
        // a little more in Ghostscript's drawing of the EPS.
        {"09501101530003", BAR_2OF5_INTERLEAVED, 66, BAR_BEARER_BARS, 10},
        {"09501101530003", BAR_2OF5_INTERLEAVED, 100, BAR_BEARER_FRAME, 11},
        {data, BAR_EAN128, 0, BAR_BEARER_BARS, 10},
    };
    for (const DWORD format : kFormats)
        for (const Case &c : cases)
            for (const int orientation : {0, 900, 1800, 2700}) {
                SCOPED_TRACE(Extension(format) + " " + std::to_string(c.bearer) + " at " +
                             std::to_string(orientation));
                TempDir dir;
                BarParams p = qmtest::ParamsFor(c.text, c.type);
                p.nOrientation = orientation;
                BarPictureOptions o = Options(format);
                o.nBearer = c.bearer;
                o.dwBearer = c.style;
                o.nQuietLeft = o.nQuietRight = c.quiet;
                if (c.type == BAR_EAN128) o.lpszHumanReadable = line;
                const PngFile drawn = Drawn(Picture(o, p, dir), o, p, dir);
                ASSERT_TRUE(drawn.valid) << drawn.error;
                const qmtest::Image image = drawn.Grey();
                if (c.type == BAR_EAN128) {
                    const auto zx = qmtest::DecodeZXingGs1(image);
                    ASSERT_EQ(zx.size(), 1u);
                    EXPECT_EQ(zx[0].format, "GS1");
                    EXPECT_EQ(zx[0].text, "]C1" + transmitted);
                    const auto zb = qmtest::DecodeZbar(image, "CODE-128");
                    ASSERT_EQ(zb.size(), 1u);
                    EXPECT_EQ(zb[0].text, transmitted);
                    continue;
                }
                const auto zb = qmtest::DecodeZbar(image, "I2/5");
                ASSERT_EQ(zb.size(), 1u);
                EXPECT_EQ(zb[0].text, c.text);
                const auto zx = qmtest::DecodeZXing(image, "ITF");
                ASSERT_EQ(zx.size(), 1u);
                EXPECT_EQ(zx[0].text, c.text);
                // The bearer's ink runs along the whole picture, quiet
                // zones included, one row (or column) in from the edge.
                const bool turned = orientation == 900 || orientation == 2700;
                const int length = turned ? image.height : image.width;
                int dark = 0;
                for (int k = 0; k < length; ++k) {
                    const int x = turned ? (orientation == 900 ? 1 : image.width - 2) : k;
                    const int y = turned ? k : (orientation == 0 ? 1 : image.height - 2);
                    dark += Dark(image, x, y) ? 1 : 0;
                }
                EXPECT_EQ(dark, length);
            }
}

// The picture with dark ink beside it on both sides, as a neighbouring
// label's edge or print stands: blocks of 20 pixels right at its ends, white
// around them. Only the picture's own quiet zones keep the symbol apart.
qmtest::Image BesideInk(const qmtest::Image &picture) {
    constexpr int kInk = 20, kMargin = 20;
    qmtest::Image out;
    out.width = picture.width + 2 * (kInk + kMargin);
    out.height = picture.height + 2 * kMargin;
    out.pixels.assign(static_cast<size_t>(out.width) * out.height, 255);
    for (int y = 0; y < picture.height; ++y) {
        uint8_t *row = &out.pixels[static_cast<size_t>(y + kMargin) * out.width];
        for (int x = 0; x < picture.width; ++x) row[kMargin + kInk + x] = picture.At(x, y);
        for (int x = 0; x < kInk; ++x) row[kMargin + x] = row[out.width - 1 - kMargin - x] = 0;
    }
    return out;
}

// The symbologies with wide elements at nNarrow 1, 2 and 3, beside ink:
// their standard quiet zones of ten narrow elements let both decoders read
// them (at nNarrow 2 and 3 ten modules were half and a third of that, and
// neither read any).
TEST(PictureFiles, WideElementSymbolsReadBesideInkAtEveryNarrowWidth) {
    struct Case {
        const char *text;
        DWORD type;
        const char *zxing, *zbar;
        const char *zxingData, *zbarData;
    } cases[] = {
        {"12345670", BAR_2OF5_INTERLEAVED, "ITF", "I2/5", "12345670", "12345670"},
        {"09501101530003", BAR_2OF5_INTERLEAVED, "ITF", "I2/5", "09501101530003", "09501101530003"},
        {"21348075016401", BAR_LEITCODE, "ITF", "I2/5", "21348075016401", "21348075016401"},
        {"563102430313", BAR_IDENTCODE, "ITF", "I2/5", "563102430313", "563102430313"},
        {"CODE-39", BAR_CODE39, "Code39", "CODE-39", "CODE-39", "CODE-39"},
        {"PZN-1234562", BAR_PZN, "Code39", "CODE-39", "-1234562", "-1234562"},
        {"A40156B", BAR_CODABAR, "Codabar", "Codabar", "40156", "A40156B"},
    };
    for (const int narrow : {1, 2, 3})
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.text) + " at nNarrow " + std::to_string(narrow));
            BarParams p = qmtest::ParamsFor(c.text, c.type);
            p.nNarrow = narrow;
            p.nWide = narrow == 1 ? 3 : 5 * narrow / 2;  // 2.5 times, within readers' ratios
            BarPictureOptions o = Options(BAR_PICTURE_PNG);
            o.nHeight = 1500;
            const PngFile png = AsPng(o, p);
            ASSERT_TRUE(png.valid) << png.error;
            const qmtest::Image image = BesideInk(png.Grey());
            const auto zx = qmtest::DecodeZXing(image, c.zxing);
            ASSERT_EQ(zx.size(), 1u);
            EXPECT_EQ(zx[0].text, c.zxingData);
            const auto zb = qmtest::DecodeZbar(image, c.zbar);
            ASSERT_EQ(zb.size(), 1u);
            EXPECT_EQ(zb[0].text, c.zbarData);
        }
}

// ITF-14 in its bearer frame at nNarrow 2 and 3, random GTINs: the frame's
// sides stand ten narrow elements from the bars, and both decoders read
// every one (none of them with quiet zones of ten modules).
TEST(PictureFiles, FramedItf14ReadsAtWiderNarrowElements) {
    qmtest::Random random = qmtest::RowRandom("framed ITF-14");
    const int count = qmtest::RunCount(12);
    for (const int narrow : {2, 3})
        for (int i = 0; i < count; ++i) {
            const std::string text = qmtest::Digits(random, 14);
            SCOPED_TRACE(text + " at nNarrow " + std::to_string(narrow));
            BarParams p = qmtest::ParamsFor(text.c_str(), BAR_2OF5_INTERLEAVED);
            p.nNarrow = narrow;
            p.nWide = qmtest::Pick(random, 2 * narrow + 1, 3 * narrow);
            BarPictureOptions o = Options(BAR_PICTURE_PNG);
            o.nHeight = 0;                // ITF-14's own height
            o.nBearer = 2 * narrow * 33;  // twice the narrow bar, 0.33 mm a module
            o.dwBearer = BAR_BEARER_FRAME;
            const PngFile png = AsPng(o, p);
            ASSERT_TRUE(png.valid) << png.error;
            const qmtest::Image image = png.Grey();
            const auto zb = qmtest::DecodeZbar(image, "I2/5");
            ASSERT_EQ(zb.size(), 1u);
            EXPECT_EQ(zb[0].text, text);
            const auto zx = qmtest::DecodeZXing(image, "ITF");
            ASSERT_EQ(zx.size(), 1u);
            EXPECT_EQ(zx[0].text, text);
        }
}

// The composites as the decoders read them whole: zbar the main symbol's
// digits and the add-on's together, ZXing (which takes the add-on only from
// a scan line through the main symbol too) the two with a blank between.
struct WholeComposite {
    const char *text;
    DWORD type;
    const char *zxing;  // the main symbol's format
    const char *mainData, *addonData;
};
constexpr WholeComposite kComposites[] = {
    {"5901234123457 12", BAR_EAN13 | BAR_EAN2, "EAN-13", "5901234123457", "12"},
    {"036000291452+00006", BAR_UPCA | BAR_EAN5, "UPC-A", "036000291452", "00006"},
    {"96385074+01", BAR_EAN8 | BAR_EAN2, "EAN-8", "96385074", "01"},
    {"01234565+52495", BAR_UPCE | BAR_EAN5, "UPC-E", "01234565", "52495"},
    {"0-8044-2957-X+90000", BAR_ISBN | BAR_EAN5, "EAN-13", "9780804429573", "90000"},
};

void ExpectReadWhole(const qmtest::Image &image, const WholeComposite &c) {
    const auto zb = qmtest::DecodeZbar(image, "COMPOSITE");
    ASSERT_EQ(zb.size(), 1u);
    EXPECT_EQ(zb[0].text, std::string(c.mainData) + c.addonData);
    const auto zx = qmtest::DecodeZXingWith(image, {.format = c.zxing, .requireAddOn = true});
    ASSERT_EQ(zx.size(), 1u);
    EXPECT_EQ(zx[0].text, std::string(c.mainData) + " " + c.addonData);
}

// Low pictures of the composites, the digits at GS1's height for the
// module: each is refused (BAR_ERR_DRAW) or read whole by both decoders,
// never drawn with its add-on below every scan line through the main
// symbol's data bars. At 4 pixels a module EAN-13+2 is refused 70 pixels
// high (where ZXing read only the main symbol) and read at 95 (its digits'
// bands a module off the bars).
TEST(PictureText, LowCompositesReadWholeOrAreRefused) {
    for (const WholeComposite &c : kComposites)
        for (const int module : {3, 4}) {
            int drawn = 0, refused = 0;
            for (int height = 40; height <= 220; height += 5) {
                SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(module) + " by " +
                             std::to_string(height));
                BarPictureOptions o = Options(BAR_PICTURE_PNG);
                o.dwFlags = BAR_PICTURE_PIXELS;
                o.nModuleWidth = module;
                o.nHeight = height;
                BarParams p = qmtest::ParamsFor(c.text, c.type);
                void *data = nullptr;
                size_t size = 0;
                const int result = BarToPictureMemory(&data, &size, &o, &p);
                if (result == BAR_ERR_DRAW) {
                    ++refused;
                    EXPECT_EQ(data, nullptr);
                    continue;
                }
                ASSERT_EQ(result, BAR_OK);
                const PngFile png =
                    qmtest::ParsePng(std::string(static_cast<const char *>(data), size));
                BarFreeMemory(data);
                ASSERT_TRUE(png.valid) << png.error;
                ++drawn;
                ExpectReadWhole(png.Grey(), c);
            }
            EXPECT_GT(refused, 0) << c.text;
            EXPECT_GT(drawn, 5) << c.text;
        }
    BarPictureOptions o = Options(BAR_PICTURE_PNG);
    o.dwFlags = BAR_PICTURE_PIXELS;
    o.nModuleWidth = 4;
    o.nHeight = 70;
    BarParams p = qmtest::ParamsFor(kComposites[0].text, kComposites[0].type);
    void *data = nullptr;
    size_t size = 0;
    EXPECT_EQ(BarToPictureMemory(&data, &size, &o, &p), BAR_ERR_DRAW);
    o.nHeight = 95;
    ASSERT_EQ(BarToPictureMemory(&data, &size, &o, &p), BAR_OK);
    const PngFile png = qmtest::ParsePng(std::string(static_cast<const char *>(data), size));
    BarFreeMemory(data);
    ExpectReadWhole(png.Grey(), kComposites[0]);
}

// Bitmap files of the composites turned 90 and 270 degrees, 50 mm long,
// in the default font (an eighth of the bitmap's height, the length when
// turned): each is refused or read whole. 12 mm across, EAN-13+2 was
// drawn with its add-on below the main symbol's data bars.
TEST(PictureText, TurnedBitmapCompositesInTheDefaultFontReadWholeOrAreRefused) {
    TempDir dir;
    const std::string file = dir.File("composite.bmp");
    for (const WholeComposite &c : kComposites)
        for (const int orientation : {900, 2700}) {
            int drawn = 0, refused = 0;
            for (int across = 800; across <= 3200; across += 100) {
                SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(orientation) + ", " +
                             std::to_string(across) + " across");
                BarParams p = qmtest::ParamsFor(c.text, c.type);
                p.nOrientation = orientation;
                const int result = BarToBmp(file.c_str(), across, 5000, 300, &p);
                if (result == BAR_ERR_DRAW) {
                    ++refused;
                    continue;
                }
                ASSERT_EQ(result, BAR_OK);
                ++drawn;
                const qmtest::BitmapFile bmp = qmtest::ParseBitmap(ReadBytes(file), 40);
                ASSERT_TRUE(bmp.valid);
                ExpectReadWhole({bmp.imageWidth, bmp.imageHeight, bmp.pixels}, c);
                EXPECT_TRUE(c.type != (BAR_EAN13 | BAR_EAN2) || across > 1200);
            }
            EXPECT_GT(refused, 0) << c.text;
            EXPECT_GT(drawn, 5) << c.text;
        }
}

// EAN-13: 95 modules between quiet zones of 11 and 7 (ISO/IEC 15420).
TEST(PictureFiles, SizesQuietZonesAndResolutionAreExactInEveryFormat) {
    REQUIRE_READERS();
    struct Case {
        int resolution, moduleWidth, height;
        int module, width, pixelsHigh;
    } cases[] = {
        {300, 330, 2000, 4, 113 * 4, 236},  // 3.9 pixels a module
        {600, 330, 2000, 8, 113 * 8, 472},
        {203, 250, 1500, 2, 113 * 2, 120},  // a label printer: 1.998 pixels
    };
    for (const DWORD format : kFormats)
        for (const Case &c : cases) {
            SCOPED_TRACE(Extension(format) + " at " + std::to_string(c.resolution));
            TempDir dir;
            BarPictureOptions o = Options(format);
            o.nResolution = c.resolution;
            o.nModuleWidth = c.moduleWidth;
            o.nHeight = c.height;
            const BarParams p = qmtest::ParamsFor("5901234123457", BAR_EAN13);
            const std::string bytes = Picture(o, p, dir);
            const PngFile drawn = Drawn(bytes, o, p, dir);
            ASSERT_TRUE(drawn.valid) << drawn.error;
            ASSERT_EQ(drawn.width, static_cast<uint32_t>(c.width));
            ASSERT_EQ(drawn.height, static_cast<uint32_t>(c.pixelsHigh));
            if (format == BAR_PICTURE_PNG) {
                EXPECT_EQ(drawn.pixelsPerMetre,
                          static_cast<uint32_t>(std::lround(c.resolution / 0.0254)));
            }
            // A row through the bars, clear of the text: the first bar after
            // 11 modules, the last before 7.
            const qmtest::Image image = drawn.Grey();
            const int y = c.pixelsHigh / 4;
            int first = -1, last = -1;
            for (int x = 0; x < c.width; ++x)
                if (Dark(image, x, y)) {
                    if (first < 0) first = x;
                    last = x;
                }
            // Ghostscript paints every pixel a fill touches: its bars may
            // grow by a pixel.
            const int slack = Ghostscript(format) ? 1 : 0;
            EXPECT_NEAR(first, 11 * c.module, slack);
            EXPECT_NEAR(last + 1, c.width - 7 * c.module, slack);
        }
}

TEST(PictureFiles, AGivenSizeAndGivenQuietZonesAreKept) {
    REQUIRE_READERS();
    for (const DWORD format : kFormats) {
        SCOPED_TRACE(Extension(format));
        TempDir dir;
        BarPictureOptions o = Options(format);
        o.cxSize = 5000;  // 591 by 236 at 300 per inch
        o.cySize = 2000;
        o.nQuietLeft = 0;
        o.nQuietRight = 12;
        BarParams p = qmtest::ParamsFor("12345670", BAR_2OF5_INTERLEAVED);
        p.nAlign = BAR_ALIGN_LEFT;
        const PngFile drawn = Drawn(Picture(o, p, dir), o, p, dir);
        ASSERT_TRUE(drawn.valid) << drawn.error;
        EXPECT_EQ(drawn.width, 591u);
        EXPECT_EQ(drawn.height, 236u);
        // No quiet zone asked for and aligned left: the first bar at 0.
        const qmtest::Image image = drawn.Grey();
        EXPECT_TRUE(Dark(image, 0, 50));
        EXPECT_FALSE(Dark(image, 590, 50));  // what the module leaves over, on the right
    }
}

TEST(PictureFiles, ColoursAndATransparentGroundInEveryFormat) {
    REQUIRE_READERS();
    for (const DWORD format : kFormats) {
        SCOPED_TRACE(Extension(format));
        for (const bool transparent : {false, true}) {
            TempDir dir;
            BarPictureOptions o = Options(format);
            o.dwForeground = BAR_OPAQUE(RGB(180, 0, 0));
            o.dwBackground = transparent ? RGB(0, 0, 255) : BAR_OPAQUE(RGB(255, 224, 160));
            BarParams p = qmtest::ParamsFor("12345670", BAR_2OF5_INTERLEAVED);
            p.nTextPos = BAR_TEXT_NONE;
            const PngFile drawn = Drawn(Picture(o, p, dir), o, p, dir, true);
            ASSERT_TRUE(drawn.valid) << drawn.error;
            // The first bar of interleaved 2 of 5 follows 10 modules of 4.
            const auto ink = drawn.At(41, 100), ground = drawn.At(2, 100);
            EXPECT_EQ((std::vector<int>{ink.r, ink.g, ink.b}), (std::vector<int>{180, 0, 0}));
            if (!transparent) {
                EXPECT_EQ((std::vector<int>{ground.r, ground.g, ground.b, ground.a}),
                          (std::vector<int>{255, 224, 160, 255}));
            } else if (Ghostscript(format)) {
                // Nothing painted: the page's own white.
                EXPECT_EQ((std::vector<int>{ground.r, ground.g, ground.b}),
                          (std::vector<int>{255, 255, 255}));
            } else {
                EXPECT_EQ(ground.a, 0);
                if (format == BAR_PICTURE_PNG) {
                    EXPECT_EQ((std::vector<int>{ground.r, ground.g, ground.b}),
                              (std::vector<int>{255, 255, 255}));
                }
            }
        }
    }
}

// The ink below the bars of a symbol with its text beneath: some, all of
// it within the text's band, centred under the symbol.
struct TextInk {
    int barsBottom = -1;
    int top = -1, bottom = -1, left = -1, right = -1;
};

// The first and the last dark column of the picture's top row: the
// bars' extent when they reach the top edge; -1 for none.
std::pair<int, int> BarsAlongTopRow(const qmtest::Image &image) {
    int left = -1, right = -1;
    for (int x = 0; x < image.width; ++x)
        if (Dark(image, x, 0)) {
            if (left < 0) left = x;
            right = x;
        }
    return {left, right};
}

TextInk FindTextInk(const qmtest::Image &image, int barColumn) {
    TextInk ink;
    for (int y = 0; y < image.height && ink.barsBottom < 0; ++y)
        if (!Dark(image, barColumn, y)) ink.barsBottom = y;
    for (int y = std::max(ink.barsBottom, 0); y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (Dark(image, x, y)) {
                if (ink.top < 0) ink.top = y;
                ink.bottom = y;
                ink.left = ink.left < 0 ? x : std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
            }
    return ink;
}

// Turned back upright, every orientation's text lies in the same band
// with ink of the same extent: not mirrored, not on the far side of its
// anchor.
TEST(PictureFiles, TheTextsInkLiesInItsBandInEveryFormatAndOrientation) {
    REQUIRE_READERS();
    for (const DWORD format : kFormats) {
        TextInk upright;
        for (const int orientation : {0, 900, 1800, 2700}) {
            SCOPED_TRACE(Extension(format) + " at " + std::to_string(orientation));
            TempDir dir;
            BarPictureOptions o = Options(format);
            o.nTextHeight = 300;  // 35 pixels at 300 per inch
            BarParams p = qmtest::ParamsFor("ABC-123", BAR_CODE39);
            p.nTextPos = BAR_TEXT_BELOW;
            p.nOrientation = orientation;
            const PngFile picture = Drawn(Picture(o, p, dir), o, p, dir);
            ASSERT_TRUE(picture.valid) << picture.error;
            const qmtest::Image image = qmtest::Rotate(picture.Grey(), (3600 - orientation) % 3600);
            const int firstBar = 10 * 4;  // Code 39's quiet zone of 10 modules
            ASSERT_TRUE(Dark(image, firstBar, 10));
            const TextInk ink = FindTextInk(image, firstBar);
            // The line's band: 1.2 of the em for the face's ascent and
            // descent, and the module's gap (4 pixels) towards the bars.
            // Ghostscript's bars may grow by the pixel a fill touches.
            ASSERT_NEAR(ink.barsBottom, image.height - (42 + 4), Ghostscript(format) ? 1 : 0);
            ASSERT_GE(ink.top, 0) << "no text";
            EXPECT_GT(ink.top, ink.barsBottom);
            EXPECT_LT(ink.bottom, image.height);
            EXPECT_GT(ink.bottom - ink.top, 35 / 2);  // capitals of most of the em
            EXPECT_NEAR((ink.left + ink.right) / 2.0, image.width / 2.0, 8);
            if (orientation == 0) {
                upright = ink;
                continue;
            }
            EXPECT_NEAR(ink.top, upright.top, 2);
            EXPECT_NEAR(ink.bottom, upright.bottom, 2);
            EXPECT_NEAR(ink.left, upright.left, 2);
            EXPECT_NEAR(ink.right, upright.right, 2);
        }
    }
}

// A reader's environment with no fonts at all: a fontconfig that lists
// no directories, for the reader's process alone.
std::string WithoutFonts(const TempDir &dir) {
    const std::string config = "<?xml version=\"1.0\"?><fontconfig/>";
    qmtest::WriteBytes(dir.File("fonts.conf"), std::vector<uint8_t>(config.begin(), config.end()));
    return "FONTCONFIG_FILE=" + qmtest::ShellQuoted(dir.File("fonts.conf")) + " ";
}

// SVG and EPS carry their texts as outlines, PDF its face's font file:
// drawn where no face is installed, their text's ink has the PNG's extent
// and place in every orientation, in a TrueType face and in OpenType's
// CFF, and the symbol still reads.
TEST(PictureFiles, VectorTextsLookLikeThePngsWithoutAnyFaceInstalled) {
    REQUIRE_READERS();
    for (const char *face : {kFace, "Liberation Mono", "OCR B"})
        for (const DWORD format : {BAR_PICTURE_SVG, BAR_PICTURE_EPS, BAR_PICTURE_PDF})
            for (const int orientation : {0, 900, 1800, 2700}) {
                SCOPED_TRACE(std::string(face) + " " + Extension(format) + " at " +
                             std::to_string(orientation));
                TempDir dir;
                BarPictureOptions o = Options(format);
                o.lpszFace = face;
                o.nTextHeight = 300;  // 35 pixels at 300 per inch
                BarParams p = qmtest::ParamsFor("ABC-123", BAR_CODE39);
                p.nTextPos = BAR_TEXT_BELOW;
                p.nOrientation = orientation;
                const std::string bytes = Picture(o, p, dir);
                if (format != BAR_PICTURE_PDF) {
                    EXPECT_EQ(bytes.find("findfont"), std::string::npos);
                    EXPECT_EQ(bytes.find("<text"), std::string::npos);
                }
                const PngFile drawn = Drawn(bytes, o, p, dir, false, WithoutFonts(dir));
                ASSERT_TRUE(drawn.valid) << drawn.error;
                const PngFile png = AsPng(o, p);
                ASSERT_TRUE(png.valid) << png.error;
                const auto zb = qmtest::DecodeZbar(drawn.Grey(), "CODE-39");
                ASSERT_EQ(zb.size(), 1u);
                EXPECT_EQ(zb[0].text, "ABC-123");
                const auto zx = qmtest::DecodeZXing(drawn.Grey(), "Code39");
                ASSERT_EQ(zx.size(), 1u);
                EXPECT_EQ(zx[0].text, "ABC-123");
                const int back = (3600 - orientation) % 3600;
                const TextInk ours = FindTextInk(qmtest::Rotate(drawn.Grey(), back), 40);
                const TextInk raster = FindTextInk(qmtest::Rotate(png.Grey(), back), 40);
                ASSERT_GE(ours.top, 0) << "no text";
                // Ghostscript paints every pixel the outline touches.
                const int slack = Ghostscript(format) ? 2 : 1;
                EXPECT_NEAR(ours.bottom - ours.top, raster.bottom - raster.top, slack);
                EXPECT_NEAR(ours.right - ours.left, raster.right - raster.left, slack);
                EXPECT_NEAR(ours.top, raster.top, slack);
                EXPECT_NEAR(ours.left, raster.left, slack);
            }
}

// The numbers of a path or a glyph's procedure: every one a finite number
// (no nan, inf or exponent) among the format's own words.
void ExpectPathNumbersFinite(const std::string &path, const std::string &words) {
    for (size_t at = 0; at < path.size();) {
        const char c = path[at];
        if ((c >= '0' && c <= '9') || c == '-' || c == '.') {
            const size_t end = path.find_first_not_of("0123456789.-", at + 1);
            EXPECT_TRUE(std::isfinite(std::stod(path.substr(at, end - at))));
            at = end == std::string::npos ? path.size() : end;
        } else {
            EXPECT_NE(words.find(c), std::string::npos) << "'" << c << "' in the path";
            ++at;
        }
    }
}

// Every point the texts draw, read back through the glyphs' places,
// within the picture's device units.
void ExpectDrawnInside(const qmtest::DrawnTexts &drawn, int width, int height) {
    ASSERT_TRUE(drawn.valid) << drawn.error;
    for (const qmtest::DrawnText &text : drawn.texts) {
        ASSERT_EQ(text.points.size() % 2, 0u);
        for (size_t i = 0; i < text.points.size(); i += 2) {
            EXPECT_TRUE(text.points[i] >= 0 && text.points[i] <= width) << text.name;
            EXPECT_TRUE(text.points[i + 1] >= 0 && text.points[i + 1] <= height) << text.name;
        }
    }
}

// Texts with markup, entity and PostScript syntax and a line end, and a
// line of bytes beyond ASCII, keep the files well formed: the SVG for
// xmllint, each text's glyphs named by the text (read back as UTF-8), the
// EPS drawn whole by Ghostscript, every outline's numbers finite and its
// points, where its glyphs stand, inside the picture.
TEST(PictureFiles, HostileTextsKeepTheOutlinedFilesWhole) {
    REQUIRE_READERS();
    struct Case {
        const char *text, *line;  // the symbol's text, and the caller's line if any
        const char *named;        // the texts' names in UTF-8, one after the other
    } cases[] = {
        {"</title><script>x", nullptr, "</title><script>x"},
        {"a&b\"c'd<e>", nullptr, "a&b\"c'd<e>"},
        {") fill (quit", nullptr, ") fill (quit"},
        {"%%EOF\nshowpage", nullptr, "%%EOF showpage"},  // the line end blanked
        {"Quillmark", "caf\xe9 \x80", "caf\xc3\xa9 \xe2\x82\xac"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        TempDir dir;
        BarParams p = qmtest::ParamsFor(c.text, BAR_CODE128);
        p.nTextPos = BAR_TEXT_BELOW;
        for (const DWORD format : {BAR_PICTURE_SVG, BAR_PICTURE_EPS}) {
            BarPictureOptions o = Options(format);
            // The line stands where the first character's text did: the
            // quiet zone holds it.
            o.lpszHumanReadable = c.line;
            o.nQuietLeft = o.nQuietRight = 30;
            const std::string bytes = Picture(o, p, dir);
            const PngFile png = AsPng(o, p);
            ASSERT_TRUE(png.valid) << png.error;
            const int width = static_cast<int>(png.width), height = static_cast<int>(png.height);
            const std::string file = dir.File("hostile." + Extension(format));
            qmtest::WriteBytes(file, std::vector<uint8_t>(bytes.begin(), bytes.end()));
            if (format == BAR_PICTURE_SVG) {
                const qmtest::ToolRun lint =
                    qmtest::RunTool(std::string(QUILLMARK_XMLLINT) + " --noout " +
                                    qmtest::ShellQuoted(file) + " 2>&1");
                EXPECT_EQ(lint.status, 0) << lint.output;
                EXPECT_EQ(bytes.find("<script"), std::string::npos);
                std::string named;
                for (int n = 1;; ++n) {
                    const qmtest::ToolRun title = qmtest::RunTool(
                        std::string(QUILLMARK_XMLLINT) +
                        " --xpath \"string((//*[local-name()=" + "'title'])[" + std::to_string(n) +
                        "])\" " + qmtest::ShellQuoted(file) + " 2>/dev/null");
                    if (title.output.size() <= 1) break;
                    named += title.output.substr(0, title.output.size() - 1);
                }
                EXPECT_EQ(named, c.named);
                // The bars' path first, then the glyphs'.
                size_t d = bytes.find(" d=\"");
                for (d = bytes.find(" d=\"", d + 1); d != std::string::npos;
                     d = bytes.find(" d=\"", d + 1))
                    ExpectPathNumbersFinite(bytes.substr(d + 4, bytes.find('"', d + 4) - d - 4),
                                            " MmLlCcZz");
                ExpectDrawnInside(qmtest::SvgTexts(bytes), width, height);
            } else {
                for (size_t path = bytes.find("newpath\n"); path != std::string::npos;
                     path = bytes.find("newpath\n", path + 1)) {
                    const size_t fill = bytes.find("fill\n", path);
                    ASSERT_NE(fill, std::string::npos);
                    ExpectPathNumbersFinite(bytes.substr(path + 8, fill - path - 8), " \ng");
                }
                for (size_t glyph = bytes.find("\n/g"); glyph != std::string::npos;
                     glyph = bytes.find("\n/g", glyph + 1)) {
                    const size_t end = bytes.find("} bind def\n", glyph);
                    ASSERT_NE(end, std::string::npos);
                    const size_t body = bytes.find('\n', glyph + 1);
                    ExpectPathNumbersFinite(bytes.substr(body, end - body),
                                            " \npmovetolinecurvetoclosepath");
                }
                ExpectDrawnInside(qmtest::EpsTexts(bytes), width, height);
            }
            const PngFile drawn = Drawn(bytes, o, p, dir);
            ASSERT_TRUE(drawn.valid) << Extension(format) << ": " << drawn.error;
            const auto zb = qmtest::DecodeZbar(drawn.Grey(), "CODE-128");
            ASSERT_EQ(zb.size(), 1u) << Extension(format);
            EXPECT_EQ(zb[0].text, c.text);
            // Ink well below the bars, which Ghostscript may grow by a pixel.
            const TextInk ink = FindTextInk(drawn.Grey(), 30 * 4);
            EXPECT_GT(ink.bottom, ink.barsBottom + 10) << Extension(format) << ": no text drawn";
        }
    }
}

TEST(PictureFiles, TheEpsBoundingBoxHoldsThePictureAndItsInk) {
    REQUIRE_READERS();
    TempDir dir;
    const BarParams p = qmtest::ParamsFor("5901234123457", BAR_EAN13);
    const std::string eps = Picture(Options(BAR_PICTURE_EPS), p, dir);
    // 452 by 236 pixels at 300 per inch are 108.48 by 56.64 points.
    EXPECT_NE(eps.find("%%BoundingBox: 0 0 109 57\n"), std::string::npos);
    EXPECT_NE(eps.find("%%HiResBoundingBox: 0 0 108.4800 56.6400\n"), std::string::npos);
    qmtest::WriteBytes(dir.File("box.eps"), std::vector<uint8_t>(eps.begin(), eps.end()));
    const qmtest::ToolRun run =
        qmtest::RunTool(std::string(QUILLMARK_GS) + " -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox " +
                        qmtest::ShellQuoted(dir.File("box.eps")) + " 2>&1");
    int x0 = -1, y0 = -1, x1 = -1, y1 = -1;
    const size_t at = run.output.find("%%BoundingBox:");
    ASSERT_NE(at, std::string::npos) << run.output;
    ASSERT_EQ(
        std::sscanf(run.output.c_str() + at, "%%%%BoundingBox: %d %d %d %d", &x0, &y0, &x1, &y1),
        4);
    // The ink (the white ground is none) inside the box, and reaching the
    // last bar, 7 modules of 4 pixels before the right edge: 101.76 points.
    EXPECT_GE(x0, 0);
    EXPECT_GE(y0, 0);
    EXPECT_LE(x1, 109);
    EXPECT_LE(y1, 57);
    EXPECT_GE(x1, 101);
}

// A reader's answer about the PDF's bytes, written to a file first.
qmtest::ToolRun ReadPdf(const std::string &tool, const std::string &arguments,
                        const std::string &bytes, const TempDir &dir,
                        const std::string &after = "") {
    const std::string file = dir.File("read.pdf");
    qmtest::WriteBytes(file, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    return qmtest::RunTool(tool + " " + arguments + " " + qmtest::ShellQuoted(file) + after +
                           " 2>&1");
}

// The page's text as pdftotext reads it, in UTF-8.
std::string TextOf(const std::string &bytes, const TempDir &dir) {
    return ReadPdf(QUILLMARK_PDFTOTEXT, "-enc UTF-8", bytes, dir, " -").output;
}

// qpdf finds the file whole: its objects, streams and cross-references.
void ExpectWellFormedPdf(const std::string &bytes, const TempDir &dir) {
    const qmtest::ToolRun check = ReadPdf(QUILLMARK_QPDF, "--check", bytes, dir);
    EXPECT_EQ(check.status, 0) << check.output;
    EXPECT_NE(check.output.find("No syntax or stream encoding errors"), std::string::npos)
        << check.output;
    EXPECT_EQ(check.output.find("WARNING"), std::string::npos) << check.output;
}

std::string WithoutSpaces(std::string text) {
    std::erase_if(text, [](char c) { return c == ' ' || c == '\n' || c == '\f'; });
    return text;
}

// The face embedded whole (a TrueType face's font file, an OpenType one's
// as OpenType), named by the PostScript name its file gives (as pdffonts
// reads it), and the text read back as text.
// "Courier New" is the face a picture without one names, "OCR B" that of
// EAN, UPC and ISBN digits.
TEST(PictureFiles, APdfEmbedsItsFaceAndCarriesItsTextAsText) {
    REQUIRE_READERS();
    struct Case {
        const char *face, *shown, *type, *name;
        DWORD symbology = BAR_EAN13;
    } cases[] = {
        {kFace, "LiberationSans", "TrueType", "/LiberationSans"},
        {"Liberation Serif", "LiberationSerif", "TrueType", "/LiberationSerif"},
        // Courier New is Liberation Mono here, and named so.
        {"", "LiberationMono", "TrueType", "/LiberationMono", BAR_CODE39},
        {"", "OCRB-Regular", "Type 1C (OT)", "/OCRB-Regular"},
        {"OCR B", "OCRB-Regular", "Type 1C (OT)", "/OCRB-Regular", BAR_CODE39},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shown);
        TempDir dir;
        BarPictureOptions o = Options(BAR_PICTURE_PDF);
        o.lpszFace = c.face;
        const BarParams p = c.symbology == BAR_EAN13 ? qmtest::ParamsFor("5901234123457", BAR_EAN13)
                                                     : qmtest::ParamsFor("CODE-39", c.symbology);
        const std::string pdf = Picture(o, p, dir);
        EXPECT_NE(pdf.find(std::string("/BaseFont ") + c.name + " "), std::string::npos);
        ExpectWellFormedPdf(pdf, dir);
        const qmtest::ToolRun fonts = ReadPdf(QUILLMARK_PDFFONTS, "", pdf, dir);
        ASSERT_EQ(fonts.status, 0) << fonts.output;
        // One font: its name, type, encoding, embedded, not a subset.
        const size_t line = fonts.output.find(std::string(c.shown) + "  ");
        ASSERT_NE(line, std::string::npos) << fonts.output;
        const std::string row = fonts.output.substr(line, fonts.output.find('\n', line) - line);
        EXPECT_NE(row.find(c.type), std::string::npos) << row;
        EXPECT_NE(row.find("WinAnsi          yes no "), std::string::npos) << row;
        EXPECT_EQ(std::count(fonts.output.begin(), fonts.output.end(), '\n'), 3) << fonts.output;
        const bool ean = c.symbology == BAR_EAN13;
        const std::string text = ean ? "5901234123457" : "CODE-39";
        EXPECT_EQ(WithoutSpaces(TextOf(pdf, dir)), text);
        // Drawn by Ghostscript in that face and decoded.
        const PngFile drawn = Drawn(pdf, o, p, dir);
        ASSERT_TRUE(drawn.valid) << drawn.error;
        const auto zb = qmtest::DecodeZbar(drawn.Grey(), ean ? "EAN-13" : "CODE-39");
        ASSERT_EQ(zb.size(), 1u);
        EXPECT_EQ(zb[0].text, text);
    }
}

// The page is the picture's size in points, as the EPS bounding box has
// it: 452 by 236 pixels at 300 per inch, 226 by 120 at 203.
TEST(PictureFiles, ThePdfPageIsThePicturesSizeInPoints) {
    REQUIRE_READERS();
    struct Case {
        int resolution, moduleWidth, height;
        const char *mediaBox, *pageSize;
    } cases[] = {
        {300, 330, 2000, "/MediaBox [0 0 108.4800 56.6400]", "108.48 x 56.64 pts"},
        {203, 250, 1500, "/MediaBox [0 0 80.1576 42.5616]", "80.1576 x 42.5616 pts"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.resolution);
        TempDir dir;
        BarPictureOptions o = Options(BAR_PICTURE_PDF);
        o.nResolution = c.resolution;
        o.nModuleWidth = c.moduleWidth;
        o.nHeight = c.height;
        const std::string pdf = Picture(o, qmtest::ParamsFor("5901234123457", BAR_EAN13), dir);
        EXPECT_NE(pdf.find(c.mediaBox), std::string::npos);
        const qmtest::ToolRun info = ReadPdf(QUILLMARK_PDFINFO, "", pdf, dir);
        EXPECT_NE(info.output.find(std::string("Page size:       ") + c.pageSize),
                  std::string::npos)
            << info.output;
        EXPECT_NE(info.output.find("Pages:           1\n"), std::string::npos) << info.output;
    }
}

// GS1's line is far longer than the room of the symbol character it
// stands under: centred on the bars it is whole, in the PDF's text and in
// the PNG's ink, in every orientation.
TEST(PictureFiles, TheGs1LineIsCentredOnTheBars) {
    REQUIRE_READERS();
    char data[BAR_GS1_DATA_SIZE], line[BAR_GS1_TEXT_SIZE];
    ASSERT_GT(BarGs1Encode("(01)09501101530003(17)261231(10)ABC123", data, sizeof data, line,
                           sizeof line, nullptr, 0),
              0);
    TempDir dir;
    BarParams p = qmtest::ParamsFor(data, BAR_EAN128);
    for (const int orientation : {0, 900, 1800, 2700}) {
        SCOPED_TRACE(orientation);
        p.nOrientation = orientation;
        BarPictureOptions o = Options(BAR_PICTURE_PDF);
        o.lpszHumanReadable = line;
        EXPECT_EQ(WithoutSpaces(TextOf(Picture(o, p, dir), dir)), WithoutSpaces(line));
    }
    p.nOrientation = 0;
    BarPictureOptions o = Options(BAR_PICTURE_PNG);
    o.lpszHumanReadable = line;
    const PngFile png = AsPng(o, p);
    ASSERT_TRUE(png.valid) << png.error;
    const qmtest::Image image = png.Grey();
    const auto [barsLeft, barsRight] = BarsAlongTopRow(image);
    const TextInk ink = FindTextInk(image, barsLeft);
    EXPECT_GT(ink.left, 0);
    EXPECT_LT(ink.right, image.width - 1);
    EXPECT_NEAR((ink.left + ink.right) / 2.0, (barsLeft + barsRight) / 2.0, 4.0);
}

// Texts with the string delimiters and the escape, or that would end the
// text's operators, are read back as they are, the file whole.
TEST(PictureFiles, APdfsTextsAreReadBackWhateverTheirBytes) {
    REQUIRE_READERS();
    const char *texts[] = {"a(b)c", "x\\)y(", "(((", ") Tj ET Q", "%%EOF"};
    for (const char *text : texts) {
        SCOPED_TRACE(text);
        TempDir dir;
        const BarPictureOptions o = Options(BAR_PICTURE_PDF);
        BarParams p = qmtest::ParamsFor(text, BAR_CODE128);
        p.nTextPos = BAR_TEXT_BELOW;
        const std::string pdf = Picture(o, p, dir);
        ExpectWellFormedPdf(pdf, dir);
        EXPECT_EQ(WithoutSpaces(TextOf(pdf, dir)), WithoutSpaces(text));
        const PngFile drawn = Drawn(pdf, o, p, dir);
        ASSERT_TRUE(drawn.valid) << drawn.error;
        const auto zb = qmtest::DecodeZbar(drawn.Grey(), "CODE-128");
        ASSERT_EQ(zb.size(), 1u);
        EXPECT_EQ(zb[0].text, text);
    }
}

// No face is installed under such a name, and a picture is never drawn in
// a face other than its own: each is refused with nothing handed out and
// no file written, so that no name reaches a file at all.
TEST(PictureFiles, HostileFaceNamesNeitherBreakTheFileNorRunAsCode) {
    REQUIRE_READERS();
    const char *faces[] = {
        "\"/><script>alert(1)</script><x a='", "a'b\"c\\d&e;", ") show quit (", "\\) quit (",
        "Liberation Sans\n%%EOF\nquit",        "]]><!--",      "\x01\x7f\xe9",
    };
    for (const char *face : faces) {
        SCOPED_TRACE(face);
        TempDir dir;
        BarParams p = qmtest::ParamsFor("ABC-123", BAR_CODE39);
        p.nTextPos = BAR_TEXT_BELOW;
        for (const DWORD format : {BAR_PICTURE_SVG, BAR_PICTURE_EPS, BAR_PICTURE_PDF}) {
            BarPictureOptions o = Options(format);
            o.lpszFace = face;
            void *data = reinterpret_cast<void *>(1);
            size_t size = 1;
            EXPECT_EQ(BarToPictureMemory(&data, &size, &o, &p), BAR_ERR_FONT);
            EXPECT_TRUE(data == nullptr && size == 0);
            const std::string file = dir.File("picture." + Extension(format));
            EXPECT_EQ(BarToPicture(file.c_str(), &o, &p), BAR_ERR_FONT);
            EXPECT_TRUE(dir.Entries().empty()) << Extension(format);
        }
    }
}

TEST(PictureFiles, OurPngReadsTheSameInImageMagick) {
    const std::string convert = qmtest::ConvertProgram();
    if (convert.empty()) GTEST_SKIP() << "ImageMagick's convert missing";
    TempDir dir;
    BarParams p = qmtest::ParamsFor("5901234123457", BAR_EAN13);
    p.nOrientation = 900;
    BarPictureOptions o = Options(BAR_PICTURE_PNG);
    o.dwForeground = BAR_OPAQUE(RGB(0, 0, 90));
    const std::string bytes = Picture(o, p, dir);
    const qmtest::ToolRun run =
        qmtest::RunTool(convert + " " + qmtest::ShellQuoted(dir.File("picture.png")) +
                        " -depth 8 rgb:- 2>/dev/null");
    const PngFile ours = qmtest::ParsePng(bytes);
    ASSERT_TRUE(ours.valid) << ours.error;
    ASSERT_EQ(run.output.size(), static_cast<size_t>(ours.width) * ours.height * 3);
    size_t differing = 0;
    for (size_t i = 0; i < static_cast<size_t>(ours.width) * ours.height; ++i)
        for (size_t k = 0; k < 3; ++k)
            if (static_cast<uint8_t>(run.output[i * 3 + k]) != ours.rgba[i * 4 + k]) ++differing;
    EXPECT_EQ(differing, 0u);
}

// The same face and height draw the same glyphs in a PNG and in a bitmap
// file: the ink of the text, cut to its box, is the same in both.
TEST(PictureFiles, PngAndBitmapFilesDrawTheSameGlyphs) {
    TempDir dir;
    const int em = 40;
    BarParams p = qmtest::ParamsFor("QUILL", BAR_CODE39);
    p.nTextPos = BAR_TEXT_BELOW;
    LOGFONTA font{};
    font.lfHeight = -em;
    font.lfWeight = FW_NORMAL;
    std::strcpy(font.lfFaceName, kFace);
    p.lpLogFont = &font;
    ASSERT_EQ(BarToBmp(dir.File("a.bmp").c_str(), 8000, 3000, 300, &p), BAR_OK);
    const qmtest::BitmapFile bmp = qmtest::ParseBitmap(ReadBytes(dir.File("a.bmp")));
    ASSERT_TRUE(bmp.valid);
    BarPictureOptions o = Options(BAR_PICTURE_PNG);
    o.lpszFace = nullptr;  // the block's face
    o.nTextHeight = static_cast<int>(std::lround(em * 2540.0 / 300));
    const PngFile png = qmtest::ParsePng(Picture(o, p, dir));
    ASSERT_TRUE(png.valid) << png.error;

    // Each glyph as its rows of ink, from the text's top to its bottom:
    // Code 39 places each character under its own pattern, so the glyphs
    // are compared, not where the two modules put them.
    const auto glyphs = [](const qmtest::Image &image, int barColumn) {
        const TextInk ink = FindTextInk(image, barColumn);
        std::vector<std::vector<std::string>> found;
        std::vector<std::string> glyph;
        for (int x = ink.left; x >= 0 && x <= ink.right + 1; ++x) {
            std::string column;
            for (int y = ink.top; x <= ink.right && y <= ink.bottom; ++y)
                column += Dark(image, x, y) ? '#' : '.';
            if (column.find('#') != std::string::npos) {
                glyph.push_back(column);
            } else if (!glyph.empty()) {
                found.push_back(glyph);
                glyph.clear();
            }
        }
        return found;
    };
    const qmtest::Image fromBmp{bmp.imageWidth, bmp.imageHeight, bmp.pixels};
    int bmpBar = 0;
    while (bmpBar < fromBmp.width && !Dark(fromBmp, bmpBar, 5)) ++bmpBar;
    const auto inBmp = glyphs(fromBmp, bmpBar);
    const auto inPng = glyphs(png.Grey(), 10 * 4);
    ASSERT_EQ(inPng.size(), 5u);  // Q, U, I, L, L
    ASSERT_EQ(inBmp.size(), inPng.size());
    for (size_t i = 0; i < inPng.size(); ++i) EXPECT_EQ(inBmp[i], inPng[i]) << "glyph " << i;
}

// The dark runs along a row of the picture: their first pixels and widths.
struct DarkRun {
    int start, width;
};

std::vector<DarkRun> DarkRuns(const qmtest::Image &image, int y) {
    std::vector<DarkRun> runs;
    for (int x = 0; x < image.width; ++x) {
        if (!Dark(image, x, y)) continue;
        if (runs.empty() || runs.back().start + runs.back().width != x) runs.push_back({x, 0});
        ++runs.back().width;
    }
    return runs;
}

// A vector picture drawn by its reader at its own physical size (the SVG's,
// the EPS's bounding box, the PDF's page) at the resolution; invalid when
// the reader fails.
PngFile DrawnAsItIs(const std::string &bytes, DWORD format, int resolution, const TempDir &dir) {
    const std::string in = dir.File("as-is." + Extension(format)), out = dir.File("as-is.png");
    std::remove(out.c_str());
    qmtest::WriteBytes(in, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    const std::string dpi = std::to_string(resolution);
    if (format == BAR_PICTURE_SVG)
        qmtest::RunTool(std::string(QUILLMARK_RSVG_CONVERT) + " --dpi-x " + dpi + " --dpi-y " +
                        dpi + " " + qmtest::ShellQuoted(in) + " -o " + qmtest::ShellQuoted(out) +
                        " 2>/dev/null");
    else
        qmtest::RunTool(std::string(QUILLMARK_GS) +
                        " -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -sDEVICE=pnggray -r" + dpi +
                        " -sOutputFile=" + qmtest::ShellQuoted(out) + " " +
                        qmtest::ShellQuoted(in) + " >/dev/null 2>&1");
    return qmtest::ParsePng(ReadBytes(out));
}

// The widths of the SVG path's bars, in its units.
std::vector<long> SvgBarWidths(const std::string &svg) {
    std::vector<long> widths;
    const size_t path = svg.find(" d=\"M");
    for (size_t at = svg.find('h', path); at != std::string::npos && at < svg.find('"', path + 4);
         at = svg.find('h', svg.find('h', at + 1) + 1))
        widths.push_back(std::stol(svg.substr(at + 1)));
    return widths;
}

// Both decoders read EAN-13 "5901234123457" in the picture.
void ExpectEan13(const qmtest::Image &image) {
    const auto zb = qmtest::DecodeZbar(image, "EAN-13");
    ASSERT_EQ(zb.size(), 1u);
    EXPECT_EQ(zb[0].text, "5901234123457");
    const auto zx = qmtest::DecodeZXing(image, "EAN-13");
    ASSERT_EQ(zx.size(), 1u);
    EXPECT_EQ(zx[0].text, "5901234123457");
}

// 0.05 mm off every bar at 600 dpi, a module of 8 pixels: one pixel off
// each bar, from its trailing edge, in the PNG; 50 micrometres exactly in
// an exact SVG. Every format still decodes; a reduction as wide as the
// module is refused.
TEST(PictureFiles, BarReductionNarrowsEveryBarAndTheSymbolStillReads) {
    REQUIRE_READERS();
    const BarParams p = qmtest::ParamsFor("5901234123457", BAR_EAN13);
    TempDir dir;
    BarPictureOptions o = Options(BAR_PICTURE_PNG);
    o.nResolution = 600;
    const PngFile plain = AsPng(o, p);
    o.nBarReduction = 50;
    const PngFile reduced = AsPng(o, p);
    ASSERT_TRUE(plain.valid && reduced.valid);
    const std::vector<DarkRun> before = DarkRuns(plain.Grey(), 100),
                               after = DarkRuns(reduced.Grey(), 100);
    ASSERT_EQ(before.size(), 30u);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].width, before[i].width - 1) << "bar " << i;
        // Its centre moves by half a pixel at most.
        EXPECT_NEAR(2 * after[i].start + after[i].width, 2 * before[i].start + before[i].width, 1)
            << "bar " << i;
    }
    ExpectEan13(reduced.Grey());

    for (const DWORD format : {BAR_PICTURE_SVG, BAR_PICTURE_EPS, BAR_PICTURE_PDF}) {
        SCOPED_TRACE(Extension(format));
        BarPictureOptions v = Options(format);
        v.dwFlags = BAR_PICTURE_EXACT;
        v.nBarReduction = 50;
        const std::string bytes = Picture(v, p, dir);
        if (format == BAR_PICTURE_SVG) {
            v.nBarReduction = 0;
            const std::vector<long> whole = SvgBarWidths(Picture(v, p, dir)),
                                    narrowed = SvgBarWidths(bytes);
            ASSERT_EQ(whole.size(), 30u);
            ASSERT_EQ(narrowed.size(), whole.size());
            for (size_t i = 0; i < whole.size(); ++i) {
                EXPECT_EQ(whole[i] % 330, 0) << "bar " << i;
                EXPECT_EQ(narrowed[i], whole[i] - 50) << "bar " << i;
            }
        }
        const PngFile drawn = DrawnAsItIs(bytes, format, 600, dir);
        ASSERT_TRUE(drawn.valid) << drawn.error;
        ExpectEan13(drawn.Grey());
    }

    for (const DWORD format : kFormats) {
        SCOPED_TRACE(Extension(format));
        BarPictureOptions wide = Options(format);
        wide.nBarReduction = 330;  // 4 pixels at 300 dpi: the module
        BarParams q = p;
        void *data = nullptr;
        size_t size = 0;
        EXPECT_EQ(BarToPictureMemory(&data, &size, &wide, &q), BAR_ERR_OPTIONS);
        wide.dwFlags = format == BAR_PICTURE_PNG ? 0 : BAR_PICTURE_EXACT;
        wide.nBarReduction = format == BAR_PICTURE_PNG ? 290 : 329;  // 3 pixels; 1 micrometre left
        EXPECT_EQ(BarToPictureMemory(&data, &size, &wide, &q), BAR_OK);
        BarFreeMemory(data);
    }
}

// The PDF's content stream, uncompressed by qpdf.
std::string PdfContent(const std::string &pdf, const TempDir &dir) {
    const std::string in = dir.File("packed.pdf"), out = dir.File("unpacked.pdf");
    qmtest::WriteBytes(in, std::vector<uint8_t>(pdf.begin(), pdf.end()));
    qmtest::RunTool(std::string(QUILLMARK_QPDF) + " --stream-data=uncompress " +
                    qmtest::ShellQuoted(in) + " " + qmtest::ShellQuoted(out) + " 2>&1");
    const std::vector<uint8_t> bytes = ReadBytes(out);
    return std::string(bytes.begin(), bytes.end());
}

// Ghostscript's ink coverage of the page, C M Y K as fractions of it.
std::vector<double> InkCoverage(const std::string &bytes, DWORD format, const TempDir &dir) {
    const std::string in = dir.File("inks." + Extension(format));
    qmtest::WriteBytes(in, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    const qmtest::ToolRun run =
        qmtest::RunTool(std::string(QUILLMARK_GS) + " -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop " +
                        "-sDEVICE=inkcov -o - " + qmtest::ShellQuoted(in) + " 2>/dev/null");
    std::vector<double> inks(4, -1);
    std::sscanf(run.output.c_str(), "%lf %lf %lf %lf", &inks[0], &inks[1], &inks[2], &inks[3]);
    return inks;
}

// CMYK black in EPS and PDF: the operators with the inks, only black ink
// on the page as Ghostscript separates it, and the page still reads. A
// cyan on the ground of no ink is cyan ink alone; PNG and SVG keep RGB.
TEST(PictureFiles, CmykInksAreWhatEpsAndPdfPrint) {
    REQUIRE_READERS();
    const BarParams p = qmtest::ParamsFor("5901234123457", BAR_EAN13);
    struct Case {
        uint32_t ink;
        const char *written;
        int only;  // the one ink on the page
    } cases[] = {
        {BAR_CMYK(0, 0, 0, 255), "0.0000 0.0000 0.0000 1.0000 ", 3},
        {BAR_CMYK(255, 0, 0, 0), "1.0000 0.0000 0.0000 0.0000 ", 0},
    };
    for (const DWORD format : {BAR_PICTURE_EPS, BAR_PICTURE_PDF})
        for (const Case &c : cases) {
            SCOPED_TRACE(Extension(format) + " " + c.written);
            TempDir dir;
            BarPictureOptions o = Options(format);
            o.dwFlags = BAR_PICTURE_CMYK;
            o.dwForegroundCmyk = c.ink;
            o.dwForeground = BAR_OPAQUE(RGB(255, 0, 0));  // not drawn
            const std::string bytes = Picture(o, p, dir);
            const std::string text = format == BAR_PICTURE_EPS ? bytes : PdfContent(bytes, dir);
            const std::string op = format == BAR_PICTURE_EPS ? "setcmykcolor" : "k\n";
            EXPECT_NE(text.find(std::string(c.written) + op), std::string::npos);
            EXPECT_NE(text.find("0.0000 0.0000 0.0000 0.0000 " + op), std::string::npos);
            EXPECT_EQ(text.find(format == BAR_PICTURE_EPS ? "setrgbcolor" : " rg\n"),
                      std::string::npos);
            const std::vector<double> inks = InkCoverage(bytes, format, dir);
            for (int i = 0; i < 4; ++i) {
                if (i == c.only)
                    EXPECT_GT(inks[i], 0.05) << "ink " << i;
                else
                    EXPECT_EQ(inks[i], 0.0) << "ink " << i;
            }
            if (c.only == 3) {
                const PngFile drawn = DrawnAsItIs(bytes, format, 300, dir);
                ASSERT_TRUE(drawn.valid) << drawn.error;
                ExpectEan13(drawn.Grey());
            }
        }
    // The RGB formats draw the RGB colour whatever the inks.
    TempDir dir;
    BarPictureOptions svg = Options(BAR_PICTURE_SVG);
    svg.dwFlags = BAR_PICTURE_CMYK;
    svg.dwForeground = BAR_OPAQUE(RGB(0, 0, 128));
    EXPECT_NE(Picture(svg, p, dir).find("fill=\"#000080\" d="), std::string::npos);
}

// EAN-13 at 0.33 mm and 20 mm high, 113 modules with its quiet zones: with
// BAR_PICTURE_EXACT 37.29 mm by 20 mm (105.7039 by 56.6929 points) and
// every bar a whole number of 0.33 mm, whatever the resolution says; on
// the grid of 300 dpi 4 pixels a module (452 by 236, 108.48 by 56.64
// points). The PNG ignores the flag.
TEST(PictureFiles, ExactVectorPicturesHaveThePhysicalSizesAsked) {
    REQUIRE_READERS();
    const BarParams p = qmtest::ParamsFor("5901234123457", BAR_EAN13);
    TempDir dir;
    for (const int resolution : {300, 203}) {
        SCOPED_TRACE(resolution);
        BarPictureOptions o = Options(BAR_PICTURE_SVG);
        o.nResolution = resolution;
        o.dwFlags = BAR_PICTURE_EXACT;
        const std::string svg = Picture(o, p, dir);
        EXPECT_NE(svg.find("width=\"37.2900mm\" height=\"20.0000mm\" viewBox=\"0 0 37290 20000\""),
                  std::string::npos);
        for (const long width : SvgBarWidths(svg)) EXPECT_EQ(width % 330, 0) << width;

        o.dwFormat = BAR_PICTURE_EPS;
        const std::string eps = Picture(o, p, dir);
        EXPECT_NE(eps.find("%%HiResBoundingBox: 0 0 105.7039 56.6929\n"), std::string::npos);
        EXPECT_NE(eps.find("0.00283464567 -0.00283464567 scale"), std::string::npos);

        o.dwFormat = BAR_PICTURE_PDF;
        const std::string pdf = Picture(o, p, dir);
        const qmtest::ToolRun info = ReadPdf(QUILLMARK_PDFINFO, "", pdf, dir);
        EXPECT_NE(info.output.find("Page size:       105.704 x 56.6929 pts"), std::string::npos)
            << info.output;
        // Drawn by their readers at 600 dpi: 0.33 mm is 7.8 pixels, the
        // symbol 95 modules, 741 or 742 pixels from first bar to last.
        for (const DWORD format : {BAR_PICTURE_SVG, BAR_PICTURE_EPS, BAR_PICTURE_PDF}) {
            const std::string &bytes = format == BAR_PICTURE_SVG   ? svg
                                       : format == BAR_PICTURE_EPS ? eps
                                                                   : pdf;
            const PngFile drawn = DrawnAsItIs(bytes, format, 600, dir);
            ASSERT_TRUE(drawn.valid) << drawn.error;
            EXPECT_NEAR(static_cast<double>(drawn.width), 37.29 / 25.4 * 600, 1.0);
            const std::vector<DarkRun> runs = DarkRuns(drawn.Grey(), 100);
            ASSERT_EQ(runs.size(), 30u) << Extension(format);
            EXPECT_NEAR(runs.back().start + runs.back().width - runs.front().start,
                        95 * 0.33 / 25.4 * 600, 1.5)
                << Extension(format);
            ExpectEan13(drawn.Grey());
        }
    }
    // Without the flag the grid's sizes; the PNG the same bytes either way.
    BarPictureOptions grid = Options(BAR_PICTURE_SVG);
    EXPECT_NE(Picture(grid, p, dir).find("viewBox=\"0 0 452 236\""), std::string::npos);
    grid.dwFormat = BAR_PICTURE_PNG;
    const std::string png = Picture(grid, p, dir);
    grid.dwFlags = BAR_PICTURE_EXACT;
    EXPECT_TRUE(Picture(grid, p, dir) == png);
}

TEST(PictureFiles, AFailureLeavesAnExistingFileAsItWasAndCreatesNone) {
    TempDir dir;
    const std::string kept = dir.File("kept.png");
    qmtest::WriteBytes(kept, {'o', 'l', 'd'});
    BarPictureOptions o = Options(BAR_PICTURE_PNG);
    BarParams refused = qmtest::ParamsFor("no digits", BAR_EAN13);
    EXPECT_EQ(BarToPicture(kept.c_str(), &o, &refused), BAR_ERR_DRAW);
    EXPECT_EQ(ReadBytes(kept), (std::vector<uint8_t>{'o', 'l', 'd'}));
    o.nResolution = 0;
    BarParams p = qmtest::ParamsFor("5901234123457", BAR_EAN13);
    EXPECT_EQ(BarToPicture(kept.c_str(), &o, &p), BAR_ERR_OPTIONS);
    EXPECT_EQ(ReadBytes(kept), (std::vector<uint8_t>{'o', 'l', 'd'}));
    o = Options(BAR_PICTURE_SVG);
    EXPECT_EQ(BarToPicture(dir.File("missing/dir/a.svg").c_str(), &o, &p), BAR_ERR_FILE);
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"kept.png"}));
    EXPECT_EQ(BarToPicture(kept.c_str(), &o, &p), BAR_OK);
    EXPECT_EQ(ReadBytes(kept).size() > 3, true);
}

// The retail symbols' defaults read from the PNG: the bars' columns and
// their lengths, and the digits' ink below them.
struct RetailInk {
    int dataBottom = -1;        // the data bars end above this row
    int guardBottom = -1;       // and the guard bars above this one
    int top = -1, bottom = -1;  // the digits' ink, rows inclusive
};

// The ink of the columns left..right whose bars stop above dataBottom (the
// guard bars reach down beside the digits and are left out).
RetailInk MeasureRetail(const qmtest::Image &image, int left, int right) {
    RetailInk m;
    std::vector<int> ends(static_cast<size_t>(image.width), -1);
    for (int x = left; x < right; ++x) {
        if (!Dark(image, x, 0)) continue;
        int y = 0;
        while (y < image.height && Dark(image, x, y)) ++y;
        ends[static_cast<size_t>(x)] = y;
        m.dataBottom = m.dataBottom < 0 ? y : std::min(m.dataBottom, y);
        m.guardBottom = std::max(m.guardBottom, y);
    }
    for (int y = std::max(m.dataBottom, 0); y < image.height; ++y)
        for (int x = left; x < right; ++x) {
            const int end = ends[static_cast<size_t>(x)];
            if (Dark(image, x, y) && (end < 0 || y >= end)) {
                if (m.top < 0) m.top = y;
                m.bottom = y;
            }
        }
    return m;
}

// EAN-13 and EAN-8 as the defaults draw them: bars GS1's 22.85 mm
// (18.23 mm) at 0.33 mm and in proportion at 0.5 mm, digits 2.75 mm high
// at 0.33 mm clear of the data bars by half a module, in OCR B, and still
// read by both decoders.
TEST(PictureText, RetailDigitsAndBarsAtGs1Sizes) {
    struct Case {
        const char *text;
        DWORD type;
        const char *zbar, *zxing;
        int moduleWidth, resolution;
        double barsMm;  // GS1's at 0.33 mm, scaled by the module
    } cases[] = {
        {"5901234123457", BAR_EAN13, "EAN-13", "EAN-13", 330, 300, 22.85},
        {"5901234123457", BAR_EAN13, "EAN-13", "EAN-13", 500, 600, 22.85},
        {"96385074", BAR_EAN8, "EAN-8", "EAN-8", 330, 300, 18.23},
        {"036000291452", BAR_UPCA, "UPC-A", "UPC-A", 330, 300, 22.85},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.moduleWidth));
        BarPictureOptions o;
        BarPictureDefaults(&o);
        o.nModuleWidth = c.moduleWidth;
        o.nResolution = c.resolution;
        const BarParams p = qmtest::ParamsFor(c.text, c.type);
        const PngFile png = AsPng(o, p);
        ASSERT_TRUE(png.valid) << png.error;
        const qmtest::Image image = png.Grey();
        const double scale = c.moduleWidth / 330.0;
        const double pxPerMm = c.resolution / 25.4;
        const int module = static_cast<int>(std::lround(c.moduleWidth / 1000.0 * pxPerMm));
        const RetailInk ink = MeasureRetail(image, 0, image.width);
        EXPECT_NEAR(ink.dataBottom, c.barsMm * scale * pxPerMm, 1.0);
        EXPECT_NEAR(ink.bottom - ink.top + 1, 2.75 * scale * pxPerMm, 2.0);
        // Clear of the data bars; the guard bars reach down beside them.
        EXPECT_GE(ink.top - ink.dataBottom, module / 2);
        EXPECT_GT(ink.guardBottom, ink.top);
        EXPECT_LT(ink.bottom, image.height);
        const auto zb = qmtest::DecodeZbar(image, c.zbar);
        ASSERT_EQ(zb.size(), 1u);
        EXPECT_EQ(zb[0].text, c.text);
        // ZXing's reader stops on an assertion of its own (results of
        // several lines merged) in the 600 dpi picture: read at 300 only.
        if (c.resolution == 300) {
            const auto zx = qmtest::DecodeZXing(image, c.zxing);
            ASSERT_EQ(zx.size(), 1u);
            EXPECT_EQ(zx[0].text, c.text);
        }
        // The face no name gives is the one "OCR B" names.
        BarPictureOptions named = o;
        named.lpszFace = "OCR B";
        const PngFile inOcrB = AsPng(named, p);
        EXPECT_TRUE(inOcrB.rgba == png.rgba) << "not drawn in OCR B";
    }
}

// The OCR B the platform's face lookup finds is the regular one, not its
// outline or inverted styles: the zero of the EAN-13's third digit is one
// plain ring, two runs of ink across its middle rows (FreeType's zero of
// OCRBF.otf, the outline, has four there, OCRBX.otf's inverted one three,
// and Liberation Mono's dotted zero three).
TEST(PictureText, TheZeroIsAPlainRing) {
    BarPictureOptions o;
    BarPictureDefaults(&o);
    o.nModuleWidth = 500;
    o.nResolution = 600;  // 12 pixels a module
    const PngFile png = AsPng(o, qmtest::ParamsFor("5901234123457", BAR_EAN13));
    ASSERT_TRUE(png.valid) << png.error;
    const qmtest::Image image = png.Grey();
    const RetailInk ink = MeasureRetail(image, 0, image.width);
    ASSERT_GT(ink.bottom - ink.top, 40);
    // The third digit under modules 21 to 28 (EAN-13's left half: the
    // first digit outside, then seven modules a digit after the guard).
    const int left = 21 * 12, right = 28 * 12;
    for (const double at : {0.35, 0.5, 0.65}) {
        const int y = ink.top + static_cast<int>(at * (ink.bottom - ink.top));
        int runs = 0;
        for (int x = left; x < right; ++x)
            if (Dark(image, x, y) && !Dark(image, x - 1, y)) ++runs;
        EXPECT_EQ(runs, 2) << "row " << y;
    }
}

// With BAR_PICTURE_QUIET_MARKS: ink in the quiet zone after EAN-13 (after
// its add-on when it has one) and on both sides of EAN-8, level with the
// digits; none without the flag; the marks as text in SVG, EPS and PDF.
TEST(PictureText, QuietMarksStandInTheQuietZones) {
    REQUIRE_READERS();
    struct Case {
        const char *text;
        DWORD type;
        bool before;
        int quietLeft, quietRight;  // modules, GS1's
    } cases[] = {
        {"5901234123457", BAR_EAN13, false, 11, 7},
        {"96385074", BAR_EAN8, true, 7, 7},
        {"5901234123457 12", BAR_EAN13 | BAR_EAN2, false, 11, 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        BarPictureOptions o;
        BarPictureDefaults(&o);  // 4 pixels a module
        const BarParams p = qmtest::ParamsFor(c.text, c.type);
        const auto inkIn = [](const qmtest::Image &image, int x0, int x1, int y0, int y1) {
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x < x1; ++x)
                    if (Dark(image, x, y)) return true;
            return false;
        };
        const PngFile plain = AsPng(o, p);
        ASSERT_TRUE(plain.valid) << plain.error;
        o.dwFlags = BAR_PICTURE_QUIET_MARKS;
        const PngFile marked = AsPng(o, p);
        ASSERT_TRUE(marked.valid) << marked.error;
        ASSERT_EQ(marked.width, plain.width);
        const qmtest::Image a = plain.Grey(), b = marked.Grey();
        const int w = b.width, h = b.height;
        EXPECT_FALSE(inkIn(a, w - 4 * c.quietRight, w, 0, h - 1));
        EXPECT_TRUE(inkIn(b, w - 4 * c.quietRight, w, 0, h - 1));
        // Beside the digits of the main symbol or of its add-on.
        EXPECT_FALSE(inkIn(b, w - 4 * c.quietRight, w, 0, h / 3) &&
                     inkIn(b, w - 4 * c.quietRight, w, h - h / 8, h - 1));
        if (c.before) {
            EXPECT_FALSE(inkIn(a, 0, 4 * c.quietLeft, 0, h - 1));
            EXPECT_TRUE(inkIn(b, 0, 4 * c.quietLeft, 0, h - 1));
        }
        const auto zb = qmtest::DecodeZbar(b, c.type == BAR_EAN8 ? "EAN-8" : "EAN-13");
        ASSERT_FALSE(zb.empty());
        TempDir dir;
        o.dwFormat = BAR_PICTURE_SVG;
        const std::string svg = Picture(o, p, dir);
        EXPECT_NE(svg.find("<title>&gt;</title>"), std::string::npos) << svg;
        EXPECT_EQ(svg.find("<title>&lt;</title>") != std::string::npos, c.before);
        o.dwFormat = BAR_PICTURE_EPS;
        const std::string eps = Picture(o, p, dir);
        EXPECT_NE(eps.find("% (>)\n"), std::string::npos);
        EXPECT_EQ(eps.find("% (<)\n") != std::string::npos, c.before);
        o.dwFormat = BAR_PICTURE_PDF;
        const std::string text = WithoutSpaces(TextOf(Picture(o, p, dir), dir));
        EXPECT_NE(text.find('>'), std::string::npos) << text;
        EXPECT_EQ(text.find('<') != std::string::npos, c.before) << text;
    }
}

// Code 128's texts by default one line, centred on the bars within a
// module; with BAR_PICTURE_SPREAD_TEXT each where the row puts it.
TEST(PictureText, OtherTextsAreOneCentredLineUnlessSpread) {
    BarPictureOptions o = Options(BAR_PICTURE_PNG);
    o.nHeight = 1000;
    o.nTextHeight = 300;
    BarParams p = qmtest::ParamsFor("CODE", BAR_CODE128);
    p.nTextPos = BAR_TEXT_BELOW;
    const PngFile png = AsPng(o, p);
    ASSERT_TRUE(png.valid) << png.error;
    const qmtest::Image image = png.Grey();
    const auto [barsLeft, barsRight] = BarsAlongTopRow(image);
    const TextInk ink = FindTextInk(image, barsLeft);
    ASSERT_GT(ink.top, ink.barsBottom);
    EXPECT_NEAR((ink.left + ink.right) / 2.0, (barsLeft + barsRight) / 2.0, 4.0);
    EXPECT_LT(ink.right - ink.left, (barsRight - barsLeft) / 2);  // not spread over the bars
    EXPECT_EQ(qmtest::DecodeZbar(image, "CODE-128").size(), 1u);

    // The SVG names each text it outlines: one line, "CODE".
    TempDir dir;
    o.dwFormat = BAR_PICTURE_SVG;
    const auto titles = [](const std::string &svg) {
        std::vector<std::string> found;
        for (size_t at = svg.find("<title>"); at != std::string::npos;
             at = svg.find("<title>", at + 1))
            found.push_back(svg.substr(at + 7, svg.find("</title>", at) - at - 7));
        return found;
    };
    EXPECT_EQ(titles(Picture(o, p, dir)), std::vector<std::string>{"CODE"});
    // Spread: the row's own texts, each under its symbol character, so
    // that the ink runs over most of the bars.
    o.dwFlags = BAR_PICTURE_SPREAD_TEXT;
    EXPECT_EQ(titles(Picture(o, p, dir)), (std::vector<std::string>{"C", "O", "D", "E"}));
    o.dwFormat = BAR_PICTURE_PNG;
    const PngFile spread = AsPng(o, p);
    ASSERT_TRUE(spread.valid) << spread.error;
    const TextInk spreadInk = FindTextInk(spread.Grey(), barsLeft);
    EXPECT_GT(spreadInk.right - spreadInk.left, (barsRight - barsLeft) / 2);
    BarSymbol *symbol = BarToSymbol(&p, 118, 35);
    ASSERT_NE(symbol, nullptr);
    ASSERT_EQ(symbol->nTextCount, 4u);
    // The first character's ink about its module (4 pixels each, 10 of
    // quiet zone before the symbol).
    EXPECT_NEAR(spreadInk.left, (10 + symbol->lpTexts[0].nAlong) * 4, 20);
    BarSymbolFree(symbol);
}

}  // namespace
