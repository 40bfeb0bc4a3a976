// The steps of a QR Code's encoding, each in a file of its own:
// segmentation into modes, Reed-Solomon codewords, placement and masking.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "symbologies/qrcode.h"

namespace qmqrcode {

enum class Mode : uint8_t { kNumeric, kAlphanumeric, kByte, kKanji };

// A run of the data in one mode: bytes [begin, end) of the text.
struct Segment {
    Mode mode;
    int begin = 0, end = 0;
};

// The segments that give the fewest bits for a version group (0: versions
// 1-9, 1: 10-26, 2: 27-40), with those bits counted in *bits (ECI and FNC1
// headers included, terminator not).
std::vector<Segment> Segmentation(const Request &request, int group, int *bits);

// The data codewords of the segments at a version: headers, data,
// terminator and pad codewords filling dataCodewords.
std::vector<uint8_t> DataCodewords(const Request &request, const std::vector<Segment> &segments,
                                   int version, int dataCodewords);

// Data codewords split into the level's blocks, each block's error
// correction codewords worked out, and both interleaved as placed.
std::vector<uint8_t> Interleave(const std::vector<uint8_t> &data, int version, Level level);

// The remainder of data(x) x^ecCount divided by the generator of ecCount
// codewords over GF(256) with the polynomial 0x11D.
void ReedSolomon(const uint8_t *data, int count, int ecCount, uint8_t *ec);

// The symbol's matrix with its function patterns, codewords and the mask
// (-1: the least penalty) and its format information in place.
Matrix Place(const std::vector<uint8_t> &codewords, int version, Level level, int mask);

// The four penalty rules' sum for a masked matrix of size x size.
int Penalty(const uint8_t *modules, int size);

}  // namespace qmqrcode
