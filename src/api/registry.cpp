#include "api/registry.h"

#include <array>
#include <bit>

#include "engine/chars.h"

#include "symbologies/addons.h"
#include "symbologies/codabar.h"
#include "symbologies/code11.h"
#include "symbologies/code128.h"
#include "symbologies/code39.h"
#include "symbologies/code93.h"
#include "symbologies/ean_upc.h"
#include "symbologies/isbn.h"
#include "symbologies/leitcode_identcode.h"
#include "symbologies/matrix_rows.h"
#include "symbologies/msi.h"
#include "symbologies/postal.h"
#include "symbologies/telepen.h"
#include "symbologies/two_of_five.h"

namespace {

constexpr uint32_t kBelow = BAR_TEXT_BELOW;
constexpr uint32_t kNone = BAR_TEXT_NONE;

// The order decides type detection: the first row that accepts a text wins.
constexpr std::array kRegistry{
    BarSymbology{BAR_EAN8, kBelow | BAR_OWN_TEXT, "EAN 8", Ean8Draw, Ean8Check, nullptr},
    BarSymbology{BAR_EAN13, kBelow | BAR_OWN_TEXT, "EAN 13", Ean13Draw, Ean13Check, nullptr},
    BarSymbology{BAR_UPCA, kBelow | BAR_OWN_TEXT, "UPC-A", UpcADraw, UpcACheck, nullptr},
    BarSymbology{BAR_UPCE, kBelow | BAR_OWN_TEXT, "UPC-E", UpcEDraw, UpcECheck, nullptr},
    BarSymbology{BAR_ISBN, kBelow | BAR_OWN_TEXT, "ISBN", IsbnDraw, IsbnCheck, nullptr},
    BarSymbology{BAR_2OF5_INTERLEAVED, kBelow, "2 aus 5 interleaved", Interleaved25Draw,
                 Interleaved25Check, TwoOfFiveAppendCheck},
    BarSymbology{BAR_2OF5_INDUSTRIAL, kBelow, "2 aus 5 industrial", Industrial25Draw,
                 BarIsDigitsCheck, TwoOfFiveAppendCheck},
    // The misspelt display name is part of the interface: hosts compare names.
    BarSymbology{BAR_2OF5_MATRIX, kBelow, "2 aus 5 maxtrix", Matrix25Draw, BarIsDigitsCheck,
                 TwoOfFiveAppendCheck},
    BarSymbology{BAR_CODABAR, kBelow, "Codabar", CodabarDraw, CodabarCheck, CodabarAppendCheck},
    BarSymbology{BAR_PZN, kBelow, "Pharma Zentral Nummer", PznDraw, PznCheck, PznAppendCheck},
    BarSymbology{BAR_CODE39, kBelow, "3 aus 9", Code39Draw, Code39Check, Code39AppendCheck},
    BarSymbology{BAR_CODE93, kBelow, "Code 93", Code93Draw, Code93Check, Code93AppendCheck},
    // Code 128 adds its check character itself, in the value list.
    BarSymbology{BAR_CODE128, kBelow, "Code 128", Code128Draw, Code128Check, nullptr},
    BarSymbology{BAR_EAN128, kBelow, "EAN 128", Code128Draw, Code128Check, nullptr},
    BarSymbology{BAR_RM4SCC, kNone, "Royal Mail RM4SCC", Rm4sccDraw, Rm4sccCheck,
                 Rm4sccAppendCheck},
    BarSymbology{BAR_POSTNET, kNone, "Postnet", PostnetDraw, PostnetCheck, PostnetAppendCheck},
    BarSymbology{BAR_MSI, kBelow, "MSI", MsiDraw, MsiCheck, MsiAppendCheck},
    // The nine composites share one set of operations.
    BarSymbology{BAR_EAN13 | BAR_EAN5, kBelow | BAR_OWN_TEXT, "EAN 13+Addon EAN5", CompositeDraw,
                 CompositeCheck, nullptr},
    BarSymbology{BAR_EAN13 | BAR_EAN2, kBelow | BAR_OWN_TEXT, "EAN 13+Addon EAN2", CompositeDraw,
                 CompositeCheck, nullptr},
    BarSymbology{BAR_UPCA | BAR_EAN5, kBelow | BAR_OWN_TEXT, "UPC-A+Addon EAN5", CompositeDraw,
                 CompositeCheck, nullptr},
    BarSymbology{BAR_UPCA | BAR_EAN2, kBelow | BAR_OWN_TEXT, "UPC-A+Addon EAN2", CompositeDraw,
                 CompositeCheck, nullptr},
    BarSymbology{BAR_EAN8 | BAR_EAN5, kBelow | BAR_OWN_TEXT, "EAN 8+Addon EAN5", CompositeDraw,
                 CompositeCheck, nullptr},
    BarSymbology{BAR_EAN8 | BAR_EAN2, kBelow | BAR_OWN_TEXT, "EAN 8+Addon EAN2", CompositeDraw,
                 CompositeCheck, nullptr},
    BarSymbology{BAR_UPCE | BAR_EAN5, kBelow | BAR_OWN_TEXT, "UPC-E+Addon EAN5", CompositeDraw,
                 CompositeCheck, nullptr},
    BarSymbology{BAR_UPCE | BAR_EAN2, kBelow | BAR_OWN_TEXT, "UPC-E+Addon EAN2", CompositeDraw,
                 CompositeCheck, nullptr},
    BarSymbology{BAR_ISBN | BAR_EAN5, kBelow | BAR_OWN_TEXT, "ISBN+Addon EAN5", CompositeDraw,
                 CompositeCheck, nullptr},
    BarSymbology{BAR_EAN2, BAR_TEXT_ABOVE, "EAN 2 Zusatz zu EAN13", Ean2Draw, Ean2Check, nullptr},
    BarSymbology{BAR_EAN5, BAR_TEXT_ABOVE, "EAN 5 Zusatz zu EAN13", Ean5Draw, Ean5Check, nullptr},
    BarSymbology{BAR_IDENTCODE, kNone, "Identcode", IdentcodeDraw, IdentcodeCheck,
                 IdentcodeAppendCheck},
    BarSymbology{BAR_LEITCODE, kNone, "Leitcode", LeitcodeDraw, LeitcodeCheck, LeitcodeAppendCheck},
    BarSymbology{BAR_CODE39_EXT, kBelow, "3 aus 9 extended", Code39ExtDraw, Code39ExtCheck,
                 Code39ExtAppendCheck},
    BarSymbology{BAR_CODE93_EXT, kBelow, "Code 93 extended", Code93ExtDraw, Code93ExtCheck,
                 Code93ExtAppendCheck},
    BarSymbology{BAR_CODE11, kBelow, "Code 11", Code11Draw, Code11Check, Code11AppendCheck},
    BarSymbology{BAR_TELEPEN, kBelow, "Telepen-A", TelepenDraw, TelepenCheck, TelepenAppendCheck},
    BarSymbology{0, 0, nullptr, nullptr, nullptr, nullptr},
};

// The two-dimensional rows, outside the registry's order: a block takes
// one only when its mask is that row's bit alone.
constexpr uint32_t kMatrix = kNone | BAR_MATRIX_ROW;
constexpr std::array kMatrixRows{
    BarSymbology{BAR_QRCODE, kMatrix, "QR Code", QrCodeDraw, QrCodeCheck, nullptr},
    BarSymbology{BAR_DATAMATRIX, kMatrix, "Data Matrix", DataMatrixDraw, DataMatrixCheck, nullptr},
    BarSymbology{BAR_GS1_QRCODE, kMatrix, "GS1 QR Code", QrCodeDraw, QrCodeCheck, nullptr},
    BarSymbology{BAR_GS1_DATAMATRIX, kMatrix, "GS1 DataMatrix", DataMatrixDraw, DataMatrixCheck,
                 nullptr},
};

const BarSymbology *MatrixRow(uint32_t type) {
    for (const BarSymbology &row : kMatrixRows) {
        if (row.dwType == type) return &row;
    }
    return nullptr;
}

// The row of each one-bit type, by its bit; the terminator's index for a
// bit no row has. Within a mask of one bit only the row of that type can
// lie, as no row's type is 0 but the terminator's.
constexpr std::array<uint8_t, 32> kRowOfBit = [] {
    std::array<uint8_t, 32> rows{};
    for (size_t bit = 0; bit < rows.size(); ++bit) {
        size_t k = 0;
        while (kRegistry[k].dwType != 0 && kRegistry[k].dwType != uint32_t{1} << bit) ++k;
        rows[bit] = static_cast<uint8_t>(k);
    }
    return rows;
}();

}  // namespace

const BarSymbology *BarRegistryBegin() { return kRegistry.data(); }

const BarSymbology *BarRegistryEnd() { return kRegistry.data() + kRegistry.size() - 1; }

const BarSymbology *BarFindSymbology(uint32_t type) {
    for (const BarSymbology *row = BarRegistryBegin(); row->dwType != 0; ++row) {
        if (row->dwType == type) return row;
    }
    return MatrixRow(type);
}

int BarIsDigitsCheck(const char *text, uint32_t /*type*/, int /*bAddCheck*/) {
    return BarIsDigits(text);
}

const BarSymbology *BarDetectSymbology(const char *text, uint32_t mask, int bAddCheck) {
    if (text == nullptr) return nullptr;
    // The common mask of a single type, without walking the rows before it
    // (the bit test, not std::has_single_bit: without POPCNT that is a call).
    if (mask != 0 && (mask & (mask - 1)) == 0) {
        const BarSymbology &row = kRegistry[kRowOfBit[static_cast<size_t>(std::countr_zero(mask))]];
        if (row.dwType == 0) {
            const BarSymbology *matrix = MatrixRow(mask);
            return matrix != nullptr && matrix->pfnCheck(text, mask, bAddCheck) != 0 ? matrix
                                                                                     : nullptr;
        }
        const int check = BarRowAddCheck(row.dwType, bAddCheck);
        return row.dwType != 0 && row.pfnCheck(text, row.dwType, check) != 0 ? &row : nullptr;
    }
    for (const BarSymbology *row = BarRegistryBegin(); row->dwType != 0; ++row) {
        if ((row->dwType & mask) != row->dwType) continue;
        if (row->pfnCheck(text, row->dwType, BarRowAddCheck(row->dwType, bAddCheck)) != 0)
            return row;
    }
    return nullptr;
}

const BarSymbology *BarRowOfBlock(const BarParams *params) {
    if (params == nullptr) return nullptr;
    return BarDetectSymbology(params->lpszText, params->dwTypeMask, params->bAddCheck);
}

extern "C" QUILLMARK_API DWORD WINAPI BarCodeType(const char *text, DWORD mask, int bAddCheck) try {
    const BarSymbology *row = BarDetectSymbology(text, mask, bAddCheck);
    return row != nullptr ? row->dwType : 0;
} catch (...) {
    return 0;
}

extern "C" QUILLMARK_API const char *WINAPI BarCodeName(DWORD type) try {
    const BarSymbology *row = BarFindSymbology(type);
    return row != nullptr ? row->lpszName : nullptr;
} catch (...) {
    return nullptr;
}
