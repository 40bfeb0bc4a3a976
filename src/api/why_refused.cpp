// BarWhyRefused: the reason a text is refused, in one English sentence,
// from the rules the rows' checks apply (api/descriptions.cpp) and the
// symbologies' own check-digit functions.
#include <cstring>
#include <string>

#include "api/descriptions.h"
#include "api/gs1_text.h"
#include "api/registry.h"
#include "engine/chars.h"
#include "engine/context.h"
#include "engine/echo.h"
#include "engine/limits.h"
#include "engine/prepare.h"
#include "symbologies/addons.h"
#include "symbologies/code39.h"
#include "symbologies/ean_upc.h"
#include "symbologies/gs1.h"
#include "symbologies/isbn.h"
#include "symbologies/leitcode_identcode.h"
#include "symbologies/matrix_rows.h"

namespace {

constexpr uint32_t kAddons = BAR_EAN5 | BAR_EAN2;

bool IsComposite(uint32_t type) { return (type & kAddons) != 0 && (type & ~kAddons) != 0; }

std::string Characters(size_t n) {
    return std::to_string(n) + (n == 1 ? " character" : " characters");
}

bool Encodes(const BarDescription &d, char c) {
    const auto byte = static_cast<unsigned char>(c);
    switch (d.charset) {
        case BarCharset::kAscii: return byte < 128;
        case BarCharset::kCode128:
            return byte < 128 || byte == 128 || byte == 129 || byte == 132 || byte == 134;
        case BarCharset::kListed: return c != '\0' && std::strchr(d.lpszChars, c) != nullptr;
    }
    return false;
}

bool TakesLength(const BarLengths &lengths, size_t n) {
    if (lengths.dwOnly != 0) return n < 32 && ((lengths.dwOnly >> n) & 1u) != 0;
    return n >= lengths.nMin && n <= lengths.nMax && (n - lengths.nMin) % lengths.nStep == 0;
}

// The characters of the text the lengths count: without the prefix and
// the uncounted characters.
std::string Counted(const BarDescription &d, const std::string &text) {
    const size_t prefix = d.lpszPrefix != nullptr ? std::strlen(d.lpszPrefix) : 0;
    std::string out;
    for (size_t i = prefix; i < text.size(); ++i) {
        if (d.lpszUncounted == nullptr || std::strchr(d.lpszUncounted, text[i]) == nullptr)
            out += text[i];
    }
    return out;
}

// The check character the counted characters should end in; 0 when there
// is none, as for a PZN whose remainder is 10.
char RightCheck(BarCheckDigit rule, const std::string &counted) {
    const auto digit = [](int value) { return static_cast<char>('0' + value); };
    switch (rule) {
        case BarCheckDigit::kEan13: return digit(Ean13CheckDigit(counted.c_str()));
        case BarCheckDigit::kEan8: return digit(Ean8CheckDigit(counted.c_str()));
        case BarCheckDigit::kUpcA: return digit(UpcACheckDigit(counted.c_str()));
        case BarCheckDigit::kUpcE: return digit(UpcECheckDigit(counted.c_str()));
        case BarCheckDigit::kPzn: return PznCheckDigit(counted.c_str());
        case BarCheckDigit::kLeitcode: return PostalCheckDigit(counted.c_str(), 13);
        case BarCheckDigit::kIdentcode: return PostalCheckDigit(counted.c_str(), 11);
        case BarCheckDigit::kIsbn: return IsbnCheckChar(counted.c_str());
        case BarCheckDigit::kNone: return 0;
    }
    return 0;
}

// The place of the n-th counted character in the text, from 1.
size_t PlaceOfCounted(const BarDescription &d, const std::string &text, size_t n) {
    const size_t prefix = d.lpszPrefix != nullptr ? std::strlen(d.lpszPrefix) : 0;
    size_t seen = 0;
    for (size_t i = prefix; i < text.size(); ++i) {
        if (d.lpszUncounted != nullptr && std::strchr(d.lpszUncounted, text[i]) != nullptr)
            continue;
        if (++seen == n) return i + 1;
    }
    return text.size();
}

std::string Why(uint32_t type, const std::string &text, int addCheck, size_t offset);

// The digits of a text that is an ISBN of 13 digits but for its hyphens
// and blanks; empty for any other.
std::string Isbn13Digits(const std::string &text) {
    std::string digits;
    for (const char c : text) {
        if (c == '-' || c == ' ') continue;
        if (!BarIsDigit(c)) return {};
        digits += c;
    }
    return digits.size() == 13 ? digits : std::string();
}

std::string WhyIsbn13(const std::string &name, const std::string &digits) {
    if (digits.compare(0, 3, "978") != 0 && digits.compare(0, 3, "979") != 0)
        return name + " of 13 digits begins with 978 or 979, not '" + digits.substr(0, 3) + "'";
    const char right = static_cast<char>('0' + Ean13CheckDigit(digits.c_str()));
    if (digits.back() != right)
        return name + ": the check digit " + BarQuotedByte(digits.back()) +
               " is wrong, the right one is " + BarQuotedByte(right);
    return name + " refuses this text";
}

// A composite's text is its main symbol, a blank or '+', and its add-on:
// the part that is refused says why.
std::string WhyComposite(const BarDescription &d, const std::string &text, int addCheck) {
    const std::string name = d.lpszEnglish;
    if (text.size() > static_cast<size_t>(kCompositeMaxText))
        return name + " takes at most " + Characters(kCompositeMaxText) + "; this text has " +
               std::to_string(text.size());
    const size_t split = text.find_first_of(" +");
    if (split == std::string::npos)
        return name +
               " takes the main symbol's digits and the add-on's, separated by a blank or '+'";
    const std::string main = text.substr(0, split), addon = text.substr(split + 1);
    const uint32_t mainType = d.dwType & ~kAddons, addonType = d.dwType & kAddons;
    if (BarFindSymbology(mainType)->pfnCheck(main.c_str(), mainType, addCheck) == 0)
        return name + ": " + Why(mainType, main, addCheck, 0);
    if (BarFindSymbology(addonType)->pfnCheck(addon.c_str(), addonType, addCheck) == 0)
        return name + ": " + Why(addonType, addon, addCheck, split + 1);
    return name + " refuses this text";
}

// Why the row of the type refuses the text; offset is the place of the
// text within the caller's, for the places named.
std::string Why(uint32_t type, const std::string &text, int addCheck, size_t offset) {
    const BarDescription *d = BarDescribe(type);
    if (d == nullptr) return "no symbology has the type " + std::to_string(type);
    if (IsComposite(type)) return WhyComposite(*d, text, addCheck);
    const std::string name = d->lpszEnglish;
    const BarLengths &lengths = d->lengths[addCheck != 0 ? 1 : 0];
    if (type == BAR_ISBN) {
        const std::string digits = Isbn13Digits(text);
        if (!digits.empty()) return WhyIsbn13(name, digits);
    }

    if (d->lpszPrefix != nullptr) {
        const size_t n = std::strlen(d->lpszPrefix);
        for (size_t i = 0; i < n; ++i) {
            if (i >= text.size() || BarToUpper(text[i]) != d->lpszPrefix[i])
                return name + " takes " + lengths.lpszWords + ", beginning with '" + d->lpszPrefix +
                       "'";
        }
    }
    const size_t from = d->lpszPrefix != nullptr ? std::strlen(d->lpszPrefix) : 0;
    for (size_t i = from; i < text.size(); ++i) {
        if (!Encodes(*d, text[i]))
            return name + " cannot encode " + BarQuotedByte(text[i]) + " (character " +
                   std::to_string(offset + i + 1) + ")";
    }

    const std::string counted = Counted(*d, text);
    if (!TakesLength(lengths, counted.size())) {
        std::string out = name + " takes " + lengths.lpszWords;
        const BarLengths &other = d->lengths[addCheck != 0 ? 0 : 1];
        if (std::strcmp(other.lpszWords, lengths.lpszWords) != 0)
            out += std::string(" (") + other.lpszWords +
                   (addCheck != 0 ? " when its check digit is not added"
                                  : " when its check digit is added") +
                   ")";
        return out + "; this text has " + std::to_string(counted.size());
    }

    if (type == BAR_CODABAR) {
        for (size_t i = 0; i < text.size(); ++i) {
            const bool end = i == 0 || i + 1 == text.size();
            const bool startStop = std::strchr("ABCDabcd", text[i]) != nullptr;
            if (end && !startStop)
                return name + " begins and ends with A, B, C or D, not " + BarQuotedByte(text[i]) +
                       " (character " + std::to_string(offset + i + 1) + ")";
            if (!end && startStop)
                return name + " has A, B, C and D only at its ends, not at character " +
                       std::to_string(offset + i + 1);
        }
    }
    if (type == BAR_UPCE && text[0] != '0')
        return name + " takes number system 0 only: the text begins with '0'";
    if (type == BAR_ISBN) {
        const size_t x = counted.find('X');
        if (x != std::string::npos && x + 1 < counted.size())
            return name + " has 'X' only as its check character, not at character " +
                   std::to_string(offset + PlaceOfCounted(*d, text, x + 1));
    }

    // The length and the characters are right: a check digit is wrong, or
    // (PZN) the number has none. With bAddCheck, a text without its digit
    // gets one, and only a text of the full length is verified.
    if (d->checkDigit != BarCheckDigit::kNone) {
        const bool verified = counted.size() == d->lengths[0].nMax;
        const char right = RightCheck(d->checkDigit, counted);
        const std::string data = verified ? counted.substr(0, counted.size() - 1) : counted;
        if (right == 0)
            return name + ": no number has the digits " + data + ", their check digit would be 10";
        const char *what =
            d->checkDigit == BarCheckDigit::kIsbn ? "check character" : "check digit";
        if (verified && counted.back() != right)
            return name + ": the " + what + " " + BarQuotedByte(counted.back()) +
                   " is wrong, the right one is " + BarQuotedByte(right);
    }
    if (text.empty()) return name + " needs at least one character";
    return name + " refuses this text";
}

// The reason for the whole mask: one row's, or each row's in turn.
std::string WhyMask(const char *text, uint32_t mask, int addCheck) {
    const std::string s = text;
    if (s.size() > static_cast<size_t>(BAR_MAX_TEXT))
        return "the text has " + std::to_string(s.size()) + " characters; a symbol takes at most " +
               std::to_string(BAR_MAX_TEXT);
    std::string out;
    int rows = 0;
    for (const BarSymbology *row = BarRegistryBegin(); row != BarRegistryEnd(); ++row) {
        if ((row->dwType & mask) != row->dwType) continue;
        out += (rows++ == 0 ? "" : "; ") +
               Why(row->dwType, s, BarRowAddCheck(row->dwType, addCheck), 0);
    }
    if (rows == 0) return "the type mask allows no symbology";
    if (rows == 1) return out;
    return "no symbology of the mask accepts the text: " + out;
}

// Whether the text would be drawn: accepted, and of a width above 0.
bool IsDrawn(const char *text, uint32_t mask, int addCheck) {
    BarParams params{};
    params.lpszText = text;
    params.dwTypeMask = mask;
    params.bAddCheck = addCheck;
    BarPlan plan;
    return BarPlanParams(&params, BarRowOfBlock(&params), &plan) > 0;
}

}  // namespace

std::string BarWhySentence(const char *text, uint32_t mask, int bAddCheck) {
    if (text == nullptr) return "there is no text";
    // A GS1 element string, as the pictures take it.
    if (IsGs1ElementString(text, mask)) return qmgs1::Encode(text).why;
    // A two-dimensional symbol, with a block's default options.
    const BarSymbology *matrix = BarFindSymbology(mask);
    if (matrix != nullptr && (matrix->dwFlags & BAR_MATRIX_ROW) != 0)
        return MatrixWhyRefused(text, mask, 0, 0, 0);
    if (!IsDrawn(text, mask, bAddCheck)) return WhyMask(text, mask, bAddCheck);
    // Drawn by BarToBarDC as the rows always have, but no record or
    // picture: BarToSymbol refuses it.
    if (text[0] == '\0') return kBarEmptyTextRefusal;
    return {};
}

namespace {

// The sentence into the caller's buffer, cut to fit; its whole length.
template <class Sentence>
int WriteSentence(Sentence sentenceOf, LPSTR buffer, int cchBuffer) {
    try {
        const std::string sentence = sentenceOf();
        if (buffer != nullptr && cchBuffer > 0) {
            const size_t room = static_cast<size_t>(cchBuffer) - 1;
            const size_t n = sentence.size() < room ? sentence.size() : room;
            std::memcpy(buffer, sentence.data(), n);
            buffer[n] = '\0';
        }
        return static_cast<int>(sentence.size());
    } catch (...) {
        // Out of memory: no sentence, and no claim that the text is accepted.
        if (buffer != nullptr && cchBuffer > 0) buffer[0] = '\0';
        return -1;
    }
}

}  // namespace

extern "C" QUILLMARK_API int WINAPI BarWhyRefused(const char *text, DWORD mask, int bAddCheck,
                                                  LPSTR buffer, int cchBuffer) {
    return WriteSentence([&] { return BarWhySentence(text, mask, bAddCheck); }, buffer, cchBuffer);
}

extern "C" QUILLMARK_API int WINAPI BarParamsWhyRefused(const BarParams *params, LPSTR buffer,
                                                        int cchBuffer) {
    return WriteSentence(
        [&]() -> std::string {
            if (params == nullptr) return "no parameter block was given";
            const BarSymbology *matrix = BarFindSymbology(params->dwTypeMask);
            if (matrix != nullptr && (matrix->dwFlags & BAR_MATRIX_ROW) != 0)
                return MatrixWhyRefused(params->lpszText, params->dwTypeMask, params->nEcc,
                                        params->nSymbolSize, params->nEci);
            return BarWhySentence(params->lpszText, params->dwTypeMask, params->bAddCheck);
        },
        buffer, cchBuffer);
}
