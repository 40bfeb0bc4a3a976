// The largest pictures and input lines the program handles. Every size is
// checked against these before anything is allocated, so that no length
// wraps and no picture outgrows the memory of a few threads.
#pragma once

#include <cstddef>

namespace qm {

// Pixels on either side of a picture: the most a 16-bit signed coordinate
// holds, which is also what common image readers take.
inline constexpr int kMaxSide = 32767;

// Pixels of a whole picture (32 Mi): a PNG's coverage map is a byte a pixel,
// so one drawing needs at most 32 MiB besides its file.
inline constexpr long long kMaxPixels = 1LL << 25;

// Bytes of a batch line kept; a longer line is skipped up to its newline
// (the library encodes at most 254 characters anyway).
inline constexpr size_t kMaxLine = 4096;

}  // namespace qm
