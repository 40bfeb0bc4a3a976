/*
 * Supplies randomized tests with repeatable input. RowRandom builds a generator from the run's
 * seed and a row name, and the drawing helpers all go through Pick, so the values depend on the
 * order of calls made on that generator. Literal turns a text into a form that can be pasted into
 * C source.
 */
#include "support/random_runs.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace qmtest {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr int kSanitizerShare = 4;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int kSanitizerShare = 4;
#else
constexpr int kSanitizerShare = 1;
#endif
#else
constexpr int kSanitizerShare = 1;
#endif

}  // namespace

uint64_t RunSeed() {
    const char *value = std::getenv("QUILLMARK_ROUNDTRIP_SEED");
    return value != nullptr && *value != '\0' ? std::strtoull(value, nullptr, 0) : 20260214u;
}

int RunCount(int fallback) {
    const char *value = std::getenv("QUILLMARK_ROUNDTRIP_COUNT");
    // A count from the environment is used as given, without the sanitizer division; a negative
    // one becomes 0 runs.
    if (value != nullptr && *value != '\0') return std::max(0, std::atoi(value));
    return std::max(1, fallback / kSanitizerShare);
}

Random RowRandom(const std::string &row) {
    // FNV-1a of the name.
    uint64_t hash = 14695981039346656037u;
    // Without the unsigned cast, bytes above 127 would hash differently where char is signed.
    for (char c : row) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211u;
    return Random(RunSeed() ^ hash);
}

int Pick(Random &random, int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
}

bool Chance(Random &random, int inEvery) { return Pick(random, 1, inEvery) == 1; }

std::string FromAlphabet(Random &random, const std::string &alphabet, int count) {
    std::string out;
    const int last = static_cast<int>(alphabet.size()) - 1;
    for (int i = 0; i < count; ++i) out += alphabet[static_cast<size_t>(Pick(random, 0, last))];
    return out;
}

std::string Digits(Random &random, int count) { return FromAlphabet(random, "0123456789", count); }

std::string SevenBit(Random &random, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += static_cast<char>(Pick(random, 1, 127));
    return out;
}

int Length(Random &random, int low, int high) {
    // Half the draws stay within 12 of low: for 1 to 40 they give 1 to 13. The other half can land
    // there too.
    return Chance(random, 2) ? Pick(random, low, std::min(high, low + 12))
                             : Pick(random, low, high);
}

std::string Literal(const std::string &text) {
    std::string out = "\"";
    for (char c : text) {
        const unsigned byte = static_cast<unsigned char>(c);
        // '?' is escaped so that no trigraph can form. Three fixed digits keep a following digit
        // apart: byte 1 and then '2' give \0012.
        if (byte >= 32 && byte < 127 && c != '"' && c != '\\' && c != '?') {
            out += c;
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\%03o", byte);
            out += escape;
        }
    }
    return out + "\"";
}

}  // namespace qmtest
