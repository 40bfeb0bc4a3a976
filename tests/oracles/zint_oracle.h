// zint, an independent encoder, as an oracle for module patterns: the first
// row of the symbol it encodes, as a string of '1' bar and '0' space.
#pragma once

#include <string>
#include <vector>

namespace qmtest {

// zint's symbology numbers (its BARCODE_... values, which zint_oracle.cpp
// holds them to), so that the tests need not see zint's header.
namespace zint {
constexpr int kCode11 = 1;
constexpr int kMatrix25 = 2;
constexpr int kInterleaved25 = 3;
constexpr int kIndustrial25 = 7;
constexpr int kCode39 = 8;
constexpr int kExtCode39 = 9;
// EANX takes 12 or 7 digits (adding the check digit) for EAN-13 or EAN-8,
// and a text of 2 or 5 digits as the add-on alone.
constexpr int kEan = 13;
constexpr int kCodabar = 18;
constexpr int kGs1_128 = 16;
constexpr int kCode128 = 20;
constexpr int kLeitcode = 21;
constexpr int kIdentcode = 22;
// Always adds both check characters and reads full ASCII.
constexpr int kCode93 = 25;
constexpr int kTelepen = 32;
// UPCA and UPCE take the text without its check digit.
constexpr int kUpcA = 34;
constexpr int kUpcE = 37;
constexpr int kPostnet = 40;
constexpr int kMsi = 47;
constexpr int kPzn = 52;
// Takes the ten-character ISBN and prints its EAN-13.
constexpr int kIsbn = 69;
constexpr int kRm4scc = 70;
}  // namespace zint

// symbology is zint's BARCODE_... number; option2 as zint's option_2 (for
// most linear symbologies: 1 adds the check character). Empty on error.
std::string ZintModules(int symbology, const std::string &data, int option2 = 0);

// The human-readable text zint prints under the symbol it encodes for the
// data (for the EAN/UPC family: the data and the check digit zint adds).
// Empty on error.
std::string ZintText(int symbology, const std::string &data);

// What zint says of a GS1 element string with its identifiers in square
// brackets ("[01]09501101530003") as it checks it for a GS1-128 symbol
// against GS1's syntax dictionary: empty when it encodes it without a
// word, else its error or warning ("Invalid AI (9999)").
std::string ZintGs1Complaint(const std::string &elements);

// zint's QR Code of the data: its modules row by row ('1' dark), or empty
// with zint's error in *why. level 1-4 (L, M, Q, H), version 0 for zint's
// choice, mask -1 for zint's choice; eci 0 for none; gs1 takes the element
// string in square brackets; utf8 gives zint the data as UTF-8 rather than
// as bytes.
struct ZintQrRequest {
    std::string data;
    int level = 2, version = 0, mask = -1, eci = 0;
    bool gs1 = false, utf8 = false;
};
std::vector<std::string> ZintQrCode(const ZintQrRequest &request, std::string *why);

}  // namespace qmtest
