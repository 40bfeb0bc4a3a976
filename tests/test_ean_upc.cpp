// EAN-13, EAN-8, UPC-A and UPC-E.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "quillmark.h"
#include "support/recording_dc.h"
#include "symbologies/ean_upc.h"

namespace {

using qmtest::Call;
using qmtest::RecordingDC;
using qmtest::SymbolModules;

constexpr int kHeight = 100;
constexpr int kTextHeight = 10;  // what RecordingDC reports

qmtest::Drawing DrawAt(const char *text, DWORD mask, int width, int textPos, int addCheck = 0) {
    return qmtest::Draw(text, mask, width, kHeight, addCheck, textPos);
}

std::vector<Call> TextOuts(const RecordingDC &rec) { return rec.Of(Call::kTextOut); }

// The published examples of the GS1 modulo 10 check digit, and the UPC-E
// zero-suppression rules worked by hand (0123456 is UPC-A 01234500006).
TEST(EanUpc, CheckDigits) {
    EXPECT_EQ(Ean13CheckDigit("400638133393"), 1);
    EXPECT_EQ(Ean13CheckDigit("978080442957"), 3);
    EXPECT_EQ(Ean13CheckDigit("000000000000"), 0);
    EXPECT_EQ(Ean8CheckDigit("9638507"), 4);
    EXPECT_EQ(UpcACheckDigit("03600029145"), 2);
    EXPECT_EQ(UpcACheckDigit("01234500006"), 5);
    struct Case {
        const char *upcE;
        int expected;
    };
    const Case cases[] = {
        {"0123456", 5},  // 01234500006
        {"0123450", 5},  // 01200000345
        {"0123451", 4},  // 01210000345
        {"0123452", 3},  // 01220000345
        {"0123453", 1},  // 01230000045
        {"0123454", 3},  // 01234000005
        {"0123459", 6},  // 01234500009
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.upcE);
        EXPECT_EQ(UpcECheckDigit(c.upcE), c.expected);
    }
}

TEST(EanUpc, ChecksAcceptTheRightLengthsAndCheckDigitsOnly) {
    const std::string longDigits(300, '4');
    struct Case {
        const char *text;
        int (*check)(const char *, uint32_t, int);
        int addCheck;
        int expected;
    };
    const Case cases[] = {
        {"4006381333931", Ean13Check, 0, 1},
        {"4006381333931", Ean13Check, 1, 1},  // the digit is verified anyway
        {"4006381333932", Ean13Check, 0, 0},
        {"4006381333932", Ean13Check, 1, 0},
        {"400638133393", Ean13Check, 1, 1},
        {"400638133393", Ean13Check, 0, 0},
        {"40063813339", Ean13Check, 1, 0},
        {"40063813339310", Ean13Check, 1, 0},
        {"400638133393a", Ean13Check, 1, 0},
        {"4006381 33393", Ean13Check, 1, 0},
        {"400638133393\xB1", Ean13Check, 1, 0},  // a high byte that is not a digit
        {"", Ean13Check, 1, 0},
        {longDigits.c_str(), Ean13Check, 1, 0},
        {"96385074", Ean8Check, 0, 1},
        {"96385075", Ean8Check, 1, 0},
        {"9638507", Ean8Check, 1, 1},
        {"9638507", Ean8Check, 0, 0},
        {"963850", Ean8Check, 1, 0},
        {"9638507-", Ean8Check, 1, 0},
        {"036000291452", UpcACheck, 0, 1},
        {"036000291453", UpcACheck, 0, 0},
        {"03600029145", UpcACheck, 1, 1},
        {"03600029145", UpcACheck, 0, 0},
        {"0360002914", UpcACheck, 1, 0},
        {"01234565", UpcECheck, 0, 1},
        {"01234505", UpcECheck, 0, 1},
        {"01234503", UpcECheck, 0, 0},
        {"0123456", UpcECheck, 1, 1},
        {"0123456", UpcECheck, 0, 0},
        {"11234565", UpcECheck, 0, 0},  // only number system 0
        {"1234565", UpcECheck, 1, 0},
        {"012345", UpcECheck, 1, 0},
        {"012345650", UpcECheck, 1, 0},
        {"0", UpcECheck, 1, 0},
        {"", UpcECheck, 1, 0},
        {"0123456x", UpcECheck, 1, 0},
        {longDigits.c_str(), UpcECheck, 1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.text).substr(0, 20) + " add " + std::to_string(c.addCheck));
        EXPECT_EQ(c.check(c.text, 0, c.addCheck), c.expected);
    }
    EXPECT_EQ(Ean13Check(nullptr, BAR_EAN13, 1), 0);
    EXPECT_EQ(UpcECheck(nullptr, BAR_UPCE, 1), 0);
}

// EAN 8 comes before UPC-E in the registry, so a text both accept is EAN-8.
TEST(EanUpc, DetectionPrefersEan8OverUpcE) {
    EXPECT_EQ(BarCodeType("01234565", BAR_EAN8 | BAR_UPCE, 0), BAR_EAN8);
    EXPECT_EQ(BarCodeType("01234505", BAR_EAN8 | BAR_UPCE, 0), BAR_UPCE);
    EXPECT_EQ(BarCodeType("0123456", BAR_EAN8 | BAR_UPCE, 1), BAR_EAN8);
    EXPECT_EQ(BarCodeType("036000291452", BAR_EAN13 | BAR_UPCA, 0), BAR_UPCA);
    EXPECT_EQ(BarCodeType("0036000291452", BAR_EAN13 | BAR_UPCA, 0), BAR_EAN13);
}

TEST(EanUpc, WidthsAreFixed) {
    EXPECT_EQ(qmtest::SymbolWidth("4006381333931", BAR_EAN13), 106);
    EXPECT_EQ(qmtest::SymbolWidth("400638133393", BAR_EAN13, 1), 106);
    EXPECT_EQ(qmtest::SymbolWidth("96385074", BAR_EAN8), 67);
    EXPECT_EQ(qmtest::SymbolWidth("036000291452", BAR_UPCA, 0, 2, 5), 117);
    EXPECT_EQ(qmtest::SymbolWidth("01234565", BAR_UPCE), 73);
}

// A text without its check digit draws exactly what the full text draws.
TEST(EanUpc, AddedCheckDigitDrawsTheSameSymbol) {
    struct Case {
        const char *shortText, *fullText;
        DWORD mask;
        int width;
    };
    const Case cases[] = {
        {"400638133393", "4006381333931", BAR_EAN13, 106},
        {"9638507", "96385074", BAR_EAN8, 67},
        {"03600029145", "036000291452", BAR_UPCA, 117},
        {"0123456", "01234565", BAR_UPCE, 73},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fullText);
        const auto added = DrawAt(c.shortText, c.mask, c.width, BAR_TEXT_BELOW, 1);
        const auto full = DrawAt(c.fullText, c.mask, c.width, BAR_TEXT_BELOW, 0);
        ASSERT_EQ(added.result, 1);
        ASSERT_EQ(full.result, 1);
        EXPECT_EQ(added.rec.Bars(), full.rec.Bars());
        std::string shown, expected;
        for (const Call &call : TextOuts(added.rec)) shown += call.text;
        for (const Call &call : TextOuts(full.rec)) expected += call.text;
        EXPECT_EQ(shown, c.fullText);
        EXPECT_EQ(expected, c.fullText);
    }
}

// With the leading digit 0 every left-half digit is in set A, as in UPC-A.
TEST(EanUpc, Ean13WithLeadingZeroHasTheBarsOfUpcA) {
    const std::string ean = SymbolModules("0036000291452", BAR_EAN13);
    const std::string upc = SymbolModules("036000291452", BAR_UPCA);
    EXPECT_EQ(ean.substr(11), upc.substr(11, 95));
}

// Digit positions worked from the symbol layouts: EAN-13 digits 2 to 13
// stand 3 modules into their patterns, EAN-8 digits 4, UPC-A's inner
// digits 1 or 9, UPC-E's 4, and the outer digits in the margins.
TEST(EanUpc, DigitsStandAtTheirModules) {
    struct Case {
        const char *text;
        DWORD mask;
        int width;
        std::vector<int> modules;
        const char *shown;
    };
    const Case cases[] = {
        {"4006381333931",
         BAR_EAN13,
         106,
         {4, 17, 24, 31, 38, 45, 52, 64, 71, 78, 85, 92, 99},
         "4006381333931"},
        {"96385074", BAR_EAN8, 67, {7, 14, 21, 28, 40, 47, 54, 61}, "96385074"},
        {"036000291452",
         BAR_UPCA,
         117,
         {4, 22, 29, 36, 43, 50, 70, 77, 84, 91, 98, 111},
         "036000291452"},
        {"01234565", BAR_UPCE, 73, {4, 18, 25, 32, 39, 46, 53, 66}, "01234565"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        for (int textPos : {BAR_TEXT_BELOW, BAR_TEXT_ABOVE}) {
            SCOPED_TRACE(textPos);
            // Two units per module, so positions show the module size.
            const auto d = qmtest::Draw(c.text, c.mask, 2 * c.width, kHeight, 0, textPos);
            ASSERT_EQ(d.result, 1);
            const std::vector<Call> texts = TextOuts(d.rec);
            ASSERT_EQ(texts.size(), c.modules.size());
            std::string shown;
            for (size_t i = 0; i < texts.size(); ++i) {
                EXPECT_EQ(texts[i].a, 2 * c.modules[i]) << "digit " << i;
                // Below: on the bottom edge; above: from the top edge.
                EXPECT_EQ(texts[i].b, textPos == BAR_TEXT_BELOW ? kHeight : 0);
                EXPECT_EQ(texts[i].c, 1);
                shown += texts[i].text;
            }
            EXPECT_EQ(shown, c.shown);
        }
    }
}

// EAN-13 and EAN-8 draw each digit just before its bars; UPC-A and UPC-E
// draw every bar first. All four set the band's alignment first and put
// the caller's back last, also without text.
TEST(EanUpc, DrawingOrderAndAlignment) {
    struct Case {
        const char *text;
        DWORD mask;
        int width;
        bool digitsFirst;
    };
    const Case cases[] = {
        {"4006381333931", BAR_EAN13, 106, true},
        {"96385074", BAR_EAN8, 67, true},
        {"036000291452", BAR_UPCA, 117, false},
        {"01234565", BAR_UPCE, 73, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        for (int textPos : {BAR_TEXT_NONE, BAR_TEXT_BELOW, BAR_TEXT_ABOVE}) {
            SCOPED_TRACE(textPos);
            const auto d = DrawAt(c.text, c.mask, c.width, textPos);
            ASSERT_EQ(d.result, 1);
            const std::vector<Call> &calls = d.rec.calls();
            std::vector<Call> drawing;
            for (const Call &call : calls) {
                if (call.kind != Call::kGetTextHeight) drawing.push_back(call);
            }
            ASSERT_GE(drawing.size(), 2u);
            EXPECT_EQ(drawing.front().kind, Call::kSetTextAlign);
            EXPECT_EQ(drawing.front().a, textPos == BAR_TEXT_ABOVE ? 6 : 14);
            EXPECT_EQ(drawing.back().kind, Call::kSetTextAlign);
            EXPECT_EQ(drawing.back().a, 0x18);  // what RecordingDC had in force
            EXPECT_EQ(d.rec.Of(Call::kSetTextAlign).size(), 2u);
            if (textPos == BAR_TEXT_NONE) {
                EXPECT_TRUE(TextOuts(d.rec).empty());
                continue;
            }
            // Where each digit's pattern begins: EAN-13 3 modules before the
            // digit, EAN-8 4. Every bar drawn before a digit lies before its
            // pattern, every bar drawn after it at or past the pattern.
            const int before = c.mask == BAR_EAN13 ? 3 : 4;
            for (size_t t = 0; t < drawing.size(); ++t) {
                if (drawing[t].kind != Call::kTextOut) continue;
                const int pattern = drawing[t].a - before;
                for (size_t r = 0; r < drawing.size(); ++r) {
                    if (drawing[r].kind != Call::kRectangle) continue;
                    const int left = std::min(drawing[r].a, drawing[r].c);
                    const int right = std::max(drawing[r].a, drawing[r].c);
                    if (!c.digitsFirst) {
                        EXPECT_LT(r, t) << "bar at " << left << " after a digit";
                    } else if (r < t) {
                        EXPECT_LE(right, pattern) << "digit at " << drawing[t].a;
                    } else {
                        EXPECT_GE(left, pattern) << "digit at " << drawing[t].a;
                    }
                }
            }
        }
    }
}

// Data bars stop at the text band; guard bars reach half-way into it.
TEST(EanUpc, GuardAndDataBarHeights) {
    struct Case {
        const char *text;
        DWORD mask;
        int width;
        std::vector<std::pair<int, int>> guards;  // module ranges of the guards
    };
    const Case cases[] = {
        {"4006381333931", BAR_EAN13, 106, {{11, 14}, {56, 61}, {103, 106}}},
        {"96385074", BAR_EAN8, 67, {{0, 3}, {31, 36}, {64, 67}}},
        {"036000291452", BAR_UPCA, 117, {{11, 14}, {56, 61}, {103, 106}}},
        {"01234565", BAR_UPCE, 73, {{11, 14}, {56, 62}}},
    };
    struct Band {
        int textPos;
        int dataTop, dataBottom, guardTop, guardBottom;
    };
    const Band bands[] = {
        {BAR_TEXT_NONE, 0, kHeight, 0, kHeight},
        {BAR_TEXT_BELOW, 0, kHeight - kTextHeight, 0, kHeight - kTextHeight / 2},
        {BAR_TEXT_ABOVE, kTextHeight, kHeight, kTextHeight / 2, kHeight},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        for (const Band &band : bands) {
            SCOPED_TRACE(band.textPos);
            const auto d = DrawAt(c.text, c.mask, c.width, band.textPos);
            ASSERT_EQ(d.result, 1);
            int guardBars = 0;
            for (const qmtest::Rect &bar : d.rec.Bars()) {
                bool inGuard = false;
                for (const auto &[from, to] : c.guards) {
                    if (bar.left >= from && bar.right <= to) inGuard = true;
                }
                guardBars += inGuard ? 1 : 0;
                EXPECT_EQ(bar.top, inGuard ? band.guardTop : band.dataTop) << bar.left;
                EXPECT_EQ(bar.bottom, inGuard ? band.guardBottom : band.dataBottom) << bar.left;
            }
            EXPECT_EQ(guardBars, 2 * static_cast<int>(c.guards.size()) + (c.mask == BAR_UPCE));
        }
    }
}

}  // namespace
