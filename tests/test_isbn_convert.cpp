// BarIsbnConvert: the ISBN conversions in either direction, with English
// reasons and the ISBN-10 without hyphens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "quillmark.h"
#include "support/random_runs.h"

namespace {

constexpr char kCanary = 0x55;

struct Answer {
    int result;
    std::string text;
};

Answer Convert(const char *text, int toEan) {
    char buffer[BAR_ISBN_CONVERT_SIZE];
    std::memset(buffer, kCanary, sizeof buffer);
    const int result = BarIsbnConvert(text, toEan, buffer, sizeof buffer);
    return {result, std::string(buffer, strnlen(buffer, sizeof buffer))};
}

constexpr char kNoIsbnForm[] =
    "it is not an ISBN: 10 characters with the right check character (hyphens allowed), 9 "
    "digits without it, or 13 digits from 978 or 979";
constexpr char kNoEan13[] = "it is not an EAN-13 of 13 digits with its right check digit";

// The EAN-13 of published ISBNs (ISO 2108's 978-3-16-148410-0 among them),
// and why the others are none, check characters worked by hand (modulo 11,
// weights 10 down to 2; EAN-13 modulo 10, weights 1 and 3).
TEST(IsbnConvert, IsbnToEan) {
    const std::string longText(400, '1');
    const struct {
        const char *isbn;
        Answer expected;
    } cases[] = {
        {"0-8044-2957-X", {13, "9780804429573"}},
        {"3-86680-192-0", {13, "9783866801929"}},
        {"3866801920", {13, "9783866801929"}},
        {"080442957", {13, "9780804429573"}},  // nine digits: the check character left out
        {"978-3-16-148410-0", {13, "9783161484100"}},
        {"979 10 90636 07 1", {13, "9791090636071"}},
        {"3-86680-192-1", {0, "the check character '1' is wrong, the right one is '0'"}},
        {"080442957x", {0, "the check character 'x' is wrong, the right one is 'X'"}},
        {"0-8044-2957-0", {0, "the check character '0' is wrong, the right one is 'X'"}},
        {"978-3-16-148410-1", {0, "the check digit '1' is wrong, the right one is '0'"}},
        {"977-3-16-148410-0", {0, "a 13-digit ISBN begins with 978 or 979"}},
        {"38-266045", {0, kNoIsbnForm}},  // nine characters must be nine digits
        {"0 8044 2957 X", {0, kNoIsbnForm}},
        {"38266045", {0, kNoIsbnForm}},
        {"", {0, kNoIsbnForm}},
        {longText.c_str(), {0, kNoIsbnForm}},
        {nullptr, {0, "there is no text to convert"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.isbn == nullptr ? "null" : std::string(c.isbn).substr(0, 20));
        const Answer answer = Convert(c.isbn, 1);
        EXPECT_EQ(answer.result, c.expected.result);
        EXPECT_EQ(answer.text, c.expected.text);
    }
}

// The ISBN-10 of a 978 EAN-13, ten characters and no hyphens: where its
// groups fall is the ISBN Agency's table, not a fixed place.
TEST(IsbnConvert, EanToIsbn) {
    const std::string longText(400, '9');
    const struct {
        const char *ean;
        Answer expected;
    } cases[] = {
        {"9780804429573", {10, "080442957X"}},
        {"9783866801929", {10, "3866801920"}},
        {"9780306406157", {10, "0306406152"}},
        {"9783161484100", {10, "316148410X"}},
        {"9783866801928", {0, "the check digit '8' is wrong, the right one is '9'"}},
        {"9791090636071", {0, "a 979 ISBN has no ten-character form"}},
        {"4006381333931",
         {0, "only EAN-13 numbers beginning with 978 are ISBNs with a ten-character form"}},
        {"978080442957", {0, kNoEan13}},  // the check digit is required
        {"97808044295730", {0, kNoEan13}},
        {"978-0804429573", {0, kNoEan13}},
        {"978080442957X", {0, kNoEan13}},
        {"3-86680-192-0", {0, kNoEan13}},
        {"", {0, kNoEan13}},
        {longText.c_str(), {0, kNoEan13}},
        {nullptr, {0, "there is no text to convert"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.ean == nullptr ? "null" : std::string(c.ean).substr(0, 20));
        const Answer answer = Convert(c.ean, 0);
        EXPECT_EQ(answer.result, c.expected.result);
        EXPECT_EQ(answer.text, c.expected.text);
    }
}

// An answer that does not fit is no answer: -1 and an empty buffer, nothing
// written past cchBuffer bytes.
TEST(IsbnConvert, BufferSizes) {
    const struct {
        const char *text;
        int toEan;
        size_t length;  // of the answer, result or reason
    } cases[] = {
        {"9780804429573", 0, 10},
        {"0-8044-2957-X", 1, 13},
        {"9791090636071", 0, std::strlen("a 979 ISBN has no ten-character form")},
        {"1", 1, std::strlen(kNoIsbnForm)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_LT(c.length, static_cast<size_t>(BAR_ISBN_CONVERT_SIZE));
        for (size_t size : {c.length + 1, c.length, size_t{1}}) {
            SCOPED_TRACE(size);
            char buffer[BAR_ISBN_CONVERT_SIZE + 1];
            std::memset(buffer, kCanary, sizeof buffer);
            const int result = BarIsbnConvert(c.text, c.toEan, buffer, static_cast<int>(size));
            if (size > c.length) {
                EXPECT_GE(result, 0);
                EXPECT_EQ(std::strlen(buffer), c.length);
            } else {
                EXPECT_EQ(result, -1);
                EXPECT_EQ(buffer[0], '\0');
            }
            for (size_t i = size; i < sizeof buffer; ++i) ASSERT_EQ(buffer[i], kCanary) << i;
        }
    }
    char untouched = kCanary;
    EXPECT_EQ(BarIsbnConvert("9780804429573", 0, &untouched, 0), -1);
    EXPECT_EQ(untouched, kCanary);
    EXPECT_EQ(BarIsbnConvert("9780804429573", 0, nullptr, 64), -1);
}

// One policy: the call converts exactly what the fixed conversions convert,
// to the same digits, and its reasons are English where theirs are German.
TEST(IsbnConvert, TakesWhatTheFixedConversionsTake) {
    qmtest::Random random = qmtest::RowRandom("IsbnConvert.TakesWhatTheFixedConversionsTake");
    const char *prefixes[] = {"978", "979", "977"};
    const int count = qmtest::RunCount(4000);
    int converted = 0;
    for (int i = 0; i < count; ++i) {
        // Noise, and near-misses of each form: ten characters, 978, 979
        // or 977 and ten digits, nine digits; hyphens and blanks among them.
        std::string text;
        switch (qmtest::Pick(random, 0, 3)) {
            case 0:
                text = qmtest::FromAlphabet(random, "0123456789xX- ", qmtest::Pick(random, 0, 16));
                break;
            case 1:
                text = qmtest::Digits(random, 9) + qmtest::FromAlphabet(random, "0123456789Xx", 1);
                break;
            case 2: text = prefixes[qmtest::Pick(random, 0, 2)] + qmtest::Digits(random, 10); break;
            default: text = qmtest::Digits(random, 9);
        }
        for (int marks = qmtest::Pick(random, 0, 2); marks > 0; --marks) {
            const size_t at =
                static_cast<size_t>(qmtest::Pick(random, 0, static_cast<int>(text.size())));
            text.insert(at, 1, qmtest::Chance(random, 4) ? ' ' : '-');
        }
        SCOPED_TRACE(qmtest::Literal(text));
        char fixed[64] = {};
        const Answer ean = Convert(text.c_str(), 1);
        ASSERT_EQ(ean.result != 0, BarEanFromIsbn(fixed, text.c_str()) == 1);
        if (ean.result != 0) {
            ++converted;
            EXPECT_EQ(ean.text, fixed);
        }
        const Answer isbn = Convert(text.c_str(), 0);
        ASSERT_EQ(isbn.result != 0, BarIsbnFromEan(fixed, text.c_str()) == 1);
        std::string digits(fixed);
        if (isbn.result != 0) {
            ++converted;
            digits.erase(std::remove(digits.begin(), digits.end(), '-'), digits.end());
            EXPECT_EQ(isbn.text, digits);
        }
        for (const Answer &answer : {ean, isbn}) {
            EXPECT_GT(answer.text.size(), 0u);
            EXPECT_EQ(answer.text.find("Keine"), std::string::npos);
        }
    }
    // The rows convert often enough to compare the results too.
    EXPECT_GT(converted, count / 20);
}

}  // namespace
