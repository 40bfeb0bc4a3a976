// ZXing with EAN/UPC add-on reading turned on: the shared DecodeZXing
// leaves add-ons out.
#pragma once

#include <string>
#include <vector>

#include "oracles/decoders.h"

namespace qmtest {

// Everything ZXing finds in one EAN/UPC format ("EAN-13", "EAN-8",
// "UPC-A", "UPC-E"), requiring a 2- or 5-digit add-on behind the symbol.
// ZXing reports the add-on after the main number, separated by a blank.
// It looks for the add-on no further than about ten modules after the end
// guard.
std::vector<Decoded> DecodeZXingWithAddOn(const Image &image, const std::string &format);

}  // namespace qmtest
