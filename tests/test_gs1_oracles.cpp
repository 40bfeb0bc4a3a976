// GS1-128 symbols from element strings, read back by ZXing as GS1 data and
// by zbar, to the element string they were made from.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "oracles/decoders.h"
#include "oracles/zint_oracle.h"
#include "oracles/zxing_reader.h"
#include "quillmark.h"
#include "support/png_file.h"
#include "support/raster.h"

namespace {

// The element string as a reader passes it on: the identifiers and data,
// the group separator where FNC1 stands between fields.
std::string Transmitted(const std::string &data) {
    std::string out;
    for (const char c : data) out += c == static_cast<char>(134) ? '\x1d' : c;
    return out;
}

TEST(Gs1Oracles, ElementStringsReadBackAsGs1) {
    const char *const strings[] = {
        "(01)09501101530003(17)261231(10)ABC123",
        "(10)ABC123(01)09501101530003",
        "[21]A(1)B[00]095011010000000018",
        "(422)276(3103)001250(30)12",
        "(00)095011010000000018",
        "(8003)09501101530003SN-1(7003)2612312359(91)x",
    };
    for (const char *elements : strings) {
        SCOPED_TRACE(elements);
        char data[BAR_GS1_DATA_SIZE], human[BAR_GS1_TEXT_SIZE], reason[256];
        ASSERT_GT(
            BarGs1Encode(elements, data, sizeof data, human, sizeof human, reason, sizeof reason),
            0)
            << reason;
        for (int orientation : {0, 900}) {
            const qmtest::Image image = qmtest::Rasterise(data, BAR_EAN128, 0, orientation);
            const auto zx = qmtest::DecodeZXingGs1(image);
            ASSERT_EQ(zx.size(), 1u);
            EXPECT_EQ(zx[0].format, "GS1");
            EXPECT_EQ(zx[0].text, "]C1" + Transmitted(data));
            const auto zb = qmtest::DecodeZbar(image, "CODE-128");
            ASSERT_EQ(zb.size(), 1u);
            EXPECT_EQ(zb[0].text, Transmitted(data));
        }
    }
}

// The square-bracket form zint reads, of an element string in parentheses
// whose data holds none.
std::string Bracketed(const std::string &elements) {
    std::string out = elements;
    for (char &c : out) c = c == '(' ? '[' : c == ')' ? ']' : c;
    return out;
}

// The identifiers of GS1's syntax dictionary that the table once lacked:
// zint, which checks element strings against that dictionary, takes each
// string without a word; BarGs1Encode takes it, BarDetect picks GS1-128 for
// it, and ZXing reads the symbol back as the GS1 data. Every identifier of
// a run (4300 to 4306, 7030 to 7039, ...) has a string of its own.
TEST(Gs1Oracles, TheDictionarysIdentifiersAreEncodedAsZintChecksThem) {
    struct Run {
        int first, last;
        const char *data;
    };
    const Run runs[] = {
        {4300, 4301, "ACME%20Ltd"},
        {4302, 4306, "1%20Main%20St"},
        {4307, 4307, "DE"},
        {4308, 4308, "+44123"},
        {4309, 4309, "12345678901234567890"},
        {4310, 4316, "Returns%2C%20B"},
        {4317, 4317, "GB"},
        {4318, 4318, "N19GU"},
        {4319, 4319, "0123456789"},
        {4320, 4320, "Fragile"},
        {4321, 4323, "1"},
        {4324, 4325, "2612312359"},
        {4326, 4326, "261231"},
        {7020, 7022, "LOT-1"},
        {7023, 7023, "95011015300034"},
        {7030, 7039, "276ABC123"},
        {7040, 7040, "1ABC"},
        {710, 715, "A1234567"},
        {7230, 7239, "EMABC/123"},
        {7240, 7240, "P-7"},
        {8111, 8111, "0100"},
        {8200, 8200, "http://gs1.org/a"},
    };
    int strings = 0;
    for (const Run &run : runs) {
        for (int ai = run.first; ai <= run.last; ++ai) {
            const std::string elements =
                "(01)09501101530003(" + std::to_string(ai) + ")" + run.data;
            SCOPED_TRACE(elements);
            ++strings;
            ASSERT_EQ(qmtest::ZintGs1Complaint(Bracketed(elements)), "");
            char encoded[BAR_GS1_DATA_SIZE], human[BAR_GS1_TEXT_SIZE], reason[256];
            ASSERT_GT(BarGs1Encode(elements.c_str(), encoded, sizeof encoded, human, sizeof human,
                                   reason, sizeof reason),
                      0)
                << reason;
            EXPECT_EQ(BarDetect(elements.c_str(), 0, reason, sizeof reason),
                      static_cast<DWORD>(BAR_EAN128))
                << reason;
            const auto zx = qmtest::DecodeZXingGs1(qmtest::Rasterise(encoded, BAR_EAN128));
            ASSERT_EQ(zx.size(), 1u);
            EXPECT_EQ(zx[0].text, "]C1" + Transmitted(encoded));
        }
    }
    // 8026, 8110 and 8112 need more than another field beside them.
    for (const char *elements :
         {"(8026)095011015300030102(37)2", "(8110)106141416543213500110000310123196000",
          "(8112)006141411234560123456"}) {
        SCOPED_TRACE(elements);
        ++strings;
        ASSERT_EQ(qmtest::ZintGs1Complaint(Bracketed(elements)), "");
        char encoded[BAR_GS1_DATA_SIZE], human[BAR_GS1_TEXT_SIZE], reason[256];
        ASSERT_GT(BarGs1Encode(elements, encoded, sizeof encoded, human, sizeof human, reason,
                               sizeof reason),
                  0)
            << reason;
        const auto zx = qmtest::DecodeZXingGs1(qmtest::Rasterise(encoded, BAR_EAN128));
        ASSERT_EQ(zx.size(), 1u);
        EXPECT_EQ(zx[0].text, "]C1" + Transmitted(encoded));
    }
    EXPECT_EQ(strings, 64);
}

// Strings of those identifiers that break the dictionary's formats: zint
// complains of each, and BarGs1Encode refuses each with the rule.
TEST(Gs1Oracles, TheDictionarysFormatsRefuseWhatZintRefuses) {
    const struct {
        const char *elements, *reason;
    } cases[] = {
        {"(8200)aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
         "GS1 (8200): at most 70 characters, this has 71"},
        {"(4307)DEU", "GS1 (4307): 2 characters, this has 3"},
        {"(7040)1AB", "GS1 (7040): 4 characters, this has 3"},
        {"(7230)EM", "GS1 (7230): at least 3 characters, this has 2"},
        {"(8111)12345", "GS1 (8111): 4 digits, this has 5"},
        {"(4309)1234567890123456789", "GS1 (4309): 20 digits, this has 19"},
        {"(7030)A76X", "GS1 (7030): 'A' at 1 is not a digit"},
        {"(710)A B", "GS1 (710): ' ' at 2 is not one of GS1's 82 characters"},
        {"(4321)2", "GS1 (4321): 2 is neither 0 (no) nor 1 (yes)"},
        {"(4300)ab%zz",
         "GS1 (4300): '%' at 3 is not followed by two hexadecimal digits "
         "(percent-encoding)"},
        {"(4324)2612312460", "GS1 (4324): 2460 is not a time of day (HHMM, 0000 to 2359)"},
        {"(4326)261200", "GS1 (4326): 261200 is not a date (YYMMDD)"},
        {"(8026)095011015300041234",
         "GS1 (8026): the check digit '4' is wrong, the right one is '3'"},
        {"(9999)x", "GS1: unknown application identifier (9999)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.elements);
        EXPECT_NE(qmtest::ZintGs1Complaint(Bracketed(c.elements)), "");
        char encoded[BAR_GS1_DATA_SIZE], human[BAR_GS1_TEXT_SIZE], reason[256];
        EXPECT_EQ(BarGs1Encode(c.elements, encoded, sizeof encoded, human, sizeof human, reason,
                               sizeof reason),
                  0);
        EXPECT_STREQ(reason, c.reason);
    }
}

// A front end that hands the pictures an EAN 128 text opening with a
// bracket gets GS1-128: the data the element string stands for under its
// line, and a refusal, with the GS1 rule in BarWhyRefused, for one that
// breaks a rule.
TEST(Gs1Oracles, PicturesOfEan128TakeElementStrings) {
    const auto picture = [](const char *text, DWORD format, std::string &bytes) {
        BarParams params{};
        params.dwStructSize = BAR_PARAMS_SIZE;
        params.lpszText = text;
        params.dwTypeMask = BAR_EAN128;
        params.nTextPos = BAR_TEXT_DEFAULT;
        BarPictureOptions options;
        BarPictureDefaults(&options);
        options.dwFormat = format;
        void *data = nullptr;
        size_t size = 0;
        const int result = BarToPictureMemory(&data, &size, &options, &params);
        bytes.assign(static_cast<const char *>(data), size);
        BarFreeMemory(data);
        return result;
    };
    std::string bytes;
    for (const char *elements :
         {"(01)09501101530003(17)261231(10)ABC123", "[01]09501101530003[17]261231[10]ABC123"}) {
        SCOPED_TRACE(elements);
        ASSERT_EQ(picture(elements, BAR_PICTURE_PNG, bytes), BAR_OK);
        const qmtest::PngFile png = qmtest::ParsePng(bytes);
        ASSERT_TRUE(png.valid) << png.error;
        const auto zx = qmtest::DecodeZXingGs1(png.Grey());
        ASSERT_EQ(zx.size(), 1u);
        EXPECT_EQ(zx[0].format, "GS1");
        EXPECT_EQ(zx[0].text, "]C101095011015300031726123110ABC123");
        ASSERT_EQ(picture(elements, BAR_PICTURE_SVG, bytes), BAR_OK);
        EXPECT_NE(bytes.find(">(01) 09501101530003 (17) 261231 (10) ABC123<"), std::string::npos);
        BarParams params{};
        params.dwStructSize = BAR_PARAMS_SIZE;
        params.lpszText = elements;
        params.dwTypeMask = BAR_EAN128;
        BarSymbol *symbol = BarToSymbol(&params, 100, 10);
        ASSERT_NE(symbol, nullptr);
        ASSERT_EQ(symbol->nTextCount, 1u);
        EXPECT_STREQ(symbol->lpTexts[0].lpszText, "(01) 09501101530003 (17) 261231 (10) ABC123");
        EXPECT_NEAR(symbol->lpTexts[0].nAlong,
                    (symbol->nLeadingBlank + symbol->nWidth - symbol->nTrailingBlank) / 2, 1);
        BarSymbolFree(symbol);
        char why[256] = "unchanged";
        EXPECT_EQ(BarWhyRefused(elements, BAR_EAN128, 0, why, sizeof why), 0);
        EXPECT_STREQ(why, "");
    }
    // Refused, and why, by the identifier and its rule; Code 128 itself
    // still takes the brackets as data.
    struct Case {
        const char *text, *reason;
    } refused[] = {
        {"(01)09501101530004", "(01)"},
        {"(17)261331", "(17)"},
        {"(1999) vintage", "unknown application identifier"},
    };
    for (const Case &c : refused) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(picture(c.text, BAR_PICTURE_SVG, bytes), BAR_ERR_DRAW);
        EXPECT_TRUE(bytes.empty());
        char why[256] = "";
        EXPECT_GT(BarWhyRefused(c.text, BAR_EAN128, 0, why, sizeof why), 0);
        EXPECT_NE(std::strstr(why, c.reason), nullptr) << why;
        EXPECT_EQ(BarWhyRefused(c.text, BAR_CODE128, 0, why, sizeof why), 0);
    }
}

}  // namespace
