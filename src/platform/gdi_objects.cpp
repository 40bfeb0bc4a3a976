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

// Objects hold atomics and are made in place, never copied.
void MakeStock(GdiObject &o, ObjectKind kind, int style, COLORREF color) {
    o.magic = kObjectMagic;
    o.kind = kind;
    o.stock = true;
    o.style = style;
    o.color = color;
}

struct StockTable {
    GdiObject objects[kStockCount];
    StockTable() {
        for (GdiObject &o : objects) MakeStock(o, ObjectKind::Brush, BS_NULL, 0);
        MakeStock(objects[WHITE_BRUSH], ObjectKind::Brush, BS_SOLID, RGB(255, 255, 255));
        MakeStock(objects[1], ObjectKind::Brush, BS_SOLID, RGB(192, 192, 192));
        MakeStock(objects[2], ObjectKind::Brush, BS_SOLID, RGB(128, 128, 128));
        MakeStock(objects[3], ObjectKind::Brush, BS_SOLID, RGB(64, 64, 64));
        MakeStock(objects[BLACK_BRUSH], ObjectKind::Brush, BS_SOLID, RGB(0, 0, 0));
        MakeStock(objects[NULL_BRUSH], ObjectKind::Brush, BS_NULL, 0);
        MakeStock(objects[WHITE_PEN], ObjectKind::Pen, PS_SOLID, RGB(255, 255, 255));
        MakeStock(objects[BLACK_PEN], ObjectKind::Pen, PS_SOLID, RGB(0, 0, 0));
        MakeStock(objects[NULL_PEN], ObjectKind::Pen, PS_NULL, 0);
        for (int i = 9; i < 21; ++i) {
            // The system font as GDI describes it.
            GdiObject &system = objects[i];
            MakeStock(system, ObjectKind::Font, 0, 0);
            system.font.lfHeight = 16;
            system.font.lfWeight = FW_BOLD;
            system.font.lfPitchAndFamily = 0x22;
            std::strcpy(system.font.lfFaceName, "System");
        }
        GdiObject &bitmap = objects[kDefaultBitmap];
        MakeStock(bitmap, ObjectKind::Bitmap, 0, 0);
        bitmap.width = 1;
        bitmap.height = 1;
        bitmap.stride = 4;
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

std::mutex &RecorderLinks() {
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

bool Hold(HGDIOBJ h, bool alone) {
    GdiObject *o = Object(h);
    if (o == nullptr) return false;
    if (o->stock) return true;
    uint32_t state = o->state.load();
    do {
        if ((state & kDeletedBit) != 0 || (alone && state != 0)) return false;
    } while (!o->state.compare_exchange_weak(state, state + 1));
    return true;
}

void Release(HGDIOBJ h) {
    GdiObject *o = Object(h);
    if (o == nullptr || o->stock) return;
    if (o->state.fetch_sub(1) == (kDeletedBit | 1)) FreeObject(o);
}

}  // namespace qmplatform

using namespace qmplatform;

extern "C" {

HGDIOBJ WINAPI GetStockObject(int i) {
    if ((i < WHITE_BRUSH || i > NULL_PEN) && i != SYSTEM_FONT) return nullptr;
    return StockHandle(i);
}

HPEN WINAPI CreatePen(int iStyle, int cWidth, COLORREF color) {
    GdiObject *o = NewObject(ObjectKind::Pen);
    if (o == nullptr) return nullptr;
    o->style = iStyle;
    o->penWidth = cWidth;
    o->color = color;
    return reinterpret_cast<HPEN>(o);
}

HBRUSH WINAPI CreateSolidBrush(COLORREF color) {
    GdiObject *o = NewObject(ObjectKind::Brush);
    if (o == nullptr) return nullptr;
    o->style = BS_SOLID;
    o->color = color;
    return reinterpret_cast<HBRUSH>(o);
}

HFONT WINAPI CreateFontIndirectA(const LOGFONTA *lplf) {
    if (lplf == nullptr) return nullptr;
    GdiObject *o = NewObject(ObjectKind::Font);
    if (o == nullptr) return nullptr;
    o->font = *lplf;
    return reinterpret_cast<HFONT>(o);
}

namespace {

// With the context's lock held (and RecorderLinks, for a recorder).
HGDIOBJ SelectInto(Dc *dc, HGDIOBJ h, GdiObject *o) {
    // A bitmap belongs to one memory device context at a time.
    const bool bitmap = o->kind == ObjectKind::Bitmap;
    if (bitmap && dc->kind != DcKind::Memory) return nullptr;
    if (!o->stock && (o->state.load() & kDeletedBit) != 0) return nullptr;
    HGDIOBJ &slot = Slot(dc, o->kind);
    if (bitmap && slot == h) return h;
    if (!Hold(h, bitmap)) return nullptr;
    if (dc->kind == DcKind::Metafile && !MetaSelectObject(dc, h, o)) {
        Release(h);
        return nullptr;
    }
    HGDIOBJ previous = slot;
    slot = h;
    Release(previous);
    return previous;
}

}  // namespace

HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ h) {
    Dc *dc = DcFrom(hdc);
    GdiObject *o = Object(h);
    if (dc == nullptr || o == nullptr) return nullptr;
    if (dc->kind != DcKind::Metafile) {
        std::lock_guard<std::mutex> guard(dc->lock);
        return SelectInto(dc, h, o);
    }
    // Counted as a recorder's before it is held: a deletion that then finds
    // no recorder has marked it deleted already, and the hold fails.
    std::lock_guard<std::mutex> links(RecorderLinks());
    std::lock_guard<std::mutex> guard(dc->lock);
    if (!o->stock) o->recorders.fetch_add(1);
    HGDIOBJ previous = SelectInto(dc, h, o);
    if (!o->stock) o->recorders.fetch_sub(1);
    return previous;
}

// Objects are asked first: a stock handle is no address to read from.
DWORD WINAPI GetObjectType(HGDIOBJ h) {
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
    Dc *dc = DcFrom(hdc);
    if (dc == nullptr) return nullptr;
    std::lock_guard<std::mutex> guard(dc->lock);
    switch (type) {
        case OBJ_PEN: return dc->pen;
        case OBJ_BRUSH: return dc->brush;
        case OBJ_FONT: return dc->font;
        case OBJ_BITMAP: return dc->bitmap;
        default: return nullptr;
    }
}

// An object still selected somewhere is freed when the last device context
// lets go of it. The deletion holds the object itself while it takes the
// object out of the recorders' tables, so that no release frees it first.
BOOL WINAPI DeleteObject(HGDIOBJ ho) {
    GdiObject *o = Object(ho);
    if (o == nullptr) return FALSE;
    if (o->stock) return TRUE;
    if (!Hold(ho, false)) return FALSE;
    if ((o->state.fetch_or(kDeletedBit) & kDeletedBit) != 0) {
        Release(ho);
        return FALSE;
    }
    if (o->recorders.load() > 0) {
        std::lock_guard<std::mutex> links(RecorderLinks());
        MetaDeleteObject(ho, o);
    }
    Release(ho);
    return TRUE;
}

}  // extern "C"
