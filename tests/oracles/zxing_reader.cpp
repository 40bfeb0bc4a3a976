/*
 * Runs ZXing over a grey image in one named format and returns its valid readings without repeats,
 * in the order ZXing first gives them. An image without pixels returns an empty list before ZXing
 * is called.
 */
#include "oracles/zxing_reader.h"

#include <algorithm>

#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

namespace qmtest {

std::vector<Decoded> DecodeZXingWith(const Image &image, const ZXingOptions &options) {
    std::vector<Decoded> out;
    if (image.pixels.empty()) return out;
    ZXing::DecodeHints hints;
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    hints.setReturnErrors(false);
    hints.setFormats(ZXing::BarcodeFormatFromString(options.format));
    hints.setTryCode39ExtendedMode(options.code39Extended);
    hints.setValidateCode39CheckSum(options.validateCode39Check);
    if (options.requireAddOn) hints.setEanAddOnSymbol(ZXing::EanAddOnSymbol::Require);
    // The view only points at the image's pixels, so the image must outlive the read.
    const ZXing::ImageView view(image.pixels.data(), image.width, image.height,
                                ZXing::ImageFormat::Lum);
    for (const ZXing::Result &result : ZXing::ReadBarcodes(view, hints)) {
        if (!result.isValid()) continue;
        const Decoded found{ZXing::ToString(result.format()), result.text()};
        // Position plays no part, so two separate symbols with the same format and text also count
        // as one.
        const bool seen = std::any_of(out.begin(), out.end(), [&found](const Decoded &d) {
            return d.format == found.format && d.text == found.text;
        });
        if (!seen) out.push_back(found);
    }
    return out;
}

}  // namespace qmtest
