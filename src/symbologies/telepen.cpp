// Telepen-A: full ASCII, one 16-module pattern per character between the
// patterns of '_' and 'z', with a modulo 127 check character.
#include "symbologies/telepen.h"

#include <array>
#include <cstring>

#include "engine/context.h"

namespace {

// The published Telepen code: the seven bits of the character and an even
// parity bit, read from bit 0 upwards. A lone 1 bit is a narrow bar and a
// narrow space; two 0 bits with k one bits between them are one group:
// k = 0 a wide bar and narrow space, k = 1 a wide bar and wide space,
// k >= 2 a narrow bar and wide space, k - 2 narrow pairs, and again a
// narrow bar and wide space. Every character comes to 16 modules.
constexpr uint16_t TelepenPattern(unsigned code) {
    unsigned bits = code & 0x7Fu;
    unsigned ones = 0;
    for (unsigned b = bits; b != 0; b >>= 1) ones += b & 1u;
    if (ones % 2 != 0) bits |= 0x80u;

    uint32_t pattern = 0;
    int modules = 0;
    auto put = [&pattern, &modules](uint32_t run, int count) {
        pattern = (pattern << count) | run;
        modules += count;
    };
    int bit = 0;
    while (bit < 8) {
        if (((bits >> bit) & 1u) != 0) {
            put(0b10, 2);
            ++bit;
            continue;
        }
        int k = 0;
        ++bit;
        while (bit < 8 && ((bits >> bit) & 1u) != 0) {
            ++k;
            ++bit;
        }
        ++bit;  // the closing 0 bit
        if (k == 0) {
            put(0b1110, 4);
        } else if (k == 1) {
            put(0b111000, 6);
        } else {
            put(0b1000, 4);
            for (int i = 0; i < k - 2; ++i) put(0b10, 2);
            put(0b1000, 4);
        }
    }
    return modules == 16 ? static_cast<uint16_t>(pattern) : 0;
}

constexpr std::array<uint16_t, 128> MakeTelepenTable() {
    std::array<uint16_t, 128> table{};
    for (unsigned code = 0; code < table.size(); ++code) table[code] = TelepenPattern(code);
    return table;
}

// Telepen, character table: built by the code's own rule for all 128
// characters, and checked against its printed patterns. The control
// characters 1 to 31 get their own patterns too: drawn as the letters 64
// above them, the symbol would carry other data than its check character
// was computed over, and readers would reject it.
constexpr std::array<uint16_t, 128> TelepenTable = MakeTelepenTable();
static_assert(TelepenTable[' '] == 0xEEE2 && TelepenTable[','] == 0xEAE2 &&
              TelepenTable[';'] == 0xA8A2 && TelepenTable[64] == 0xEEEA &&
              TelepenTable['_'] == 0xAAB8 && TelepenTable['z'] == 0xE2AA &&
              TelepenTable[127] == 0xAAAA);

// Every character comes to 16 modules and ends in a space.
constexpr bool EveryPatternIsWhole() {
    for (uint16_t pattern : TelepenTable) {
        if (pattern == 0 || (pattern & 1u) != 0) return false;
    }
    return true;
}
static_assert(EveryPatternIsWhole());

constexpr uint16_t kTelepenStart = TelepenTable['_'];
constexpr uint16_t kTelepenStop = TelepenTable['z'];
constexpr int kTelepenMaxText = 255;

// One module per bit, each bar one rectangle however many modules wide;
// every pattern ends in a space, so no bar runs on into the next character.
void TelepenWord(BarContext *ctx, uint16_t pattern) {
    ctx->nCursor += BarPattern(ctx, pattern, ctx->nCursor, 16, 0, 0);
}

}  // namespace

// What Code 128 accepts, less its four high bytes 128, 129, 132 and 134:
// Telepen has no patterns beyond 127, and a symbol must not carry other
// data than the caller gave.
int TelepenCheck(const char *text, uint32_t /*type*/, int /*bAddCheck*/) {
    if (text == nullptr) return 0;
    int length = 0;
    for (const char *c = text; *c != '\0'; ++c) {
        if (++length > kTelepenMaxText) return 0;
        if (static_cast<unsigned char>(*c) > 127) return 0;
    }
    return 1;
}

// The check character makes the sum of all character codes a multiple of
// 127; a sum that already is one gets 127 rather than 0, which no text can
// hold.
void TelepenAppendCheck(char *text) {
    const size_t length = std::strlen(text);
    unsigned sum = 0;
    for (size_t i = 0; i < length; ++i) sum += static_cast<unsigned char>(text[i]);
    text[length] = static_cast<char>(127 - sum % 127);
    text[length + 1] = '\0';
}

int TelepenDraw(BarContext *ctx, const char *text) {
    TelepenWord(ctx, kTelepenStart);
    for (const char *c = text; *c != '\0'; ++c) {
        TelepenWord(ctx, TelepenTable[static_cast<unsigned char>(*c) & 0x7Fu]);
    }
    TelepenWord(ctx, kTelepenStop);
    return 1;
}
