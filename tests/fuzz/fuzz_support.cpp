#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>

namespace qmfuzz {

namespace {

std::string ListFrom(const char *variable) {
    const char *list = std::getenv(variable);
    if (list == nullptr || *list == '\0') return "";
    // Appended rather than "," + ...: GCC 12 at -O3 mistakes the latter's
    // insert for an overlapping copy (-Wrestrict).
    std::string commas(",");
    commas.append(list).append(",");
    return commas;
}

}  // namespace

bool IsTolerated(const char *invariant) {
    static const std::string tolerated = ListFrom("QUILLMARK_FUZZ_TOLERATE");
    static const std::string only = ListFrom("QUILLMARK_FUZZ_ONLY");
    std::string name(",");
    name.append(invariant).append(",");
    return tolerated.find(name) != std::string::npos ||
           (!only.empty() && only.find(name) == std::string::npos);
}

void Require(bool holds, const char *invariant, const std::string &detail) {
    if (holds || IsTolerated(invariant)) return;
    std::fprintf(stderr, "invariant %s broken: %s\n", invariant, detail.c_str());
    std::fflush(stderr);
    std::abort();
}

}  // namespace qmfuzz
