// GS1 element strings: what BarGs1Encode accepts, the EAN 128 text and the
// printed line it makes, and the sentence for each rule a string breaks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "quillmark.h"

namespace {

struct Encoded {
    int result;
    std::string data, human, reason;
};

Encoded Encode(const char *elements) {
    char data[BAR_GS1_DATA_SIZE], human[BAR_GS1_TEXT_SIZE], reason[256];
    const int result =
        BarGs1Encode(elements, data, sizeof data, human, sizeof human, reason, sizeof reason);
    return {result, data, human, reason};
}

const std::string kFnc1(1, static_cast<char>(134));

TEST(Gs1, AcceptedElementStrings) {
    struct Case {
        const char *elements;
        std::string data, human;
    };
    const Case cases[] = {
        // Fixed-length fields of the predefined pairs need no FNC1; the
        // variable batch is last.
        {"(01)09501101530003(17)261231(10)ABC123", "01095011015300031726123110ABC123",
         "(01) 09501101530003 (17) 261231 (10) ABC123"},
        // A variable field before another takes FNC1.
        {"(10)ABC123(01)09501101530003", "10ABC123" + kFnc1 + "0109501101530003",
         "(10) ABC123 (01) 09501101530003"},
        // Square brackets: the data may hold parentheses.
        {"[21]A(1)B[00]095011010000000018", "21A(1)B" + kFnc1 + "00095011010000000018",
         "(21) A(1)B (00) 095011010000000018"},
        // A fixed length outside the predefined pairs still takes FNC1.
        {"(422)276(3103)001250", "422276" + kFnc1 + "3103001250", "(422) 276 (3103) 001250"},
        // Day 00 stands for the month in a best-before date; a leap day.
        {"(15)261200(11)240229",
         "15261200"
         "11240229",
         "(15) 261200 (11) 240229"},
        // Two parts: a GLN-checked 13 digits, then an optional serial.
        {"(253)9501101020917ABC", "2539501101020917ABC", "(253) 9501101020917ABC"},
        {"(414)9501101020917(8020)X",
         "4149501101020917"
         "8020X",
         "(414) 9501101020917 (8020) X"},
        {"(3922)12345(7007)240101240131", "392212345" + kFnc1 + "7007240101240131",
         "(3922) 12345 (7007) 240101240131"},
        // Countries of processing: one to five codes of three digits; a time
        // of day to the minute.
        {"(423)276528040(425)276", "423276528040" + kFnc1 + "425276", "(423) 276528040 (425) 276"},
        {"(423)276528040056250(7003)2612312359", "423276528040056250" + kFnc1 + "70032612312359",
         "(423) 276528040056250 (7003) 2612312359"},
        // A production hour, with its minutes and seconds or without.
        {"(8008)26123123(8008)261231235959", "800826123123" + kFnc1 + "8008261231235959",
         "(8008) 26123123 (8008) 261231235959"},
        // Identifiers of GS1's syntax dictionary (gs1-syntax-dictionary.txt):
        // 8200 X..70; 4321 N1 (0 or 1) and 4324 N6 N4 are of fixed length
        // outside the predefined pairs, so FNC1 follows them.
        {"(8200)http://example.com", "8200http://example.com", "(8200) http://example.com"},
        {"(4321)1(4324)2612002359", "43211" + kFnc1 + "43242612002359",
         "(4321) 1 (4324) 2612002359"},
        // Percent-encoded: '%' and two hexadecimal digits, either case.
        {"(4300)ACME%20Inc%2f", "4300ACME%20Inc%2f", "(4300) ACME%20Inc%2f"},
        // 8026: a GTIN-14 with its check digit, then 4 digits; 7230: two
        // characters, then one to 28; 7040: a digit and three characters.
        {"(8026)095011015300030102(7230)EM1(7040)1AB-",
         "8026095011015300030102" + kFnc1 + "7230EM1" + kFnc1 + "70401AB-",
         "(8026) 095011015300030102 (7230) EM1 (7040) 1AB-"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.elements);
        const Encoded e = Encode(c.elements);
        EXPECT_EQ(e.result, static_cast<int>(c.data.size()));
        EXPECT_EQ(e.data, c.data);
        EXPECT_EQ(e.human, c.human);
        EXPECT_EQ(e.reason, "");
    }
}

TEST(Gs1, RefusedElementStringsNameTheIdentifierAndTheRule) {
    struct Case {
        const char *elements, *reason;
    };
    const Case cases[] = {
        {"(01)09501101530004", "GS1 (01): the check digit '4' is wrong, the right one is '3'"},
        {"(00)095011010000000017", "GS1 (00): the check digit '7' is wrong, the right one is '8'"},
        {"(410)9501101020918", "GS1 (410): the check digit '8' is wrong, the right one is '7'"},
        {"(17)261331", "GS1 (17): 261331 is not a date (YYMMDD)"},
        {"(17)250229", "GS1 (17): 250229 is not a date (YYMMDD)"},
        {"(7006)240100", "GS1 (7006): 240100 is not a date (YYMMDD)"},
        {"(7003)2612312400", "GS1 (7003): 2400 is not a time of day (HHMM, 0000 to 2359)"},
        {"(7003)2612311260", "GS1 (7003): 1260 is not a time of day (HHMM, 0000 to 2359)"},
        {"(8008)26123124", "GS1 (8008): 24 is not an hour (HH, 00 to 23)"},
        {"(8008)26023012", "GS1 (8008): 260230 is not a date (YYMMDD)"},
        {"(8008)261231235", "GS1 (8008): 8, 10 or 12 digits, this has 9"},
        {"(8008)2612312360", "GS1 (8008): 60 is not minutes (MM, 00 to 59)"},
        {"(8008)261231235960", "GS1 (8008): 60 is not seconds (SS, 00 to 59)"},
        {"(423)2765", "GS1 (423): 3, 6, 9, 12 or 15 digits, this has 4"},
        {"(425)27652", "GS1 (425): 3, 6, 9, 12 or 15 digits, this has 5"},
        {"(423)27", "GS1 (423): at least 3 digits, this has 2"},
        {"(425)276528040056250276", "GS1 (425): at most 15 digits, this has 18"},
        {"(426)2765", "GS1 (426): 3 digits, this has 4"},
        {"(10)ABCDEFGHIJKLMNOPQRSTU", "GS1 (10): at most 20 characters, this has 21"},
        {"(01)0950110153000", "GS1 (01): 14 digits, this has 13"},
        {"(10)", "GS1 (10): at least 1 character, this has 0"},
        {"(422)", "GS1 (422): 3 digits, this has 0"},
        {"(01)0950110153000A", "GS1 (01): 'A' at 14 is not a digit"},
        {"(10)AB#1", "GS1 (10): '#' at 3 is not one of GS1's 82 characters"},
        {"(8010)ab", "GS1 (8010): 'a' at 1 is not one of GS1's 39 characters"},
        {"(4321)2", "GS1 (4321): 2 is neither 0 (no) nor 1 (yes)"},
        {"(4300)ab%zz",
         "GS1 (4300): '%' at 3 is not followed by two hexadecimal digits "
         "(percent-encoding)"},
        {"(4301)ab%4",
         "GS1 (4301): '%' at 3 is not followed by two hexadecimal digits "
         "(percent-encoding)"},
        {"(4302)%",
         "GS1 (4302): '%' at 1 is not followed by two hexadecimal digits "
         "(percent-encoding)"},
        {"(4324)2612312460", "GS1 (4324): 2460 is not a time of day (HHMM, 0000 to 2359)"},
        {"(4326)261200", "GS1 (4326): 261200 is not a date (YYMMDD)"},
        {"(8026)095011015300041234",
         "GS1 (8026): the check digit '4' is wrong, the right one is '3'"},
        {"(4307)DEU", "GS1 (4307): 2 characters, this has 3"},
        {"(7040)1AB", "GS1 (7040): 4 characters, this has 3"},
        {"(7230)EM", "GS1 (7230): at least 3 characters, this has 2"},
        {"(7030)276", "GS1 (7030): at least 4 characters, this has 3"},
        {"(7030)27A1", "GS1 (7030): 'A' at 3 is not a digit"},
        {"(4309)123456789012345678901", "GS1 (4309): 20 digits, this has 21"},
        {"(8111)12345", "GS1 (8111): 4 digits, this has 5"},
        {"(7023)1234567890123456789012345678901", "GS1 (7023): at most 30 characters, this has 31"},
        {"(99999)1", "GS1: unknown application identifier (99999)"},
        {"(7042)x", "GS1: unknown application identifier (7042)"},
        {"(4327)x", "GS1: unknown application identifier (4327)"},
        {"(14)261231", "GS1: unknown application identifier (14)"},
        {"(3106)000001", "GS1: unknown application identifier (3106)"},
        {"[01]09501101530003(10)X", "GS1 (01): 14 digits, this has 19"},
        {"(0109501101530003", "GS1: the application identifier after '(' has no ')'"},
        {"0109501101530003",
         "GS1: an element string starts with an application identifier "
         "in brackets, such as (01)"},
        {"", "GS1: the element string is empty"},
        {"(91)123456789012345678901234567890(92)12345678901234",
         "GS1: at most 48 characters in one symbol, separators included, this has 49"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.elements);
        const Encoded e = Encode(c.elements);
        EXPECT_EQ(e.result, 0);
        EXPECT_EQ(e.reason, c.reason);
        EXPECT_EQ(e.data, "");
        EXPECT_EQ(e.human, "");
    }
}

// The caller's bytes in a sentence: a byte that is not printable ASCII as
// "byte 0x1E", as the other symbologies' sentences write it, and a stretch
// of the text with such bytes written \x1B; no control character, escape
// sequence or lone byte of a UTF-8 character reaches the terminal.
TEST(Gs1, SentencesShowTheCallersBytesAsPrintableText) {
    struct Case {
        const char *elements, *reason;
    };
    const Case cases[] = {
        {"(10)AB\x1e", "GS1 (10): byte 0x1E at 3 is not one of GS1's 82 characters"},
        {"(01)0950110153000\x7f", "GS1 (01): byte 0x7F at 14 is not a digit"},
        // "é" in UTF-8 is C3 A9: its first byte is named, not quoted raw.
        {"(21)caf\xC3\xA9", "GS1 (21): byte 0xC3 at 4 is not one of GS1's 82 characters"},
        {"(8010)\xE9", "GS1 (8010): byte 0xE9 at 1 is not one of GS1's 39 characters"},
        {"(\x1b]0;pwned\x07\x1b[2J)1",
         "GS1: unknown application identifier (\\x1B]0;pwned\\x07\\x1B[2J)"},
        {"[1\xC3\xA9]1", "GS1: unknown application identifier (1\\xC3\\xA9)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.elements);
        const Encoded e = Encode(c.elements);
        EXPECT_EQ(e.result, 0);
        EXPECT_EQ(e.reason, c.reason);
        // The same sentence from BarWhyRefused, whole.
        char why[256];
        EXPECT_EQ(BarWhyRefused(c.elements, BAR_EAN128, 0, why, sizeof why),
                  static_cast<int>(std::strlen(c.reason)));
        EXPECT_STREQ(why, c.reason);
    }
}

TEST(Gs1, BuffersTooSmallOrMissingAreFailures) {
    char data[BAR_GS1_DATA_SIZE], human[8], reason[16];
    EXPECT_EQ(BarGs1Encode("(01)09501101530003", data, sizeof data, human, sizeof human, reason,
                           sizeof reason),
              -1);
    EXPECT_STREQ(data, "");
    EXPECT_STREQ(human, "");
    // The sentence is cut to the buffer, zero-terminated.
    EXPECT_EQ(std::strlen(reason), sizeof reason - 1);
    EXPECT_EQ(BarGs1Encode("(01)09501101530003", nullptr, 0, human, sizeof human, nullptr, 0), -1);
    EXPECT_EQ(BarGs1Encode(nullptr, data, sizeof data, human, sizeof human, nullptr, 0), 0);
    // The data is written whole with its terminator, or not at all.
    char exact[17];
    char line[BAR_GS1_TEXT_SIZE];
    EXPECT_EQ(
        BarGs1Encode("(01)09501101530003", exact, sizeof exact, line, sizeof line, nullptr, 0), 16);
    EXPECT_EQ(
        BarGs1Encode("(01)09501101530003", exact, sizeof exact - 1, line, sizeof line, nullptr, 0),
        -1);
}

// The line replaces the symbol's texts in the picture; the FNC1 bytes of
// the data are never drawn.
TEST(Gs1, PictureShowsTheLineNotTheData) {
    char data[BAR_GS1_DATA_SIZE], human[BAR_GS1_TEXT_SIZE];
    ASSERT_GT(BarGs1Encode("(10)ABC123(01)09501101530003", data, sizeof data, human, sizeof human,
                           nullptr, 0),
              0);
    BarParams params{};
    params.dwStructSize = BAR_PARAMS_SIZE;
    params.lpszText = data;
    params.dwTypeMask = BAR_EAN128;
    params.nTextPos = BAR_TEXT_DEFAULT;
    BarPictureOptions options;
    BarPictureDefaults(&options);
    options.dwFormat = BAR_PICTURE_SVG;
    options.lpszHumanReadable = human;
    void *bytes = nullptr;
    size_t size = 0;
    ASSERT_EQ(BarToPictureMemory(&bytes, &size, &options, &params), BAR_OK);
    const std::string svg(static_cast<const char *>(bytes), size);
    BarFreeMemory(bytes);
    EXPECT_NE(svg.find(">(10) ABC123 (01) 09501101530003<"), std::string::npos);
    EXPECT_EQ(svg.find("10ABC123"), std::string::npos);
}

}  // namespace
