// QR Code (model 2): a text encoded into its matrix of modules, the
// smallest version that holds it at the level asked unless one is asked for.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qmqrcode {

// The byte of a text that stands for FNC1 between the fields of a GS1
// element string's data, as the GS1 element strings' data gives it.
constexpr unsigned char kFnc1 = 134;

// The error correction levels, in the order of their strength.
enum class Level : uint8_t { kL, kM, kQ, kH };

// The ECI of UTF-8, and of Shift JIS, whose double-byte characters the
// Kanji mode holds.
constexpr int kEciUtf8 = 26;
constexpr int kEciShiftJis = 20;

struct Request {
    std::string_view data;  // bytes; Latin-1 unless eci names their character set
    bool gs1 = false;       // FNC1 in first position: GS1 data, kFnc1 between fields
    Level level = Level::kM;
    int version = 0;  // 0: the smallest that fits; else 1 to 40, refused when too small
    int mask = -1;    // -1: the mask of the least penalty; else 0 to 7
    int eci = 0;      // 0: none (Latin-1); else the ECI designator written first
};

struct Matrix {
    int rows = 0, columns = 0;     // modules, quiet zone not included
    std::vector<uint8_t> modules;  // rows * columns, row by row, 1 for a dark module
    int version = 0, mask = -1;
    std::string why;  // empty on success; else one English sentence, no final stop
};

// Never throws but std::bad_alloc.
Matrix Encode(const Request &request);

// Encode's refusal of the request, or empty when it makes a symbol, without
// making it. Never throws but std::bad_alloc.
std::string WhyNot(const Request &request);

}  // namespace qmqrcode
