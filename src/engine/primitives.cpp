#include <algorithm>
#include <array>
#include <climits>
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

struct DevicePoint {
    int x;
    int y;
};

int Saturate(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

// Within the engine's limits every position fits; the 64-bit sums only make
// sure that a symbology's stray position can never overflow.
DevicePoint MapPoint(const BarContext *ctx, int a, int b) {
    const int *m = BarDirection(ctx->nOrientation);
    const int64_t along = int64_t{a} * ctx->nModule;
    return {Saturate(ctx->xOrigin + along * m[0] + int64_t{b} * m[1]),
            Saturate(ctx->yOrigin + along * m[2] + int64_t{b} * m[3])};
}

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
    const DevicePoint p0 = MapPoint(ctx, a0, b0);
    const DevicePoint p1 = MapPoint(ctx, a1, b1);
    ctx->pDC->pfnRectangle(ctx->pDC, p0.x, p0.y, p1.x, p1.y);
}

void BarText(BarContext *ctx, int a, int b, const char *text, int count) {
    const DevicePoint p = MapPoint(ctx, a, b);
    ctx->pDC->pfnTextOut(ctx->pDC, p.x, p.y, text, count);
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
// bars without height are left out.
int BarElement(BarContext *ctx, int width, int bar, int a) {
    const int top = ctx->nTopReserve;
    const int bottom = ctx->nHeight - ctx->nBottomReserve;
    if (bar != 0 && top < bottom) BarRect(ctx, a, top, a + width, bottom);
    return width;
}

int BarPattern(BarContext *ctx, uint16_t bits, int start, int count, int top, int inset) {
    const int across0 = top + ctx->nTopReserve;
    const int across1 = ctx->nHeight - ctx->nBottomReserve - inset;
    if (across0 >= across1) return count;
    int run = start;
    int pos = start;
    unsigned pattern = bits;
    for (int i = 0; i < count; ++i) {
        if ((pattern & 0x8000u) != 0) {
            ++pos;
        } else {
            if (run != pos) BarRect(ctx, run, across0, pos, across1);
            ++pos;
            run = pos;
        }
        pattern = (pattern << 1) & 0xFFFFu;
    }
    if (run != pos) BarRect(ctx, run, across0, pos, across1);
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
