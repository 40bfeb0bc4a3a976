// BarToHdc: the layout engine drawing onto a Windows device context.
#include "windows/gdi_renderer.h"

#include <cstdint>
#include <new>

#include "api/registry.h"
#include "engine/prepare.h"

namespace {

// Used when the caller gives no font. The weight is 500, not the usual 400.
constexpr LOGFONTA kDefaultFont = {0, 0, 0, 0, 500, 0, 0, 0, 0, 0, 0, 0, 0, "Courier New"};

#ifdef _WIN32
constexpr char kWarningCaption[] = "Quillmark";
constexpr char kWarningText[] =
    "Warning:\r\nThe Field dwStructSize of the BarParams Structure does not contain the "
    "expected size value\r\nPlease check the definition of the structure in your application "
    "program";
#endif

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

BarHdcUser *User(BarDC *dc) { return static_cast<BarHdcUser *>(dc->lpUser); }

// A device context, of any kind, that GDI knows.
bool IsDeviceContext(HDC hdc) {
    if (hdc == nullptr) return false;
    const DWORD type = GetObjectType(hdc);
    return type == OBJ_DC || type == OBJ_MEMDC || type == OBJ_METADC || type == OBJ_ENHMETADC;
}

}  // namespace

int WINAPI HdcRectangle(BarDC *dc, int left, int top, int right, int bottom) {
    const BOOL drawn = Rectangle(Target(dc), left, top, right, bottom);
    if (!drawn) User(dc)->bFailed = true;
    return drawn;
}

unsigned WINAPI HdcSetTextAlign(BarDC *dc, unsigned flags) {
    const UINT previous = SetTextAlign(Target(dc), flags);
    if (previous == GDI_ERROR) User(dc)->bFailed = true;
    return previous;
}

// On a real device, text hanging from its bottom moves down by the font's
// external leading; a metafile has no metrics to ask, so it is left alone.
int WINAPI HdcTextOut(BarDC *dc, int x, int y, const char *text, int count) {
    HDC hdc = Target(dc);
    if (!IsMetafile(hdc) && (GetTextAlign(hdc) & kVerticalAlignMask) != 0) {
        TEXTMETRICA metrics{};
        if (GetTextMetricsA(hdc, &metrics))
            y += metrics.tmExternalLeading;
        else
            User(dc)->bFailed = true;
    }
    const BOOL drawn = TextOutA(hdc, x, y, text, count);
    if (!drawn) User(dc)->bFailed = true;
    return drawn;
}

int WINAPI HdcFillRect(BarDC *dc, const RECT *rect, HBRUSH brush) {
    const int filled = FillRect(Target(dc), rect, brush);
    if (filled == 0) User(dc)->bFailed = true;
    return filled;
}

// A metafile reports the font's own height, sign included; the engine
// takes its absolute value.
int WINAPI HdcGetTextHeight(BarDC *dc) {
    BarHdcUser *user = User(dc);
    if (IsMetafile(user->hdc)) return user->nFontHeight;
    TEXTMETRICA metrics{};
    if (!GetTextMetricsA(user->hdc, &metrics)) {
        user->bFailed = true;
        return 0;
    }
    return metrics.tmHeight;
}

// Each step runs only when every one before it succeeded; the restore
// undoes exactly the steps that were done.
HdcDrawing DrawOnHdc(HDC hdc, const RECT *lpRect, BarParams *lpParams) {
    // Nothing to read the font height or the structure size from, or
    // nothing to draw on: refused before the device context is touched.
    if (lpRect == nullptr || lpParams == nullptr || !IsDeviceContext(hdc)) return {0, false};

    const int oldBkMode = SetBkMode(hdc, TRANSPARENT);
    bool ready = oldBkMode != 0;
    HPEN pen = ready ? CreatePen(PS_SOLID, 0, lpParams->crColor) : nullptr;
    HGDIOBJ oldPen = pen != nullptr ? SelectObject(hdc, pen) : nullptr;
    ready = oldPen != nullptr;
    HBRUSH brush = ready ? CreateSolidBrush(lpParams->crColor) : nullptr;
    HGDIOBJ oldBrush = brush != nullptr ? SelectObject(hdc, brush) : nullptr;
    ready = oldBrush != nullptr;
    const COLORREF oldTextColor = ready ? SetTextColor(hdc, lpParams->crColor) : CLR_INVALID;
    ready = oldTextColor != CLR_INVALID;

    BarHdcUser user{hdc, 0, false};
    BarDC dc{&user, HdcRectangle, HdcSetTextAlign, HdcTextOut, HdcFillRect, HdcGetTextHeight};

#ifdef _WIN32
    // Windows hosts have always had this box. Elsewhere there is no one to
    // close it, and a library that writes on standard error surprises its
    // host, so a wrong size is drawn as the right one without a word.
    if (ready && lpParams->dwStructSize != 0 && lpParams->dwStructSize != BAR_PARAMS_SIZE)
        MessageBoxA(nullptr, kWarningText, kWarningCaption, MB_OK | MB_SYSTEMMODAL);
#endif

    LOGFONTA font = lpParams->lpLogFont != nullptr ? *lpParams->lpLogFont : kDefaultFont;
    if (font.lfHeight == 0) font.lfHeight = DefaultFontHeight(lpRect);
    // Wraps rather than overflows for an absurd escapement.
    font.lfEscapement = static_cast<LONG>(static_cast<uint32_t>(font.lfEscapement) +
                                          static_cast<uint32_t>(lpParams->nOrientation));
    HFONT hfont = ready ? CreateFontIndirectA(&font) : nullptr;
    HGDIOBJ oldFont = hfont != nullptr ? SelectObject(hdc, hfont) : nullptr;
    ready = oldFont != nullptr;
    user.nFontHeight = font.lfHeight;

    // The engine's own drawing, so that a plan without memory is a
    // resource refused rather than a symbol refused.
    int result = 0;
    try {
        if (ready) result = BarDrawParams(&dc, lpRect, lpParams, BarRowOfBlock(lpParams));
    } catch (const std::bad_alloc &) {
        user.bFailed = true;
    }

    bool restored = true;
    if (oldBrush != nullptr) restored = SelectObject(hdc, oldBrush) != nullptr && restored;
    if (oldPen != nullptr) restored = SelectObject(hdc, oldPen) != nullptr && restored;
    if (pen != nullptr) DeleteObject(pen);
    if (brush != nullptr) DeleteObject(brush);
    if (oldFont != nullptr) restored = SelectObject(hdc, oldFont) != nullptr && restored;
    if (hfont != nullptr) DeleteObject(hfont);
    if (oldBkMode != 0) restored = SetBkMode(hdc, oldBkMode) != 0 && restored;
    if (oldTextColor != CLR_INVALID)
        restored = SetTextColor(hdc, oldTextColor) != CLR_INVALID && restored;
    return {result, !ready || !restored || user.bFailed};
}

// A refused pen, brush, font or drawing call is a failure even when the
// engine finished: bars without a brush or a line without a face are not
// the symbol asked for.
extern "C" QUILLMARK_API int WINAPI BarToHdc(HDC hdc, const RECT *lpRect, BarParams *lpParams) try {
    const HdcDrawing drawing = DrawOnHdc(hdc, lpRect, lpParams);
    return drawing.resourceFailed ? 0 : drawing.result;
} catch (...) {
    return 0;
}
