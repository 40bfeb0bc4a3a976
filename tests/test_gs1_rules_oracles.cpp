// GS1's rules beyond lengths and characters: every linter of GS1's Barcode
// Syntax Dictionary, the identifiers that exclude each other within an
// element string and over a label, and the requisites, a warning or, strict,
// a refusal; BarDetect, BarWhyRefused and the pictures apply them alike.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "oracles/zint_oracle.h"
#include "oracles/zxing_reader.h"
#include "quillmark.h"
#include "support/raster.h"

namespace {

struct Result {
    int result;
    std::string reason;
};

Result Encode(const char *elements) {
    char data[BAR_GS1_DATA_SIZE], human[BAR_GS1_TEXT_SIZE], reason[256];
    const int result =
        BarGs1Encode(elements, data, sizeof data, human, sizeof human, reason, sizeof reason);
    return {result, reason};
}

Result Check(const std::vector<const char *> &strings, DWORD flags) {
    char reason[256] = "unchanged";
    const int result =
        BarGs1Check(strings.data(), static_cast<int>(strings.size()), flags, reason, sizeof reason);
    return {result, reason};
}

std::string Bracketed(const std::string &elements) {
    std::string out = elements;
    for (char &c : out) c = c == '(' ? '[' : c == ')' ? ']' : c;
    return out;
}

// How zint 2.11, which checks element strings against an earlier release
// of the same dictionary, is held to a row.
enum class Zint {
    kAgrees,   // it takes what we take and complains of what we refuse
    kUnknown,  // its release lacks the identifier
    kOlder,    // its release's rule differs (the row says how)
};

// One row per linter, a string it takes and one it refuses; the refusal
// names the identifier and the rule. Expected values: the dictionary's own
// reference examples where it gives them (csumalpha, couponposoffer), the
// ISO lists, GS1's published example numbers, and zint's verdict beside.
TEST(Gs1Rules, EveryLinterRefusesWithItsRule) {
    struct Case {
        const char *elements, *reason;  // "" when taken
        Zint zint;
    };
    const Case cases[] = {
        // csumalpha: the dictionary's example GMN, and its pair spoiled.
        {"(8013)1987654Ad4X4bL5ttr2310c2K", "", Zint::kAgrees},
        {"(8013)1987654Ad4X4bL5ttr2310cXK",
         "GS1 (8013): the check characters 'XK' are wrong, the right ones are '2K'", Zint::kAgrees},
        {"(8013)1987654Ad4X4bL5ttr2310c2I",
         "GS1 (8013): 'I' at 25 is not a check character (digits 2 to 9 and capitals but I and "
         "O)",
         Zint::kAgrees},
        // csum on a 17-digit GSIN.
        {"(402)95011010200000001", "GS1 (402): the check digit '1' is wrong, the right one is '9'",
         Zint::kAgrees},
        // key: four digits of a company prefix first. zint 2.11's release
        // held a shorter prefix (the dictionary's 2023-07-04 change).
        {"(7023)1234ABC", "", Zint::kAgrees},
        {"(7023)ABC1", "GS1 (7023): 'A' at 1 is not a digit of a GS1 Company Prefix",
         Zint::kAgrees},
        {"(8010)12A4", "GS1 (8010): 'A' at 3 is not a digit of a GS1 Company Prefix", Zint::kOlder},
        // yymmd0 takes day 00, yymmdd does not; 2024 is a leap year.
        {"(11)261200", "", Zint::kAgrees},
        {"(7006)240229", "", Zint::kAgrees},
        {"(7006)230229", "GS1 (7006): 230229 is not a date (YYMMDD)", Zint::kAgrees},
        // yyyymmdd: 2000 is a leap year, 2100 would not be.
        {"(7250)20000229", "", Zint::kUnknown},
        {"(7250)20230229", "GS1 (7250): 20230229 is not a date (YYYYMMDD)", Zint::kUnknown},
        // hh, mi and ss, the components of 8008; hhmi of 7003.
        {"(8008)261231235959", "", Zint::kAgrees},
        {"(8008)26123124", "GS1 (8008): 24 is not an hour (HH, 00 to 23)", Zint::kAgrees},
        {"(7003)2612312400", "GS1 (7003): 2400 is not a time of day (HHMM, 0000 to 2359)",
         Zint::kAgrees},
        // iso3166 (276 Germany), iso3166999, iso3166alpha2, iso4217 (978 euro).
        {"(422)276", "", Zint::kAgrees},
        {"(422)000", "GS1 (422): 000 is not an ISO 3166 country code", Zint::kAgrees},
        {"(421)0001234", "GS1 (421): 000 is not an ISO 3166 country code", Zint::kAgrees},
        {"(7030)999ABC", "", Zint::kAgrees},
        {"(7030)000ABC", "GS1 (7030): 000 is neither an ISO 3166 country code nor 999",
         Zint::kAgrees},
        {"(4307)DE", "", Zint::kAgrees},
        {"(4307)XX", "GS1 (4307): XX is not an ISO 3166 alpha-2 country code", Zint::kAgrees},
        {"(3910)9781234", "", Zint::kAgrees},
        {"(3910)0001234", "GS1 (3910): 000 is not an ISO 4217 currency code", Zint::kAgrees},
        // iso5218: 0, 1, 2 or 9.
        {"(7252)9", "", Zint::kUnknown},
        {"(7252)3", "GS1 (7252): 3 is not an ISO/IEC 5218 sex code (0, 1, 2 or 9)", Zint::kUnknown},
        // iban: the standard's example IBAN, its check digits spoiled, an
        // unknown country.
        {"(8007)GB82WEST12345698765432", "", Zint::kAgrees},
        {"(8007)GB82WEST12345698765433",
         "GS1 (8007): the IBAN's check digits 82 are wrong (modulo 97)", Zint::kAgrees},
        {"(8007)XX82WEST12345698765432",
         "GS1 (8007): the IBAN's country XX is not an ISO 3166 alpha-2 country code",
         Zint::kAgrees},
        {"(8007)GB82west12345698765432",
         "GS1 (8007): 'w' at 5 is not an IBAN's character (digits and capitals)", Zint::kAgrees},
        // nonzero and winding, the components of 8001.
        {"(8001)01000005000110", "", Zint::kAgrees},
        {"(8001)00000005000110", "GS1 (8001): 0000 is zero, which it may not be", Zint::kAgrees},
        {"(8001)01000005000120", "GS1 (8001): 2 is not a winding direction (0, 1 or 9)",
         Zint::kAgrees},
        // zero: the first digit of a GRAI.
        {"(8003)09501101530003", "", Zint::kAgrees},
        {"(8003)19501101530003", "GS1 (8003): 1 is not 0", Zint::kAgrees},
        // nozeroprefix.
        {"(8011)0", "", Zint::kAgrees},
        {"(8011)0123", "GS1 (8011): 0123 opens with a zero", Zint::kAgrees},
        // importeridx.
        {"(7040)1AB_", "", Zint::kAgrees},
        {"(7040)1AB*", "GS1 (7040): * is not an importer index (a digit, a letter, '-' or '_')",
         Zint::kAgrees},
        // couponcode: the company prefix's length indicator runs 0 to 6.
        {"(8110)106141416543213500110000310123196000", "", Zint::kAgrees},
        {"(8110)71234567890123", "GS1 (8110): '7' at 1 is not a length of its company prefix",
         Zint::kAgrees},
        // couponposoffer: the dictionary's own examples.
        {"(8112)001234561234560123456", "", Zint::kAgrees},
        {"(8112)201234561234560123456", "GS1 (8112): '2' at 1 is not a coupon format code",
         Zint::kAgrees},
        {"(8112)0012345612345601234567", "GS1 (8112): '7' at 22 is beyond the coupon code's fields",
         Zint::kAgrees},
        // latitude and longitude, the components of 4309.
        {"(4309)18000000003600000000", "", Zint::kAgrees},
        {"(4309)18000000010000000000",
         "GS1 (4309): 1800000001 is not a latitude (0000000000 to 1800000000)", Zint::kAgrees},
        {"(4309)00000000003600000001",
         "GS1 (4309): 3600000001 is not a longitude (0000000000 to 3600000000)", Zint::kAgrees},
        // mediatype: 01 to 10 and 80 to 99.
        {"(7241)80", "", Zint::kUnknown},
        {"(7241)11", "GS1 (7241): 11 is not an AIDC media type (01 to 10, 80 to 99)",
         Zint::kUnknown},
        // pieceoftotal, the last component of 8006.
        {"(8006)095011015300030202", "", Zint::kAgrees},
        {"(8006)095011015300030302",
         "GS1 (8006): 0302 is not a piece of a total (each from 1, the piece no more than the "
         "total)",
         Zint::kAgrees},
        {"(8006)095011015300030002",
         "GS1 (8006): 0002 is not a piece of a total (each from 1, the piece no more than the "
         "total)",
         Zint::kAgrees},
        // posinseqslash.
        {"(7258)1/2", "", Zint::kUnknown},
        {"(7258)3/2",
         "GS1 (7258): 3/2 is not a position in a sequence (\"2/3\", each from 1, the position no "
         "more than the end)",
         Zint::kUnknown},
        // hasnondigit beside csumalpha: a MUDI of digits alone, its pair right.
        {"(8014)1987654Ad4X4bL5ttr2310c2K", "", Zint::kUnknown},
        {"(8014)95011017776394", "GS1 (8014): 95011017776394 has digits only, and needs another",
         Zint::kUnknown},
        // packagetype.
        {"(7041)BX", "", Zint::kUnknown},
        {"(7041)QQQ", "GS1 (7041): QQQ is not a package type code (UN/ECE Recommendation 21)",
         Zint::kUnknown},
        // hyphen: the optional sign of a temperature.
        {"(4330)001234-", "", Zint::kUnknown},
        {"(4330)001234+", "GS1 (4330): + is not '-'", Zint::kUnknown},
        // cset64 with its padding: at most two '=' and a whole group.
        {"(8030)ab=", "", Zint::kUnknown},
        {"(8030)ab==", "GS1 (8030): '=' at 3 is padding out of place (base64)", Zint::kUnknown},
        {"(8030)a+b", "GS1 (8030): '+' at 2 is not one of GS1's 64 characters", Zint::kUnknown},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.elements);
        const Result r = Encode(c.elements);
        EXPECT_EQ(r.reason, c.reason);
        EXPECT_EQ(r.result > 0, c.reason[0] == '\0');
        const std::string zint = qmtest::ZintGs1Complaint(Bracketed(c.elements));
        if (c.zint == Zint::kAgrees) {
            EXPECT_EQ(zint.empty(), c.reason[0] == '\0') << zint;
        } else if (c.zint == Zint::kUnknown) {
            EXPECT_NE(zint.find("Invalid AI"), std::string::npos) << zint;
        } else {
            EXPECT_EQ(zint, "");
        }
    }
}

// Every three-digit code, as a country (422) and as a currency (3910),
// taken or refused as zint 2.11 takes or refuses it, but for the currency
// codes ISO 4217 gained after zint's list: 926 (VED, 2021) and 924 (ZWG,
// 2024, which GS1's dictionary names in its changes).
TEST(Gs1Rules, CountryAndCurrencyCodesAreZintsButForTheLaterCurrencies) {
    std::vector<int> countries, currencies, laterCurrencies;
    for (int code = 0; code < 1000; ++code) {
        char digits[4];
        std::snprintf(digits, sizeof digits, "%03d", code);
        const std::string country = std::string("(422)") + digits;
        const std::string currency = std::string("(3910)") + digits + "1";
        const bool ourCountry = Encode(country.c_str()).result > 0;
        const bool ourCurrency = Encode(currency.c_str()).result > 0;
        if (ourCountry != qmtest::ZintGs1Complaint(Bracketed(country)).empty())
            countries.push_back(code);
        if (ourCurrency != qmtest::ZintGs1Complaint(Bracketed(currency)).empty())
            (code == 924 || code == 926 ? laterCurrencies : currencies).push_back(code);
    }
    EXPECT_EQ(countries, std::vector<int>{});
    EXPECT_EQ(currencies, std::vector<int>{});
    EXPECT_EQ(laterCurrencies, (std::vector<int>{924, 926}));
    EXPECT_EQ(Encode("(3910)9241").reason, "");
    EXPECT_EQ(Encode("(422)000").reason, "GS1 (422): 000 is not an ISO 3166 country code");
}

// Identifiers GS1 forbids together (ex=) are refused within one element
// string, by the identifier whose entry states the rule; an identifier does
// not exclude itself even where a pattern of its own matches it.
TEST(Gs1Rules, ExclusionsAreRefusedWithinAnElementString) {
    struct Case {
        const char *elements, *reason;
    };
    const Case cases[] = {
        {"(420)12345(421)2761234", "GS1 (420): may not be used with (421)"},
        {"(421)2761234(420)12345", "GS1 (420): may not be used with (421)"},
        {"(01)09501101530003(37)1", "GS1 (01): may not be used with (37)"},
        {"(02)09501101530003(01)09501101530003", "GS1 (02): may not be used with (01)"},
        // 310n: two weights in different units of the same measure.
        {"(01)09501101530003(3103)000100(3102)000200", "GS1 (3103): may not be used with (3102)"},
        {"(01)09501101530003(3103)000100(3103)000100", ""},
        // Net weight in kilograms and pounds may stand together.
        {"(01)09501101530003(3103)000100(3202)000200", ""},
        {"(00)095011010000000018(4330)001234(4331)001234",
         "GS1 (4330): may not be used with (4331)"},
        {"(8017)095011010000000018(8018)095011010000000018",
         "GS1 (8017): may not be used with (8018)"},
        {"(255)9501101020917(3940)1234(3900)100", "GS1 (3900): may not be used with (3940)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.elements);
        const Result r = Encode(c.elements);
        EXPECT_EQ(r.reason, c.reason);
        EXPECT_EQ(r.result > 0, c.reason[0] == '\0');
        char why[256] = "";
        EXPECT_EQ(BarDetect(c.elements, 0, why, sizeof why),
                  c.reason[0] == '\0' ? static_cast<DWORD>(BAR_EAN128) : 0u);
        EXPECT_STREQ(why, c.reason);
        EXPECT_EQ(BarWhyRefused(c.elements, BAR_EAN128, 0, why, sizeof why),
                  static_cast<int>(std::strlen(c.reason)));
        EXPECT_STREQ(why, c.reason);
    }
}

// Requisites (req=) hold over all the carriers of one item: a label's
// strings checked together meet them where one string alone does not. A
// missing one is a warning (2), or a refusal (0) with BAR_GS1_STRICT; the
// same sentence either way.
TEST(Gs1Rules, RequisitesHoldOverTheLabelWarnedOrStrictlyRefused) {
    struct Case {
        std::vector<const char *> strings;
        const char *missing;  // "" when the label holds together
    };
    const Case cases[] = {
        {{"(02)09501101530003"}, "GS1 (02): needs (37) beside it on the item"},
        // The SSCC label of the dictionary's note: three symbols, one item.
        {{"(00)095011010000000018", "(02)09501101530003(37)12", "(10)ABC(15)261231"}, ""},
        {{"(02)09501101530003(37)12", "(10)ABC(15)261231"},
         "GS1 (37): needs (00) beside it on the item"},
        {{"(10)ABC(15)261231"},
         "GS1 (10): needs (01), (02), (03), (8006) or (8026) beside it on the item"},
        // Two groups: 250 needs a GTIN or ITIP, and a serial.
        {{"(01)09501101530003(250)X"}, "GS1 (250): needs (21) beside it on the item"},
        {{"(01)09501101530003(21)1", "(250)X"}, ""},
        // A pattern: a price per unit of measure needs a count or a measure.
        {{"(01)09501101530003(3955)000100"},
         "GS1 (3955): needs (30), (31nn), (32nn), (35nn) or (36nn) beside it on the item"},
        {{"(01)09501101530003(3955)000100(3102)000200"}, ""},
        // An alternative of several identifiers together.
        {{"(8018)095011010000000018(7258)1/2"},
         "GS1 (7258): needs (8018) with (7259) beside it on the item"},
        {{"(8018)095011010000000018(7258)1/2", "(7259)Anna"}, ""},
        {{"(8030)abc", "(01)09501101530003"},
         "GS1 (8030): needs (00), (01) with (21), (253), (255), (8003), (8004), (8006) with (21), "
         "(8010) with (8011), (8017) or (8018) beside it on the item"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.strings[0]);
        const bool holds = c.missing[0] == '\0';
        const Result lenient = Check(c.strings, 0);
        EXPECT_EQ(lenient.result, holds ? 1 : 2);
        EXPECT_EQ(lenient.reason, c.missing);
        const Result strict = Check(c.strings, BAR_GS1_STRICT);
        EXPECT_EQ(strict.result, holds ? 1 : 0);
        EXPECT_EQ(strict.reason, c.missing);
    }
    // Each string alone is still encoded: another carrier may hold the rest.
    EXPECT_GT(Encode("(02)09501101530003").result, 0);
}

// Over a label, exclusions refuse whatever the flags, and a string that
// breaks its own rules is refused with its sentence.
TEST(Gs1Rules, ALabelIsRefusedByAnExclusionOrAStringsOwnRule) {
    struct Case {
        std::vector<const char *> strings;
        const char *reason;
    };
    const Case cases[] = {
        {{"(00)095011010000000018(420)12345", "(421)2761234"},
         "GS1 (420): may not be used with (421)"},
        {{"(01)09501101530003", "(17)261331"}, "GS1 (17): 261331 is not a date (YYMMDD)"},
        {{"(01)09501101530003", "(9999)x"}, "GS1: unknown application identifier (9999)"},
        {{}, "GS1: no element string"},
        {{"(01)09501101530003", nullptr}, "GS1: element string 2 is null"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reason);
        for (const DWORD flags : {0u, static_cast<unsigned>(BAR_GS1_STRICT)}) {
            const Result r = Check(c.strings, flags);
            EXPECT_EQ(r.result, 0);
            EXPECT_EQ(r.reason, c.reason);
        }
    }
    EXPECT_EQ(Check({"(01)09501101530003"}, 2).result, 0);
    EXPECT_EQ(BarGs1Check(nullptr, 1, 0, nullptr, 0), 0);
}

// The pictures take the strict word: an element string lacking a requisite
// is drawn by default and refused with it, as a string breaking a rule is.
TEST(Gs1Rules, PicturesRefuseAMissingRequisiteWhenStrict) {
    const auto picture = [](const char *text, const char *strict) {
        BarParams params{};
        params.dwStructSize = BAR_PARAMS_SIZE;
        params.lpszText = text;
        params.dwTypeMask = BAR_EAN128;
        BarPictureOptions options;
        BarPictureDefaults(&options);
        char reason[128];
        EXPECT_EQ(BarPictureSet(&options, "format", "svg", reason, sizeof reason), BAR_OK);
        if (strict != nullptr) {
            EXPECT_EQ(BarPictureSet(&options, "--gs1-strict", strict, reason, sizeof reason),
                      BAR_OK)
                << reason;
        }
        void *data = nullptr;
        size_t size = 0;
        const int result = BarToPictureMemory(&data, &size, &options, &params);
        BarFreeMemory(data);
        return result;
    };
    EXPECT_EQ(picture("(02)09501101530003", nullptr), BAR_OK);
    EXPECT_EQ(picture("(02)09501101530003", "off"), BAR_OK);
    EXPECT_EQ(picture("(02)09501101530003", ""), BAR_ERR_DRAW);
    // (37) would need (00) too: a GTIN and its batch hold together.
    EXPECT_EQ(picture("(01)09501101530003(10)ABC", "on"), BAR_OK);
    EXPECT_EQ(picture("(420)12345(421)2761234", nullptr), BAR_ERR_DRAW);
    BarPictureOptions options;
    BarPictureDefaults(&options);
    char reason[128];
    EXPECT_EQ(BarPictureSet(&options, "gs1-strict", "maybe", reason, sizeof reason),
              BAR_ERR_OPTIONS);
    EXPECT_EQ(options.dwFlags & BAR_PICTURE_GS1_STRICT, 0u);
}

// GS1 Digital Link: the standard's example links read back into element
// strings, drawn as GS1-128 and read by ZXing as GS1 data: the identifiers
// and values of the link, the group separator after a variable field.
TEST(Gs1Rules, DigitalLinksReadBackAsTheGs1DataZxingReads) {
    struct Case {
        const char *uri, *transmitted;
    };
    const Case cases[] = {
        {"https://id.gs1.org/01/09506000134352/10/ABC123?17=261231",
         "]C1010950600013435210ABC123\x1d"
         "17261231"},
        {"https://id.gs1.org/01/9506000134352/21/12345?3103=000195",
         "]C1010950600013435221"
         "12345\x1d"
         "3103000195"},
        {"https://example.com/shop/414/9520123456788/254/32a%2Fb",
         "]C14149520123456788254"
         "32a/b"},
        {"https://id.gs1.org/00/106141412345678908", "]C100106141412345678908"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.uri);
        char elements[256], reason[256], data[BAR_GS1_DATA_SIZE], human[BAR_GS1_TEXT_SIZE];
        ASSERT_GT(BarGs1FromDigitalLink(c.uri, elements, sizeof elements, reason, sizeof reason), 0)
            << reason;
        ASSERT_GT(
            BarGs1Encode(elements, data, sizeof data, human, sizeof human, reason, sizeof reason),
            0)
            << reason;
        const auto zx = qmtest::DecodeZXingGs1(qmtest::Rasterise(data, BAR_EAN128));
        ASSERT_EQ(zx.size(), 1u);
        EXPECT_EQ(zx[0].text, c.transmitted);
    }
}

}  // namespace
