// The numbers and sentences that the option words share.
#include "output/words.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace qmwords {

namespace {

// The powers of ten a double holds exactly.
constexpr double kExactTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                 1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

double Scaled(uint64_t digits, long exponent) {
    const double mantissa = static_cast<double>(digits);
    // One division or multiplication of exact operands rounds correctly.
    if (digits < (uint64_t{1} << 53) && exponent <= 0 && exponent >= -22)
        return mantissa / kExactTens[-exponent];
    if (digits < (uint64_t{1} << 53) && exponent > 0 && exponent <= 22)
        return mantissa * kExactTens[exponent];
    return mantissa * std::pow(10.0, static_cast<double>(exponent));
}

}  // namespace

std::optional<double> Decimal(std::string_view text) {
    size_t at = 0;
    const bool negative = at < text.size() && text[at] == '-';
    if (negative) ++at;
    uint64_t digits = 0;
    long exponent = 0;
    int seen = 0;
    bool point = false;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (!IsDigit(c)) break;
        ++seen;
        // Nineteen significant digits are more than a double keeps.
        if (digits < 1000000000000000000ull) {
            digits = digits * 10 + static_cast<uint64_t>(c - '0');
            if (point) --exponent;
        } else if (!point) {
            ++exponent;
        }
    }
    if (seen == 0) return std::nullopt;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        const bool down = at < text.size() && (text[at] == '-' || text[at] == '+');
        const bool minus = down && text[at] == '-';
        if (down) ++at;
        if (at == text.size()) return std::nullopt;
        long power = 0;
        for (; at < text.size() && IsDigit(text[at]); ++at)
            power = std::min(power * 10 + (text[at] - '0'), 100000L);
        exponent += minus ? -power : power;
    }
    if (at != text.size()) return std::nullopt;
    const double value = Scaled(digits, exponent);
    return negative ? -value : value;
}

std::string Fixed(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    const bool negative = value < 0;
    const auto units = static_cast<unsigned long long>(std::llround(std::fabs(value) * scale));
    const auto whole = static_cast<unsigned long long>(scale);
    std::string text = std::to_string(units / whole);
    if (decimals > 0) {
        std::string fraction = std::to_string(units % whole);
        text += '.' + std::string(static_cast<size_t>(decimals) - fraction.size(), '0') + fraction;
    }
    return negative && units != 0 ? '-' + text : text;
}

std::string Short(double value, int decimals) {
    std::string text = Fixed(value, decimals);
    if (text.find('.') == std::string::npos) return text;
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text;
}

std::string Quoted(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '"';
    quoted.append(text);
    quoted += '"';
    return quoted;
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char &c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

int GiveReason(const std::string &reason, char *buffer, int size) {
    if (buffer != nullptr && size > 0) {
        const size_t kept = std::min(reason.size(), static_cast<size_t>(size) - 1);
        std::memcpy(buffer, reason.data(), kept);
        buffer[kept] = '\0';
    }
    return static_cast<int>(std::min<size_t>(reason.size(), 0x7FFFFFFF));
}

}  // namespace qmwords
