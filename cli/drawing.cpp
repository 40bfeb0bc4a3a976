#include "drawing.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace qm {

#ifdef _WIN32
int FileReason() { return static_cast<int>(GetLastError()); }

std::string FileReasonText(int reason) {
    char text[256] = "";
    const DWORD length =
        FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                       static_cast<DWORD>(reason), 0, text, sizeof text, nullptr);
    std::string words(text, length);
    // Windows ends its sentences with a full stop and a line break.
    while (!words.empty() && (words.back() == '\n' || words.back() == '\r' || words.back() == '.'))
        words.pop_back();
    return words;
}

bool DiskFull(int reason) { return reason == ERROR_DISK_FULL || reason == ERROR_HANDLE_DISK_FULL; }

bool NoSuchDirectory(int reason) {
    return reason == ERROR_PATH_NOT_FOUND || reason == ERROR_FILE_NOT_FOUND ||
           reason == ERROR_DIRECTORY;
}

// Windows refuses a directory as any file it may not write.
bool IsDirectory(int) { return false; }
#else
int FileReason() { return errno; }

std::string FileReasonText(int reason) { return std::strerror(reason); }

bool DiskFull(int reason) { return reason == ENOSPC || reason == EDQUOT; }

bool NoSuchDirectory(int reason) { return reason == ENOENT || reason == ENOTDIR; }

bool IsDirectory(int reason) { return reason == EISDIR; }
#endif

namespace {

int Pixels(double value) { return static_cast<int>(std::lround(value)); }

uint32_t Opaque(const Colour &c) {
    return BAR_OPAQUE(static_cast<uint32_t>(c.r) | static_cast<uint32_t>(c.g) << 8 |
                      static_cast<uint32_t>(c.b) << 16);
}

// The colour's inks: as given, or the library's of its RGB.
uint32_t Inks(const Colour &colour) {
    if (colour.cmyk) return BAR_CMYK(colour.c, colour.m, colour.y, colour.k);
    return BarInksOfRgb(static_cast<uint32_t>(colour.r) | static_cast<uint32_t>(colour.g) << 8 |
                        static_cast<uint32_t>(colour.b) << 16);
}

// Thousandths and hundredths of a millimetre, for the exact sizes.
int32_t Micrometres(double mm) {
    return static_cast<int32_t>(std::max(1L, std::lround(mm * 1000)));
}
int32_t HundredthsOf(double pixels, int dpi) {
    return static_cast<int32_t>(std::max(1L, std::lround(pixels * 2540 / dpi)));
}

// The module width in whole pixels, at least one (the options bound it).
int ModulePixels(const Layout &layout) {
    return std::max(1, Pixels(layout.xdimMm * layout.dpi / 25.4));
}

}  // namespace

BarParams ParamsFor(const Layout &layout) {
    BarParams params{};
    params.dwStructSize = BAR_PARAMS_SIZE;
    params.lpszText = layout.text.c_str();
    params.dwTypeMask = layout.type;
    params.nNarrow = layout.narrow;
    params.nWide = layout.wide;
    params.nOrientation = layout.orientation;
    params.nAlign = layout.align;
    params.bAddCheck = layout.addCheck;
    params.nTextPos = layout.textPos;
    params.nAddonTextPos = layout.addonTextPos;
    params.nEcc = layout.ecc;
    params.nSymbolSize = layout.symbolSize;
    params.nEci = layout.eci;
    params.crColor =
        static_cast<COLORREF>(layout.colour.r | layout.colour.g << 8 | layout.colour.b << 16);
    return params;
}

// The bearer bars' thickness in pixels: modules of the layout, or with
// the picture's size given of 0.635 mm.
int BearerPixels(const Layout &layout) {
    if (layout.bearerModules <= 0) return 0;
    const int module = layout.sizeWidthPx > 0
                           ? std::max(1, static_cast<int>(std::lround(0.635 * layout.dpi / 25.4)))
                           : ModulePixels(layout);
    return layout.bearerModules * module;
}

bool Exact(const Layout &layout, uint32_t format) {
    // PNG, BMP and WMF are always on the grid.
    return !layout.dpiGiven &&
           (format == BAR_PICTURE_SVG || format == BAR_PICTURE_EPS || format == BAR_PICTURE_PDF);
}

// Lengths given physically go to the library so, as BarPictureDefaults
// has them, also in PNG and on the grid of --dpi: the library then works
// out the standard height and text from the module asked for, as for every
// front end, not from the module in whole pixels. Lengths given in pixels,
// bearer bars of whole modules and a bar reduction rounded as the program
// rounds it keep to whole pixels.
bool Physical(const Layout &layout) {
    return !layout.pixelsGiven && layout.bearerModules <= 0 && layout.reductionMm <= 0;
}

BarPictureOptions PictureOptionsFor(const Layout &layout, uint32_t format) {
    BarPictureOptions options;
    BarPictureDefaults(&options);
    options.dwFormat = format;
    options.nResolution = layout.dpi;
    if (Exact(layout, format) || Physical(layout)) {
        // The lengths as the user gave them, in the library's physical units.
        options.dwFlags = Exact(layout, format) ? BAR_PICTURE_EXACT : 0;
        const int dpi = layout.dpi;
        if (layout.sizeWidthPx > 0) {
            options.cxSize = HundredthsOf(layout.sizeWidthPx, dpi);
            options.cySize = HundredthsOf(layout.sizeHeightPx, dpi);
        } else {
            options.nModuleWidth = Micrometres(layout.xdimMm);
            options.nHeight = layout.heightPx > 0 ? HundredthsOf(layout.heightPx, dpi) : 0;
        }
        if (layout.fontHeightPx > 0) options.nTextHeight = HundredthsOf(layout.fontHeightPx, dpi);
        if (layout.bearerModules > 0)
            options.nBearer = static_cast<int32_t>(std::lround(
                layout.bearerModules * (layout.sizeWidthPx > 0 ? 0.635 : layout.xdimMm) * 100));
        if (layout.reductionMm > 0) options.nBarReduction = Micrometres(layout.reductionMm);
    } else {
        // The program's lengths are pixels at its resolution already.
        options.dwFlags = BAR_PICTURE_PIXELS;
        if (layout.sizeWidthPx > 0) {
            options.cxSize = std::max(1, Pixels(layout.sizeWidthPx));
            options.cySize = std::max(1, Pixels(layout.sizeHeightPx));
        } else {
            options.nModuleWidth = ModulePixels(layout);
            // No height: the library's standard one for the symbology.
            options.nHeight = layout.heightPx > 0 ? std::max(1, Pixels(layout.heightPx)) : 0;
        }
        if (layout.fontHeightPx > 0) options.nTextHeight = std::max(1, Pixels(layout.fontHeightPx));
        options.nBearer = BearerPixels(layout);
        options.nBarReduction = Pixels(layout.reductionMm * layout.dpi / 25.4);
    }
    options.nQuietLeft = layout.quietLeft;
    options.nQuietRight = layout.quietRight;
    options.dwForeground = Opaque(layout.colour);
    // A transparent ground is transparent white, for readers that drop
    // the alpha channel.
    options.dwBackground = layout.background.none ? 0x00FFFFFFu : Opaque(layout.background);
    // Inks for EPS and PDF when either colour was given as inks.
    if (layout.colour.cmyk || layout.background.cmyk) {
        options.dwFlags |= BAR_PICTURE_CMYK;
        options.dwForegroundCmyk = Inks(layout.colour);
        options.dwBackgroundCmyk = Inks(layout.background);
    }
    options.bMonochrome = layout.mono ? 1 : 0;
    options.lpszFace = layout.font.empty() ? nullptr : layout.font.c_str();
    options.lpszHumanReadable =
        layout.humanReadable.empty() ? nullptr : layout.humanReadable.c_str();
    options.dwBearer = layout.bearerStyle;
    if (layout.quietMarks) options.dwFlags |= BAR_PICTURE_QUIET_MARKS;
    if (layout.spreadText) options.dwFlags |= BAR_PICTURE_SPREAD_TEXT;
    return options;
}

}  // namespace qm
