// BarWhyRefused: the sentence for texts each symbology refuses, the buffer
// it is written into, and the texts it accepts.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "quillmark.h"
#include "support/parameter_block.h"
#include "support/picture_files.h"
#include "support/recording_dc.h"

namespace {

std::string Why(const char *text, DWORD mask, int addCheck = 0) {
    char buffer[1024];
    std::memset(buffer, 'x', sizeof buffer);
    const int length = BarWhyRefused(text, mask, addCheck, buffer, sizeof buffer);
    EXPECT_EQ(length, static_cast<int>(std::strlen(buffer)));
    return buffer;
}

struct Case {
    const char *text;
    DWORD mask;
    int addCheck;
    const char *sentence;
};

TEST(BarWhyRefused, SaysWhyEachSymbologyRefusesTheText) {
    const Case cases[] = {
        // 4006381333931 is a valid EAN-13 (GS1's example; zbar reads it).
        {"4006381333932", BAR_EAN13, 0,
         "EAN-13: the check digit '2' is wrong, the right one is '1'"},
        // 96385074: EAN-8 weights 3,1 over 9638507: 3*(9+3+5+7)+(6+8+0) = 86, 4.
        {"96385075", BAR_EAN8, 0, "EAN-8: the check digit '5' is wrong, the right one is '4'"},
        // 036000291452: 3*(0+6+0+2+1+5)+(3+0+0+9+4) = 58, 2.
        {"036000291459", BAR_UPCA, 0, "UPC-A: the check digit '9' is wrong, the right one is '2'"},
        // 01234565: the UPC-A 012345000065 (the zero suppression of a 5), 5.
        {"01234560", BAR_UPCE, 0, "UPC-E: the check digit '0' is wrong, the right one is '5'"},
        // 3-86680-192-0: 10*3+9*8+8*6+7*6+6*8+5*0+4*1+3*9+2*2 = 275, 275 + 0 = 25*11.
        {"3-86680-192-1", BAR_ISBN, 0,
         "ISBN: the check character '1' is wrong, the right one is '0'"},
        {"978-3-16-148410-1", BAR_ISBN, 0,
         "ISBN: the check digit '1' is wrong, the right one is '0'"},
        {"977 3 16 148410 0", BAR_ISBN, 0, "ISBN of 13 digits begins with 978 or 979, not '977'"},
        // PZN 123456: 2*1+3*2+4*3+5*4+6*5+7*6 = 112, 112 mod 11 = 2.
        {"PZN-1234567", BAR_PZN, 0, "PZN: the check digit '7' is wrong, the right one is '2'"},
        // 100009: 2*1 + 7*9 = 65 = 5*11 + 10, a remainder no PZN is issued with.
        {"PZN-1000091", BAR_PZN, 0,
         "PZN: no number has the digits 100009, their check digit would be 10"},
        {"PZN-100009", BAR_PZN, 1,
         "PZN: no number has the digits 100009, their check digit would be 10"},
        // The lengths, in the terms of the check flag given and of the other.
        {"40063813339", BAR_EAN13, 0,
         "EAN-13 takes 13 digits (12 or 13 digits when its check digit is added); this text has "
         "11"},
        {"40063813339", BAR_EAN13, 1,
         "EAN-13 takes 12 or 13 digits (13 digits when its check digit is not added); this text "
         "has 11"},
        {"12345", BAR_2OF5_INTERLEAVED, 0,
         "Interleaved 2 of 5 takes an even number of digits (an odd number of digits when its "
         "check digit is added); this text has 5"},
        {"1234", BAR_POSTNET, 0, "Postnet takes 5, 9 or 11 digits; this text has 4"},
        {"AB", BAR_CODABAR, 0, "Codabar takes at least 3 characters; this text has 2"},
        {"2134807501640", BAR_LEITCODE, 0,
         "Leitcode takes 14 digits (13 digits when its check digit is added); this text has 13"},
        // Separators are not counted, and the characters named count from 1.
        {"563.102.430.31", BAR_IDENTCODE, 0,
         "Identcode takes 12 digits (11 digits when its check digit is added); this text has 11"},
        {"Xabc", BAR_CODE39, 0, "Code 39 cannot encode 'a' (character 2)"},
        {"12\xE9", BAR_CODE128, 0, "Code 128 cannot encode byte 0xE9 (character 3)"},
        {"ab\x80", BAR_CODE39_EXT, 0, "Code 39 extended cannot encode byte 0x80 (character 3)"},
        {"A12B4A", BAR_CODABAR, 0,
         "Codabar has A, B, C and D only at its ends, not at character 4"},
        {"140156B", BAR_CODABAR, 0,
         "Codabar begins and ends with A, B, C or D, not '1' (character 1)"},
        {"11234565", BAR_UPCE, 0, "UPC-E takes number system 0 only: the text begins with '0'"},
        {"3-8668X-192-0", BAR_ISBN, 0,
         "ISBN has 'X' only as its check character, not at character 7"},
        {"1234567", BAR_PZN, 0, "PZN takes 7 digits, beginning with 'PZN-'"},
        {"pzn-12345", BAR_PZN, 0,
         "PZN takes 7 digits (6 digits when its check digit is added); this text has 5"},
        {"", BAR_CODE128, 0, "Code 128 needs at least one character"},
        // A composite names the part that is refused, and places its characters in the
        // whole text.
        {"4006381333931+123", BAR_EAN13 | BAR_EAN5, 0,
         "no symbology of the mask accepts the text: EAN-13 cannot encode '+' (character 14); "
         "EAN-13 with a 5-digit add-on: EAN-5 takes 5 digits; this text has 3; EAN-5 cannot "
         "encode '+' (character 14)"},
        {"4006381333931+1x", BAR_EAN13 | BAR_EAN2, 0,
         "no symbology of the mask accepts the text: EAN-13 cannot encode '+' (character 14); "
         "EAN-13 with a 2-digit add-on: EAN-2 cannot encode 'x' (character 16); EAN-2 cannot "
         "encode '+' (character 14)"},
        {"4006381333932 12", BAR_EAN13 | BAR_EAN2, 0,
         "no symbology of the mask accepts the text: EAN-13 cannot encode ' ' (character 14); "
         "EAN-13 with a 2-digit add-on: EAN-13: the check digit '2' is wrong, the right one is "
         "'1'; EAN-2 cannot encode ' ' (character 14)"},
        {"4006381333931", BAR_EAN13 | BAR_EAN2 | BAR_UPCA, 0, nullptr},
        // Several symbologies: each one's reason, in the registry's order.
        {"abc", BAR_EAN13 | BAR_CODE39, 0,
         "no symbology of the mask accepts the text: EAN-13 cannot encode 'a' (character 1); "
         "Code 39 cannot encode 'a' (character 1)"},
        {"123", 0, 0, "the type mask allows no symbology"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Why(c.text, c.mask, c.addCheck), c.sentence != nullptr ? c.sentence : "");
    }
}

// Accepted texts, those BarToBarDC would draw: 0 and an empty buffer.
TEST(BarWhyRefused, IsZeroWithAnEmptyBufferForATextThatWouldBeDrawn) {
    const Case cases[] = {
        {"4006381333931", BAR_EAN13, 0, nullptr},
        {"400638133393", BAR_EAN13, 1, nullptr},
        {"4006381333931+12", BAR_EAN13 | BAR_EAN2, 0, nullptr},
        {"12345", BAR_2OF5_INTERLEAVED, 1, nullptr},
        {"PZN-1234562", BAR_PZN, 0, nullptr},
        {"Hello", 0xFFFFFFFFu, 0, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        char buffer[16] = "previous";
        EXPECT_EQ(BarWhyRefused(c.text, c.mask, c.addCheck, buffer, sizeof buffer), 0);
        EXPECT_STREQ(buffer, "");
    }
}

// The sentence is cut to the buffer and always terminated; the result is
// the whole sentence's length, so that a caller can make room for it.
TEST(BarWhyRefused, CutsTheSentenceToTheBufferAndGivesItsWholeLength) {
    const std::string whole = "Code 39 cannot encode 'a' (character 2)";
    const int length = static_cast<int>(whole.size());
    char buffer[64];
    for (const int size : {1, 2, 8, length, length + 1}) {
        SCOPED_TRACE(size);
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(BarWhyRefused("Xabc", BAR_CODE39, 0, buffer, size), length);
        EXPECT_EQ(std::string(buffer), whole.substr(0, static_cast<size_t>(size - 1)));
        EXPECT_EQ(buffer[size], 'x') << "written beyond the buffer";
    }
    // Without a buffer, or with none of its bytes given: the length only.
    EXPECT_EQ(BarWhyRefused("Xabc", BAR_CODE39, 0, nullptr, 0), length);
    EXPECT_EQ(BarWhyRefused("Xabc", BAR_CODE39, 0, nullptr, 64), length);
    buffer[0] = 'x';
    EXPECT_EQ(BarWhyRefused("Xabc", BAR_CODE39, 0, buffer, 0), length);
    EXPECT_EQ(BarWhyRefused("Xabc", BAR_CODE39, 0, buffer, -1), length);
    EXPECT_EQ(buffer[0], 'x');
}

// An empty text carries no data: no record and no picture of it, for any
// row, and BarWhyRefused says why. BarToBarDC draws the empty symbols its
// rows have always drawn (interleaved 2 of 5: start and stop, 4 + 5
// modules at the default widths).
TEST(BarWhyRefused, AnEmptyTextGetsNoRecordAndNoPicture) {
    const qmtest::TempDir folder;
    const std::string file = folder.File("empty.png");
    int drawnRows = 0;
    for (int i = 0; BarCodeListed(i) != 0; ++i) {
        const DWORD type = BarCodeListed(i);
        SCOPED_TRACE(BarCodeEnglishName(type));
        BarParams params = qmtest::ParamsFor("", type);
        const bool drawn = qmtest::Draw("", type, 1 << 16, 100).result != 0;
        drawnRows += drawn ? 1 : 0;
        EXPECT_EQ(BarToSymbol(&params, 100, 10), nullptr);
        BarPictureOptions options;
        BarPictureDefaults(&options);
        options.dwFormat = BAR_PICTURE_SVG;
        void *bytes = &options;
        size_t size = 1;
        EXPECT_EQ(BarToPictureMemory(&bytes, &size, &options, &params), BAR_ERR_DRAW);
        EXPECT_EQ(bytes, nullptr);
        EXPECT_EQ(size, 0u);
        options.dwFormat = BAR_PICTURE_PNG;
        EXPECT_EQ(BarToPicture(file.c_str(), &options, &params), BAR_ERR_DRAW);
        EXPECT_FALSE(std::filesystem::exists(file));
        const std::string why = Why("", type);
        if (drawn)
            EXPECT_EQ(why, "the text is empty: a symbol encodes at least one character");
        else
            EXPECT_NE(why, "");
    }
    EXPECT_GT(drawnRows, 10);
    EXPECT_EQ(qmtest::SymbolWidth("", BAR_2OF5_INTERLEAVED), 9);
    EXPECT_EQ(Why("", 0xFFFFFFFFu), "the text is empty: a symbol encodes at least one character");
}

// A sentence shows a byte that is not printable ASCII as "byte 0x1B" and
// echoes none raw, for any row: no escape sequence the caller's text holds
// (here one that retitles and clears a terminal) reaches the terminal that
// shows the sentence.
TEST(BarWhyRefused, EchoesNoByteThatIsNotPrintableAscii) {
    const char *const texts[] = {
        "\x1b]0;pwned\x07\x1b[2J",
        "(\x1b]0;pwned\x07\x1b[2J)1",
        "[10]\x1b[2J",
        "caf\xC3\xA9",
        "(21)caf\xC3\xA9",
        "\x9b"
        "2J",
        "PZN-\x1b",
        "978-\x1b",
        "4006381333931+\x1b",
    };
    for (const char *text : texts) {
        for (int i = 0; BarCodeListed(i) != 0; ++i) {
            const std::string why = Why(text, BarCodeListed(i));
            SCOPED_TRACE(why);
            for (const char c : why) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << int{c};
        }
    }
    EXPECT_EQ(Why("\x1b[2J", BAR_CODE39), "Code 39 cannot encode byte 0x1B (character 1)");
    EXPECT_EQ(Why("(\x1b]0;pwned\x07)1", BAR_EAN128),
              "GS1: unknown application identifier (\\x1B]0;pwned\\x07)");
    EXPECT_EQ(Why("(21)caf\xC3\xA9", BAR_EAN128),
              "GS1 (21): byte 0xC3 at 4 is not one of GS1's 82 characters");
}

TEST(BarWhyRefused, RefusesANullTextAndOneTooLongForAnySymbol) {
    EXPECT_EQ(Why(nullptr, BAR_CODE128), "there is no text");
    const std::string tooLong(300, 'A');
    EXPECT_EQ(Why(tooLong.c_str(), BAR_CODE128),
              "the text has 300 characters; a symbol takes at most 254");
    // 254 characters are drawn; a 255th is refused, though Code 128 takes it.
    EXPECT_EQ(Why(tooLong.substr(0, 254).c_str(), BAR_CODE128), "");
    EXPECT_EQ(Why(tooLong.substr(0, 255).c_str(), BAR_CODE128),
              "the text has 255 characters; a symbol takes at most 254");
}

}  // namespace
