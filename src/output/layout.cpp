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

// GS1 General Specifications: the EAN/UPC digits 2.75 mm high at the
// nominal module of 0.33 mm, scaling with the module.
constexpr double kNominalModuleMm = 0.33;
constexpr double kDigitsMm = 2.75;
constexpr int64_t kMicronsPerInch = 25400;

int64_t Rounded(double value) { return static_cast<int64_t>(value + 0.5); }

// The standard bars' length across for the symbol, in device units.
int64_t StandardBars(const SymbolShape &shape, const Frame &frame) {
    const BarStandardHeight &standard = shape.standard;
    const auto physical = [&](int64_t microns) {
        return Scaled(microns, frame.resolution, kMicronsPerInch);
    };
    switch (standard.kind) {
        case BarStandardHeight::Kind::kModules:
            return Rounded(frame.exactModule * standard.value / 1e6);
        case BarStandardHeight::Kind::kLength:
        case BarStandardHeight::Kind::kWhole: return physical(standard.value);
        case BarStandardHeight::Kind::kShareOfLength: break;
    }
    const int length = shape.width - shape.leadingBlank - shape.trailingBlank;
    return std::max(Rounded(frame.exactModule * length * standard.value / 100),
                    physical(standard.leastMicrons));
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
    // A module between the bars and the text's ink; in a picture of a given
    // size, whose module is not known yet, a tenth of the em (GS1's digits
    // are 10.6 modules' em).
    const int64_t gap = std::max<int64_t>(
        frame.module > 0 ? int64_t{kTextGapModules} * frame.module : (frame.textHeight + 5) / 10,
        1);
    frame.textGap = static_cast<int>(std::min<int64_t>(gap, frame.Largest()));
    int64_t band = Scaled(frame.textHeight, kLineThousandths, 1000) + gap;
    if (frame.retail) {
        // The digits' ink, a unit more for the rounding of its edges to
        // pixels, and the gap; room for the guard bars' descent too.
        const int64_t ink = Scaled(frame.textHeight, kDigitInkBelow + kDigitInkAbove, 1000) + 1;
        band = std::max<int64_t>(ink + gap, int64_t{kGuardDescentModules} * frame.module);
    }
    frame.textBand = static_cast<int>(std::min<int64_t>(band, frame.Largest()));
    return BAR_OK;
}

int StandardAcross(const SymbolShape &banded, int probeAcross, Frame &frame) {
    if (!frame.standardAcross) return BAR_OK;
    int64_t across = 0;
    if (banded.standard.kind == BarStandardHeight::Kind::kWhole) {
        across = StandardBars(banded, frame);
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

// The quiet-zone marks of GS1: ">" in the quiet zone after EAN-13, ISBN
// and UPC-A's add-on (after the add-on when there is one), and "<" before
// and ">" after EAN-8, each centred in its quiet zone at the level of the
// digit beside it. None in a quiet zone of no width, nor after UPC-A
// alone, whose check digit stands there.
void AddQuietMarks(const Frame &frame, SymbolShape &shape) {
    const bool ean8 = (shape.type & BAR_EAN8) != 0;
    if (shape.labels.empty() || shape.type == BAR_UPCA ||
        !(ean8 || (shape.type & (BAR_EAN13 | BAR_UPCA | BAR_ISBN))))
        return;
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

namespace {

// Modules [from, to) of a symbol as its row lays it out.
struct Span {
    int from, to;
};

// GS1's figure of an EAN/UPC main symbol in the modules its row draws it
// on (from the symbol's start, margins included): where its main part
// ends, the bars that descend below the data bars (the guards, and UPC-A's
// first and last symbol characters: ten long bars), and how much of the
// row's margins for the outer digits is beyond GS1's quiet zones.
struct RetailFigure {
    uint32_t type;
    int end;  // the module after the main part's margin
    Span longBars[3];
    int trimBefore, trimAfter;  // modules of the row's margins left out
    // The first and last digits small, outside the bars: their middles'
    // modules off the guards before and after (0: the digits as the row
    // has them).
    int outerBefore, outerAfter;
    int rowDigitOffset[2];  // where the row puts a digit in its character: left, right half
};

// GS1 General Specifications: EAN-13 and EAN-8 with their guards long,
// UPC-A with the bars of its first and last characters too; UPC-A's quiet
// zones 9X either side, UPC-E's 9X and 7X, where their rows keep 11. UPC's
// outer digits stand in those quiet zones, their middles 5 modules off the
// guards (UPC-E's check digit 4, in its 7).
constexpr RetailFigure kRetailFigures[] = {
    {BAR_EAN13, 106, {{11, 14}, {56, 61}, {103, 106}}, 0, 0, 0, 0, {3, 3}},
    {BAR_ISBN, 106, {{11, 14}, {56, 61}, {103, 106}}, 0, 0, 0, 0, {3, 3}},
    {BAR_EAN8, 67, {{0, 3}, {31, 36}, {64, 67}}, 0, 0, 0, 0, {4, 4}},
    {BAR_UPCA, 117, {{11, 21}, {56, 61}, {96, 106}}, 2, 2, 5, 5, {1, 9}},
    {BAR_UPCE, 73, {{11, 14}, {56, 62}, {0, 0}}, 2, 4, 5, 4, {4, 4}},
};

// A digit's middle in its character of 7 modules: 3 and a half in.
constexpr int kDigitInCharacter = 3;

const RetailFigure *FigureOf(uint32_t type) {
    for (const RetailFigure &figure : kRetailFigures)
        if (type & figure.type) return &figure;
    return nullptr;
}

bool Long(const RetailFigure &figure, const SymbolShape::Bar &bar) {
    for (const Span &span : figure.longBars)
        if (bar.left >= span.from && bar.right <= span.to && span.from < span.to) return true;
    return false;
}

// Marks the main symbol's long bars and the side they descend on, and
// trims UPC's margins, moving its outer digits into the quiet zones.
void FigureRetail(SymbolShape &shape) {
    const RetailFigure *figure = FigureOf(shape.type);
    if (figure == nullptr || shape.bars.empty()) return;
    // The data bars' edges, and the long bars' as the row draws them (the
    // guards beyond the data bars on the digits' side).
    int dataTop = INT32_MIN, dataBottom = INT32_MAX, longTop = INT32_MAX, longBottom = INT32_MIN;
    for (const SymbolShape::Bar &bar : shape.bars) {
        if (bar.left >= figure->end) continue;
        if (Long(*figure, bar)) {
            longTop = std::min(longTop, bar.top);
            longBottom = std::max(longBottom, bar.bottom);
        } else {
            dataTop = std::max(dataTop, bar.top);
            dataBottom = std::min(dataBottom, bar.bottom);
        }
    }
    if (dataTop != INT32_MIN && longBottom > dataBottom) {
        shape.descentSide = 1;
        shape.dataEdge = dataBottom;
    } else if (dataTop != INT32_MIN && longTop < dataTop) {
        shape.descentSide = -1;
        shape.dataEdge = dataTop;
    }
    if (shape.descentSide != 0)
        for (SymbolShape::Bar &bar : shape.bars)
            bar.descends = bar.left < figure->end && Long(*figure, bar);
    if (figure->outerBefore == 0) return;
    // The outer digits: the main part's first and last, beside the first
    // guard's start and the last guard's end.
    int guardsEnd = 0;
    for (const Span &span : figure->longBars) guardsEnd = std::max(guardsEnd, span.to);
    SymbolShape::Label *first = nullptr, *last = nullptr;
    for (SymbolShape::Label &label : shape.labels) {
        if (label.along >= figure->end || label.text.size() != 1) continue;
        if (first == nullptr || label.along < first->along) first = &label;
        if (last == nullptr || label.along > last->along) last = &label;
    }
    const bool addon = shape.width > figure->end;
    if (first != nullptr && last != first) {
        first->outer = last->outer = true;
        first->along = figure->longBars[0].from - figure->outerBefore;
        last->along = guardsEnd + figure->outerAfter;
    }
    // The other digits centred under their symbol characters, as GS1's
    // figures have them (the rows put them a module or more off centre:
    // UPC-A's right half 9 modules into its characters, against the long
    // bar of the last).
    for (SymbolShape::Label &label : shape.labels) {
        if (label.outer || label.text.size() != 1 || label.along < figure->longBars[0].to ||
            label.along >= figure->end)
            continue;
        const bool right = label.along >= figure->longBars[1].from;
        label.along += kDigitInCharacter - figure->rowDigitOffset[right ? 1 : 0];
        label.halfAlong = true;
    }
    const int before = std::min(figure->trimBefore, shape.leadingBlank);
    const int after = addon ? 0 : std::min(figure->trimAfter, shape.trailingBlank);
    for (SymbolShape::Bar &bar : shape.bars) bar.left -= before, bar.right -= before;
    for (SymbolShape::Label &label : shape.labels) label.along -= before;
    shape.width -= before + after;
    shape.leadingBlank -= before;
    shape.trailingBlank -= after;
}

}  // namespace

void ArrangeTexts(const Frame &frame, SymbolShape &shape) {
    if (frame.retail) {
        FigureRetail(shape);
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
    // A text below the bars hangs the gap below them (the row has its
    // bottom on the band's): its ink clear of the bars whatever its face's
    // ascent, its descent within the band.
    for (SymbolShape::Label &label : shape.labels) {
        if (label.anchorTop) continue;
        label.across += frame.textGap - frame.textBand;
        label.anchorTop = true;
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
    // GS1's long bars 5X beyond the data bars, whatever the row drew.
    const int64_t descent = int64_t{kGuardDescentModules} * module;
    const auto extent = [&](const SymbolShape::Bar &bar) {
        std::pair<int, int> ends{bar.top, bar.bottom};
        if (!bar.descends) return ends;
        if (shape.descentSide > 0)
            ends.second = static_cast<int>(std::min<int64_t>(shape.dataEdge + descent, INT32_MAX));
        else
            ends.first = static_cast<int>(std::max<int64_t>(shape.dataEdge - descent, INT32_MIN));
        return ends;
    };
    int barsTop = 0, barsBottom = 0;
    if (!shape.bars.empty()) {
        barsTop = extent(shape.bars.front()).first;
        barsBottom = extent(shape.bars.front()).second;
        for (const SymbolShape::Bar &bar : shape.bars) {
            barsTop = std::min(barsTop, extent(bar).first);
            barsBottom = std::max(barsBottom, extent(bar).second);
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
        const auto [top, bottom] = extent(bar);
        add(start + bar.left * module + cut.leading, top + bearer,
            start + bar.right * module - cut.trailing, bottom + bearer);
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
    // UPC's outer digits at most four modules wide.
    const int outerEm = static_cast<int>(std::clamp<int64_t>(
        kOuterDigitModules * module * 1000 / kDigitAdvance, 1, frame.textHeight));
    for (const SymbolShape::Label &label : shape.labels) {
        int x, y;
        turn.Map(static_cast<int>(start + static_cast<int64_t>(label.along) * module +
                                  (label.halfAlong ? module / 2 : 0)),
                 moved(label.across), x, y);
        picture.texts.push_back(
            {x, y, label.anchorTop, label.text, label.onBaseline, label.outer ? outerEm : 0});
    }
    return BAR_OK;
}

}  // namespace qmoutput
