#include "drawing.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace qm {

namespace {

struct Margins {
    int left = 0, right = 0;  // modules added before and after the symbol
};

// The quiet zones asked for, less the blank the symbol has of its own.
Margins QuietMargins(const Layout &layout, const BarSymbol &symbol) {
    const int left = layout.quietZone >= 0 ? layout.quietZone : symbol.nQuietLeft;
    const int right = layout.quietZone >= 0 ? layout.quietZone : symbol.nQuietRight;
    return {std::max(0, left - symbol.nLeadingBlank), std::max(0, right - symbol.nTrailingBlank)};
}

int Pixels(double value) { return static_cast<int>(std::lround(value)); }

bool Rotated(int orientation) { return orientation == 900 || orientation == 2700; }

int TextHeightFor(const Layout &layout, int across) {
    if (layout.fontHeightPx > 0) return std::max(1, Pixels(layout.fontHeightPx));
    // A tenth of the symbol's own height, whichever way it runs.
    return std::max(1, Pixels(across / 10.0));
}

Result Refused(const Layout &layout, const std::string &why) {
    return {1, "cannot draw \"" + layout.text + "\" as " + BarCodeName(layout.type) + ": " + why};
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
    params.crColor =
        static_cast<COLORREF>(layout.colour.r | layout.colour.g << 8 | layout.colour.b << 16);
    return params;
}

namespace {

// A bar or text point of the record (modules along, pixels across) in the
// picture, where the orientation puts the symbol's start and top edge.
void Place(const Drawing &d, int a, int b, int &x, int &y) {
    const int along = d.start + a * d.module;
    switch (d.orientation) {
        case 900: x = b, y = d.along - along; break;
        case 1800: x = d.along - along, y = d.across - b; break;
        case 2700: x = d.across - b, y = along; break;
        default: x = along, y = b; break;
    }
}

}  // namespace

Bar Drawing::BarAt(size_t i) const {
    const BarSymbolBar &bar = symbol->lpBars[i];
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    Place(*this, bar.nLeft, bar.nTop, x0, y0);
    Place(*this, bar.nRight, bar.nBottom, x1, y1);
    return {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
}

Label Drawing::LabelAt(size_t i) const {
    const BarSymbolText &text = symbol->lpTexts[i];
    Label label{0, 0, text.dwAlign != BAR_ALIGN_BOTTOM_CENTER,
                std::string(text.lpszText, static_cast<size_t>(text.nLength))};
    Place(*this, text.nAlong, text.nAcross, label.x, label.y);
    return label;
}

namespace {

// The extent across the symbol and the text height, in pixels.
struct Across {
    int across = 0;
    int textHeight = 0;
};

Across AcrossFor(const Layout &layout) {
    const bool rotated = Rotated(layout.orientation);
    const int across =
        Pixels(layout.sizeWidthPx > 0 ? (rotated ? layout.sizeWidthPx : layout.sizeHeightPx)
                                      : layout.heightPx);
    return {across, TextHeightFor(layout, across)};
}

Result TooLow(const Layout &layout, int textHeight) {
    return Refused(layout, "the symbol is too low for its text (" + std::to_string(textHeight) +
                               " pixels high); give a "
                               "larger --height, a smaller --font-height or --text none");
}

}  // namespace

Result Draw(const Layout &layout, Drawing &drawing) {
    const BarParams params = ParamsFor(layout);
    const int width = BarSymbolWidth(&params);
    if (width <= 0) return Refused(layout, "the symbology refuses the text");
    if (layout.orientation % 900 != 0 || layout.orientation < 0 || layout.orientation > 2700)
        return {64, "--rotate takes 0, 90, 180 or 270"};
    const Across a = AcrossFor(layout);
    if (a.across < 1 || a.across > 30000)
        return Refused(layout, "the height must come to 1 to 30000 pixels");
    drawing = Drawing{};
    drawing.symbol.reset(BarToSymbol(&params, a.across, a.textHeight));
    if (drawing.symbol == nullptr) return TooLow(layout, a.textHeight);
    const Margins margins = QuietMargins(layout, *drawing.symbol);
    const int total = margins.left + width + margins.right;

    int module = 0, along = 0;
    if (layout.sizeWidthPx > 0) {
        along = Pixels(Rotated(layout.orientation) ? layout.sizeHeightPx : layout.sizeWidthPx);
        module = along / total;
        if (module == 0)
            return Refused(layout, "the picture is too small: the symbol needs " +
                                       std::to_string(total) +
                                       " pixels along it, quiet zones "
                                       "included; give a larger --size or a higher --dpi");
    } else {
        module = std::max(1, Pixels(layout.xdimMm * layout.dpi / 25.4));
        if (static_cast<long long>(module) * total > 30000)
            return Refused(layout,
                           "the picture would be over 30000 pixels long; give a smaller "
                           "--xdim or --dpi");
        along = module * total;
    }

    // Between the quiet zones the symbol takes the whole modules that fit,
    // placed by --align, as the library places it in a rectangle.
    const int room = along - (margins.left + margins.right) * module;
    drawing.module = room / width;
    const int spare = room - drawing.module * width;
    const int offset = layout.align == BAR_ALIGN_CENTER  ? spare / 2
                       : layout.align == BAR_ALIGN_RIGHT ? spare
                                                         : 0;
    drawing.start = margins.left * module + offset;
    drawing.orientation = layout.orientation;
    drawing.along = along;
    drawing.across = a.across;
    drawing.width = Rotated(layout.orientation) ? a.across : along;
    drawing.height = Rotated(layout.orientation) ? along : a.across;
    drawing.textHeight = a.textHeight;
    return {};
}

Result PlanFilePicture(const Layout &layout, FilePicture &picture) {
    const BarParams params = ParamsFor(layout);
    const int width = BarSymbolWidth(&params);
    if (width <= 0) return Refused(layout, "the symbology refuses the text");
    const Across a = AcrossFor(layout);
    if (a.across < 1 || a.across > 30000)
        return Refused(layout, "the height must come to 1 to 30000 pixels");
    const std::unique_ptr<BarSymbol, SymbolFree> symbol(
        BarToSymbol(&params, a.across, a.textHeight));
    if (symbol == nullptr) return TooLow(layout, a.textHeight);
    const Margins margins = QuietMargins(layout, *symbol);
    const bool rotated = Rotated(layout.orientation);
    int along = 0;
    if (layout.sizeWidthPx > 0) {
        along = Pixels(rotated ? layout.sizeHeightPx : layout.sizeWidthPx);
    } else {
        const int module = std::max(1, Pixels(layout.xdimMm * layout.dpi / 25.4));
        if (static_cast<long long>(module) * (width + margins.left + margins.right) > 30000)
            return Refused(layout, "the picture would be over 30000 pixels long");
        // Less than one symbol width more keeps the library's module.
        along = module * width + std::min((margins.left + margins.right) * module, width - 1);
    }
    if (along < width) return Refused(layout, "the picture is too small for the symbol");
    picture.width = rotated ? a.across : along;
    picture.height = rotated ? along : a.across;
    picture.textHeight = a.textHeight;
    return {};
}

}  // namespace qm
