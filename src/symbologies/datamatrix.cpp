// Data Matrix ECC 200: the size that holds the data's codewords, its pads
// and error correction, and the placed modules.
#include "symbologies/datamatrix.h"

#include <string>

#include "symbologies/datamatrix_encode.h"
#include "symbologies/datamatrix_place.h"
#include "symbologies/datamatrix_rs.h"

namespace qmdatamatrix {
namespace {

std::string SizeName(const SymbolSize &size) {
    return std::to_string(size.rows) + "x" + std::to_string(size.columns);
}

}  // namespace

int SizeIndex(int rows, int columns) {
    for (int i = 0; i < kSizeCount; ++i) {
        if (kSizes[i].rows == rows && kSizes[i].columns == columns) return i + 1;
    }
    return 0;
}

Matrix Encode(const Request &request) {
    Matrix out;
    if (request.size < 0 || request.size > kSizeCount) {
        out.why = "Data Matrix has no size " + std::to_string(request.size) +
                  "; its sizes are 1 to " + std::to_string(kSizeCount) +
                  ", or 0 for the smallest that holds the data.";
        return out;
    }
    if (request.data.empty()) {
        out.why = "Data Matrix needs at least one character of data.";
        return out;
    }
    // Two digits a codeword is the densest any data comes; past that it
    // cannot fit, and is not worked through.
    const SymbolSize &largest = kSizes[kBySize[kSizeCount - 1]];
    if (request.data.size() > static_cast<size_t>(2 * largest.dataCodewords)) {
        out.why = "Data Matrix holds at most " + std::to_string(2 * largest.dataCodewords) +
                  " characters, as digits in its largest size, " + SizeName(largest) +
                  "; this has " + std::to_string(request.data.size()) + ".";
        return out;
    }
    // FNC1 second would read as another application's mark, not as a field's end.
    if (request.gs1 && static_cast<unsigned char>(request.data[0]) == kFnc1) {
        out.why = "GS1 data opens with an application identifier, not with FNC1.";
        return out;
    }
    const SymbolSize *asked = request.size > 0 ? &kSizes[request.size - 1] : nullptr;
    const Capacity capacity{asked ? asked->dataCodewords : 0, request.rectangular,
                            request.rectangular && request.extended};
    std::vector<uint8_t> codewords =
        EncodeData(request.data, request.gs1, capacity, request.lookAhead);
    const int needed = static_cast<int>(codewords.size());

    const SymbolSize *size = asked;
    if (!size) {
        for (int index : kBySize) {
            const SymbolSize &s = kSizes[index];
            if ((s.rectangle && !capacity.rectangles) || (s.extended && !capacity.extended)) {
                continue;
            }
            if (s.dataCodewords >= needed) {
                size = &s;
                break;
            }
        }
    }
    if (!size) {
        out.why = "The data takes " + std::to_string(needed) +
                  " Data Matrix codewords; the largest size, " + SizeName(largest) + ", holds " +
                  std::to_string(largest.dataCodewords) + ".";
        return out;
    }
    if (size->dataCodewords < needed) {
        out.why = "The data takes " + std::to_string(needed) + " Data Matrix codewords; the size " +
                  SizeName(*size) + " holds " + std::to_string(size->dataCodewords) + ".";
        return out;
    }
    Pad(codewords, size->dataCodewords);
    AppendErrorCorrection(*size, codewords);
    out.rows = size->rows;
    out.columns = size->columns;
    PlaceModules(*size, codewords, out.modules);
    return out;
}

}  // namespace qmdatamatrix
