// Code 39: every character is nine elements, three of them wide, with a
// narrow gap between characters and '*' at both ends. The full-ASCII form
// rewrites other characters as shift pairs; PZN is Code 39 of the number.
#include "symbologies/code39.h"

#include <array>
#include <cstring>

#include "engine/chars.h"
#include "engine/context.h"

namespace {

// ISO/IEC 16388, table 1: the nine elements of each character from ' '
// (0x20) to 'Z', first element (a bar) in bit 8, a set bit wide. Characters
// Code 39 lacks hold 0; '*' is the start and stop character.
// clang-format off
constexpr std::array<uint16_t, 59> Code39PatternTable{
//  ' '    '!'    '"'    '#'    '$'    '%'    '&'    '\''
    0x0C4, 0,     0,     0,     0x0A8, 0x02A, 0,     0,
//  '('    ')'    '*'    '+'    ','    '-'    '.'    '/'
    0,     0,     0x094, 0x08A, 0,     0x085, 0x184, 0x0A2,
//  '0'    '1'    '2'    '3'    '4'    '5'    '6'    '7'
    0x034, 0x121, 0x061, 0x160, 0x031, 0x130, 0x070, 0x025,
//  '8'    '9'    ':'    ';'    '<'    '='    '>'    '?'
    0x124, 0x064, 0,     0,     0,     0,     0,     0,
//  '@'    'A'    'B'    'C'    'D'    'E'    'F'    'G'
    0,     0x109, 0x049, 0x148, 0x019, 0x118, 0x058, 0x00D,
//  'H'    'I'    'J'    'K'    'L'    'M'    'N'    'O'
    0x10C, 0x04C, 0x01C, 0x103, 0x043, 0x142, 0x013, 0x112,
//  'P'    'Q'    'R'    'S'    'T'    'U'    'V'    'W'
    0x052, 0x007, 0x106, 0x046, 0x016, 0x181, 0x0C1, 0x1C0,
//  'X'    'Y'    'Z'
    0x091, 0x190, 0x0D0,
};
// clang-format on

// ISO/IEC 16388, table 2: a character's check value is its position here.
constexpr char Code39Charset[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";

// ISO/IEC 16388, annex (full ASCII): the letter that follows the percent
// shift. ':' and '@' are not here: ':' is a slash pair like its neighbours
// and '@' takes 'V', as every full-ASCII reader expands them.
constexpr char FullAsciiPercentSource[] =
    "\x3B\x3C\x3D\x3E\x3F\x5B\x5C\x5D\x5E\x5F\x7B\x7C\x7D\x7E\x60\x7F\x1B\x1C\x1D\x1E\x1F";
constexpr char FullAsciiPercentLetter[] = "FGHIJKLMNOPQRSWTABCDE";
static_assert(sizeof FullAsciiPercentSource == 22 && sizeof FullAsciiPercentLetter == 22);

constexpr FullAsciiShifts kCode39Shifts{'$', '%', '/', '+'};

constexpr unsigned kStartStop = 0x094;
constexpr size_t kMaxText = 255;
constexpr size_t kMaxExtText = 127;
constexpr size_t kExpandSize = 2 * kMaxExtText + 2;

unsigned PatternOf(char c) {
    const unsigned index = static_cast<unsigned char>(c) - 0x20u;
    return index < Code39PatternTable.size() ? Code39PatternTable[index] : 0;
}

int CheckValue(char c) {
    const char *at = std::strchr(Code39Charset, c);
    return at != nullptr && c != '\0' ? static_cast<int>(at - Code39Charset) : 0;
}

// The letter after the percent shift, or 0 when c takes no percent pair.
char PercentLetter(char c) {
    if (c == '@') return 'V';
    const char *at = std::strchr(FullAsciiPercentSource, c);
    return at != nullptr && c != '\0' ? FullAsciiPercentLetter[at - FullAsciiPercentSource] : 0;
}

bool IsFullAscii(const char *text) {
    if (strnlen(text, kMaxExtText + 1) > kMaxExtText) return false;
    for (const char *p = text; *p != '\0'; ++p) {
        if (static_cast<unsigned char>(*p) >= 0x80) return false;
    }
    return true;
}

// The Code 39 data of an extended working text: with bAddCheck the text
// is what Code39ExtAppendCheck made of it, otherwise the caller's text,
// expanded into buffer here.
const char *ExtendedData(const BarContext *ctx, const char *text, char *buffer, size_t size) {
    if (ctx->bAddCheck != 0) return text;
    FullAsciiExpand(buffer, size, text, kCode39Shifts);
    return buffer;
}

int DrawSymbol(BarContext *ctx, const char *data) {
    if (!BarWideIsWider(ctx)) return 0;
    ctx->nCursor += Code39DrawChar(ctx, kStartStop, ctx->nCursor);
    for (const char *p = data; *p != '\0'; ++p)
        ctx->nCursor += Code39DrawChar(ctx, PatternOf(*p), ctx->nCursor);
    ctx->nCursor += Code39DrawChar(ctx, kStartStop, ctx->nCursor);
    // The gap behind the stop character is no part of the symbol.
    BarEndSymbol(ctx, ctx->nCursor - ctx->nNarrow);
    return 1;
}

}  // namespace

size_t FullAsciiExpand(char *out, size_t capacity, const char *text, FullAsciiShifts shifts) {
    if (capacity == 0) return 0;
    size_t length = 0;
    for (const char *p = text; *p != '\0'; ++p) {
        const char c = *p;
        char pair[2] = {c, 0};
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == ' ' || c == '-' || c == '.') {
            // the character itself
        } else if ((c >= '!' && c <= '/') || c == ':') {
            pair[0] = shifts.slash;
            pair[1] = static_cast<char>(c + 32);
        } else if (c >= 0x01 && c <= 0x1A) {
            pair[0] = shifts.dollar;
            pair[1] = static_cast<char>(c + 64);
        } else if (c >= 'a' && c <= 'z') {
            pair[0] = shifts.plus;
            pair[1] = static_cast<char>(c - 32);
        } else if (const char letter = PercentLetter(c); letter != 0) {
            pair[0] = shifts.percent;
            pair[1] = letter;
        } else {
            // Bytes from 0x80 up have no full-ASCII form; the checks refuse them.
            continue;
        }
        const size_t count = pair[1] != 0 ? 2 : 1;
        if (length + count >= capacity) break;
        std::memcpy(out + length, pair, count);
        length += count;
    }
    out[length] = '\0';
    return length;
}

int Code39Check(const char *text, uint32_t /*type*/, int /*bAddCheck*/) {
    if (strnlen(text, kMaxText + 1) > kMaxText) return 0;
    for (const char *p = text; *p != '\0'; ++p) {
        if (*p == '*' || PatternOf(*p) == 0) return 0;
    }
    return 1;
}

void Code39AppendCheck(char *text) {
    const size_t length = std::strlen(text);
    int sum = 0;
    for (size_t i = 0; i < length; ++i) sum += CheckValue(text[i]);
    text[length] = Code39Charset[sum % 43];
    text[length + 1] = '\0';
}

int Code39DrawChar(BarContext *ctx, unsigned pattern, int position) {
    return BarElements(ctx, pattern, 9, position) + ctx->nNarrow;
}

int Code39Draw(BarContext *ctx, const char *text) { return DrawSymbol(ctx, text); }

int Code39ExtCheck(const char *text, uint32_t /*type*/, int /*bAddCheck*/) {
    return IsFullAscii(text) ? 1 : 0;
}

// The check character is computed over the expansion, which is what the
// bars carry, so the text is stored expanded.
void Code39ExtAppendCheck(char *text) {
    char expanded[kExpandSize + 1];
    const size_t length = FullAsciiExpand(expanded, kExpandSize, text, kCode39Shifts);
    Code39AppendCheck(expanded);
    std::memcpy(text, expanded, length + 2);
}

int Code39ExtDraw(BarContext *ctx, const char *text) {
    char buffer[kExpandSize];
    return DrawSymbol(ctx, ExtendedData(ctx, text, buffer, sizeof buffer));
}

// The published PZN rule: weights 2 to 7 from the left, remainder modulo
// 11. A number whose remainder is 10 is never issued.
char PznCheckDigit(const char *digits) {
    int sum = 0;
    for (int i = 0; i < 6; ++i) {
        if (!BarIsDigit(digits[i])) return 0;
        sum += (i + 2) * BarDigitValue(digits[i]);
    }
    const int remainder = sum % 11;
    return remainder == 10 ? 0 : static_cast<char>('0' + remainder);
}

int PznCheck(const char *text, uint32_t /*type*/, int bAddCheck) {
    static constexpr char kPrefix[] = "PZN-";
    for (int i = 0; i < 4; ++i) {
        if (BarToUpper(text[i]) != kPrefix[i]) return 0;
    }
    const char *digits = text + 4;
    if (!BarIsDigits(digits)) return 0;
    const size_t length = std::strlen(digits);
    if (length != (bAddCheck != 0 ? 6u : 7u)) return 0;
    const char check = PznCheckDigit(digits);
    if (check == 0) return 0;
    return bAddCheck != 0 || digits[6] == check ? 1 : 0;
}

void PznAppendCheck(char *text) {
    text[10] = PznCheckDigit(text + 4);
    text[11] = '\0';
}

// The bars carry the prefix's '-' and the seven digits: the '-' is how
// readers tell a PZN from other Code 39 data.
int PznDraw(BarContext *ctx, const char *text) { return DrawSymbol(ctx, text + 3); }
