// The QR Code encoder on any bytes at any level, version, mask and ECI:
// a refusal is a sentence and no matrix; a symbol is a square of its
// version's size that ZXing reads back as the very bytes given.
#include <cstdint>
#include <string>

#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

#include "fuzz_support.h"
#include "symbologies/qrcode.h"

namespace {

using qmfuzz::Require;

// What ZXing reads of the matrix drawn at three pixels a module inside a
// quiet zone of four (ZXing 1.4 misses the largest versions at two).
bool ReadBack(const qmqrcode::Matrix &m, std::string *bytes) {
    constexpr int kScale = 3, kQuiet = 4;
    const int width = (m.columns + 2 * kQuiet) * kScale;
    std::vector<uint8_t> pixels(size_t(width) * size_t(width), 255);
    for (int r = 0; r < m.rows; ++r) {
        for (int c = 0; c < m.columns; ++c) {
            if (!m.modules[size_t(r * m.columns + c)]) continue;
            for (int y = 0; y < kScale; ++y) {
                for (int x = 0; x < kScale; ++x) {
                    pixels[size_t(((r + kQuiet) * kScale + y) * width + (c + kQuiet) * kScale +
                                  x)] = 0;
                }
            }
        }
    }
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    const ZXing::Result result =
        ZXing::ReadBarcode({pixels.data(), width, width, ZXing::ImageFormat::Lum}, hints);
    if (!result.isValid()) return false;
    bytes->assign(result.bytes().begin(), result.bytes().end());
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    qmfuzz::FuzzInput in(data, size);
    const uint8_t choice = in.Read<uint8_t>();
    const uint8_t version = in.Read<uint8_t>();
    size_t length = 0;
    const std::unique_ptr<char[]> text = in.RestAsText(3000, &length);

    qmqrcode::Request request;
    request.data = std::string_view(text.get(), length);
    request.level = static_cast<qmqrcode::Level>(choice & 3u);
    request.mask = (choice >> 2 & 7u) == 7 ? -1 : (choice >> 2 & 7);
    constexpr int kEcis[] = {0, 0, qmqrcode::kEciUtf8, qmqrcode::kEciShiftJis};
    request.eci = kEcis[choice >> 5 & 3u];
    request.gs1 = (choice & 0x80u) != 0 && request.eci == 0;
    // Mostly the smallest version; now and then one asked for (41 refused).
    request.version = version < 200 ? 0 : version - 200;
    const std::string what = "choice " + std::to_string(choice) + " version " +
                             std::to_string(request.version) + " length " + std::to_string(length);

    const qmqrcode::Matrix m = qmqrcode::Encode(request);
    if (!m.why.empty()) {
        Require(m.rows == 0 && m.modules.empty(), "refusal", what);
        Require(qmfuzz::IsPrintableSentence(m.why.c_str()), "refusal-printable", what);
        return 0;
    }
    Require(m.version >= 1 && m.version <= 40 && m.rows == 17 + 4 * m.version &&
                m.columns == m.rows && m.modules.size() == size_t(m.rows) * size_t(m.columns),
            "square", what);
    Require(request.version == 0 || m.version == request.version, "version", what);
    Require(request.mask < 0 || m.mask == request.mask, "mask", what);

    std::string expected(request.data);
    if (request.gs1) {
        // FNC1 between fields goes out as GS; ZXing 1.4 mangles what
        // follows a doubled '%', and a GS of the data's own is FNC1 to it.
        for (char &c : expected) c = static_cast<uint8_t>(c) == qmqrcode::kFnc1 ? '\x1d' : c;
        if (expected.find('%') != std::string::npos) return 0;
    }
    std::string read;
    Require(ReadBack(m, &read), "decodable", what);
    Require(read == expected, "same-bytes", what + " read " + std::to_string(read.size()));
    return 0;
}
