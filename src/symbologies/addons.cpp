// The two- and five-digit add-ons, and the composite symbols that print
// one behind an EAN-13, UPC-A, EAN-8, UPC-E or ISBN. The add-on's digits
// come from the EAN number sets A and B, chosen by a parity table.
#include "symbologies/addons.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "engine/chars.h"
#include "engine/context.h"
#include "symbologies/ean_upc.h"
#include "symbologies/isbn.h"

namespace {

// ISO/IEC 15420, the add-on start pattern (1011) and the separator between
// two digits (01).
constexpr uint16_t kAddonStart = 0xB000;
constexpr int kAddonStartModules = 4;
constexpr uint16_t kAddonSeparator = 0x4000;
constexpr int kAddonSeparatorModules = 2;
constexpr int kDigitModules = 7;

// ISO/IEC 15420, the five-digit add-on's number sets by checksum: bits 15
// to 11 for the five digits, 1 for set B.
constexpr std::array<uint16_t, 10> Ean5ParityTable{
    0b11000u << 11,  // 0: B B A A A
    0b10100u << 11,  // 1: B A B A A
    0b10010u << 11,  // 2: B A A B A
    0b10001u << 11,  // 3: B A A A B
    0b01100u << 11,  // 4: A B B A A
    0b00110u << 11,  // 5: A A B B A
    0b00011u << 11,  // 6: A A A B B
    0b01010u << 11,  // 7: A B A B A
    0b01001u << 11,  // 8: A B A A B
    0b00101u << 11,  // 9: A A B A B
};

// ISO/IEC 15420, the two-digit add-on's number sets by value modulo 4:
// bits 15 and 14, 1 for set B.
constexpr std::array<uint16_t, 4> Ean2ParityTable{
    0b00u << 14,  // 0: A A
    0b01u << 14,  // 1: A B
    0b10u << 14,  // 2: B A
    0b11u << 14,  // 3: B B
};

// From the main symbol's end guard to the add-on, as behind every main
// symbol: inside what readers look for (7 to 12 modules behind EAN, 9 to 12
// behind UPC).
constexpr int kGap = 10;

// Across, the least the add-on's bars and the main symbol's data bars
// share: a reader takes the add-on only from scan lines that cross both, so
// half the text's height, and two units for readers that confirm a reading
// on a second line. With the digits on opposite sides they share the height
// less twice the text, GS1's layout; a height that leaves less is refused.
Across LeastSharedAcross(const BarContext *ctx) { return BarMax(2, ctx->nTextHeight / 2); }

int DrawAddon(BarContext *ctx, const char *text, int count, unsigned sets) {
    BarPattern(ctx, kAddonStart, ctx->nCursor, kAddonStartModules, 0, 0);
    ctx->nCursor += kAddonStartModules;
    for (int i = 0; i < count; ++i) {
        const EanDigit &digit = EanDigitTable[static_cast<size_t>(BarDigitValue(text[i]))];
        BarPattern(ctx, (sets & 0x8000u) != 0 ? digit.setB : digit.setA, ctx->nCursor,
                   kDigitModules, 0, 0);
        if (i + 1 < count) {
            BarPattern(ctx, kAddonSeparator, ctx->nCursor + kDigitModules, kAddonSeparatorModules,
                       0, 0);
        }
        ctx->nCursor += kDigitModules + kAddonSeparatorModules;
        sets <<= 1;
    }
    return 1;
}

bool IsAddonType(uint32_t type) { return type == BAR_EAN2 || type == BAR_EAN5; }

// The main symbols an add-on may follow, with their own check and draw.
struct MainRow {
    uint32_t type;
    int (*check)(const char *text, uint32_t type, int bAddCheck);
    int (*draw)(BarContext *ctx, const char *text);
    int width;
};

// The widths are the main symbols' own (EAN-13 and ISBN 106 modules, UPC-A
// 117, EAN-8 67, UPC-E 73), margins included.
constexpr std::array kMainRows{
    MainRow{BAR_EAN13, Ean13Check, Ean13Draw, 106}, MainRow{BAR_UPCA, UpcACheck, UpcADraw, 117},
    MainRow{BAR_EAN8, Ean8Check, Ean8Draw, 67},     MainRow{BAR_UPCE, UpcECheck, UpcEDraw, 73},
    MainRow{BAR_ISBN, IsbnCheck, IsbnDraw, 106},
};

const MainRow *MainRowOf(uint32_t type) {
    for (const MainRow &row : kMainRows) {
        if (row.type == type) return &row;
    }
    return nullptr;
}

struct Parts {
    char main[kCompositePartSize];
    char addon[kCompositePartSize];
    const MainRow *mainRow;
    uint32_t addonType;
};

// Splits the text of a composite row of the type and checks each part by
// the row of its own part of the type: the main symbol's and the add-on's.
// An add-on part with a further separator is no add-on: the nesting ends.
bool Detect(const char *text, uint32_t type, int bAddCheck, Parts &parts) {
    if (!CompositeSplit(text, parts.main, parts.addon)) return false;
    parts.addonType = type & (BAR_EAN2 | BAR_EAN5);
    parts.mainRow = MainRowOf(type & ~(BAR_EAN2 | BAR_EAN5));
    if (parts.mainRow == nullptr || !IsAddonType(parts.addonType)) return false;
    if (parts.mainRow->check(parts.main, parts.mainRow->type, bAddCheck) == 0) return false;
    return (parts.addonType == BAR_EAN2 ? Ean2Check(parts.addon, BAR_EAN2, bAddCheck)
                                        : Ean5Check(parts.addon, BAR_EAN5, bAddCheck)) != 0;
}

// UPC-A and UPC-E end in a right margin holding the check digit's
// character; behind them the gap takes the margin's place, and the
// character stands in the gap.
int RightMargin(uint32_t type) {
    return type == BAR_UPCA || type == BAR_UPCE ? kUpcRightMargin : 0;
}

}  // namespace

int Ean5Check(const char *text, uint32_t /*type*/, int /*bAddCheck*/) {
    return BarIsDigitsOfLength(text, 5);
}

int Ean2Check(const char *text, uint32_t /*type*/, int /*bAddCheck*/) {
    return BarIsDigitsOfLength(text, 2);
}

int Ean5Checksum(const char *text) {
    const int odd = BarDigitValue(text[0]) + BarDigitValue(text[2]) + BarDigitValue(text[4]);
    const int even = BarDigitValue(text[1]) + BarDigitValue(text[3]);
    return (3 * odd + 9 * even) % 10;
}

int Ean2Value(const char *text) {
    return (10 * BarDigitValue(text[0]) + BarDigitValue(text[1])) % 4;
}

// The five-digit add-on ends with its last digit; the two-digit one keeps
// the two blank modules behind it.
int Ean5Draw(BarContext *ctx, const char *text) {
    DrawAddon(ctx, text, 5, Ean5ParityTable[static_cast<size_t>(Ean5Checksum(text))]);
    BarEndSymbol(ctx, ctx->nCursor - kAddonSeparatorModules);
    return 1;
}

int Ean2Draw(BarContext *ctx, const char *text) {
    return DrawAddon(ctx, text, 2, Ean2ParityTable[static_cast<size_t>(Ean2Value(text))]);
}

int CompositeSplit(const char *text, char *mainPart, char *addonPart) {
    if (text == nullptr) return 0;
    const size_t length = strnlen(text, kCompositeMaxText + 1);
    if (length > static_cast<size_t>(kCompositeMaxText)) return 0;
    const size_t separator = std::strcspn(text, " +");
    std::memcpy(mainPart, text, separator);
    mainPart[separator] = '\0';
    if (separator == length) return 0;
    std::memcpy(addonPart, text + separator + 1, length - separator);  // with its NUL
    return 1;
}

int CompositeCheck(const char *text, uint32_t type, int bAddCheck) {
    Parts parts{};
    return Detect(text, type, bAddCheck, parts) ? 1 : 0;
}

// The gap counts from the main symbol's end guard.
int CompositeDraw(BarContext *ctx, const char *text) {
    Parts parts{};
    if (!Detect(text, ctx->dwType, ctx->bAddCheck, parts)) return 0;
    if (parts.mainRow->draw(ctx, parts.main) == 0) return 0;
    Across dataTop = 0, dataBottom = 0;
    EanDataBars(ctx, &dataTop, &dataBottom);
    ctx->nCursor += kGap - RightMargin(parts.mainRow->type);
    ctx->part = BarPart::kAddon;
    if (ctx->nAddonTextPos != BAR_TEXT_NONE) {
        ctx->nTextPos = ctx->nAddonTextPos;
        BarHumanText(ctx, parts.addon);
    }
    // The add-on's bars run between the reserves. The refusal comes after
    // the main symbol is planned, but only at heights the renderer tries
    // before it draws.
    const Across shared =
        BarMin(dataBottom, ctx->nHeight - ctx->nBottomReserve) - BarMax(dataTop, ctx->nTopReserve);
    if (!BarRequireAtLeast(ctx, shared, LeastSharedAcross(ctx))) return 0;
    return parts.addonType == BAR_EAN2 ? Ean2Draw(ctx, parts.addon) : Ean5Draw(ctx, parts.addon);
}
