// BAR_CHECK_STANDARD: every symbology drawn with the check characters its
// standard requires, judged row by row in detection, drawing, records,
// reasons and pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "quillmark.h"
#include "support/parameter_block.h"

namespace {

using qmtest::ParamsFor;

// The bars of the block's symbol, text left out, or empty when refused.
std::vector<BarSymbolBar> Bars(const char *text, DWORD mask, int addCheck) {
    BarParams params = ParamsFor(text, mask);
    params.bAddCheck = addCheck;
    params.nTextPos = BAR_TEXT_NONE;
    params.nAddonTextPos = BAR_TEXT_NONE;
    BarSymbol *symbol = BarToSymbol(&params, 100, 0);
    std::vector<BarSymbolBar> bars;
    if (symbol != nullptr) bars.assign(symbol->lpBars, symbol->lpBars + symbol->nBarCount);
    BarSymbolFree(symbol);
    return bars;
}

std::string Shown(const std::vector<BarSymbolBar> &bars) {
    std::string out;
    for (const BarSymbolBar &b : bars)
        out += std::to_string(b.nLeft) + "-" + std::to_string(b.nRight) + ":" +
               std::to_string(b.nTop) + "-" + std::to_string(b.nBottom) + " ";
    return out.empty() ? "(refused)" : out;
}

struct Row {
    DWORD type;
    const char *text;
    const char *drawnAs;  // the text that, without check characters, has the same symbol
    const char *why;
};

// One row per symbology: the text given with BAR_CHECK_STANDARD, and the
// same symbol written out with its check characters by hand.
constexpr Row kRows[] = {
    // GS1: the GTIN's last digit is its check digit, given and verified.
    {BAR_EAN13, "4006381333931", "4006381333931", "GS1: in the text"},
    {BAR_EAN8, "96385074", "96385074", "GS1: in the text"},
    {BAR_UPCA, "036000291452", "036000291452", "GS1: in the text"},
    {BAR_UPCE, "01234565", "01234565", "GS1: in the text"},
    {BAR_ISBN, "3-86680-192-0", "3-86680-192-0", "ISO 2108: in the text"},
    {BAR_EAN13 | BAR_EAN5, "4006381333931+54495", "4006381333931+54495", "GS1"},
    {BAR_EAN13 | BAR_EAN2, "4006381333931+12", "4006381333931+12", "GS1"},
    {BAR_UPCA | BAR_EAN5, "036000291452+54495", "036000291452+54495", "GS1"},
    {BAR_UPCA | BAR_EAN2, "036000291452+12", "036000291452+12", "GS1"},
    {BAR_EAN8 | BAR_EAN5, "96385074+54495", "96385074+54495", "GS1"},
    {BAR_EAN8 | BAR_EAN2, "96385074+12", "96385074+12", "GS1"},
    {BAR_UPCE | BAR_EAN5, "01234565+54495", "01234565+54495", "GS1"},
    {BAR_UPCE | BAR_EAN2, "01234565+12", "01234565+12", "GS1"},
    {BAR_ISBN | BAR_EAN5, "3-86680-192-0+54495", "3-86680-192-0+54495", "GS1"},
    {BAR_EAN5, "54495", "54495", "the add-on's parities are its check"},
    {BAR_EAN2, "12", "12", "the add-on's parities are its check"},
    // ISO/IEC 16390: optional; an appended digit would make 123456 odd.
    {BAR_2OF5_INTERLEAVED, "123456", "123456", "ISO/IEC 16390: optional"},
    {BAR_2OF5_INDUSTRIAL, "1234", "1234", "no check digit of its own (12342 with one)"},
    {BAR_2OF5_MATRIX, "1234", "1234", "no check digit of its own (12342 with one)"},
    {BAR_LEITCODE, "21348075016401", "21348075016401", "Deutsche Post: in the text"},
    {BAR_IDENTCODE, "563102430313", "563102430313", "Deutsche Post: in the text"},
    {BAR_CODE39, "CODE39", "CODE39", "ISO/IEC 16388: optional (CODE39W with it)"},
    {BAR_CODE39_EXT, "Code 39", "Code 39", "optional, as Code 39's"},
    {BAR_PZN, "PZN-1234562", "PZN-1234562", "IFA: the seventh digit, in the text"},
    // AIM USS Code 93: C and K always, whatever the flag.
    {BAR_CODE93, "TEST93", "TEST93", "AIM USS Code 93: C '+' and K '6' always"},
    {BAR_CODE93_EXT, "Code 93", "Code 93", "AIM USS Code 93: C and K always"},
    {BAR_CODE128, "Hello, world", "Hello, world", "ISO/IEC 15417: always"},
    {BAR_EAN128, "(01)01234567890128", "(01)01234567890128", "GS1-128: always"},
    {BAR_CODABAR, "A1234B", "A1234B", "EN 798: optional (A12345B with it)"},
    // USS Code 11 has K only from ten characters on, where the row always
    // appends C and K (123-4552 for 123-45).
    {BAR_CODE11, "123-45", "123-45", "the user's choice"},
    {BAR_MSI, "1234", "1234", "MSI Plessey: optional (12344 with one)"},
    // Telepen: ABC sums to 198, its check character 127 - 198 % 127 = 56.
    {BAR_TELEPEN, "ABC", "ABC8", "Telepen: mandatory"},
    // POSTNET: the correction digit always (12345 gets 5).
    {BAR_POSTNET, "12345", "12345", "USPS Publication 25: always"},
    // Royal Mail: SN34RD1A has the check character K.
    {BAR_RM4SCC, "SN34RD1A", "SN34RD1AK", "Royal Mail: mandatory"},
};

TEST(StandardCheck, EverySymbologyHasItsStandardsCheckCharacters) {
    std::set<DWORD> types;
    for (const Row &row : kRows) {
        SCOPED_TRACE(std::string(BarCodeEnglishName(row.type)) + " " + row.text + ": " + row.why);
        types.insert(row.type);
        const std::vector<BarSymbolBar> drawn = Bars(row.text, row.type, BAR_CHECK_STANDARD);
        const std::vector<BarSymbolBar> expected = Bars(row.drawnAs, row.type, 0);
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(Shown(drawn), Shown(expected));
        BarParams params = ParamsFor(row.text, row.type);
        params.bAddCheck = BAR_CHECK_STANDARD;
        BarParams written = ParamsFor(row.drawnAs, row.type);
        EXPECT_EQ(BarSymbolWidth(&params), BarSymbolWidth(&written));
    }
    // A symbology added to the list needs its row here.
    for (int i = 0; BarCodeListed(i) != 0; ++i)
        EXPECT_EQ(types.count(BarCodeListed(i)), 1u) << BarCodeEnglishName(BarCodeListed(i));
}

// Where the standard's check digit is part of the number, a text without
// it is refused as with 0, not completed as with 1.
TEST(StandardCheck, ANumberWithoutItsCheckDigitIsRefused) {
    const Row rows[] = {
        {BAR_EAN13, "400638133393", nullptr, "12 digits"},
        {BAR_UPCA, "03600029145", nullptr, "11 digits"},
        {BAR_PZN, "PZN-123456", nullptr, "six digits"},
        {BAR_LEITCODE, "2134807501640", nullptr, "13 digits"},
        {BAR_IDENTCODE, "56310243031", nullptr, "11 digits"},
        {BAR_EAN13 | BAR_EAN2, "400638133393+12", nullptr, "12 digits and an add-on"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.text) + ": " + row.why);
        EXPECT_EQ(BarCodeType(row.text, row.type, BAR_CHECK_STANDARD), 0u);
        EXPECT_NE(BarCodeType(row.text, row.type, 1), 0u);
        EXPECT_TRUE(Bars(row.text, row.type, BAR_CHECK_STANDARD).empty());
        char standard[256], none[256];
        BarWhyRefused(row.text, row.type, BAR_CHECK_STANDARD, standard, sizeof standard);
        BarWhyRefused(row.text, row.type, 0, none, sizeof none);
        EXPECT_STREQ(standard, none);
    }
}

// With several symbologies allowed, each is tried and drawn by its own
// standard, not by the mask's.
TEST(StandardCheck, EachRowOfAMaskIsJudgedByItsOwnStandard) {
    // Interleaved 2 of 5 gets no check digit, so five digits are an odd
    // count: industrial takes them, as with 0 (with 1 interleaved would).
    EXPECT_EQ(BarCodeType("12345", BAR_2OF5_INTERLEAVED | BAR_2OF5_INDUSTRIAL, BAR_CHECK_STANDARD),
              BAR_2OF5_INDUSTRIAL);
    // Code 39 comes first and is drawn without its optional check
    // character, though Telepen, also allowed, requires its own.
    EXPECT_EQ(Shown(Bars("ABC", BAR_CODE39 | BAR_TELEPEN, BAR_CHECK_STANDARD)),
              Shown(Bars("ABC", BAR_CODE39, 0)));
    // Lower case is Telepen's alone, drawn with its check character.
    EXPECT_EQ(Shown(Bars("abc", BAR_CODE39 | BAR_TELEPEN, BAR_CHECK_STANDARD)),
              Shown(Bars("abc", BAR_TELEPEN, 1)));
    EXPECT_NE(Shown(Bars("abc", BAR_TELEPEN, 1)), Shown(Bars("abc", BAR_TELEPEN, 0)));
    // The reason for each row of the mask is given by its own standard: the
    // lengths interleaved 2 of 5 takes without a check digit.
    char standard[512], none[512];
    BarWhyRefused("12345", BAR_2OF5_INTERLEAVED | BAR_PZN, BAR_CHECK_STANDARD, standard,
                  sizeof standard);
    BarWhyRefused("12345", BAR_2OF5_INTERLEAVED | BAR_PZN, 0, none, sizeof none);
    EXPECT_STREQ(standard, none);
}

// The library's own choice for a text: 12 digits are a UPC-A with its
// check digit, not an EAN-13 still to be completed.
TEST(StandardCheck, DetectionTakesTheStandardsOfTheFamilies) {
    const char *texts[] = {"036000291452", "4006381333931", "12345670", "PZN-1234562",
                           "CODE-39",      "A40156B",       "Hello"};
    for (const char *text : texts) {
        SCOPED_TRACE(text);
        char standard[256] = "x", none[256] = "y";
        EXPECT_EQ(BarDetect(text, BAR_CHECK_STANDARD, standard, sizeof standard),
                  BarDetect(text, 0, none, sizeof none));
        EXPECT_STREQ(standard, none);
    }
    EXPECT_EQ(BarDetect("036000291452", BAR_CHECK_STANDARD, nullptr, 0), BAR_UPCA);
    EXPECT_EQ(BarDetect("036000291453", BAR_CHECK_STANDARD, nullptr, 0), 0u);
}

// The pictures are those of the flag the standard resolves to, byte for byte.
TEST(StandardCheck, PicturesAreThoseOfTheResolvedFlag) {
    const struct {
        DWORD type;
        const char *text;
        int resolved;
    } cases[] = {{BAR_TELEPEN, "ABC", 1}, {BAR_RM4SCC, "SN34RD1A", 1}, {BAR_CODE39, "CODE39", 0}};
    const auto picture = [](DWORD type, const char *text, int addCheck) {
        BarPictureOptions options;
        BarPictureDefaults(&options);
        options.dwFormat = BAR_PICTURE_SVG;
        BarParams params = ParamsFor(text, type);
        params.bAddCheck = addCheck;
        params.nTextPos = BAR_TEXT_NONE;
        void *data = nullptr;
        size_t size = 0;
        EXPECT_EQ(BarToPictureMemory(&data, &size, &options, &params), BAR_OK);
        const std::string bytes(static_cast<const char *>(data), size);
        BarFreeMemory(data);
        return bytes;
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const std::string standard = picture(c.type, c.text, BAR_CHECK_STANDARD);
        EXPECT_EQ(standard, picture(c.type, c.text, c.resolved));
        EXPECT_NE(standard, picture(c.type, c.text, 1 - c.resolved));
    }
}

// Every other nonzero value still adds the check characters, as it always has.
TEST(StandardCheck, OtherTruthValuesStillAddThem) {
    for (const int value : {1, -1, 3, 0x7FFFFFFF}) {
        SCOPED_TRACE(value);
        EXPECT_EQ(Shown(Bars("CODE39", BAR_CODE39, value)), Shown(Bars("CODE39W", BAR_CODE39, 0)));
        EXPECT_EQ(BarCodeType("12345", BAR_2OF5_INTERLEAVED, value), BAR_2OF5_INTERLEAVED);
    }
}

}  // namespace
