// What the benchmark files share: the surfaces, the heap counter, the zint
// reference and the temporary directory of the file cases.
#pragma once

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "heap.h"
#include "quillmark.h"

namespace qmbench {

// Every type bit of the interface: BarCodeType over all rows.
constexpr DWORD kEveryType =
    BAR_EAN13 | BAR_EAN8 | BAR_EAN5 | BAR_EAN2 | BAR_UPCA | BAR_CODABAR | BAR_2OF5_INTERLEAVED |
    BAR_2OF5_INDUSTRIAL | BAR_CODE39 | BAR_CODE39_EXT | BAR_CODE93 | BAR_CODE93_EXT | BAR_CODE128 |
    BAR_EAN128 | BAR_RM4SCC | BAR_POSTNET | BAR_MSI | BAR_UPCE | BAR_CODE11 | BAR_2OF5_MATRIX |
    BAR_TELEPEN | BAR_ISBN | BAR_IDENTCODE | BAR_LEITCODE | BAR_PZN;

// A surface whose operations do nothing but return what a real one would.
BarDC NullSurface();
// The number of surface calls one drawing makes.
int CountSurfaceCalls(const RECT &rect, BarParams &params);
// The least a drawing of that many calls can cost: as many calls of a
// do-nothing surface operation through a pointer the compiler cannot see.
void CallNothing(int calls);

// Calls call() once, and gives its heap use as counters heap_allocs, heap_bytes (all
// bytes requested) and heap_peak (the most held at once beyond what was
// held before), where the counting allocator is built in.
template <class Call>
void CountHeapOfOneCall(benchmark::State &state, Call &&call) {
    if (QmHeapCounting() == 0) {
        call();
        return;
    }
    QmHeapResetPeak();
    const QmHeapUse before = QmHeapNow();
    call();
    const QmHeapUse after = QmHeapNow();
    state.counters["heap_allocs"] = static_cast<double>(after.allocations - before.allocations);
    state.counters["heap_bytes"] = static_cast<double>(after.bytes - before.bytes);
    state.counters["heap_peak"] = static_cast<double>(after.peakBytes - before.liveBytes);
}

// The mixed Code 128 text of the length cases: letters of both cases
// between short digit runs, and a control character, so that every code set
// and every kind of switch is met.
std::string MixedText(size_t length);

// Where the file cases write; made by main and removed after the run.
std::filesystem::path &TempDir();

void RegisterDrawBenchmarks();
void RegisterFileBenchmarks();
void RegisterPictureBenchmarks();
void RegisterMatrixBenchmarks();

}  // namespace qmbench
