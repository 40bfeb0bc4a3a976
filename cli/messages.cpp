#include "messages.h"

#include <cstdint>
#include <cstdio>

namespace qm {

namespace {

// The length of the well-formed UTF-8 character at text[at] (RFC 3629: no
// overlong form, no surrogate, nothing past U+10FFFF), or 0.
size_t CharacterLength(std::string_view text, size_t at, uint32_t &code) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    size_t length = 0;
    uint32_t least = 0;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2, code = lead & 0x1Fu, least = 0x80;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3, code = lead & 0x0Fu, least = 0x800;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4, code = lead & 0x07u, least = 0x10000;
    else
        return 0;
    if (at + length > text.size()) return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0u) != 0x80u) return 0;
        code = code << 6 | (byte(at + i) & 0x3Fu);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

// The characters that take effect rather than show: the C1 controls (a
// terminal may read U+009B as CSI) and the marks and overrides that reorder
// what follows them on the line.
bool Hidden(uint32_t code) {
    return (code >= 0x80 && code <= 0x9F) || code == 0x061C || code == 0x200E || code == 0x200F ||
           (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
}

void AppendEscaped(std::string &out, std::string_view bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        out += "\\x";
        out += kHex[b >> 4];
        out += kHex[b & 0x0Fu];
    }
}

}  // namespace

std::string Printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        size_t plain = at;
        while (plain < text.size() && text[plain] >= 0x20 && text[plain] < 0x7F) ++plain;
        out.append(text, at, plain - at);
        if ((at = plain) == text.size()) break;
        const auto b = static_cast<unsigned char>(text[at]);
        uint32_t code = 0;
        const size_t length = b < 0x80 ? 0 : CharacterLength(text, at, code);
        if (length == 0) {
            AppendEscaped(out, text.substr(at, 1));
            ++at;
        } else {
            const std::string_view character = text.substr(at, length);
            if (Hidden(code))
                AppendEscaped(out, character);
            else
                out += character;
            at += length;
        }
    }
    return out;
}

bool Say(std::string_view message) {
    const std::string line = "quillmark: " + Printable(message) + "\n";
    return std::fwrite(line.data(), 1, line.size(), stderr) == line.size() &&
           std::fflush(stderr) == 0;
}

}  // namespace qm
