// The sizes of a Data Matrix ECC 200 symbol: modules, data regions, codewords
// and Reed-Solomon blocks of each, and the order the smallest is looked for in.
#pragma once

#include <cstddef>
#include <iterator>

namespace qmdatamatrix {

struct SymbolSize {
    int rows, columns;              // modules, finder pattern included
    int regionRows, regionColumns;  // modules of one data region, its finder pattern not
    int dataCodewords;              // the whole symbol's
    int errorCodewords;             // the whole symbol's, errorCodewords / blocks a block
    int blocks;                     // interleaved Reed-Solomon blocks
    bool rectangle;
    bool extended = false;  // a DMRE rectangle, chosen only when asked for

    constexpr int RegionsDown() const { return rows / (regionRows + 2); }
    constexpr int RegionsAcross() const { return columns / (regionColumns + 2); }
    // The mapping matrix the codewords are placed in: the data regions side
    // by side without their finder patterns.
    constexpr int MappingRows() const { return RegionsDown() * regionRows; }
    constexpr int MappingColumns() const { return RegionsAcross() * regionColumns; }
    constexpr int ErrorCodewordsPerBlock() const { return errorCodewords / blocks; }
};

// ISO/IEC 16022, table 7: the 24 square sizes, then the 6 rectangles; then
// ISO/IEC 21471's 18 rectangles (DMRE), each one block; in the order zint
// numbers them for --vers (1-based), which Request.size follows.
inline constexpr SymbolSize kSizes[] = {
    {10, 10, 8, 8, 3, 5, 1, false},
    {12, 12, 10, 10, 5, 7, 1, false},
    {14, 14, 12, 12, 8, 10, 1, false},
    {16, 16, 14, 14, 12, 12, 1, false},
    {18, 18, 16, 16, 18, 14, 1, false},
    {20, 20, 18, 18, 22, 18, 1, false},
    {22, 22, 20, 20, 30, 20, 1, false},
    {24, 24, 22, 22, 36, 24, 1, false},
    {26, 26, 24, 24, 44, 28, 1, false},
    {32, 32, 14, 14, 62, 36, 1, false},
    {36, 36, 16, 16, 86, 42, 1, false},
    {40, 40, 18, 18, 114, 48, 1, false},
    {44, 44, 20, 20, 144, 56, 1, false},
    {48, 48, 22, 22, 174, 68, 1, false},
    {52, 52, 24, 24, 204, 84, 2, false},
    {64, 64, 14, 14, 280, 112, 2, false},
    {72, 72, 16, 16, 368, 144, 4, false},
    {80, 80, 18, 18, 456, 192, 4, false},
    {88, 88, 20, 20, 576, 224, 4, false},
    {96, 96, 22, 22, 696, 272, 4, false},
    {104, 104, 24, 24, 816, 336, 6, false},
    {120, 120, 18, 18, 1050, 408, 6, false},
    {132, 132, 20, 20, 1304, 496, 8, false},
    {144, 144, 22, 22, 1558, 620, 10, false},
    {8, 18, 6, 16, 5, 7, 1, true},
    {8, 32, 6, 14, 10, 11, 1, true},
    {12, 26, 10, 24, 16, 14, 1, true},
    {12, 36, 10, 16, 22, 18, 1, true},
    {16, 36, 14, 16, 32, 24, 1, true},
    {16, 48, 14, 22, 49, 28, 1, true},
    {8, 48, 6, 22, 18, 15, 1, true, true},
    {8, 64, 6, 14, 24, 18, 1, true, true},
    {8, 80, 6, 18, 32, 22, 1, true, true},
    {8, 96, 6, 22, 38, 28, 1, true, true},
    {8, 120, 6, 18, 49, 32, 1, true, true},
    {8, 144, 6, 22, 63, 36, 1, true, true},
    {12, 64, 10, 14, 43, 27, 1, true, true},
    {12, 88, 10, 20, 64, 36, 1, true, true},
    {16, 64, 14, 14, 62, 36, 1, true, true},
    {20, 36, 18, 16, 44, 28, 1, true, true},
    {20, 44, 18, 20, 56, 34, 1, true, true},
    {20, 64, 18, 14, 84, 42, 1, true, true},
    {22, 48, 20, 22, 72, 38, 1, true, true},
    {24, 48, 22, 22, 80, 41, 1, true, true},
    {24, 64, 22, 14, 108, 46, 1, true, true},
    {26, 40, 24, 18, 70, 38, 1, true, true},
    {26, 48, 24, 22, 90, 42, 1, true, true},
    {26, 64, 24, 14, 118, 50, 1, true, true},
};
inline constexpr int kSizeCount = static_cast<int>(std::size(kSizes));

// The indexes of kSizes (0-based) by growing data capacity, a square before a
// rectangle of the same capacity and that before a DMRE one: the first
// permitted that holds the data is chosen.
inline constexpr int kBySize[] = {0,  1,  24, 2,  25, 3,  26, 4,  30, 5,  27, 31, 6,  28, 32, 7,
                                  33, 36, 8,  39, 29, 34, 40, 9,  38, 35, 37, 45, 42, 43, 41, 10,
                                  46, 44, 11, 47, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23};

constexpr bool SizesHold() {
    for (const SymbolSize &s : kSizes) {
        // Every module of the mapping matrix is a codeword's bit, but for the
        // 2x2 corner of four left over in some sizes.
        const int modules = s.MappingRows() * s.MappingColumns();
        if ((s.dataCodewords + s.errorCodewords) != modules / 8) return false;
        if (s.RegionsDown() * (s.regionRows + 2) != s.rows) return false;
        if (s.RegionsAcross() * (s.regionColumns + 2) != s.columns) return false;
        if (s.errorCodewords % s.blocks != 0) return false;
    }
    if (std::size(kBySize) != std::size(kSizes)) return false;
    for (size_t i = 1; i < std::size(kBySize); ++i) {
        const SymbolSize &a = kSizes[kBySize[i - 1]], &b = kSizes[kBySize[i]];
        if (a.dataCodewords > b.dataCodewords) return false;
        if (a.dataCodewords == b.dataCodewords &&
            ((a.rectangle && !b.rectangle) || (a.extended && !b.extended))) {
            return false;
        }
    }
    return true;
}
static_assert(SizesHold(), "a size's codewords do not fill its matrix, or the order is wrong");

}  // namespace qmdatamatrix
