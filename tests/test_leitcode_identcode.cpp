// Leitcode and Identcode.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "api/registry.h"
#include "engine/context.h"
#include "quillmark.h"
#include "support/recording_dc.h"
#include "support/working_copy.h"
#include "symbologies/leitcode_identcode.h"

namespace {

using qmtest::AfterAppendCheck;
using qmtest::Call;

TEST(Leitcode, CheckWantsThirteenDigitsOrFourteenWithTheirCheckDigit) {
    struct Case {
        const char *text;
        int addCheck;
        int expected;
    };
    const Case cases[] = {
        {"21348.075.016.40", 1, 1},   {"2134807501640", 1, 1},
        {"21348 075 016 40", 1, 1},   {"2.1.3 4 8..075016 40 ", 1, 1},  // separators anywhere
        {"21348075016401", 0, 1},                                // weighted sum 239: check digit 1
        {"21348.075.016.40 1", 0, 1}, {"21348075016402", 0, 0},  // wrong check digit
        {"2134807501640", 0, 0},   // 13 digits without the check digit
        {"21348075016401", 1, 0},  // 14 digits when one is still to come
        {"213480750164", 1, 0},       {"213480750164011", 0, 0},
        {"21348-075-016-40", 1, 0},  // only '.' and ' ' separate
        {"2134807501640a", 0, 0},     {"", 1, 0},
        {"0000000000000", 1, 1},  // all zeros: check digit 0
        {"00000000000000", 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " add " + std::to_string(c.addCheck));
        EXPECT_EQ(LeitcodeCheck(c.text, BAR_LEITCODE, c.addCheck), c.expected);
    }
    EXPECT_EQ(LeitcodeCheck(nullptr, BAR_LEITCODE, 0), 0);
    // Any number of digits beyond the count is refused without overrun.
    const std::string many(1000, '1');
    EXPECT_EQ(LeitcodeCheck(many.c_str(), BAR_LEITCODE, 0), 0);
    const std::string spaced = "2134807501640" + std::string(1000, ' ');
    EXPECT_EQ(LeitcodeCheck(spaced.c_str(), BAR_LEITCODE, 1), 1);
}

TEST(Identcode, CheckWantsElevenDigitsOrTwelveWithTheirCheckDigit) {
    struct Case {
        const char *text;
        int addCheck;
        int expected;
    };
    const Case cases[] = {
        {"56.310 243.031", 1, 1},  // weighted sum 187: check digit 3
        {"56310243031", 1, 1},    {"563102430313", 0, 1}, {"56.310 243.031 3", 0, 1},
        {"563102430314", 0, 0},   {"56310243031", 0, 0},  {"5631024303", 1, 0},
        {"56,310 243,031", 1, 0}, {"00000000000", 1, 1},  {"000000000000", 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " add " + std::to_string(c.addCheck));
        EXPECT_EQ(IdentcodeCheck(c.text, BAR_IDENTCODE, c.addCheck), c.expected);
    }
    EXPECT_EQ(IdentcodeCheck(nullptr, BAR_IDENTCODE, 0), 0);
}

TEST(LeitcodeIdentcode, AppendCheck) {
    // Leitcode loses its separators, Identcode keeps them and adds a blank.
    EXPECT_EQ(AfterAppendCheck(LeitcodeAppendCheck, "21348.075.016.40"), "21348075016401");
    EXPECT_EQ(AfterAppendCheck(LeitcodeAppendCheck, "21348 075 016 40"), "21348075016401");
    EXPECT_EQ(AfterAppendCheck(IdentcodeAppendCheck, "56.310 243.031"), "56.310 243.031 3");
    EXPECT_EQ(AfterAppendCheck(IdentcodeAppendCheck, "56310243031"), "56310243031 3");
    EXPECT_EQ(AfterAppendCheck(LeitcodeAppendCheck, "0000000000000"), "00000000000000");
    EXPECT_EQ(PostalCheckDigit("2.1 3", 2), '3');  // 4 x 2 + 9 x 1 = 17
    char text[] = " 1.2 3. ";
    PostalStrip(text, text);
    EXPECT_STREQ(text, "123");
}

struct Line {
    std::string text;
    int x, y;
};

std::vector<Line> Lines(const qmtest::RecordingDC &rec) {
    std::vector<Line> out;
    for (const Call &call : rec.Of(Call::kTextOut)) out.push_back({call.text, call.a, call.b});
    return out;
}

// The grouped line sits centred on the bottom edge, bottom-centre aligned
// and the alignment restored; the bars end above it. Rectangle 270 long:
// Leitcode is 135 modules, so 2 units a module and the centre at 134.
TEST(LeitcodeIdentcode, GroupedLineUnderTheBars) {
    struct Case {
        const char *text;
        DWORD mask;
        int addCheck;
        const char *line;
        int centre;
    };
    const Case cases[] = {
        {"21348.075.016.40", BAR_LEITCODE, 1, "21348.075.016.40 1", 134},
        {"2134807501640", BAR_LEITCODE, 1, "21348.075.016.40 1", 134},
        {"21348 075 016 40 1", BAR_LEITCODE, 0, "21348.075.016.40 1", 134},
        // Identcode is 117 modules: still 2 units a module, centre at 116.
        {"56.310 243.031", BAR_IDENTCODE, 1, "56.310 243.031 3", 116},
        {"56310243031", BAR_IDENTCODE, 1, "56.310 243.031 3", 116},
        {"563 102 430 313", BAR_IDENTCODE, 0, "56.310 243.031 3", 116},
        {"5.6310243031", BAR_IDENTCODE, 1, "5.6310243031 3", 116},  // the caller's own grouping
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        qmtest::Drawing drawing = qmtest::Draw(c.text, c.mask, 270, 60, c.addCheck);
        ASSERT_EQ(drawing.result, 1);
        const auto lines = Lines(drawing.rec);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].text, c.line);
        EXPECT_EQ(lines[0].x, c.centre);
        EXPECT_EQ(lines[0].y, 60);
        const auto aligns = drawing.rec.Of(Call::kSetTextAlign);
        ASSERT_EQ(aligns.size(), 2u);
        EXPECT_EQ(aligns[0].a, 14);
        EXPECT_EQ(aligns[1].a, 0x18);  // what was in force before
        for (const qmtest::Rect &bar : drawing.rec.Bars()) {
            EXPECT_EQ(bar.top, 0);
            EXPECT_EQ(bar.bottom, 50);  // text height 10
        }
    }
}

// With the generic line asked for, it goes at the bottom, the grouped line
// directly above it and the bars above both.
TEST(LeitcodeIdentcode, TwoLinesWhenTheCallerAsksForText) {
    qmtest::Drawing drawing =
        qmtest::Draw("56.310 243.031", BAR_IDENTCODE, 270, 60, 1, BAR_TEXT_BELOW);
    ASSERT_EQ(drawing.result, 1);
    const auto lines = Lines(drawing.rec);
    ASSERT_FALSE(lines.empty());
    std::string generic;
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        EXPECT_EQ(lines[i].y, 59);  // one unit inside the bottom edge
        generic += lines[i].text;
    }
    EXPECT_EQ(generic, "56.310 243.031");
    EXPECT_EQ(lines.back().text, "56.310 243.031 3");
    EXPECT_EQ(lines.back().y, 50);
    for (const qmtest::Rect &bar : drawing.rec.Bars()) EXPECT_EQ(bar.bottom, 40);
}

// Without room for bars above the line the symbol is not drawn, rather
// than drawn with bars turned upside down over the text.
TEST(LeitcodeIdentcode, NoRoomForBarsDrawsNothing) {
    for (int height : {0, 5, 13}) {
        SCOPED_TRACE(height);
        qmtest::Drawing drawing = qmtest::Draw("2134807501640", BAR_LEITCODE, 270, height, 1);
        EXPECT_EQ(drawing.result, 0);
        EXPECT_TRUE(drawing.rec.Bars().empty());
        EXPECT_TRUE(drawing.rec.Of(Call::kTextOut).empty());
    }
    EXPECT_EQ(qmtest::Draw("2134807501640", BAR_LEITCODE, 270, 14, 1).result, 1);
}

// Registry order decides between rows that accept the same text.
TEST(LeitcodeIdentcode, TypeDetection) {
    const DWORD both = BAR_IDENTCODE | BAR_LEITCODE;
    EXPECT_EQ(BarCodeType("21348.075.016.40", both, 1), BAR_LEITCODE);
    EXPECT_EQ(BarCodeType("56.310 243.031", both, 1), BAR_IDENTCODE);
    EXPECT_EQ(BarCodeType("56.310 243.031", both, 0), 0u);
    // Plain 2 of 5 interleaved comes first.
    EXPECT_EQ(BarCodeType("21348075016401", both | BAR_2OF5_INTERLEAVED, 0), BAR_2OF5_INTERLEAVED);
}

}  // namespace
