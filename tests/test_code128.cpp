// Code 128 and EAN 128.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/context.h"
#include "quillmark.h"
#include "support/bare_context.h"
#include "support/recording_dc.h"
#include "symbologies/code128.h"

namespace {

using qmtest::SymbolModules;
using qmtest::SymbolWidth;

// ISO/IEC 15417, table 1: bar and space widths of the values 0 to 105.
const char *const kPublished[106] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212",
    "221213", "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221",
    "223211", "221132", "221231", "213212", "223112", "312131", "311222", "321122", "321221",
    "312212", "322112", "322211", "212123", "212321", "232121", "111323", "131123", "131321",
    "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331", "132131",
    "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311", "213131",
    "311123", "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111",
    "111224", "111422", "121124", "121421", "141122", "141221", "112214", "112412", "122114",
    "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111", "111242",
    "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232",
};
const char kPublishedStop[] = "2331112";

std::string ModulesOfWidths(const char *widths) {
    std::string modules;
    bool bar = true;
    for (const char *w = widths; *w != '\0'; ++w, bar = !bar) {
        modules += std::string(static_cast<size_t>(*w - '0'), bar ? '1' : '0');
    }
    return modules;
}

std::vector<int> Values(const std::string &text, bool ean128, int check = 1) {
    std::vector<int32_t> list(Code128ListSize(text.size()), 7777);
    Code128Select(text.c_str(), list.data(), check, ean128 ? 1 : 0);
    std::vector<int> values;
    for (const int32_t *v = list.data(); *v != -1; ++v) values.push_back(*v);
    return values;
}

// Every drawn character against the published table: the texts between
// them use every value 0 to 105, and every symbol ends with the stop.
TEST(Code128, EveryDrawnCharacterIsThePublishedPattern) {
    std::string printable;
    for (int byte = 32; byte < 128; ++byte) printable += static_cast<char>(byte);
    const struct {
        std::string text;
        DWORD mask;
    } cases[] = {
        {printable, BAR_CODE128},              // START B and values 0 to 95
        {"0a1a2a3a4a5a6a7a8a9", BAR_CODE128},  // single digits stay in B
        {"\x80\x81\x84\x86", BAR_CODE128},     // FNC3, FNC2, FNC4, FNC1
        {"ABC", BAR_CODE128},                  // START A
        {"1234", BAR_CODE128},                 // START C
        {"a\001b", BAR_CODE128},               // SHIFT
        {"a12345", BAR_CODE128},               // CODE C, CODE A
        {"\001a", BAR_CODE128},                // CODE B
        {"1234", BAR_EAN128},                  // FNC1 after the start
    };
    std::vector<bool> seen(106, false);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<int> values = Values(c.text, c.mask == BAR_EAN128);
        const std::string modules = SymbolModules(c.text.c_str(), c.mask);
        ASSERT_EQ(modules.size(), 11 * values.size() + 13);
        for (size_t k = 0; k < values.size(); ++k) {
            SCOPED_TRACE(values[k]);
            EXPECT_EQ(modules.substr(11 * k, 11), ModulesOfWidths(kPublished[values[k]]));
            seen[static_cast<size_t>(values[k])] = true;
        }
        EXPECT_EQ(modules.substr(modules.size() - 13), ModulesOfWidths(kPublishedStop));
    }
    for (int value = 0; value < 106; ++value) EXPECT_TRUE(seen[value]) << value;
}

// The worked examples of code-set selection: values with the check value,
// and the symbol's width in modules.
TEST(Code128, SelectionTakesTheCheapestSetsWithTheirTieBreaks) {
    struct Case {
        std::string text;
        DWORD mask;
        std::vector<int> values;
        int width;
    };
    const Case cases[] = {
        // A and B tie: A.
        {"ABC", BAR_CODE128, {103, 33, 34, 35, 0}, 68},
        {"1234", BAR_CODE128, {105, 12, 34, 82}, 57},
        // FNC1 weighs 1 and moves the data weights up by one.
        {"1234", BAR_EAN128, {105, 102, 12, 34, 24}, 68},
        // A wins the start tie, then four digits switch to C.
        {"12345", BAR_CODE128, {103, 17, 99, 23, 45, 52}, 79},
        {"a1234", BAR_CODE128, {104, 65, 99, 12, 34, 24}, 79},
        // The odd digit goes back to A.
        {"a12345", BAR_CODE128, {104, 65, 99, 12, 34, 101, 21, 37}, 101},
        // B and C tie: B.
        {"12a", BAR_CODE128, {104, 17, 18, 65, 43}, 68},
        {"1234a", BAR_CODE128, {105, 12, 34, 100, 65, 24}, 79},
        // A control character between letters is shifted ...
        {"a\001b", BAR_CODE128, {104, 65, 98, 65, 66, 0}, 79},
        // ... but at the end of the text it is reached by a change of set.
        {"\001a", BAR_CODE128, {103, 65, 100, 65, 48}, 68},
        {"12\x01", BAR_CODE128, {103, 17, 18, 65, 42}, 68},
        {"ab\x01", BAR_CODE128, {104, 65, 66, 101, 65, (104 + 65 + 132 + 303 + 260) % 103}, 79},
        // FNC bytes exist in B only.
        {"\x86", BAR_CODE128, {104, 102, (104 + 102) % 103}, 46},
        {"\x86", BAR_EAN128, {104, 102, 102, (104 + 102 + 204) % 103}, 57},
        {"\x80\x81\x84", BAR_CODE128, {104, 96, 97, 100, (104 + 96 + 194 + 300) % 103}, 68},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text + (c.mask == BAR_EAN128 ? " EAN 128" : ""));
        EXPECT_EQ(Values(c.text, c.mask == BAR_EAN128), c.values);
        EXPECT_EQ(SymbolWidth(c.text.c_str(), c.mask), c.width);
        // The check character is there whatever bAddCheck says.
        EXPECT_EQ(SymbolWidth(c.text.c_str(), c.mask, 1), c.width);
    }
}

TEST(Code128, SelectWithoutCheckLeavesTheCheckValueOut) {
    EXPECT_EQ(Values("ABC", false, 0), (std::vector<int>{103, 33, 34, 35}));
    EXPECT_EQ(Code128Select("ABC", nullptr, 0, 0), 44);
    EXPECT_EQ(Code128Select("ABC", nullptr, 1, 0), 55);
    EXPECT_EQ(Code128Select("ABC", nullptr, 1, 1), 66);
}

// The selection as the recursion reads, written out plainly: every cost
// recomputed, values appended along the branch taken. On short texts it is
// cheap enough to serve as the reference for the table-driven one.
class PlainSelection {
public:
    explicit PlainSelection(const std::string &text) : t_(text) {}

    std::vector<int> Select(bool fnc1) {
        const int a = Cost(0, 0, nullptr), b = Cost(0, 1, nullptr), c = Cost(0, 2, nullptr);
        const int g = (c < a && c < b) ? 2 : (b < a ? 1 : 0);
        std::vector<int> out{103 + g};
        if (fnc1) out.push_back(102);
        Cost(0, g, &out);
        return out;
    }

private:
    static constexpr int kImpossible = 0x3fff;
    bool Digit(size_t k) const { return k < t_.size() && t_[k] >= '0' && t_[k] <= '9'; }
    int Value(size_t i, int s) const {
        if (i >= t_.size()) return -1;
        const int c = static_cast<unsigned char>(t_[i]);
        if (s == 0) return c >= 1 && c <= 31 ? c + 64 : c >= 32 && c <= 95 ? c - 32 : -1;
        if (s == 1) {
            if (c >= 32 && c <= 127) return c - 32;
            return c == 128 ? 96 : c == 129 ? 97 : c == 132 ? 100 : c == 134 ? 102 : -1;
        }
        return Digit(i) && Digit(i + 1) ? 10 * (c - '0') + (t_[i + 1] - '0') : -1;
    }
    int Cost(size_t i, int s, std::vector<int> *out) {
        const int v = Value(i, s);
        if (v < 0) return kImpossible;
        if (out) out->push_back(v);
        const size_t j = s == 2 ? i + 2 : i + 1;
        int r = 11;
        if (s != 2 && Digit(j) && Digit(j + 1) && Digit(j + 2) && Digit(j + 3)) {
            if (out) out->push_back(99);
            s = 2;
            r = 22;
        }
        int cC = kImpossible;
        if (s != 2 && Digit(j) && Digit(j + 1)) cC = Cost(j, 2, nullptr) + 11;
        if (j == t_.size()) return r;
        if (Value(j, s) >= 0) {
            const int cStay = Cost(j, s, nullptr);
            if (cStay < cC) return r + Cost(j, s, out);
        }
        const int dA = Cost(j, 0, nullptr) + (s != 0 ? 11 : 0);
        const int dB = Cost(j, 1, nullptr) + (s != 1 ? 11 : 0);
        const int cShift = s == 2 ? kImpossible : Cost(j + 1, s, nullptr) + 22;
        if (cShift < dA && cShift < dB && cShift < cC) {
            if (out) {
                out->push_back(98);
                out->push_back(Value(j, s == 0 ? 1 : 0));
            }
            return r + 22 + Cost(j + 1, s, out);
        }
        const int g = (cC < dA && cC < dB) ? 2 : (dB < dA ? 1 : 0);
        if (g == s) return r + Cost(j, g, out);
        if (out) out->push_back(g == 0 ? 101 : g == 1 ? 100 : 99);
        return r + 11 + Cost(j, g, out);
    }

    std::string t_;
};

TEST(Code128, TableDrivenSelectionAgreesWithThePlainRecursion) {
    std::mt19937 random(128);
    const char alphabet[] = {'0', '1', '7', 'A', 'a', 'z', '\x01', '\x1F', '\x86', '\x80'};
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const int length = 1 + static_cast<int>(random() % 9);
        for (int k = 0; k < length; ++k) text += alphabet[random() % sizeof alphabet];
        const bool fnc1 = round % 2 == 1;
        SCOPED_TRACE(::testing::PrintToString(text));
        const std::vector<int> ours = Values(text, fnc1, 0);
        EXPECT_EQ(ours, PlainSelection(text).Select(fnc1));
        EXPECT_EQ(Code128Select(text.c_str(), nullptr, 0, fnc1 ? 1 : 0),
                  11 * static_cast<int>(ours.size()));
    }
}

TEST(Code128, CheckTakesSetAAndSetBBytesUpTo255Characters) {
    for (int byte = 1; byte < 256; ++byte) {
        const char text[] = {'a', static_cast<char>(byte), '\0'};
        const bool accepted =
            byte < 128 || byte == 128 || byte == 129 || byte == 132 || byte == 134;
        SCOPED_TRACE(byte);
        EXPECT_EQ(Code128Check(text, BAR_CODE128, 0), accepted ? 1 : 0);
    }
    EXPECT_EQ(Code128Check("", BAR_CODE128, 0), 1);
    EXPECT_EQ(Code128Check(std::string(255, 'a').c_str(), BAR_CODE128, 0), 1);
    EXPECT_EQ(Code128Check(std::string(256, 'a').c_str(), BAR_CODE128, 0), 0);
    // Beyond the limit the selection refuses too, and never reads past it.
    EXPECT_GE(Code128Select(std::string(256, 'a').c_str(), nullptr, 1, 0), CODE128_IMPOSSIBLE);
}

TEST(Code128, EmptyTextIsAcceptedButNotDrawn) {
    EXPECT_EQ(BarCodeType("", BAR_CODE128, 0), BAR_CODE128);
    EXPECT_GE(Code128Select("", nullptr, 1, 0), CODE128_IMPOSSIBLE);
    qmtest::Drawing drawing = qmtest::Draw("", BAR_CODE128, 1 << 20, 100, 0, BAR_TEXT_NONE);
    EXPECT_EQ(drawing.result, 0);
    EXPECT_EQ(drawing.rec.DrawingCalls(), 0);
}

TEST(Code128, DrawStartsAtTheCursorAndMovesItOn) {
    qmtest::RecordingDC rec;
    BarContext ctx = qmtest::BareContext(rec);
    ctx.nCursor = 3;
    ctx.dwType = BAR_CODE128;
    char text[] = "ABC";
    EXPECT_EQ(Code128Draw(&ctx, text), 1);
    EXPECT_EQ(ctx.nCursor, 3 + 68);
    EXPECT_EQ(rec.Bars().front().left, 3);
    EXPECT_EQ(rec.Bars().back().right, 3 + 68);
}

}  // namespace
