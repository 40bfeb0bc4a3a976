// Code 39, its full-ASCII form and the German pharmaceutical number PZN,
// and the full-ASCII expansion that Code 93 extended shares.
#pragma once

#include <cstddef>
#include <cstdint>

struct BarContext;

// The characters that fill the four shift roles of the expansion.
struct FullAsciiShifts {
    char dollar;
    char percent;
    char slash;
    char plus;
};

// Writes the full-ASCII expansion of text into out (capacity bytes, NUL
// included; 2 x length + 1 always suffices). A pair that would not fit is
// left out whole. Returns the length written.
size_t FullAsciiExpand(char *out, size_t capacity, const char *text, FullAsciiShifts shifts);

int Code39Check(const char *text, uint32_t type, int bAddCheck);
void Code39AppendCheck(char *text);
int Code39Draw(BarContext *ctx, const char *text);
int Code39DrawChar(BarContext *ctx, unsigned pattern, int position);

// The add-check stores the expansion with its check character; the draw
// expands the text itself when bAddCheck is not set.
int Code39ExtCheck(const char *text, uint32_t type, int bAddCheck);
void Code39ExtAppendCheck(char *text);
int Code39ExtDraw(BarContext *ctx, const char *text);

// The check digit character of the six digits after a PZN's prefix, or 0
// when the number has none (its weighted sum leaves 10 modulo 11).
char PznCheckDigit(const char *digits);
int PznCheck(const char *text, uint32_t type, int bAddCheck);
void PznAppendCheck(char *text);
int PznDraw(BarContext *ctx, const char *text);
