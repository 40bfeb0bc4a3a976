// Leitcode and Identcode, the postal routing and identification codes:
// digit strings with a check digit of weights 4 and 9, drawn as 2 of 5
// interleaved under a line of the digits in the fixed postal grouping.
#pragma once

#include <cstdint>

struct BarContext;

int LeitcodeCheck(const char *text, uint32_t type, int bAddCheck);
int IdentcodeCheck(const char *text, uint32_t type, int bAddCheck);
void LeitcodeAppendCheck(char *text);
void IdentcodeAppendCheck(char *text);
int LeitcodeDraw(BarContext *ctx, const char *text);
int IdentcodeDraw(BarContext *ctx, const char *text);

// Copies text into out without its '.' and ' ' characters; out may be text.
void PostalStrip(char *out, const char *text);
// The check digit character of the first n digits of text, separators
// skipped.
char PostalCheckDigit(const char *text, int n);
