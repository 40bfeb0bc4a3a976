// zbar's C interface lives in its own namespace under C++, and its C++
// wrappers clash with ZXing's names: it gets a file of its own.
#include <zbar.h>

#include <array>

#include "oracles/decoders.h"

namespace qmtest {

using namespace zbar;

namespace {

// What zbar reports a symbol as, and the symbologies that reading needs
// enabled: EAN-13, UPC-A and the ISBNs are one decoder's classes of one
// pattern, and a composite is the main symbol and its add-on read together.
struct ZbarReading {
    const char *name;
    std::array<zbar_symbol_type_t, 8> enable;  // ends at the first ZBAR_NONE
};

constexpr ZbarReading kReadings[] = {
    {"EAN-13", {ZBAR_EAN13}},
    {"UPC-A", {ZBAR_EAN13, ZBAR_UPCA}},
    {"ISBN-13", {ZBAR_EAN13, ZBAR_ISBN13}},
    {"EAN-8", {ZBAR_EAN8}},
    {"UPC-E", {ZBAR_UPCE}},
    {"EAN-2", {ZBAR_EAN2}},
    {"EAN-5", {ZBAR_EAN5}},
    {"COMPOSITE",
     {ZBAR_COMPOSITE, ZBAR_EAN13, ZBAR_UPCA, ZBAR_ISBN13, ZBAR_EAN8, ZBAR_UPCE, ZBAR_EAN2,
      ZBAR_EAN5}},
    {"I2/5", {ZBAR_I25}},
    {"CODE-39", {ZBAR_CODE39}},
    {"CODE-93", {ZBAR_CODE93}},
    {"CODE-128", {ZBAR_CODE128}},
    {"Codabar", {ZBAR_CODABAR}},
};

// Every symbology this suite draws that zbar reads.
constexpr zbar_symbol_type_t kEverything[] = {
    ZBAR_COMPOSITE, ZBAR_EAN13, ZBAR_UPCA,   ZBAR_ISBN13, ZBAR_EAN8,    ZBAR_UPCE,    ZBAR_EAN2,
    ZBAR_EAN5,      ZBAR_I25,   ZBAR_CODE39, ZBAR_CODE93, ZBAR_CODE128, ZBAR_CODABAR, ZBAR_ISBN10};

void Enable(zbar_image_scanner_t *scanner, zbar_symbol_type_t type) {
    zbar_image_scanner_set_config(scanner, type, ZBAR_CFG_ENABLE, 1);
    // zbar's default minimum lengths refuse the short symbols the tests
    // draw. A composite is no decoder's symbology but the scanner's joining
    // of two, and a length set on it undoes the joining.
    if (type != ZBAR_COMPOSITE) zbar_image_scanner_set_config(scanner, type, ZBAR_CFG_MIN_LEN, 0);
}

std::vector<Decoded> Scan(const Image &image, zbar_image_scanner_t *scanner) {
    std::vector<Decoded> out;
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
    return out;
}

// A scanner with every symbology off.
zbar_image_scanner_t *QuietScanner() {
    zbar_image_scanner_t *scanner = zbar_image_scanner_create();
    zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
    return scanner;
}

}  // namespace

std::vector<Decoded> DecodeZbar(const Image &image, const std::string &reading) {
    const ZbarReading *found = nullptr;
    for (const ZbarReading &r : kReadings) {
        if (reading == r.name) found = &r;
    }
    if (found == nullptr) return {{"unknown zbar reading", reading}};
    if (image.pixels.empty()) return {};
    zbar_image_scanner_t *scanner = QuietScanner();
    for (zbar_symbol_type_t type : found->enable) {
        if (type == ZBAR_NONE) break;
        Enable(scanner, type);
    }
    std::vector<Decoded> out = Scan(image, scanner);
    zbar_image_scanner_destroy(scanner);
    return out;
}

std::vector<Decoded> DecodeZbarEverything(const Image &image) {
    if (image.pixels.empty()) return {};
    zbar_image_scanner_t *scanner = QuietScanner();
    for (zbar_symbol_type_t type : kEverything) Enable(scanner, type);
    std::vector<Decoded> out = Scan(image, scanner);
    zbar_image_scanner_destroy(scanner);
    return out;
}

std::vector<Decoded> DecodeZbarQr(const Image &image) {
    zbar_image_scanner_t *scanner = QuietScanner();
    zbar_image_scanner_set_config(scanner, ZBAR_QRCODE, ZBAR_CFG_ENABLE, 1);
    std::vector<Decoded> out = Scan(image, scanner);
    zbar_image_scanner_destroy(scanner);
    return out;
}

}  // namespace qmtest
