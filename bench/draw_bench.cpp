// Type detection and BarToBarDC into a surface that does nothing, for a
// typical text of every registry row, each beside its floor (the cost of
// its own surface calls alone) and beside zint encoding the same data; the
// same symbols as records (BarToSymbol), and the sentences of refusals.
#include <string>
#include <vector>

#include "bench.h"
#ifdef QUILLMARK_BENCH_ZINT
#include "zint_reference.h"
#endif

namespace qmbench {
namespace {

struct DrawCase {
    std::string name;
    DWORD type;  // the row, and the only type allowed
    std::string text;
    int addCheck;
    std::string zintData;  // the same symbol in zint's notation; empty: the text
};

// One typical text per row, in the registry's order; Code 128 also at the
// longer length the issue of its speed was measured at.
const std::vector<DrawCase> &DrawCases() {
    static const std::vector<DrawCase> cases = {
        {"EAN-8", BAR_EAN8, "96385074", 0, ""},
        {"EAN-13", BAR_EAN13, "4006381333931", 0, ""},
        {"UPC-A", BAR_UPCA, "036000291452", 0, ""},
        {"UPC-E", BAR_UPCE, "01234565", 0, ""},
        {"ISBN", BAR_ISBN, "3-446-19313-8", 0, "3446193138"},
        {"2of5-interleaved", BAR_2OF5_INTERLEAVED, "1234567890", 0, ""},
        {"2of5-industrial", BAR_2OF5_INDUSTRIAL, "12345678", 0, ""},
        {"2of5-matrix", BAR_2OF5_MATRIX, "12345678", 0, ""},
        {"Codabar", BAR_CODABAR, "A40156B", 0, ""},
        {"PZN", BAR_PZN, "PZN-123456", 1, "123456"},
        {"Code39", BAR_CODE39, "CODE39", 0, ""},
        {"Code93", BAR_CODE93, "CODE93", 0, ""},
        {"Code128-16", BAR_CODE128, MixedText(16), 0, ""},
        {"Code128-60", BAR_CODE128, MixedText(60), 0, ""},
        {"EAN128", BAR_EAN128, "0112345678901231", 0, "[01]12345678901231"},
        {"RM4SCC", BAR_RM4SCC, "SN34RD1A", 1, ""},
        {"Postnet", BAR_POSTNET, "12345", 1, ""},
        {"MSI", BAR_MSI, "1234567", 1, ""},
        {"EAN-13+5", BAR_EAN13 | BAR_EAN5, "4006381333931 12345", 0, "4006381333931+12345"},
        {"EAN-13+2", BAR_EAN13 | BAR_EAN2, "4006381333931 12", 0, "4006381333931+12"},
        {"UPC-A+5", BAR_UPCA | BAR_EAN5, "036000291452 12345", 0, "036000291452+12345"},
        {"UPC-A+2", BAR_UPCA | BAR_EAN2, "036000291452 12", 0, "036000291452+12"},
        {"EAN-8+5", BAR_EAN8 | BAR_EAN5, "96385074 12345", 0, "96385074+12345"},
        {"EAN-8+2", BAR_EAN8 | BAR_EAN2, "96385074 12", 0, "96385074+12"},
        {"UPC-E+5", BAR_UPCE | BAR_EAN5, "01234565 12345", 0, "01234565+12345"},
        {"UPC-E+2", BAR_UPCE | BAR_EAN2, "01234565 12", 0, "01234565+12"},
        {"ISBN+5", BAR_ISBN | BAR_EAN5, "3-446-19313-8 12345", 0, "3446193138+12345"},
        {"EAN-2", BAR_EAN2, "12", 0, ""},
        {"EAN-5", BAR_EAN5, "12345", 0, ""},
        {"Identcode", BAR_IDENTCODE, "56310243031", 1, ""},
        {"Leitcode", BAR_LEITCODE, "2132412345678", 1, ""},
        {"Code39-ext", BAR_CODE39_EXT, "Code39+", 0, ""},
        {"Code93-ext", BAR_CODE93_EXT, "Code93x", 0, ""},
        {"Code11", BAR_CODE11, "123-45", 1, ""},
        {"Telepen", BAR_TELEPEN, "Telepen", 0, ""},
    };
    return cases;
}

constexpr int kCode128Lengths[] = {16, 32, 64, 128, 254};

// Long enough for every case at a whole number of device units a module.
constexpr RECT kRect{0, 0, 20000, 600};

BarParams ParamsOf(const DrawCase &c) {
    BarParams params{};
    params.dwStructSize = BAR_PARAMS_SIZE;
    params.lpszText = c.text.c_str();
    params.dwTypeMask = c.type;
    params.bAddCheck = c.addCheck;
    return params;
}

// A case its row refuses would measure the refusal: stop it with an error.
bool Drawable(benchmark::State &state, const DrawCase &c) {
    if (BarCodeType(c.text.c_str(), c.type, c.addCheck) != c.type) {
        state.SkipWithError("the row refuses the text");
        return false;
    }
    return true;
}

void Detect(benchmark::State &state, const DrawCase &c) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(BarCodeType(c.text.c_str(), kEveryType, c.addCheck));
    }
}

void Floor(benchmark::State &state, const DrawCase &c) {
    if (!Drawable(state, c)) return;
    BarParams params = ParamsOf(c);
    const int calls = CountSurfaceCalls(kRect, params);
    for (auto _ : state) CallNothing(calls);
    state.counters["calls"] = calls;
}

void Draw(benchmark::State &state, const DrawCase &c) {
    if (!Drawable(state, c)) return;
    BarParams params = ParamsOf(c);
    BarDC dc = NullSurface();
    if (BarToBarDC(&dc, &kRect, &params) == 0) {
        state.SkipWithError("not drawn");
        return;
    }
    CountHeapOfOneCall(state, [&] { BarToBarDC(&dc, &kRect, &params); });
    for (auto _ : state) benchmark::DoNotOptimize(BarToBarDC(&dc, &kRect, &params));
    state.counters["calls"] = CountSurfaceCalls(kRect, params);
}

// The symbol as a record: its drawing onto the library's recording surface
// and the one block that holds it, released again.
void Symbol(benchmark::State &state, const DrawCase &c) {
    if (!Drawable(state, c)) return;
    const BarParams params = ParamsOf(c);
    const auto record = [&] { BarSymbolFree(BarToSymbol(&params, kRect.bottom, 12)); };
    BarSymbol *symbol = BarToSymbol(&params, kRect.bottom, 12);
    if (symbol == nullptr) {
        state.SkipWithError("no record");
        return;
    }
    state.counters["bars"] = symbol->nBarCount;
    BarSymbolFree(symbol);
    CountHeapOfOneCall(state, record);
    for (auto _ : state) record();
}

struct RefusalCase {
    std::string name;
    std::string text;
    DWORD mask;
};

// One refusal of each kind the sentence states, and a mask of every row.
const std::vector<RefusalCase> &RefusalCases() {
    static const std::vector<RefusalCase> cases = {
        {"check-digit", "4006381333932", BAR_EAN13},
        {"character", "CODE-39a", BAR_CODE39},
        {"length", "12345", BAR_2OF5_INTERLEAVED},
        {"addon", "4006381333931+123", BAR_EAN13 | BAR_EAN5},
        {"every-row", "\xE9t\xE9", kEveryType},
    };
    return cases;
}

void Refusal(benchmark::State &state, const RefusalCase &c) {
    char sentence[4096];
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            BarWhyRefused(c.text.c_str(), c.mask, 0, sentence, sizeof sentence));
    }
}

#ifdef QUILLMARK_BENCH_ZINT
ZintCase ZintCaseOf(const DrawCase &c) {
    return ZintCase{c.type, c.zintData.empty() ? c.text : c.zintData};
}

// zint refuses some of the data (Code 128 beyond 60 symbol characters):
// those cases have no zint figure.
bool ZintEncodes(const DrawCase &c) { return ZintKnows(c.type) && ZintEncode(ZintCaseOf(c)); }

void Zint(benchmark::State &state, const DrawCase &c) {
    const ZintCase z = ZintCaseOf(c);
    CountHeapOfOneCall(state, [&] { ZintEncode(z); });
    for (auto _ : state) benchmark::DoNotOptimize(ZintEncode(z));
}
#endif

DrawCase Code128OfLength(int64_t length) {
    return DrawCase{"", BAR_CODE128, MixedText(static_cast<size_t>(length)), 0, ""};
}

DrawCase Code128OfLength(const benchmark::State &state) { return Code128OfLength(state.range(0)); }

// The cost per character must stay flat as the text grows.
void Code128Draw(benchmark::State &state) {
    const DrawCase c = Code128OfLength(state);
    Draw(state, c);
    state.counters["per_char"] = benchmark::Counter(
        static_cast<double>(c.text.size()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetComplexityN(static_cast<int64_t>(c.text.size()));
}

void Code128Floor(benchmark::State &state) { Floor(state, Code128OfLength(state)); }

// The floor runs first, so that the summary can set it beside the draw.
void RegisterCase(const std::string &family, const DrawCase &c) {
    const std::string name = "/" + c.name;
    benchmark::RegisterBenchmark((family + "Floor" + name).c_str(), Floor, c);
    benchmark::RegisterBenchmark((family + name).c_str(), Draw, c);
#ifdef QUILLMARK_BENCH_ZINT
    if (ZintEncodes(c)) benchmark::RegisterBenchmark((family + "Zint" + name).c_str(), Zint, c);
#endif
}

}  // namespace

void RegisterDrawBenchmarks() {
    for (const DrawCase &c : DrawCases()) {
        benchmark::RegisterBenchmark(("Detect/" + c.name).c_str(), Detect, c);
        RegisterCase("Draw", c);
        benchmark::RegisterBenchmark(("Symbol/" + c.name).c_str(), Symbol, c);
    }
    for (const RefusalCase &c : RefusalCases())
        benchmark::RegisterBenchmark(("Refusal/" + c.name).c_str(), Refusal, c);
    auto lengths = [](benchmark::internal::Benchmark *b) {
        for (const int length : kCode128Lengths) b->Arg(length);
    };
    benchmark::RegisterBenchmark("Code128Floor", Code128Floor)->Apply(lengths);
    benchmark::RegisterBenchmark("Code128", Code128Draw)->Apply(lengths)->Complexity(benchmark::oN);
#ifdef QUILLMARK_BENCH_ZINT
    auto zintLengths = [](benchmark::internal::Benchmark *b) {
        for (const int length : kCode128Lengths) {
            if (ZintEncodes(Code128OfLength(length))) b->Arg(length);
        }
    };
    benchmark::RegisterBenchmark("Code128Zint", [](benchmark::State &state) {
        Zint(state, Code128OfLength(state));
    })->Apply(zintLengths);
#endif
}

}  // namespace qmbench
