#include "oracles/decoders.h"

#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

namespace qmtest {

std::vector<Decoded> DecodeZXing(const Image &image, const std::string &format, bool extended) {
    std::vector<Decoded> out;
    if (image.pixels.empty()) return out;
    ZXing::DecodeHints hints;
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    hints.setReturnErrors(false);
    if (!format.empty()) hints.setFormats(ZXing::BarcodeFormatFromString(format));
    hints.setTryCode39ExtendedMode(extended);
    const ZXing::ImageView view(image.pixels.data(), image.width, image.height,
                                ZXing::ImageFormat::Lum);
    for (const ZXing::Result &result : ZXing::ReadBarcodes(view, hints)) {
        if (result.isValid()) out.push_back({ZXing::ToString(result.format()), result.text()});
    }
    return out;
}

}  // namespace qmtest
