// 2 of 5 interleaved, industrial and matrix: every digit is five elements,
// two of them wide. Industrial puts all five in bars, matrix alternates bars
// and spaces, interleaved puts one digit in the bars and the next in the
// spaces between them.
#include "symbologies/two_of_five.h"

#include <array>
#include <cstring>

#include "engine/chars.h"
#include "engine/context.h"

namespace {

// The standard 2 of 5 digit table: element weights 1, 2, 4, 7 and parity;
// the two wide elements add up to the digit, 11 standing for 0. First
// element in the most significant of five bits, 1 for wide.
constexpr std::array<uint8_t, 10> TwoOfFiveDigitTable{
    0b00110,  // 0
    0b10001,  // 1
    0b01001,  // 2
    0b11000,  // 3
    0b00101,  // 4
    0b10100,  // 5
    0b01100,  // 6
    0b00011,  // 7
    0b10010,  // 8
    0b01010,  // 9
};

// A digit's five elements as every other one of ten, the first in bit 8:
// shifted left once they are the bars of a pair, as they are the spaces.
constexpr std::array<uint16_t, 10> TwoOfFiveSpreadTable = [] {
    std::array<uint16_t, 10> table{};
    for (size_t digit = 0; digit < table.size(); ++digit) {
        for (int k = 0; k < 5; ++k) {
            if (((TwoOfFiveDigitTable[digit] >> (4 - k)) & 1u) != 0)
                table[digit] = static_cast<uint16_t>(table[digit] | (1u << (8 - 2 * k)));
        }
    }
    return table;
}();

unsigned Spread(char digit) {
    return TwoOfFiveSpreadTable[static_cast<size_t>(BarDigitValue(digit))];
}

}  // namespace

int Interleaved25Check(const char *text, uint32_t /*type*/, int bAddCheck) {
    if (!BarIsDigits(text)) return 0;
    const size_t length = std::strlen(text) + (bAddCheck != 0 ? 1 : 0);
    return length % 2 == 0 ? 1 : 0;
}

// Modulo 10 with the weight 3 on the rightmost digit, alternating 3 and 1
// leftwards: the rule readers verify. For odd lengths this is the same as
// weighting from the left; for even lengths only this one reads.
void TwoOfFiveAppendCheck(char *text) {
    const size_t length = std::strlen(text);
    int sum = 0;
    for (size_t i = 0; i < length; ++i) {
        const int weight = (length - i) % 2 == 1 ? 3 : 1;
        sum += weight * BarDigitValue(text[i]);
    }
    const int check = (10 - sum % 10) % 10;
    text[length] = static_cast<char>('0' + check);
    text[length + 1] = '\0';
}

int Interleaved25Draw(BarContext *ctx, const char *text) {
    if (!BarWideIsWider(ctx)) return 0;
    ctx->nCursor += BarElements(ctx, 0b0000, 4, ctx->nCursor);
    for (const char *pair = text; pair[0] != '\0' && pair[1] != '\0'; pair += 2)
        ctx->nCursor += BarElements(ctx, Spread(pair[0]) << 1 | Spread(pair[1]), 10, ctx->nCursor);
    ctx->nCursor += BarElements(ctx, 0b100, 3, ctx->nCursor);
    return 1;
}

// Every space is narrow.
int Industrial25Draw(BarContext *ctx, const char *text) {
    if (!BarWideIsWider(ctx)) return 0;
    ctx->nCursor += BarElements(ctx, 0b101000, 6, ctx->nCursor);
    for (const char *digit = text; *digit != '\0'; ++digit)
        ctx->nCursor += BarElements(ctx, Spread(*digit) << 1, 10, ctx->nCursor);
    ctx->nCursor += BarElements(ctx, 0b100010, 6, ctx->nCursor);
    // The stop's last space is no part of the symbol.
    BarEndSymbol(ctx, ctx->nCursor - ctx->nNarrow);
    return 1;
}

// A digit's five elements, bar first, then a narrow space.
int Matrix25Draw(BarContext *ctx, const char *text) {
    if (!BarWideIsWider(ctx)) return 0;
    // Start and stop begin with a wide bar that touches the wide bar of the
    // guard pattern, so both open with one bar twice the wide width.
    auto guard = [ctx] {
        ctx->nCursor += BarElements(ctx, 0b1, 1, ctx->nCursor);
        ctx->nCursor += BarElements(ctx, 0b100000, 6, ctx->nCursor);
    };
    guard();
    for (const char *digit = text; *digit != '\0'; ++digit) {
        const unsigned wide = TwoOfFiveDigitTable[static_cast<size_t>(BarDigitValue(*digit))];
        ctx->nCursor += BarElements(ctx, wide << 1, 6, ctx->nCursor);
    }
    guard();
    // The stop's last space is no part of the symbol.
    BarEndSymbol(ctx, ctx->nCursor - ctx->nNarrow);
    return 1;
}
