// The program's exit codes, as its manual page lists them.
#pragma once

namespace qm {

inline constexpr int kDone = 0, kNotEncodable = 1, kFileError = 2, kNoResources = 3, kUsage = 64;

// Stopped by signal N: 128 + N, as a shell reports it (130 SIGINT, 143 SIGTERM).
inline constexpr int kSignalBase = 128;

}  // namespace qm
