// Code 128 code-set selection: the time must grow linearly with the text.
// Letters between short digit runs are the texts on which a search that
// recomputes its costs grows exponentially.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "symbologies/code128.h"

namespace {

std::string MixedText(size_t length) {
    static const char *const kPieces[] = {"a", "12", "B", "345", "c", "67", "\x01", "8"};
    std::string text;
    for (size_t k = 0; text.size() < length; ++k) text += kPieces[k % 8];
    text.resize(length);
    return text;
}

void Code128Selection(benchmark::State &state) {
    const std::string text = MixedText(static_cast<size_t>(state.range(0)));
    std::vector<int32_t> list(Code128ListSize(text.size()));
    for (auto _ : state) {
        benchmark::DoNotOptimize(Code128Select(text.c_str(), list.data(), 1, 0));
        benchmark::ClobberMemory();
    }
    state.SetComplexityN(state.range(0));
}

BENCHMARK(Code128Selection)->Arg(16)->Arg(64)->Arg(254)->Complexity(benchmark::oN);

}  // namespace
