#include "oracles/decoders.h"
#include "oracles/zxing_reader.h"

#include <algorithm>

#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

namespace qmtest {
namespace {

// Tried hard and in every rotation, in the one format named, and no reading
// that ZXing itself marks as failed. ZXing reads every format when given
// none, so a name it does not know is kept as a failure instead.
ZXing::DecodeHints ThoroughHints(const std::string &format, bool *known) {
    ZXing::DecodeHints hints;
    const ZXing::BarcodeFormat parsed = ZXing::BarcodeFormatFromString(format);
    *known = parsed != ZXing::BarcodeFormat::None;
    hints.setFormats(parsed);
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    hints.setReturnErrors(false);
    return hints;
}

// Every valid reading, or with `distinct` each reading once: scan lines
// through the same symbol can come back more than once.
std::vector<Decoded> Read(const Image &image, const ZXing::DecodeHints &hints, bool distinct) {
    std::vector<Decoded> out;
    if (image.pixels.empty()) return out;
    const ZXing::ImageView view(image.pixels.data(), image.width, image.height,
                                ZXing::ImageFormat::Lum);
    for (const ZXing::Result &result : ZXing::ReadBarcodes(view, hints)) {
        if (!result.isValid()) continue;
        const Decoded found{ZXing::ToString(result.format()), result.text()};
        const bool seen =
            distinct && std::any_of(out.begin(), out.end(), [&found](const Decoded &d) {
                return d.format == found.format && d.text == found.text;
            });
        if (!seen) out.push_back(found);
    }
    return out;
}

}  // namespace

std::vector<Decoded> DecodeZXing(const Image &image, const std::string &format, bool extended) {
    bool known = false;
    ZXing::DecodeHints hints = ThoroughHints(format, &known);
    if (!known) return {{"unknown ZXing format", format}};
    hints.setTryCode39ExtendedMode(extended);
    return Read(image, hints, false);
}

std::vector<Decoded> DecodeZXingWith(const Image &image, const ZXingOptions &options) {
    bool known = false;
    ZXing::DecodeHints hints = ThoroughHints(options.format, &known);
    if (!known) return {{"unknown ZXing format", options.format}};
    hints.setTryCode39ExtendedMode(options.code39Extended);
    hints.setValidateCode39CheckSum(options.validateCode39Check);
    if (options.requireAddOn) hints.setEanAddOnSymbol(ZXing::EanAddOnSymbol::Require);
    return Read(image, hints, true);
}

std::vector<Decoded> DecodeZXingGs1(const Image &image) {
    bool known = false;
    const ZXing::DecodeHints hints = ThoroughHints("Code128", &known);
    std::vector<Decoded> out;
    if (image.pixels.empty()) return out;
    const ZXing::ImageView view(image.pixels.data(), image.width, image.height,
                                ZXing::ImageFormat::Lum);
    for (const ZXing::Result &result : ZXing::ReadBarcodes(view, hints)) {
        if (!result.isValid()) continue;
        const bool gs1 = result.contentType() == ZXing::ContentType::GS1;
        out.push_back({gs1 ? "GS1" : "Code128", result.symbologyIdentifier() + result.text()});
    }
    return out;
}

std::vector<MatrixReading> DecodeZXingMatrix(const Image &image, const std::string &format) {
    bool known = false;
    const ZXing::DecodeHints hints = ThoroughHints(format, &known);
    std::vector<MatrixReading> out;
    if (!known || image.pixels.empty()) return out;
    const ZXing::ImageView view(image.pixels.data(), image.width, image.height,
                                ZXing::ImageFormat::Lum);
    for (const ZXing::Result &result : ZXing::ReadBarcodes(view, hints)) {
        if (!result.isValid()) continue;
        const ZXing::ByteArray &bytes = result.bytes();
        out.push_back({std::string(bytes.begin(), bytes.end()), result.text(),
                       result.symbologyIdentifier(), result.ecLevel(),
                       result.contentType() == ZXing::ContentType::GS1});
    }
    return out;
}

}  // namespace qmtest
