// BAR_PICTURE_WMF played by Windows' own GDI (PlayMetaFile), at its size
// and at twice it: the PNG of the same options, pixel for pixel, in every
// orientation, its texts included. Our stand-in for Win32 records metafiles but plays none, so
// this runs in the Windows build only.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "quillmark.h"
#include "support/parameter_block.h"
#include "support/picture_memory.h"
#include "support/png_file.h"

namespace {

#ifdef _WIN32
// The metafile after its 22-byte placeable header, played onto a one-bit
// bitmap that starts black, scaled to `scale` pixels a unit; the pixels
// that come out black, row by row.
std::vector<bool> Played(const std::vector<uint8_t> &wmf, int width, int height, int scale) {
    std::vector<bool> black;
    HMETAFILE metafile = SetMetaFileBitsEx(static_cast<UINT>(wmf.size() - 22), wmf.data() + 22);
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(width * scale, height * scale, 1, 1, nullptr);
    if (metafile != nullptr && dc != nullptr && bitmap != nullptr) {
        HGDIOBJ previous = SelectObject(dc, bitmap);
        const RECT all{0, 0, width * scale, height * scale};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        SetMapMode(dc, MM_ANISOTROPIC);
        SetWindowExtEx(dc, width, height, nullptr);
        SetViewportExtEx(dc, width * scale, height * scale, nullptr);
        if (PlayMetaFile(dc, metafile)) {
            SetMapMode(dc, MM_TEXT);
            for (int y = 0; y < height * scale; ++y)
                for (int x = 0; x < width * scale; ++x)
                    black.push_back(GetPixel(dc, x, y) == RGB(0, 0, 0));
        }
        SelectObject(dc, previous);
    }
    if (bitmap != nullptr) DeleteObject(bitmap);
    if (dc != nullptr) DeleteDC(dc);
    if (metafile != nullptr) DeleteMetaFile(metafile);
    return black;
}

// GDI's playing of the options' WMF at `scale` is the PNG of the same
// options, pixel for pixel.
void ExpectPlayedAsThePng(const BarPictureOptions &o, const BarParams &p, int scale) {
    const std::vector<uint8_t> wmf = qmtest::PictureMemory(o, p);
    BarPictureOptions asPng = o;
    asPng.dwFormat = BAR_PICTURE_PNG;
    const qmtest::PngFile png = qmtest::ParsePng(qmtest::PictureMemory(asPng, p));
    ASSERT_TRUE(png.valid);
    const int w = static_cast<int>(png.width), h = static_cast<int>(png.height);
    const std::vector<bool> black = Played(wmf, w, h, scale);
    ASSERT_EQ(black.size(), static_cast<size_t>(w * h * scale * scale));
    size_t differ = 0;
    for (int y = 0; y < h * scale; ++y)
        for (int x = 0; x < w * scale; ++x)
            differ +=
                black[static_cast<size_t>(y * w * scale + x)] !=
                (png.At(static_cast<uint32_t>(x / scale), static_cast<uint32_t>(y / scale)).r == 0);
    EXPECT_EQ(differ, 0u) << "pixels where GDI's playing differs from the PNG";
}
#endif

// The ground covers the whole picture (no black left at its edges) and
// every bar fills to its edges, unreduced and reduced by a pixel.
TEST(WmfGdi, PlayedByGdiItIsThePngsPicture) {
#ifndef _WIN32
    GTEST_SKIP() << "only Windows' GDI plays metafiles";
#else
    for (const int orientation : {0, 900, 1800, 2700}) {
        for (const int reduction : {0, 1}) {
            for (const int scale : {1, 2}) {
                SCOPED_TRACE(std::to_string(orientation) + ", reduction " +
                             std::to_string(reduction) + ", scale " + std::to_string(scale));
                BarPictureOptions o;
                BarPictureDefaults(&o);
                o.dwFormat = BAR_PICTURE_WMF;
                o.dwFlags = BAR_PICTURE_PIXELS;
                o.nModuleWidth = 2;
                o.nHeight = 60;
                o.nBarReduction = reduction;
                BarParams p = qmtest::ParamsFor("4006381333931+12", BAR_EAN13 | BAR_EAN2);
                p.nOrientation = orientation;
                p.nTextPos = BAR_TEXT_NONE;
                p.nAddonTextPos = BAR_TEXT_NONE;
                ExpectPlayedAsThePng(o, p, scale);
            }
        }
    }
#endif
}

// The texts too: GDI draws the WMF's TextOut records in the font its
// record names as the PNG's raster draws them through GDI, the same face,
// em, escapement and alignment, so that at its size the two are the same.
TEST(WmfGdi, TheTextsAreThePngsToo) {
#ifndef _WIN32
    GTEST_SKIP() << "only Windows' GDI plays metafiles";
#else
    for (const int orientation : {0, 900, 1800, 2700}) {
        for (const char *text : {"4006381333931+12", "Quillmark"}) {
            SCOPED_TRACE(std::string(text) + " at " + std::to_string(orientation));
            BarPictureOptions o;
            BarPictureDefaults(&o);
            o.dwFormat = BAR_PICTURE_WMF;
            o.lpszFace = "Arial";
            BarParams p = qmtest::ParamsFor(text, BAR_EAN13 | BAR_EAN2 | BAR_CODE128);
            p.nOrientation = orientation;
            ExpectPlayedAsThePng(o, p, 1);
        }
    }
#endif
}

}  // namespace
