// One symbol laid out for a file: the parameters the library draws from,
// the picture's size in pixels with the quiet zones, and what the library
// drew, recorded, for the writers of each format.
#pragma once

#include <cstdint>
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

// A symbol drawn onto a picture of width x height pixels.
struct Drawing {
    int width = 0, height = 0;
    int orientation = 0;  // tenths of a degree; text runs along the symbol
    int textHeight = 0;   // pixels
    std::vector<Bar> bars;
    std::vector<Label> labels;
};

// The outcome of laying out and drawing one symbol.
struct Result {
    int exitCode = 0;  // 0; 1 when the symbol cannot be drawn, 64 beyond the bounds
    std::string message;
};

// The parameter block for the layout (its text points into the layout).
BarParams ParamsFor(const Layout &layout);

// Lays the symbol out and records what the library draws.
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
