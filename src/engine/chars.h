// The character tests and values that the checks and draws of several
// symbologies share. Texts are single bytes; only ASCII letters and digits
// count here, whatever the host's code page.
#pragma once

#include <cstddef>
#include <cstring>

inline constexpr bool BarIsDigit(char c) { return c >= '0' && c <= '9'; }

// The value of a digit character.
inline constexpr int BarDigitValue(char digit) { return digit - '0'; }

// Only ASCII letters change.
inline constexpr char BarToUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// 1 when the text is empty or holds only the digits 0 to 9.
inline int BarIsDigits(const char *text) {
    if (text == nullptr) return 0;
    while (BarIsDigit(*text)) ++text;
    return *text == '\0' ? 1 : 0;
}

// 1 when the text is exactly length digits.
inline int BarIsDigitsOfLength(const char *text, size_t length) {
    return BarIsDigits(text) && strnlen(text, length + 1) == length ? 1 : 0;
}
