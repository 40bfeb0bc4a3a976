// Data Matrix ECC 200: a text encoded into its matrix of modules, the
// smallest size that holds it unless one is asked for.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "symbologies/datamatrix_sizes.h"

namespace qmdatamatrix {

// The byte of a text that stands for FNC1 (GS1's separator and, first,
// its mark), as the GS1 element strings' data gives it.
constexpr unsigned char kFnc1 = 134;

struct Request {
    std::string_view data;  // bytes to encode, taken as Latin-1 unless eci says otherwise
    bool gs1 = false;       // FNC1 first: the data is a GS1 element string's (kFnc1 between fields)
    int size = 0;           // 0: the smallest that fits; else the index of kSizes (1-based)
    bool rectangular = true;  // whether the smallest may be a rectangle
    bool extended = false;    // whether it may be a DMRE rectangle too (with rectangular)
    // The schemes switched by the standard's look-ahead test, as most
    // encoders do, rather than in the fewest codewords.
    bool lookAhead = false;
};

struct Matrix {
    int rows = 0, columns = 0;     // modules, finder pattern included, quiet zone not
    std::vector<uint8_t> modules;  // rows * columns, row by row, 1 for a dark module
    std::string why;               // empty on success; else one English sentence
};

// The 1-based index of kSizes of a size in modules ("24x24" as 24, 24), or 0
// when Data Matrix has none of it: for a caller that names sizes so.
int SizeIndex(int rows, int columns);

// Never throws but std::bad_alloc.
Matrix Encode(const Request &request);

}  // namespace qmdatamatrix
