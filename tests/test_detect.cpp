// BarDetect and BarCodeEnglishName: the symbology picked for a text nobody
// named a symbology for, and the names a user is shown.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "quillmark.h"
#include "support/recording_dc.h"

namespace {

struct Detected {
    DWORD type;
    std::string reason;
};

Detected Detect(const char *text, int addCheck = 0) {
    char reason[256];
    const DWORD type = BarDetect(text, addCheck, reason, static_cast<int>(sizeof reason));
    return {type, reason};
}

// The right check digits are those of the numbers zbar reads in the
// program's tests (4006381333931, 036000291452, 96385074) and, for the
// others, worked by hand by the GS1 modulo-10 rule.
TEST(BarDetect, PicksTheFamilyAUserMeans) {
    const struct {
        const char *text;
        int addCheck;
        DWORD type;
    } cases[] = {
        {"4006381333931", 0, BAR_EAN13},
        {"036000291452", 0, BAR_UPCA},
        {"96385074", 0, BAR_EAN8},
        // 04252614 is no EAN-8 (its digit would be 0).
        {"04252614", 0, BAR_UPCE},
        // With an add-on after '+' or a blank: the composite, not Code 39.
        {"4006381333931+12", 0, BAR_EAN13 | BAR_EAN2},
        {"4006381333931 54495", 0, BAR_EAN13 | BAR_EAN5},
        // 12 digits with the check digit to be added: an EAN-13 to complete.
        {"400638133393", 1, BAR_EAN13},
        {"3-86680-192-0", 0, BAR_ISBN},
        {"978-3-16-148410-0", 0, BAR_ISBN},
        {"979 10 90636 07 1", 0, BAR_ISBN},
        {"9783161484100+54495", 0, BAR_EAN13 | BAR_EAN5},
        // A 14-digit number with a right check digit (1) goes on to ITF.
        {"12345678901231", 0, BAR_2OF5_INTERLEAVED},
        {"123456", 0, BAR_2OF5_INTERLEAVED},
        {"A40156B", 0, BAR_CODABAR},
        {"HELLO 39", 0, BAR_CODE39},
        {"Hello", 0, BAR_CODE128},
        // The add-ons alone only by type: 5 digits are Code 39 here.
        {"54495", 0, BAR_CODE39},
        // A GS1 element string is GS1-128 (EAN 128), in either form; digits
        // in brackets that are no application identifier are a text.
        {"(01)09501101530003(17)261231(10)ABC123", 0, BAR_EAN128},
        {"[00]095011010000000018", 0, BAR_EAN128},
        {"(1999) vintage", 0, BAR_CODE128},
        {"(01 open", 0, BAR_CODE128},
        // Identifiers of GS1's syntax dictionary, in either form.
        {"(8200)http://example.com", 0, BAR_EAN128},
        {"[710]A1B2(C)", 0, BAR_EAN128},
        {"(01)09501101530003(7240)P-7", 0, BAR_EAN128},
        // Brackets not shaped as an identifier with data: one digit, five,
        // letters, nothing or a blank after them.
        {"(1)x", 0, BAR_CODE128},
        {"(99999)1", 0, BAR_CODE128},
        {"(AB)x", 0, BAR_CODE128},
        {"(1999)", 0, BAR_CODE128},
        {"[2024] review", 0, BAR_CODE128},
        // 14 digits and an add-on with a wrong check digit are refused below;
        // with the digit of the EAN-13 its GTIN-14 opens with 0 for, EAN-13.
        {"0638804006388 12", 0, BAR_EAN13 | BAR_EAN2},
    };
    for (const auto &c : cases) {
        const Detected d = Detect(c.text, c.addCheck);
        EXPECT_EQ(d.type, c.type) << c.text << ": " << d.reason;
        EXPECT_EQ(d.reason, "") << c.text;
    }
}

// A retail number with a wrong check digit is refused with the right one,
// never drawn as interleaved 2 of 5 or Code 39 as the registry would.
TEST(BarDetect, RefusesARetailNumberWithAWrongCheckDigit) {
    const struct {
        const char *text;
        int addCheck;
        const char *reason;
    } cases[] = {
        {"4006381333932", 0, "EAN-13: the check digit '2' is wrong, the right one is '1'"},
        {"4006381333932", 1, "EAN-13: the check digit '2' is wrong, the right one is '1'"},
        {"036000291453", 0, "UPC-A: the check digit '3' is wrong, the right one is '2'"},
        {"400638133393", 0, "UPC-A: the check digit '3' is wrong, the right one is '0'"},
        {"96385075", 0, "EAN-8: the check digit '5' is wrong, the right one is '4'"},
        {"4006381333932+12", 0, "EAN-13: the check digit '2' is wrong, the right one is '1'"},
        {"4006381333932 54495", 0, "EAN-13: the check digit '2' is wrong, the right one is '1'"},
        {"12345678901234", 0, "EAN-14: the check digit '4' is wrong, the right one is '1'"},
        // An ISBN of 13 digits is refused likewise, not drawn as Code 39.
        {"978-3-16-148410-1", 0, "ISBN: the check digit '1' is wrong, the right one is '0'"},
        // A composite takes at most 19 characters.
        {"978-3-16-148410-0+54495", 0,
         "ISBN with a 5-digit add-on takes at most 19 characters; this text has 23"},
        // An element string that breaks a GS1 rule, with the rule; never
        // Code 128 with the brackets as data.
        {"(17)261331", 0, "GS1 (17): 261331 is not a date (YYMMDD)"},
        {"(4321)2", 0, "GS1 (4321): 2 is neither 0 (no) nor 1 (yes)"},
        // Two to four digits in brackets and data, of an identifier GS1's
        // dictionary lacks: refused as an element string, as a known one
        // with bad data is, never Code 128 with the brackets as data.
        {"(1999)vintage", 0, "GS1: unknown application identifier (1999)"},
        {"[9999]x", 0, "GS1: unknown application identifier (9999)"},
        {"(14)261231", 0, "GS1: unknown application identifier (14)"},
        {"(717)ABC", 0, "GS1: unknown application identifier (717)"},
        // 14 digits with a right GS1 check digit and an add-on: no symbol
        // takes both, and Code 39 would draw the blank as data. Check digits
        // worked by the GS1 modulo-10 rule: 0063880400638 gives 8,
        // 0400638133393 gives 1, 1400638133393 gives 8.
        {"00638804006388 12", 0,
         "EAN-14: an add-on follows an EAN-13, EAN-8, UPC-A or UPC-E, not 14 digits; the EAN-13 "
         "of these digits with the add-on is 0638804006388 12"},
        {"04006381333931 12", 0,
         "EAN-14: an add-on follows an EAN-13, EAN-8, UPC-A or UPC-E, not 14 digits; the EAN-13 "
         "of these digits with the add-on is 4006381333931 12"},
        {"04006381333931+54495", 1,
         "EAN-14: an add-on follows an EAN-13, EAN-8, UPC-A or UPC-E, not 14 digits; the EAN-13 "
         "of these digits with the add-on is 4006381333931+54495"},
        {"14006381333938 12", 0,
         "EAN-14: an add-on follows an EAN-13, EAN-8, UPC-A or UPC-E, not 14 digits"},
        {"04006381333932 12", 0, "EAN-14: the check digit '2' is wrong, the right one is '1'"},
        // Nothing to encode: every symbology refuses it, whatever a row
        // would draw for it.
        {"", 0, "the text is empty: a symbol encodes at least one character"},
        {"", 1, "the text is empty: a symbol encodes at least one character"},
    };
    for (const auto &c : cases) {
        const Detected d = Detect(c.text, c.addCheck);
        EXPECT_EQ(d.type, 0u) << c.text;
        EXPECT_EQ(d.reason, c.reason) << c.text;
    }
}

TEST(BarDetect, SaysWhyNothingAcceptsAText) {
    const Detected d = Detect("\xE9t\xE9");
    EXPECT_EQ(d.type, 0u);
    EXPECT_NE(d.reason.find("Code 128 cannot encode byte 0xE9 (character 1)"), std::string::npos)
        << d.reason;
    EXPECT_EQ(Detect(std::string(255, 'A').c_str()).reason,
              "the text has 255 characters; a symbol takes at most 254");
    EXPECT_EQ(Detect(nullptr).type, 0u);
}

// The EAN-13 a refusal of a GTIN-14 with an add-on offers is one BarDetect
// draws, as the composite of that EAN-13 and the add-on.
TEST(BarDetect, OffersAnEan13ThatDraws) {
    for (const char *text : {"00638804006388 12", "04006381333931 54495"}) {
        SCOPED_TRACE(text);
        const Detected d = Detect(text);
        ASSERT_EQ(d.type, 0u);
        const std::string offered = d.reason.substr(d.reason.rfind(" is ") + 4);
        const Detected again = Detect(offered.c_str());
        EXPECT_NE(again.type & BAR_EAN13, 0u) << offered << ": " << again.reason;
        EXPECT_NE(again.type & (BAR_EAN2 | BAR_EAN5), 0u) << offered;
    }
}

// The working copy the renderer draws holds 254 characters and its
// terminator: a text of 254 is detected and drawn whole, its last
// characters as wide as the standard makes them (the text a step shorter
// is that much narrower), and one of 255 is refused by the detection, the
// renderer and BarWhyRefused alike.
TEST(BarDetect, TakesTextsOf254CharactersAndRefuses255) {
    const struct {
        size_t length;
        char fill;
        DWORD type;  // 0: refused
        size_t step;
        int stepModules;
    } cases[] = {
        // ISO/IEC 15417: a symbol character of 11 modules, all in set B.
        {253, 'a', BAR_CODE128, 1, 11},
        {254, 'a', BAR_CODE128, 1, 11},
        {255, 'a', 0, 0, 0},
        // ISO/IEC 16388: 3 wide elements of 3 modules, 6 narrow, and the gap.
        {254, 'A', BAR_CODE39, 1, 16},
        {255, 'A', 0, 0, 0},
        // An even count of digits no retail number has: interleaved 2 of 5,
        // a pair of digits in 2 x (2 wide of 3 + 3 narrow) modules.
        {254, '7', BAR_2OF5_INTERLEAVED, 2, 18},
        {256, '7', 0, 0, 0},
    };
    for (const auto &c : cases) {
        const std::string text(c.length, c.fill);
        SCOPED_TRACE(std::to_string(c.length) + " x " + c.fill);
        const Detected d = Detect(text.c_str());
        EXPECT_EQ(d.type, c.type) << d.reason;
        const DWORD drawnAs =
            c.type != 0 ? c.type : BAR_CODE128 | BAR_CODE39 | BAR_2OF5_INTERLEAVED;
        const int width = qmtest::SymbolWidth(text.c_str(), drawnAs);
        char why[256] = "unchanged";
        BarWhyRefused(text.c_str(), drawnAs, 0, why, sizeof why);
        if (c.type == 0) {
            const std::string sentence = "the text has " + std::to_string(c.length) +
                                         " characters; a symbol takes at most 254";
            EXPECT_EQ(d.reason, sentence);
            EXPECT_STREQ(why, sentence.c_str());
            EXPECT_EQ(width, 0);
            continue;
        }
        EXPECT_EQ(d.reason, "");
        EXPECT_STREQ(why, "");
        const std::string shorter(c.length - c.step, c.fill);
        EXPECT_EQ(width - qmtest::SymbolWidth(shorter.c_str(), c.type), c.stepModules);
    }
}

// The reason is cut to the buffer and always ends; a null buffer is allowed.
TEST(BarDetect, KeepsItsReasonWithinTheBuffer) {
    char small[8] = "xxxxxxx";
    EXPECT_EQ(BarDetect("4006381333932", 0, small, 6), 0u);
    EXPECT_STREQ(small, "EAN-1");
    EXPECT_EQ(BarDetect("4006381333932", 0, nullptr, 0), 0u);
    char one[1] = {'x'};
    EXPECT_EQ(BarDetect("4006381333931", 0, one, 1), static_cast<DWORD>(BAR_EAN13));
    EXPECT_EQ(one[0], '\0');
}

TEST(BarCodeEnglishName, NamesTheRowsInEnglish) {
    EXPECT_STREQ(BarCodeEnglishName(BAR_2OF5_INTERLEAVED), "Interleaved 2 of 5");
    EXPECT_STREQ(BarCodeEnglishName(BAR_2OF5_MATRIX), "Matrix 2 of 5");
    EXPECT_STREQ(BarCodeEnglishName(BAR_CODE39), "Code 39");
    EXPECT_STREQ(BarCodeEnglishName(BAR_EAN13 | BAR_EAN5), "EAN-13 with a 5-digit add-on");
    EXPECT_EQ(BarCodeEnglishName(0), nullptr);
    EXPECT_EQ(BarCodeEnglishName(BAR_EAN13 | BAR_EAN8), nullptr);
    // The registry's names stay as hosts have always had them.
    EXPECT_STREQ(BarCodeName(BAR_2OF5_MATRIX), "2 aus 5 maxtrix");
}

}  // namespace
