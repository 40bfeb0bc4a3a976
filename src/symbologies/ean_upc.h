// EAN-13, EAN-8, UPC-A and UPC-E, and the digit patterns and check digits
// that the add-ons and ISBN share with them.
#pragma once

#include <array>
#include <cstdint>

#include "engine/plan.h"

struct BarContext;

// One digit's patterns, 7 modules each from bit 15 down, 1 a bar module;
// the parity word is used only for the leading digit of EAN-13 (bits 15
// to 10 for the six left-half digits, 1 number set B).
struct EanDigit {
    uint16_t parity;
    uint16_t setA;
    uint16_t setB;
    uint16_t setC;
};

extern const std::array<EanDigit, 10> EanDigitTable;

// The text band of the family: where the digits stand and how far the
// normal bars keep off the text, filled by EanTextBand.
struct EanBand {
    Across yText;         // across position of the digits, when there is text
    Across nTopInset;     // normal bars start this far below nTopReserve
    Across nBottomInset;  // and end this far above the bottom reserve
    int32_t nReserved;    // 0; the alignment in force is kept by the context
    // Across, where the normal bars and the guard bars run: worked out
    // once for the band, not for every digit.
    Across dataTop = 0, dataBottom = 0;
    Across guardTop = 0, guardBottom = 0;
};

// Sets the digits' alignment for the text position, keeping the one in
// force for BarPopTextAlign, and fills the band.
void EanTextBand(BarContext *ctx, EanBand *band);
// Across, from *top to *bottom: where the normal bars of a band filled for
// the text position and reserves in force run.
void EanDataBars(const BarContext *ctx, Across *top, Across *bottom);
// count modules of bits at nCursor, which moves past them; normal bars stop
// at the band, guard bars reach half-way into it. The band is one
// EanTextBand filled for the reserves in force.
void EanModules(BarContext *ctx, uint16_t bits, int count, EanBand *band, int guard);

// The check digit as a number 0 to 9. Ean13CheckDigit reads characters 1
// to 12, Ean8CheckDigit 1 to 7, UpcACheckDigit 1 to 11, UpcECheckDigit the
// six data digits 2 to 7 of a UPC-E text (the check digit of its UPC-A
// expansion). All of them expect digits there.
int Ean13CheckDigit(const char *text);
int Ean8CheckDigit(const char *text);
int UpcACheckDigit(const char *text);
int UpcECheckDigit(const char *text);

int Ean13Check(const char *text, uint32_t type, int bAddCheck);
int Ean8Check(const char *text, uint32_t type, int bAddCheck);
int UpcACheck(const char *text, uint32_t type, int bAddCheck);
int UpcECheck(const char *text, uint32_t type, int bAddCheck);

// UPC-A and UPC-E stand between margins of this many modules, which hold
// the number system's and the check digit's characters.
inline constexpr int kUpcRightMargin = 11;

// Each draws from nCursor, leaves nCursor at its start plus its width and
// returns 1.
int Ean13Draw(BarContext *ctx, const char *text);
int Ean8Draw(BarContext *ctx, const char *text);
int UpcADraw(BarContext *ctx, const char *text);
int UpcEDraw(BarContext *ctx, const char *text);
