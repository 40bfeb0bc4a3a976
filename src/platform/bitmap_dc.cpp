// The one-bit bitmaps of the Win32 subset and the memory device context's
// drawing into them: pixels by GDI's rules, text through the raster fonts,
// and the DIB a bitmap hands out.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fault.h"
#include "gdi_internal.h"

namespace qmplatform {

namespace {

bool ColourIsWhite(COLORREF c) {
    const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
    const int toBlack = r * r + g * g + b * b;
    const int toWhite = (255 - r) * (255 - r) + (255 - g) * (255 - g) + (255 - b) * (255 - b);
    return toWhite < toBlack;
}

GdiObject *TargetBitmap(Dc *dc) {
    GdiObject *bm = Object(dc->bitmap);
    return bm != nullptr && bm->kind == ObjectKind::Bitmap && !bm->stock ? bm : nullptr;
}

// Sets or clears the bits of byte under mask.
void Paint(uint8_t &byte, uint8_t mask, bool white) {
    byte = white ? static_cast<uint8_t>(byte | mask) : static_cast<uint8_t>(byte & ~mask);
}

void SetPixel(GdiObject *bm, int x, int y, bool white) {
    if (x < 0 || y < 0 || x >= bm->width || y >= bm->height) return;
    Paint(bm->bits[static_cast<size_t>(y) * bm->stride + static_cast<size_t>(x) / 8],
          static_cast<uint8_t>(0x80u >> (x % 8)), white);
}

// Fills the pixels x0 <= x < x1, y0 <= y < y1, clipped to the bitmap: a
// byte at a time, with masks for the partial bytes at either end.
void FillPixels(GdiObject *bm, int64_t x0, int64_t y0, int64_t x1, int64_t y1, bool white) {
    x0 = std::max<int64_t>(x0, 0);
    y0 = std::max<int64_t>(y0, 0);
    x1 = std::min<int64_t>(x1, bm->width);
    y1 = std::min<int64_t>(y1, bm->height);
    if (x0 >= x1 || y0 >= y1) return;
    const auto first = static_cast<size_t>(x0 / 8);
    const auto last = static_cast<size_t>((x1 - 1) / 8);
    const auto head = static_cast<uint8_t>(0xFFu >> (x0 % 8));
    const auto tail = static_cast<uint8_t>(0xFFu << (7 - (x1 - 1) % 8));
    const uint8_t fill = white ? 0xFFu : 0x00u;
    for (int64_t y = y0; y < y1; ++y) {
        uint8_t *row = &bm->bits[static_cast<size_t>(y) * bm->stride];
        if (first == last) {
            Paint(row[first], static_cast<uint8_t>(head & tail), white);
            continue;
        }
        Paint(row[first], head, white);
        if (last > first + 1) std::memset(row + first + 1, fill, last - first - 1);
        Paint(row[last], tail, white);
    }
}

struct PlotTarget {
    GdiObject *bitmap;
    bool white;
};

void PlotText(void *user, int x, int y) {
    auto *t = static_cast<PlotTarget *>(user);
    SetPixel(t->bitmap, x, y, t->white);
}

}  // namespace

// The outline in the pen, the interior in the brush; the right and bottom
// edges are outside, and the corners may come in either order.
void BitmapRectangle(Dc *dc, int left, int top, int right, int bottom) {
    GdiObject *bm = TargetBitmap(dc);
    if (bm == nullptr) return;
    const int64_t x0 = std::min(left, right), x1 = std::max(left, right);
    const int64_t y0 = std::min(top, bottom), y1 = std::max(top, bottom);
    if (x1 - x0 < 1 || y1 - y0 < 1) return;
    const GdiObject *pen = Object(dc->pen);
    const GdiObject *brush = Object(dc->brush);
    const bool outline = pen != nullptr && pen->style != PS_NULL;
    const int64_t inset = outline ? 1 : 0;
    if (brush != nullptr && brush->style != BS_NULL) {
        // Without an outline GDI leaves the last column and row unpainted.
        FillPixels(bm, x0 + inset, y0 + inset, x1 - 1, y1 - 1, ColourIsWhite(brush->color));
    }
    if (outline) {
        const bool white = ColourIsWhite(pen->color);
        FillPixels(bm, x0, y0, x1, y0 + 1, white);
        FillPixels(bm, x0, y1 - 1, x1, y1, white);
        FillPixels(bm, x0, y0, x0 + 1, y1, white);
        FillPixels(bm, x1 - 1, y0, x1, y1, white);
    }
}

void BitmapPatBlt(Dc *dc, int x, int y, int w, int h) {
    GdiObject *bm = TargetBitmap(dc);
    const GdiObject *brush = Object(dc->brush);
    if (bm == nullptr || brush == nullptr || brush->style == BS_NULL) return;
    const int64_t x1 = static_cast<int64_t>(x) + w, y1 = static_cast<int64_t>(y) + h;
    FillPixels(bm, std::min<int64_t>(x, x1), std::min<int64_t>(y, y1), std::max<int64_t>(x, x1),
               std::max<int64_t>(y, y1), ColourIsWhite(brush->color));
}

BOOL BitmapTextOut(Dc *dc, int x, int y, const char *text, int count) {
    GdiObject *bm = TargetBitmap(dc);
    const GdiObject *font = Object(dc->font);
    if (bm == nullptr || font == nullptr || count == 0) return TRUE;
    PlotTarget target{bm, ColourIsWhite(dc->textColor)};
    return FontDraw(font->font, x, y, dc->textAlign, text, count, PlotText, &target) !=
           FaceLookup::Failed;
}

int BitmapTextFace(Dc *dc, int count, char *name) {
    const GdiObject *font = Object(dc->font);
    if (font == nullptr) return 0;
    std::string face;
    if (FontFaceName(font->font, &face) != FaceLookup::Found) return 0;
    const size_t length = std::min<size_t>(face.size(), LF_FACESIZE - 1);
    if (name != nullptr && count > 0) {
        const size_t copied = std::min(length, static_cast<size_t>(count) - 1);
        std::memcpy(name, face.data(), copied);
        name[copied] = '\0';
    }
    return static_cast<int>(length) + 1;
}

BOOL BitmapTextMetrics(Dc *dc, TEXTMETRICA *tm) {
    const GdiObject *font = Object(dc->font);
    if (font == nullptr) return FALSE;
    FontMetrics m{};
    if (FontMeasure(font->font, &m) == FaceLookup::Failed) return FALSE;
    *tm = TEXTMETRICA{};
    tm->tmHeight = m.height;
    tm->tmAscent = m.ascent;
    tm->tmDescent = m.descent;
    tm->tmInternalLeading = m.internalLeading;
    tm->tmExternalLeading = m.externalLeading;
    tm->tmAveCharWidth = m.aveCharWidth;
    tm->tmMaxCharWidth = m.maxCharWidth;
    tm->tmWeight = font->font.lfWeight == 0 ? FW_NORMAL : font->font.lfWeight;
    tm->tmDigitizedAspectX = 96;
    tm->tmDigitizedAspectY = 96;
    tm->tmFirstChar = 0x20;
    tm->tmLastChar = 0xFF;
    tm->tmDefaultChar = 0x1F;
    tm->tmBreakChar = 0x20;
    // An outline face is a vector and TrueType one, a bitmap face neither.
    tm->tmPitchAndFamily = m.outlines ? TMPF_VECTOR | TMPF_TRUETYPE : 0;
    tm->tmItalic = font->font.lfItalic;
    tm->tmCharSet = font->font.lfCharSet;
    return TRUE;
}

}  // namespace qmplatform

using namespace qmplatform;

extern "C" {

// Only one-plane, one-bit bitmaps; the pixels start black, as GDI's do.
HBITMAP WINAPI CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount,
                            const void *lpBits) {
    if (nWidth <= 0 || nHeight <= 0 || nPlanes != 1 || nBitCount != 1) return nullptr;
    const size_t stride = ((static_cast<size_t>(nWidth) + 31) / 32) * 4;
    // Larger than a DIB of 32-bit sizes can describe: refused, as on Windows.
    if (stride * static_cast<size_t>(nHeight) > 0x7FFFFFFFu) return nullptr;
    GdiObject *o = NewObject(ObjectKind::Bitmap);
    if (o == nullptr) return nullptr;
    o->width = nWidth;
    o->height = nHeight;
    o->stride = stride;
    // Out of memory is a null handle, never an exception.
    o->bits = FaultHere("bitmap pixels")
                  ? nullptr
                  : static_cast<uint8_t *>(std::calloc(stride, static_cast<size_t>(nHeight)));
    if (o->bits == nullptr) {
        FreeObject(o);
        return nullptr;
    }
    if (lpBits != nullptr) {
        // Caller rows are word-aligned, as CreateBitmap's are.
        const size_t inStride = ((static_cast<size_t>(nWidth) + 15) / 16) * 2;
        for (int y = 0; y < nHeight; ++y)
            std::memcpy(&o->bits[static_cast<size_t>(y) * stride],
                        static_cast<const uint8_t *>(lpBits) + static_cast<size_t>(y) * inStride,
                        inStride);
    }
    return reinterpret_cast<HBITMAP>(o);
}

// One-bit bitmaps into one-bit DIBs only: the colour table black and
// white, the rows bottom-up (or top-down for a negative height), each
// padded to 32 bits.
int WINAPI GetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, LPVOID lpvBits,
                     LPBITMAPINFO lpbmi, UINT usage) {
    // The bitmap's pixels are the caller's to keep still: GDI wants it
    // selected nowhere meanwhile.
    const LockedDc locked(hdc);
    GdiObject *bm = Object(hbm);
    if (locked.get() == nullptr || bm == nullptr || bm->kind != ObjectKind::Bitmap ||
        bm->bits == nullptr || lpbmi == nullptr || usage != DIB_RGB_COLORS)
        return 0;
    BITMAPINFOHEADER &h = lpbmi->bmiHeader;
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biBitCount != 1 || h.biPlanes != 1 ||
        h.biCompression != BI_RGB || h.biWidth != bm->width ||
        (h.biHeight != bm->height && h.biHeight != -bm->height))
        return 0;
    // As GDI does: the colour count reset to "all that the bit count allows".
    h.biClrUsed = 0;
    RGBQUAD *colours = lpbmi->bmiColors;
    colours[0] = RGBQUAD{0, 0, 0, 0};
    colours[1] = RGBQUAD{255, 255, 255, 0};
    if (lpvBits == nullptr) return bm->height;
    if (start >= static_cast<UINT>(bm->height)) return 0;
    const UINT lines = std::min<UINT>(cLines, static_cast<UINT>(bm->height) - start);
    const bool bottomUp = h.biHeight > 0;
    auto *out = static_cast<uint8_t *>(lpvBits);
    for (UINT i = 0; i < lines; ++i) {
        const UINT scan = start + i;
        const size_t row = bottomUp ? static_cast<size_t>(bm->height) - 1 - scan : scan;
        std::memcpy(out + static_cast<size_t>(i) * bm->stride, &bm->bits[row * bm->stride],
                    bm->stride);
    }
    return static_cast<int>(lines);
}

}  // extern "C"
