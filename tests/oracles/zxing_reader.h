// ZXing with the reading options a round trip needs per symbology: a check
// character verified and removed, full-ASCII Code 39, EAN/UPC add-ons.
#pragma once

#include <string>
#include <vector>

#include "oracles/decoders.h"

namespace qmtest {

struct ZXingOptions {
    std::string format;                // ZXing's format name ("ITF", "Code39", "EAN-13", ...)
    bool code39Extended = false;       // expand Code 39 shift pairs
    bool validateCode39Check = false;  // verify and drop the modulo 43 character
    bool requireAddOn = false;         // EAN/UPC only with a 2- or 5-digit add-on,
                                       // read as the main number, a blank, the add-on
};

// Every symbol ZXing finds in one format, each distinct reading once (scan
// lines through the same symbol can come back more than once).
std::vector<Decoded> DecodeZXingWith(const Image &image, const ZXingOptions &options);

// Code 128 read as GS1: each reading's format is "GS1" when ZXing takes its
// content for GS1 data (else "Code128"), and its text the symbology
// identifier ("]C1" after a leading FNC1) followed by the data, each later
// FNC1 as the group separator 0x1D.
std::vector<Decoded> DecodeZXingGs1(const Image &image);

// A two-dimensional symbol as ZXing reads it ("QRCode", "DataMatrix"):
// its content's bytes as encoded (no character set applied), its text in
// UTF-8 after the ECI, the symbology identifier ("]Q1", "]Q3" for GS1 with
// each later FNC1 as 0x1D), whether ZXing takes it for GS1 data, and the
// error correction level it found.
struct MatrixReading {
    std::string bytes, text, identifier, level;
    bool gs1 = false;
};
std::vector<MatrixReading> DecodeZXingMatrix(const Image &image, const std::string &format);

}  // namespace qmtest
