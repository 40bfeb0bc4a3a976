// A memory device context with a one-bit bitmap of its own, filled white,
// and its pixels read back through GetDIBits.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

namespace qmtest {

class MemoryBitmap {
public:
    MemoryBitmap(int width, int height);
    ~MemoryBitmap();
    MemoryBitmap(const MemoryBitmap &) = delete;
    MemoryBitmap &operator=(const MemoryBitmap &) = delete;

    HDC dc() const { return dc_; }
    HBITMAP bitmap() const { return bitmap_; }
    // The picture's pixels, fetched afresh: true where black.
    std::vector<bool> Black() const;
    bool BlackAt(int x, int y) const { return Black()[static_cast<size_t>(y * width_ + x)]; }
    int BlackCount() const;

    // The smallest rectangle holding every black pixel; empty (0, 0, 0, 0)
    // when there is none. Right and bottom are one past the last pixel.
    RECT InkBox() const;

private:
    int width_, height_;
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ oldBitmap_;
};

}  // namespace qmtest
