// Code 93: every character is nine modules in three bars and three spaces
// of one to four modules, whatever the caller's element widths. Two check
// characters C and K follow the data; the full-ASCII form uses Code 93's
// own four shift characters in the expansion of Code 39 extended.
#include "symbologies/code93.h"

#include <array>
#include <cstring>

#include "engine/context.h"
#include "symbologies/code39.h"

namespace {

// AIM USS Code 93, table of character values: position is the value.
constexpr char Code93Charset[] =
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%"
    "\xA4\xAF\xAB\xA5";
static_assert(sizeof Code93Charset == 48);

// AIM USS Code 93, table of character patterns: the six element widths in
// drawing order as hexadecimal digits, bar first, in Code93Charset order.
constexpr std::array<uint32_t, 47> Code93PatternTable{
    0x131112, 0x111213, 0x111312, 0x111411, 0x121113,  // 0 1 2 3 4
    0x121212, 0x121311, 0x111114, 0x131211, 0x141111,  // 5 6 7 8 9
    0x211113, 0x211212, 0x211311, 0x221112, 0x221211,  // A B C D E
    0x231111, 0x112113, 0x112212, 0x112311, 0x122112,  // F G H I J
    0x132111, 0x111123, 0x111222, 0x111321, 0x121122,  // K L M N O
    0x131121, 0x212112, 0x212211, 0x211122, 0x211221,  // P Q R S T
    0x221121, 0x222111, 0x112122, 0x112221, 0x122121,  // U V W X Y
    0x123111, 0x121131, 0x311112, 0x311211, 0x321111,  // Z - . space $
    0x112131, 0x113121, 0x211131,                      // / + %
    0x121221, 0x312111, 0x311121, 0x122211,            // ($) (%) (/) (+)
};

// AIM USS Code 93: start and stop share one pattern; a one-module
// termination bar closes the symbol.
constexpr uint32_t kStartStop = 0x111141;

constexpr FullAsciiShifts kCode93Shifts{CODE93_SHIFT_DOLLAR, CODE93_SHIFT_PERCENT,
                                        CODE93_SHIFT_SLASH, CODE93_SHIFT_PLUS};

constexpr size_t kMaxText = 255;
constexpr size_t kExpandSize = 256;
// An expansion and its two check characters.
constexpr size_t kCarriedSize = kExpandSize + 3;

// Value by byte, -1 for a byte Code 93 lacks: looked up, not searched, as
// every character of a drawing is.
constexpr std::array<int8_t, 256> kValueTable = [] {
    std::array<int8_t, 256> table{};
    table.fill(-1);
    for (size_t v = 0; v + 1 < sizeof Code93Charset; ++v)
        table[static_cast<unsigned char>(Code93Charset[v])] = static_cast<int8_t>(v);
    return table;
}();

// The value of c, or -1 when Code 93 lacks it.
int ValueOf(char c) { return kValueTable[static_cast<unsigned char>(c)]; }

// A character's nine modules, module 0 in bit 15, from its six element
// widths: drawn a run at a time.
constexpr uint16_t ModulesOf(uint32_t pattern) {
    uint32_t modules = 0;
    int count = 0;
    for (int field = 5; field >= 0; --field) {
        const int width = static_cast<int>((pattern >> (4 * field)) & 0xFu);
        const uint32_t element = field % 2 == 1 ? (1u << width) - 1 : 0u;
        modules = (modules << width) | element;
        count += width;
    }
    return static_cast<uint16_t>(modules << (16 - count));
}

constexpr std::array<uint16_t, 47> kModuleTable = [] {
    std::array<uint16_t, 47> table{};
    for (size_t v = 0; v < table.size(); ++v) table[v] = ModulesOf(Code93PatternTable[v]);
    return table;
}();

constexpr int kCharModules = 9;
// The stop character and the one-module termination bar behind it.
constexpr uint16_t kStopModules = ModulesOf(kStartStop) | (1u << (15 - kCharModules));
constexpr int kStopModuleCount = kCharModules + 1;

int DrawSymbol(BarContext *ctx, const char *data) {
    BarPatterns bars(ctx);
    ctx->nCursor += bars.Add(ModulesOf(kStartStop), ctx->nCursor, kCharModules);
    for (const char *p = data; *p != '\0'; ++p) {
        const int value = ValueOf(*p);
        if (value >= 0) {
            ctx->nCursor +=
                bars.Add(kModuleTable[static_cast<size_t>(value)], ctx->nCursor, kCharModules);
        }
    }
    ctx->nCursor += bars.Add(kStopModules, ctx->nCursor, kStopModuleCount);
    return 1;
}

// The symbol always carries C and K, as readers require: with bAddCheck
// the working text has them already (for the full-ASCII form after its
// expansion), otherwise they are added here to a copy.
const char *Carried(const BarContext *ctx, const char *text, bool extended, char *buffer) {
    if (ctx->bAddCheck != 0) return text;
    std::memcpy(buffer, text, std::strlen(text) + 1);
    if (extended)
        Code93ExtAppendCheck(buffer);
    else
        Code93AppendCheck(buffer);
    return buffer;
}

}  // namespace

int Code93Check(const char *text, uint32_t /*type*/, int /*bAddCheck*/) {
    if (strnlen(text, kMaxText + 1) > kMaxText) return 0;
    for (const char *p = text; *p != '\0'; ++p) {
        if (ValueOf(*p) < 0) return 0;
    }
    return 1;
}

void Code93CheckChar(char *text, int cycle) {
    const size_t length = std::strlen(text);
    int sum = 0;
    for (size_t i = 0; i < length; ++i) {
        const int fromRight = static_cast<int>(length - i);
        const int value = ValueOf(text[i]);
        if (value > 0) sum += value * ((fromRight - 1) % cycle + 1);
    }
    text[length] = Code93Charset[sum % 47];
    text[length + 1] = '\0';
}

void Code93AppendCheck(char *text) {
    Code93CheckChar(text, 20);
    Code93CheckChar(text, 15);
}

int Code93Draw(BarContext *ctx, const char *text) {
    char buffer[kCarriedSize];
    return DrawSymbol(ctx, Carried(ctx, text, false, buffer));
}

// The same text rule as Code 39 extended: seven-bit bytes, at most 127 of
// them, so that the expansion stays within 254 characters.
int Code93ExtCheck(const char *text, uint32_t type, int bAddCheck) {
    return Code39ExtCheck(text, type, bAddCheck);
}

void Code93ExtAppendCheck(char *text) {
    char expanded[kExpandSize + 2];
    const size_t length = FullAsciiExpand(expanded, kExpandSize, text, kCode93Shifts);
    Code93AppendCheck(expanded);
    std::memcpy(text, expanded, length + 3);
}

int Code93ExtDraw(BarContext *ctx, const char *text) {
    char buffer[kCarriedSize];
    return DrawSymbol(ctx, Carried(ctx, text, true, buffer));
}
