// BarIsbnConvert: the ISBN row's conversions with English reasons, for the
// program and the Python package alike; the fixed conversions answer in
// German.
#include <cstring>
#include <string>

#include "engine/chars.h"
#include "quillmark.h"
#include "symbologies/ean_upc.h"
#include "symbologies/isbn.h"

namespace {

constexpr size_t kEan13Length = 13;
constexpr size_t kIsbn10Length = 10;

// The characters of the text but those in skipped, or an empty string
// when more than 13 are left (no ISBN or EAN-13 is that long).
std::string Kept(const char *text, const char *skipped) {
    std::string kept;
    for (; *text != '\0'; ++text) {
        if (std::strchr(skipped, *text) != nullptr) continue;
        if (kept.size() == kEan13Length) return {};
        kept += *text;
    }
    return kept;
}

bool AllDigits(const std::string &text, size_t count) {
    if (text.size() < count) return false;
    for (size_t i = 0; i < count; ++i) {
        if (!BarIsDigit(text[i])) return false;
    }
    return true;
}

std::string WrongCheck(const char *what, char given, char right) {
    return std::string("the ") + what + " '" + given + "' is wrong, the right one is '" + right +
           "'";
}

// Why IsbnEan13 refuses the text: the check character or digit that is
// wrong where the rest has an ISBN's form, else the forms it takes.
std::string WhyNotEan(const char *text) {
    const std::string isbn10 = Kept(text, "-");
    if (isbn10.size() == kIsbn10Length && AllDigits(isbn10, 9))
        return WrongCheck("check character", isbn10[9], IsbnCheckChar(isbn10.c_str()));
    const std::string isbn13 = Kept(text, "- ");
    if (isbn13.size() == kEan13Length && AllDigits(isbn13, kEan13Length)) {
        if (isbn13.compare(0, 3, "978") != 0 && isbn13.compare(0, 3, "979") != 0)
            return "a 13-digit ISBN begins with 978 or 979";
        return WrongCheck("check digit", isbn13[12],
                          static_cast<char>('0' + Ean13CheckDigit(isbn13.c_str())));
    }
    return "it is not an ISBN: 10 characters with the right check character (hyphens "
           "allowed), 9 digits without it, or 13 digits from 978 or 979";
}

// The ISBN-10 of a 978 EAN-13, or why there is none.
bool Isbn10(const char *text, std::string &answer) {
    const std::string ean(text, strnlen(text, kEan13Length + 1));
    if (ean.size() != kEan13Length || !AllDigits(ean, kEan13Length)) {
        answer = "it is not an EAN-13 of 13 digits with its right check digit";
        return false;
    }
    if (Ean13Check(text, BAR_EAN13, 0) == 0) {
        answer = WrongCheck("check digit", ean[12],
                            static_cast<char>('0' + Ean13CheckDigit(ean.c_str())));
        return false;
    }
    if (ean.compare(0, 3, "979") == 0) {
        answer = "a 979 ISBN has no ten-character form";
        return false;
    }
    if (ean.compare(0, 3, "978") != 0) {
        answer = "only EAN-13 numbers beginning with 978 are ISBNs with a ten-character form";
        return false;
    }
    answer = ean.substr(3, 9) + IsbnCheckChar(ean.c_str() + 3);
    return true;
}

}  // namespace

extern "C" QUILLMARK_API int WINAPI BarIsbnConvert(LPCSTR lpszText, int bToEan, LPSTR lpszBuffer,
                                                   int cchBuffer) try {
    if (lpszBuffer == nullptr || cchBuffer < 1) return -1;
    lpszBuffer[0] = '\0';
    std::string answer;
    bool converted = false;
    if (lpszText == nullptr) {
        answer = "there is no text to convert";
    } else if (bToEan != 0) {
        char ean[kEan13Length + 1];
        converted = IsbnEan13(lpszText, ean);
        answer = converted ? std::string(ean) : WhyNotEan(lpszText);
    } else {
        converted = Isbn10(lpszText, answer);
    }
    if (answer.size() >= static_cast<size_t>(cchBuffer)) return -1;
    std::memcpy(lpszBuffer, answer.c_str(), answer.size() + 1);
    return converted ? static_cast<int>(answer.size()) : 0;
} catch (...) {
    if (lpszBuffer != nullptr && cchBuffer >= 1) lpszBuffer[0] = '\0';
    return -1;
}
