// Code 128: three code sets over one table of 106 symbol characters of 11
// modules each. The encoder looks for the sequence of characters, set
// changes and shifts that takes the fewest modules; the choice depends only
// on the position and the set in force there, so the draw fills one table
// of those costs from the end of the text and follows its decisions.
#include "symbologies/code128.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <type_traits>

#include "engine/chars.h"
#include "engine/context.h"
#include "quillmark.h"

namespace {

// ISO/IEC 15417, table 1: the six element widths of values 0 to 105 in
// drawing order as hexadecimal digits, bar first.
constexpr std::array<uint32_t, 106> Code128PatternTable{
    0x212222, 0x222122, 0x222221, 0x121223, 0x121322, 0x131222, 0x122213, 0x122312,  //   0
    0x132212, 0x221213, 0x221312, 0x231212, 0x112232, 0x122132, 0x122231, 0x113222,  //   8
    0x123122, 0x123221, 0x223211, 0x221132, 0x221231, 0x213212, 0x223112, 0x312131,  //  16
    0x311222, 0x321122, 0x321221, 0x312212, 0x322112, 0x322211, 0x212123, 0x212321,  //  24
    0x232121, 0x111323, 0x131123, 0x131321, 0x112313, 0x132113, 0x132311, 0x211313,  //  32
    0x231113, 0x231311, 0x112133, 0x112331, 0x132131, 0x113123, 0x113321, 0x133121,  //  40
    0x313121, 0x211331, 0x231131, 0x213113, 0x213311, 0x213131, 0x311123, 0x311321,  //  48
    0x331121, 0x312113, 0x312311, 0x332111, 0x314111, 0x221411, 0x431111, 0x111224,  //  56
    0x111422, 0x121124, 0x121421, 0x141122, 0x141221, 0x112214, 0x112412, 0x122114,  //  64
    0x122411, 0x142112, 0x142211, 0x241211, 0x221114, 0x413111, 0x241112, 0x134111,  //  72
    0x111242, 0x121142, 0x121241, 0x114212, 0x124112, 0x124211, 0x411212, 0x421112,  //  80
    0x421211, 0x212141, 0x214121, 0x412121, 0x111143, 0x111341, 0x131141, 0x114113,  //  88
    0x114311, 0x411113, 0x411311, 0x113141, 0x114131, 0x311141, 0x411131, 0x211412,  //  96
    0x211214, 0x211232,                                                              // 104
};

// ISO/IEC 15417, table 1: the stop character, then its final bar of 2.
constexpr uint32_t kStop = 0x233111;
constexpr int kStopBar = 2;

constexpr int kShift = 98;
constexpr int kCodeC = 99;
constexpr int kCodeB = 100;
constexpr int kCodeA = 101;
constexpr int kFnc1 = 102;
constexpr int kStartA = 103;
constexpr int kEnd = -1;
constexpr int kNone = -1;

constexpr int kChar = 11;  // modules of every symbol character

// A symbol character as its modules, the first in bit 15: one pattern for
// the primitives instead of six elements. The stop takes its final bar in.
constexpr uint16_t ModulesOf(uint32_t widths, int finalBar = 0) {
    uint32_t modules = 0;
    int count = 0;
    for (int field = 5; field >= 0; --field) {
        const int width = static_cast<int>((widths >> (4 * field)) & 0x7u);
        const uint32_t bit = field % 2 == 1 ? 1u : 0u;
        for (int k = 0; k < width; ++k) modules = (modules << 1) | bit;
        count += width;
    }
    for (int k = 0; k < finalBar; ++k) modules = (modules << 1) | 1u;
    count += finalBar;
    return static_cast<uint16_t>(modules << (16 - count));
}

constexpr std::array<uint16_t, 106> Code128ModuleTable = [] {
    std::array<uint16_t, 106> table{};
    for (size_t v = 0; v < table.size(); ++v) table[v] = ModulesOf(Code128PatternTable[v]);
    return table;
}();
constexpr uint16_t kStopModules = ModulesOf(kStop, kStopBar);
constexpr int kStopModuleCount = kChar + kStopBar;
static_assert(ModulesOf(0x212222) == 0b11011001100'00000 && kStopModules == 0b1100011101011'000);

enum Set { kA = 0, kB = 1, kC = 2 };

constexpr uint8_t kNoValue = 0xFF;

// The value of a byte in set A, or kNone.
constexpr int ValueInA(int byte) {
    if (byte >= 1 && byte <= 31) return byte + 64;
    if (byte >= 32 && byte <= 95) return byte - 32;
    return kNone;
}

// The value of a byte in set B, or kNone.
constexpr int ValueInB(int byte) {
    if (byte >= 32 && byte <= 127) return byte - 32;
    // The text asks for the function characters by these bytes.
    switch (byte) {
        case 128: return 96;   // FNC3
        case 129: return 97;   // FNC2
        case 132: return 100;  // FNC4
        case 134: return 102;  // FNC1
        default: return kNone;
    }
}

template <int (*Rule)(int)>
constexpr std::array<uint8_t, 256> ByteValues() {
    std::array<uint8_t, 256> table{};
    for (int byte = 0; byte < 256; ++byte) {
        const int value = Rule(byte);
        table[static_cast<size_t>(byte)] = value == kNone ? kNoValue : static_cast<uint8_t>(value);
    }
    return table;
}

constexpr std::array<uint8_t, 256> Code128ValueA = ByteValues<ValueInA>();
constexpr std::array<uint8_t, 256> Code128ValueB = ByteValues<ValueInB>();

// What the search asks of every position, worked out once for the text:
// the value there in each set (in C that of the digit pair from there),
// and how many digits run from there. The entries at the text's end hold
// no value and no digit.
struct Text {
    int n;
    std::array<std::array<uint8_t, 3>, CODE128_MAX_TEXT + 1> value;
    std::array<uint8_t, CODE128_MAX_TEXT + 1> digits;

    int Value(int i, Set set) const {
        const uint8_t v = value[static_cast<size_t>(i)][set];
        return v == kNoValue ? kNone : v;
    }
    bool DigitsAt(int i, int count) const { return digits[static_cast<size_t>(i)] >= count; }
};

// n is at most CODE128_MAX_TEXT.
void Classify(const unsigned char *bytes, int n, Text &text) {
    text.n = n;
    text.value[static_cast<size_t>(n)] = {kNoValue, kNoValue, kNoValue};
    text.digits[static_cast<size_t>(n)] = 0;
    for (int i = n - 1; i >= 0; --i) {
        const auto at = static_cast<size_t>(i);
        const unsigned char byte = bytes[at];
        text.digits[at] =
            BarIsDigit(static_cast<char>(byte)) ? static_cast<uint8_t>(text.digits[at + 1] + 1) : 0;
        const uint8_t pair =
            text.digits[at] >= 2
                ? static_cast<uint8_t>(10 * BarDigitValue(static_cast<char>(byte)) +
                                       BarDigitValue(static_cast<char>(bytes[at + 1])))
                : kNoValue;
        text.value[at] = {Code128ValueA[byte], Code128ValueB[byte], pair};
    }
}

// cost[i][s]: modules to encode the text from i on with set s in force at i
// and the character at i encoded in s.
using CostTable = std::array<std::array<int, 3>, CODE128_MAX_TEXT + 1>;

// The values of a selection in symbol order. A text the checks accept
// takes at most two per character (a shift or a set change with it);
// others never write past the end.
struct Values {
    static constexpr int kCapacity = static_cast<int>(Code128ListSize(CODE128_MAX_TEXT));
    int count = 0;
    uint8_t value[kCapacity];

    void Add(int v) {
        if (count < kCapacity) value[count++] = static_cast<uint8_t>(v);
    }
};

// Costs only.
struct NoValues {
    void Add(int /*value*/) {}
};

// The modulo-103 check over values, the start character weighted 1.
template <class Value>
int CheckValueOf(const Value *values, int count) {
    int sum = values[0];
    for (int k = 1; k < count; ++k) sum += k * values[k];
    return sum % 103;
}

// One step of the search at position i in set s, its sub-costs read from
// the table: the values it appends, its whole cost, and where the rest of
// the text goes on. The tie-breaks keep the set in force on equal costs,
// and prefer A to B to C.
struct Step {
    int cost;
    int next;  // position the rest starts at, or -1 when the text ends here
    Set set;   // set in force there
};

template <class Out>
Step Decide(const Text &text, const CostTable &cost, int i, Set s, Out &out) {
    const int v = text.Value(i, s);
    if (v == kNone) return {CODE128_IMPOSSIBLE, -1, s};
    out.Add(v);
    const int j = s == kC ? i + 2 : i + 1;
    int r = kChar;
    // Four digits after a character in A or B always go to C: the switch
    // pays for itself and is made without comparing costs.
    if (s != kC && text.DigitsAt(j, 4)) {
        out.Add(kCodeC);
        s = kC;
        r = 2 * kChar;
    }
    int cC = CODE128_IMPOSSIBLE;
    if (s != kC && text.DigitsAt(j, 2)) cC = cost[j][kC] + kChar;
    if (j == text.n) return {r, -1, s};

    if (text.Value(j, s) != kNone) {
        const int cStay = cost[j][s];
        if (cStay < cC) return {r + cStay, j, s};
    }
    const int dA = cost[j][kA] + (s != kA ? kChar : 0);
    const int dB = cost[j][kB] + (s != kB ? kChar : 0);
    const Set other = s == kA ? kB : kA;
    int cShift = CODE128_IMPOSSIBLE;
    if (s != kC && text.Value(j, other) != kNone) cShift = cost[j + 1][s] + 2 * kChar;
    if (cShift < dA && cShift < dB && cShift < cC) {
        out.Add(kShift);
        out.Add(text.Value(j, other));
        return {r + cShift, j + 1, s};
    }
    const Set g = (cC < dA && cC < dB) ? kC : (dB < dA ? kB : kA);
    if (g == s) return {r + cost[j][g], j, g};
    out.Add(g == kA ? kCodeA : g == kB ? kCodeB : kCodeC);
    return {r + kChar + cost[j][g], j, g};
}

void FillCosts(const Text &text, CostTable &cost) {
    NoValues none;
    for (int i = text.n; i >= 0; --i) {
        for (Set s : {kA, kB, kC})
            cost[static_cast<size_t>(i)][s] = Decide(text, cost, i, s, none).cost;
    }
}

// The modules of all symbol characters before the stop; their values go to
// out, which NoValues leaves out.
template <class Out>
int Select(const char *text, Out &out, int bCheck, int bFnc1) {
    const size_t length = strnlen(text, CODE128_MAX_TEXT + 1);
    if (length > CODE128_MAX_TEXT) return CODE128_IMPOSSIBLE;
    Text t;
    Classify(reinterpret_cast<const unsigned char *>(text), static_cast<int>(length), t);
    CostTable cost;
    FillCosts(t, cost);

    const int a = cost[0][kA];
    const int b = cost[0][kB];
    const int c = cost[0][kC];
    const Set g = (c < a && c < b) ? kC : (b < a ? kB : kA);
    int total = kChar + cost[0][g];
    if (bFnc1 != 0) total += kChar;
    if (bCheck != 0) total += kChar;
    if constexpr (std::is_same_v<Out, Values>) {
        out.Add(kStartA + g);
        if (bFnc1 != 0) out.Add(kFnc1);
        for (Step step{0, 0, g}; step.next >= 0;) step = Decide(t, cost, step.next, step.set, out);
        if (bCheck != 0) out.Add(CheckValueOf(out.value, out.count));
    }
    return total;
}

// What the draw selects and draws.
struct Selection {
    int32_t modules;  // before the stop
    Values values;
};

}  // namespace

int Code128Check(const char *text, uint32_t /*type*/, int /*bAddCheck*/) {
    if (strnlen(text, CODE128_MAX_TEXT + 1) > CODE128_MAX_TEXT) return 0;
    for (const char *p = text; *p != '\0'; ++p) {
        const unsigned char byte = static_cast<unsigned char>(*p);
        if (byte >= 128 && byte != 128 && byte != 129 && byte != 132 && byte != 134) return 0;
    }
    return 1;
}

void Code128AppendCheck(int32_t *list) {
    int k = 0;
    while (list[k] != kEnd) ++k;
    list[k] = CheckValueOf(list, k);
    list[k + 1] = kEnd;
}

int Code128Select(const char *text, int32_t *list, int bCheck, int bFnc1) {
    if (list == nullptr) {
        NoValues none;
        return Select(text, none, bCheck, bFnc1);
    }
    Values values;
    const int total = Select(text, values, bCheck, bFnc1);
    std::copy_n(values.value, values.count, list);
    list[values.count] = kEnd;
    return total;
}

// The check character is mandatory in Code 128: readers take the last value
// before the stop as the check and refuse the symbol when it does not
// match, and no text can carry it. So it is always drawn, whatever the
// caller's bAddCheck. A text that cannot be selected (the empty one) has
// no symbol, refused before anything is drawn.
int Code128Draw(BarContext *ctx, const char *text) {
    Selection selection;
    selection.modules = Select(text, selection.values, 1, ctx->dwType == BAR_EAN128 ? 1 : 0);
    if (selection.modules >= CODE128_IMPOSSIBLE) return 0;
    BarPatterns bars(ctx);
    for (int k = 0; k < selection.values.count; ++k)
        ctx->nCursor +=
            bars.Add(Code128ModuleTable[selection.values.value[k]], ctx->nCursor, kChar);
    ctx->nCursor += bars.Add(kStopModules, ctx->nCursor, kStopModuleCount);
    return 1;
}
