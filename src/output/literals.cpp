// What the vector formats write their numbers and texts as: fixed-point
// numbers, PostScript's and PDF's string literals, and Windows-1252 (the
// interface's single-byte texts) as UTF-8.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "output/writers.h"

namespace qmoutput {

namespace {

// Windows-1252 bytes 0x80 to 0x9F (Unicode's "bestfit1252" table); the
// rest of the code page is Latin-1. The five unassigned bytes keep their
// C1 code points.
constexpr uint16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

void AppendNumber(double value, std::string &out) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", value);
    out += text;
}

long long Hundredths(double value, bool whole) {
    // Outlines come from fixed-point numbers; anything else is drawn at 0.
    if (!std::isfinite(value) || std::fabs(value) > 1e12) return 0;
    // Halves upwards on either side of 0, so that rounding commutes with a
    // move by whole units: a glyph's points round alike at every pen.
    return whole ? 100 * static_cast<long long>(std::floor(value + 0.5))
                 : static_cast<long long>(std::floor(value * 100 + 0.5));
}

void AppendHundredths(long long hundredths, std::string &out) {
    const unsigned long long magnitude = hundredths < 0
                                             ? 0ull - static_cast<unsigned long long>(hundredths)
                                             : static_cast<unsigned long long>(hundredths);
    // Made in place and appended once: an outline has thousands.
    char text[32];
    char *end = text;
    if (hundredths < 0) *end++ = '-';
    end = std::to_chars(end, text + sizeof text - 3, magnitude / 100).ptr;
    const unsigned fraction = static_cast<unsigned>(magnitude % 100);
    if (fraction != 0) {
        *end++ = '.';
        *end++ = static_cast<char>('0' + fraction / 10);
        if (fraction % 10 != 0) *end++ = static_cast<char>('0' + fraction % 10);
    }
    out.append(text, end);
}

void AppendCoordinate(double value, bool whole, std::string &out) {
    AppendHundredths(Hundredths(value, whole), out);
}

void AppendScale(const Picture &picture, std::string &out) {
    const double points = 72.0 / picture.resolution;
    if (!picture.exact) {
        AppendNumber(points, out);
        return;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", points);
    out += text;
}

void AppendPaint(const Picture &picture, bool ground, const PaintOperators &operators,
                 std::string &out) {
    const auto component = [&](uint8_t value) {
        AppendNumber(value / 255.0, out);
        out += ' ';
    };
    if (picture.cmyk) {
        const Cmyk &c = ground ? picture.backgroundCmyk : picture.foregroundCmyk;
        for (const uint8_t ink : {c.c, c.m, c.y, c.k}) component(ink);
        out += operators.cmyk;
    } else {
        const Colour &c = ground ? picture.background : picture.foreground;
        for (const uint8_t value : {c.r, c.g, c.b}) component(value);
        out += operators.rgb;
    }
    out += '\n';
}

// A PostScript and PDF string literal that any bytes are safe in: the delimiters
// and the backslash escaped, everything outside printable ASCII in octal.
void AppendString(const std::string &text, std::string &out) {
    out += '(';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '(' || c == ')' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte >= 0x7F) {
            char octal[8];
            std::snprintf(octal, sizeof octal, "\\%03o", byte);
            out += octal;
        } else {
            out += c;
        }
    }
    out += ')';
}

void AppendUtf8(unsigned char c, std::string &out) {
    const uint32_t code = c >= 0x80 && c < 0xA0 ? kCp1252High[c - 0x80] : c;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

}  // namespace qmoutput
