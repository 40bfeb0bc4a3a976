// Codabar: every character is seven elements, bar first, followed by a
// narrow space. Letters may come in either case; only the upper-case form
// is encoded, while the text shown stays as the caller wrote it.
#include "symbologies/codabar.h"

#include <array>
#include <bit>
#include <cstring>
#include <string_view>

#include "engine/context.h"

namespace {

// A character's value is its position here.
constexpr std::string_view CodabarCharset = "0123456789-$:/.+ABCD";

// AIM USS-Codabar, character table: bits 15 to 9 are the seven elements,
// bar first, 1 for wide; bit 8 is the narrow space after the character.
constexpr std::array<uint16_t, 20> CodabarPatternTable{
    0b0000011'0'00000000,  // 0
    0b0000110'0'00000000,  // 1
    0b0001001'0'00000000,  // 2
    0b1100000'0'00000000,  // 3
    0b0010010'0'00000000,  // 4
    0b1000010'0'00000000,  // 5
    0b0100001'0'00000000,  // 6
    0b0100100'0'00000000,  // 7
    0b0110000'0'00000000,  // 8
    0b1001000'0'00000000,  // 9
    0b0001100'0'00000000,  // -
    0b0011000'0'00000000,  // $
    0b1000101'0'00000000,  // :
    0b1010001'0'00000000,  // /
    0b1010100'0'00000000,  // .
    0b0010101'0'00000000,  // +
    0b0011010'0'00000000,  // A
    0b0101001'0'00000000,  // B
    0b0001011'0'00000000,  // C
    0b0001110'0'00000000,  // D
};

constexpr int kElements = 8;  // seven of the character and the space after it

constexpr uint8_t kNotCodabar = 0xFF;

// The value of every byte: the letters in either case, kNotCodabar for
// bytes outside the character set.
constexpr std::array<uint8_t, 256> CodabarValueTable = [] {
    std::array<uint8_t, 256> table{};
    table.fill(kNotCodabar);
    for (size_t value = 0; value < CodabarCharset.size(); ++value) {
        const auto c = static_cast<unsigned char>(CodabarCharset[value]);
        table[c] = static_cast<uint8_t>(value);
        if (c >= 'A' && c <= 'Z') table[c - 'A' + 'a'] = static_cast<uint8_t>(value);
    }
    return table;
}();

// The start and stop letters follow the sixteen data characters.
constexpr unsigned kFirstStartStop = 16;

unsigned Value(char c) { return CodabarValueTable[static_cast<unsigned char>(c)]; }

bool IsCodabar(char c) { return Value(c) != kNotCodabar; }

bool IsStartStop(char c) { return IsCodabar(c) && Value(c) >= kFirstStartStop; }

// The pattern of a character of an accepted text.
unsigned PatternOf(char c) { return CodabarPatternTable[Value(c)]; }

}  // namespace

int CodabarCheck(const char *text, uint32_t /*type*/, int /*bAddCheck*/) {
    if (text == nullptr) return 0;
    const size_t length = std::strlen(text);
    if (length < 3) return 0;
    if (!IsStartStop(text[0]) || !IsStartStop(text[length - 1])) return 0;
    for (size_t i = 0; i < length; ++i) {
        if (!IsCodabar(text[i])) return 0;
        if (i != 0 && i != length - 1 && IsStartStop(text[i])) return 0;
    }
    return 1;
}

// Modulo 16 over every character, start and stop included; the check
// character goes in front of the stop character.
void CodabarAppendCheck(char *text) {
    const size_t length = std::strlen(text);
    size_t sum = 0;
    for (size_t i = 0; i < length; ++i) sum += Value(text[i]);
    const char check = CodabarCharset[(16 - sum % 16) % 16];
    text[length + 1] = '\0';
    text[length] = text[length - 1];
    text[length - 1] = check;
}

int CodabarDraw(BarContext *ctx, const char *text) {
    if (!BarWideIsWider(ctx)) return 0;
    for (const char *c = text; *c != '\0'; ++c)
        ctx->nCursor +=
            BarElements(ctx, PatternOf(*c) >> (16 - kElements), kElements, ctx->nCursor);
    return 1;
}
