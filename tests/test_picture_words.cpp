// BarPictureSet against the shared table of words (tests/picture_words.tsv,
// which the program's, Python's and JavaScript's tests read too), and what
// the table cannot show: the options untouched on refusal, the reason
// buffer, the names' spellings, the options' versions, BarPictureWarning's
// sentence and the inks of RGB colours.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "quillmark.h"

namespace {

// One row of the table: the four tab-separated columns and the number of the line they came from,
// kept so that a failure points at the row. The setup column holds either "-" or name=value words,
// and the expected column starts with "ok" or "refused ".
struct Case {
    int line = 0;
    std::string setup, name, value, expected;
};

// Cuts text at each separator and keeps empty pieces, since the table's columns are found by
// position. Empty text gives no parts at all.
std::vector<std::string> Split(const std::string &text, char by) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, by)) parts.push_back(part);
    // getline reports no last piece when the text ends in the separator, so "a\tb\t" would give
    // two parts; the empty third is added here.
    if (!text.empty() && text.back() == by) parts.emplace_back();
    return parts;
}

std::vector<Case> Cases() {
    std::ifstream in(QUILLMARK_WORDS_CASES);
    EXPECT_TRUE(in) << "cannot read " << QUILLMARK_WORDS_CASES;
    std::vector<Case> cases;
    std::string line;
    // The number goes up for skipped comments and blank lines too, so it is the line an editor
    // shows.
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> columns = Split(line, '\t');
        EXPECT_EQ(columns.size(), 4u) << "line " << number << ": " << line;
        // EXPECT_EQ only records the failure and goes on, so the row has to be left out here
        // before its columns are indexed.
        if (columns.size() != 4) continue;
        cases.push_back({number, columns[0], columns[1], columns[2], columns[3]});
    }
    return cases;
}

// The fields a case names, as the table writes them.
int64_t Field(const BarPictureOptions &o, const std::string &name) {
    // The 64-bit result lets one function serve the signed fields and the 32-bit colours:
    // 0xFF302010 comes back as a positive number, which is how the expected values are written.
    if (name == "dwFormat") return o.dwFormat;
    if (name == "nResolution") return o.nResolution;
    if (name == "nModuleWidth") return o.nModuleWidth;
    if (name == "nHeight") return o.nHeight;
    if (name == "cxSize") return o.cxSize;
    if (name == "cySize") return o.cySize;
    if (name == "nQuietLeft") return o.nQuietLeft;
    if (name == "nQuietRight") return o.nQuietRight;
    if (name == "nTextHeight") return o.nTextHeight;
    if (name == "dwForeground") return o.dwForeground;
    if (name == "dwBackground") return o.dwBackground;
    if (name == "bMonochrome") return o.bMonochrome;
    if (name == "dwFlags") return o.dwFlags;
    if (name == "nBarReduction") return o.nBarReduction;
    if (name == "dwForegroundCmyk") return o.dwForegroundCmyk;
    if (name == "dwBackgroundCmyk") return o.dwBackgroundCmyk;
    // An unknown name fails the test but does not stop it; the -1 only gives the caller something
    // to compare.
    ADD_FAILURE() << "no field " << name;
    return -1;
}

// Sets one option and returns the refusal's sentence, or an empty string on success, so that one
// comparison checks both the outcome and the wording.
std::string Set(BarPictureOptions &o, const std::string &name, const std::string &value) {
    // The filler makes a success that writes nothing visible: reason[0] would still be 'u', where
    // a success has to leave an empty string.
    char reason[256] = "untouched";
    const int result = BarPictureSet(&o, name.c_str(), value.c_str(), reason, sizeof reason);
    // Reads as two cases: BAR_OK with an empty reason, or BAR_ERR_OPTIONS with a reason that is
    // not empty. Any other result code fails.
    EXPECT_TRUE(result == BAR_OK ? reason[0] == '\0' : result == BAR_ERR_OPTIONS && reason[0] != 0)
        << name << " " << value << ": " << result << " with \"" << reason << "\"";
    return result == BAR_OK ? "" : reason;
}

TEST(PictureWords, TheSharedTable) {
    const std::vector<Case> cases = Cases();
    // Without a lower bound, an unreadable or nearly empty table would run the loop below over few
    // rows or none and pass.
    ASSERT_GT(cases.size(), 50u);
    for (const Case &c : cases) {
        SCOPED_TRACE("picture_words.tsv line " + std::to_string(c.line) + ": " + c.name + " " +
                     c.value);
        BarPictureOptions o;
        BarPictureDefaults(&o);
        // Setup words are applied in the order written, each onto the options the one before left.
        // A setup word that is refused ends the whole test, not just its row.
        if (c.setup != "-")
            for (const std::string &word : Split(c.setup, ' ')) {
                // The cut is at the first '=', so a value may contain further ones.
                const size_t equals = word.find('=');
                ASSERT_EQ(Set(o, word.substr(0, equals), word.substr(equals + 1)), "");
            }
        // Copied after the setup, so a refusal is compared with the options the row had prepared
        // and not with the defaults.
        BarPictureOptions before = o;
        const std::string reason = Set(o, c.name, c.value);
        if (c.expected.rfind("refused ", 0) == 0) {
            // 8 is the length of "refused ", and the 6 below that of "{name}". The placeholder
            // stands for the option as this row spells it, so rows with different spellings can
            // share a sentence.
            std::string sentence = c.expected.substr(8);
            const size_t at = sentence.find("{name}");
            if (at != std::string::npos) sentence.replace(at, 6, c.name);
            EXPECT_EQ(reason, sentence);
            // Comparing the whole structure also covers what Field cannot read, such as lpszFace.
            EXPECT_EQ(std::memcmp(&o, &before, sizeof o), 0) << "the options changed";
            continue;
        }
        ASSERT_EQ(c.expected.rfind("ok", 0), 0u) << c.expected;
        EXPECT_EQ(reason, "");
        // For "ok nHeight=300" the text after "ok" starts with a space, so Split gives an empty
        // piece and then the pair; the empty one is skipped. A bare "ok" gives no pairs and checks
        // only that the value was accepted.
        for (const std::string &pair : Split(c.expected.substr(2), ' ')) {
            if (pair.empty()) continue;
            const size_t equals = pair.find('=');
            const std::string field = pair.substr(0, equals);
            // Base 0 lets the table write colours and flags as 0x numbers beside decimal ones; a
            // leading 0 alone would be read as octal.
            const int64_t want = std::stoll(pair.substr(equals + 1), nullptr, 0);
            EXPECT_EQ(Field(o, field), want) << field;
        }
    }
}

TEST(PictureWords, NamesInAnySpellingAndTheSentenceNamesTheOneGiven) {
    for (const char *name : {"font-height", "--font-height", "font_height", "fontHeight",
                             "FONT-HEIGHT", "text-height", "textHeight"}) {
        BarPictureOptions o;
        BarPictureDefaults(&o);
        EXPECT_EQ(Set(o, name, "3mm"), "") << name;
        EXPECT_EQ(o.nTextHeight, 300) << name;
        // The second call finds the height already set and must still refuse, quoting the name
        // exactly as given, dashes and capitals included.
        EXPECT_EQ(Set(o, name, "0"), std::string(name) + " must be greater than 0, not \"0\"");
    }
    // The units differ by field: 0.1mm of bar reduction is 100, in micrometres, while 3mm of text
    // height above is 300, in hundredths of a millimetre. Colours keep red in the lowest byte, so
    // #102030 becomes 0x302010 under a top byte of 0xFF.
    const struct {
        const char *name, *value, *field;
        int64_t set;
    } aliases[] = {
        {"bwr", "0.1mm", "nBarReduction", 100},
        {"bar_reduction", "0.1mm", "nBarReduction", 100},
        {"barReduction", "0.1mm", "nBarReduction", 100},
        {"colour", "#102030", "dwForeground", 0xFF302010},
        {"foreground", "#102030", "dwForeground", 0xFF302010},
        {"quietZone", "7", "nQuietRight", 7},
    };
    for (const auto &a : aliases) {
        BarPictureOptions o;
        BarPictureDefaults(&o);
        EXPECT_EQ(Set(o, a.name, a.value), "") << a.name;
        EXPECT_EQ(Field(o, a.field), a.set) << a.name;
    }
    BarPictureOptions o;
    BarPictureDefaults(&o);
    EXPECT_EQ(Set(o, "--rotate", "90"), "no picture option is called \"--rotate\"");
    EXPECT_EQ(Set(o, "", "90"), "no picture option is called \"\"");
}

// Words of two options that cannot stand together, in either order.
TEST(PictureWords, ASizeExcludesAnXdimAndAHeight) {
    const struct {
        const char *first, *firstValue, *second, *secondValue, *reason;
    } cases[] = {
        {"size", "50x20mm", "xdim", "0.5mm", "give xdim or size, not both"},
        {"xdim", "0.5mm", "size", "50x20mm", "give xdim or size, not both"},
        {"size", "50x20mm", "height", "10mm", "size gives the height already; leave out height"},
        {"height", "10mm", "size", "50x20mm", "size gives the height already; leave out height"},
    };
    for (const auto &c : cases) {
        BarPictureOptions o;
        BarPictureDefaults(&o);
        // The first option has to be accepted alone, or the refusal after it would say nothing
        // about the pair.
        ASSERT_EQ(Set(o, c.first, c.firstValue), "");
        EXPECT_EQ(Set(o, c.second, c.secondValue), c.reason) << c.first << " then " << c.second;
    }
}

// With BAR_PICTURE_PIXELS the fields are whole pixels: physical lengths at
// the resolution, px as they are.
TEST(PictureWords, PixelOptionsTakeWholePixels) {
    BarPictureOptions o;
    BarPictureDefaults(&o);
    o.dwFlags = BAR_PICTURE_PIXELS;
    // The resolution goes in before any physical length, because a length is turned into pixels
    // when it is set, with the resolution held at that moment.
    ASSERT_EQ(Set(o, "dpi", "600"), "");
    EXPECT_EQ(Set(o, "format", "svg"), "");
    EXPECT_EQ(o.dwFlags, BAR_PICTURE_PIXELS) << "svg in pixels is not exact";
    EXPECT_EQ(Set(o, "xdim", "2px"), "");
    EXPECT_EQ(o.nModuleWidth, 2);
    // 1 mm at 600 dpi: 23.6 pixels.
    EXPECT_EQ(Set(o, "height", "1mm"), "");
    EXPECT_EQ(o.nHeight, 24);
    // Starting again from the defaults drops the module width and height set above, which a size
    // would be refused beside.
    BarPictureDefaults(&o);
    o.dwFlags = BAR_PICTURE_PIXELS;
    o.nResolution = 600;
    EXPECT_EQ(Set(o, "size", "601x33px"), "");
    EXPECT_EQ(o.cxSize, 601);
    EXPECT_EQ(o.cySize, 33);
    // Half a pixel at 600 dpi is 25.4 / 1200 = 0.02117 mm, the smallest length that rounds up to a
    // pixel; the sentence gives it as 0.0212mm.
    EXPECT_EQ(Set(o, "font-height", "0.4px"),
              "font-height 0.4px rounds to 0 pixels at 600 dpi; give at least 0.0212mm (half a "
              "pixel)");
}

// A PNG at 10000 dpi: 0.004 mm is 1.6 pixels but no hundredth of a
// millimetre, the unit its options hold a height in (the program, which
// gives a PNG in pixels, takes it).
TEST(PictureWords, ALengthOnTheGridStillNeedsAUnitOfItsField) {
    BarPictureOptions o;
    BarPictureDefaults(&o);
    ASSERT_EQ(Set(o, "dpi", "10000"), "");
    EXPECT_EQ(Set(o, "height", "0.004mm"),
              "height 0.004mm rounds to 0 hundredths of a millimetre, the unit the options hold it "
              "in; give at least 0.005mm");
    // The refused call left the resolution at 10000, so only the unit changes here: 0.004 * 10000
    // / 25.4 = 1.57 pixels, stored as 2, where 0.4 hundredths had rounded to 0.
    o.dwFlags = BAR_PICTURE_PIXELS;
    EXPECT_EQ(Set(o, "height", "0.004mm"), "");
    EXPECT_EQ(o.nHeight, 2);
}

TEST(PictureWords, RefusalsLeaveTheOptionsAndFillTheBufferAsAsked) {
    BarPictureOptions o;
    BarPictureDefaults(&o);
    const BarPictureOptions before = o;
    char small[8];
    // Filled without a terminator, so the one EXPECT_STREQ relies on must come from the call:
    // seven characters of the sentence and the null in eight bytes.
    std::memset(small, 'x', sizeof small);
    EXPECT_EQ(BarPictureSet(&o, "dpi", "5", small, sizeof small), BAR_ERR_OPTIONS);
    EXPECT_STREQ(small, "dpi tak");
    EXPECT_EQ(std::memcmp(&o, &before, sizeof o), 0);
    // A caller that wants no sentence may pass a null buffer of size 0 and still gets the result
    // code.
    EXPECT_EQ(BarPictureSet(&o, "dpi", "5", nullptr, 0), BAR_ERR_OPTIONS);
    char one[1] = {'x'};
    EXPECT_EQ(BarPictureSet(&o, "dpi", "600", one, 1), BAR_OK);
    EXPECT_EQ(one[0], '\0');
    char reason[128];
    EXPECT_EQ(BarPictureSet(nullptr, "dpi", "600", reason, sizeof reason), BAR_ERR_OPTIONS);
    EXPECT_STREQ(reason, "no options were given");
    EXPECT_EQ(BarPictureSet(&o, nullptr, "600", reason, sizeof reason), BAR_ERR_OPTIONS);
    EXPECT_STREQ(reason, "no option name was given");
    EXPECT_EQ(BarPictureSet(&o, "dpi", nullptr, reason, sizeof reason), BAR_ERR_OPTIONS);
    EXPECT_STREQ(reason, "dpi was given no value");
}

TEST(PictureWords, AnEarlierVersionOfTheOptionsTakesOnlyItsOwnFields) {
    BarPictureOptions o;
    BarPictureDefaults(&o);
    // dwStructSize tells the library which fields the caller's structure has. A module width lies
    // within the first version's size and a bar reduction beyond it, so only the second is
    // refused.
    o.dwStructSize = BAR_PICTURE_OPTIONS_SIZE_1;
    EXPECT_EQ(Set(o, "xdim", "0.5mm"), "");
    EXPECT_EQ(Set(o, "bwr", "0.05mm"), "bwr is not in options of an earlier version (" +
                                           std::to_string(BAR_PICTURE_OPTIONS_SIZE_1) + " bytes)");
    // A size that matches no version is refused even for xdim, which was accepted just above.
    o.dwStructSize = 12;
    EXPECT_EQ(Set(o, "xdim", "0.5mm"),
              "the options' dwStructSize is 12, none of the three versions' sizes; fill them with "
              "BarPictureDefaults first");
}

TEST(PictureWords, AFaceIsTheValueItselfAndNoneIsNull) {
    BarPictureOptions o;
    BarPictureDefaults(&o);
    const char *face = "Liberation Sans";
    ASSERT_EQ(BarPictureSet(&o, "font", face, nullptr, 0), BAR_OK);
    // EXPECT_EQ on two char pointers compares addresses: the options hold the caller's own pointer
    // and no copy, so the text must live as long as the options are used.
    EXPECT_EQ(o.lpszFace, face);
    ASSERT_EQ(BarPictureSet(&o, "font", "", nullptr, 0), BAR_OK);
    EXPECT_EQ(o.lpszFace, nullptr);
}

std::string Warning(const BarPictureOptions &o) {
    char text[256];
    const int length = BarPictureWarning(&o, text, sizeof text);
    // Holds only while the sentence fits the 256 bytes, because the function returns the full
    // length even when it cuts the text.
    EXPECT_EQ(length, static_cast<int>(std::strlen(text)));
    return text;
}

TEST(PictureWords, TheModuleWarningOfAPng) {
    const struct {
        int micrometres, dpi;
        uint32_t format;
        const char *warning;  // worked by hand: pixels = round(mm * dpi / 25.4)
    } cases[] = {
        {330, 203, BAR_PICTURE_PNG,
         "a 0.33 mm module is 3 pixels at 203 dpi, 0.375 mm (+13.7 %); exact here: 0.250 mm (2 "
         "px) or 0.375 mm (3 px)"},
        {100, 300, BAR_PICTURE_PNG,
         "a 0.1 mm module is 1 pixel at 300 dpi, 0.085 mm (-15.3 %); exact here: 0.085 mm (1 px) "
         "or 0.169 mm (2 px)"},
        // Less than half a pixel is drawn as one.
        {20, 300, BAR_PICTURE_PNG,
         "a 0.02 mm module is 1 pixel at 300 dpi, 0.085 mm (+323.3 %); exact here: 0.085 mm (1 "
         "px)"},
        // 3.9 pixels drawn as 4: 2.6 % off.
        {330, 300, BAR_PICTURE_PNG, ""},
        {330, 203, BAR_PICTURE_SVG, ""},
    };
    // The first case traced: 0.33 * 203 / 25.4 = 2.64, drawn as 3 pixels; 3 * 25.4 / 203 = 0.3754
    // mm, which is 13.7 % over 0.33.
    for (const auto &c : cases) {
        BarPictureOptions o;
        BarPictureDefaults(&o);
        o.nModuleWidth = c.micrometres;
        o.nResolution = c.dpi;
        o.dwFormat = c.format;
        EXPECT_EQ(Warning(o), c.warning) << c.micrometres << " at " << c.dpi;
    }
    BarPictureOptions o;
    BarPictureDefaults(&o);
    o.nResolution = 203;
    o.cxSize = 5000;
    o.cySize = 2000;
    EXPECT_EQ(Warning(o), "") << "a size gives the module";
    // The size is cleared so that the pixel flag alone has to silence the warning.
    o.cxSize = o.cySize = 0;
    o.dwFlags = BAR_PICTURE_PIXELS;
    EXPECT_EQ(Warning(o), "") << "pixels are as given";
    char cut[5];
    // With size and flag both gone the default module of 0.33 mm is warned of again, this time
    // into a buffer of five bytes. The result is the length of the whole sentence, as with
    // snprintf, so a caller can tell that it was cut.
    o.dwFlags = 0;
    EXPECT_EQ(BarPictureWarning(&o, cut, sizeof cut),
              static_cast<int>(std::strlen("a 0.33 mm module is 3 pixels at 203 dpi, "
                                           "0.375 mm (+13.7 %); exact here: 0.250 "
                                           "mm (2 px) or 0.375 mm (3 px)")));
    EXPECT_STREQ(cut, "a 0.");
    // The buffer still holds "a 0." from the call before, so this also shows that null options
    // clear it.
    EXPECT_EQ(BarPictureWarning(nullptr, cut, sizeof cut), 0);
    EXPECT_STREQ(cut, "");
}

TEST(PictureWords, InksOfRgbAndTheLikenessOfInks) {
    const struct {
        uint32_t rgb, inks;
    } ofRgb[] = {
        {0x000000, BAR_CMYK(0, 0, 0, 255)},    {0xFFFFFF, BAR_CMYK(0, 0, 0, 0)},
        {0x0000FF, BAR_CMYK(0, 255, 255, 0)},   // red
        {0xFF00FFFF, BAR_CMYK(0, 0, 255, 0)},   // yellow, its opacity ignored
        {0x808080, BAR_CMYK(0, 0, 0, 127)},     // grey: black only
        {0xA1470D, BAR_CMYK(234, 143, 0, 94)},  // #0d47a1
    };
    // The last case traced: 0xA1470D has red 13, green 71 and blue 161. Black is 255 - 161 = 94,
    // cyan (161 - 13) * 255 / 161 = 234.4, magenta (161 - 71) * 255 / 161 = 142.5, rounded to 143,
    // and yellow 0.
    for (const auto &c : ofRgb) EXPECT_EQ(BarInksOfRgb(c.rgb), c.inks) << std::hex << c.rgb;
    const struct {
        uint32_t inks, rgb;
    } ofInks[] = {
        {BAR_CMYK(0, 0, 0, 255), 0x000000},
        {BAR_CMYK(0, 0, 0, 0), 0xFFFFFF},
        {BAR_CMYK(255, 0, 0, 0), 0xFFFF00},  // cyan
        // (255 - 128) (255 - 128) / 255 = 63.25, and 127 for the others.
        {BAR_CMYK(128, 0, 0, 128), 0x7F7F3F},
    };
    // Red is the lowest byte here too: full cyan takes away red alone and leaves 0xFFFF00, and the
    // 63.25 of the mixed case is the final 0x3F.
    for (const auto &c : ofInks) EXPECT_EQ(BarRgbOfInks(c.inks), c.rgb) << std::hex << c.inks;
}

}  // namespace
