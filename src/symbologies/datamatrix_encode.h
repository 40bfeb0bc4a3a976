// The encodation of Data Matrix ECC 200: a text into data codewords through
// ASCII, C40, Text, X12, EDIFACT and Base 256, switching where it takes the
// fewest codewords (or where the look-ahead test says), and the pad codewords.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace qmdatamatrix {

// The data codewords of the symbol a count of codewords would go into,
// which the end of the data's encodation depends on: a size asked for, or
// the smallest that holds them (squares only, or rectangles too).
struct Capacity {
    int fixed = 0;  // the data codewords of the size asked for; 0: none
    bool rectangles = true;
    bool extended = false;  // DMRE rectangles too

    int For(int count) const;
};

// The data codewords of the text, FNC1 first when gs1 (and each kFnc1
// byte as FNC1), without the pad codewords: in the fewest codewords, or
// with lookAhead as the standard's look-ahead test switches.
std::vector<uint8_t> EncodeData(std::string_view data, bool gs1, const Capacity &capacity,
                                bool lookAhead = false);

// Fills the codewords up to capacity with the pad codeword and its
// randomised followers.
void Pad(std::vector<uint8_t> &codewords, int capacity);

}  // namespace qmdatamatrix
