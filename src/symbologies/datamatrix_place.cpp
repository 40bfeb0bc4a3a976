// The module placement of Data Matrix ECC 200: each codeword's eight bits as
// a "utah" shape walked diagonally through the mapping matrix, the four
// corner shapes where the walk meets the matrix's edges, then each data
// region framed by its finder pattern.
#include "symbologies/datamatrix_place.h"

#include <array>
#include <mutex>

namespace qmdatamatrix {
namespace {

// Where each bit of the mapping matrix comes from: the codeword's index and
// its bit (7 the first, most significant), or the fixed corner's dark and
// light modules of the sizes whose matrix leaves four over.
struct Source {
    int codeword = -1;  // -1: not placed yet
    int bit = 0;
};
constexpr int kFixedDark = -2;
constexpr int kFixedLight = -3;

class Placer {
public:
    Placer(int rows, int columns)
        : rows_(rows), columns_(columns), map_(static_cast<size_t>(rows * columns)) {}

    void Walk();
    const std::vector<Source> &map() const { return map_; }

private:
    Source &At(int row, int column) { return map_[static_cast<size_t>(row * columns_ + column)]; }
    // A module of a shape; one outside the matrix wraps to the opposite
    // edge, shifted as the symbol's geometry has it.
    void Module(int row, int column, int codeword, int bit) {
        if (row < 0) {
            row += rows_;
            column += 4 - ((rows_ + 4) % 8);
        }
        if (column < 0) {
            column += columns_;
            row += 4 - ((columns_ + 4) % 8);
        }
        // Past the bottom after wrapping, in some of the DMRE sizes.
        if (row >= rows_) row -= rows_;
        At(row, column) = {codeword, bit};
    }
    // The standard shape: its bits 7 to 0 around (row, column), the last.
    void Utah(int row, int column, int codeword) {
        Module(row - 2, column - 2, codeword, 7);
        Module(row - 2, column - 1, codeword, 6);
        Module(row - 1, column - 2, codeword, 5);
        Module(row - 1, column - 1, codeword, 4);
        Module(row - 1, column, codeword, 3);
        Module(row, column - 2, codeword, 2);
        Module(row, column - 1, codeword, 1);
        Module(row, column, codeword, 0);
    }
    void Corner1(int c) {
        Module(rows_ - 1, 0, c, 7);
        Module(rows_ - 1, 1, c, 6);
        Module(rows_ - 1, 2, c, 5);
        Module(0, columns_ - 2, c, 4);
        Module(0, columns_ - 1, c, 3);
        Module(1, columns_ - 1, c, 2);
        Module(2, columns_ - 1, c, 1);
        Module(3, columns_ - 1, c, 0);
    }
    void Corner2(int c) {
        Module(rows_ - 3, 0, c, 7);
        Module(rows_ - 2, 0, c, 6);
        Module(rows_ - 1, 0, c, 5);
        Module(0, columns_ - 4, c, 4);
        Module(0, columns_ - 3, c, 3);
        Module(0, columns_ - 2, c, 2);
        Module(0, columns_ - 1, c, 1);
        Module(1, columns_ - 1, c, 0);
    }
    void Corner3(int c) {
        Module(rows_ - 3, 0, c, 7);
        Module(rows_ - 2, 0, c, 6);
        Module(rows_ - 1, 0, c, 5);
        Module(0, columns_ - 2, c, 4);
        Module(0, columns_ - 1, c, 3);
        Module(1, columns_ - 1, c, 2);
        Module(2, columns_ - 1, c, 1);
        Module(3, columns_ - 1, c, 0);
    }
    void Corner4(int c) {
        Module(rows_ - 1, 0, c, 7);
        Module(rows_ - 1, columns_ - 1, c, 6);
        Module(0, columns_ - 3, c, 5);
        Module(0, columns_ - 2, c, 4);
        Module(0, columns_ - 1, c, 3);
        Module(1, columns_ - 3, c, 2);
        Module(1, columns_ - 2, c, 1);
        Module(1, columns_ - 1, c, 0);
    }

    int rows_, columns_;
    std::vector<Source> map_;
};

void Placer::Walk() {
    int codeword = 0;
    int row = 4, column = 0;
    do {
        // The corners come first where the walk reaches them.
        if (row == rows_ && column == 0) Corner1(codeword++);
        if (row == rows_ - 2 && column == 0 && columns_ % 4 != 0) Corner2(codeword++);
        if (row == rows_ - 2 && column == 0 && columns_ % 8 == 4) Corner3(codeword++);
        if (row == rows_ + 4 && column == 2 && columns_ % 8 == 0) Corner4(codeword++);
        // Up and to the right, then down and to the left.
        do {
            if (row < rows_ && column >= 0 && At(row, column).codeword == -1) {
                Utah(row, column, codeword++);
            }
            row -= 2;
            column += 2;
        } while (row >= 0 && column < columns_);
        row += 1;
        column += 3;
        do {
            if (row >= 0 && column < columns_ && At(row, column).codeword == -1) {
                Utah(row, column, codeword++);
            }
            row += 2;
            column -= 2;
        } while (row < rows_ && column >= 0);
        row += 3;
        column += 1;
    } while (row < rows_ || column < columns_);
    // The sizes whose matrix is not a whole number of codewords: a fixed
    // pattern in the bottom right corner.
    if (At(rows_ - 1, columns_ - 1).codeword == -1) {
        At(rows_ - 1, columns_ - 1).codeword = kFixedDark;
        At(rows_ - 2, columns_ - 2).codeword = kFixedDark;
        At(rows_ - 1, columns_ - 2).codeword = kFixedLight;
        At(rows_ - 2, columns_ - 1).codeword = kFixedLight;
    }
}

// What each module of a symbol shows: a bit of a codeword (its index times
// 8 plus the bit), or dark or light whatever the codewords.
constexpr uint16_t kDark = 0xFFFF;
constexpr uint16_t kLight = 0xFFFE;

std::vector<uint16_t> MakeTemplate(const SymbolSize &size) {
    Placer placer(size.MappingRows(), size.MappingColumns());
    placer.Walk();
    const int columns = size.columns;
    std::vector<uint16_t> modules(static_cast<size_t>(size.rows * columns), kLight);
    auto set = [&modules, columns](int row, int column, uint16_t what) {
        modules[static_cast<size_t>(row * columns + column)] = what;
    };
    // Each data region's finder pattern: solid on its left and bottom edges,
    // alternating on its top and right, dark at the bottom right.
    const int blockRows = size.regionRows + 2, blockColumns = size.regionColumns + 2;
    for (int top = 0; top < size.rows; top += blockRows) {
        for (int left = 0; left < columns; left += blockColumns) {
            for (int c = 0; c < blockColumns; ++c) {
                if (c % 2 == 0) set(top, left + c, kDark);
                set(top + blockRows - 1, left + c, kDark);
            }
            for (int r = 0; r < blockRows; ++r) {
                set(top + r, left, kDark);
                if (r % 2 == 1) set(top + r, left + blockColumns - 1, kDark);
            }
        }
    }
    // The mapping matrix into the regions, past each region's frame.
    const std::vector<Source> &map = placer.map();
    const int mappingColumns = size.MappingColumns();
    for (int r = 0; r < size.MappingRows(); ++r) {
        const int row = r + 1 + 2 * (r / size.regionRows);
        for (int c = 0; c < mappingColumns; ++c) {
            const Source &s = map[static_cast<size_t>(r * mappingColumns + c)];
            const uint16_t what = s.codeword >= 0 ? static_cast<uint16_t>(s.codeword * 8 + s.bit)
                                  : s.codeword == kFixedDark ? kDark
                                                             : kLight;
            set(row, c + 1 + 2 * (c / size.regionColumns), what);
        }
    }
    return modules;
}

// Each size's template, made once on its first use by any thread.
const std::vector<uint16_t> &TemplateOf(const SymbolSize &size) {
    static std::array<std::once_flag, kSizeCount> made;
    static std::array<std::vector<uint16_t>, kSizeCount> templates;
    const auto index = static_cast<size_t>(&size - kSizes);
    std::call_once(made[index], [&size, index] { templates[index] = MakeTemplate(size); });
    return templates[index];
}

}  // namespace

void PlaceModules(const SymbolSize &size, const std::vector<uint8_t> &codewords,
                  std::vector<uint8_t> &modules) {
    const std::vector<uint16_t> &shows = TemplateOf(size);
    modules.resize(shows.size());
    for (size_t i = 0; i < shows.size(); ++i) {
        const uint16_t what = shows[i];
        modules[i] = what == kDark ? 1
                     : what == kLight
                         ? 0
                         : static_cast<uint8_t>((codewords[what >> 3] >> (what & 7)) & 1);
    }
}

int BitAt(const SymbolSize &size, int row, int column) {
    const uint16_t what = TemplateOf(size)[static_cast<size_t>(row * size.columns + column)];
    return what == kDark || what == kLight ? -1 : what;
}

}  // namespace qmdatamatrix
