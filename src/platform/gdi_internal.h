// What the GDI, user and text parts of the Win32 subset share: the records
// behind the handles and the font services the raster device uses.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "windows.h"

namespace qmplatform {

// Every GDI call takes this lock: objects are shared between device
// contexts, and device contexts may live on different threads.
std::mutex &GdiLock();

enum class ObjectKind { Pen, Brush, Font, Bitmap };

struct Dc;

struct GdiObject {
    uint32_t magic;
    ObjectKind kind;
    bool stock;
    int selections;               // device contexts that hold it selected
    bool deletePending;           // deleted while selected: freed when deselected
    std::vector<Dc *> metafiles;  // metafile recorders whose object table holds it
    int style;                    // pen or brush style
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
};

GdiObject *Object(HGDIOBJ h);
Dc *DcFrom(HDC hdc);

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
};
bool FontMeasure(const LOGFONTA &font, FontMetrics *metrics);

// Calls plot(x, y) for every pixel the text covers, the reference point
// (x, y) placed by the alignment flags as GDI places it. False when no
// usable face was found (nothing is plotted).
using PlotFn = void (*)(void *user, int x, int y);
bool FontDraw(const LOGFONTA &font, int x, int y, UINT align, const char *text, int count,
              PlotFn plot, void *user);

}  // namespace qmplatform
