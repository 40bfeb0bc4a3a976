// Code 93 and its full-ASCII form.
#pragma once

#include <cstdint>

struct BarContext;

// The four shift characters of Code 93, as single bytes of the working text.
inline constexpr char CODE93_SHIFT_DOLLAR = static_cast<char>(0xA4);
inline constexpr char CODE93_SHIFT_PERCENT = static_cast<char>(0xAF);
inline constexpr char CODE93_SHIFT_SLASH = static_cast<char>(0xAB);
inline constexpr char CODE93_SHIFT_PLUS = static_cast<char>(0xA5);

int Code93Check(const char *text, uint32_t type, int bAddCheck);
void Code93AppendCheck(char *text);
int Code93Draw(BarContext *ctx, const char *text);
// Appends the check character of the text for a weight cycle of 20 (C) or
// 15 (K), and a NUL.
void Code93CheckChar(char *text, int cycle);

int Code93ExtCheck(const char *text, uint32_t type, int bAddCheck);
void Code93ExtAppendCheck(char *text);
int Code93ExtDraw(BarContext *ctx, const char *text);
