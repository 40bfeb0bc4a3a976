// One symbol as the user asked for it, turned into the library's terms:
// the parameter block and the picture options. The library lays out and
// writes every picture, BMP and WMF among them.
#pragma once

#include <cstdint>
#include <string>

#include "quillmark.h"

namespace qm {

struct Colour {
    uint8_t r = 0, g = 0, b = 0;
    bool none = false;  // transparent (a background only)
    // Given as CMYK inks (0 to 255 each), r, g and b their likeness on screen.
    bool cmyk = false;
    uint8_t c = 0, m = 0, y = 0, k = 0;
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
    int dpi = 300;
    bool dpiGiven = false;     // SVG, EPS and PDF: on the grid of dpi, else exact
    double xdimMm = 0;         // module width; 0 when the size is given
    bool xdimGiven = false;    // --xdim, not the program's default
    bool pixelsGiven = false;  // a length given in px: a PNG is laid out in whole pixels
    double sizeWidthPx = 0;    // the picture's size as it stands, when given
    double sizeHeightPx = 0;
    double heightPx = 0;                  // across, text included; 0: the standard's
    double fontHeightPx = 0;              // 0: from the symbol's height
    int quietLeft = BAR_QUIET_STANDARD;   // modules before the symbol
    int quietRight = BAR_QUIET_STANDARD;  // and after it
    std::string font;                     // face name; empty: the library's monospaced default
    Colour colour;
    Colour background{255, 255, 255};
    bool mono = false;          // PNG: one bit per pixel
    std::string humanReadable;  // drawn in place of the symbol's own text
    int bearerModules = 0;      // bearer bars' thickness in modules; 0: none
    uint32_t bearerStyle = BAR_BEARER_BARS;
    double reductionMm = 0;   // off every bar's width, for ink spread
    bool quietMarks = false;  // EAN/UPC: ">" (and "<") in the quiet zones
    bool spreadText = false;  // the text where the symbol's row puts it
    // The two-dimensional symbols' options, as BarParams has them.
    int ecc = BAR_ECC_DEFAULT;
    int symbolSize = 0;
    int eci = 0;
};

// The outcome of drawing one symbol.
struct Result {
    int exitCode = 0;  // 0; 1 when the symbol cannot be drawn, 64 beyond the bounds
    std::string message;
    int reason = 0;  // of a file that could not be written: FileReason()'s
};

// Why the library could not write a file, as the system told it: errno, or
// GetLastError() on Windows, read at once after the call; 0 when unknown.
int FileReason();
// The system's words for the reason.
std::string FileReasonText(int reason);
// Whether the reason is a disk or a quota that is full, which no later
// file on it escapes; a path whose directory part is missing or no
// directory; a directory where the file was to be.
bool DiskFull(int reason);
bool NoSuchDirectory(int reason);
bool IsDirectory(int reason);

// The parameter block for the layout (its text points into the layout).
BarParams ParamsFor(const Layout &layout);

// The picture options for the layout in one of the BAR_PICTURE_ formats.
BarPictureOptions PictureOptionsFor(const Layout &layout, uint32_t format);

// Whether the vector formats draw this layout at its exact physical sizes
// rather than on the grid of its resolution.
bool Exact(const Layout &layout, uint32_t format);

}  // namespace qm
