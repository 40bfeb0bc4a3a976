// Code 128: three code sets over one table of 106 symbol characters of 11
// modules each. The encoder looks for the sequence of characters, set
// changes and shifts that takes the fewest modules; the choice depends only
// on the position and the set in force there, so each call fills one table
// of those costs from the end of the text and then follows its decisions.
#include "symbologies/code128.h"

#include <array>
#include <cstring>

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

enum Set { kA = 0, kB = 1, kC = 2 };

struct Text {
    const unsigned char *bytes;
    int n;
    bool DigitAt(int k) const { return k < n && BarIsDigit(static_cast<char>(bytes[k])); }
};

int Code128Value(const Text &text, int i, Set set) {
    if (i >= text.n) return kNone;
    const int byte = text.bytes[i];
    switch (set) {
        case kA:
            if (byte >= 1 && byte <= 31) return byte + 64;
            if (byte >= 32 && byte <= 95) return byte - 32;
            return kNone;
        case kB:
            if (byte >= 32 && byte <= 127) return byte - 32;
            // The text asks for the function characters by these bytes.
            switch (byte) {
                case 128: return 96;   // FNC3
                case 129: return 97;   // FNC2
                case 132: return 100;  // FNC4
                case 134: return 102;  // FNC1
                default: return kNone;
            }
        case kC:
            if (text.DigitAt(i) && text.DigitAt(i + 1))
                return 10 * BarDigitValue(static_cast<char>(byte)) +
                       BarDigitValue(static_cast<char>(text.bytes[i + 1]));
            return kNone;
    }
    return kNone;
}

// cost[i][s]: modules to encode the text from i on with set s in force at i
// and the character at i encoded in s.
using CostTable = std::array<std::array<int, 3>, CODE128_MAX_TEXT + 1>;

// Appends values when a list is given; costs only otherwise.
class ValueList {
public:
    explicit ValueList(int32_t *values) : values_(values) {}
    void Add(int value) {
        if (values_ != nullptr) values_[count_++] = value;
    }
    void End() {
        if (values_ != nullptr) values_[count_] = kEnd;
    }

private:
    int32_t *values_;
    int count_ = 0;
};

// One step of the search at position i in set s, its sub-costs read from
// the table: the values it appends, its whole cost, and where the rest of
// the text goes on. The tie-breaks keep the set in force on equal costs,
// and prefer A to B to C.
struct Step {
    int cost;
    int next;  // position the rest starts at, or -1 when the text ends here
    Set set;   // set in force there
};

Step Decide(const Text &text, const CostTable &cost, int i, Set s, ValueList &out) {
    const int v = Code128Value(text, i, s);
    if (v == kNone) return {CODE128_IMPOSSIBLE, -1, s};
    out.Add(v);
    const int j = s == kC ? i + 2 : i + 1;
    int r = kChar;
    // Four digits after a character in A or B always go to C: the switch
    // pays for itself and is made without comparing costs.
    if (s != kC && text.DigitAt(j) && text.DigitAt(j + 1) && text.DigitAt(j + 2) &&
        text.DigitAt(j + 3)) {
        out.Add(kCodeC);
        s = kC;
        r = 2 * kChar;
    }
    int cC = CODE128_IMPOSSIBLE;
    if (s != kC && text.DigitAt(j) && text.DigitAt(j + 1)) cC = cost[j][kC] + kChar;
    if (j == text.n) return {r, -1, s};

    if (Code128Value(text, j, s) != kNone) {
        const int cStay = cost[j][s];
        if (cStay < cC) return {r + cStay, j, s};
    }
    const int dA = cost[j][kA] + (s != kA ? kChar : 0);
    const int dB = cost[j][kB] + (s != kB ? kChar : 0);
    const Set other = s == kA ? kB : kA;
    int cShift = CODE128_IMPOSSIBLE;
    if (s != kC && Code128Value(text, j, other) != kNone) cShift = cost[j + 1][s] + 2 * kChar;
    if (cShift < dA && cShift < dB && cShift < cC) {
        out.Add(kShift);
        out.Add(Code128Value(text, j, other));
        return {r + cShift, j + 1, s};
    }
    const Set g = (cC < dA && cC < dB) ? kC : (dB < dA ? kB : kA);
    if (g == s) return {r + cost[j][g], j, g};
    out.Add(g == kA ? kCodeA : g == kB ? kCodeB : kCodeC);
    return {r + kChar + cost[j][g], j, g};
}

void FillCosts(const Text &text, CostTable &cost) {
    ValueList none(nullptr);
    for (int i = text.n; i >= 0; --i) {
        for (Set s : {kA, kB, kC})
            cost[static_cast<size_t>(i)][s] = Decide(text, cost, i, s, none).cost;
    }
}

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
    int sum = list[0];
    int k = 1;
    for (; list[k] != kEnd; ++k) sum += k * list[k];
    list[k] = sum % 103;
    list[k + 1] = kEnd;
}

int Code128Select(const char *text, int32_t *list, int bCheck, int bFnc1) {
    if (list != nullptr) list[0] = kEnd;
    const size_t length = strnlen(text, CODE128_MAX_TEXT + 1);
    if (length > CODE128_MAX_TEXT) return CODE128_IMPOSSIBLE;
    const Text t{reinterpret_cast<const unsigned char *>(text), static_cast<int>(length)};
    CostTable cost;
    FillCosts(t, cost);

    const int a = cost[0][kA];
    const int b = cost[0][kB];
    const int c = cost[0][kC];
    const Set g = (c < a && c < b) ? kC : (b < a ? kB : kA);
    ValueList out(list);
    out.Add(kStartA + g);
    int total = kChar;
    if (bFnc1 != 0) {
        out.Add(kFnc1);
        total += kChar;
    }
    total += cost[0][g];
    for (Step step{0, 0, g}; step.next >= 0;) step = Decide(t, cost, step.next, step.set, out);
    out.End();
    if (bCheck != 0) {
        if (list != nullptr) Code128AppendCheck(list);
        total += kChar;
    }
    return total;
}

// The check character is mandatory in Code 128: readers take the last value
// before the stop as the check and refuse the symbol when it does not
// match, and no text can carry it. So it is always drawn, whatever the
// caller's bAddCheck.
int Code128Width(BarContext *ctx, const char *text) {
    return Code128Select(text, nullptr, 1, ctx->dwType == BAR_EAN128 ? 1 : 0) + kChar + kStopBar;
}

int Code128Draw(BarContext *ctx, const char *text) {
    std::array<int32_t, Code128ListSize(CODE128_MAX_TEXT)> list{};
    const int total = Code128Select(text, list.data(), 1, ctx->dwType == BAR_EAN128 ? 1 : 0);
    if (total >= CODE128_IMPOSSIBLE) return 0;
    auto draw = [ctx](uint32_t pattern) {
        for (int field = 5; field >= 0; --field) {
            const int width = static_cast<int>((pattern >> (4 * field)) & 0x7u);
            ctx->nCursor += BarElement(ctx, width, field % 2 == 1 ? 1 : 0, ctx->nCursor);
        }
    };
    for (const int32_t *value = list.data(); *value != kEnd; ++value) {
        draw(Code128PatternTable[static_cast<size_t>(*value)]);
    }
    draw(kStop);
    ctx->nCursor += BarElement(ctx, kStopBar, 1, ctx->nCursor);
    return 1;
}
