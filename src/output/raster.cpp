// The raster formats' pixels: the picture drawn on a one-bit memory
// bitmap through the platform's GDI, so that its text has the glyphs a
// bitmap file of the same face and height has.
#include <windows.h>

#include <algorithm>
#include <cstring>

#include "output/face_context.h"
#include "output/writers.h"
#include "quillmark.h"

namespace qmoutput {

namespace {

// A memory device context holding a new bitmap, released with it.
class BitmapSurface {
public:
    BitmapSurface(int width, int height) {
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateBitmap(width, height, 1, 1, nullptr);
        if (dc_ != nullptr && bitmap_ != nullptr) previous_ = SelectObject(dc_, bitmap_);
    }
    ~BitmapSurface() {
        if (previous_ != nullptr) SelectObject(dc_, previous_);
        if (bitmap_ != nullptr) DeleteObject(bitmap_);
        if (dc_ != nullptr) DeleteDC(dc_);
    }
    BitmapSurface(const BitmapSurface &) = delete;
    BitmapSurface &operator=(const BitmapSurface &) = delete;

    bool Ready() const { return previous_ != nullptr; }
    HDC dc() const { return dc_; }
    HBITMAP bitmap() const { return bitmap_; }

private:
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
};

// The face's font at an em selected into the context for the call's texts.
class SelectedFont {
public:
    SelectedFont(HDC dc, const Picture &picture, int em) : dc_(dc) {
        LOGFONTA font{};
        // A negative height is the em, as the vector formats' font size.
        font.lfHeight = -em;
        font.lfEscapement = picture.orientation;
        font.lfWeight = FW_NORMAL;
        const std::string face = FaceAsked(picture.face);
        std::memcpy(font.lfFaceName, face.data(), std::min<size_t>(face.size(), LF_FACESIZE - 1));
        font_ = CreateFontIndirectA(&font);
        if (font_ != nullptr) previous_ = SelectObject(dc_, font_);
    }
    ~SelectedFont() {
        if (previous_ != nullptr) SelectObject(dc_, previous_);
        if (font_ != nullptr) DeleteObject(font_);
    }
    SelectedFont(const SelectedFont &) = delete;
    SelectedFont &operator=(const SelectedFont &) = delete;

    bool Ready() const { return previous_ != nullptr; }

private:
    HDC dc_;
    HFONT font_ = nullptr;
    HGDIOBJ previous_ = nullptr;
};

int DrawText(HDC dc, const Text &text) {
    SetTextAlign(dc, text.onBaseline  ? TA_BASELINE | TA_CENTER
                     : text.anchorTop ? TA_TOP | TA_CENTER
                                      : TA_BOTTOM | TA_CENTER);
    return TextOutA(dc, text.x, text.y, text.text.data(), static_cast<int>(text.text.size()))
               ? BAR_OK
               : BAR_ERR_RESOURCE;
}

int DrawTexts(HDC dc, const Picture &picture) {
    SelectedFont font(dc, picture, picture.textHeight);
    // A picture whose text its face cannot draw is not drawn without it,
    // nor in another face.
    if (!font.Ready()) return BAR_ERR_RESOURCE;
    if (const int drawn = DrawnInFace(dc, picture.face, FaceUse::Raster); drawn != BAR_OK)
        return drawn;
    if (SetBkMode(dc, TRANSPARENT) == 0 || SetTextColor(dc, RGB(0, 0, 0)) == CLR_INVALID)
        return BAR_ERR_RESOURCE;
    for (const Text &text : picture.texts) {
        if (EmOf(text, picture) == picture.textHeight) {
            if (const int drawn = DrawText(dc, text); drawn != BAR_OK) return drawn;
            continue;
        }
        // A text of its own em (UPC's outer digits) in the face at that em.
        SelectedFont own(dc, picture, EmOf(text, picture));
        if (!own.Ready()) return BAR_ERR_RESOURCE;
        if (const int drawn = DrawnInFace(dc, picture.face, FaceUse::Raster); drawn != BAR_OK)
            return drawn;
        if (const int drawn = DrawText(dc, text); drawn != BAR_OK) return drawn;
    }
    return BAR_OK;
}

}  // namespace

int Rasterise(const Picture &picture, Bilevel &raster) {
    BitmapSurface surface(picture.width, picture.height);
    if (!surface.Ready()) return BAR_ERR_RESOURCE;
    HDC dc = surface.dc();
    const RECT all{0, 0, picture.width, picture.height};
    if (FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))) == 0 ||
        SelectObject(dc, GetStockObject(BLACK_BRUSH)) == nullptr)
        return BAR_ERR_RESOURCE;
    for (const Rect &b : picture.bars) {
        if (!PatBlt(dc, b.left, b.top, b.right - b.left, b.bottom - b.top, PATCOPY))
            return BAR_ERR_RESOURCE;
    }
    if (!picture.texts.empty()) {
        const int result = DrawTexts(dc, picture);
        if (result != BAR_OK) return result;
    }

    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[2];
    } info{};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = picture.width;
    info.header.biHeight = -picture.height;  // top row first
    info.header.biPlanes = 1;
    info.header.biBitCount = 1;
    info.header.biCompression = BI_RGB;
    raster.width = picture.width;
    raster.height = picture.height;
    raster.stride = ((static_cast<size_t>(picture.width) + 31) / 32) * 4;
    raster.rows.assign(raster.stride * static_cast<size_t>(picture.height), '\0');
    if (GetDIBits(dc, surface.bitmap(), 0, static_cast<UINT>(picture.height), raster.rows.data(),
                  reinterpret_cast<BITMAPINFO *>(&info), DIB_RGB_COLORS) != picture.height)
        return BAR_ERR_RESOURCE;
    // GDI's table says which bit is white; ours is 1.
    if (info.colours[0].rgbRed != 0 || info.colours[1].rgbRed != 255)
        for (char &byte : raster.rows) byte = static_cast<char>(~byte);
    return BAR_OK;
}

}  // namespace qmoutput
