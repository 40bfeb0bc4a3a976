/*
 * Paints the rectangles of a barcode drawing into a grey image held in memory. The engine calls
 * the static callbacks, which find their RasterDC through lpUser and pass bars and background
 * fills to Fill; text is accepted but leaves no pixels. Rasterise measures the symbol first, then
 * draws it into a raster of exactly that length.
 */
#include "support/raster.h"
#include "support/parameter_block.h"

#include <algorithm>
#include <cstdio>

#include "support/recording_dc.h"

namespace qmtest {

bool Image::WritePgm(const std::string &path) const {
    FILE *file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    std::fprintf(file, "P5\n%d %d\n255\n", width, height);
    const bool ok = std::fwrite(pixels.data(), 1, pixels.size(), file) == pixels.size();
    // fclose stands first so that the file is closed even after a short write, and a failed final
    // flush also counts as failure.
    return std::fclose(file) == 0 && ok;
}

RasterDC::RasterDC(int width, int height, int margin, int textHeight)
    : width_(width), height_(height), margin_(margin), textHeight_(textHeight) {
    dc_.lpUser = this;
    dc_.pfnRectangle = &RasterDC::Rectangle;
    dc_.pfnSetTextAlign = &RasterDC::SetTextAlign;
    dc_.pfnTextOut = &RasterDC::TextOut;
    dc_.pfnFillRect = &RasterDC::FillRect;
    dc_.pfnGetTextHeight = &RasterDC::GetTextHeight;
    image_.width = width + 2 * margin;
    image_.height = height + 2 * margin;
    image_.pixels.assign(static_cast<size_t>(image_.width) * static_cast<size_t>(image_.height),
                         255);
}

void RasterDC::Fill(int l, int t, int r, int b, uint8_t value) {
    // Corners in either order; right and bottom edges excluded.
    const int x0 = std::max(std::min(l, r) + margin_, 0);
    // The limits are those of the image, not of the target, so a bar that overruns the target
    // shows up in the margin.
    const int x1 = std::min(std::max(l, r) + margin_, image_.width);
    const int y0 = std::max(std::min(t, b) + margin_, 0);
    const int y1 = std::min(std::max(t, b) + margin_, image_.height);
    for (int y = y0; y < y1; ++y) {
        std::fill_n(image_.pixels.begin() + y * image_.width + x0, std::max(x1 - x0, 0), value);
    }
}

RasterDC *RasterDC::Self(BarDC *dc) { return static_cast<RasterDC *>(dc->lpUser); }

int WINAPI RasterDC::Rectangle(BarDC *dc, int l, int t, int r, int b) {
    Self(dc)->Fill(l, t, r, b, 0);
    ++Self(dc)->rectangles_;
    return 1;
}

unsigned WINAPI RasterDC::SetTextAlign(BarDC *, unsigned) { return 0; }

int WINAPI RasterDC::TextOut(BarDC *, int, int, const char *, int) { return 1; }

// The brush is ignored: a fill is white whatever its colour, and erases bars already painted under
// it.
int WINAPI RasterDC::FillRect(BarDC *dc, const RECT *rect, HBRUSH) {
    Self(dc)->Fill(rect->left, rect->top, rect->right, rect->bottom, 255);
    return 1;
}

int WINAPI RasterDC::GetTextHeight(BarDC *dc) { return Self(dc)->textHeight_; }

Image Rasterise(const char *text, DWORD mask, int addCheck, int orientation, int module, int height,
                int narrow, int wide) {
    const int modules = SymbolWidth(text, mask, addCheck, narrow, wide);
    const int length = modules * module;
    const bool upright = orientation == 900 || orientation == 2700;
    // At a quarter turn the symbol runs along y, so the sides swap. With 95 modules, module 3 and
    // height 120 the target is 285 x 120 lying and 120 x 285 upright, with a margin of 60 around
    // either.
    RasterDC raster(upright ? height : length, upright ? length : height, 20 * module);
    BarParams params = ParamsFor(text, mask);
    params.bAddCheck = addCheck;
    params.nOrientation = orientation;
    params.nTextPos = BAR_TEXT_NONE;
    params.nNarrow = narrow;
    params.nWide = wide;
    const RECT rect = raster.Target();
    // A text that cannot be drawn gives an empty image of width 0, which callers must check for.
    if (modules == 0 || BarToBarDC(raster.dc(), &rect, &params) == 0) return {};
    return raster.image();
}

}  // namespace qmtest
