// The Data Matrix encoder on any bytes, any size asked for, GS1 or not, in
// the fewest codewords or by the look-ahead test: a
// refusal is a printable sentence and no modules; a symbol is of the size
// asked for (or of the table), framed by its finder pattern, and ZXing
// reads the data back from it.
#include <cstdint>
#include <string>
#include <vector>

#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

#include "fuzz_support.h"
#include "symbologies/datamatrix.h"

namespace {

using qmfuzz::Require;

// The matrix at two pixels a module, with a quiet zone of one module.
std::vector<uint8_t> Picture(const qmdatamatrix::Matrix &m, int *width, int *height) {
    constexpr int kScale = 2;
    *width = (m.columns + 2) * kScale;
    *height = (m.rows + 2) * kScale;
    std::vector<uint8_t> pixels(static_cast<size_t>(*width * *height), 255);
    for (int r = 0; r < m.rows; ++r) {
        for (int c = 0; c < m.columns; ++c) {
            if (!m.modules[static_cast<size_t>(r * m.columns + c)]) continue;
            for (int y = 0; y < kScale; ++y) {
                for (int x = 0; x < kScale; ++x) {
                    const int px = (c + 1) * kScale + x, py = (r + 1) * kScale + y;
                    pixels[static_cast<size_t>(py * *width + px)] = 0;
                }
            }
        }
    }
    return pixels;
}

bool FramedByFinder(const qmdatamatrix::Matrix &m, const qmdatamatrix::SymbolSize &size) {
    auto at = [&m](int r, int c) { return m.modules[static_cast<size_t>(r * m.columns + c)]; };
    const int down = size.regionRows + 2, across = size.regionColumns + 2;
    for (int top = 0; top < m.rows; top += down) {
        for (int left = 0; left < m.columns; left += across) {
            for (int c = 0; c < across; ++c) {
                if (at(top + down - 1, left + c) != 1 || at(top, left + c) != (c + 1) % 2) {
                    return false;
                }
            }
            for (int r = 0; r < down; ++r) {
                if (at(top + r, left) != 1 || at(top + r, left + across - 1) != r % 2) return false;
            }
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    qmfuzz::FuzzInput in(data, size);
    const auto flags = in.Read<uint8_t>();
    const auto sizeByte = in.Read<uint8_t>();
    const size_t used = size < 2 ? size : 2;
    // Past the largest symbol's capacity, so that its refusal is met too.
    const size_t length = size - used < 1700 ? size - used : 1700;
    const std::string text(reinterpret_cast<const char *>(data) + used, length);

    qmdatamatrix::Request request;
    request.data = text;
    request.gs1 = (flags & 1) != 0;
    request.rectangular = (flags & 2) != 0;
    request.lookAhead = (flags & 8) != 0;
    request.extended = (flags & 16) != 0;
    // Mostly the smallest, else any index, a few of them out of range.
    request.size = (flags & 4) != 0 ? static_cast<int>(sizeByte % 52) - 1 : 0;
    const std::string what = "size " + std::to_string(request.size) + ", gs1 " +
                             std::to_string(request.gs1) + ", " + std::to_string(length) + " bytes";
    const qmdatamatrix::Matrix m = qmdatamatrix::Encode(request);
    if (!m.why.empty()) {
        Require(m.rows == 0 && m.columns == 0 && m.modules.empty(), "refusal-empty", what);
        Require(qmfuzz::IsPrintableSentence(m.why.c_str()), "refusal-printable", what);
        return 0;
    }
    const int index = qmdatamatrix::SizeIndex(m.rows, m.columns);
    Require(index > 0 && (request.size == 0 || request.size == index), "size", what);
    const qmdatamatrix::SymbolSize &symbolSize = qmdatamatrix::kSizes[index - 1];
    Require(request.rectangular || request.size != 0 || !symbolSize.rectangle, "square", what);
    Require(request.extended || request.size != 0 || !symbolSize.extended, "not-dmre", what);
    Require(m.modules.size() == static_cast<size_t>(m.rows * m.columns), "modules", what);
    Require(FramedByFinder(m, symbolSize), "finder", what);

    int width = 0, height = 0;
    const std::vector<uint8_t> pixels = Picture(m, &width, &height);
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::DataMatrix);
    hints.setIsPure(true);
    hints.setTryHarder(false);
    const ZXing::Result result =
        ZXing::ReadBarcode({pixels.data(), width, height, ZXing::ImageFormat::Lum}, hints);
    // ZXing gives each FNC1 after the first as the group separator.
    std::string expected = text;
    if (request.gs1) {
        for (char &c : expected) {
            if (static_cast<unsigned char>(c) == qmdatamatrix::kFnc1) c = '\x1d';
        }
    }
    const std::string read(result.bytes().begin(), result.bytes().end());
    Require(result.isValid() && read == expected, "zxing-reads",
            what + ", " + std::to_string(m.rows) + "x" + std::to_string(m.columns));
    return 0;
}
