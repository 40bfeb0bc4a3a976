// zbar's C interface lives in its own namespace under C++, and its C++
// wrappers clash with ZXing's names: it gets a file of its own.
#include <zbar.h>

#include "oracles/decoders.h"

namespace qmtest {

using namespace zbar;

std::vector<Decoded> DecodeZbar(const Image &image) {
    std::vector<Decoded> out;
    if (image.pixels.empty()) return out;
    zbar_image_scanner_t *scanner = zbar_image_scanner_create();
    zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 1);
    // zbar leaves some symbologies off, and I25 needs a short minimum.
    for (zbar_symbol_type_t type : {ZBAR_I25, ZBAR_CODABAR, ZBAR_CODE39, ZBAR_CODE93, ZBAR_CODE128,
                                    ZBAR_EAN2, ZBAR_EAN5, ZBAR_ISBN13}) {
        zbar_image_scanner_set_config(scanner, type, ZBAR_CFG_ENABLE, 1);
        zbar_image_scanner_set_config(scanner, type, ZBAR_CFG_MIN_LEN, 0);
    }
    zbar_image_t *zimage = zbar_image_create();
    zbar_image_set_format(zimage, zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(zimage, static_cast<unsigned>(image.width),
                        static_cast<unsigned>(image.height));
    zbar_image_set_data(zimage, image.pixels.data(), image.pixels.size(), nullptr);
    if (zbar_scan_image(scanner, zimage) > 0) {
        for (const zbar_symbol_t *symbol = zbar_image_first_symbol(zimage); symbol != nullptr;
             symbol = zbar_symbol_next(symbol)) {
            out.push_back(
                {zbar_get_symbol_name(zbar_symbol_get_type(symbol)), zbar_symbol_get_data(symbol)});
        }
    }
    zbar_image_destroy(zimage);
    zbar_image_scanner_destroy(scanner);
    return out;
}

}  // namespace qmtest
