// How the library's sentences show the caller's bytes: a refusal quotes
// one offending byte and echoes a stretch of the text, and neither may let
// a control character, an escape sequence or one byte of a UTF-8 character
// reach the terminal or the log that shows the sentence.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

inline bool BarIsPrintable(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x20 && byte < 0x7F;
}

// One byte: 'A' when printable ASCII, else byte 0x1E.
inline std::string BarQuotedByte(char c) {
    if (BarIsPrintable(c)) return std::string("'") + c + "'";
    char hex[16];
    std::snprintf(hex, sizeof hex, "byte 0x%02X", static_cast<unsigned char>(c));
    return hex;
}

// A stretch of the caller's text with each byte that is not printable
// ASCII written \x1B, so that the sentence itself is printable ASCII.
inline std::string BarEchoed(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (BarIsPrintable(c)) {
            out += c;
            continue;
        }
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(c));
        out += hex;
    }
    return out;
}
