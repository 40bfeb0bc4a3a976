// QR Code beside zint in one run: version 10-M of 150 bytes and 40-L of
// 2 900 bytes, encoded to the record of its matrix (ours) or zint's
// encoded data, and written as a PNG of 4-pixel modules.
#include <cstdio>
#include <string>

#include "bench.h"
#ifdef QUILLMARK_BENCH_ZINT
#include <zint.h>
#endif

namespace qmbench {
namespace {

// Lower-case letters and digits mixed as a URL's are: the byte mode
// throughout, at the version both are asked for.
std::string Bytes(size_t count) {
    std::string out;
    for (size_t i = 0; i < count; ++i)
        out += "abcdefghijklmnopqrstuvwxyz0123456789/?=&"[i * 7 % 40];
    return out;
}

struct QrCase {
    const char *name;
    size_t bytes;
    int ecc;      // BAR_ECC_...
    int version;  // what both must make
};
constexpr QrCase kCases[] = {{"10-M/150B", 150, BAR_ECC_M, 10},
                             {"40-L/2900B", 2900, BAR_ECC_L, 40}};

BarParams Block(const std::string &data, const QrCase &c) {
    BarParams params{};
    params.dwStructSize = BAR_PARAMS_SIZE;
    params.lpszText = data.c_str();
    params.dwTypeMask = BAR_QRCODE;
    params.nEcc = c.ecc;
    params.nSymbolSize = c.version;
    return params;
}

void Encode(benchmark::State &state, QrCase c) {
    const std::string data = Bytes(c.bytes);
    const BarParams params = Block(data, c);
    BarSymbol *probe = BarToSymbol(&params, 4 * (17 + 4 * c.version), 0);
    if (probe == nullptr || probe->nRows != 17 + 4 * c.version) {
        BarSymbolFree(probe);
        state.SkipWithError("not the version expected");
        return;
    }
    BarSymbolFree(probe);
    for (auto _ : state) {
        BarSymbol *symbol = BarToSymbol(&params, 4 * (17 + 4 * c.version), 0);
        benchmark::DoNotOptimize(symbol);
        BarSymbolFree(symbol);
    }
}

void Png(benchmark::State &state, QrCase c) {
    const std::string data = Bytes(c.bytes);
    BarParams params = Block(data, c);
    BarPictureOptions options;
    BarPictureDefaults(&options);
    options.dwFormat = BAR_PICTURE_PNG;
    options.dwFlags = BAR_PICTURE_PIXELS;
    options.nModuleWidth = 4;
    const std::string file = (TempDir() / "qr.png").string();
    if (BarToPicture(file.c_str(), &options, &params) != BAR_OK) {
        state.SkipWithError("not made");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(BarToPicture(file.c_str(), &options, &params));
}

#ifdef QUILLMARK_BENCH_ZINT
zint_symbol *ZintQr(const QrCase &c) {
    zint_symbol *symbol = ZBarcode_Create();
    symbol->symbology = BARCODE_QRCODE;
    symbol->option_1 = c.ecc;  // 1-4 as L-H, as ours
    symbol->option_2 = c.version;
    symbol->scale = 2;  // 4 pixels a module
    symbol->whitespace_width = 0;
    return symbol;
}

void EncodeZint(benchmark::State &state, QrCase c) {
    const std::string data = Bytes(c.bytes);
    const auto *bytes = reinterpret_cast<const unsigned char *>(data.data());
    zint_symbol *probe = ZintQr(c);
    const int result = ZBarcode_Encode(probe, bytes, static_cast<int>(data.size()));
    const bool same = result < ZINT_ERROR && probe->rows == 17 + 4 * c.version;
    ZBarcode_Delete(probe);
    if (!same) {
        state.SkipWithError("zint makes another version");
        return;
    }
    for (auto _ : state) {
        zint_symbol *symbol = ZintQr(c);
        benchmark::DoNotOptimize(ZBarcode_Encode(symbol, bytes, static_cast<int>(data.size())));
        ZBarcode_Delete(symbol);
    }
}

void PngZint(benchmark::State &state, QrCase c) {
    const std::string data = Bytes(c.bytes);
    const auto *bytes = reinterpret_cast<const unsigned char *>(data.data());
    const std::string file = (TempDir() / "qr-zint.png").string();
    for (auto _ : state) {
        zint_symbol *symbol = ZintQr(c);
        std::snprintf(symbol->outfile, sizeof symbol->outfile, "%s", file.c_str());
        benchmark::DoNotOptimize(
            ZBarcode_Encode_and_Print(symbol, bytes, static_cast<int>(data.size()), 0));
        ZBarcode_Delete(symbol);
    }
}
#endif

}  // namespace

void RegisterMatrixBenchmarks() {
    for (const QrCase &c : kCases) {
        const std::string name = c.name;
        benchmark::RegisterBenchmark(("QrEncode/" + name).c_str(), Encode, c)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("QrPng/" + name).c_str(), Png, c)
            ->Unit(benchmark::kMicrosecond);
#ifdef QUILLMARK_BENCH_ZINT
        benchmark::RegisterBenchmark(("QrEncode/" + name + "/zint").c_str(), EncodeZint, c)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("QrPng/" + name + "/zint").c_str(), PngZint, c)
            ->Unit(benchmark::kMicrosecond);
#endif
    }
}

}  // namespace qmbench
