// A BarDC that rasterises bars into an 8-bit grey image with a white quiet
// zone around the target rectangle (the decoders that read it are in
// oracles/decoders.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "quillmark.h"

namespace qmtest {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // 0 black, 255 white, row by row

    uint8_t At(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
    bool WritePgm(const std::string &path) const;
};

class RasterDC {
public:
    // The target rectangle is (0, 0)-(width, height) in device units; the
    // image adds a quiet zone of `margin` pixels on every side.
    RasterDC(int width, int height, int margin, int textHeight = 0);

    BarDC *dc() { return &dc_; }
    RECT Target() const { return {0, 0, width_, height_}; }
    const Image &image() const { return image_; }
    int rectangles() const { return rectangles_; }

private:
    void Fill(int l, int t, int r, int b, uint8_t value);
    static RasterDC *Self(BarDC *dc);
    static int WINAPI Rectangle(BarDC *dc, int l, int t, int r, int b);
    static unsigned WINAPI SetTextAlign(BarDC *dc, unsigned flags);
    static int WINAPI TextOut(BarDC *dc, int x, int y, const char *text, int count);
    static int WINAPI FillRect(BarDC *dc, const RECT *rect, HBRUSH brush);
    static int WINAPI GetTextHeight(BarDC *dc);

    BarDC dc_;
    int width_, height_, margin_, textHeight_;
    int rectangles_ = 0;
    Image image_;
};

// Draws text into a raster at `module` pixels per module. The rectangle is
// sized to fit the symbol exactly along it (found by measuring first) and
// `height` pixels across; orientation rotates the whole drawing.
Image Rasterise(const char *text, DWORD mask, int addCheck = 0, int orientation = 0, int module = 3,
                int height = 120, int narrow = 0, int wide = 0);

}  // namespace qmtest
