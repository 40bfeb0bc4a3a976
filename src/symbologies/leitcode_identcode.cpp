// Leitcode and Identcode. The caller may group the digits with '.' and ' ';
// the bars carry the digits alone, and the line beneath shows them in the
// postal grouping.
#include "symbologies/leitcode_identcode.h"

#include <array>
#include <cstring>

#include "engine/chars.h"
#include "engine/context.h"
#include "symbologies/two_of_five.h"

namespace {

constexpr int kLeitcodeData = 13;
constexpr int kIdentcodeData = 11;

// Where the separators go in the grouped line, digit by digit: the
// character written before each digit, or 0 for none.
constexpr std::array<char, 14> kLeitcodeGroups{0, 0, 0, 0, 0, '.', 0, 0, '.', 0, 0, '.', 0, ' '};
constexpr std::array<char, 12> kIdentcodeGroups{0, 0, '.', 0, 0, ' ', 0, 0, '.', 0, 0, ' '};

bool IsSeparator(char c) { return c == '.' || c == ' '; }

// Accepts n data digits and a check digit, or n data digits alone when the
// check digit is still to be added; separators may stand anywhere.
int PostalCheck(const char *text, int bAddCheck, int n) {
    if (text == nullptr) return 0;
    int digits = 0;
    for (const char *c = text; *c != '\0'; ++c) {
        if (IsSeparator(*c)) continue;
        if (!BarIsDigit(*c)) return 0;
        // Bounded here, so that an arbitrarily long text never overruns.
        if (++digits > n + 1) return 0;
    }
    if (bAddCheck != 0) return digits == n ? 1 : 0;
    if (digits != n + 1) return 0;
    char stripped[16];
    PostalStrip(stripped, text);
    return stripped[n] == PostalCheckDigit(stripped, n) ? 1 : 0;
}

template <size_t N>
int Grouped(char *line, const char *digits, const std::array<char, N> &groups) {
    int length = 0;
    for (size_t i = 0; i < N; ++i) {
        if (groups[i] != 0) line[length++] = groups[i];
        line[length++] = digits[i];
    }
    line[length] = '\0';
    return length;
}

// The grouped line centred on the bottom edge of the free area, then the
// bars above it. The renderer tests the room only when it shows text
// itself, so the test is made here by the renderer's own rule: without it,
// a low rectangle would get bars turned upside down over the line.
int DrawUnderLine(BarContext *ctx, const char *digits, const char *line, int count) {
    const Across room = ctx->nHeight - ctx->nTopReserve - ctx->nBottomReserve;
    if (!BarRequireAtLeast(ctx, room, ctx->nTextHeight + 4)) return 0;
    BarTextLineCentred(ctx, BAR_ALIGN_BOTTOM_CENTER, BarAlongFrom::kSymbolHalf,
                       ctx->nHeight - ctx->nBottomReserve, line, count);
    ctx->nBottomReserve += ctx->nTextHeight;
    return Interleaved25Draw(ctx, digits);
}

}  // namespace

void PostalStrip(char *out, const char *text) {
    for (; *text != '\0'; ++text) {
        if (!IsSeparator(*text)) *out++ = *text;
    }
    *out = '\0';
}

// Weights 4, 9, 4, 9, ... from the first digit.
char PostalCheckDigit(const char *text, int n) {
    int sum = 0;
    int counted = 0;
    for (const char *c = text; *c != '\0' && counted < n; ++c) {
        if (IsSeparator(*c)) continue;
        sum += (counted % 2 == 0 ? 4 : 9) * BarDigitValue(*c);
        ++counted;
    }
    return static_cast<char>('0' + (10 - sum % 10) % 10);
}

int LeitcodeCheck(const char *text, uint32_t /*type*/, int bAddCheck) {
    return PostalCheck(text, bAddCheck, kLeitcodeData);
}

int IdentcodeCheck(const char *text, uint32_t /*type*/, int bAddCheck) {
    return PostalCheck(text, bAddCheck, kIdentcodeData);
}

void LeitcodeAppendCheck(char *text) {
    PostalStrip(text, text);
    text[kLeitcodeData] = PostalCheckDigit(text, kLeitcodeData);
    text[kLeitcodeData + 1] = '\0';
}

// The caller's grouping stays, so that the line can show it.
void IdentcodeAppendCheck(char *text) {
    const size_t length = std::strlen(text);
    text[length] = ' ';
    text[length + 1] = PostalCheckDigit(text, kIdentcodeData);
    text[length + 2] = '\0';
}

int LeitcodeDraw(BarContext *ctx, const char *text) {
    char digits[BAR_WORK_SIZE];
    PostalStrip(digits, text);
    char line[2 * kLeitcodeGroups.size() + 1];
    const int count = Grouped(line, digits, kLeitcodeGroups);
    return DrawUnderLine(ctx, digits, line, count);
}

// A caller who grouped the digits himself sees his own grouping.
int IdentcodeDraw(BarContext *ctx, const char *text) {
    char digits[BAR_WORK_SIZE];
    PostalStrip(digits, text);
    if (std::strchr(text, '.') != nullptr) {
        return DrawUnderLine(ctx, digits, text, static_cast<int>(std::strlen(text)));
    }
    char line[2 * kIdentcodeGroups.size() + 1];
    const int count = Grouped(line, digits, kIdentcodeGroups);
    return DrawUnderLine(ctx, digits, line, count);
}
