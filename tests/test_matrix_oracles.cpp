// QR Code through the exports, read back by ZXing and zbar: drawn onto a
// host's surface in every orientation with the block's options, recorded
// as zint's matrix, and pictured in every format, each picture read from
// its own bytes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "oracles/decoders.h"
#include "oracles/zint_oracle.h"
#include "oracles/zxing_reader.h"
#include "quillmark.h"
#include "support/picture_files.h"
#include "support/png_file.h"
#include "support/raster.h"

namespace {

BarParams Block(const char *text, DWORD mask) {
    BarParams p{};
    p.dwStructSize = BAR_PARAMS_SIZE;
    p.lpszText = text;
    p.dwTypeMask = mask;
    return p;
}

struct Drawing {
    const char *name;
    const char *text;
    DWORD mask;
    int ecc, size, eci;
    const char *read;  // the bytes ZXing gives, or null for the text
    const char *identifier;
    char level;
};

// Onto the raster surface at 3 units a module, square, each orientation.
TEST(MatrixOracles, BarToBarDCReadInEveryOrientation) {
    const Drawing drawings[] = {
        {"defaults", "https://example.com/path?q=1", BAR_QRCODE, 0, 0, 0, nullptr, "]Q1", 'M'},
        {"level H", "HELLO WORLD", BAR_QRCODE, BAR_ECC_H, 0, 0, nullptr, "]Q1", 'H'},
        {"version 10 at L", "0123456789", BAR_QRCODE, BAR_ECC_L, 10, 0, nullptr, "]Q1", 'L'},
        // ZXing 1.4 names a symbol with an ECI "]Q1" too.
        {"UTF-8",
         "Gr\xc3\xbc\xc3\x9f"
         "e \xe6\x97\xa5\xe6\x9c\xac",
         BAR_QRCODE, 0, 0, BAR_ECI_UTF8, nullptr, "]Q1", 'M'},
        {"GS1", "(01)09501101530003(17)261231(10)AB-12", BAR_GS1_QRCODE, 0, 0, 0,
         "01095011015300031726123110AB-12", "]Q3", 'M'},
        {"GS1 Digital Link URI", "https://id.gs1.org/01/09506000134352/10/ABC123?17=261231",
         BAR_QRCODE, BAR_ECC_Q, 0, 0, nullptr, "]Q1", 'Q'},
    };
    for (const Drawing &d : drawings) {
        for (const int orientation : {0, 900, 1800, 2700}) {
            SCOPED_TRACE(std::string(d.name) + " at " + std::to_string(orientation));
            BarParams p = Block(d.text, d.mask);
            p.nEcc = d.ecc;
            p.nSymbolSize = d.size;
            p.nEci = d.eci;
            p.nOrientation = orientation;
            const int modules = BarSymbolWidth(&p);
            ASSERT_GT(modules, 0);
            if (d.size != 0) {
                EXPECT_EQ(modules, 17 + 4 * d.size);
            }
            qmtest::RasterDC dc(modules * 3, modules * 3, 12 * 3);
            const RECT rect = dc.Target();
            ASSERT_EQ(BarToBarDC(dc.dc(), &rect, &p), 1);
            const auto readings = qmtest::DecodeZXingMatrix(dc.image(), "QRCode");
            ASSERT_EQ(readings.size(), 1u);
            const std::string expected = d.read != nullptr ? d.read : d.text;
            EXPECT_EQ(d.eci != 0 ? readings[0].text : readings[0].bytes, expected);
            EXPECT_EQ(readings[0].identifier, d.identifier);
            EXPECT_EQ(readings[0].level, std::string(1, d.level));
            EXPECT_EQ(readings[0].gs1, d.mask == BAR_GS1_QRCODE);
            if (d.mask == BAR_QRCODE && d.eci == 0) {
                const auto zbar = qmtest::DecodeZbarQr(dc.image());
                ASSERT_EQ(zbar.size(), 1u);
                EXPECT_EQ(zbar[0].text, expected);
            }
        }
    }
}

// The record's modules are zint's matrix of the same text and level.
TEST(MatrixOracles, RecordIsZintsMatrix) {
    struct Case {
        const char *text;
        int ecc;
    };
    const Case cases[] = {{"HELLO WORLD", BAR_ECC_Q},
                          {"https://id.gs1.org/01/09506000134352", BAR_ECC_M},
                          {"Quillmark 0123456789012345678901234567890123456789", BAR_ECC_L},
                          {"\xe9t\xe9", BAR_ECC_H}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        BarParams p = Block(c.text, BAR_QRCODE);
        p.nEcc = c.ecc;
        BarSymbol *symbol = BarToSymbol(&p, 1000, 10);
        ASSERT_NE(symbol, nullptr);
        std::string why;
        const auto zint = qmtest::ZintQrCode({c.text, c.ecc}, &why);
        ASSERT_EQ(int(zint.size()), symbol->nRows) << why;
        for (int r = 0; r < symbol->nRows; ++r) {
            std::string row;
            for (int col = 0; col < symbol->nColumns; ++col)
                row += symbol->lpModules[r * symbol->nColumns + col] ? '1' : '0';
            EXPECT_EQ(row, zint[size_t(r)]) << "row " << r;
        }
        BarSymbolFree(symbol);
    }
}

// The picture's pixels as a reader draws them: the PNG and the BMP as
// stored, the SVG by librsvg, the EPS and PDF by Ghostscript, the WMF by
// libwmf, each at the options' resolution.
qmtest::Image Drawn(const std::string &bytes, DWORD format, const qmtest::TempDir &dir, int width,
                    int height) {
    if (format == BAR_PICTURE_PNG) return qmtest::ParsePng(bytes).Grey();
    if (format == BAR_PICTURE_BMP) {
        const qmtest::BitmapFile bmp =
            qmtest::ParseBitmap(std::vector<uint8_t>(bytes.begin(), bytes.end()), 16);
        qmtest::Image image;
        if (!bmp.valid) return image;
        image.width = bmp.imageWidth;
        image.height = bmp.imageHeight;
        image.pixels = bmp.pixels;
        return image;
    }
    const char *extension = format == BAR_PICTURE_SVG   ? "svg"
                            : format == BAR_PICTURE_EPS ? "eps"
                            : format == BAR_PICTURE_PDF ? "pdf"
                                                        : "wmf";
    const std::string in = dir.File(std::string("picture.") + extension);
    const std::string out = dir.File("drawn.png");
    qmtest::WriteBytes(in, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    std::string command;
    if (format == BAR_PICTURE_SVG) {
        command = std::string(QUILLMARK_RSVG_CONVERT) + " --dpi-x 300 --dpi-y 300 " +
                  qmtest::ShellQuoted(in) + " -o " + qmtest::ShellQuoted(out);
    } else if (format == BAR_PICTURE_WMF) {
        // libwmf draws the placeable metafile at its own scale unless told.
        command = qmtest::Wmf2GdProgram() +
                  " -t png --maxpect --maxwidth=" + std::to_string(width) +
                  " --maxheight=" + std::to_string(height) + " -o " + qmtest::ShellQuoted(out) +
                  " " + qmtest::ShellQuoted(in);
    } else {
        command = std::string(QUILLMARK_GS) +
                  " -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pnggray -r300 -g" +
                  std::to_string(width) + "x" + std::to_string(height) +
                  " -sOutputFile=" + qmtest::ShellQuoted(out) + " " + qmtest::ShellQuoted(in);
    }
    qmtest::RunTool(command + " >/dev/null 2>&1");
    return qmtest::ParsePng(qmtest::ReadBytes(out)).Grey();
}

std::string Picture(const char *text, DWORD mask, DWORD format, int orientation,
                    const char *colour = nullptr, int textPos = 0) {
    BarPictureOptions o;
    BarPictureDefaults(&o);
    char reason[256];
    const char *name = format == BAR_PICTURE_PNG   ? "png"
                       : format == BAR_PICTURE_SVG ? "svg"
                       : format == BAR_PICTURE_EPS ? "eps"
                       : format == BAR_PICTURE_PDF ? "pdf"
                       : format == BAR_PICTURE_BMP ? "bmp"
                                                   : "wmf";
    EXPECT_EQ(BarPictureSet(&o, "format", name, reason, sizeof reason), BAR_OK) << reason;
    // The raster formats at 300 dpi, the vector ones exact.
    const bool raster =
        format == BAR_PICTURE_PNG || format == BAR_PICTURE_BMP || format == BAR_PICTURE_WMF;
    if (raster) {
        EXPECT_EQ(BarPictureSet(&o, "dpi", "300", reason, sizeof reason), BAR_OK) << reason;
    }
    // 0.508 mm is 6 pixels at 300 dpi.
    EXPECT_EQ(BarPictureSet(&o, "xdim", "0.508mm", reason, sizeof reason), BAR_OK) << reason;
    if (colour != nullptr) {
        EXPECT_EQ(BarPictureSet(&o, "color", colour, reason, sizeof reason), BAR_OK) << reason;
    }
    BarParams p = Block(text, mask);
    p.nOrientation = orientation;
    p.nTextPos = textPos;
    void *data = nullptr;
    size_t size = 0;
    const int result = BarToPictureMemory(&data, &size, &o, &p);
    EXPECT_EQ(result, BAR_OK);
    std::string bytes(static_cast<const char *>(data), size);
    BarFreeMemory(data);
    return bytes;
}

// Every format, upright and turned, read from its own bytes.
TEST(MatrixOracles, EveryPictureFormatReads) {
    if (std::strlen(QUILLMARK_RSVG_CONVERT) == 0 || std::strlen(QUILLMARK_GS) == 0 ||
        qmtest::Wmf2GdProgram().empty())
        GTEST_SKIP() << "rsvg-convert, gs or wmf2gd was not found when configuring";
    const char *const text = "https://id.gs1.org/01/09506000134352/10/ABC123?17=261231";
    qmtest::TempDir dir;
    for (const DWORD format : {BAR_PICTURE_PNG, BAR_PICTURE_SVG, BAR_PICTURE_EPS, BAR_PICTURE_PDF,
                               BAR_PICTURE_BMP, BAR_PICTURE_WMF}) {
        for (const int orientation : {0, 900}) {
            SCOPED_TRACE(std::to_string(format) + " at " + std::to_string(orientation));
            const std::string bytes = Picture(text, BAR_QRCODE, format, orientation);
            ASSERT_FALSE(bytes.empty());
            // Version 5 (37 modules) with 4 on each side at 6 pixels.
            const qmtest::Image image = Drawn(bytes, format, dir, 45 * 6, 45 * 6);
            ASSERT_GT(image.width, 0);
            const auto readings = qmtest::DecodeZXingMatrix(image, "QRCode");
            ASSERT_EQ(readings.size(), 1u);
            EXPECT_EQ(readings[0].bytes, text);
        }
    }
}

// The PNG measured: square modules of 6 pixels, the quiet zone 4 of them
// on every side, the finder pattern's seven modules both ways.
TEST(MatrixOracles, PngHasSquareModulesAndTheQuietZone) {
    const qmtest::PngFile png =
        qmtest::ParsePng(Picture("HELLO WORLD", BAR_QRCODE, BAR_PICTURE_PNG, 0));
    ASSERT_TRUE(png.valid) << png.error;
    EXPECT_EQ(png.width, (21u + 8u) * 6u);
    EXPECT_EQ(png.height, (21u + 8u) * 6u);
    const qmtest::Image image = png.Grey();
    const auto dark = [&](int x, int y) { return image.At(x, y) < 128; };
    int first = -1;
    for (int i = 0; i < image.width && first < 0; ++i)
        if (dark(i, i)) first = i;
    EXPECT_EQ(first, 24);
    int across = 0, down = 0;
    while (dark(24 + across, 24)) ++across;
    while (dark(24, 24 + down)) ++down;
    EXPECT_EQ(across, 42);
    EXPECT_EQ(down, 42);
    // Nothing dark in the quiet zone, on any side.
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const bool inside = x >= 24 && x < 24 + 126 && y >= 24 && y < 24 + 126;
            if (!inside) {
                ASSERT_FALSE(dark(x, y)) << x << "," << y;
            }
        }
    }
}

// The SVG's modules at their exact size: the picture 29 modules of 0.508 mm
// wide, every rectangle whole modules.
TEST(MatrixOracles, SvgModulesAreExact) {
    const std::string svg = Picture("HELLO WORLD", BAR_QRCODE, BAR_PICTURE_SVG, 0);
    EXPECT_NE(svg.find("width=\"14.7320mm\" height=\"14.7320mm\" viewBox=\"0 0 14732 14732\""),
              std::string::npos)
        << svg.substr(0, 400);
    // The path of the dark modules: every corner and side a whole number
    // of 508 micrometre modules, the first at the quiet zone's edge.
    const size_t d = svg.find(" d=\"M");
    ASSERT_NE(d, std::string::npos);
    const std::string path = svg.substr(d + 4, svg.find('"', d + 4) - d - 4);
    size_t numbers = 0;
    for (size_t at = 0; at < path.size();) {
        if (path[at] < '0' || path[at] > '9') {
            ++at;
            continue;
        }
        const int value = std::atoi(path.c_str() + at);
        EXPECT_EQ(value % 508, 0) << value;
        ++numbers;
        while (at < path.size() && path[at] >= '0' && path[at] <= '9') ++at;
    }
    EXPECT_EQ(path.compare(0, 10, "M2032 2032"), 0) << path.substr(0, 20);
    const size_t rects = numbers / 4;
    EXPECT_GT(rects, 20u);
}

// In CMYK ink, with the text below, the EPS still reads.
TEST(MatrixOracles, CmykAndTextBelow) {
    if (std::strlen(QUILLMARK_GS) == 0) GTEST_SKIP() << "gs was not found when configuring";
    qmtest::TempDir dir;
    const std::string eps = Picture("(01)09501101530003(17)261231", BAR_GS1_QRCODE, BAR_PICTURE_EPS,
                                    0, "cmyk(100,60,0,20)", BAR_TEXT_BELOW);
    ASSERT_FALSE(eps.empty());
    EXPECT_NE(eps.find("setcmykcolor"), std::string::npos);
    const qmtest::Image image = Drawn(eps, BAR_PICTURE_EPS, dir, 400, 400);
    const auto readings = qmtest::DecodeZXingMatrix(image, "QRCode");
    ASSERT_EQ(readings.size(), 1u);
    EXPECT_EQ(readings[0].identifier, "]Q3");
    EXPECT_EQ(readings[0].bytes, "010950110153000317261231");
}

}  // namespace

// A GS1 Digital Link URI given to the GS1 symbols is carried as its element
// string: ZXing reads the same GS1 data as from the element string itself,
// and a link GS1's rules refuse is refused with their reason.
TEST(MatrixOracles, DigitalLinkUrisAreCarriedAsTheirElementStrings) {
    struct Carrier {
        DWORD mask;
        const char *format;
        const char *identifier;
    };
    const char *uri = "https://id.gs1.org/01/09506000134352/10/ABC123?17=261231";
    const char *elements = "(01)09506000134352(10)ABC123(17)261231";
    for (const Carrier &c : {Carrier{BAR_GS1_DATAMATRIX, "DataMatrix", "]d2"},
                             Carrier{BAR_GS1_QRCODE, "QRCode", "]Q3"}}) {
        SCOPED_TRACE(c.format);
        std::vector<std::string> read;
        for (const char *text : {uri, elements}) {
            BarParams p = Block(text, c.mask);
            const int modules = BarSymbolWidth(&p);
            ASSERT_GT(modules, 0) << text;
            qmtest::RasterDC dc(modules * 4, modules * 4, 12 * 4);
            const RECT rect = dc.Target();
            ASSERT_EQ(BarToBarDC(dc.dc(), &rect, &p), 1);
            const auto readings = qmtest::DecodeZXingMatrix(dc.image(), c.format);
            ASSERT_EQ(readings.size(), 1u);
            EXPECT_EQ(readings[0].identifier, c.identifier);
            EXPECT_TRUE(readings[0].gs1);
            read.push_back(readings[0].bytes);
        }
        EXPECT_EQ(read[0], read[1]);
        EXPECT_EQ(read[0],
                  "0109506000134352"
                  "10ABC123\x1d"
                  "17261231");
        // A wrong GTIN check digit in the link, and a link with no key.
        for (const char *refused :
             {"https://id.gs1.org/01/09506000134353", "https://example.com/products/42"}) {
            BarParams p = Block(refused, c.mask);
            EXPECT_EQ(BarSymbolWidth(&p), 0) << refused;
            char why[256] = "";
            EXPECT_GT(BarWhyRefused(refused, c.mask, 0, why, sizeof why), 0) << refused;
        }
        char why[256] = "";
        BarWhyRefused("https://id.gs1.org/01/09506000134353", c.mask, 0, why, sizeof why);
        EXPECT_NE(std::string(why).find("check digit"), std::string::npos) << why;
    }
}
