// BarToBmp, BarToWmf and BarToClipboard of three everyday symbols at
// 300 dpi, each file written and closed, beside zint writing a BMP of the
// same symbol at about the same pixel size; and one very large bitmap.
#include <string>
#include <vector>

#include "bench.h"
#ifdef QUILLMARK_BENCH_ZINT
#include "zint_reference.h"
#endif

namespace qmbench {
namespace {

struct FileCase {
    std::string name;
    DWORD type;
    std::string text;
};

const std::vector<FileCase> &FileCases() {
    static const std::vector<FileCase> cases = {
        {"EAN-13", BAR_EAN13, "4006381333931"},
        {"Code128-16", BAR_CODE128, MixedText(16)},
        {"2of5-interleaved", BAR_2OF5_INTERLEAVED, "1234567890"},
    };
    return cases;
}

// 50 mm by 20 mm at 300 dpi: 591 by 236 pixels.
constexpr int kWidth = 5000;
constexpr int kHeight = 2000;
constexpr int kDpi = 300;

// Device pixels of a length in hundredths of a millimetre, rounded as the
// exports round them.
constexpr int Pixels(int length, int dpi) { return (length * dpi + 1270) / 2540; }

BarParams ParamsOf(const FileCase &c) {
    BarParams params{};
    params.dwStructSize = BAR_PARAMS_SIZE;
    params.lpszText = c.text.c_str();
    params.dwTypeMask = c.type;
    return params;
}

std::string FileOf(const FileCase &c, const char *extension) {
    return (TempDir() / (c.name + extension)).string();
}

double FileBytes(const std::string &file) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    return error ? 0 : static_cast<double>(size);
}

using Export = int(WINAPI *)(LPCSTR, int, int, int, BarParams *);

void WriteFile(benchmark::State &state, Export write, const FileCase &c, const char *extension,
               int width, int height, int dpi) {
    BarParams params = ParamsOf(c);
    const std::string file = FileOf(c, extension);
    auto once = [&] { return write(file.c_str(), width, height, dpi, &params); };
    if (once() != BAR_OK) {
        state.SkipWithError("not written");
        return;
    }
    CountHeapOfOneCall(state, once);
    for (auto _ : state) benchmark::DoNotOptimize(once());
    state.counters["file_bytes"] = FileBytes(file);
}

void Bmp(benchmark::State &state, const FileCase &c) {
    WriteFile(state, BarToBmp, c, ".bmp", kWidth, kHeight, kDpi);
}

void Wmf(benchmark::State &state, const FileCase &c) {
    WriteFile(state, BarToWmf, c, ".wmf", kWidth, kHeight, kDpi);
}

// A metre square at 1200 dpi: a quarter of a gigabyte, written once and
// counted as it is timed, for its peak memory.
void BmpLarge(benchmark::State &state, const FileCase &c) {
    BarParams params = ParamsOf(c);
    const std::string file = FileOf(c, "-large.bmp");
    int result = BAR_OK;
    for (auto _ : state) {
        CountHeapOfOneCall(state,
                           [&] { result = BarToBmp(file.c_str(), 100000, 100000, 1200, &params); });
        if (result != BAR_OK) {
            state.SkipWithError("not written");
            break;
        }
    }
    state.counters["file_bytes"] = FileBytes(file);
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
}

void Clipboard(benchmark::State &state, const FileCase &c) {
    BarParams params = ParamsOf(c);
    auto once = [&] { return BarToClipboard(kWidth, kHeight, kDpi, &params); };
    if (once() == 0) {
        state.SkipWithError("not placed");
        return;
    }
    CountHeapOfOneCall(state, once);
    for (auto _ : state) benchmark::DoNotOptimize(once());
}

#ifdef QUILLMARK_BENCH_ZINT
void BmpZint(benchmark::State &state, const FileCase &c) {
    const ZintCase z{c.type, c.text};
    const ZintBitmap size = ZintBitmapNear(z, Pixels(kWidth, kDpi), Pixels(kHeight, kDpi));
    const std::string file = FileOf(c, "-zint.bmp");
    if (size.widthPx == 0 || !ZintWriteBmp(z, size, file)) {
        state.SkipWithError("zint refuses the data");
        return;
    }
    CountHeapOfOneCall(state, [&] { ZintWriteBmp(z, size, file); });
    for (auto _ : state) benchmark::DoNotOptimize(ZintWriteBmp(z, size, file));
    state.counters["file_bytes"] = FileBytes(file);
    state.counters["width_px"] = size.widthPx;
    state.counters["height_px"] = size.heightPx;
}
#endif

}  // namespace

void RegisterFileBenchmarks() {
    for (const FileCase &c : FileCases()) {
        const std::string name = "/" + c.name;
        benchmark::RegisterBenchmark(("Bmp" + name).c_str(), Bmp, c)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("Wmf" + name).c_str(), Wmf, c)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("Clipboard" + name).c_str(), Clipboard, c)
            ->Unit(benchmark::kMicrosecond);
#ifdef QUILLMARK_BENCH_ZINT
        benchmark::RegisterBenchmark(("BmpZint" + name).c_str(), BmpZint, c)
            ->Unit(benchmark::kMicrosecond);
#endif
    }
    // One call takes seconds: one is enough.
    benchmark::RegisterBenchmark("BmpLarge/EAN-13", BmpLarge, FileCases().front())
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
}

}  // namespace qmbench
