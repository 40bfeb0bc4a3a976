// QR Code's tables from ISO/IEC 18004:2015: error correction blocks,
// codeword capacities, alignment pattern positions and the BCH codes of the
// format and version information.
#pragma once

#include <array>
#include <cstdint>

namespace qmqrcode {

inline constexpr int kMostVersion = 40;

constexpr int SymbolSize(int version) { return 17 + 4 * version; }

// ISO/IEC 18004, table 9: error correction codewords in each block, by
// level (L, M, Q, H) and version (index 0 unused).
inline constexpr std::array<std::array<uint8_t, 41>, 4> kEcPerBlock{{
    {0,  7,  10, 15, 20, 26, 18, 20, 24, 30, 18, 20, 24, 26, 30, 22, 24, 28, 30, 28, 28,
     28, 28, 30, 30, 26, 28, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
    {0,  10, 16, 26, 18, 24, 16, 18, 22, 22, 26, 30, 22, 22, 24, 24, 28, 28, 26, 26, 26,
     26, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28},
    {0,  13, 22, 18, 26, 18, 24, 18, 22, 20, 24, 28, 26, 24, 20, 30, 24, 28, 28, 26, 30,
     28, 30, 30, 30, 30, 28, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
    {0,  17, 28, 22, 16, 22, 28, 26, 26, 24, 28, 24, 28, 22, 24, 24, 30, 28, 28, 26, 28,
     30, 24, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
}};

// ISO/IEC 18004, table 9: the number of error correction blocks, by level
// and version; the blocks of the second group hold one data codeword more.
inline constexpr std::array<std::array<uint8_t, 41>, 4> kBlocks{{
    {0, 1, 1, 1,  1,  1,  2,  2,  2,  2,  4,  4,  4,  4,  4,  6,  6,  6,  6,  7, 8,
     8, 9, 9, 10, 12, 12, 12, 13, 14, 15, 16, 17, 18, 19, 19, 20, 21, 22, 24, 25},
    {0,  1,  1,  1,  2,  2,  4,  4,  4,  5,  5,  5,  8,  9,  9,  10, 10, 11, 13, 14, 16,
     17, 17, 18, 20, 21, 23, 25, 26, 28, 29, 31, 33, 35, 37, 38, 40, 43, 45, 47, 49},
    {0,  1,  1,  2,  2,  4,  4,  6,  6,  8,  8,  8,  10, 12, 16, 12, 17, 16, 18, 21, 20,
     23, 23, 25, 27, 29, 34, 34, 35, 38, 40, 43, 45, 48, 51, 53, 56, 59, 62, 65, 68},
    {0,  1,  1,  2,  4,  4,  4,  5,  6,  8,  8,  11, 11, 16, 16, 18, 16, 19, 21, 25, 25,
     25, 34, 30, 32, 35, 37, 40, 42, 45, 48, 51, 54, 57, 60, 63, 66, 70, 74, 77, 81},
}};

// ISO/IEC 18004, table 1: the codewords of each version (index 0 unused).
inline constexpr std::array<uint16_t, 41> kCodewords{
    0,    26,   44,   70,   100,  134,  172,  196,  242,  292,  346,  404,  466,  532,
    581,  655,  733,  815,  901,  991,  1085, 1156, 1258, 1364, 1474, 1588, 1706, 1828,
    1921, 2051, 2185, 2323, 2465, 2611, 2761, 2876, 3034, 3196, 3362, 3532, 3706};

// The modules left for data once the function patterns and the format and
// version information are placed: finders with separators and format
// areas (225 and the dark module), timing, alignment patterns, version
// information.
constexpr int DataModules(int version) {
    const int size = SymbolSize(version);
    int modules = size * size - 3 * 64 - 2 * 15 - 1 - 2 * (size - 16);
    if (version >= 2) {
        const int across = version / 7 + 2;
        const int patterns = across * across - 3;
        // Alignment patterns on the timing lines share their modules with them.
        modules -= patterns * 25 - 2 * (across - 2) * 5;
    }
    if (version >= 7) modules -= 2 * 18;
    return modules;
}

constexpr bool CodewordsAgree() {
    for (int v = 1; v <= kMostVersion; ++v) {
        if (DataModules(v) / 8 != kCodewords[v]) return false;
    }
    return true;
}
static_assert(CodewordsAgree(), "table 1 and the function patterns' modules");

constexpr bool BlocksAgree() {
    for (int level = 0; level < 4; ++level) {
        for (int v = 1; v <= kMostVersion; ++v) {
            const int blocks = kBlocks[level][v];
            const int shortData = kCodewords[v] / blocks - kEcPerBlock[level][v];
            if (shortData <= 0 || blocks > kCodewords[v]) return false;
        }
    }
    return true;
}
static_assert(BlocksAgree());

// ISO/IEC 18004, annex E, table E.1: the rows and columns of the alignment
// patterns' centres, by version; evenly spaced from the far side, the first
// gap taking what is left, each an even number of modules.
struct AlignmentCentres {
    uint8_t count = 0;
    std::array<uint8_t, 7> at{};
};

constexpr AlignmentCentres Alignment(int version) {
    AlignmentCentres out;
    if (version < 2) return out;
    const int count = version / 7 + 2;
    const int last = SymbolSize(version) - 7;
    const int step = version == 32 ? 26 : (version * 4 + count * 2 + 1) / (count * 2 - 2) * 2;
    out.count = static_cast<uint8_t>(count);
    out.at[0] = 6;
    for (int i = count - 1; i >= 1; --i) {
        out.at[i] = static_cast<uint8_t>(last - (count - 1 - i) * step);
    }
    return out;
}

inline constexpr std::array<AlignmentCentres, 41> kAlignment = [] {
    std::array<AlignmentCentres, 41> table{};
    for (int v = 1; v <= kMostVersion; ++v) table[v] = Alignment(v);
    return table;
}();

constexpr bool AlignmentRowIs(int version, std::array<uint8_t, 7> printed) {
    const AlignmentCentres &row = kAlignment[version];
    for (int i = 0; i < 7; ++i) {
        if (row.at[i] != printed[i]) return false;
    }
    return true;
}
// Rows of table E.1 as printed.
static_assert(AlignmentRowIs(1, {}));
static_assert(AlignmentRowIs(2, {6, 18}));
static_assert(AlignmentRowIs(7, {6, 22, 38}));
static_assert(AlignmentRowIs(14, {6, 26, 46, 66}));
static_assert(AlignmentRowIs(22, {6, 26, 50, 74, 98}));
static_assert(AlignmentRowIs(32, {6, 34, 60, 86, 112, 138}));
static_assert(AlignmentRowIs(36, {6, 24, 50, 76, 102, 128, 154}));
static_assert(AlignmentRowIs(40, {6, 30, 58, 86, 114, 142, 170}));

// ISO/IEC 18004, 7.9.1: the level's two bits in the format information.
inline constexpr std::array<uint8_t, 4> kLevelBits{0b01, 0b00, 0b11, 0b10};

// ISO/IEC 18004, 7.9 and annex C: the (15, 5) BCH code of the level and
// mask, generator 0x537, XORed with 0x5412 so that no format is all light.
constexpr uint16_t FormatBits(int level, int mask) {
    const unsigned data = (static_cast<unsigned>(kLevelBits[level]) << 3) | unsigned(mask);
    unsigned rem = data;
    for (int i = 0; i < 10; ++i) rem = (rem << 1) ^ ((rem >> 9) * 0x537u);
    return static_cast<uint16_t>(((data << 10) | (rem & 0x3FFu)) ^ 0x5412u);
}
// Table C.1: L with mask 000, and H with mask 111.
static_assert(FormatBits(0, 0) == 0b111011111000100);
static_assert(FormatBits(3, 7) == 0b000100000111011);

// ISO/IEC 18004, 7.10 and annex D: the (18, 6) Golay code of the version,
// generator 0x1F25.
constexpr uint32_t VersionBits(int version) {
    unsigned rem = unsigned(version);
    for (int i = 0; i < 12; ++i) rem = (rem << 1) ^ ((rem >> 11) * 0x1F25u);
    return (unsigned(version) << 12) | (rem & 0xFFFu);
}
// Table D.1: versions 7 and 40.
static_assert(VersionBits(7) == 0x07C94);
static_assert(VersionBits(40) == 0x28C69);

// ISO/IEC 18004, table 3: the bits of the character count, by mode
// (numeric, alphanumeric, byte, Kanji) and versions 1-9, 10-26, 27-40.
inline constexpr std::array<std::array<uint8_t, 3>, 4> kCountBits{{
    {10, 12, 14},
    {9, 11, 13},
    {8, 16, 16},
    {8, 10, 12},
}};

constexpr int VersionGroup(int version) { return version <= 9 ? 0 : version <= 26 ? 1 : 2; }

// ISO/IEC 18004, table 2: the mode indicators.
inline constexpr std::array<uint8_t, 4> kModeIndicator{0b0001, 0b0010, 0b0100, 0b1000};
inline constexpr uint8_t kEciIndicator = 0b0111;
inline constexpr uint8_t kFnc1FirstIndicator = 0b0101;

// ISO/IEC 18004, table 5: the alphanumeric mode's 45 characters, by value.
inline constexpr char kAlphanumeric[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";

}  // namespace qmqrcode
