// One symbol laid out for a file: the parameters the library draws from,
// the picture's size in pixels with the quiet zones, and the library's
// record of the symbol placed on it, for the writers of each format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "quillmark.h"

namespace qm {

struct Colour {
    uint8_t r = 0, g = 0, b = 0;
    bool none = false;  // transparent (a background only)
    bool IsGrey() const { return r == g && g == b; }
};

// What the user asked for, in the units the picture is computed in.
struct Layout {
    std::string text;
    DWORD type = 0;  // exact type, from the detection
    int addCheck = 0;
    int narrow = 0, wide = 0;
    int orientation = 0;  // tenths of a degree
    int align = BAR_ALIGN_CENTER;
    int textPos = BAR_TEXT_DEFAULT;
    int addonTextPos = 0;
    double dpi = 300;
    double xdimMm = 0;       // module width; 0 when the size is given
    double sizeWidthPx = 0;  // the picture's size, when given
    double sizeHeightPx = 0;
    double heightPx = 0;      // across the symbol, text included
    double fontHeightPx = 0;  // 0: from the symbol's height
    int quietZone = -1;       // modules on each side; -1: the standard's
    std::string font;         // face name; empty: a monospaced default
    Colour colour;
    Colour background{255, 255, 255};
};

struct Bar {
    int left, top, right, bottom;  // in order: left < right, top < bottom
};

struct Label {
    int x, y;
    bool top;  // the point is the text's top centre, else its bottom centre
    std::string text;
};

struct SymbolFree {
    void operator()(BarSymbol *symbol) const { BarSymbolFree(symbol); }
};

// The library's record of a symbol (bars and texts in modules along it,
// pixels across), placed on a picture of width x height pixels: the
// writers read its bars and texts through BarAt and LabelAt, in pixels.
struct Drawing {
    int width = 0, height = 0;
    int orientation = 0;  // tenths of a degree; text runs along the symbol
    int textHeight = 0;   // pixels
    int module = 1;       // pixels per module
    int start = 0;        // pixels along from the picture's start to module 0
    int along = 0;        // the picture's extent along the symbol
    int across = 0;       // and across it
    std::unique_ptr<BarSymbol, SymbolFree> symbol;

    size_t BarCount() const { return symbol != nullptr ? symbol->nBarCount : 0; }
    size_t LabelCount() const { return symbol != nullptr ? symbol->nTextCount : 0; }
    Bar BarAt(size_t i) const;
    Label LabelAt(size_t i) const;
};

// The outcome of laying out and drawing one symbol.
struct Result {
    int exitCode = 0;  // 0, or 1 when the symbol cannot be drawn
    std::string message;
};

// The parameter block for the layout (its text points into the layout).
BarParams ParamsFor(const Layout &layout);

// Lays the symbol out on its picture, from the library's record of it.
Result Draw(const Layout &layout, Drawing &drawing);

// The picture size, module and text height in pixels for the library's own
// file writers (BarToBmp, BarToWmf), which centre the symbol in the picture:
// quiet zones are added on both sides as far as the module stays the same.
struct FilePicture {
    int width = 0, height = 0;
    int textHeight = 0;
};
Result PlanFilePicture(const Layout &layout, FilePicture &picture);

}  // namespace qm
