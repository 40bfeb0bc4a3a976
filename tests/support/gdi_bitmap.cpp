/*
 * Owns a one-bit bitmap selected into a memory DC and turns what was drawn there into a top-down
 * vector of flags. BlackCount and InkBox each fetch the pixels anew through Black, so they see the
 * drawing as it stands at the call.
 */
#include "support/gdi_bitmap.h"

#include <algorithm>

namespace qmtest {

MemoryBitmap::MemoryBitmap(int width, int height)
    : width_(width),
      height_(height),
      dc_(CreateCompatibleDC(nullptr)),
      bitmap_(CreateBitmap(width, height, 1, 1, nullptr)),
      oldBitmap_(SelectObject(dc_, bitmap_)) {
    RECT all{0, 0, width, height};
    FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

MemoryBitmap::~MemoryBitmap() {
    // GDI does not delete a bitmap that is still selected into a DC, so the old one goes back
    // first.
    SelectObject(dc_, oldBitmap_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
}

std::vector<bool> MemoryBitmap::Black() const {
    // DIB rows are padded to 32 bits: a width of 33 takes 8 bytes.
    const size_t stride = ((static_cast<size_t>(width_) + 31) / 32) * 4;
    // The 8 extra bytes hold the two colour table entries that GetDIBits writes between header and
    // pixels.
    std::vector<uint8_t> block(sizeof(BITMAPINFOHEADER) + 8 +
                               stride * static_cast<size_t>(height_));
    auto *info = reinterpret_cast<BITMAPINFO *>(block.data());
    info->bmiHeader =
        BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width_, height_, 1, 1, BI_RGB, 0, 0, 0, 0, 0};
    uint8_t *bits = block.data() + sizeof(BITMAPINFOHEADER) + 8;
    std::vector<bool> black(static_cast<size_t>(width_) * static_cast<size_t>(height_), false);
    // If not every scan line arrives, the picture is reported as all white.
    if (GetDIBits(dc_, bitmap_, 0, static_cast<UINT>(height_), bits, info, DIB_RGB_COLORS) !=
        height_)
        return black;
    for (int y = 0; y < height_; ++y) {
        const uint8_t *row = bits + static_cast<size_t>(height_ - 1 - y) * stride;  // bottom-up
        for (int x = 0; x < width_; ++x)
            black[static_cast<size_t>(y * width_ + x)] = (row[x / 8] & (0x80 >> (x % 8))) == 0;
    }
    return black;
}

int MemoryBitmap::BlackCount() const {
    const std::vector<bool> black = Black();
    return static_cast<int>(std::count(black.begin(), black.end(), true));
}

RECT MemoryBitmap::InkBox() const {
    const std::vector<bool> black = Black();
    // The box starts inside out, so the first black pixel sets all four sides: (3, 4) alone gives
    // 3, 4, 4, 5. A right side still at -1 means no black was found.
    RECT box{width_, height_, -1, -1};
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            if (black[static_cast<size_t>(y * width_ + x)]) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    if (box.right < 0) return RECT{0, 0, 0, 0};
    return box;
}

}  // namespace qmtest
