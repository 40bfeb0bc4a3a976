// Device contexts of the Win32 subset: their creation, their drawing state,
// and the drawing calls, each handed to the metafile recorder or to the
// one-bit bitmap the context draws on.
#include <algorithm>
#include <cstring>
#include <new>

#include "fault.h"
#include "gdi_internal.h"

namespace qmplatform {

namespace {

constexpr uint32_t kDcMagic = 0x43444447;  // "GDDC"

}  // namespace

Dc *DcFrom(HDC hdc) {
    auto *dc = reinterpret_cast<Dc *>(hdc);
    return dc != nullptr && dc->magic == kDcMagic ? dc : nullptr;
}

Dc *NewDc(DcKind kind) {
    if (FaultHere("a device context")) return nullptr;
    auto *dc = new (std::nothrow) Dc{};
    if (dc == nullptr) return nullptr;
    dc->magic = kDcMagic;
    dc->kind = kind;
    dc->pen = StockHandle(BLACK_PEN);
    dc->brush = StockHandle(WHITE_BRUSH);
    dc->font = StockHandle(SYSTEM_FONT);
    dc->bitmap = StockHandle(kDefaultBitmap);
    dc->bkMode = OPAQUE;
    dc->textColor = RGB(0, 0, 0);
    dc->textAlign = TA_TOP | TA_LEFT;
    dc->mapMode = MM_TEXT;
    dc->windowExt = {1, 1};
    return dc;
}

void DestroyDc(Dc *dc) {
    for (HGDIOBJ h : dc->objectTable) {
        GdiObject *o = Object(h);
        if (o == nullptr || o->stock) continue;
        auto &list = o->metafiles;
        const auto gone = std::remove(list.begin(), list.end(), dc);
        if (gone == list.end()) continue;
        list.erase(gone, list.end());
        o->recorders.fetch_sub(1);
    }
    Release(dc->pen);
    Release(dc->brush);
    Release(dc->font);
    Release(dc->bitmap);
    dc->magic = 0;
    delete dc;
}

HGDIOBJ &Slot(Dc *dc, ObjectKind kind) {
    switch (kind) {
        case ObjectKind::Pen: return dc->pen;
        case ObjectKind::Brush: return dc->brush;
        case ObjectKind::Font: return dc->font;
        default: return dc->bitmap;
    }
}

}  // namespace qmplatform

using namespace qmplatform;

extern "C" {

HDC WINAPI CreateCompatibleDC(HDC hdc) {
    if (hdc != nullptr) {
        Dc *source = DcFrom(hdc);
        if (source == nullptr || source->kind != DcKind::Memory) return nullptr;
    }
    return reinterpret_cast<HDC>(NewDc(DcKind::Memory));
}

BOOL WINAPI DeleteDC(HDC hdc) {
    Dc *dc = DcFrom(hdc);
    if (dc == nullptr) return FALSE;
    if (dc->kind != DcKind::Metafile) {
        DestroyDc(dc);
        return TRUE;
    }
    std::lock_guard<std::mutex> links(RecorderLinks());
    DestroyDc(dc);
    return TRUE;
}

// A metafile device context keeps no drawing state of its own: like GDI's,
// its Set calls record and return TRUE rather than a previous value.
int WINAPI SetBkMode(HDC hdc, int mode) {
    const LockedDc locked(hdc);
    Dc *dc = locked.get();
    if (dc == nullptr || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    if (dc->kind == DcKind::Metafile) {
        return MetaRecord(dc, MetaFunction::SetBkMode, {mode}) ? TRUE : 0;
    }
    const int previous = dc->bkMode;
    dc->bkMode = mode;
    return previous;
}

int WINAPI GetBkMode(HDC hdc) {
    const LockedDc locked(hdc);
    Dc *dc = locked.get();
    return dc == nullptr || dc->kind == DcKind::Metafile ? 0 : dc->bkMode;
}

COLORREF WINAPI SetTextColor(HDC hdc, COLORREF color) {
    const LockedDc locked(hdc);
    Dc *dc = locked.get();
    if (dc == nullptr) return CLR_INVALID;
    if (dc->kind == DcKind::Metafile) {
        return MetaRecord(dc, MetaFunction::SetTextColor, {HIWORD(color), LOWORD(color)})
                   ? TRUE
                   : CLR_INVALID;
    }
    const COLORREF previous = dc->textColor;
    dc->textColor = color;
    return previous;
}

COLORREF WINAPI GetTextColor(HDC hdc) {
    const LockedDc locked(hdc);
    Dc *dc = locked.get();
    return dc == nullptr || dc->kind == DcKind::Metafile ? CLR_INVALID : dc->textColor;
}

UINT WINAPI SetTextAlign(HDC hdc, UINT align) {
    const LockedDc locked(hdc);
    Dc *dc = locked.get();
    if (dc == nullptr) return GDI_ERROR;
    if (dc->kind == DcKind::Metafile) {
        return MetaRecord(dc, MetaFunction::SetTextAlign, {HIWORD(align), LOWORD(align)})
                   ? TRUE
                   : GDI_ERROR;
    }
    const UINT previous = dc->textAlign;
    dc->textAlign = align;
    return previous;
}

UINT WINAPI GetTextAlign(HDC hdc) {
    const LockedDc locked(hdc);
    Dc *dc = locked.get();
    return dc == nullptr || dc->kind == DcKind::Metafile ? GDI_ERROR : dc->textAlign;
}

// Raster device contexts draw in device units whatever the mapping mode;
// the mode and the window are kept for the caller and recorded in
// metafiles, where the reader applies them.
int WINAPI SetMapMode(HDC hdc, int iMode) {
    const LockedDc locked(hdc);
    Dc *dc = locked.get();
    if (dc == nullptr || iMode < MM_TEXT || iMode > MM_ANISOTROPIC) return 0;
    if (dc->kind == DcKind::Metafile) {
        return MetaRecord(dc, MetaFunction::SetMapMode, {iMode}) ? TRUE : 0;
    }
    const int previous = dc->mapMode;
    dc->mapMode = iMode;
    return previous;
}

BOOL WINAPI SetWindowExtEx(HDC hdc, int x, int y, LPSIZE lpsz) {
    const LockedDc locked(hdc);
    Dc *dc = locked.get();
    if (dc == nullptr) return FALSE;
    if (lpsz != nullptr) *lpsz = dc->windowExt;
    if (dc->kind == DcKind::Metafile && !MetaRecord(dc, MetaFunction::SetWindowExt, {x, y}))
        return FALSE;
    dc->windowExt = {x, y};
    return TRUE;
}

BOOL WINAPI SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
    const LockedDc locked(hdc);
    Dc *dc = locked.get();
    if (dc == nullptr) return FALSE;
    if (lppt != nullptr) *lppt = dc->windowOrg;
    if (dc->kind == DcKind::Metafile && !MetaRecord(dc, MetaFunction::SetWindowOrg, {x, y}))
        return FALSE;
    dc->windowOrg = {x, y};
    return TRUE;
}

int WINAPI GetDeviceCaps(HDC hdc, int index) {
    const LockedDc locked(hdc);
    Dc *dc = locked.get();
    if (dc == nullptr || index != TECHNOLOGY) return 0;
    return dc->kind == DcKind::Metafile ? DT_METAFILE : DT_RASDISPLAY;
}

// A device may refuse any drawing call (a printer's spooler out of room);
// the fault point stands for that, the device context left whole.
BOOL WINAPI Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    const LockedDc locked(hdc);
    Dc *dc = locked.get();
    if (dc == nullptr || FaultHere("a rectangle")) return FALSE;
    if (dc->kind == DcKind::Metafile)
        return MetaRecord(dc, MetaFunction::Rectangle, {left, top, right, bottom});
    BitmapRectangle(dc, left, top, right, bottom);
    return TRUE;
}

BOOL WINAPI PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop) {
    const LockedDc locked(hdc);
    Dc *dc = locked.get();
    if (dc == nullptr || rop != PATCOPY) return FALSE;
    if (dc->kind == DcKind::Metafile)
        return MetaRecord(dc, MetaFunction::PatBlt, {x, y, w, h, HIWORD(rop), LOWORD(rop)});
    BitmapPatBlt(dc, x, y, w, h);
    return TRUE;
}

BOOL WINAPI TextOutA(HDC hdc, int x, int y, LPCSTR lpString, int c) {
    const LockedDc locked(hdc);
    Dc *dc = locked.get();
    if (dc == nullptr || c < 0 || (c > 0 && lpString == nullptr)) return FALSE;
    if (dc->kind == DcKind::Metafile) return MetaTextOut(dc, x, y, lpString, c);
    return BitmapTextOut(dc, x, y, lpString, c);
}

// A metafile has no font to measure.
BOOL WINAPI GetTextMetricsA(HDC hdc, LPTEXTMETRICA lptm) {
    const LockedDc locked(hdc);
    Dc *dc = locked.get();
    if (dc == nullptr || dc->kind == DcKind::Metafile || lptm == nullptr) return FALSE;
    return BitmapTextMetrics(dc, lptm);
}

int WINAPI GetTextFaceA(HDC hdc, int c, LPSTR lpName) {
    const LockedDc locked(hdc);
    Dc *dc = locked.get();
    if (dc == nullptr || dc->kind == DcKind::Metafile || c < 0) return 0;
    return BitmapTextFace(dc, c, lpName);
}

namespace {

// The font selected into a bitmap device context, copied under the lock
// so that the face is looked up outside it; false for no such context.
bool SelectedFont(HDC hdc, LOGFONTA &font) {
    const LockedDc locked(hdc);
    Dc *dc = locked.get();
    if (dc == nullptr || dc->kind == DcKind::Metafile) return false;
    const GdiObject *o = Object(dc->font);
    if (o == nullptr) return false;
    font = o->font;
    return true;
}

}  // namespace

// The font's data from the face that draws it: dwTable is a table's tag
// as its four bytes read in memory order, 0 the whole font file. Without a
// buffer, the size; GDI_ERROR when no face draws the font or it has no
// such table.
DWORD WINAPI GetFontData(HDC hdc, DWORD dwTable, DWORD dwOffset, LPVOID pvBuffer, DWORD cjBuffer) {
    LOGFONTA font;
    if (!SelectedFont(hdc, font)) return GDI_ERROR;
    // Windows gives the tag as the bytes of its name in memory; FreeType
    // takes them as a big-endian number.
    const uint32_t tag = ((dwTable & 0xFFu) << 24) | ((dwTable & 0xFF00u) << 8) |
                         ((dwTable >> 8) & 0xFF00u) | (dwTable >> 24);
    uint32_t copied = 0;
    if (FontData(font, tag, dwOffset, pvBuffer, cjBuffer, &copied) != FaceLookup::Found)
        return GDI_ERROR;
    return copied;
}

BOOL WINAPI GetCharWidth32A(HDC hdc, UINT iFirst, UINT iLast, LPINT lpBuffer) {
    LOGFONTA font;
    if (lpBuffer == nullptr || iFirst > iLast || iLast > 0xFF || !SelectedFont(hdc, font))
        return FALSE;
    return FontAdvances(font, iFirst, iLast, lpBuffer) == FaceLookup::Found;
}

// The glyph's outline from the face that draws the font, upright and at
// its em, as the raster draws the glyph; the records are Windows' own.
DWORD WINAPI GetGlyphOutlineA(HDC hdc, UINT uChar, UINT fuFormat, LPGLYPHMETRICS lpgm,
                              DWORD cjBuffer, LPVOID pvBuffer, const MAT2 *lpmat2) {
    const UINT form = fuFormat & ~static_cast<UINT>(GGO_UNHINTED);
    if (lpgm == nullptr || lpmat2 == nullptr || uChar > 0xFF ||
        (form != GGO_NATIVE && form != GGO_BEZIER))
        return GDI_ERROR;
    // Only the identity: 1 on the diagonal, 0 off it.
    const auto value = [](FIXED f) { return (static_cast<int32_t>(f.value) << 16) | f.fract; };
    if (value(lpmat2->eM11) != 0x10000 || value(lpmat2->eM22) != 0x10000 ||
        value(lpmat2->eM12) != 0 || value(lpmat2->eM21) != 0)
        return GDI_ERROR;
    LOGFONTA font;
    if (!SelectedFont(hdc, font)) return GDI_ERROR;
    GlyphOutline outline;
    if (FontOutline(font, static_cast<unsigned char>(uChar), form == GGO_BEZIER,
                    (fuFormat & GGO_UNHINTED) == 0, &outline) != FaceLookup::Found)
        return GDI_ERROR;
    const size_t size = outline.records.size();
    if (size > UINT32_MAX - 1) return GDI_ERROR;
    *lpgm = outline.metrics;
    if (pvBuffer == nullptr || cjBuffer == 0) return static_cast<DWORD>(size);
    if (cjBuffer < size) return GDI_ERROR;
    if (size > 0) std::memcpy(pvBuffer, outline.records.data(), size);
    return static_cast<DWORD>(size);
}

}  // extern "C"
