// Postnet and RM4SCC. Both take the bar heights from the room left between
// the text reserves, so that the bars shrink when the host asks for text.
#include "symbologies/postal.h"

#include <array>
#include <cstring>

#include "engine/chars.h"
#include "engine/context.h"

namespace {

// USPS POSTNET, digit table: five bars, the first in bit 4,
// 1 for a full bar and 0 for a half bar.
constexpr std::array<uint8_t, 10> PostnetDigitTable{
    0b11000,  // 0
    0b00011,  // 1
    0b00101,  // 2
    0b00110,  // 3
    0b01001,  // 4
    0b01010,  // 5
    0b01100,  // 6
    0b10001,  // 7
    0b10010,  // 8
    0b10100,  // 9
};

// Royal Mail RM4SCC, character table: a character's row picks which of
// its four bars rise (first bar in bit 3), its column which descend.
constexpr std::array<uint8_t, 6> Rm4sccHalfTable{0b0011, 0b0101, 0b0110, 0b1001, 0b1010, 0b1100};

constexpr int kRm4sccMaxText = 255;

Across Room(const BarContext *ctx) { return ctx->nHeight - ctx->nTopReserve - ctx->nBottomReserve; }

// Where a postal symbol's bars start and end across, worked out once for
// all its bars.
struct PostalEdges {
    Across top, middle, bottom;  // Postnet: full top, half top, base
    Across tracker0, tracker1;   // RM4SCC: the tracker's edges
};

// Half bars stand on the full bars' base line. Without room for half a
// bar no bar has height, and none is drawn.
PostalEdges PostnetEdges(const BarContext *ctx) {
    const Across half = Room(ctx) / 2;
    return {ctx->nTopReserve, ctx->nTopReserve + half, ctx->nTopReserve + 2 * half, 0, 0};
}

void PostnetBars(BarContext *ctx, const PostalEdges &edges, unsigned bits, int count) {
    for (int k = count - 1; k >= 0; --k) {
        const Across top = ((bits >> k) & 1u) != 0 ? edges.top : edges.middle;
        BarTallRect(ctx, ctx->nCursor, top, ctx->nCursor + ctx->nNarrow, edges.bottom);
        ctx->nCursor += ctx->nWide;
    }
}

int PostnetCheckDigit(const char *digits, size_t count) {
    int sum = 0;
    for (size_t i = 0; i < count; ++i) sum += BarDigitValue(digits[i]);
    return (10 - sum % 10) % 10;
}

// The postal standard requires the correction digit, and the caller can
// never supply it (the check accepts 5, 9 or 11 digits only): when it was
// not appended, it is still encoded. The texts accepted have an odd count
// of digits, so an even count means the digit is there.
bool LacksCheckDigit(size_t length) { return length % 2 == 1; }

// Fifths of the room, the rest shared out above and below. Without room
// for a fifth no bar has height, and none is drawn.
PostalEdges Rm4sccEdges(const BarContext *ctx) {
    const Across room = Room(ctx);
    const Across fifth = room / 5;
    const Across top = ctx->nTopReserve + (room % fifth) / 2;
    return {top, 0, top + 5 * fifth, top + 2 * fifth, top + 3 * fifth};
}

void Rm4sccBars(BarContext *ctx, const PostalEdges &edges, unsigned ascenders, unsigned descenders,
                int count) {
    for (int k = count - 1; k >= 0; --k) {
        const Across b0 = ((ascenders >> k) & 1u) != 0 ? edges.top : edges.tracker0;
        const Across b1 = ((descenders >> k) & 1u) != 0 ? edges.bottom : edges.tracker1;
        BarTallRect(ctx, ctx->nCursor, b0, ctx->nCursor + 1, b1);
        ctx->nCursor += 2;
    }
}

int Rm4sccValue(char c) { return c <= '9' ? c - '0' : c - 'A' + 10; }

char Rm4sccChar(int value) {
    return static_cast<char>(value < 10 ? '0' + value : 'A' + value - 10);
}

}  // namespace

int PostnetCheck(const char *text, uint32_t /*type*/, int /*bAddCheck*/) {
    if (text == nullptr) return 0;
    size_t length = 0;
    for (const char *c = text; *c != '\0'; ++c) {
        if (!BarIsDigit(*c) || ++length > 11) return 0;
    }
    return length == 5 || length == 9 || length == 11 ? 1 : 0;
}

void PostnetAppendCheck(char *text) {
    const size_t length = std::strlen(text);
    text[length] = static_cast<char>('0' + PostnetCheckDigit(text, length));
    text[length + 1] = '\0';
}

// The bars are nNarrow wide at a pitch of nWide: without a wider pitch
// they would touch, and the symbol would be one black band.
int PostnetDraw(BarContext *ctx, const char *text) {
    if (!BarWideIsWider(ctx)) return 0;
    const size_t length = std::strlen(text);
    const PostalEdges edges = PostnetEdges(ctx);
    PostnetBars(ctx, edges, 1, 1);
    for (size_t i = 0; i < length; ++i) {
        PostnetBars(ctx, edges, PostnetDigitTable[static_cast<size_t>(BarDigitValue(text[i]))], 5);
    }
    if (LacksCheckDigit(length)) {
        PostnetBars(ctx, edges,
                    PostnetDigitTable[static_cast<size_t>(PostnetCheckDigit(text, length))], 5);
    }
    PostnetBars(ctx, edges, 1, 1);
    // The symbol ends with its last bar, not its pitch.
    BarEndSymbol(ctx, ctx->nCursor - ctx->nWide + ctx->nNarrow);
    return 1;
}

int Rm4sccCheck(const char *text, uint32_t /*type*/, int /*bAddCheck*/) {
    if (text == nullptr) return 0;
    int length = 0;
    for (const char *c = text; *c != '\0'; ++c) {
        const bool valid = BarIsDigit(*c) || (*c >= 'A' && *c <= 'Z');
        if (!valid || ++length > kRm4sccMaxText) return 0;
    }
    return 1;
}

// Row and column sums taken modulo 6, a sum of 0 counting like 6.
void Rm4sccAppendCheck(char *text) {
    const size_t length = std::strlen(text);
    int rows = 0;
    int columns = 0;
    for (size_t i = 0; i < length; ++i) {
        const int value = Rm4sccValue(text[i]);
        rows += value / 6 + 1;
        columns += value % 6 + 1;
    }
    const int row = ((rows - 1) % 6 + 6) % 6;
    const int column = ((columns - 1) % 6 + 6) % 6;
    text[length] = Rm4sccChar(6 * row + column);
    text[length + 1] = '\0';
}

int Rm4sccDraw(BarContext *ctx, const char *text) {
    const PostalEdges edges = Rm4sccEdges(ctx);
    Rm4sccBars(ctx, edges, 1, 0, 1);
    for (const char *c = text; *c != '\0'; ++c) {
        const int value = Rm4sccValue(*c);
        Rm4sccBars(ctx, edges, Rm4sccHalfTable[static_cast<size_t>(value / 6)],
                   Rm4sccHalfTable[static_cast<size_t>(value % 6)], 4);
    }
    Rm4sccBars(ctx, edges, 1, 1, 1);
    // The symbol ends with the stop bar, not the space of its pitch.
    BarEndSymbol(ctx, ctx->nCursor - 1);
    return 1;
}
