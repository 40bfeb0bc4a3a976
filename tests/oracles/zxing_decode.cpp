#include "oracles/decoders.h"
#include "oracles/zxing_reader.h"

#include <algorithm>

#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

namespace qmtest {
namespace {

// Tried hard and in every rotation, and no reading that ZXing itself marks
// as failed.
ZXing::DecodeHints ThoroughHints() {
    ZXing::DecodeHints hints;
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
    ZXing::DecodeHints hints = ThoroughHints();
    if (!format.empty()) hints.setFormats(ZXing::BarcodeFormatFromString(format));
    hints.setTryCode39ExtendedMode(extended);
    return Read(image, hints, false);
}

std::vector<Decoded> DecodeZXingWith(const Image &image, const ZXingOptions &options) {
    ZXing::DecodeHints hints = ThoroughHints();
    hints.setFormats(ZXing::BarcodeFormatFromString(options.format));
    hints.setTryCode39ExtendedMode(options.code39Extended);
    hints.setValidateCode39CheckSum(options.validateCode39Check);
    if (options.requireAddOn) hints.setEanAddOnSymbol(ZXing::EanAddOnSymbol::Require);
    return Read(image, hints, true);
}

}  // namespace qmtest
