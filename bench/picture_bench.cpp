// BarToPicture and BarToPictureMemory: one EAN-13 label at 300 dpi in each
// format, to memory and to a file, and 10 000 PNG labels, beside zint
// writing a PNG of the same symbol at about the same pixel size.
#include <string>

#include "bench.h"
#ifdef QUILLMARK_BENCH_ZINT
#include "zint_reference.h"
#endif

namespace qmbench {
namespace {

const std::string kEan13 = "4006381333931";
constexpr int kLabels = 10000;

BarParams Ean13() {
    BarParams params{};
    params.dwStructSize = BAR_PARAMS_SIZE;
    params.lpszText = kEan13.c_str();
    params.dwTypeMask = BAR_EAN13;
    return params;
}

// The defaults (0.33 mm modules, 300 dpi) 20 mm high, 452 by 236 pixels,
// in the given format, the text in Liberation Sans.
BarPictureOptions LabelOptions(DWORD format) {
    BarPictureOptions options;
    BarPictureDefaults(&options);
    options.dwFormat = format;
    options.nHeight = 2000;
    options.lpszFace = "Liberation Sans";
    return options;
}

int ToMemory(const BarPictureOptions &options, BarParams &params, double *bytes = nullptr) {
    void *data = nullptr;
    size_t size = 0;
    const int result = BarToPictureMemory(&data, &size, &options, &params);
    BarFreeMemory(data);
    if (bytes != nullptr) *bytes = static_cast<double>(size);
    return result;
}

void Memory(benchmark::State &state, DWORD format) {
    BarParams params = Ean13();
    const BarPictureOptions options = LabelOptions(format);
    double bytes = 0;
    if (ToMemory(options, params, &bytes) != BAR_OK) {
        state.SkipWithError("not made");
        return;
    }
    CountHeapOfOneCall(state, [&] { ToMemory(options, params); });
    for (auto _ : state) benchmark::DoNotOptimize(ToMemory(options, params));
    state.counters["file_bytes"] = bytes;
}

void File(benchmark::State &state, DWORD format, const char *extension) {
    BarParams params = Ean13();
    const BarPictureOptions options = LabelOptions(format);
    const std::string file = (TempDir() / (std::string("EAN-13") + extension)).string();
    auto once = [&] { return BarToPicture(file.c_str(), &options, &params); };
    if (once() != BAR_OK) {
        state.SkipWithError("not written");
        return;
    }
    CountHeapOfOneCall(state, once);
    for (auto _ : state) benchmark::DoNotOptimize(once());
}

// Ten thousand labels of consecutive numbers, each a PNG in memory.
void PngLabels(benchmark::State &state) {
    const BarPictureOptions options = LabelOptions(BAR_PICTURE_PNG);
    std::string text = "400638133393";
    BarParams params = Ean13();
    for (auto _ : state) {
        for (int i = 0; i < kLabels; ++i) {
            text[11] = static_cast<char>('0' + i % 10);
            text[10] = static_cast<char>('0' + i / 10 % 10);
            params.lpszText = text.c_str();
            params.bAddCheck = 1;
            if (ToMemory(options, params) != BAR_OK) {
                state.SkipWithError("not made");
                return;
            }
        }
    }
    state.counters["labels"] = kLabels;
}

#ifdef QUILLMARK_BENCH_ZINT
// 452 by 236 pixels, as ours.
ZintBitmap ZintLabelSize(const ZintCase &c) { return ZintBitmapNear(c, 452, 236); }

void PngZint(benchmark::State &state) {
    const ZintCase z{BAR_EAN13, kEan13};
    const ZintBitmap size = ZintLabelSize(z);
    const std::string file = (TempDir() / "EAN-13-zint.png").string();
    if (size.widthPx == 0 || !ZintWritePng(z, size, file)) {
        state.SkipWithError("zint refuses the data");
        return;
    }
    CountHeapOfOneCall(state, [&] { ZintWritePng(z, size, file); });
    for (auto _ : state) benchmark::DoNotOptimize(ZintWritePng(z, size, file));
    state.counters["width_px"] = size.widthPx;
    state.counters["height_px"] = size.heightPx;
}

void PngLabelsZint(benchmark::State &state) {
    const ZintBitmap size = ZintLabelSize({BAR_EAN13, kEan13});
    const std::string file = (TempDir() / "EAN-13-zint.png").string();
    std::string text = "400638133393";
    for (auto _ : state) {
        for (int i = 0; i < kLabels; ++i) {
            text[11] = static_cast<char>('0' + i % 10);
            text[10] = static_cast<char>('0' + i / 10 % 10);
            if (!ZintWritePng({BAR_EAN13, text}, size, file)) {
                state.SkipWithError("zint refuses the data");
                return;
            }
        }
    }
    state.counters["labels"] = kLabels;
}
#endif

}  // namespace

void RegisterPictureBenchmarks() {
    benchmark::RegisterBenchmark("PictureMemory/PNG/EAN-13", Memory, DWORD{BAR_PICTURE_PNG})
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("PictureMemory/SVG/EAN-13", Memory, DWORD{BAR_PICTURE_SVG})
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("PictureMemory/EPS/EAN-13", Memory, DWORD{BAR_PICTURE_EPS})
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("PictureMemory/PDF/EAN-13", Memory, DWORD{BAR_PICTURE_PDF})
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("PictureFile/PNG/EAN-13", File, DWORD{BAR_PICTURE_PNG}, ".png")
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("PictureLabels/PNG/EAN-13x10000", PngLabels)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
#ifdef QUILLMARK_BENCH_ZINT
    benchmark::RegisterBenchmark("PictureFileZint/PNG/EAN-13", PngZint)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("PictureLabelsZint/PNG/EAN-13x10000", PngLabelsZint)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
#endif
}

}  // namespace qmbench
