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

}  // namespace qmdatamatrix
