// ISBN printed as EAN-13, and the ISBN/EAN conversions.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "quillmark.h"
#include "support/parameter_block.h"
#include "support/recording_dc.h"
#include "symbologies/isbn.h"

namespace {

using qmtest::Call;

constexpr int kHeight = 100;
constexpr int kTextHeight = 10;  // what RecordingDC reports

// The messages as stored, in Windows-1252.
const std::string kNoValidIsbn = "Keine g\xFCltige ISBN";
const std::string kNoEan13 = "Keine EAN13";
const std::string kNoIsbnEan = "Keine Isbn-EAN";

constexpr char kCanary = 0x55;

// The ISBN-10 check character, modulo 11 with weights 10 down to 2, worked
// by hand and from published ISBNs.
TEST(Isbn, CheckCharacter) {
    EXPECT_EQ(IsbnCheckChar("080442957"), 'X');  // sum 243, remainder 1
    EXPECT_EQ(IsbnCheckChar("316148410"), 'X');
    EXPECT_EQ(IsbnCheckChar("030640615"), '2');
    EXPECT_EQ(IsbnCheckChar("382660453"), '9');  // sum 233, remainder 2
    EXPECT_EQ(IsbnCheckChar("000000000"), '0');  // remainder 0
}

TEST(Isbn, CheckIgnoresHyphensAndWantsTheRightCheckCharacter) {
    const std::string manyHyphens = std::string(300, '-') + "080442957X";
    const std::string longDigits(300, '0');
    struct Case {
        const char *text;
        int expected;
    };
    const Case cases[] = {
        {"0-8044-2957-X", 1},
        {"0804-42957X", 1},
        {"080442957X", 1},
        {"-0-8-0-4-4-2-9-5-7-X-", 1},
        {manyHyphens.c_str(), 1},
        {"0-306-40615-2", 1},
        {"080442957x", 0},  // the comparison is exact
        {"0804429571", 0},
        {"0-306-40615-3", 0},
        {"080442957", 0},  // no check character: never a symbol
        {"080442957X0", 0},
        {"08044295X7", 0},
        {"0 8044 2957 X", 0},
        {"08044\xB2"
         "957X",
         0},
        {"----------", 0},
        {"", 0},
        {longDigits.c_str(), 0},
        // ISBN-13 (ISO 2108's own example 978-3-16-148410-0, and a 979 one
        // that zbar reads as EAN-13), hyphens or blanks anywhere.
        {"978-3-16-148410-0", 1},
        {"9783161484100", 1},
        {"978 3 16 148410 0", 1},
        {"979-10-90636-07-1", 1},
        {"978-3-16-148410-1", 0},  // the EAN-13 check digit is 0
        {"977-3-16-148410-0", 0},  // only 978 and 979 are ISBNs
        {"978-3-16-148410-X", 0},
        {"978-3-16-148410", 0},  // no check digit: never a symbol
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.text).substr(0, 20));
        for (int add : {0, 1}) {
            EXPECT_EQ(IsbnCheck(c.text, BAR_ISBN, add), c.expected);
            EXPECT_EQ(BarCodeType(c.text, BAR_ISBN, add), c.expected != 0 ? BAR_ISBN : 0u);
        }
    }
    EXPECT_EQ(IsbnCheck(nullptr, BAR_ISBN, 0), 0);
}

// The EAN-13 of a published ISBN, and 1 or 0 with a message otherwise.
// Nothing is written past the 19 bytes the buffer must hold.
TEST(Isbn, EanFromIsbn) {
    const std::string longText(400, '1');
    struct Case {
        const char *isbn;
        int result;
        std::string expected;
    };
    const Case cases[] = {
        {"0-8044-2957-X", 1, "9780804429573"},
        {"0-306-40615-2", 1, "9780306406157"},
        {"3-16-148410-X", 1, "9783161484100"},
        {"382660453", 1, "9783826604539"},          // nine digits are taken unvalidated
        {"978-3-16-148410-0", 1, "9783161484100"},  // a 13-digit ISBN is its EAN
        {"979 10 90636 07 1", 1, "9791090636071"},
        {"978-3-16-148410-1", 0, kNoValidIsbn},
        {"3826604539", 1, "9783826604539"},
        {"0-8044-2957-1", 0, kNoValidIsbn},
        {"080442957x", 0, kNoValidIsbn},
        {"38266045a", 0, kNoValidIsbn},  // nine characters must be nine digits
        {"38-266045", 0, kNoValidIsbn},
        {"         ", 0, kNoValidIsbn},
        {"\xB3\xB3\xB3\xB3\xB3\xB3\xB3\xB3\xB3", 0, kNoValidIsbn},
        {"38266045", 0, kNoValidIsbn},
        {"", 0, kNoValidIsbn},
        {longText.c_str(), 0, kNoValidIsbn},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.isbn).substr(0, 20));
        char out[64];
        std::memset(out, kCanary, sizeof out);
        EXPECT_EQ(BarEanFromIsbn(out, c.isbn), c.result);
        EXPECT_EQ(std::string(out), c.expected);
        for (size_t i = 19; i < sizeof out; ++i) ASSERT_EQ(out[i], kCanary) << i;
    }
    EXPECT_EQ(kNoValidIsbn.size(), 18u);
    char out[19];
    EXPECT_EQ(BarEanFromIsbn(out, nullptr), 0);
    EXPECT_EQ(std::string(out), kNoValidIsbn);
    EXPECT_EQ(BarEanFromIsbn(nullptr, "080442957X"), 0);
}

// Hyphens at fixed places; within the 15 bytes the buffer must hold.
TEST(Isbn, IsbnFromEan) {
    const std::string longText(400, '9');
    struct Case {
        const char *ean;
        int result;
        std::string expected;
    };
    const Case cases[] = {
        {"9780804429573", 1, "0-804429-57-X"},
        {"9780306406157", 1, "0-306406-15-2"},
        {"9783161484100", 1, "3-161484-10-X"},
        {"978080442957", 0, kNoEan13},  // the check digit is required
        {"9780804429574", 0, kNoEan13},
        {"978080442957X", 0, kNoEan13},
        {"97808044295730", 0, kNoEan13},
        {"", 0, kNoEan13},
        {"978-0804429573", 0, kNoEan13},
        {longText.c_str(), 0, kNoEan13},
        {"9791234567896", 0, kNoIsbnEan},
        {"4006381333931", 0, kNoIsbnEan},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.ean).substr(0, 20));
        char out[64];
        std::memset(out, kCanary, sizeof out);
        EXPECT_EQ(BarIsbnFromEan(out, c.ean), c.result);
        EXPECT_EQ(std::string(out), c.expected);
        for (size_t i = 15; i < sizeof out; ++i) ASSERT_EQ(out[i], kCanary) << i;
    }
    char out[15];
    EXPECT_EQ(BarIsbnFromEan(out, nullptr), 0);
    EXPECT_EQ(std::string(out), kNoEan13);
    EXPECT_EQ(BarIsbnFromEan(nullptr, "9780804429573"), 0);
}

TEST(Isbn, ConversionsRoundTrip) {
    for (const char *isbn : {"080442957X", "0306406152", "316148410X", "3826604539"}) {
        SCOPED_TRACE(isbn);
        char ean[19];
        char back[15];
        ASSERT_EQ(BarEanFromIsbn(ean, isbn), 1);
        ASSERT_EQ(BarIsbnFromEan(back, ean), 1);
        std::string digits;
        for (const char *p = back; *p != '\0'; ++p) {
            if (*p != '-') digits += *p;
        }
        EXPECT_EQ(digits, isbn);
    }
}

// The ISBN line stands at the middle of the available length in whole
// modules, not of the symbol: rectangle 250, 2 units per module, centred
// symbol 212 long from 19. Every bar then starts 1.5 text heights lower.
TEST(Isbn, LineAboveAndRaisedBars) {
    struct Case {
        int textPos;
        int digitsY;  // across position of the EAN-13's digits; -1 for none
        int dataTop, dataBottom, guardTop, guardBottom;
    };
    const int line = kTextHeight * 3 / 2;
    const Case cases[] = {
        {BAR_TEXT_BELOW, kHeight, line, kHeight - kTextHeight, line, kHeight - kTextHeight / 2},
        {BAR_TEXT_NONE, -1, line, kHeight, line, kHeight},
        {BAR_TEXT_ABOVE, line, line + kTextHeight, kHeight, line + kTextHeight / 2, kHeight},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.textPos);
        qmtest::RecordingDC rec;
        BarParams params = qmtest::ParamsFor("0-8044-2957-X", BAR_ISBN);
        params.nTextPos = c.textPos;
        params.nAlign = BAR_ALIGN_CENTER;
        const RECT rect{0, 0, 250, kHeight};
        ASSERT_EQ(BarToBarDC(rec.dc(), &rect, &params), 1);

        std::vector<Call> drawing;
        for (const Call &call : rec.calls()) {
            if (call.kind != Call::kGetTextHeight) drawing.push_back(call);
        }
        ASSERT_GE(drawing.size(), 3u);
        EXPECT_EQ(drawing[0].kind, Call::kSetTextAlign);
        EXPECT_EQ(drawing[0].a, 6);
        EXPECT_EQ(drawing[1].kind, Call::kTextOut);
        EXPECT_EQ(drawing[1].text, "ISBN 0-8044-2957-X");
        EXPECT_EQ(drawing[1].c, 18);
        EXPECT_EQ(drawing[1].a, 19 + 2 * 62);
        EXPECT_EQ(drawing[1].b, 0);
        EXPECT_EQ(drawing[2].kind, Call::kSetTextAlign);
        EXPECT_EQ(drawing[2].a, 0x18);

        std::string digits;
        for (size_t i = 2; i < drawing.size(); ++i) {
            if (drawing[i].kind != Call::kTextOut) continue;
            digits += drawing[i].text;
            EXPECT_EQ(drawing[i].b, c.digitsY);
        }
        EXPECT_EQ(digits, c.digitsY < 0 ? "" : "9780804429573");

        for (const qmtest::Rect &bar : rec.Bars()) {
            // Guard bars of the EAN-13 at modules 11 to 13, 56 to 60, 103 to 105.
            const int module = (bar.left - 19) / 2;
            const bool guard = module < 14 || (module >= 56 && module < 61) || module >= 103;
            EXPECT_EQ(bar.top, guard ? c.guardTop : c.dataTop) << module;
            EXPECT_EQ(bar.bottom, guard ? c.guardBottom : c.dataBottom) << module;
        }
    }
}

// A 13-digit ISBN is drawn as itself, its line as the caller wrote it.
TEST(Isbn, ThirteenDigitsDrawTheirOwnEan) {
    for (const char *isbn : {"978-3-16-148410-0", "9783161484100"}) {
        SCOPED_TRACE(isbn);
        qmtest::RecordingDC rec;
        BarParams params = qmtest::ParamsFor(isbn, BAR_ISBN);
        const RECT rect{0, 0, 250, kHeight};
        ASSERT_EQ(BarToBarDC(rec.dc(), &rect, &params), 1);
        std::string line, digits;
        for (const Call &call : rec.calls()) {
            if (call.kind != Call::kTextOut) continue;
            if (line.empty())
                line = call.text;
            else
                digits += call.text;
        }
        EXPECT_EQ(line, std::string("ISBN ") + isbn);
        EXPECT_EQ(digits, "9783161484100");
    }
}

}  // namespace
