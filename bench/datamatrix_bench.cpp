// Data Matrix encoding beside zint's in one run: a 48x48 and a 144x144
// symbol, of digits and of a mixed text, in the fewest codewords and by the
// look-ahead test (zint's FAST_MODE), from the data to the matrix of
// modules (ours: qmdatamatrix::Encode; zint: ZBarcode_Create, ZBarcode_Encode,
// ZBarcode_Delete), the size fixed for both so that each makes the same
// symbol's worth of codewords.
#include <benchmark/benchmark.h>

#include <string>

#include "symbologies/datamatrix.h"
#ifdef QUILLMARK_BENCH_ZINT
#include <zint.h>
#endif

namespace {

struct Case {
    const char *name;
    int size;  // kSizes' index, zint's --vers
    std::string data;
};

std::string Repeat(const std::string &unit, size_t length) {
    std::string out;
    while (out.size() < length) out += unit;
    out.resize(length);
    return out;
}

const Case &CaseOf(int i) {
    static const Case cases[] = {
        {"48x48/digits", 14, Repeat("31415926535897932384626433832795", 340)},
        {"48x48/text", 14, Repeat("Lot 4711, best before 2027-12-31; SN A1B2C3 ", 150)},
        {"144x144/digits", 24, Repeat("27182818284590452353602874713527", 3100)},
        {"144x144/text", 24, Repeat("Lot 4711, best before 2027-12-31; SN A1B2C3 ", 1350)},
    };
    return cases[i];
}
constexpr int kCases = 4;

// fast: our look-ahead test beside zint's FAST_MODE, else both encoders'
// own search for the fewest codewords.
void Ours(benchmark::State &state, int i, bool fast) {
    const Case &c = CaseOf(i);
    qmdatamatrix::Request request;
    request.data = c.data;
    request.size = c.size;
    request.lookAhead = fast;
    for (auto _ : state) {
        qmdatamatrix::Matrix m = qmdatamatrix::Encode(request);
        if (!m.why.empty()) {
            state.SkipWithError(m.why.c_str());
            break;
        }
        benchmark::DoNotOptimize(m.modules.data());
    }
}

#ifdef QUILLMARK_BENCH_ZINT
void Zint(benchmark::State &state, int i, bool fast) {
    const Case &c = CaseOf(i);
    const auto *bytes = reinterpret_cast<const unsigned char *>(c.data.data());
    for (auto _ : state) {
        zint_symbol *symbol = ZBarcode_Create();
        symbol->symbology = BARCODE_DATAMATRIX;
        symbol->option_2 = c.size;
        if (fast) symbol->input_mode = FAST_MODE;
        const int result = ZBarcode_Encode(symbol, bytes, static_cast<int>(c.data.size()));
        benchmark::DoNotOptimize(symbol->encoded_data);
        ZBarcode_Delete(symbol);
        if (result >= ZINT_ERROR) {
            state.SkipWithError("zint refused the data");
            break;
        }
    }
}
#endif

}  // namespace

int main(int argc, char **argv) {
    for (const bool fast : {false, true}) {
        for (int i = 0; i < kCases; ++i) {
            const std::string name =
                std::string("DataMatrix/") + CaseOf(i).name + (fast ? "/lookahead" : "/fewest");
            benchmark::RegisterBenchmark((name + "/quillmark").c_str(), Ours, i, fast);
#ifdef QUILLMARK_BENCH_ZINT
            benchmark::RegisterBenchmark((name + "/zint").c_str(), Zint, i, fast);
#endif
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
