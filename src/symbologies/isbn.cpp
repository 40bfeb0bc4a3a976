// ISBN printed as an EAN-13: "978", the first nine ISBN digits and an
// EAN-13 check digit, with the line "ISBN ..." above the bars as the
// caller wrote it. A 13-digit ISBN (978 or 979) is its EAN-13 already. The
// conversions work on the same rules.
#include "symbologies/isbn.h"

#include <cstring>

#include "engine/chars.h"
#include "engine/context.h"
#include "quillmark.h"
#include "symbologies/ean_upc.h"

namespace {

// ISBN-10 (ISO 2108): weights of positions 1 to 9, and the check
// characters indexed by 11 minus the remainder modulo 11.
constexpr int kIsbnWeights[9] = {10, 9, 8, 7, 6, 5, 4, 3, 2};
constexpr char kIsbnCheckChars[] = "0123456789X0";

// The messages are part of the interface, German and in Windows-1252.
constexpr char kNoValidIsbn[] = "Keine g\xFCltige ISBN";
constexpr char kNoEan13[] = "Keine EAN13";
constexpr char kNoIsbnEan[] = "Keine Isbn-EAN";

constexpr int kIsbnLength = 10;
constexpr int kIsbn13Length = 13;
constexpr char kBooklandPrefix[] = "978";
constexpr char kMusiclandPrefix[] = "979";

// Copies the characters other than '-' into out, at most capacity of them;
// returns how many there are, or capacity + 1 when there are more.
size_t WithoutHyphens(const char *text, char *out, size_t capacity) {
    size_t count = 0;
    for (; *text != '\0'; ++text) {
        if (*text == '-') continue;
        if (count == capacity) return capacity + 1;
        out[count++] = *text;
    }
    return count;
}

bool AreDigits(const char *text, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (!BarIsDigit(text[i])) return false;
    }
    return true;
}

// The 13 digits of an ISBN-13 (ISO 2108): 978 or 979 and an EAN-13 check
// digit, hyphens and blanks anywhere; false for anything else.
bool Isbn13Digits(const char *text, char (&digits)[kIsbn13Length + 1]) {
    size_t count = 0;
    for (; *text != '\0'; ++text) {
        if (*text == '-' || *text == ' ') continue;
        if (count == kIsbn13Length || !BarIsDigit(*text)) return false;
        digits[count++] = *text;
    }
    digits[count] = '\0';
    if (count != kIsbn13Length) return false;
    if (std::memcmp(digits, kBooklandPrefix, 3) != 0 &&
        std::memcmp(digits, kMusiclandPrefix, 3) != 0)
        return false;
    return BarDigitValue(digits[12]) == Ean13CheckDigit(digits);
}

template <size_t N>
int Fail(char *out, const char (&message)[N]) {
    std::memcpy(out, message, N);
    return 0;
}

}  // namespace

char IsbnCheckChar(const char *text) {
    int sum = 0;
    for (int i = 0; i < 9; ++i) sum += BarDigitValue(text[i]) * kIsbnWeights[i];
    return kIsbnCheckChars[11 - sum % 11];
}

int IsbnCheck(const char *text, uint32_t /*type*/, int /*bAddCheck*/) {
    if (text == nullptr) return 0;
    char digits[kIsbn13Length + 1];
    if (Isbn13Digits(text, digits)) return 1;
    char isbn[kIsbnLength];
    if (WithoutHyphens(text, isbn, kIsbnLength) != kIsbnLength) return 0;
    if (!AreDigits(isbn, 9)) return 0;
    return isbn[9] == IsbnCheckChar(isbn) ? 1 : 0;
}

// Nine characters are taken as the ISBN without its check character, but
// only when they are nine digits: anything else would give an EAN whose
// check digit means nothing.
bool IsbnEan13(const char *text, char (&ean)[kIsbn13Length + 1]) {
    if (text == nullptr) return false;
    char digits[kIsbn13Length + 1];
    if (Isbn13Digits(text, digits)) {
        std::memcpy(ean, digits, sizeof digits);
        return true;
    }
    const bool nineDigits = strnlen(text, 10) == 9 && AreDigits(text, 9);
    if (!nineDigits && IsbnCheck(text, BAR_ISBN, 0) == 0) return false;
    char isbn[kIsbnLength];
    WithoutHyphens(text, isbn, kIsbnLength);
    std::memcpy(ean, kBooklandPrefix, 3);
    std::memcpy(ean + 3, isbn, 9);
    ean[12] = static_cast<char>('0' + Ean13CheckDigit(ean));
    ean[13] = '\0';
    return true;
}

extern "C" QUILLMARK_API int WINAPI BarEanFromIsbn(LPSTR lpszEan, LPCSTR lpszIsbn) try {
    if (lpszEan == nullptr) return 0;
    char ean[kIsbn13Length + 1];
    if (!IsbnEan13(lpszIsbn, ean)) return Fail(lpszEan, kNoValidIsbn);
    std::memcpy(lpszEan, ean, sizeof ean);
    return 1;
} catch (...) {
    return 0;
}

// The hyphens stand at fixed places, whatever the lengths of the real
// group and publisher parts (BarIsbnConvert gives the ISBN without them).
extern "C" QUILLMARK_API int WINAPI BarIsbnFromEan(LPSTR lpszIsbn, LPCSTR lpszEan) try {
    if (lpszIsbn == nullptr) return 0;
    if (Ean13Check(lpszEan, BAR_EAN13, 0) == 0) return Fail(lpszIsbn, kNoEan13);
    if (std::memcmp(lpszEan, kBooklandPrefix, 3) != 0) return Fail(lpszIsbn, kNoIsbnEan);
    const char *digits = lpszEan + 3;
    char *out = lpszIsbn;
    *out++ = digits[0];
    *out++ = '-';
    std::memcpy(out, digits + 1, 6);
    out += 6;
    *out++ = '-';
    std::memcpy(out, digits + 7, 2);
    out += 2;
    *out++ = '-';
    *out++ = IsbnCheckChar(digits);
    *out = '\0';
    return 1;
} catch (...) {
    return 0;
}

// The line is drawn whatever the text position, centred on the available
// length in whole modules; every bar then starts 1.5 text heights lower.
int IsbnDraw(BarContext *ctx, const char *text) {
    char ean[kIsbn13Length + 1];
    if (!IsbnEan13(text, ean)) return 0;

    char line[5 + BAR_WORK_SIZE] = "ISBN ";
    const size_t length = strnlen(text, BAR_WORK_SIZE - 1);
    std::memcpy(line + 5, text, length);
    BarTextLineCentred(ctx, BAR_ALIGN_TOP_CENTER, BarAlongFrom::kRectangleHalf, ctx->nTopReserve,
                       line, static_cast<int>(5 + length));

    ctx->nTopReserve += ctx->nTextHeight * 3 / 2;
    return Ean13Draw(ctx, ean);
}
