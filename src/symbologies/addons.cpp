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
int32_t LeastSharedAcross(const BarContext *ctx) { return std::max(2, ctx->nTextHeight / 2); }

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

bool IsMainType(uint32_t type) {
    return type == BAR_EAN13 || type == BAR_UPCA || type == BAR_EAN8 || type == BAR_UPCE ||
           type == BAR_ISBN;
}

bool IsAddonType(uint32_t type) { return type == BAR_EAN2 || type == BAR_EAN5; }

struct Parts {
    char main[kCompositePartSize];
    char addon[kCompositePartSize];
    uint32_t mainType;
    uint32_t addonType;
};
static_assert(sizeof(Parts) <= sizeof(BarContext::rowScratch));

// Splits the text and lets the registry say what each part is, within the
// composite row's own type.
bool Detect(const char *text, uint32_t type, int bAddCheck, Parts &parts) {
    if (!CompositeSplit(text, parts.main, parts.addon)) return false;
    parts.mainType = BarCodeType(parts.main, type, bAddCheck);
    parts.addonType = BarCodeType(parts.addon, type, bAddCheck);
    return true;
}

// UPC-A and UPC-E end in a right margin holding the check digit's
// character; behind them the gap takes the margin's place, and the
// character stands in the gap.
int RightMargin(uint32_t type) {
    return type == BAR_UPCA || type == BAR_UPCE ? kUpcRightMargin : 0;
}

int MainWidth(uint32_t type) {
    switch (type) {
        case BAR_EAN13:
        case BAR_ISBN: return Ean13Width(nullptr, nullptr);
        case BAR_UPCA: return UpcAWidth(nullptr, nullptr);
        case BAR_EAN8: return Ean8Width(nullptr, nullptr);
        case BAR_UPCE: return UpcEWidth(nullptr, nullptr);
        default: return 0;
    }
}

int DrawMain(BarContext *ctx, uint32_t type, const char *text) {
    switch (type) {
        case BAR_EAN13: return Ean13Draw(ctx, text);
        case BAR_UPCA: return UpcADraw(ctx, text);
        case BAR_EAN8: return Ean8Draw(ctx, text);
        case BAR_UPCE: return UpcEDraw(ctx, text);
        case BAR_ISBN: return IsbnDraw(ctx, text);
        default: return 0;
    }
}

}  // namespace

int Ean5Check(const char *text, uint32_t /*type*/, int /*bAddCheck*/) {
    return BarIsDigitsOfLength(text, 5);
}

int Ean2Check(const char *text, uint32_t /*type*/, int /*bAddCheck*/) {
    return BarIsDigitsOfLength(text, 2);
}

int Ean5Width(BarContext * /*ctx*/, const char * /*text*/) { return 47; }

// The bars take 20 modules; the last two are blank.
int Ean2Width(BarContext * /*ctx*/, const char * /*text*/) { return 22; }

int Ean5Checksum(const char *text) {
    const int odd = BarDigitValue(text[0]) + BarDigitValue(text[2]) + BarDigitValue(text[4]);
    const int even = BarDigitValue(text[1]) + BarDigitValue(text[3]);
    return (3 * odd + 9 * even) % 10;
}

int Ean2Value(const char *text) {
    return (10 * BarDigitValue(text[0]) + BarDigitValue(text[1])) % 4;
}

int Ean5Draw(BarContext *ctx, const char *text) {
    return DrawAddon(ctx, text, 5, Ean5ParityTable[static_cast<size_t>(Ean5Checksum(text))]);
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

// An add-on part with a further separator is judged by this check again,
// through the registry, on a shorter text: the nesting ends.
int CompositeCheck(const char *text, uint32_t type, int bAddCheck) {
    Parts parts{};
    if (!Detect(text, type, bAddCheck, parts)) return 0;
    return IsMainType(parts.mainType) && IsAddonType(parts.addonType) &&
                   parts.mainType + parts.addonType == type
               ? 1
               : 0;
}

// The parts are worked out here once and kept for the draw.
int CompositeWidth(BarContext *ctx, const char *text) {
    Parts parts{};
    if (!Detect(text, ctx->dwType, ctx->bAddCheck, parts)) return 0;
    std::memcpy(ctx->rowScratch, &parts, sizeof parts);
    ctx->bRowScratch = true;
    const int addon =
        parts.addonType == BAR_EAN2 ? Ean2Width(ctx, parts.addon) : Ean5Width(ctx, parts.addon);
    return MainWidth(parts.mainType) - RightMargin(parts.mainType) + kGap + addon;
}

// The text is the one the width operation split. The gap counts from the
// main symbol's end guard.
int CompositeDraw(BarContext *ctx, const char * /*text*/) {
    // Without the width operation before it there are no parts to draw.
    if (!ctx->bRowScratch) return 0;
    Parts parts{};
    std::memcpy(&parts, ctx->rowScratch, sizeof parts);
    // Never reached after the row's check and width; it keeps the add-on
    // draw to texts it can read.
    if (!IsAddonType(parts.addonType)) return 0;
    if (DrawMain(ctx, parts.mainType, parts.main) == 0) return 0;
    int32_t dataTop = 0, dataBottom = 0;
    EanDataBars(ctx, &dataTop, &dataBottom);
    ctx->nCursor += kGap - RightMargin(parts.mainType);
    if (ctx->nAddonTextPos != BAR_TEXT_NONE) {
        ctx->nTextPos = ctx->nAddonTextPos;
        BarHumanText(ctx, parts.addon);
    }
    // The add-on's bars run between the reserves. The refusal comes after
    // the main symbol is drawn, but only at heights the renderer rehearses.
    const int32_t shared = std::min(dataBottom, ctx->nHeight - ctx->nBottomReserve) -
                           std::max(dataTop, ctx->nTopReserve);
    if (shared < LeastSharedAcross(ctx)) return 0;
    return parts.addonType == BAR_EAN2 ? Ean2Draw(ctx, parts.addon) : Ean5Draw(ctx, parts.addon);
}
