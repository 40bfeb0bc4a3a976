// BAR_CHECK_STANDARD: which symbologies' standards require check characters
// that the library appends, so that bAddCheck of that value means 0 or 1 per row.
#include <array>

#include "engine/symbology.h"

namespace {

// What a symbology's standard says of its check characters.
enum class StandardCheck {
    kAppended,  // required, computed from the data and appended to it
    kInText,    // required, but part of the number the text gives: verified
    kOptional,  // the symbol's user decides
};

struct StandardCheckRow {
    uint32_t type;
    StandardCheck check;
};

// One row per symbology, in registry order.
constexpr std::array kStandardChecks{
    // GS1 General Specifications: the GTIN's check digit is its last digit.
    StandardCheckRow{BAR_EAN8, StandardCheck::kInText},
    StandardCheckRow{BAR_EAN13, StandardCheck::kInText},
    StandardCheckRow{BAR_UPCA, StandardCheck::kInText},
    StandardCheckRow{BAR_UPCE, StandardCheck::kInText},
    // ISO 2108: the ISBN ends in its check character.
    StandardCheckRow{BAR_ISBN, StandardCheck::kInText},
    // ISO/IEC 16390: the modulo 10 check digit is optional (an ITF-14's
    // GTIN carries its own in the data).
    StandardCheckRow{BAR_2OF5_INTERLEAVED, StandardCheck::kOptional},
    // Industrial and matrix 2 of 5 define no check digit of their own.
    StandardCheckRow{BAR_2OF5_INDUSTRIAL, StandardCheck::kOptional},
    StandardCheckRow{BAR_2OF5_MATRIX, StandardCheck::kOptional},
    // EN 798: a check character is an application's choice.
    StandardCheckRow{BAR_CODABAR, StandardCheck::kOptional},
    // IFA's PZN: the seventh digit is the number's check digit.
    StandardCheckRow{BAR_PZN, StandardCheck::kInText},
    // ISO/IEC 16388: the modulo 43 check character is optional.
    StandardCheckRow{BAR_CODE39, StandardCheck::kOptional},
    // AIM USS Code 93: C and K are mandatory.
    StandardCheckRow{BAR_CODE93, StandardCheck::kAppended},
    // ISO/IEC 15417 and GS1: the modulo 103 symbol check character is mandatory.
    StandardCheckRow{BAR_CODE128, StandardCheck::kAppended},
    StandardCheckRow{BAR_EAN128, StandardCheck::kAppended},
    // Royal Mail's customer barcode: the check character is mandatory.
    StandardCheckRow{BAR_RM4SCC, StandardCheck::kAppended},
    // USPS Publication 25: the correction digit is mandatory.
    StandardCheckRow{BAR_POSTNET, StandardCheck::kAppended},
    // MSI Plessey: modulo 10, modulo 11, both or none, as the user chooses.
    StandardCheckRow{BAR_MSI, StandardCheck::kOptional},
    // The add-ons' parities are their check; the main symbols carry theirs.
    StandardCheckRow{BAR_EAN13 | BAR_EAN5, StandardCheck::kInText},
    StandardCheckRow{BAR_EAN13 | BAR_EAN2, StandardCheck::kInText},
    StandardCheckRow{BAR_UPCA | BAR_EAN5, StandardCheck::kInText},
    StandardCheckRow{BAR_UPCA | BAR_EAN2, StandardCheck::kInText},
    StandardCheckRow{BAR_EAN8 | BAR_EAN5, StandardCheck::kInText},
    StandardCheckRow{BAR_EAN8 | BAR_EAN2, StandardCheck::kInText},
    StandardCheckRow{BAR_UPCE | BAR_EAN5, StandardCheck::kInText},
    StandardCheckRow{BAR_UPCE | BAR_EAN2, StandardCheck::kInText},
    StandardCheckRow{BAR_ISBN | BAR_EAN5, StandardCheck::kInText},
    StandardCheckRow{BAR_EAN2, StandardCheck::kInText},
    StandardCheckRow{BAR_EAN5, StandardCheck::kInText},
    // Deutsche Post's Identcode and Leitcode end in their check digit.
    StandardCheckRow{BAR_IDENTCODE, StandardCheck::kInText},
    StandardCheckRow{BAR_LEITCODE, StandardCheck::kInText},
    // As Code 39 and Code 93 themselves.
    StandardCheckRow{BAR_CODE39_EXT, StandardCheck::kOptional},
    StandardCheckRow{BAR_CODE93_EXT, StandardCheck::kAppended},
    // AIM USS Code 11 asks for C, and for K too from ten characters on; the
    // row appends both whatever the length, which is not the standard's
    // symbol of a short text, so the user decides.
    StandardCheckRow{BAR_CODE11, StandardCheck::kOptional},
    // Telepen as its makers publish it: the modulo 127 check character is mandatory.
    StandardCheckRow{BAR_TELEPEN, StandardCheck::kAppended},
};
static_assert(kStandardChecks.size() == 34);

}  // namespace

int BarRowAddCheck(uint32_t type, int bAddCheck) {
    if (bAddCheck != BAR_CHECK_STANDARD) return bAddCheck;
    for (const StandardCheckRow &row : kStandardChecks) {
        if (row.type == type) return row.check == StandardCheck::kAppended ? 1 : 0;
    }
    return 0;
}
