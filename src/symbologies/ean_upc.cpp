// EAN-13, EAN-8, UPC-A and UPC-E: seven-module digits from three number
// sets between guard bars. Each draw places its own digits at fixed module
// positions in the text band; data bars stop at the band, guard bars reach
// half-way into it.
#include "symbologies/ean_upc.h"

#include <cstring>

#include "engine/chars.h"
#include "engine/context.h"

namespace {

// A 7-module digit pattern, bits of the printed form, moved to bit 15 down.
constexpr uint16_t Digit(unsigned modules) { return static_cast<uint16_t>(modules << 9); }

// The six left-half number sets of EAN-13, 1 for set B, moved to bit 15 down.
constexpr uint16_t Parity(unsigned sets) { return static_cast<uint16_t>(sets << 10); }

}  // namespace

// ISO/IEC 15420, the number sets A, B and C and the number-set combinations
// of the leading EAN-13 digit (A as 0, B as 1).
constexpr std::array<EanDigit, 10> EanDigitTable{{
    {Parity(0b000000), Digit(0b0001101), Digit(0b0100111), Digit(0b1110010)},  // 0
    {Parity(0b001011), Digit(0b0011001), Digit(0b0110011), Digit(0b1100110)},  // 1
    {Parity(0b001101), Digit(0b0010011), Digit(0b0011011), Digit(0b1101100)},  // 2
    {Parity(0b001110), Digit(0b0111101), Digit(0b0100001), Digit(0b1000010)},  // 3
    {Parity(0b010011), Digit(0b0100011), Digit(0b0011101), Digit(0b1011100)},  // 4
    {Parity(0b011001), Digit(0b0110001), Digit(0b0111001), Digit(0b1001110)},  // 5
    {Parity(0b011100), Digit(0b0101111), Digit(0b0000101), Digit(0b1010000)},  // 6
    {Parity(0b010101), Digit(0b0111011), Digit(0b0010001), Digit(0b1000100)},  // 7
    {Parity(0b010110), Digit(0b0110111), Digit(0b0001001), Digit(0b1001000)},  // 8
    {Parity(0b011010), Digit(0b0001011), Digit(0b0010111), Digit(0b1110100)},  // 9
}};

namespace {

// ISO/IEC 15420, the guard patterns: normal (start and end), centre, and
// the UPC-E end guard.
constexpr uint16_t kNormalGuard = 0xA000;  // 101
constexpr int kNormalGuardModules = 3;
constexpr uint16_t kCentreGuard = 0x5000;  // 01010
constexpr int kCentreGuardModules = 5;
constexpr uint16_t kUpcEEndGuard = 0x5400;  // 010101
constexpr int kUpcEEndGuardModules = 6;
constexpr int kDigitModules = 7;

// ISO/IEC 15420, the UPC-E number-set combinations of number system 0 by
// check digit: bits 7 to 2 for the six data digits, 1 for set B (even).
constexpr std::array<uint8_t, 10> UpcEParityTable{
    0b111000'00,  // 0: B B B A A A
    0b110100'00,  // 1: B B A B A A
    0b110010'00,  // 2: B B A A B A
    0b110001'00,  // 3: B B A A A B
    0b101100'00,  // 4: B A B B A A
    0b100110'00,  // 5: B A A B B A
    0b100011'00,  // 6: B A A A B B
    0b101010'00,  // 7: B A B A B A
    0b101001'00,  // 8: B A B A A B
    0b100101'00,  // 9: B A A B A B
};

// Where the human-readable digits stand, in modules from the symbol's
// start: UPC-A and UPC-E put the number system and the check digit in
// their margins.
constexpr std::array<int, 12> kUpcATextModules{4, 22, 29, 36, 43, 50, 70, 77, 84, 91, 98, 111};
constexpr std::array<int, 8> kUpcETextModules{4, 18, 25, 32, 39, 46, 53, 66};

constexpr int kMargin = kUpcRightMargin;  // both margins alike

// Modulo 10 over count digits, weight 3 on the given parity of position
// (counting from 1).
int Modulo10(const char *text, int count, int weightThreeOn) {
    int sum = 0;
    for (int position = 1; position <= count; ++position) {
        const int weight = position % 2 == weightThreeOn ? 3 : 1;
        sum += weight * BarDigitValue(text[position - 1]);
    }
    return (10 - sum % 10) % 10;
}

// Accepts digits only, either length digits that end in the right check
// digit, or (with bAddCheck) one digit fewer.
template <int (*CheckDigit)(const char *)>
int CheckWithDigit(const char *text, size_t length, int bAddCheck) {
    if (!BarIsDigits(text)) return 0;
    const size_t n = strnlen(text, length + 1);
    if (n == length - 1) return bAddCheck != 0 ? 1 : 0;
    if (n == length) return BarDigitValue(text[length - 1]) == CheckDigit(text) ? 1 : 0;
    return 0;
}

void DrawChar(BarContext *ctx, const EanBand &band, int along, const char *character) {
    if (ctx->nTextPos != BAR_TEXT_NONE) BarText(ctx, along, band.yText, character, 1);
}

void RestoreAlign(BarContext *ctx, const EanBand & /*band*/) { BarPopTextAlign(ctx); }

void Guard(BarContext *ctx, EanBand *band, uint16_t pattern, int modules) {
    EanModules(ctx, pattern, modules, band, 1);
}

void Data(BarContext *ctx, EanBand *band, uint16_t pattern) {
    EanModules(ctx, pattern, kDigitModules, band, 0);
}

const EanDigit &DigitOf(char digit) {
    return EanDigitTable[static_cast<size_t>(BarDigitValue(digit))];
}

}  // namespace

void EanModules(BarContext *ctx, uint16_t bits, int count, EanBand *band, int guard) {
    if (guard != 0)
        BarPatternAcross(ctx, bits, ctx->nCursor, count, band->guardTop, band->guardBottom);
    else
        BarPatternAcross(ctx, bits, ctx->nCursor, count, band->dataTop, band->dataBottom);
    ctx->nCursor += count;
}

namespace {

// The band but its alignment: the insets, and the digits' place when
// there is text.
void FillBand(const BarContext *ctx, EanBand *band) {
    band->nTopInset = 0;
    band->nBottomInset = 0;
    switch (ctx->nTextPos) {
        case BAR_TEXT_NONE: break;
        case BAR_TEXT_ABOVE:
            band->yText = ctx->nTopReserve;
            band->nTopInset = ctx->nTextHeight;
            break;
        default:
            // On the bottom edge of the bar area, unlike the generic line.
            band->yText = ctx->nHeight - ctx->nBottomReserve;
            band->nBottomInset = ctx->nTextHeight;
            break;
    }
    const Across bottom = ctx->nHeight - ctx->nBottomReserve;
    band->dataTop = ctx->nTopReserve + band->nTopInset;
    band->dataBottom = bottom - band->nBottomInset;
    band->guardTop = ctx->nTopReserve + band->nTopInset / 2;
    band->guardBottom = bottom - band->nBottomInset / 2;
}

}  // namespace

void EanTextBand(BarContext *ctx, EanBand *band) {
    const unsigned align =
        ctx->nTextPos == BAR_TEXT_ABOVE ? BAR_ALIGN_TOP_CENTER : BAR_ALIGN_BOTTOM_CENTER;
    BarPushTextAlign(ctx, align);
    FillBand(ctx, band);
}

void EanDataBars(const BarContext *ctx, Across *top, Across *bottom) {
    EanBand band{};
    FillBand(ctx, &band);
    *top = band.dataTop;
    *bottom = band.dataBottom;
}

int Ean13CheckDigit(const char *text) { return Modulo10(text, 12, 0); }

int Ean8CheckDigit(const char *text) { return Modulo10(text, 7, 1); }

int UpcACheckDigit(const char *text) { return Modulo10(text, 11, 1); }

int UpcECheckDigit(const char *text) {
    char upcA[] = "000000000000";
    const char *d = text + 1;  // d[0] to d[5]: the six data digits
    const char last = d[5];
    if (last == '0' || last == '1' || last == '2') {
        const char filled[] = {d[0], d[1], last, '0', '0', '0', '0', d[2], d[3], d[4]};
        std::memcpy(upcA + 1, filled, sizeof filled);
    } else if (last == '3') {
        const char filled[] = {d[0], d[1], d[2], '0', '0', '0', '0', '0', d[3], d[4]};
        std::memcpy(upcA + 1, filled, sizeof filled);
    } else if (last == '4') {
        const char filled[] = {d[0], d[1], d[2], d[3], '0', '0', '0', '0', '0', d[4]};
        std::memcpy(upcA + 1, filled, sizeof filled);
    } else {
        const char filled[] = {d[0], d[1], d[2], d[3], d[4], '0', '0', '0', '0', last};
        std::memcpy(upcA + 1, filled, sizeof filled);
    }
    return UpcACheckDigit(upcA);
}

int Ean13Check(const char *text, uint32_t /*type*/, int bAddCheck) {
    return CheckWithDigit<Ean13CheckDigit>(text, 13, bAddCheck);
}

int Ean8Check(const char *text, uint32_t /*type*/, int bAddCheck) {
    return CheckWithDigit<Ean8CheckDigit>(text, 8, bAddCheck);
}

int UpcACheck(const char *text, uint32_t /*type*/, int bAddCheck) {
    return CheckWithDigit<UpcACheckDigit>(text, 12, bAddCheck);
}

// Only number system 0 has a parity table, so nothing else is UPC-E.
int UpcECheck(const char *text, uint32_t /*type*/, int bAddCheck) {
    if (text == nullptr || text[0] != '0') return 0;
    return CheckWithDigit<UpcECheckDigit>(text, 8, bAddCheck);
}

// A 13th character is never read: the check has compared it with the
// digit drawn here.
int Ean13Draw(BarContext *ctx, const char *text) {
    const char check = static_cast<char>('0' + Ean13CheckDigit(text));
    EanBand band{};
    EanTextBand(ctx, &band);
    DrawChar(ctx, band, ctx->nCursor + 4, &text[0]);
    ctx->nCursor += kMargin;
    Guard(ctx, &band, kNormalGuard, kNormalGuardModules);
    unsigned sets = DigitOf(text[0]).parity;
    for (int i = 1; i <= 6; ++i) {
        DrawChar(ctx, band, ctx->nCursor + 3, &text[i]);
        const EanDigit &digit = DigitOf(text[i]);
        Data(ctx, &band, (sets & 0x8000u) != 0 ? digit.setB : digit.setA);
        sets <<= 1;
    }
    Guard(ctx, &band, kCentreGuard, kCentreGuardModules);
    for (int i = 7; i <= 11; ++i) {
        DrawChar(ctx, band, ctx->nCursor + 3, &text[i]);
        Data(ctx, &band, DigitOf(text[i]).setC);
    }
    DrawChar(ctx, band, ctx->nCursor + 3, &check);
    Data(ctx, &band, DigitOf(check).setC);
    Guard(ctx, &band, kNormalGuard, kNormalGuardModules);
    RestoreAlign(ctx, band);
    return 1;
}

int Ean8Draw(BarContext *ctx, const char *text) {
    const char check = static_cast<char>('0' + Ean8CheckDigit(text));
    EanBand band{};
    EanTextBand(ctx, &band);
    Guard(ctx, &band, kNormalGuard, kNormalGuardModules);
    for (int i = 0; i < 4; ++i) {
        DrawChar(ctx, band, ctx->nCursor + 4, &text[i]);
        Data(ctx, &band, DigitOf(text[i]).setA);
    }
    Guard(ctx, &band, kCentreGuard, kCentreGuardModules);
    for (int i = 4; i < 8; ++i) {
        const char *digit = i < 7 ? &text[i] : &check;
        DrawChar(ctx, band, ctx->nCursor + 4, digit);
        Data(ctx, &band, DigitOf(*digit).setC);
    }
    Guard(ctx, &band, kNormalGuard, kNormalGuardModules);
    RestoreAlign(ctx, band);
    return 1;
}

int UpcADraw(BarContext *ctx, const char *text) {
    const int start = ctx->nCursor;
    const char check = static_cast<char>('0' + UpcACheckDigit(text));
    EanBand band{};
    EanTextBand(ctx, &band);
    ctx->nCursor += kMargin;
    Guard(ctx, &band, kNormalGuard, kNormalGuardModules);
    for (int i = 0; i < 6; ++i) Data(ctx, &band, DigitOf(text[i]).setA);
    Guard(ctx, &band, kCentreGuard, kCentreGuardModules);
    for (int i = 6; i < 11; ++i) Data(ctx, &band, DigitOf(text[i]).setC);
    Data(ctx, &band, DigitOf(check).setC);
    Guard(ctx, &band, kNormalGuard, kNormalGuardModules);
    ctx->nCursor += kMargin;
    for (size_t i = 0; i < kUpcATextModules.size(); ++i) {
        const char *digit = i < 11 ? &text[i] : &check;
        DrawChar(ctx, band, start + kUpcATextModules[i], digit);
    }
    RestoreAlign(ctx, band);
    return 1;
}

// The number system digit is carried only by the parity table, which is
// that of number system 0; an 8th character is never read.
int UpcEDraw(BarContext *ctx, const char *text) {
    const int start = ctx->nCursor;
    const int checkValue = UpcECheckDigit(text);
    const char check = static_cast<char>('0' + checkValue);
    EanBand band{};
    EanTextBand(ctx, &band);
    ctx->nCursor += kMargin;
    Guard(ctx, &band, kNormalGuard, kNormalGuardModules);
    const unsigned sets = UpcEParityTable[static_cast<size_t>(checkValue)];
    for (int i = 0; i < 6; ++i) {
        const EanDigit &digit = DigitOf(text[i + 1]);
        Data(ctx, &band, ((sets >> (7 - i)) & 1u) != 0 ? digit.setB : digit.setA);
    }
    Guard(ctx, &band, kUpcEEndGuard, kUpcEEndGuardModules);
    ctx->nCursor += kMargin;
    for (size_t i = 0; i < kUpcETextModules.size(); ++i) {
        const char *digit = i < 7 ? &text[i] : &check;
        DrawChar(ctx, band, start + kUpcETextModules[i], digit);
    }
    RestoreAlign(ctx, band);
    return 1;
}
