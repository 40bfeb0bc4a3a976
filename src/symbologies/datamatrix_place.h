// The modules of a Data Matrix ECC 200 symbol: its codewords placed in the
// mapping matrix and the data regions framed by their finder patterns.
#pragma once

#include <cstdint>
#include <vector>

#include "symbologies/datamatrix_sizes.h"

namespace qmdatamatrix {

// codewords holds all the size's codewords, data and error; modules gets
// rows * columns of them, row by row, 1 for a dark module. size is an
// element of kSizes, whose placement is worked out once and kept.
void PlaceModules(const SymbolSize &size, const std::vector<uint8_t> &codewords,
                  std::vector<uint8_t> &modules);

// Which codeword's bit a module of the size shows, its index times 8 plus
// the bit (7 the first), or -1 for a module of the finder pattern or of the
// fixed corner: for a reader of a symbol, or a test naming what differs.
int BitAt(const SymbolSize &size, int row, int column);

}  // namespace qmdatamatrix
