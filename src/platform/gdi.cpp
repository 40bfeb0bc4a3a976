// GDI of the Win32 subset: drawing objects, device contexts, a recorder that
// writes standard Windows metafile records, and a memory device context
// drawing into one-bit bitmaps.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "gdi_internal.h"

namespace qmplatform {

namespace {

// Stored in the magic field and tested by Object before a handle is used. NewObject and MakeStock
// set it, and FreeObject clears it before the memory goes back.
constexpr uint32_t kObjectMagic = 0x4a424f47;  // "GOBJ"
constexpr uint32_t kDcMagic = 0x43444447;      // "GDDC"
constexpr uint32_t kMetafileMagic = 0x464d5747;

// Stock objects live at fixed handle values; WHITE_BRUSH's is the one the
// engine hands to pfnFillRect (BAR_WHITE_BRUSH in the public header).
constexpr uintptr_t kStockBase = 0x80000000u;
// The table is indexed straight from the handle, so this must cover the highest index used:
// brushes at 0 to 5, pens at 6 to 8, fonts at 9 to 20 and the default bitmap at 21.
constexpr int kStockCount = 22;
// GetStockObject refuses this index, so callers meet the handle as the previous or current bitmap
// of a device context, not by asking for it.
constexpr int kDefaultBitmap = 21;

// Metafile record functions.
constexpr uint16_t META_EOF = 0x0000;
constexpr uint16_t META_SETBKMODE = 0x0102;
constexpr uint16_t META_SETMAPMODE = 0x0103;
constexpr uint16_t META_SETTEXTCOLOR = 0x0209;
constexpr uint16_t META_SETWINDOWORG = 0x020B;
constexpr uint16_t META_SETWINDOWEXT = 0x020C;
constexpr uint16_t META_RECTANGLE = 0x041B;
constexpr uint16_t META_PATBLT = 0x061D;
constexpr uint16_t META_SELECTOBJECT = 0x012D;
constexpr uint16_t META_SETTEXTALIGN = 0x012E;
constexpr uint16_t META_DELETEOBJECT = 0x01F0;
constexpr uint16_t META_CREATEPENINDIRECT = 0x02FA;
constexpr uint16_t META_CREATEFONTINDIRECT = 0x02FB;
constexpr uint16_t META_CREATEBRUSHINDIRECT = 0x02FC;
constexpr uint16_t META_EXTTEXTOUT = 0x0A32;
// In bytes. CreateMetaFileA reserves this much at the front of the records, and CloseMetaFile
// copies its nine header words over it, so the two must stay equal.
constexpr size_t kMetaHeaderSize = 18;

// A finished recording. CloseMetaFile moves the recorder's byte stream in here, header included,
// and the HMETAFILE given out is a pointer to this struct.
struct MetaFile {
    uint32_t magic;
    std::vector<uint8_t> bits;
};

GdiObject MakeStock(ObjectKind kind, int style, COLORREF color) {
    GdiObject o{};
    o.magic = kObjectMagic;
    o.kind = kind;
    o.stock = true;
    o.style = style;
    o.color = color;
    return o;
}

// Filled once, on first use. The position of an object is its stock number, which is also the
// offset of its handle from kStockBase, so entries can't be reordered.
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
        // One description serves all the stock font numbers from 9 to 20, though GetStockObject
        // gives out SYSTEM_FONT alone.
        for (int i = 9; i < 21; ++i) objects[i] = system;
        // The 1 by 1 bitmap a new device context starts with. It has no pixel storage, so
        // TargetBitmap skips it and GetDIBits refuses it.
        GdiObject bitmap = MakeStock(ObjectKind::Bitmap, 0, 0);
        bitmap.width = 1;
        bitmap.height = 1;
        bitmap.stride = 4;
        objects[kDefaultBitmap] = bitmap;
    }
};

// Allocated and never freed, so stock handles still resolve while static objects are being
// destroyed at exit.
StockTable &Stock() {
    static StockTable *table = new StockTable;
    return *table;
}

HGDIOBJ StockHandle(int index) { return reinterpret_cast<HGDIOBJ>(kStockBase + index); }

// Object must ask this before it follows a handle as a pointer: stock handles are plain numbers,
// 0x80000000 to 0x80000015, with no object at that address.
bool IsStockHandle(HGDIOBJ h) {
    const auto value = reinterpret_cast<uintptr_t>(h);
    return value >= kStockBase && value < kStockBase + kStockCount;
}

// Marks a table slot whose object was deleted while the recorder had it
// selected: GDI records no deletion then, so the slot stays taken, and it
// must never match an object created later at the same address.
GdiObject &Tombstone() {
    // Its magic stays 0, so Object returns null for it, and DestroyDc passes over such slots when
    // it walks the table.
    static GdiObject *tombstone = new GdiObject{};
    return *tombstone;
}

// Value-initialised, so selections, deletePending, bits and the list of metafiles start out zero
// or empty. Callers fill in the fields for their kind and must handle a null result.
GdiObject *NewObject(ObjectKind kind) {
    auto *o = new (std::nothrow) GdiObject{};
    if (o == nullptr) return nullptr;
    o->magic = kObjectMagic;
    o->kind = kind;
    return o;
}

// Pixels are released with free because CreateBitmap gets them from calloc; a null pointer, as for
// pens, brushes and fonts, is fine there. Call it when no device context has the object selected.
void FreeObject(GdiObject *o) {
    o->magic = 0;
    std::free(o->bits);
    delete o;
}

// Undoes one Hold. When the last selection goes and DeleteObject has already been called, the
// object is freed here, which completes the postponed deletion. Stock objects are not counted.
void Release(HGDIOBJ h) {
    GdiObject *o = Object(h);
    if (o == nullptr || o->stock) return;
    if (--o->selections == 0 && o->deletePending) FreeObject(o);
}

// Counts one selection into a device context. While the count is above zero, DeleteObject marks
// the object instead of freeing it.
void Hold(HGDIOBJ h) {
    GdiObject *o = Object(h);
    if (o != nullptr && !o->stock) ++o->selections;
}

// ---- metafile recording ----

void Put16(std::vector<uint8_t> &out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t> &out, uint32_t v) {
    Put16(out, static_cast<uint16_t>(v));
    Put16(out, static_cast<uint16_t>(v >> 16));
}

// A record of parameter words, stored as GDI stores them: in the reverse
// order of the call's arguments.
void RecordWords(Dc *dc, uint16_t function, const uint16_t *words, size_t count) {
    const uint32_t size = static_cast<uint32_t>(3 + count);
    Put32(dc->records, size);
    Put16(dc->records, function);
    for (size_t i = 0; i < count; ++i) Put16(dc->records, words[i]);
    // CloseMetaFile writes this maximum into the header, so whatever appends a record has to keep
    // it up to date.
    dc->largestRecord = std::max(dc->largestRecord, size);
}

// For parameters built as bytes. An odd count is rounded up to whole words and padded with a zero:
// 13 bytes give 3 + 7 = 10 words, with 14 bytes after the prefix.
void RecordBytes(Dc *dc, uint16_t function, const std::vector<uint8_t> &params) {
    const uint32_t size = static_cast<uint32_t>(3 + (params.size() + 1) / 2);
    Put32(dc->records, size);
    Put16(dc->records, function);
    dc->records.insert(dc->records.end(), params.begin(), params.end());
    if (params.size() % 2 != 0) dc->records.push_back(0);
    dc->largestRecord = std::max(dc->largestRecord, size);
}

// The value is cut to its low 16 bits, which keeps small negative numbers intact as two's
// complement.
void Record1(Dc *dc, uint16_t function, int a) {
    const uint16_t w[] = {static_cast<uint16_t>(a)};
    RecordWords(dc, function, w, 1);
}

// Takes the arguments in call order and stores them swapped, so an origin of (x, y) is written as
// y, then x. For a 32-bit value passed as high and low word, the same swap puts the low word
// first.
void Record2(Dc *dc, uint16_t function, int a, int b) {
    const uint16_t w[] = {static_cast<uint16_t>(b), static_cast<uint16_t>(a)};
    RecordWords(dc, function, w, 2);
}

// Builds the body of the creation record from the object's current fields. A pen takes 10 bytes, a
// brush 8 and a font 50, the latter being five words, eight single bytes and 32 bytes of face
// name.
std::vector<uint8_t> CreationParams(const GdiObject &o) {
    std::vector<uint8_t> p;
    switch (o.kind) {
        case ObjectKind::Pen:
            Put16(p, static_cast<uint16_t>(o.style));
            Put16(p, static_cast<uint16_t>(o.penWidth));
            // The pen width is stored as a point, and this is its y part, which has no use.
            Put16(p, 0);
            Put32(p, o.color);
            break;
        case ObjectKind::Brush:
            Put16(p, static_cast<uint16_t>(o.style));
            Put32(p, o.color);
            // The hatch field, which a solid brush doesn't need.
            Put16(p, 0);
            break;
        case ObjectKind::Font: {
            const LOGFONTA &f = o.font;
            Put16(p, static_cast<uint16_t>(f.lfHeight));
            Put16(p, static_cast<uint16_t>(f.lfWidth));
            Put16(p, static_cast<uint16_t>(f.lfEscapement));
            Put16(p, static_cast<uint16_t>(f.lfOrientation));
            Put16(p, static_cast<uint16_t>(f.lfWeight));
            for (BYTE b : {f.lfItalic, f.lfUnderline, f.lfStrikeOut, f.lfCharSet, f.lfOutPrecision,
                           f.lfClipPrecision, f.lfQuality, f.lfPitchAndFamily})
                p.push_back(b);
            // At most 31 characters and zeros to the end, never stray bytes.
            const size_t n = strnlen(f.lfFaceName, LF_FACESIZE - 1);
            // The length is capped at 31, so the 32nd byte is zero even if the caller's name fills
            // the whole array without a terminator.
            for (size_t i = 0; i < LF_FACESIZE; ++i)
                p.push_back(i < n ? static_cast<uint8_t>(f.lfFaceName[i]) : 0);
            break;
        }
        // Not reached from SelectObject, which turns bitmaps away from a recorder before it asks
        // for a table index.
        case ObjectKind::Bitmap: break;
    }
    return p;
}

// The default case stands for fonts; bitmaps don't get this far, since SelectObject refuses them
// for recorders.
uint16_t CreationFunction(ObjectKind kind) {
    switch (kind) {
        case ObjectKind::Pen: return META_CREATEPENINDIRECT;
        case ObjectKind::Brush: return META_CREATEBRUSHINDIRECT;
        default: return META_CREATEFONTINDIRECT;
    }
}

// An object enters the metafile's table when it is first selected, in the
// lowest free slot; its creation record precedes the selection.
int MetaObjectIndex(Dc *dc, HGDIOBJ h, GdiObject *o) {
    // An object already in the table keeps its index and gets no second creation record, which
    // also keeps this recorder from appearing twice in the object's list.
    for (size_t i = 0; i < dc->objectTable.size(); ++i)
        if (dc->objectTable[i] == h) return static_cast<int>(i);
    size_t slot = 0;
    while (slot < dc->objectTable.size() && dc->objectTable[slot] != nullptr) ++slot;
    // Indices are written as 16-bit words and the header holds the object count in 16 bits. The
    // last slot handed out is 0xFFFE, which makes 65535 objects at most.
    if (slot >= 0xFFFF) return -1;
    if (slot == dc->objectTable.size()) dc->objectTable.push_back(nullptr);
    RecordBytes(dc, CreationFunction(o->kind), CreationParams(*o));
    dc->objectTable[slot] = h;
    // The peak number of slots in use, not the number of objects ever created. Creating two,
    // deleting one and creating another leaves it at 2.
    if (++dc->liveObjects > dc->mostObjects) dc->mostObjects = dc->liveObjects;
    // Lets DeleteObject find the recorders that need a deletion record. Stock objects are never
    // deleted, so they are left out.
    if (!o->stock) o->metafiles.push_back(dc);
    return static_cast<int>(slot);
}

// Returns a reference, so SelectObject can replace the selection through it as well as read it.
HGDIOBJ &Slot(Dc *dc, ObjectKind kind) {
    switch (kind) {
        case ObjectKind::Pen: return dc->pen;
        case ObjectKind::Brush: return dc->brush;
        case ObjectKind::Font: return dc->font;
        default: return dc->bitmap;
    }
}

// ---- raster drawing ----

bool ColourIsWhite(COLORREF c) {
    const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
    const int toBlack = r * r + g * g + b * b;
    const int toWhite = (255 - r) * (255 - r) + (255 - g) * (255 - g) + (255 - b) * (255 - b);
    return toWhite < toBlack;
}

// Null when there is nothing to draw on, which includes the stock default bitmap because it has no
// pixels. The drawing calls treat that as success and do nothing.
GdiObject *TargetBitmap(Dc *dc) {
    GdiObject *bm = Object(dc->bitmap);
    return bm != nullptr && bm->kind == ObjectKind::Bitmap && !bm->stock ? bm : nullptr;
}

void SetPixel(GdiObject *bm, int x, int y, bool white) {
    if (x < 0 || y < 0 || x >= bm->width || y >= bm->height) return;
    // Rows are stored top-down and the leftmost pixel is the highest bit of its byte. For x = 10
    // that is byte 1 of the row with mask 0x80 >> 2 = 0x20.
    uint8_t &byte = bm->bits[static_cast<size_t>(y) * bm->stride + static_cast<size_t>(x) / 8];
    const auto mask = static_cast<uint8_t>(0x80u >> (x % 8));
    byte = white ? static_cast<uint8_t>(byte | mask) : static_cast<uint8_t>(byte & ~mask);
}

// Fills the pixels x0 <= x < x1, y0 <= y < y1, clipped to the bitmap.
void FillPixels(GdiObject *bm, int64_t x0, int64_t y0, int64_t x1, int64_t y1, bool white) {
    // Clipping before the loops keeps huge rectangles from costing time outside the bitmap, and
    // makes the casts back to int lossless. A rectangle wholly outside ends up with x0 >= x1 or y0
    // >= y1 and paints nothing.
    x0 = std::max<int64_t>(x0, 0);
    y0 = std::max<int64_t>(y0, 0);
    x1 = std::min<int64_t>(x1, bm->width);
    y1 = std::min<int64_t>(y1, bm->height);
    for (int64_t y = y0; y < y1; ++y)
        for (int64_t x = x0; x < x1; ++x)
            SetPixel(bm, static_cast<int>(x), static_cast<int>(y), white);
}

struct PlotTarget {
    GdiObject *bitmap;
    bool white;
};

// The callback TextOutA gives to FontDraw. Points outside the bitmap are dropped by SetPixel, so
// text may run over the edges.
void PlotText(void *user, int x, int y) {
    auto *t = static_cast<PlotTarget *>(user);
    SetPixel(t->bitmap, x, y, t->white);
}

// Starts with stock objects in the four slots, so they hold valid handles from the outset and no
// selection count has to be taken. The window origin stays at the zero set by the initialiser.
Dc *NewDc(DcKind kind) {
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

// Drops everything the device context holds: its selections and, for a
// recorder, its place in the objects' lists.
void DestroyDc(Dc *dc) {
    // The device context must leave these lists before it is deleted, or a later DeleteObject
    // would follow a dangling pointer and write a record into it.
    for (HGDIOBJ h : dc->objectTable) {
        GdiObject *o = Object(h);
        if (o == nullptr || o->stock) continue;
        auto &list = o->metafiles;
        list.erase(std::remove(list.begin(), list.end(), dc), list.end());
    }
    // May free objects: one whose deletion was postponed because it was selected here goes away
    // now, if nothing else has it selected.
    Release(dc->pen);
    Release(dc->brush);
    Release(dc->font);
    Release(dc->bitmap);
    dc->magic = 0;
    delete dc;
}

MetaFile *MetaFrom(HMETAFILE h) {
    auto *m = reinterpret_cast<MetaFile *>(h);
    return m != nullptr && m->magic == kMetafileMagic ? m : nullptr;
}

}  // namespace

// Guards the objects, device contexts and metafiles alike. The mutex isn't recursive, so a
// function that holds it can't call another exported function that takes it; the helpers above
// expect it to be held already.
std::mutex &GdiLock() {
    static std::mutex *lock = new std::mutex;
    return *lock;
}

// Turns a handle into its object, or null for a null handle or a wrong magic. The result may still
// have deletePending set, which SelectObject and DeleteObject check for themselves.
GdiObject *Object(HGDIOBJ h) {
    if (h == nullptr) return nullptr;
    if (IsStockHandle(h)) return &Stock().objects[reinterpret_cast<uintptr_t>(h) - kStockBase];
    auto *o = static_cast<GdiObject *>(h);
    return o->magic == kObjectMagic ? o : nullptr;
}

Dc *DcFrom(HDC hdc) {
    auto *dc = reinterpret_cast<Dc *>(hdc);
    return dc != nullptr && dc->magic == kDcMagic ? dc : nullptr;
}

}  // namespace qmplatform

using namespace qmplatform;

extern "C" {

// Accepts the brushes and pens, 0 to 8, and SYSTEM_FONT; other numbers give null. It needs no lock
// because it only computes a handle value.
HGDIOBJ WINAPI GetStockObject(int i) {
    if ((i < WHITE_BRUSH || i > NULL_PEN) && i != SYSTEM_FONT) return nullptr;
    return StockHandle(i);
}

HPEN WINAPI CreatePen(int iStyle, int cWidth, COLORREF color) {
    std::lock_guard<std::mutex> guard(GdiLock());
    GdiObject *o = NewObject(ObjectKind::Pen);
    if (o == nullptr) return nullptr;
    o->style = iStyle;
    // The width is kept for metafile records; Rectangle draws its outline one pixel wide
    // regardless.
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

// Only one-plane, one-bit bitmaps; the pixels start black, as GDI's do.
HBITMAP WINAPI CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount,
                            const void *lpBits) {
    if (nWidth <= 0 || nHeight <= 0 || nPlanes != 1 || nBitCount != 1) return nullptr;
    // Rows are padded to 32 bits, the layout of a DIB, so GetDIBits can copy whole rows. A width
    // of 33 gives 2 * 4 = 8 bytes.
    const size_t stride = ((static_cast<size_t>(nWidth) + 31) / 32) * 4;
    // Larger than a DIB of 32-bit sizes can describe: refused, as on Windows.
    if (stride * static_cast<size_t>(nHeight) > 0x7FFFFFFFu) return nullptr;
    std::lock_guard<std::mutex> guard(GdiLock());
    GdiObject *o = NewObject(ObjectKind::Bitmap);
    if (o == nullptr) return nullptr;
    o->width = nWidth;
    o->height = nHeight;
    o->stride = stride;
    // Out of memory is a null handle, never an exception.
    o->bits = static_cast<uint8_t *>(std::calloc(stride, static_cast<size_t>(nHeight)));
    if (o->bits == nullptr) {
        FreeObject(o);
        return nullptr;
    }
    if (lpBits != nullptr) {
        // Caller rows are word-aligned, as CreateBitmap's are.
        const size_t inStride = ((static_cast<size_t>(nWidth) + 15) / 16) * 2;
        // The caller's rows are never longer than the stored ones: at width 33 they are 6 bytes
        // against 8. The bytes left over keep the zeros from calloc.
        for (int y = 0; y < nHeight; ++y)
            std::memcpy(&o->bits[static_cast<size_t>(y) * stride],
                        static_cast<const uint8_t *>(lpBits) + static_cast<size_t>(y) * inStride,
                        inStride);
    }
    return reinterpret_cast<HBITMAP>(o);
}

// Returns the object that was selected before, or null on failure, in which case the selection is
// unchanged. An object whose deletion is pending can't be selected again, so its count can only
// fall.
HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ h) {
    std::lock_guard<std::mutex> guard(GdiLock());
    Dc *dc = DcFrom(hdc);
    GdiObject *o = Object(h);
    if (dc == nullptr || o == nullptr || o->deletePending) return nullptr;
    if (o->kind == ObjectKind::Bitmap) {
        // A bitmap belongs to one memory device context at a time.
        if (dc->kind != DcKind::Memory) return nullptr;
        // Selecting a bitmap again into the device context that already has it is allowed.
        if (!o->stock && o->selections > 0 && dc->bitmap != h) return nullptr;
    }
    if (dc->kind == DcKind::Metafile) {
        // May write a creation record, which has to come before the selection record that uses the
        // index. This runs before the slot changes, so a full table leaves the selection as it
        // was.
        const int index = MetaObjectIndex(dc, h, o);
        if (index < 0) return nullptr;
        Record1(dc, META_SELECTOBJECT, index);
    }
    HGDIOBJ &slot = Slot(dc, o->kind);
    HGDIOBJ previous = slot;
    // Selecting the current object again raises its count and then lowers it, leaving it
    // unchanged.
    Hold(h);
    slot = h;
    Release(previous);
    return previous;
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

// Deleting an object that a metafile holds records its deletion there,
// unless the recorder still has it selected; that records nothing.
BOOL WINAPI DeleteObject(HGDIOBJ ho) {
    std::lock_guard<std::mutex> guard(GdiLock());
    GdiObject *o = Object(ho);
    if (o == nullptr || o->deletePending) return FALSE;
    if (o->stock) return TRUE;
    // The list names the recorders whose tables contain this object. It covers past selections
    // too, since an object stays in the table after something else replaces it.
    for (Dc *dc : o->metafiles) {
        const auto it = std::find(dc->objectTable.begin(), dc->objectTable.end(), ho);
        if (it == dc->objectTable.end()) continue;
        // The count of live objects isn't lowered here, because the metafile's reader still has
        // the slot occupied and later objects must take other indices.
        if (Slot(dc, o->kind) == ho) {
            *it = &Tombstone();
            continue;
        }
        // The index is free again after this record: with a pen in slot 0 and a brush in slot 1,
        // deleting the unselected pen lets the next new object take slot 0.
        Record1(dc, META_DELETEOBJECT, static_cast<int>(it - dc->objectTable.begin()));
        *it = nullptr;
        --dc->liveObjects;
    }
    o->metafiles.clear();
    // Still selected somewhere, so the memory must outlive this call. The last Release frees it,
    // yet the caller is told that the deletion succeeded.
    if (o->selections > 0) {
        o->deletePending = true;
        return TRUE;
    }
    FreeObject(o);
    return TRUE;
}

// The source serves as a check alone and nothing is copied from it; null is accepted, a recorder
// is refused. The new device context has the default bitmap, so drawing has no effect until
// another is selected.
HDC WINAPI CreateCompatibleDC(HDC hdc) {
    std::lock_guard<std::mutex> guard(GdiLock());
    if (hdc != nullptr) {
        Dc *source = DcFrom(hdc);
        if (source == nullptr || source->kind != DcKind::Memory) return nullptr;
    }
    return reinterpret_cast<HDC>(NewDc(DcKind::Memory));
}

// Works for both kinds. On a recorder it throws the records away; CloseMetaFile is the call that
// keeps them.
BOOL WINAPI DeleteDC(HDC hdc) {
    std::lock_guard<std::mutex> guard(GdiLock());
    Dc *dc = DcFrom(hdc);
    if (dc == nullptr) return FALSE;
    DestroyDc(dc);
    return TRUE;
}

// A metafile device context keeps no drawing state of its own: like GDI's,
// its Set calls record and return TRUE rather than a previous value.
int WINAPI SetBkMode(HDC hdc, int mode) {
    std::lock_guard<std::mutex> guard(GdiLock());
    Dc *dc = DcFrom(hdc);
    if (dc == nullptr || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    if (dc->kind == DcKind::Metafile) {
        Record1(dc, META_SETBKMODE, mode);
        return TRUE;
    }
    const int previous = dc->bkMode;
    dc->bkMode = mode;
    return previous;
}

int WINAPI GetBkMode(HDC hdc) {
    std::lock_guard<std::mutex> guard(GdiLock());
    Dc *dc = DcFrom(hdc);
    return dc == nullptr || dc->kind == DcKind::Metafile ? 0 : dc->bkMode;
}

COLORREF WINAPI SetTextColor(HDC hdc, COLORREF color) {
    std::lock_guard<std::mutex> guard(GdiLock());
    Dc *dc = DcFrom(hdc);
    if (dc == nullptr) return CLR_INVALID;
    if (dc->kind == DcKind::Metafile) {
        // The swap in Record2 turns this into low word, then high word, so the colour reads as one
        // little-endian 32-bit value.
        Record2(dc, META_SETTEXTCOLOR, HIWORD(color), LOWORD(color));
        return TRUE;
    }
    const COLORREF previous = dc->textColor;
    dc->textColor = color;
    return previous;
}

COLORREF WINAPI GetTextColor(HDC hdc) {
    std::lock_guard<std::mutex> guard(GdiLock());
    Dc *dc = DcFrom(hdc);
    return dc == nullptr || dc->kind == DcKind::Metafile ? CLR_INVALID : dc->textColor;
}

UINT WINAPI SetTextAlign(HDC hdc, UINT align) {
    std::lock_guard<std::mutex> guard(GdiLock());
    Dc *dc = DcFrom(hdc);
    if (dc == nullptr) return GDI_ERROR;
    if (dc->kind == DcKind::Metafile) {
        Record2(dc, META_SETTEXTALIGN, HIWORD(align), LOWORD(align));
        return TRUE;
    }
    const UINT previous = dc->textAlign;
    dc->textAlign = align;
    return previous;
}

UINT WINAPI GetTextAlign(HDC hdc) {
    std::lock_guard<std::mutex> guard(GdiLock());
    Dc *dc = DcFrom(hdc);
    return dc == nullptr || dc->kind == DcKind::Metafile ? GDI_ERROR : dc->textAlign;
}

// Raster device contexts draw in device units whatever the mapping mode;
// the mode and the window are kept for the caller and recorded in
// metafiles, where the reader applies them.
int WINAPI SetMapMode(HDC hdc, int iMode) {
    std::lock_guard<std::mutex> guard(GdiLock());
    Dc *dc = DcFrom(hdc);
    if (dc == nullptr || iMode < MM_TEXT || iMode > MM_ANISOTROPIC) return 0;
    if (dc->kind == DcKind::Metafile) {
        Record1(dc, META_SETMAPMODE, iMode);
        return TRUE;
    }
    const int previous = dc->mapMode;
    dc->mapMode = iMode;
    return previous;
}

// Unlike the mode calls above, this stores the new value for a recorder as well, so the previous
// extent can be returned for both kinds. It is 1 by 1 before the first call.
BOOL WINAPI SetWindowExtEx(HDC hdc, int x, int y, LPSIZE lpsz) {
    std::lock_guard<std::mutex> guard(GdiLock());
    Dc *dc = DcFrom(hdc);
    if (dc == nullptr) return FALSE;
    if (lpsz != nullptr) *lpsz = dc->windowExt;
    if (dc->kind == DcKind::Metafile) Record2(dc, META_SETWINDOWEXT, x, y);
    dc->windowExt = {x, y};
    return TRUE;
}

BOOL WINAPI SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
    std::lock_guard<std::mutex> guard(GdiLock());
    Dc *dc = DcFrom(hdc);
    if (dc == nullptr) return FALSE;
    if (lppt != nullptr) *lppt = dc->windowOrg;
    if (dc->kind == DcKind::Metafile) Record2(dc, META_SETWINDOWORG, x, y);
    dc->windowOrg = {x, y};
    return TRUE;
}

// Answers TECHNOLOGY alone, which lets a caller tell a recorder from a memory device context;
// other indices give 0.
int WINAPI GetDeviceCaps(HDC hdc, int index) {
    std::lock_guard<std::mutex> guard(GdiLock());
    Dc *dc = DcFrom(hdc);
    if (dc == nullptr || index != TECHNOLOGY) return 0;
    return dc->kind == DcKind::Metafile ? DT_METAFILE : DT_RASDISPLAY;
}

// The outline in the pen, the interior in the brush; the right and bottom
// edges are outside, and the corners may come in either order.
BOOL WINAPI Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    std::lock_guard<std::mutex> guard(GdiLock());
    Dc *dc = DcFrom(hdc);
    if (dc == nullptr) return FALSE;
    if (dc->kind == DcKind::Metafile) {
        // The corners are recorded as passed, without sorting, and in reverse argument order.
        const uint16_t w[] = {static_cast<uint16_t>(bottom), static_cast<uint16_t>(right),
                              static_cast<uint16_t>(top), static_cast<uint16_t>(left)};
        RecordWords(dc, META_RECTANGLE, w, 4);
        return TRUE;
    }
    GdiObject *bm = TargetBitmap(dc);
    if (bm == nullptr) return TRUE;
    // Widened to 64 bits so the size can't overflow when the corners lie at opposite ends of the
    // int range.
    const int64_t x0 = std::min(left, right), x1 = std::max(left, right);
    const int64_t y0 = std::min(top, bottom), y1 = std::max(top, bottom);
    if (x1 - x0 < 1 || y1 - y0 < 1) return TRUE;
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
        // Top, bottom, left and right edges, one pixel thick. They overlap at the corners, which
        // does no harm as they share a colour, and a rectangle one pixel wide or high simply
        // paints the same line twice.
        FillPixels(bm, x0, y0, x1, y0 + 1, white);
        FillPixels(bm, x0, y1 - 1, x1, y1, white);
        FillPixels(bm, x0, y0, x0 + 1, y1, white);
        FillPixels(bm, x1 - 1, y0, x1, y1, white);
    }
    return TRUE;
}

// Supports PATCOPY alone and fails for other raster operations, on both kinds of device context,
// before anything is recorded or drawn.
BOOL WINAPI PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop) {
    std::lock_guard<std::mutex> guard(GdiLock());
    Dc *dc = DcFrom(hdc);
    if (dc == nullptr || rop != PATCOPY) return FALSE;
    if (dc->kind == DcKind::Metafile) {
        const uint16_t words[] = {LOWORD(rop),
                                  HIWORD(rop),
                                  static_cast<uint16_t>(h),
                                  static_cast<uint16_t>(w),
                                  static_cast<uint16_t>(y),
                                  static_cast<uint16_t>(x)};
        RecordWords(dc, META_PATBLT, words, 6);
        return TRUE;
    }
    GdiObject *bm = TargetBitmap(dc);
    const GdiObject *brush = Object(dc->brush);
    if (bm == nullptr || brush == nullptr || brush->style == BS_NULL) return TRUE;
    // A negative size extends to the left or upwards: x = 10 with w = -3 gives x1 = 7 and fills
    // columns 7 to 9. The sum is done in 64 bits so it can't overflow.
    const int64_t x1 = static_cast<int64_t>(x) + w, y1 = static_cast<int64_t>(y) + h;
    FillPixels(bm, std::min<int64_t>(x, x1), std::min<int64_t>(y, y1), std::max<int64_t>(x, x1),
               std::max<int64_t>(y, y1), ColourIsWhite(brush->color));
    return TRUE;
}

// Recorded as GDI records TextOut: an ExtTextOut without options, clipping
// rectangle or spacing.
BOOL WINAPI TextOutA(HDC hdc, int x, int y, LPCSTR lpString, int c) {
    std::lock_guard<std::mutex> guard(GdiLock());
    Dc *dc = DcFrom(hdc);
    if (dc == nullptr || c < 0 || (c > 0 && lpString == nullptr)) return FALSE;
    if (dc->kind == DcKind::Metafile) {
        // The count is stored in a signed 16-bit field of the record, so a longer string is
        // refused, not cut.
        if (c > 0x7FFF) return FALSE;
        std::vector<uint8_t> p;
        Put16(p, static_cast<uint16_t>(y));
        Put16(p, static_cast<uint16_t>(x));
        Put16(p, static_cast<uint16_t>(c));
        // The options word. Being zero, it tells the reader that no rectangle follows and that the
        // string starts right after it.
        Put16(p, 0);
        p.insert(p.end(), lpString, lpString + c);
        RecordBytes(dc, META_EXTTEXTOUT, p);
        return TRUE;
    }
    GdiObject *bm = TargetBitmap(dc);
    const GdiObject *font = Object(dc->font);
    if (bm == nullptr || font == nullptr || c == 0) return TRUE;
    PlotTarget target{bm, ColourIsWhite(dc->textColor)};
    // Called with the lock held, so neither the font code nor the plot callback may use the
    // exported functions that lock. Only the glyph pixels that reach PlotText are drawn here; the
    // background mode isn't passed on.
    return FontDraw(font->font, x, y, dc->textAlign, lpString, c, PlotText, &target);
}

// Fails for a recorder, which has no device to measure on. The sizes come from FontMeasure, while
// weight, italic and character set are taken from the selected font's description.
BOOL WINAPI GetTextMetricsA(HDC hdc, LPTEXTMETRICA lptm) {
    std::lock_guard<std::mutex> guard(GdiLock());
    Dc *dc = DcFrom(hdc);
    const GdiObject *font = dc != nullptr ? Object(dc->font) : nullptr;
    if (dc == nullptr || dc->kind == DcKind::Metafile || font == nullptr || lptm == nullptr)
        return FALSE;
    FontMetrics m{};
    FontMeasure(font->font, &m);
    *lptm = TEXTMETRICA{};
    lptm->tmHeight = m.height;
    lptm->tmAscent = m.ascent;
    lptm->tmDescent = m.descent;
    lptm->tmInternalLeading = m.internalLeading;
    lptm->tmExternalLeading = m.externalLeading;
    lptm->tmAveCharWidth = m.aveCharWidth;
    lptm->tmMaxCharWidth = m.maxCharWidth;
    // A weight of 0 in a LOGFONT means "don't care", so it is reported as normal.
    lptm->tmWeight = font->font.lfWeight == 0 ? FW_NORMAL : font->font.lfWeight;
    lptm->tmDigitizedAspectX = 96;
    lptm->tmDigitizedAspectY = 96;
    lptm->tmFirstChar = 0x20;
    lptm->tmLastChar = 0xFF;
    lptm->tmDefaultChar = 0x1F;
    lptm->tmBreakChar = 0x20;
    lptm->tmItalic = font->font.lfItalic;
    lptm->tmCharSet = font->font.lfCharSet;
    return TRUE;
}

// One-bit bitmaps into one-bit DIBs only: the colour table black and
// white, the rows bottom-up (or top-down for a negative height), each
// padded to 32 bits.
int WINAPI GetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, LPVOID lpvBits,
                     LPBITMAPINFO lpbmi, UINT usage) {
    std::lock_guard<std::mutex> guard(GdiLock());
    GdiObject *bm = Object(hbm);
    if (DcFrom(hdc) == nullptr || bm == nullptr || bm->kind != ObjectKind::Bitmap ||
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
    // A query without a buffer: the header and colour table have been filled in, and the result is
    // the bitmap's full height.
    if (lpvBits == nullptr) return bm->height;
    if (start >= static_cast<UINT>(bm->height)) return 0;
    // Limits the copy to the rows that exist: with height 10, start 8 and cLines 5, two rows are
    // copied.
    const UINT lines = std::min<UINT>(cLines, static_cast<UINT>(bm->height) - start);
    const bool bottomUp = h.biHeight > 0;
    auto *out = static_cast<uint8_t *>(lpvBits);
    for (UINT i = 0; i < lines; ++i) {
        const UINT scan = start + i;
        // Scan lines count from the bottom in a bottom-up DIB, while the stored rows run from the
        // top. With height 10, scan 0 is row 9 and scan 2 is row 7; top-down, the two numbers
        // agree.
        const size_t row = bottomUp ? static_cast<size_t>(bm->height) - 1 - scan : scan;
        std::memcpy(out + static_cast<size_t>(i) * bm->stride, &bm->bits[row * bm->stride],
                    bm->stride);
    }
    return static_cast<int>(lines);
}

// Memory metafiles only: a file name is not supported.
HDC WINAPI CreateMetaFileA(LPCSTR pszFile) {
    if (pszFile != nullptr) return nullptr;
    std::lock_guard<std::mutex> guard(GdiLock());
    Dc *dc = NewDc(DcKind::Metafile);
    if (dc == nullptr) return nullptr;
    // Zeros hold the header's place until CloseMetaFile knows the totals, so records are appended
    // right after it.
    dc->records.assign(kMetaHeaderSize, 0);
    return reinterpret_cast<HDC>(dc);
}

// Ends the recording and consumes the device context, whose handle is invalid afterwards. If the
// metafile can't be allocated, null is returned before anything is written, and the recorder stays
// usable.
HMETAFILE WINAPI CloseMetaFile(HDC hdc) {
    std::lock_guard<std::mutex> guard(GdiLock());
    Dc *dc = DcFrom(hdc);
    if (dc == nullptr || dc->kind != DcKind::Metafile) return nullptr;
    auto *meta = new (std::nothrow) MetaFile{};
    if (meta == nullptr) return nullptr;
    // The end record must be in place before the header is built, because the total size and the
    // largest record include it. An empty recording comes to 18 + 6 = 24 bytes, or 12 words.
    RecordWords(dc, META_EOF, nullptr, 0);
    std::vector<uint8_t> header;
    Put16(header, 1);       // in memory
    Put16(header, 9);       // header words
    Put16(header, 0x0300);  // version
    Put32(header, static_cast<uint32_t>(dc->records.size() / 2));
    Put16(header, static_cast<uint16_t>(dc->mostObjects));
    Put32(header, dc->largestRecord);
    Put16(header, 0);
    std::copy(header.begin(), header.end(), dc->records.begin());
    meta->magic = kMetafileMagic;
    // Takes over the buffer without copying it, so the records must not be read through the device
    // context after this.
    meta->bits = std::move(dc->records);
    DestroyDc(dc);
    return reinterpret_cast<HMETAFILE>(meta);
}

// With a null buffer it returns the size needed in bytes. Otherwise it copies as much as fits and
// returns that count, so a small buffer gets a truncated metafile and not an error.
UINT WINAPI GetMetaFileBitsEx(HMETAFILE hMF, UINT cbBuffer, LPVOID lpData) {
    std::lock_guard<std::mutex> guard(GdiLock());
    MetaFile *meta = MetaFrom(hMF);
    if (meta == nullptr) return 0;
    const auto size = static_cast<UINT>(meta->bits.size());
    if (lpData == nullptr) return size;
    const UINT n = std::min(size, cbBuffer);
    std::memcpy(lpData, meta->bits.data(), n);
    return n;
}

BOOL WINAPI DeleteMetaFile(HMETAFILE hmf) {
    std::lock_guard<std::mutex> guard(GdiLock());
    MetaFile *meta = MetaFrom(hmf);
    if (meta == nullptr) return FALSE;
    meta->magic = 0;
    delete meta;
    return TRUE;
}

}  // extern "C"
