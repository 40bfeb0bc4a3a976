// GDI drawing objects of the Win32 subset: the stock objects, pens, brushes
// and fonts, and how device contexts select, hold and delete them.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "fault.h"
#include "gdi_internal.h"
#include "lasting.h"

namespace qmplatform {

namespace {

constexpr uint32_t kObjectMagic = 0x4a424f47;  // "GOBJ"

// Stock objects live at fixed handle values; WHITE_BRUSH's is the one the
// engine hands to pfnFillRect (BAR_WHITE_BRUSH in the public header).
constexpr uintptr_t kStockBase = 0x80000000u;
constexpr int kStockCount = 22;
static_assert(kDefaultBitmap < kStockCount);

GdiObject MakeStock(ObjectKind kind, int style, COLORREF color) {
    GdiObject o{};
    o.magic = kObjectMagic;
    o.kind = kind;
    o.stock = true;
    o.style = style;
    o.color = color;
    return o;
}

struct StockTable {
    GdiObject objects[kStockCount];
    StockTable() {
        for (GdiObject &o : objects) o = MakeStock(ObjectKind::Brush, BS_NULL, 0);
        objects[WHITE_BRUSH] = MakeStock(ObjectKind::Brush, BS_SOLID, RGB(255, 255, 255));
        objects[1] = MakeStock(ObjectKind::Brush, BS_SOLID, RGB(192, 192, 192));
        objects[2] = MakeStock(ObjectKind::Brush, BS_SOLID, RGB(128, 128, 128));
        objects[3] = MakeStock(ObjectKind::Brush, BS_SOLID, RGB(64, 64, 64));
        objects[BLACK_BRUSH] = MakeStock(ObjectKind::Brush, BS_SOLID, RGB(0, 0, 0));
        objects[NULL_BRUSH] = MakeStock(ObjectKind::Brush, BS_NULL, 0);
        objects[WHITE_PEN] = MakeStock(ObjectKind::Pen, PS_SOLID, RGB(255, 255, 255));
        objects[BLACK_PEN] = MakeStock(ObjectKind::Pen, PS_SOLID, RGB(0, 0, 0));
        objects[NULL_PEN] = MakeStock(ObjectKind::Pen, PS_NULL, 0);
        GdiObject system = MakeStock(ObjectKind::Font, 0, 0);
        // The system font as GDI describes it.
        system.font.lfHeight = 16;
        system.font.lfWeight = FW_BOLD;
        system.font.lfPitchAndFamily = 0x22;
        std::strcpy(system.font.lfFaceName, "System");
        for (int i = 9; i < 21; ++i) objects[i] = system;
        GdiObject bitmap = MakeStock(ObjectKind::Bitmap, 0, 0);
        bitmap.width = 1;
        bitmap.height = 1;
        bitmap.stride = 4;
        objects[kDefaultBitmap] = bitmap;
    }
};

StockTable &Stock() {
    static Lasting<StockTable> table;
    return table.value;
}

bool IsStockHandle(HGDIOBJ h) {
    const auto value = reinterpret_cast<uintptr_t>(h);
    return value >= kStockBase && value < kStockBase + kStockCount;
}

}  // namespace

std::mutex &GdiLock() {
    static Lasting<std::mutex> lock;
    return lock.value;
}

GdiObject *Object(HGDIOBJ h) {
    if (h == nullptr) return nullptr;
    if (IsStockHandle(h)) return &Stock().objects[reinterpret_cast<uintptr_t>(h) - kStockBase];
    auto *o = static_cast<GdiObject *>(h);
    return o->magic == kObjectMagic ? o : nullptr;
}

HGDIOBJ StockHandle(int index) { return reinterpret_cast<HGDIOBJ>(kStockBase + index); }

GdiObject *NewObject(ObjectKind kind) {
    if (FaultHere("a GDI object")) return nullptr;
    auto *o = new (std::nothrow) GdiObject{};
    if (o == nullptr) return nullptr;
    o->magic = kObjectMagic;
    o->kind = kind;
    return o;
}

void FreeObject(GdiObject *o) {
    o->magic = 0;
    std::free(o->bits);
    delete o;
}

void Hold(HGDIOBJ h) {
    GdiObject *o = Object(h);
    if (o != nullptr && !o->stock) ++o->selections;
}

void Release(HGDIOBJ h) {
    GdiObject *o = Object(h);
    if (o == nullptr || o->stock) return;
    if (--o->selections == 0 && o->deletePending) FreeObject(o);
}

}  // namespace qmplatform

using namespace qmplatform;

extern "C" {

HGDIOBJ WINAPI GetStockObject(int i) {
    if ((i < WHITE_BRUSH || i > NULL_PEN) && i != SYSTEM_FONT) return nullptr;
    return StockHandle(i);
}

HPEN WINAPI CreatePen(int iStyle, int cWidth, COLORREF color) {
    std::lock_guard<std::mutex> guard(GdiLock());
    GdiObject *o = NewObject(ObjectKind::Pen);
    if (o == nullptr) return nullptr;
    o->style = iStyle;
    o->penWidth = cWidth;
    o->color = color;
    return reinterpret_cast<HPEN>(o);
}

HBRUSH WINAPI CreateSolidBrush(COLORREF color) {
    std::lock_guard<std::mutex> guard(GdiLock());
    GdiObject *o = NewObject(ObjectKind::Brush);
    if (o == nullptr) return nullptr;
    o->style = BS_SOLID;
    o->color = color;
    return reinterpret_cast<HBRUSH>(o);
}

HFONT WINAPI CreateFontIndirectA(const LOGFONTA *lplf) {
    if (lplf == nullptr) return nullptr;
    std::lock_guard<std::mutex> guard(GdiLock());
    GdiObject *o = NewObject(ObjectKind::Font);
    if (o == nullptr) return nullptr;
    o->font = *lplf;
    return reinterpret_cast<HFONT>(o);
}

HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ h) {
    std::lock_guard<std::mutex> guard(GdiLock());
    Dc *dc = DcFrom(hdc);
    GdiObject *o = Object(h);
    if (dc == nullptr || o == nullptr || o->deletePending) return nullptr;
    if (o->kind == ObjectKind::Bitmap) {
        // A bitmap belongs to one memory device context at a time.
        if (dc->kind != DcKind::Memory) return nullptr;
        if (!o->stock && o->selections > 0 && dc->bitmap != h) return nullptr;
    }
    if (dc->kind == DcKind::Metafile && !MetaSelectObject(dc, h, o)) return nullptr;
    HGDIOBJ &slot = Slot(dc, o->kind);
    HGDIOBJ previous = slot;
    Hold(h);
    slot = h;
    Release(previous);
    return previous;
}

// Objects are asked first: a stock handle is no address to read from.
DWORD WINAPI GetObjectType(HGDIOBJ h) {
    std::lock_guard<std::mutex> guard(GdiLock());
    if (const GdiObject *o = Object(h)) {
        switch (o->kind) {
            case ObjectKind::Pen: return OBJ_PEN;
            case ObjectKind::Brush: return OBJ_BRUSH;
            case ObjectKind::Font: return OBJ_FONT;
            default: return OBJ_BITMAP;
        }
    }
    const Dc *dc = DcFrom(static_cast<HDC>(h));
    if (dc == nullptr) return 0;
    return dc->kind == DcKind::Metafile ? OBJ_METADC : OBJ_MEMDC;
}

HGDIOBJ WINAPI GetCurrentObject(HDC hdc, UINT type) {
    std::lock_guard<std::mutex> guard(GdiLock());
    Dc *dc = DcFrom(hdc);
    if (dc == nullptr) return nullptr;
    switch (type) {
        case OBJ_PEN: return dc->pen;
        case OBJ_BRUSH: return dc->brush;
        case OBJ_FONT: return dc->font;
        case OBJ_BITMAP: return dc->bitmap;
        default: return nullptr;
    }
}

// An object still selected somewhere is freed when the last device context
// lets go of it.
BOOL WINAPI DeleteObject(HGDIOBJ ho) {
    std::lock_guard<std::mutex> guard(GdiLock());
    GdiObject *o = Object(ho);
    if (o == nullptr || o->deletePending) return FALSE;
    if (o->stock) return TRUE;
    MetaDeleteObject(ho, o);
    if (o->selections > 0) {
        o->deletePending = true;
        return TRUE;
    }
    FreeObject(o);
    return TRUE;
}

}  // extern "C"
