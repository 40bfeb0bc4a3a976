// Quiet zones, module size, alignment and orientation, worked out once
// for every output format.
#include "output/layout.h"

#include <algorithm>
#include <cstdint>

namespace qmoutput {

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

// A point of the symbol's frame (u along from the picture's start edge, v
// across from its top edge) in the picture, turned counter-clockwise.
struct Turn {
    int orientation, along, across;
    void Map(int u, int v, int &x, int &y) const {
        switch (orientation) {
            case 900: x = v, y = along - u; break;
            case 1800: x = along - u, y = across - v; break;
            case 2700: x = across - v, y = u; break;
            default: x = u, y = v; break;
        }
    }
};

}  // namespace

int PlanFrame(const BarPictureOptions &options, const BarParams &params, Frame &frame) {
    const int64_t resolution = options.nResolution;
    if (resolution < 1 || resolution > kLargestResolution) return BAR_ERR_OPTIONS;
    if (!ValidOrientation(params.nOrientation)) return BAR_ERR_OPTIONS;
    if (!ValidQuiet(options.nQuietLeft) || !ValidQuiet(options.nQuietRight)) return BAR_ERR_OPTIONS;
    if (options.nTextHeight < 0 || options.cxSize < 0 || options.cySize < 0) return BAR_ERR_OPTIONS;
    frame = Frame{};
    frame.resolution = static_cast<int>(resolution);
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
    int64_t across = 0;
    if (options.cxSize != 0 || options.cySize != 0) {
        const int64_t w = units(options.cxSize, kHundredthsPerInch);
        const int64_t h = units(options.cySize, kHundredthsPerInch);
        const int64_t along = turned ? h : w;
        across = turned ? w : h;
        if (along < 1 || along > kLargestSide) return BAR_ERR_OPTIONS;
        frame.along = static_cast<int>(along);
    } else {
        if (options.nModuleWidth < 1 || options.nHeight < 1) return BAR_ERR_OPTIONS;
        const int64_t module = units(options.nModuleWidth, kThousandthsPerInch);
        if (module > kLargestSide) return BAR_ERR_OPTIONS;
        frame.module = static_cast<int>(std::max<int64_t>(module, 1));
        across = units(options.nHeight, kHundredthsPerInch);
    }
    if (across < 1 || across > kLargestSide) return BAR_ERR_OPTIONS;
    frame.across = static_cast<int>(across);
    // By default a tenth of the symbol's height across, whichever way it runs.
    const int64_t text = options.nTextHeight > 0 ? units(options.nTextHeight, kHundredthsPerInch)
                                                 : (across + 5) / 10;
    if (text > kLargestSide) return BAR_ERR_OPTIONS;
    frame.textHeight = static_cast<int>(std::max<int64_t>(text, 1));
    return BAR_OK;
}

int LayOut(const SymbolShape &shape, const Frame &frame, Picture &picture) {
    const int64_t quietLeft =
        frame.quietLeft == BAR_QUIET_STANDARD ? shape.quietLeft : frame.quietLeft;
    const int64_t quietRight =
        frame.quietRight == BAR_QUIET_STANDARD ? shape.quietRight : frame.quietRight;
    // The row's own blank counts towards its quiet zones.
    const int64_t before = std::max<int64_t>(0, quietLeft - shape.leadingBlank);
    const int64_t after = std::max<int64_t>(0, quietRight - shape.trailingBlank);
    const int64_t total = before + shape.width + after;
    if (shape.width < 1 || total < 1) return BAR_ERR_DRAW;

    int64_t module = frame.module, along = frame.along;
    if (module > 0) {
        along = module * total;
        if (along > kLargestSide) return BAR_ERR_OPTIONS;
    } else {
        module = along / total;
        if (module < 1) return BAR_ERR_DRAW;
    }
    const int64_t across = frame.across;
    if (along * across > kMostPixels) return BAR_ERR_OPTIONS;

    const int64_t slack = along - module * total;
    int64_t offset = 0;
    if (frame.align == BAR_ALIGN_CENTER)
        offset = slack / 2;
    else if (frame.align == BAR_ALIGN_RIGHT)
        offset = slack;
    const int64_t start = offset + before * module;

    const bool turned = Turned(frame.orientation);
    picture.width = static_cast<int>(turned ? across : along);
    picture.height = static_cast<int>(turned ? along : across);
    picture.orientation = frame.orientation;
    picture.textHeight = frame.textHeight;
    picture.resolution = frame.resolution;
    const Turn turn{frame.orientation, static_cast<int>(along), static_cast<int>(across)};
    picture.bars.clear();
    picture.texts.clear();
    picture.bars.reserve(shape.bars.size());
    for (const SymbolShape::Bar &bar : shape.bars) {
        // Across, the bars stay inside the picture whatever the row says.
        const int top = std::clamp(bar.top, 0, static_cast<int>(across));
        const int bottom = std::clamp(bar.bottom, 0, static_cast<int>(across));
        if (bar.right <= bar.left || bottom <= top) continue;
        int x0, y0, x1, y1;
        turn.Map(static_cast<int>(start + bar.left * module), top, x0, y0);
        turn.Map(static_cast<int>(start + bar.right * module), bottom, x1, y1);
        picture.bars.push_back(
            {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)});
    }
    picture.texts.reserve(shape.labels.size());
    for (const SymbolShape::Label &label : shape.labels) {
        int x, y;
        turn.Map(static_cast<int>(start + static_cast<int64_t>(label.along) * module), label.across,
                 x, y);
        picture.texts.push_back({x, y, label.anchorTop, label.text});
    }
    return BAR_OK;
}

}  // namespace qmoutput
