#include "symbologies.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <set>

namespace qm {

namespace {

constexpr const char *kDigits = "0123456789";
constexpr const char *kCode39 = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
constexpr const char *kCodabar = "0123456789-$:/.+ABCDabcd";

// Quiet zones from each symbology's standard: EAN/UPC in ISO/IEC 15420
// (EAN-13 11 and 7 modules, EAN-8 7 and 7, UPC-A 9 and 9, UPC-E 9 and 7,
// an add-on 5 on its right), 10 modules for the width-modulated codes
// (ISO/IEC 16388, 15417, 16390, 15424), and a few modules for the postal
// codes, whose standards give a physical margin instead.
const std::vector<Symbology> kSymbologies = {
    {"ean13", BAR_EAN13, "4006381333931", 11, 7, kDigits},
    {"ean8", BAR_EAN8, "96385074", 7, 7, kDigits},
    {"upca", BAR_UPCA, "036000291452", 9, 9, kDigits},
    {"upce", BAR_UPCE, "01234565", 9, 7, kDigits},
    {"isbn", BAR_ISBN, "3-86680-192-0", 11, 7, "0123456789-Xx"},
    {"ean13+5", BAR_EAN13 | BAR_EAN5, "4006381333931+54495", 11, 5, "0123456789 +"},
    {"ean13+2", BAR_EAN13 | BAR_EAN2, "4006381333931+12", 11, 5, "0123456789 +"},
    {"upca+5", BAR_UPCA | BAR_EAN5, "036000291452+54495", 9, 5, "0123456789 +"},
    {"upca+2", BAR_UPCA | BAR_EAN2, "036000291452+12", 9, 5, "0123456789 +"},
    {"ean8+5", BAR_EAN8 | BAR_EAN5, "96385074+54495", 7, 5, "0123456789 +"},
    {"ean8+2", BAR_EAN8 | BAR_EAN2, "96385074+12", 7, 5, "0123456789 +"},
    {"upce+5", BAR_UPCE | BAR_EAN5, "01234565+54495", 9, 5, "0123456789 +"},
    {"upce+2", BAR_UPCE | BAR_EAN2, "01234565+12", 9, 5, "0123456789 +"},
    {"isbn+5", BAR_ISBN | BAR_EAN5, "3-86680-192-0+54495", 11, 5, "0123456789-Xx +"},
    {"ean5", BAR_EAN5, "54495", 7, 5, kDigits},
    {"ean2", BAR_EAN2, "12", 7, 5, kDigits},
    {"itf", BAR_2OF5_INTERLEAVED, "12345670", 10, 10, kDigits},
    {"2of5-industrial", BAR_2OF5_INDUSTRIAL, "1234567", 10, 10, kDigits},
    {"2of5-matrix", BAR_2OF5_MATRIX, "1234567", 10, 10, kDigits},
    {"leitcode", BAR_LEITCODE, "21348075016401", 10, 10, "0123456789. "},
    {"identcode", BAR_IDENTCODE, "563102430313", 10, 10, "0123456789. "},
    {"code39", BAR_CODE39, "CODE-39", 10, 10, kCode39},
    {"code39-ext", BAR_CODE39_EXT, "Code 39 ext", 10, 10, nullptr},
    {"pzn", BAR_PZN, "PZN-1234562", 10, 10, "PZNpzn-0123456789"},
    {"code93", BAR_CODE93, "CODE 93", 10, 10, kCode39},
    {"code93-ext", BAR_CODE93_EXT, "Code 93 ext", 10, 10, nullptr},
    {"code128", BAR_CODE128, "Hello, world", 10, 10, nullptr},
    {"gs1-128", BAR_EAN128, "0101234567890128", 10, 10, nullptr},
    {"codabar", BAR_CODABAR, "A40156B", 10, 10, kCodabar},
    {"code11", BAR_CODE11, "123-45", 10, 10, "0123456789-"},
    {"msi", BAR_MSI, "1234567", 12, 12, kDigits},
    {"telepen", BAR_TELEPEN, "Telepen", 10, 10, nullptr},
    {"postnet", BAR_POSTNET, "12345", 4, 4, kDigits},
    {"rm4scc", BAR_RM4SCC, "SN34RD1A", 4, 4, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
};

constexpr DWORD kRetail = BAR_EAN13 | BAR_EAN8 | BAR_UPCA | BAR_UPCE | BAR_EAN5 | BAR_EAN2;

// The order of the detection without -t: the retail symbols with their
// add-ons before anything else (the library's registry would make a text
// with an add-on Code 39), ISBN texts as ISBN, the numeric codes, Code 39,
// and Code 128 for everything else.
struct Family {
    const char *name;
    DWORD mask;
};
constexpr Family kFamilies[] = {
    {"EAN/UPC with add-ons", kRetail},
    {"ISBN", BAR_ISBN | BAR_EAN5},
    {"interleaved 2 of 5, Codabar, PZN", BAR_2OF5_INTERLEAVED | BAR_CODABAR | BAR_PZN},
    {"Code 39", BAR_CODE39},
    {"Code 128", BAR_CODE128},
};

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char &c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool Accepts(const Symbology &s, const std::string &text, int addCheck) {
    return BarCodeType(text.c_str(), s.type, addCheck) == s.type;
}

// A text of the given length that the symbology would take if the length
// were right: its first character repeated (zeros carry valid check digits
// in every modulo-10 and modulo-11 scheme), between Codabar's start and
// stop characters.
std::string Filler(const Symbology &s, size_t length) {
    if (s.type == BAR_CODABAR) {
        if (length < 2) return std::string(length, 'A');
        std::string text(length, '0');
        text.front() = 'A';
        text.back() = 'B';
        return text;
    }
    return std::string(length, s.charset != nullptr ? s.charset[0] : 'A');
}

std::set<size_t> AcceptedLengths(const Symbology &s, int addCheck) {
    std::set<size_t> lengths;
    for (size_t n = 1; n <= 254; ++n) {
        if (Accepts(s, Filler(s, n), addCheck)) lengths.insert(n);
    }
    return lengths;
}

std::string Count(size_t n) { return std::to_string(n) + (n == 1 ? " character" : " characters"); }

std::string DescribeLengths(const std::set<size_t> &lengths) {
    if (lengths.empty()) return "no length";
    const size_t first = *lengths.begin(), last = *lengths.rbegin();
    if (lengths.size() == 1) return Count(first);
    if (last - first + 1 == lengths.size()) {
        return first == 1 ? "up to " + Count(last) : std::to_string(first) + " to " + Count(last);
    }
    const bool stepTwo = (last - first) / 2 + 1 == lengths.size() && (last - first) % 2 == 0;
    if (stepTwo && lengths.size() > 4)
        return std::string(first % 2 == 0 ? "an even" : "an odd") + " number of characters up to " +
               std::to_string(last);
    std::string out;
    size_t i = 0;
    for (size_t n : lengths) {
        if (i > 0) out += i + 1 == lengths.size() ? " or " : ", ";
        out += std::to_string(n);
        ++i;
    }
    return out + " characters";
}

std::string Quoted(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 32 && byte < 127) return std::string("'") + c + "'";
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", byte);
    return std::string("byte ") + hex;
}

}  // namespace

const std::vector<Symbology> &Symbologies() { return kSymbologies; }

const Symbology *FindByType(DWORD type) {
    for (const Symbology &s : kSymbologies) {
        if (s.type == type) return &s;
    }
    return nullptr;
}

const Symbology *FindByName(std::string_view name) {
    const std::string wanted = Lower(name);
    for (const Symbology &s : kSymbologies) {
        if (wanted == s.alias || wanted == Lower(BarCodeName(s.type))) return &s;
    }
    return nullptr;
}

DWORD Detect(const std::string &text, DWORD mask, int addCheck) {
    if (mask != 0) return BarCodeType(text.c_str(), mask, addCheck);
    for (const Family &family : kFamilies) {
        const DWORD type = BarCodeType(text.c_str(), family.mask, addCheck);
        // The add-ons alone only when asked for by name.
        if (type != 0 && type != BAR_EAN5 && type != BAR_EAN2) return type;
    }
    return 0;
}

std::string TriedList(DWORD mask) {
    std::string out;
    if (mask == 0) {
        for (const Family &family : kFamilies) {
            if (!out.empty()) out += "; ";
            out += family.name;
        }
        return out;
    }
    for (const Symbology &s : kSymbologies) {
        if ((s.type & mask) != s.type) continue;
        if (!out.empty()) out += ", ";
        out += s.alias;
    }
    return out;
}

std::string WhyRefused(const Symbology &s, const std::string &text, int addCheck) {
    const std::string name = BarCodeName(s.type);
    if (text.empty()) return name + " needs a text";
    const std::string charset = s.charset != nullptr ? s.charset : "";
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const bool encodable =
            s.charset != nullptr ? charset.find(text[i]) != std::string::npos : byte < 128;
        if (!encodable)
            return name + " cannot encode " + Quoted(text[i]) + " (character " +
                   std::to_string(i + 1) + ")";
    }
    if ((s.type & (BAR_EAN5 | BAR_EAN2)) != 0 && s.type != BAR_EAN5 && s.type != BAR_EAN2)
        return name +
               " takes a main symbol and its add-on, separated by a blank or '+', each "
               "with a valid check digit (for example " +
               s.example + ")";
    if ((s.type & BAR_ISBN) != 0)
        return name +
               " takes an ISBN of ten characters with its check character, hyphens "
               "allowed (for example " +
               s.example + ")";
    const std::set<size_t> lengths = AcceptedLengths(s, addCheck);
    if (lengths.count(text.size()) == 0) {
        std::string out = name + " takes " + DescribeLengths(lengths);
        const std::set<size_t> other = AcceptedLengths(s, addCheck != 0 ? 0 : 1);
        if (other != lengths)
            out += " (" + DescribeLengths(other) +
                   (addCheck != 0 ? " with --no-check" : " with --check") + ")";
        return out + "; this text has " + Count(text.size());
    }
    // The length and the characters are right: the last character is a
    // check digit the symbology verifies. Find the one it accepts.
    std::string trial = text;
    for (const char digit : std::string(kDigits) + "X") {
        trial.back() = digit;
        if (Accepts(s, trial, addCheck))
            return name + ": the check digit " + Quoted(text.back()) +
                   " is wrong, the right one is " + Quoted(digit) +
                   " (or leave it off and pass --check)";
    }
    return name + " refuses this text";
}

}  // namespace qm
