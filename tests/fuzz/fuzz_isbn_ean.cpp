// BarEanFromIsbn, BarIsbnFromEan and BarIsbnConvert on any text, into
// buffers of exactly the sizes the interface states, so that a byte written
// past them is seen.
#include <cctype>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz_support.h"

namespace {

using qmfuzz::Require;

constexpr size_t kEanSize = 19;
constexpr size_t kIsbnSize = 15;

// A buffer of exactly the stated size, filled with a byte no result holds.
std::unique_ptr<char[]> Buffer(size_t size) {
    auto buffer = std::make_unique<char[]>(size);
    std::memset(buffer.get(), 0x7F, size);
    return buffer;
}

// A call's text as a heap block of exactly its length and zero.
std::unique_ptr<char[]> Copy(const char *text) {
    const size_t n = std::strlen(text);
    auto copy = std::make_unique<char[]>(n + 1);
    std::memcpy(copy.get(), text, n + 1);
    return copy;
}

bool IsTerminated(const char *buffer, size_t size) { return std::memchr(buffer, 0, size); }

bool AllDigits(const std::string &s) {
    for (const char c : s)
        if (c < '0' || c > '9') return false;
    return !s.empty();
}

std::string WithoutHyphens(const char *text) {
    std::string s;
    for (; *text != '\0'; ++text)
        if (*text != '-') s += *text;
    return s;
}

// An ISBN (hyphenated d-dddddd-dd-c) back to its EAN and again.
void RoundTripIsbn(const char *isbn, const std::string &ean, const std::string &what) {
    const auto copy = Copy(isbn);
    const auto back = Buffer(kEanSize);
    Require(BarEanFromIsbn(back.get(), copy.get()) == 1, "round-trip",
            std::string("the ISBN ") + isbn + " made of " + ean + " is refused; " + what);
    Require(IsTerminated(back.get(), kEanSize) && back.get() == ean, "round-trip",
            std::string("the ISBN ") + isbn + " gives another EAN than " + ean + "; " + what);
}

void FromIsbn(const char *isbn, const std::string &what) {
    const auto ean = Buffer(kEanSize);
    const int result = BarEanFromIsbn(ean.get(), isbn);
    Require(result == 0 || result == 1, "result", std::to_string(result) + "; " + what);
    Require(IsTerminated(ean.get(), kEanSize), "terminated", "EAN buffer; " + what);
    const std::string written = ean.get();
    Require(!written.empty(), "message", "empty result; " + what);
    if (result != 1) return;
    // A 13-digit ISBN is its own EAN-13, 978 or 979.
    std::string thirteen;
    for (const char *c = isbn; *c != '\0'; ++c)
        if (*c != '-' && *c != ' ') thirteen += *c;
    if (thirteen.size() == 13) {
        Require(written == thirteen && BarCodeType(written.c_str(), BAR_EAN13, 0) == BAR_EAN13 &&
                    (written.compare(0, 3, "978") == 0 || written.compare(0, 3, "979") == 0),
                "ean-shape", "EAN " + written + " of a 13-digit ISBN; " + what);
        return;
    }
    Require(written.size() == 13 && written.compare(0, 3, "978") == 0, "ean-shape",
            "EAN " + written + "; " + what);
    const std::string digits = WithoutHyphens(isbn);
    // Nine characters are taken as they are; only digits make an EAN.
    if (digits.size() < 9 || !AllDigits(digits.substr(0, 9))) return;
    Require(AllDigits(written) && BarCodeType(written.c_str(), BAR_EAN13, 0) == BAR_EAN13,
            "ean-shape", "EAN " + written + " refused as EAN-13; " + what);
    const auto ean13 = Copy(written.c_str());
    const auto isbnBack = Buffer(kIsbnSize);
    Require(BarIsbnFromEan(isbnBack.get(), ean13.get()) == 1, "round-trip",
            "EAN " + written + " has no ISBN; " + what);
    Require(IsTerminated(isbnBack.get(), kIsbnSize), "terminated", "ISBN buffer; " + what);
    const std::string back = WithoutHyphens(isbnBack.get());
    Require(back.compare(0, 9, digits, 0, 9) == 0 && (digits.size() == 9 || back == digits),
            "round-trip", "ISBN " + std::string(isbn) + " came back as " + isbnBack.get());
    RoundTripIsbn(isbnBack.get(), written, what);
}

void FromEan(const char *ean, const std::string &what) {
    const auto isbn = Buffer(kIsbnSize);
    const int result = BarIsbnFromEan(isbn.get(), ean);
    Require(result == 0 || result == 1, "result", std::to_string(result) + "; " + what);
    Require(IsTerminated(isbn.get(), kIsbnSize), "terminated", "ISBN buffer; " + what);
    const std::string written = isbn.get();
    Require(!written.empty(), "message", "empty result; " + what);
    const bool convertible =
        BarCodeType(ean, BAR_EAN13, 0) == BAR_EAN13 && std::strncmp(ean, "978", 3) == 0;
    Require((result == 1) == convertible, "result",
            "result " + std::to_string(result) + " for EAN " + ean);
    if (result != 1) return;
    Require(written.size() == 13 && written[1] == '-' && written[8] == '-' && written[11] == '-',
            "isbn-shape", "ISBN " + written + "; " + what);
    RoundTripIsbn(isbn.get(), ean, what);
}

// BarIsbnConvert converts what the fixed conversions convert, to the same
// digits, and answers anything else with a sentence.
void Converted(const char *text, int toEan, const std::string &what) {
    const auto buffer = Buffer(BAR_ISBN_CONVERT_SIZE);
    const int result = BarIsbnConvert(text, toEan, buffer.get(), BAR_ISBN_CONVERT_SIZE);
    Require(result >= 0, "convert-result", std::to_string(result) + "; " + what);
    Require(IsTerminated(buffer.get(), BAR_ISBN_CONVERT_SIZE), "terminated",
            "conversion buffer; " + what);
    const std::string written = buffer.get();
    Require(!written.empty() && (result == 0 || static_cast<size_t>(result) == written.size()),
            "convert-result", std::to_string(result) + " for '" + written + "'; " + what);
    const auto fixed = Buffer(kEanSize);
    const int fixedResult =
        toEan != 0 ? BarEanFromIsbn(fixed.get(), text) : BarIsbnFromEan(fixed.get(), text);
    Require((result > 0) == (fixedResult == 1), "convert-agrees",
            std::to_string(result) + " where the fixed conversion gives " +
                std::to_string(fixedResult) + "; " + what);
    if (result > 0)
        Require(written == WithoutHyphens(fixed.get()), "convert-agrees",
                written + " where the fixed conversion gives " + fixed.get() + "; " + what);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    qmfuzz::FuzzInput in(data, size);
    size_t length = 0;
    const std::unique_ptr<char[]> text = in.RestAsText(300, &length);
    const std::string what = "text " + std::string(text.get(), length < 40 ? length : 40);
    FromIsbn(text.get(), what);
    FromEan(text.get(), what);
    Converted(text.get(), 1, what);
    Converted(text.get(), 0, what);
    return 0;
}
