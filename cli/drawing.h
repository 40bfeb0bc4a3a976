// One symbol as the user asked for it, turned into the library's terms:
// the parameter block, the picture options, and for BMP and WMF the
// picture's size. The library lays out and writes every picture; the
// program only checks its own bounds first, so that a message can name
// the option that broke them.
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

// The picture options for the layout in one of BAR_PICTURE_PNG, _SVG, _EPS.
BarPictureOptions PictureOptionsFor(const Layout &layout, uint32_t format);

// Whether the vector formats draw this layout at its exact physical sizes
// rather than on the grid of its resolution.
bool Exact(const Layout &layout, uint32_t format);

// The one line the program warns with when a raster picture at the layout's
// resolution moves the module more than 5 % from the one asked for (with
// --xdim or --dpi; the defaults together are the program's choice), or "".
std::string ModuleWarning(const Layout &layout);

// The picture's size in pixels, its module and text height, from the
// library's record of the symbol; exit 1 when it cannot be drawn and 64
// beyond the program's bounds, with a message naming the option.
struct Planned {
    int width = 0, height = 0;  // as the picture stands
    int textHeight = 0;
};
Result Plan(const Layout &layout, Planned &planned);

// Whether a picture of this layout could outgrow the program's bounds in
// a way only the symbol's width tells, so that Plan must check it first.
bool NeedsPlan(const Layout &layout);

// The size to give BarToBmp and BarToWmf, which centre the symbol in the
// picture with the largest module that fits: quiet zones are added on both
// sides as far as the module stays the same.
Result PlanFilePicture(const Layout &layout, Planned &planned);

// Hundredths of a millimetre that BarToBmp and BarToWmf turn back into
// exactly these pixels at resolutions up to 2540 dpi.
int32_t Hundredths(int pixels, int dpi);

}  // namespace qm
