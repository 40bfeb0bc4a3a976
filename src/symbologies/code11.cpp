// Code 11: every character is five elements, bar first, followed by a
// narrow space; the same character opens and closes the symbol.
#include "symbologies/code11.h"

#include <array>
#include <cstring>
#include <string_view>

#include "engine/context.h"

namespace {

// A character's value is its position here.
constexpr std::string_view Code11Charset = "0123456789-";

struct Code11Pattern {
    uint8_t bits;  // bits 7 to 3 the five elements, 1 for wide; bit 2 the space after
    uint8_t wide;  // how many of them are wide
};

// USS Code 11, character table.
constexpr std::array<Code11Pattern, 11> Code11PatternTable{{
    {0b00001'000, 1},  // 0
    {0b10001'000, 2},  // 1
    {0b01001'000, 2},  // 2
    {0b11000'000, 2},  // 3
    {0b00101'000, 2},  // 4
    {0b10100'000, 2},  // 5
    {0b01100'000, 2},  // 6
    {0b00011'000, 2},  // 7
    {0b10010'000, 2},  // 8
    {0b10000'000, 1},  // 9
    {0b00100'000, 1},  // -
}};

// USS Code 11, start/stop character.
constexpr Code11Pattern kStartStop{0b00110'000, 2};

constexpr int kElements = 6;  // five of the character and the space after it

const Code11Pattern &PatternOf(char c) { return Code11PatternTable[Code11Charset.find(c)]; }

void Code11DrawChar(BarContext *ctx, uint8_t bits) {
    ctx->nCursor += BarElements(ctx, bits >> (8 - kElements), kElements, ctx->nCursor);
}

// Weights 1, 2, ..., cycle from the rightmost character, then again from 1.
void Code11CheckChar(char *text, int cycle) {
    const size_t length = std::strlen(text);
    int sum = 0;
    for (size_t i = 0; i < length; ++i) {
        const int weight = static_cast<int>((length - 1 - i) % static_cast<size_t>(cycle)) + 1;
        sum += weight * static_cast<int>(Code11Charset.find(text[i]));
    }
    text[length] = Code11Charset[static_cast<size_t>(sum % 11)];
    text[length + 1] = '\0';
}

}  // namespace

int Code11Check(const char *text, uint32_t /*type*/, int /*bAddCheck*/) {
    if (text == nullptr) return 0;
    for (const char *c = text; *c != '\0'; ++c) {
        if (Code11Charset.find(*c) == std::string_view::npos) return 0;
    }
    return 1;
}

void Code11AppendCheck(char *text) {
    Code11CheckChar(text, 10);
    Code11CheckChar(text, 9);
}

int Code11Draw(BarContext *ctx, const char *text) {
    if (!BarWideIsWider(ctx)) return 0;
    Code11DrawChar(ctx, kStartStop.bits);
    for (const char *c = text; *c != '\0'; ++c) Code11DrawChar(ctx, PatternOf(*c).bits);
    Code11DrawChar(ctx, kStartStop.bits);
    return 1;
}
