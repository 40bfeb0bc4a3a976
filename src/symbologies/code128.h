// Code 128 and EAN 128: the cheapest sequence of code sets and shifts for
// a text, drawn with its modulo-103 check character.
#pragma once

#include <cstddef>
#include <cstdint>

struct BarContext;

// A rest of text that cannot be encoded; sums containing it stay above.
inline constexpr int CODE128_IMPOSSIBLE = 0x3fff;
// The longest text the selection takes.
inline constexpr size_t CODE128_MAX_TEXT = 255;
// Values a list needs for a text of n characters: two per character, then
// start, FNC1, check and the end marker, with room to spare.
inline constexpr size_t Code128ListSize(size_t n) { return 2 * n + 12; }

int Code128Check(const char *text, uint32_t type, int bAddCheck);
int Code128Draw(BarContext *ctx, const char *text);

// The modules of all symbol characters before the stop. When list is not
// null it receives the values in symbol order, ended by -1; it must hold
// Code128ListSize(strlen(text)) values. Texts longer than CODE128_MAX_TEXT
// cost CODE128_IMPOSSIBLE and leave the list empty.
int Code128Select(const char *text, int32_t *list, int bCheck, int bFnc1);
void Code128AppendCheck(int32_t *list);
