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

// Everything ZXing finds, restricted to one format by its ZXing name
// ("ITF", "Code39", "Code93", "Code128", "Codabar", "EAN-13", ...), or to
// all formats when the name is empty. `extended` turns on ZXing's
// full-ASCII reading of Code 39.
std::vector<Decoded> DecodeZXing(const Image &image, const std::string &format = {},
                                 bool extended = false);

// Everything zbar finds, with every symbology zbar knows enabled.
std::vector<Decoded> DecodeZbar(const Image &image);

}  // namespace qmtest
