// What the GDI parts of the Win32 subset share: the records behind the
// handles, what objects, device contexts, recorder and bitmaps call of one
// another, and the font services the raster device uses.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <mutex>
#include <string>
#include <vector>

#include "windows.h"

namespace qmplatform {

// No lock is shared by every call. A device context has a lock of its
// own, which each call on it takes; an object's selections are counted in
// one atomic word; only the links between metafile recorders and the
// objects in their tables, which a deletion on one thread may have to
// follow into a recorder on another, are kept under one lock
// (RecorderLinks), which no raster call takes.

enum class ObjectKind { Pen, Brush, Font, Bitmap };

struct Dc;

// The holds an object's state counts, and the bit that marks it deleted:
// freed when the last hold goes.
inline constexpr uint32_t kDeletedBit = 0x80000000u;

struct GdiObject {
    uint32_t magic;
    ObjectKind kind;
    bool stock;
    // Device contexts holding it selected (and a deletion under way), with
    // kDeletedBit once deleted: a deleted object is selected nowhere anew.
    std::atomic<uint32_t> state;
    // Metafile recorders whose object table holds it: counted before a
    // recorder takes hold of it, so that a deletion that counts none may
    // leave the links alone; listed under RecorderLinks.
    std::atomic<int> recorders;
    std::vector<Dc *> metafiles;
    int style;  // pen or brush style
    int penWidth;
    COLORREF color;
    LOGFONTA font;
    int width;  // bitmap size in pixels
    int height;
    size_t stride;  // bytes per row, rows top-down, one bit per pixel
    uint8_t *bits;  // 1 white, 0 black, most significant bit leftmost; owned
};

enum class DcKind { Memory, Metafile };

struct Dc {
    uint32_t magic;
    DcKind kind;
    std::mutex lock;  // every call on the device context holds it
    HGDIOBJ pen;
    HGDIOBJ brush;
    HGDIOBJ font;
    HGDIOBJ bitmap;
    int bkMode;
    COLORREF textColor;
    UINT textAlign;
    int mapMode;
    SIZE windowExt;
    POINT windowOrg;
    // The metafile being recorded: header first, then the records.
    std::vector<uint8_t> records;
    std::vector<HGDIOBJ> objectTable;  // null marks a free slot
    int liveObjects;
    int mostObjects;
    uint32_t largestRecord;  // in 16-bit words
    bool broken;             // a record was lost: the metafile is not closed into a picture
};

// The device context's calls below are made with its lock held, those on
// a recorder's object table with RecorderLinks held too (taken first).

// The lock over every recorder's object table and every object's list of
// recorders; the order is RecorderLinks, then a device context's lock.
std::mutex &RecorderLinks();

// The objects (gdi_objects.cpp). A handle that is not a live object of
// ours, or a device context that is not one, is null.
GdiObject *Object(HGDIOBJ h);
HGDIOBJ StockHandle(int index);
inline constexpr int kDefaultBitmap = 21;  // the 1x1 stock bitmap of a new memory context
GdiObject *NewObject(ObjectKind kind);
void FreeObject(GdiObject *o);
// A device context selecting an object holds it, and lets go of it again.
// Hold fails for a deleted object and, when alone, for one held already
// (a bitmap belongs to one device context at a time); a stock object is
// never counted.
bool Hold(HGDIOBJ h, bool alone);
void Release(HGDIOBJ h);

// The device contexts (device_context.cpp).
Dc *DcFrom(HDC hdc);
Dc *NewDc(DcKind kind);
// Drops everything the device context holds: its selections and, for a
// recorder, its place in the objects' lists (RecorderLinks held then).
// Called without the context's own lock: nothing else may be using it.
void DestroyDc(Dc *dc);
HGDIOBJ &Slot(Dc *dc, ObjectKind kind);  // where the context keeps its object of that kind

// The device context of a handle with its lock held for as long as this
// lives; null for a handle that is none.
class LockedDc {
public:
    explicit LockedDc(HDC hdc) : dc_(DcFrom(hdc)) {
        if (dc_ != nullptr) dc_->lock.lock();
    }
    ~LockedDc() {
        if (dc_ != nullptr) dc_->lock.unlock();
    }
    LockedDc(const LockedDc &) = delete;
    LockedDc &operator=(const LockedDc &) = delete;
    Dc *get() const { return dc_; }

private:
    Dc *dc_;
};

// The metafile recorder (metafile_dc.cpp), on metafile device contexts.
// The calls recorded with their arguments as parameter words.
enum class MetaFunction : uint16_t {
    SetBkMode = 0x0102,
    SetMapMode = 0x0103,
    SetTextColor = 0x0209,
    SetWindowOrg = 0x020B,
    SetWindowExt = 0x020C,
    SetTextAlign = 0x012E,
    Rectangle = 0x041B,
    PatBlt = 0x061D,
};
inline constexpr size_t kMostMetaArgs = 6;
// The arguments in the order of the call, a 32-bit one as its high word
// and then its low word.
// False when the record could not be stored; the recorder is then broken.
bool MetaRecord(Dc *dc, MetaFunction function, std::initializer_list<int> args);
// False when the recorder's object table is full or a record was lost.
// With RecorderLinks and the recorder's lock held, the object held.
bool MetaSelectObject(Dc *dc, HGDIOBJ h, GdiObject *o);
// Takes the object being deleted out of every recorder's table; with
// RecorderLinks held, each recorder's lock taken in turn.
void MetaDeleteObject(HGDIOBJ h, GdiObject *o);
BOOL MetaTextOut(Dc *dc, int x, int y, const char *text, int count);

// Drawing on the memory device context's bitmap (bitmap_dc.cpp); nothing
// is drawn while it holds only the stock bitmap.
void BitmapRectangle(Dc *dc, int left, int top, int right, int bottom);
void BitmapPatBlt(Dc *dc, int x, int y, int w, int h);
// FALSE when the font's face could not be loaded for want of memory or of
// its file; a font for which no face exists draws nothing and succeeds.
BOOL BitmapTextOut(Dc *dc, int x, int y, const char *text, int count);
BOOL BitmapTextMetrics(Dc *dc, TEXTMETRICA *tm);
int BitmapTextFace(Dc *dc, int count, char *name);

// Fonts for the raster device, found through fontconfig and drawn with
// FreeType. A font nobody can load still has metrics derived from its
// LOGFONT, so the layout keeps its room; only the glyphs are left out.
struct FontMetrics {
    int height;
    int ascent;
    int descent;
    int internalLeading;
    int externalLeading;
    int aveCharWidth;
    int maxCharWidth;
    bool outlines;  // false for a bitmap face's strike
};
// Found: the face was used. None: no face exists for the font, and the
// metrics are the plain cell's, nothing is plotted. Failed: the face could
// not be loaded now (memory, a file); a later call looks again.
enum class FaceLookup { Found, None, Failed };
FaceLookup FontMeasure(const LOGFONTA &font, FontMetrics *metrics);
// The name of the face that draws the font, as GetTextFaceA reports it:
// the font's own face name when fontconfig has that family, a face it
// binds in its place as metric-compatible (Liberation Mono for Courier
// New) or a generic family's face; otherwise the name of the fallback face
// that draws it instead, as Windows names the face its font mapper picks.
FaceLookup FontFaceName(const LOGFONTA &font, std::string *name);

// Calls plot(x, y) for every pixel the text covers, the reference point
// (x, y) placed by the alignment flags as GDI places it.
using PlotFn = void (*)(void *user, int x, int y);
FaceLookup FontDraw(const LOGFONTA &font, int x, int y, UINT align, const char *text, int count,
                    PlotFn plot, void *user);

// The face's sfnt table tag (FreeType's order; 0 the whole font file)
// from offset: with a buffer, up to size bytes copied into it, otherwise
// only counted, the count in *copied. None also when the face has no such
// table or the offset is beyond it.
FaceLookup FontData(const LOGFONTA &font, uint32_t tag, uint32_t offset, void *buffer,
                    uint32_t size, uint32_t *copied);
// The advances of the single-byte characters first to last, in pixels.
FaceLookup FontAdvances(const LOGFONTA &font, unsigned first, unsigned last, int *widths);

// A glyph's outline as GetGlyphOutlineA hands it out: its metrics and its
// polygon records, laid out as Windows lays them out. Native keeps the
// face's own curves (quadratic or cubic), Bezier makes every curve cubic;
// hinted fits the outline to the font's pixel grid as the raster's glyphs
// are. None also when the face's glyph has no outline.
struct GlyphOutline {
    GLYPHMETRICS metrics;
    std::vector<uint8_t> records;
};
FaceLookup FontOutline(const LOGFONTA &font, unsigned char c, bool bezier, bool hinted,
                       GlyphOutline *outline);

// A glyph image as FreeType hands it out: one bit a pixel (most
// significant first) or one byte of coverage, the rows of |pitch| bytes
// going down the glyph from buffer when pitch is positive and up it when
// negative (buffer is then the bottom row). Whether the pixel is ink: a
// set bit, or coverage of at least half.
struct GlyphBits {
    const unsigned char *buffer;
    int pitch;
    unsigned rows;
    bool oneBit;
};
bool GlyphPixelOn(const GlyphBits &bits, unsigned row, unsigned col);

}  // namespace qmplatform
