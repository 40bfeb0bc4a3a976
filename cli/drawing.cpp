#include "drawing.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "bounds.h"
#include "symbologies.h"

namespace qm {

namespace {

// A surface that keeps what the library draws.
struct Recorder {
    BarDC dc;
    Drawing *drawing;
    unsigned align;
};

Recorder *Self(BarDC *dc) { return static_cast<Recorder *>(dc->lpUser); }

int WINAPI RecordBar(BarDC *dc, int left, int top, int right, int bottom) {
    Self(dc)->drawing->bars.push_back({std::min(left, right), std::min(top, bottom),
                                       std::max(left, right), std::max(top, bottom)});
    return 1;
}

unsigned WINAPI RecordAlign(BarDC *dc, unsigned flags) {
    const unsigned previous = Self(dc)->align;
    Self(dc)->align = flags;
    return previous;
}

int WINAPI RecordText(BarDC *dc, int x, int y, const char *text, int count) {
    Recorder *self = Self(dc);
    self->drawing->labels.push_back({x, y, self->align != BAR_ALIGN_BOTTOM_CENTER,
                                     std::string(text, static_cast<size_t>(std::max(count, 0)))});
    return 1;
}

// The background is the writers' business: they fill the whole picture.
int WINAPI IgnoreFill(BarDC *, const RECT *, HBRUSH) { return 1; }

int WINAPI RecordTextHeight(BarDC *dc) { return Self(dc)->drawing->textHeight; }

bool Record(const Layout &layout, const RECT &rect, Drawing &drawing) {
    Recorder recorder{{nullptr, RecordBar, RecordAlign, RecordText, IgnoreFill, RecordTextHeight},
                      &drawing,
                      BAR_ALIGN_TOP_CENTER};
    recorder.dc.lpUser = &recorder;
    BarParams params = ParamsFor(layout);
    return BarToBarDC(&recorder.dc, &rect, &params) != 0;
}

// Modules the symbol leaves blank before its first bar and after its last.
struct OwnBlank {
    int lead = 0, trail = 0;
};

OwnBlank MeasureBlank(const Layout &layout, int width) {
    Layout bare = layout;
    bare.orientation = 0;
    bare.align = BAR_ALIGN_LEFT;
    bare.textPos = BAR_TEXT_NONE;
    bare.addonTextPos = BAR_TEXT_NONE;
    Drawing drawing;
    drawing.textHeight = 1;
    if (!Record(bare, RECT{0, 0, width, 100}, drawing) || drawing.bars.empty()) return {};
    int first = width, last = 0;
    for (const Bar &bar : drawing.bars) {
        first = std::min(first, bar.left);
        last = std::max(last, bar.right);
    }
    return {first, width - last};
}

struct Margins {
    int left = 0, right = 0;  // modules added before and after the symbol
};

Margins QuietMargins(const Layout &layout, int width) {
    const Symbology *s = FindByType(layout.type);
    const int left = layout.quietZone >= 0 ? layout.quietZone : (s != nullptr ? s->quietLeft : 10);
    const int right =
        layout.quietZone >= 0 ? layout.quietZone : (s != nullptr ? s->quietRight : 10);
    const OwnBlank blank = MeasureBlank(layout, width);
    return {std::max(0, left - blank.lead), std::max(0, right - blank.trail)};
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

// A picture beyond the program's bounds is a matter of the options given
// (exit 64), refused before anything is allocated for it.
Result OutOfBounds(long long along, long long across) {
    if (along > kMaxSide)
        return {64, "the picture would be " + std::to_string(along) + " pixels long, over the " +
                        std::to_string(kMaxSide) + " a side; give a smaller --xdim or --dpi"};
    if (across < 1 || across > kMaxSide)
        return {64, "the height must come to 1 to " + std::to_string(kMaxSide) + " pixels"};
    if (along * across > kMaxPixels)
        return {64, "the picture would be " + std::to_string(along) + " by " +
                        std::to_string(across) + " pixels, over " + std::to_string(kMaxPixels) +
                        " in all; give a smaller --xdim, --height or --dpi"};
    return {};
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

Result Draw(const Layout &layout, Drawing &drawing) {
    const BarParams params = ParamsFor(layout);
    const int width = BarSymbolWidth(&params);
    if (width <= 0) return Refused(layout, "the symbology refuses the text");
    const Margins margins = QuietMargins(layout, width);
    const int total = margins.left + width + margins.right;

    const bool rotated = Rotated(layout.orientation);
    int module = 0, along = 0, across = 0;
    if (layout.sizeWidthPx > 0) {
        along = Pixels(rotated ? layout.sizeHeightPx : layout.sizeWidthPx);
        across = Pixels(rotated ? layout.sizeWidthPx : layout.sizeHeightPx);
        module = along / total;
        if (module == 0)
            return Refused(layout, "the picture is too small: the symbol needs " +
                                       std::to_string(total) +
                                       " pixels along it, quiet zones "
                                       "included; give a larger --size or a higher --dpi");
    } else {
        module = std::max(1, Pixels(layout.xdimMm * layout.dpi / 25.4));
        const Result bounded =
            OutOfBounds(static_cast<long long>(module) * total, Pixels(layout.heightPx));
        if (bounded.exitCode != 0) return bounded;
        along = module * total;
        across = Pixels(layout.heightPx);
    }
    if (const Result bounded = OutOfBounds(along, across); bounded.exitCode != 0) return bounded;

    drawing = Drawing{};
    drawing.orientation = layout.orientation;
    drawing.width = rotated ? across : along;
    drawing.height = rotated ? along : across;
    drawing.textHeight = TextHeightFor(layout, across);

    // The rectangle between the quiet zones; the left one is at the
    // symbol's start, wherever the orientation puts it.
    const int before = margins.left * module, after = margins.right * module;
    RECT rect{0, 0, drawing.width, drawing.height};
    switch (layout.orientation) {
        case 0: rect.left = before, rect.right = along - after; break;
        case 900: rect.bottom = along - before, rect.top = after; break;
        case 1800: rect.right = along - before, rect.left = after; break;
        case 2700: rect.top = before, rect.bottom = along - after; break;
        default: return {64, "--rotate takes 0, 90, 180 or 270"};
    }
    if (!Record(layout, rect, drawing)) {
        return Refused(layout, "the symbol is too low for its text (" +
                                   std::to_string(drawing.textHeight) +
                                   " pixels high); give a "
                                   "larger --height, a smaller --font-height or --text none");
    }
    return {};
}

Result PlanFilePicture(const Layout &layout, FilePicture &picture) {
    const BarParams params = ParamsFor(layout);
    const int width = BarSymbolWidth(&params);
    if (width <= 0) return Refused(layout, "the symbology refuses the text");
    const Margins margins = QuietMargins(layout, width);
    const bool rotated = Rotated(layout.orientation);
    int along = 0, across = 0;
    if (layout.sizeWidthPx > 0) {
        along = Pixels(rotated ? layout.sizeHeightPx : layout.sizeWidthPx);
        across = Pixels(rotated ? layout.sizeWidthPx : layout.sizeHeightPx);
    } else {
        const int module = std::max(1, Pixels(layout.xdimMm * layout.dpi / 25.4));
        const Result bounded =
            OutOfBounds(static_cast<long long>(module) * (width + margins.left + margins.right),
                        Pixels(layout.heightPx));
        if (bounded.exitCode != 0) return bounded;
        // Less than one symbol width more keeps the library's module.
        along = module * width + std::min((margins.left + margins.right) * module, width - 1);
        across = Pixels(layout.heightPx);
    }
    if (along < width) return Refused(layout, "the picture is too small for the symbol");
    if (const Result bounded = OutOfBounds(along, across); bounded.exitCode != 0) return bounded;
    picture.width = rotated ? across : along;
    picture.height = rotated ? along : across;
    picture.textHeight = TextHeightFor(layout, across);
    return {};
}

}  // namespace qm
