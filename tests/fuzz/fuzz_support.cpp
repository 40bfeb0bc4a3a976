#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>

namespace qmfuzz {

namespace {

std::string ListFrom(const char *variable) {
    const char *list = std::getenv(variable);
    return list != nullptr && *list != '\0' ? "," + std::string(list) + "," : "";
}

}  // namespace

bool IsTolerated(const char *invariant) {
    static const std::string tolerated = ListFrom("QUILLMARK_FUZZ_TOLERATE");
    static const std::string only = ListFrom("QUILLMARK_FUZZ_ONLY");
    const std::string name = "," + std::string(invariant) + ",";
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
