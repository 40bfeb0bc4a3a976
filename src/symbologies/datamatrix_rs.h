// Reed-Solomon error correction of Data Matrix ECC 200: GF(256) over the
// polynomial 0x12D, each block's check codewords, the blocks interleaved.
#pragma once

#include <cstdint>
#include <vector>

#include "symbologies/datamatrix_sizes.h"

namespace qmdatamatrix {

// codewords holds the size's data codewords; appends its error codewords,
// block by block interleaved as the symbol places them.
void AppendErrorCorrection(const SymbolSize &size, std::vector<uint8_t> &codewords);

}  // namespace qmdatamatrix
