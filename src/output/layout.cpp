// Quiet zones, module size, alignment and orientation, worked out once
// for every output format.
#include "output/layout.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace qmoutput {

BarPictureOptions DefaultOptions() {
    BarPictureOptions options{};
    options.dwStructSize = sizeof(BarPictureOptions);
    options.dwFormat = BAR_PICTURE_PNG;
    options.nResolution = 300;
    options.nModuleWidth = 330;
    options.nHeight = 0;
    options.nQuietLeft = BAR_QUIET_STANDARD;
    options.nQuietRight = BAR_QUIET_STANDARD;
    options.dwForeground = BAR_OPAQUE(0x000000u);
    options.dwBackground = BAR_OPAQUE(0xFFFFFFu);
    options.dwBearer = BAR_BEARER_BARS;
    options.dwForegroundCmyk = BAR_CMYK(0, 0, 0, 255);
    options.dwBackgroundCmyk = BAR_CMYK(0, 0, 0, 0);
    return options;
}

namespace {

constexpr int64_t kHundredthsPerInch = 2540;
constexpr int64_t kThousandthsPerInch = 25400;

// Rounded to nearest, halves away from zero, as MulDiv rounds.
int64_t Scaled(int64_t value, int64_t numerator, int64_t denominator) {
    return (value * numerator + denominator / 2) / denominator;
}

bool ValidOrientation(int orientation) {
    return orientation == 0 || orientation == 900 || orientation == 1800 || orientation == 2700;
}

bool Turned(int orientation) { return orientation == 900 || orientation == 2700; }

bool ValidQuiet(int quiet) {
    return quiet == BAR_QUIET_STANDARD || (quiet >= 0 && quiet <= kLargestQuietZone);
}

// What comes off one bar's ends along, in device units.
struct Cut {
    int64_t leading = 0, trailing = 0;
};

bool Overlap(const SymbolShape::Bar &a, const SymbolShape::Bar &b) {
    return a.top < b.bottom && b.top < a.bottom;
}

// The reduction off each bar, half at each edge that meets a space: an odd
// unit comes off the trailing edge (towards the symbol's end), and a bar
// the row draws against another as one (Matrix 2 of 5's) keeps the edge
// they share. False when a bar would be left with no width.
bool Reduce(const SymbolShape &shape, int64_t module, int64_t reduction, std::vector<Cut> &cuts) {
    cuts.clear();
    if (reduction <= 0 || shape.bars.empty()) return true;
    const int64_t leading = reduction / 2, trailing = reduction - leading;
    // The bars' left and right edges in order, to find the bar beside an edge.
    using Edge = std::pair<int, size_t>;
    std::vector<Edge> lefts, rights;
    lefts.reserve(shape.bars.size());
    rights.reserve(shape.bars.size());
    for (size_t i = 0; i < shape.bars.size(); ++i) {
        lefts.push_back({shape.bars[i].left, i});
        rights.push_back({shape.bars[i].right, i});
    }
    std::sort(lefts.begin(), lefts.end());
    std::sort(rights.begin(), rights.end());
    const auto touches = [&](const SymbolShape::Bar &bar, int edge,
                             const std::vector<Edge> &edges) {
        auto it = std::lower_bound(edges.begin(), edges.end(), Edge{edge, 0});
        for (; it != edges.end() && it->first == edge; ++it)
            if (Overlap(bar, shape.bars[it->second])) return true;
        return false;
    };
    cuts.resize(shape.bars.size());
    for (size_t i = 0; i < shape.bars.size(); ++i) {
        const SymbolShape::Bar &bar = shape.bars[i];
        Cut &cut = cuts[i];
        cut.leading = touches(bar, bar.left, rights) ? 0 : leading;
        cut.trailing = touches(bar, bar.right, lefts) ? 0 : trailing;
        if ((bar.right - bar.left) * module - cut.leading - cut.trailing < 1) return false;
    }
    return true;
}

}  // namespace

int PlanFrame(const BarPictureOptions &options, const BarParams &params, Frame &frame) {
    if (options.nResolution < 1 || options.nResolution > kLargestResolution) return BAR_ERR_OPTIONS;
    if (!ValidOrientation(params.nOrientation)) return BAR_ERR_OPTIONS;
    if (!ValidQuiet(options.nQuietLeft) || !ValidQuiet(options.nQuietRight)) return BAR_ERR_OPTIONS;
    if (options.nTextHeight < 0 || options.cxSize < 0 || options.cySize < 0) return BAR_ERR_OPTIONS;
    if (options.nBarReduction < 0) return BAR_ERR_OPTIONS;
    frame = Frame{};
    frame.vector = options.dwFormat == BAR_PICTURE_SVG || options.dwFormat == BAR_PICTURE_EPS ||
                   options.dwFormat == BAR_PICTURE_PDF;
    // An exact vector picture is laid out in micrometres, which every
    // physical size is a whole number of; the writers scale it as any other.
    const bool exact = frame.vector && (options.dwFlags & BAR_PICTURE_EXACT) != 0;
    const int64_t resolution = exact ? kMicrometresPerInch : options.nResolution;
    const int64_t largest = frame.Largest();
    frame.resolution = static_cast<int>(resolution);
    frame.exact = exact;
    frame.orientation = params.nOrientation;
    frame.align = params.nAlign;
    frame.quietLeft = options.nQuietLeft;
    frame.quietRight = options.nQuietRight;
    const bool turned = Turned(params.nOrientation);
    // Physical sizes at the resolution, or pixels as they are.
    const bool pixels = (options.dwFlags & BAR_PICTURE_PIXELS) != 0;
    const auto units = [&](int64_t value, int64_t perInch) {
        return pixels ? value : Scaled(value, resolution, perInch);
    };
    frame.quietMarks = (options.dwFlags & BAR_PICTURE_QUIET_MARKS) != 0;
    frame.spreadText = (options.dwFlags & BAR_PICTURE_SPREAD_TEXT) != 0;
    int64_t across = 0;
    if (options.cxSize != 0 || options.cySize != 0) {
        const int64_t w = units(options.cxSize, kHundredthsPerInch);
        const int64_t h = units(options.cySize, kHundredthsPerInch);
        const int64_t along = turned ? h : w;
        across = turned ? w : h;
        if (along < 1 || along > largest) return BAR_ERR_OPTIONS;
        frame.along = static_cast<int>(along);
    } else {
        if (options.nModuleWidth < 1 || options.nHeight < 0) return BAR_ERR_OPTIONS;
        const int64_t module = units(options.nModuleWidth, kThousandthsPerInch);
        if (module > largest) return BAR_ERR_OPTIONS;
        frame.module = static_cast<int>(std::max<int64_t>(module, 1));
        frame.exactModule = pixels ? options.nModuleWidth
                                   : static_cast<double>(options.nModuleWidth) *
                                         static_cast<double>(resolution) / kThousandthsPerInch;
        // 0: the symbology's own height, once the symbol is known.
        frame.standardAcross = options.nHeight == 0;
        across = units(options.nHeight, kHundredthsPerInch);
    }
    if (!frame.standardAcross && (across < 1 || across > largest)) return BAR_ERR_OPTIONS;
    frame.across = static_cast<int>(across);
    // By default a tenth of the symbol's height across, whichever way it runs.
    frame.textGiven = options.nTextHeight > 0;
    const int64_t text =
        frame.textGiven ? units(options.nTextHeight, kHundredthsPerInch) : (across + 5) / 10;
    if (text > largest) return BAR_ERR_OPTIONS;
    frame.textHeight = static_cast<int>(std::max<int64_t>(text, 1));
    frame.textBand = frame.textHeight;
    if (options.nBearer < 0 || options.nBearer > kLargestBearer ||
        options.dwBearer > BAR_BEARER_FRAME)
        return BAR_ERR_OPTIONS;
    frame.bearer = static_cast<int>(units(options.nBearer, kHundredthsPerInch));
    if (options.nBearer > 0) frame.bearer = std::max(frame.bearer, 1);
    frame.bearerFrame = options.dwBearer == BAR_BEARER_FRAME;
    if (!frame.standardAcross && frame.SymbolAcross() < 1) return BAR_ERR_OPTIONS;
    // Wider than the picture is no bar's width; LayOut refuses what leaves a
    // bar none.
    const int64_t reduction = units(options.nBarReduction, kThousandthsPerInch);
    if (reduction > largest) return BAR_ERR_OPTIONS;
    frame.reduction = static_cast<int>(reduction);
    return BAR_OK;
}

bool RetailType(uint32_t type) {
    constexpr uint32_t kRetail =
        BAR_EAN13 | BAR_EAN8 | BAR_EAN5 | BAR_EAN2 | BAR_UPCA | BAR_UPCE | BAR_ISBN;
    return type != 0 && (type & ~kRetail) == 0;
}

namespace {

// GS1 General Specifications, the EAN/UPC symbols at the nominal module of
// 0.33 mm: bars 22.85 mm high (EAN-8 18.23 mm) and human-readable digits
// 2.75 mm high; both scale with the module.
constexpr double kNominalModuleMm = 0.33;
constexpr double kEan13BarsMm = 22.85;
constexpr double kEan8BarsMm = 18.23;
constexpr double kDigitsMm = 2.75;
// ITF-14: bars 32 mm high at its nominal module of 1.016 mm.
constexpr double kItf14BarsModules = 32.0 / 1.016;
// Every other symbology: 15% of the symbol's length, at least 6.35 mm (a
// quarter of an inch), the height that lets a scanner's line cross it at
// an angle; the postal codes 5 mm, text included, as their standards' few
// millimetres.
constexpr double kLengthShare = 0.15;
constexpr int64_t kLeastBarsHundredths = 635;
constexpr int64_t kPostalHundredths = 500;

int64_t Rounded(double value) { return static_cast<int64_t>(value + 0.5); }

bool Postal(uint32_t type) { return type == BAR_POSTNET || type == BAR_RM4SCC; }

bool Itf14(const SymbolShape &shape) {
    if (shape.type != BAR_2OF5_INTERLEAVED) return false;
    size_t digits = 0;
    for (const SymbolShape::Label &label : shape.labels)
        digits += static_cast<size_t>(std::count_if(label.text.begin(), label.text.end(),
                                                    [](char c) { return c >= '0' && c <= '9'; }));
    return digits == 14;
}

// The standard bars' length across for the symbol, in device units.
int64_t StandardBars(const SymbolShape &shape, const Frame &frame) {
    const double module = frame.exactModule;
    const auto physical = [&](int64_t hundredths) {
        return Scaled(hundredths, frame.resolution, kHundredthsPerInch);
    };
    if (shape.type & (BAR_EAN13 | BAR_UPCA | BAR_UPCE | BAR_ISBN | BAR_EAN5 | BAR_EAN2) &&
        !(shape.type & BAR_EAN8))
        return Rounded(module * kEan13BarsMm / kNominalModuleMm);
    if (shape.type & BAR_EAN8) return Rounded(module * kEan8BarsMm / kNominalModuleMm);
    if (Itf14(shape)) return Rounded(module * kItf14BarsModules);
    const int length = shape.width - shape.leadingBlank - shape.trailingBlank;
    return std::max(Rounded(module * length * kLengthShare), physical(kLeastBarsHundredths));
}

}  // namespace

int SizeText(const SymbolShape &probe, Frame &frame) {
    frame.retail = RetailType(probe.type);
    int64_t along = 0, before = 0;
    if (frame.module > 0) {
        // Too long a picture is refused before its text is found too high.
        const int quietLeft = frame.QuietBefore(probe);
        const int quietRight = frame.QuietAfter(probe);
        before = std::max(0, quietLeft - probe.leadingBlank);
        const int64_t total = before + probe.width + std::max(0, quietRight - probe.trailingBlank);
        along = frame.module * total;
        if (along > frame.Largest()) return BAR_ERR_OPTIONS;
    }
    int64_t em = frame.textHeight;
    if (!frame.textGiven && frame.exactModule > 0) {
        // The em of GS1's digits at the module; the other symbologies' text
        // as high, but at most a quarter of the bars (or of the height
        // given).
        const double digits = frame.exactModule * kDigitsMm / kNominalModuleMm;
        em = Rounded(digits * 1000 / (kDigitInkBelow + kDigitInkAbove));
        const int64_t bars =
            frame.standardAcross ? StandardBars(probe, frame) : frame.SymbolAcross();
        if (!frame.retail) em = std::min(em, (bars + 2) / 4);
        // ISBN's line above the bars within the picture's length, centred
        // where it stands, at OCR B's advance a character.
        for (const SymbolShape::Label &label : probe.labels) {
            if (!frame.retail || label.text.size() < 2 || along == 0) continue;
            const int64_t centre = (before + label.along) * frame.module;
            const int64_t room =
                2 * std::clamp<int64_t>(std::min(centre, along - centre), 0, along);
            em = std::min<int64_t>(
                em, room * 1000 / (static_cast<int64_t>(label.text.size()) * kDigitAdvance));
        }
    }
    if (em > frame.Largest()) return BAR_ERR_OPTIONS;
    frame.textHeight = static_cast<int>(std::max<int64_t>(em, 1));
    frame.textBand = frame.textHeight;
    if (frame.retail) {
        // The digits' ink, a unit more for the rounding of its edges to
        // pixels, and a gap of half a module or more towards the bars.
        const int64_t ink = Scaled(frame.textHeight, kDigitInkBelow + kDigitInkAbove, 1000) + 1;
        const int64_t gap =
            frame.exactModule > 0 ? (frame.module + 1) / 2 : (frame.textHeight + 10) / 21;
        frame.textBand =
            static_cast<int>(std::min<int64_t>(ink + std::max<int64_t>(gap, 1), frame.Largest()));
    }
    return BAR_OK;
}

int StandardAcross(const SymbolShape &banded, int probeAcross, Frame &frame) {
    if (!frame.standardAcross) return BAR_OK;
    int64_t across = 0;
    if (Postal(banded.type)) {
        across = Scaled(kPostalHundredths, frame.resolution, kHundredthsPerInch);
    } else {
        // The shortest bar is a data bar: the guard bars reach further,
        // and an add-on's bars are as long as the data bars beside it.
        int shortest = probeAcross;
        for (const SymbolShape::Bar &bar : banded.bars)
            shortest = std::min(shortest, bar.bottom - bar.top);
        across = StandardBars(banded, frame) + (probeAcross - shortest);
    }
    across += 2 * static_cast<int64_t>(frame.bearer);
    if (across < 1 || across > frame.Largest()) return BAR_ERR_OPTIONS;
    frame.across = static_cast<int>(across);
    return frame.SymbolAcross() < 1 ? BAR_ERR_OPTIONS : BAR_OK;
}

namespace {

// The quiet-zone marks of GS1: ">" in the quiet zone after EAN-13, UPC-A
// and ISBN (after the add-on when there is one), and "<" before and ">"
// after EAN-8, each centred in its quiet zone at the level of the digit
// beside it. None in a quiet zone of no width.
void AddQuietMarks(const Frame &frame, SymbolShape &shape) {
    const bool ean8 = (shape.type & BAR_EAN8) != 0;
    if (shape.labels.empty() || !(ean8 || (shape.type & (BAR_EAN13 | BAR_UPCA | BAR_ISBN)))) return;
    const int quietLeft = frame.QuietBefore(shape);
    const int quietRight = frame.QuietAfter(shape);
    const auto byAlong = [](const SymbolShape::Label &a, const SymbolShape::Label &b) {
        return a.along < b.along;
    };
    const SymbolShape::Label first =
        *std::min_element(shape.labels.begin(), shape.labels.end(), byAlong);
    const SymbolShape::Label last =
        *std::max_element(shape.labels.begin(), shape.labels.end(), byAlong);
    if (ean8 && quietLeft > 0)
        shape.labels.push_back(
            {shape.leadingBlank - (quietLeft + 1) / 2, first.across, first.anchorTop, "<"});
    if (quietRight > 0)
        shape.labels.push_back(
            {shape.width - shape.trailingBlank + quietRight / 2, last.across, last.anchorTop, ">"});
}

}  // namespace

int BarsCentre(const SymbolShape &shape) {
    int left = shape.bars.front().left, right = shape.bars.front().right;
    for (const SymbolShape::Bar &bar : shape.bars) {
        left = std::min(left, bar.left);
        right = std::max(right, bar.right);
    }
    return (left + right) / 2;
}

void ArrangeTexts(const Frame &frame, SymbolShape &shape) {
    if (frame.retail) {
        if (frame.quietMarks) AddQuietMarks(frame, shape);
        // The row's band holds the digits' ink and, towards the bars, the
        // gap: a text on top has its ink from the band's top edge down, one
        // below has it up from the band's bottom edge.
        const int above = static_cast<int>(Scaled(frame.textHeight, kDigitInkAbove, 1000));
        const int below = static_cast<int>(Scaled(frame.textHeight, kDigitInkBelow, 1000));
        for (SymbolShape::Label &label : shape.labels) {
            label.across += label.anchorTop ? above : -below;
            label.onBaseline = true;
        }
        return;
    }
    if (frame.spreadText || shape.labels.size() < 2 || shape.bars.empty()) return;
    // One line, its texts in order, centred on the bars.
    SymbolShape::Label line = shape.labels.front();
    line.along = BarsCentre(shape);
    line.text.clear();
    for (const SymbolShape::Label &label : shape.labels) line.text += label.text;
    shape.labels.assign(1, std::move(line));
}

int LayOut(const SymbolShape &shape, const Frame &frame, Picture &picture) {
    const int64_t quietLeft = frame.QuietBefore(shape);
    const int64_t quietRight = frame.QuietAfter(shape);
    // The row's own blank counts towards its quiet zones.
    const int64_t before = std::max<int64_t>(0, quietLeft - shape.leadingBlank);
    const int64_t after = std::max<int64_t>(0, quietRight - shape.trailingBlank);
    const int64_t total = before + shape.width + after;
    if (shape.width < 1 || total < 1) return BAR_ERR_DRAW;

    // A bearer frame's sides stand outside the quiet zones.
    const int64_t side = frame.bearerFrame ? frame.bearer : 0;
    int64_t module = frame.module, along = frame.along;
    if (module > 0) {
        along = module * total + 2 * side;
        if (along > frame.Largest()) return BAR_ERR_OPTIONS;
    } else {
        module = (along - 2 * side) / total;
        if (module < 1) return BAR_ERR_DRAW;
    }
    const int64_t across = frame.across;
    if (!frame.vector && along * across > kMostPixels) return BAR_ERR_OPTIONS;
    std::vector<Cut> cuts;
    if (!Reduce(shape, module, frame.reduction, cuts)) return BAR_ERR_OPTIONS;

    const int64_t slack = along - module * total - 2 * side;
    int64_t offset = 0;
    if (frame.align == BAR_ALIGN_CENTER)
        offset = slack / 2;
    else if (frame.align == BAR_ALIGN_RIGHT)
        offset = slack;
    const int64_t start = offset + side + before * module;

    const bool turned = Turned(frame.orientation);
    picture.width = static_cast<int>(turned ? across : along);
    picture.height = static_cast<int>(turned ? along : across);
    picture.orientation = frame.orientation;
    picture.textHeight = frame.textHeight;
    picture.resolution = frame.resolution;
    picture.exact = frame.exact;
    const Turn turn{frame.orientation, static_cast<int>(along), static_cast<int>(across)};
    picture.bars.clear();
    picture.texts.clear();
    picture.bars.reserve(shape.bars.size());
    // Bearer bars go right above and below the bars: the bars move down by
    // one, what is below them by two.
    const int bearer = shape.bars.empty() ? 0 : frame.bearer;
    int barsTop = 0, barsBottom = 0;
    if (!shape.bars.empty()) {
        barsTop = shape.bars.front().top;
        barsBottom = shape.bars.front().bottom;
        for (const SymbolShape::Bar &bar : shape.bars) {
            barsTop = std::min(barsTop, bar.top);
            barsBottom = std::max(barsBottom, bar.bottom);
        }
    }
    const auto moved = [&](int v) {
        return v >= barsBottom ? v + 2 * bearer : v > barsTop ? v + bearer : v;
    };
    const auto add = [&](int64_t u0, int v0, int64_t u1, int v1) {
        // Across, the bars stay inside the picture whatever the row says.
        const int top = std::clamp(v0, 0, static_cast<int>(across));
        const int bottom = std::clamp(v1, 0, static_cast<int>(across));
        if (u1 <= u0 || bottom <= top) return;
        int x0, y0, x1, y1;
        turn.Map(static_cast<int>(u0), top, x0, y0);
        turn.Map(static_cast<int>(u1), bottom, x1, y1);
        picture.bars.push_back(
            {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)});
    };
    for (size_t i = 0; i < shape.bars.size(); ++i) {
        const SymbolShape::Bar &bar = shape.bars[i];
        const Cut cut = cuts.empty() ? Cut{} : cuts[i];
        add(start + bar.left * module + cut.leading, bar.top + bearer,
            start + bar.right * module - cut.trailing, bar.bottom + bearer);
    }
    if (bearer > 0) {
        const int64_t outerStart = offset, outerEnd = offset + 2 * side + module * total;
        add(outerStart, barsTop, outerEnd, barsTop + bearer);
        add(outerStart, barsBottom + bearer, outerEnd, barsBottom + 2 * bearer);
        if (side > 0) {
            add(outerStart, barsTop, outerStart + side, barsBottom + 2 * bearer);
            add(outerEnd - side, barsTop, outerEnd, barsBottom + 2 * bearer);
        }
    }
    picture.texts.reserve(shape.labels.size());
    for (const SymbolShape::Label &label : shape.labels) {
        int x, y;
        turn.Map(static_cast<int>(start + static_cast<int64_t>(label.along) * module),
                 moved(label.across), x, y);
        picture.texts.push_back({x, y, label.anchorTop, label.text, label.onBaseline});
    }
    return BAR_OK;
}

}  // namespace qmoutput
