#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>

#include "engine/context.h"
#include "engine/limits.h"

namespace {

using Matrix = std::array<int, 4>;

constexpr Matrix kRotate0{1, 0, 0, 1};
constexpr Matrix kRotate900{0, 1, -1, 0};
constexpr Matrix kRotate1800{-1, 0, 0, -1};
constexpr Matrix kRotate2700{0, -1, 1, 0};
constexpr Matrix kNoRotation{0, 0, 0, 0};

struct DeviceRect {
    int x0;
    int y0;
    int x1;
    int y1;
};

// Plain 32-bit sums suffice: see kBarMaxCoordinate. Each coordinate takes
// either the position along or the one across, never both; both corners
// share one look at the orientation.
inline DeviceRect MapRect(const BarContext *ctx, int a0, int b0, int a1, int b1) {
    const int x = ctx->xOrigin;
    const int y = ctx->yOrigin;
    const int along0 = a0 * ctx->nModule;
    const int along1 = a1 * ctx->nModule;
    switch (ctx->nOrientation) {
        case 0: return {x + along0, y + b0, x + along1, y + b1};
        case 900: return {x + b0, y - along0, x + b1, y - along1};
        case 1800: return {x - along0, y - b0, x - along1, y - b1};
        case 2700: return {x - b0, y + along0, x - b1, y + along1};
        default: return {x, y, x, y};
    }
}

// The bars of one row share their edges across: those are mapped once,
// and each bar adds only its positions along, a module at a time.
class BarRow {
public:
    BarRow(const BarContext *ctx, int across0, int across1)
        : dc_(ctx->pDC), edges_(MapRect(ctx, 0, across0, 0, across1)) {
        const DeviceRect unit = MapRect(ctx, 0, 0, 1, 0);
        dx_ = unit.x1 - unit.x0;
        dy_ = unit.y1 - unit.y0;
    }

    void Bar(int a0, int a1) const {
        dc_->pfnRectangle(dc_, edges_.x0 + a0 * dx_, edges_.y0 + a0 * dy_, edges_.x1 + a1 * dx_,
                          edges_.y1 + a1 * dy_);
    }

private:
    BarDC *dc_;
    DeviceRect edges_;
    int dx_;
    int dy_;
};

}  // namespace

const int *BarDirection(int orientation) {
    switch (orientation) {
        case 0: return kRotate0.data();
        case 900: return kRotate900.data();
        case 1800: return kRotate1800.data();
        case 2700: return kRotate2700.data();
        default: return kNoRotation.data();
    }
}

int BarQueryTextHeight(BarContext *ctx) {
    const int64_t height = std::llabs(int64_t{ctx->pDC->pfnGetTextHeight(ctx->pDC)});
    return static_cast<int>(std::min<int64_t>(height, kBarMaxTextHeight));
}

void BarRect(BarContext *ctx, int a0, int b0, int a1, int b1) {
    const DeviceRect r = MapRect(ctx, a0, b0, a1, b1);
    ctx->pDC->pfnRectangle(ctx->pDC, r.x0, r.y0, r.x1, r.y1);
}

void BarText(BarContext *ctx, int a, int b, const char *text, int count) {
    const DeviceRect p = MapRect(ctx, a, b, a, b);
    ctx->pDC->pfnTextOut(ctx->pDC, p.x0, p.y0, text, count);
}

unsigned BarSetTextAlign(BarContext *ctx, unsigned align) {
    return ctx->pDC->pfnSetTextAlign(ctx->pDC, align);
}

void BarTextLine(BarContext *ctx, unsigned align, int a, int b, const char *text, int count) {
    const unsigned previous = BarSetTextAlign(ctx, align);
    BarText(ctx, a, b, text, count);
    BarSetTextAlign(ctx, previous);
}

// Text reserves can outgrow a rectangle that is too low for them when no
// room was tested (text position none, but a symbology that draws a line of
// its own); such bars would turn inside out and land outside the target, so
// bars without height are left out, and the context says so.
int BarElement(BarContext *ctx, int width, int bar, int a) {
    const int top = ctx->nTopReserve;
    const int bottom = ctx->nHeight - ctx->nBottomReserve;
    if (bar != 0 && top < bottom)
        BarRect(ctx, a, top, a + width, bottom);
    else if (bar != 0)
        ctx->bBarLeftOut = true;
    return width;
}

int BarElements(BarContext *ctx, unsigned wide, int count, int a) {
    const int top = ctx->nTopReserve;
    const int bottom = ctx->nHeight - ctx->nBottomReserve;
    const int narrowWidth = ctx->nNarrow;
    const int wideWidth = ctx->nWide;
    int pos = a;
    if (top < bottom) {
        const BarRow row(ctx, top, bottom);
        for (int k = count - 1; k >= 0; k -= 2) {
            const int bar = ((wide >> k) & 1u) != 0 ? wideWidth : narrowWidth;
            row.Bar(pos, pos + bar);
            pos += bar;
            if (k > 0) pos += ((wide >> (k - 1)) & 1u) != 0 ? wideWidth : narrowWidth;
        }
    } else {
        // Every group starts with a bar.
        if (count > 0) ctx->bBarLeftOut = true;
        for (int k = count - 1; k >= 0; --k)
            pos += ((wide >> k) & 1u) != 0 ? wideWidth : narrowWidth;
    }
    return pos - a;
}

// Runs of set bits are found a run at a time rather than a module at a
// time; modules past the sixteenth are spaces.
int BarPattern(BarContext *ctx, uint16_t bits, int start, int count, int top, int inset) {
    const int across0 = top + ctx->nTopReserve;
    const int across1 = ctx->nHeight - ctx->nBottomReserve - inset;
    if (count <= 0) return count;
    uint32_t modules = uint32_t{bits} << 16;
    if (count < 16) modules &= ~0u << (32 - count);
    if (across0 >= across1) {
        if (modules != 0) ctx->bBarLeftOut = true;
        return count;
    }
    const BarRow row(ctx, across0, across1);
    int pos = start;
    while (modules != 0) {
        const int space = std::countl_zero(modules);
        modules <<= space;
        pos += space;
        // At most sixteen: the low half is clear.
        const int bar = std::countl_one(modules);
        row.Bar(pos, pos + bar);
        modules <<= bar;
        pos += bar;
    }
    return count;
}

void BarHumanText(BarContext *ctx, const char *text) {
    const int span = ctx->nSymbolLength / ctx->nModule - ctx->nCursor;
    const bool above = ctx->nTextPos == BAR_TEXT_ABOVE;
    // Below, the text stands one unit inside the bottom edge, not on it.
    const int across = above ? ctx->nTopReserve : ctx->nHeight - ctx->nBottomReserve - 1;
    const unsigned previous =
        BarSetTextAlign(ctx, above ? BAR_ALIGN_TOP_CENTER : BAR_ALIGN_BOTTOM_CENTER);
    const int height = ctx->nTextHeight;

    const int count = static_cast<int>(std::strlen(text));
    if (count > 0) {
        const int slot = span / count;
        if (slot >= 1) {
            // Slot starts at i * span / count share the span evenly.
            for (int i = 0; i < count; ++i) {
                const int along =
                    ctx->nCursor + static_cast<int>(int64_t{i} * span / count) + slot / 2;
                BarText(ctx, along, across, text + i, 1);
            }
        } else {
            BarText(ctx, ctx->nCursor + span / 2, across, text, count);
        }
    }

    if (ctx->nTextPos == BAR_TEXT_BELOW) ctx->nBottomReserve += height;
    if (ctx->nTextPos == BAR_TEXT_ABOVE) ctx->nTopReserve += height;
    BarSetTextAlign(ctx, previous);
}
