// BarToHdc: the layout engine drawing onto a Windows device context.
#include "windows/gdi_renderer.h"

#include <cstdint>

namespace {

// Used when the caller gives no font. The weight is 500, not the usual 400.
constexpr LOGFONTA kDefaultFont = {0, 0, 0, 0, 500, 0, 0, 0, 0, 0, 0, 0, 0, "Courier New"};

constexpr char kWarningCaption[] = "Quillmark";
constexpr char kWarningText[] =
    "Warning:\r\nThe Field dwStructSize of the BarParams Structure does not contain the "
    "expected size value\r\nPlease check the definition of the structure in your application "
    "program";

// The vertical part of a text alignment: anything but TA_TOP.
constexpr UINT kVerticalAlignMask = 24;

HDC Target(BarDC *dc) { return static_cast<BarHdcUser *>(dc->lpUser)->hdc; }

bool IsMetafile(HDC hdc) { return GetDeviceCaps(hdc, TECHNOLOGY) == DT_METAFILE; }

// One eighth of the rectangle's height, whatever the orientation; heights
// below 4 give 0, which leaves the height to the font mapper.
LONG DefaultFontHeight(const RECT *rect) {
    const int64_t height = static_cast<int64_t>(rect->bottom) - rect->top;
    const int clamped = static_cast<int>(height > INT32_MAX   ? INT32_MAX
                                         : height < INT32_MIN ? INT32_MIN
                                                              : height);
    return MulDiv(8, clamped, 64);
}

}  // namespace

int WINAPI HdcRectangle(BarDC *dc, int left, int top, int right, int bottom) {
    return Rectangle(Target(dc), left, top, right, bottom);
}

unsigned WINAPI HdcSetTextAlign(BarDC *dc, unsigned flags) {
    return SetTextAlign(Target(dc), flags);
}

// On a real device, text hanging from its bottom moves down by the font's
// external leading; a metafile has no metrics to ask, so it is left alone.
int WINAPI HdcTextOut(BarDC *dc, int x, int y, const char *text, int count) {
    HDC hdc = Target(dc);
    if (!IsMetafile(hdc) && (GetTextAlign(hdc) & kVerticalAlignMask) != 0) {
        TEXTMETRICA metrics{};
        if (GetTextMetricsA(hdc, &metrics)) y += metrics.tmExternalLeading;
    }
    return TextOutA(hdc, x, y, text, count);
}

int WINAPI HdcFillRect(BarDC *dc, const RECT *rect, HBRUSH brush) {
    return FillRect(Target(dc), rect, brush);
}

// A metafile reports the font's own height, sign included; the engine
// takes its absolute value.
int WINAPI HdcGetTextHeight(BarDC *dc) {
    auto *user = static_cast<BarHdcUser *>(dc->lpUser);
    if (IsMetafile(user->hdc)) return user->nFontHeight;
    TEXTMETRICA metrics{};
    if (!GetTextMetricsA(user->hdc, &metrics)) return 0;
    return metrics.tmHeight;
}

extern "C" QUILLMARK_API int WINAPI BarToHdc(HDC hdc, const RECT *lpRect, BarParams *lpParams) {
    // Nothing to read the font height or the structure size from: refused
    // before the device context is touched.
    if (lpRect == nullptr || lpParams == nullptr) return 0;

    const int oldBkMode = SetBkMode(hdc, TRANSPARENT);
    HPEN pen = CreatePen(PS_SOLID, 0, lpParams->crColor);
    HGDIOBJ oldPen = SelectObject(hdc, pen);
    HBRUSH brush = CreateSolidBrush(lpParams->crColor);
    HGDIOBJ oldBrush = SelectObject(hdc, brush);
    const COLORREF oldTextColor = SetTextColor(hdc, lpParams->crColor);

    BarHdcUser user{hdc, 0};
    BarDC dc{&user, HdcRectangle, HdcSetTextAlign, HdcTextOut, HdcFillRect, HdcGetTextHeight};

    if (lpParams->dwStructSize != 0 && lpParams->dwStructSize != BAR_PARAMS_SIZE)
        MessageBoxA(nullptr, kWarningText, kWarningCaption, MB_OK | MB_SYSTEMMODAL);

    LOGFONTA font = lpParams->lpLogFont != nullptr ? *lpParams->lpLogFont : kDefaultFont;
    if (font.lfHeight == 0) font.lfHeight = DefaultFontHeight(lpRect);
    // Wraps rather than overflows for an absurd escapement.
    font.lfEscapement = static_cast<LONG>(static_cast<uint32_t>(font.lfEscapement) +
                                          static_cast<uint32_t>(lpParams->nOrientation));
    HFONT hfont = CreateFontIndirectA(&font);
    HGDIOBJ oldFont = SelectObject(hdc, hfont);
    user.nFontHeight = font.lfHeight;

    const int result = BarToBarDC(&dc, lpRect, lpParams);

    SelectObject(hdc, oldBrush);
    SelectObject(hdc, oldPen);
    DeleteObject(pen);
    DeleteObject(brush);
    SelectObject(hdc, oldFont);
    DeleteObject(hfont);
    SetBkMode(hdc, oldBkMode);
    SetTextColor(hdc, oldTextColor);
    return result;
}
