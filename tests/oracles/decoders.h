// The real decoders, ZXing and zbar, reading a raster image.
#pragma once

#include <string>
#include <vector>

#include "support/raster.h"

namespace qmtest {

struct Decoded {
    std::string format;  // decoder's own name of the symbology
    std::string text;
};

// Everything ZXing finds in one format, named as ZXing names it ("ITF",
// "Code39", "Code93", "Code128", "Codabar", "EAN-13", ...), as an
// application that expects that symbology reads. `extended` turns on
// ZXing's full-ASCII reading of Code 39.
std::vector<Decoded> DecodeZXing(const Image &image, const std::string &format,
                                 bool extended = false);

// Everything zbar finds with only the symbology of the expected reading
// enabled, named as zbar reports it ("EAN-13", "UPC-A", "ISBN-13",
// "COMPOSITE", "I2/5", "CODE-39", "CODE-128", "Codabar", ...), so that a
// phantom of another symbology in the glyphs or the gaps cannot be read.
// An unknown name comes back as a reading that matches nothing.
std::vector<Decoded> DecodeZbar(const Image &image, const std::string &reading);

// Everything zbar finds with every symbology the suite draws enabled: for
// the checks that are about what else a reader sees in a symbol.
std::vector<Decoded> DecodeZbarEverything(const Image &image);

// The QR Codes zbar finds with only its QR reader enabled, their data as
// zbar gives it (UTF-8 after the ECI or zbar's own guess of the set).
std::vector<Decoded> DecodeZbarQr(const Image &image);

}  // namespace qmtest
