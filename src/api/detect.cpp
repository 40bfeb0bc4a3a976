// BarDetect and BarCodeEnglishName: the symbology a front end picks for a
// text when its user names none, and the names it shows that user.
#include <cstring>
#include <string>

#include "api/descriptions.h"
#include "api/registry.h"
#include "engine/chars.h"
#include "engine/limits.h"
#include "engine/symbology.h"
#include "quillmark.h"
#include "symbologies/addons.h"
#include "symbologies/gs1.h"

namespace {

constexpr uint32_t kAddons = BAR_EAN5 | BAR_EAN2;
constexpr uint32_t kRetail = BAR_EAN13 | BAR_EAN8 | BAR_UPCA | BAR_UPCE | kAddons;

// The families in the order a user means them: a retail number with its
// add-on before anything else (in the registry's order Code 39 would take a
// text with a blank), an ISBN as ISBN, the numeric codes, Code 39, and
// Code 128 for everything else.
constexpr uint32_t kFamilies[] = {
    kRetail,    BAR_ISBN | BAR_EAN5, BAR_2OF5_INTERLEAVED | BAR_CODABAR | BAR_PZN,
    BAR_CODE39, BAR_CODE128,
};
constexpr const char *kFamilyNames =
    "EAN/UPC, ISBN, interleaved 2 of 5, Codabar, PZN, Code 39 and Code 128";

// The GS1 modulo-10 check digit of the count digits before it: weight 3 on
// the last of them, then 1 and 3 in turn towards the front.
char Gs1CheckDigit(const std::string &digits, size_t count) {
    int sum = 0;
    for (size_t i = 0; i < count; ++i) {
        const bool three = (count - i) % 2 == 1;
        sum += (three ? 3 : 1) * BarDigitValue(digits[i]);
    }
    return static_cast<char>('0' + (10 - sum % 10) % 10);
}

// The retail number of a text that looks like one: all digits, of a
// length that ends in a check digit (8, 12, 13 or 14; 12 digits are an
// EAN-13 still to be completed when the check digit is to be added),
// optionally followed by a blank or '+' and a 2- or 5-digit add-on. Empty
// when the text does not look like one.
std::string RetailNumber(const std::string &text, int addCheck) {
    const size_t split = text.find_first_of(" +");
    const std::string main = text.substr(0, split);
    if (split != std::string::npos) {
        const std::string addon = text.substr(split + 1);
        if ((addon.size() != 2 && addon.size() != 5) || !BarIsDigits(addon.c_str())) return {};
    }
    if (main.empty() || !BarIsDigits(main.c_str())) return {};
    const size_t n = main.size();
    if (n == 8 || n == 13 || n == 14 || (n == 12 && addCheck == 0)) return main;
    return {};
}

// Whether the text is written as an ISBN of 13 digits: 978 or 979 and ten
// more digits, with hyphens or blanks between them, and perhaps '+' and a
// 5-digit add-on. Without them it is a retail number.
bool LooksLikeIsbn13(const std::string &text) {
    const size_t plus = text.find('+');
    const std::string isbn = text.substr(0, plus);
    if (plus != std::string::npos) {
        const std::string addon = text.substr(plus + 1);
        if (addon.size() != 5 || !BarIsDigits(addon.c_str())) return false;
    }
    if (isbn.find_first_of("- ") == std::string::npos) return false;
    std::string digits;
    for (const char c : isbn) {
        if (c == '-' || c == ' ') continue;
        if (!BarIsDigit(c)) return false;
        digits += c;
    }
    return digits.size() == 13 &&
           (digits.compare(0, 3, "978") == 0 || digits.compare(0, 3, "979") == 0);
}

std::string WhyRefused(const std::string &text, uint32_t type) {
    std::string sentence = BarWhySentence(text.c_str(), type, 0);
    if (sentence.empty()) return std::string(BarDescribe(type)->lpszEnglish) + " refuses this text";
    return sentence;
}

// Why a retail number that no retail row took is refused: its check digit,
// named for the symbol of its length.
std::string WhyNotRetail(const std::string &number) {
    switch (number.size()) {
        case 8: return WhyRefused(number, BAR_EAN8);
        case 12: return WhyRefused(number, BAR_UPCA);
        case 13: return WhyRefused(number, BAR_EAN13);
        default: break;
    }
    return std::string("EAN-14: the check digit '") + number.back() +
           "' is wrong, the right one is '" + Gs1CheckDigit(number, 13) + "'";
}

// Why 14 digits with a right check digit and an add-on are refused: no
// add-on follows a GTIN-14, and Code 39 would draw the blank as data. One
// that opens with 0 is the EAN-13 of its other digits, which takes one.
std::string WhyFourteenWithAddon(const std::string &number, const std::string &text) {
    std::string out = "EAN-14: an add-on follows an EAN-13, EAN-8, UPC-A or UPC-E, not 14 digits";
    if (number[0] == '0')
        out += "; the EAN-13 of these digits with the add-on is " + text.substr(1);
    return out;
}

uint32_t Detect(const std::string &text, int addCheck, std::string &reason) {
    if (text.empty()) {
        reason = kBarEmptyTextRefusal;
        return 0;
    }
    if (text.size() > static_cast<size_t>(BAR_MAX_TEXT)) {
        reason = "the text has " + std::to_string(text.size()) +
                 " characters; a symbol takes at most " + std::to_string(BAR_MAX_TEXT);
        return 0;
    }
    // A text that opens with a known application identifier in brackets is
    // a GS1 element string: GS1-128 when it keeps GS1's rules, refused with
    // the rule it breaks otherwise, never Code 128 with the brackets as data.
    if (qmgs1::OpensWithIdentifier(text.c_str())) {
        const qmgs1::Encoded encoded = qmgs1::Encode(text.c_str());
        if (encoded.why.empty()) return BAR_EAN128;
        reason = encoded.why;
        return 0;
    }
    const std::string number = RetailNumber(text, BarRowAddCheck(BAR_EAN13, addCheck));
    const bool fourteen = number.size() == 14 && number.back() == Gs1CheckDigit(number, 13);
    if (fourteen && number.size() < text.size()) {
        reason = WhyFourteenWithAddon(number, text);
        return 0;
    }
    const bool isbn = LooksLikeIsbn13(text);
    for (const uint32_t family : kFamilies) {
        const BarSymbology *row = BarDetectSymbology(text.c_str(), family, addCheck);
        const uint32_t type = row != nullptr ? row->dwType : 0;
        // The add-ons alone only when asked for by type.
        if (type == 0 || type == BAR_EAN5 || type == BAR_EAN2) continue;
        // A retail number with a wrong check digit is refused, not drawn as
        // another symbology; an EAN-14 with a right one is left to the
        // numeric codes.
        if (!number.empty() && (type & kRetail) == 0 && !fourteen) break;
        // Likewise an ISBN of 13 digits with a wrong check digit, or one
        // with an add-on that the composite cannot take.
        if (isbn && type != BAR_ISBN) break;
        return type;
    }
    if (isbn) {
        // With an add-on, the composite's limit on its length may be why.
        const size_t plus = text.find('+');
        if (plus != std::string::npos && text.size() > static_cast<size_t>(kCompositeMaxText))
            reason = std::string(BarDescribe(BAR_ISBN | BAR_EAN5)->lpszEnglish) +
                     " takes at most " + std::to_string(kCompositeMaxText) +
                     " characters; this text has " + std::to_string(text.size());
        else
            reason = WhyRefused(text.substr(0, plus), BAR_ISBN);
    } else if (!number.empty()) {
        reason = WhyNotRetail(number);
    } else {
        reason = std::string("none of ") + kFamilyNames +
                 " accepts the text: " + WhyRefused(text, BAR_CODE128);
    }
    return 0;
}

void Write(const std::string &sentence, LPSTR buffer, int cchBuffer) {
    if (buffer == nullptr || cchBuffer <= 0) return;
    const size_t room = static_cast<size_t>(cchBuffer) - 1;
    const size_t n = sentence.size() < room ? sentence.size() : room;
    std::memcpy(buffer, sentence.data(), n);
    buffer[n] = '\0';
}

}  // namespace

extern "C" QUILLMARK_API DWORD WINAPI BarDetect(LPCSTR text, int bAddCheck, LPSTR reason,
                                                int cchReason) {
    try {
        std::string sentence;
        const uint32_t type = text != nullptr ? Detect(text, bAddCheck, sentence) : 0;
        if (text == nullptr) sentence = "there is no text";
        Write(sentence, reason, cchReason);
        return type;
    } catch (...) {
        Write("", reason, cchReason);
        return 0;
    }
}

extern "C" QUILLMARK_API const char *WINAPI BarCodeEnglishName(DWORD type) {
    const BarDescription *d = BarDescribe(type);
    return d != nullptr ? d->lpszEnglish : nullptr;
}
