// Randomized runs: one seeded generator per row of cases, the seed and the
// count from the environment for long runs, and what a failure prints to be
// replayed.
#pragma once

#include <cstdint>
#include <random>
#include <string>

namespace qmtest {

using Random = std::mt19937_64;

// QUILLMARK_ROUNDTRIP_SEED, or a fixed seed.
uint64_t RunSeed();

// QUILLMARK_ROUNDTRIP_COUNT, or the default given; sanitizer builds run a
// quarter of the default (at least 1).
int RunCount(int fallback);

// The generator of one row: the run's seed mixed with the row's name, so
// that each row can be run alone and replays the same cases.
Random RowRandom(const std::string &row);

int Pick(Random &random, int low, int high);
bool Chance(Random &random, int inEvery);
std::string FromAlphabet(Random &random, const std::string &alphabet, int count);
std::string Digits(Random &random, int count);
// Any of the bytes 1 to 127.
std::string SevenBit(Random &random, int count);
// A length in [low, high], the short ones drawn as often as all others:
// short texts are where readers' own limits show.
int Length(Random &random, int low, int high);

// text as a C string literal: printable ASCII as itself, every other byte
// as a three-digit octal escape.
std::string Literal(const std::string &text);

}  // namespace qmtest
