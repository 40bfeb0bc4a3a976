#include "oracles/ean_addon_decode.h"

#include <algorithm>

#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

namespace qmtest {

std::vector<Decoded> DecodeZXingWithAddOn(const Image &image, const std::string &format) {
    std::vector<Decoded> out;
    if (image.pixels.empty()) return out;
    ZXing::DecodeHints hints;
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    hints.setReturnErrors(false);
    hints.setFormats(ZXing::BarcodeFormatFromString(format));
    hints.setEanAddOnSymbol(ZXing::EanAddOnSymbol::Require);
    const ZXing::ImageView view(image.pixels.data(), image.width, image.height,
                                ZXing::ImageFormat::Lum);
    for (const ZXing::Result &result : ZXing::ReadBarcodes(view, hints)) {
        if (!result.isValid()) continue;
        // Scan lines through the same symbol can come back more than once.
        const Decoded found{ZXing::ToString(result.format()), result.text()};
        const bool seen = std::any_of(out.begin(), out.end(), [&found](const Decoded &d) {
            return d.format == found.format && d.text == found.text;
        });
        if (!seen) out.push_back(found);
    }
    return out;
}

}  // namespace qmtest
