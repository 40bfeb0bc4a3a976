#include "api/registry.h"

#include <array>

#include "symbologies/codabar.h"
#include "symbologies/code11.h"
#include "symbologies/leitcode_identcode.h"
#include "symbologies/msi_telepen.h"
#include "symbologies/postal.h"
#include "symbologies/two_of_five.h"

namespace {

constexpr uint32_t kBelow = BAR_TEXT_BELOW;
constexpr uint32_t kNone = BAR_TEXT_NONE;

// The order decides type detection: the first row that accepts a text wins.
constexpr std::array kRegistry{
    // Rows 1 to 5: EAN 8, EAN 13, UPC-A, UPC-E, ISBN.
    BarSymbology{BAR_2OF5_INTERLEAVED, kBelow, "2 aus 5 interleaved", Interleaved25Draw,
                 Interleaved25Check, Interleaved25Width, TwoOfFiveAppendCheck},
    BarSymbology{BAR_2OF5_INDUSTRIAL, kBelow, "2 aus 5 industrial", Industrial25Draw,
                 BarIsDigitsCheck, Industrial25Width, TwoOfFiveAppendCheck},
    // The display name is spelled as hosts have always received it.
    BarSymbology{BAR_2OF5_MATRIX, kBelow, "2 aus 5 maxtrix", Matrix25Draw, BarIsDigitsCheck,
                 Matrix25Width, TwoOfFiveAppendCheck},
    BarSymbology{BAR_CODABAR, kBelow, "Codabar", CodabarDraw, CodabarCheck, CodabarWidth,
                 CodabarAppendCheck},
    // Rows 10 to 14: PZN, 3 aus 9, Code 93, Code 128, EAN 128.
    BarSymbology{BAR_RM4SCC, kNone, "Royal Mail RM4SCC", Rm4sccDraw, Rm4sccCheck, Rm4sccWidth,
                 Rm4sccAppendCheck},
    BarSymbology{BAR_POSTNET, kNone, "Postnet", PostnetDraw, PostnetCheck, PostnetWidth,
                 PostnetAppendCheck},
    BarSymbology{BAR_MSI, kBelow, "MSI", MsiDraw, MsiCheck, MsiWidth, MsiAppendCheck},
    // Rows 18 to 28: the nine composites, then the two add-ons alone.
    BarSymbology{BAR_IDENTCODE, kNone, "Identcode", IdentcodeDraw, IdentcodeCheck, LeitcodeWidth,
                 IdentcodeAppendCheck},
    BarSymbology{BAR_LEITCODE, kNone, "Leitcode", LeitcodeDraw, LeitcodeCheck, LeitcodeWidth,
                 LeitcodeAppendCheck},
    // Rows 31 and 32: 3 aus 9 extended, Code 93 extended.
    BarSymbology{BAR_CODE11, kBelow, "Code 11", Code11Draw, Code11Check, Code11Width,
                 Code11AppendCheck},
    BarSymbology{BAR_TELEPEN, kBelow, "Telepen-A", TelepenDraw, TelepenCheck, TelepenWidth,
                 TelepenAppendCheck},
    BarSymbology{0, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
};

}  // namespace

const BarSymbology *BarRegistryBegin() { return kRegistry.data(); }

const BarSymbology *BarRegistryEnd() { return kRegistry.data() + kRegistry.size() - 1; }

const BarSymbology *BarFindSymbology(uint32_t type) {
    for (const BarSymbology *row = BarRegistryBegin(); row->dwType != 0; ++row) {
        if (row->dwType == type) return row;
    }
    return nullptr;
}

int BarIsDigits(const char *text) {
    if (text == nullptr) return 0;
    while (*text >= '0' && *text <= '9') ++text;
    return *text == '\0' ? 1 : 0;
}

int BarIsDigitsCheck(const char *text, uint32_t /*type*/, int /*bAddCheck*/) {
    return BarIsDigits(text);
}

extern "C" QUILLMARK_API DWORD WINAPI BarCodeType(const char *text, DWORD mask, int bAddCheck) {
    if (text == nullptr) return 0;
    for (const BarSymbology *row = BarRegistryBegin(); row->dwType != 0; ++row) {
        if ((row->dwType & mask) != row->dwType) continue;
        if (row->pfnCheck(text, row->dwType, bAddCheck) != 0) return row->dwType;
    }
    return 0;
}

extern "C" QUILLMARK_API const char *WINAPI BarCodeName(DWORD type) {
    const BarSymbology *row = BarFindSymbology(type);
    return row != nullptr ? row->lpszName : nullptr;
}
