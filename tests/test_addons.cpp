// The two- and five-digit add-ons, alone and in the composite symbols.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/context.h"
#include "quillmark.h"
#include "support/bare_context.h"
#include "support/composite_types.h"
#include "support/parameter_block.h"
#include "support/recording_dc.h"
#include "symbologies/addons.h"

namespace {

using qmtest::Call;
using qmtest::RecordingDC;
using qmtest::SymbolModules;
using qmtest::SymbolWidth;
using namespace qmtest::composite;

constexpr int kHeight = 100;
constexpr int kTextHeight = 10;  // what RecordingDC reports

struct Drawn {
    int result;
    RecordingDC rec;
};

// One unit per module over the given width, with both text positions.
Drawn DrawComposite(const char *text, DWORD mask, int width, int textPos, int addonTextPos) {
    Drawn d{0, RecordingDC{}};
    BarParams params = qmtest::ParamsFor(text, mask);
    params.nTextPos = textPos;
    params.nAddonTextPos = addonTextPos;
    const RECT rect{0, 0, width, kHeight};
    d.result = BarToBarDC(d.rec.dc(), &rect, &params);
    return d;
}

// Number set A digits have an odd count of bar modules, set B an even one
// (ISO/IEC 15420), so the sets show in the bars themselves.
TEST(Addons, ParityFollowsTheChecksumOrValue) {
    struct Case {
        const char *text;
        const char *sets;
    };
    const Case cases[] = {
        {"52495", "BABAA"},  // checksum 1
        {"00006", "ABAAB"},  // checksum 8
        {"00003", "AABAB"},  // checksum 9
        {"00000", "BBAAA"},  // checksum 0
        {"00", "AA"},       {"12", "AA"}, {"01", "AB"}, {"34", "BA"}, {"03", "BB"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const size_t n = std::strlen(c.text);
        const std::string modules = SymbolModules(c.text, n == 5 ? BAR_EAN5 : BAR_EAN2);
        ASSERT_EQ(modules.substr(0, 4), "1011");
        std::string sets;
        for (size_t i = 0; i < n; ++i) {
            const std::string digit = modules.substr(4 + 9 * i, 7);
            const auto bars = std::count(digit.begin(), digit.end(), '1');
            sets += bars % 2 == 1 ? 'A' : 'B';
            if (i + 1 < n) {
                EXPECT_EQ(modules.substr(11 + 9 * i, 2), "01");
            }
        }
        EXPECT_EQ(sets, c.sets);
    }
    EXPECT_EQ(Ean5Checksum("52495"), 1);  // 3 * (5 + 4 + 5) + 9 * (2 + 9) = 141
    EXPECT_EQ(Ean5Checksum("00006"), 8);
    EXPECT_EQ(Ean5Checksum("00003"), 9);
    EXPECT_EQ(Ean2Value("34"), 2);
    EXPECT_EQ(Ean2Value("99"), 3);
}

TEST(Addons, ChecksWantExactlyTwoOrFiveDigits) {
    const std::string longDigits(300, '5');
    struct Case {
        const char *text;
        int ean5, ean2;
    };
    const Case cases[] = {
        {"52495", 1, 0},
        {"12", 0, 1},
        {"5249", 0, 0},
        {"524950", 0, 0},
        {"1", 0, 0},
        {"", 0, 0},
        {"5249a", 0, 0},
        {"1 ", 0, 0},
        {"\xB2\xB3", 0, 0},
        {"+12", 0, 0},
        {longDigits.c_str(), 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.text).substr(0, 10));
        for (int add : {0, 1}) {
            EXPECT_EQ(Ean5Check(c.text, BAR_EAN5, add), c.ean5);
            EXPECT_EQ(Ean2Check(c.text, BAR_EAN2, add), c.ean2);
        }
    }
    EXPECT_EQ(Ean5Check(nullptr, BAR_EAN5, 0), 0);
}

TEST(Addons, SplitAtTheFirstBlankOrPlus) {
    struct Case {
        const char *text;
        int result;
        const char *mainPart, *addonPart;
    };
    const Case cases[] = {
        {"4006381333931+52495", 1, "4006381333931", "52495"},
        {"4006381333931 52495", 1, "4006381333931", "52495"},
        {"01234565+12", 1, "01234565", "12"},
        {"12+34 56", 1, "12", "34 56"},  // later separators stay in the add-on
        {"+", 1, "", ""},
        {"4006381333931", 0, nullptr, nullptr},
        {"", 0, nullptr, nullptr},
        {"4006381333931 +52495", 0, nullptr, nullptr},  // 20 characters
        {"4006381333931+52495+", 0, nullptr, nullptr},
        {"0123456789012345678+", 0, nullptr, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        char mainPart[kCompositePartSize] = "x";
        char addonPart[kCompositePartSize] = "x";
        ASSERT_EQ(CompositeSplit(c.text, mainPart, addonPart), c.result);
        if (c.result == 0) continue;
        EXPECT_STREQ(mainPart, c.mainPart);
        EXPECT_STREQ(addonPart, c.addonPart);
    }
    // The longest texts that split fill the parts exactly.
    char mainPart[kCompositePartSize];
    char addonPart[kCompositePartSize];
    EXPECT_EQ(CompositeSplit("123456789012345678+", mainPart, addonPart), 1);
    EXPECT_STREQ(mainPart, "123456789012345678");
    EXPECT_EQ(CompositeSplit("+123456789012345678", mainPart, addonPart), 1);
    EXPECT_STREQ(addonPart, "123456789012345678");
    EXPECT_EQ(CompositeSplit(nullptr, mainPart, addonPart), 0);
}

// Check digits from the published examples of the main symbols.
TEST(Addons, CompositeCheckAsksTheRegistryAboutEachPart) {
    struct Case {
        const char *text;
        DWORD type;
        int addCheck;
        int expected;
    };
    const Case cases[] = {
        {"4006381333931+52495", kEan13Ean5, 0, 1},
        {"4006381333931 52495", kEan13Ean5, 0, 1},
        {"4006381333931+95", kEan13Ean2, 0, 1},
        {"4006381333931+95", kEan13Ean5, 0, 0},
        {"4006381333931+52495", kEan13Ean2, 0, 0},
        {"400638133393+52495", kEan13Ean5, 1, 1},
        {"400638133393+52495", kEan13Ean5, 0, 0},
        {"4006381333932+52495", kEan13Ean5, 1, 0},  // wrong check digit
        {"036000291452+52495", kUpcAEan5, 0, 1},
        {"036000291452 12", kUpcAEan2, 0, 1},
        {"96385074+12", kEan8Ean2, 0, 1},
        {"9638507+52495", kEan8Ean5, 1, 1},
        {"01234565+12", kUpcEEan2, 0, 1},
        {"01234565+52495", kUpcEEan5, 0, 1},
        {"0-8044-2957-X+52495", kIsbnEan5, 0, 1},
        {"080442957X 52495", kIsbnEan5, 0, 1},
        {"0-8044-2957-X+5249", kIsbnEan5, 0, 0},
        {"4006381333931+5249a", kEan13Ean5, 0, 0},
        {"4006381333931+524+5", kEan13Ean5, 0, 0},  // the add-on part is split again
        {"4006381333931++52495", kEan13Ean5, 0, 0},
        {"+52495", kEan13Ean5, 1, 0},
        {"4006381333931+", kEan13Ean5, 1, 0},
        {"52495+4006381333931", kEan13Ean5, 0, 0},  // parts the wrong way round
        {"4006381333931 +52495", kEan13Ean5, 0, 0},
        {"4006381333931+52495+", kEan13Ean5, 0, 0},
        {"4006381333931\xA0"
         "52495",
         kEan13Ean5, 0, 0},  // no-break space is no separator
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " type " + std::to_string(c.type));
        EXPECT_EQ(CompositeCheck(c.text, c.type, c.addCheck), c.expected);
        EXPECT_EQ(BarCodeType(c.text, c.type, c.addCheck), c.expected != 0 ? c.type : 0u);
    }
    const std::string longText = std::string(300, '1') + "+12";
    EXPECT_EQ(CompositeCheck(longText.c_str(), kEan13Ean2, 1), 0);
    EXPECT_EQ(CompositeCheck(nullptr, kEan13Ean2, 1), 0);
}

// With every type allowed, the first composite row in registry order wins.
TEST(Addons, DetectionAcrossTheRetailRows) {
    // Earlier rows of other families (Code 39 takes digits, '-' and '+')
    // would win with every bit allowed; the retail rows alone decide here.
    constexpr DWORD kRetail =
        BAR_EAN13 | BAR_EAN8 | BAR_EAN5 | BAR_EAN2 | BAR_UPCA | BAR_UPCE | BAR_ISBN;
    EXPECT_EQ(BarCodeType("4006381333931+52495", kRetail, 0), kEan13Ean5);
    EXPECT_EQ(BarCodeType("01234565+12", kRetail, 0), kEan8Ean2);
    EXPECT_EQ(BarCodeType("01234505+12", kRetail, 0), kUpcEEan2);
    EXPECT_EQ(BarCodeType("0-8044-2957-X 52495", kRetail, 0), kIsbnEan5);
    EXPECT_EQ(BarCodeType("0-8044-2957-X 52", kRetail, 0), 0u);  // no ISBN with EAN-2
    EXPECT_EQ(BarCodeType("52495", BAR_EAN5 | BAR_EAN2, 0), BAR_EAN5);
    EXPECT_EQ(BarCodeType("4006381333931", kEan13Ean5, 0), BAR_EAN13);
}

// Main symbol, the 10-module gap counted from the end of its width, then
// the add-on: each part equal to the same symbol drawn alone.
// The add-on stands 10 modules behind the main symbol's end guard. Widths
// from the symbols' published sizes: EAN-13 and UPC-A 95 modules with an
// 11-module left margin for the leading digit, EAN-8 67, UPC-E 51 with the
// same margin; the add-ons 47 (EAN-5) and 22 (EAN-2, with its two closing
// modules); UPC's right margin, which holds the check digit's character,
// is the gap itself.
TEST(Addons, CompositeIsMainSymbolGapAndAddon) {
    struct Case {
        const char *text;
        DWORD type;
        const char *mainText;
        DWORD mainType;
        const char *addonText;
        int width;
        int mainEnd;  // the module after the main symbol's end guard
    };
    const Case cases[] = {
        {"4006381333931+52495", kEan13Ean5, "4006381333931", BAR_EAN13, "52495", 163, 106},
        {"4006381333931+95", kEan13Ean2, "4006381333931", BAR_EAN13, "95", 138, 106},
        {"036000291452+52495", kUpcAEan5, "036000291452", BAR_UPCA, "52495", 163, 106},
        {"036000291452+12", kUpcAEan2, "036000291452", BAR_UPCA, "12", 138, 106},
        {"96385074+52495", kEan8Ean5, "96385074", BAR_EAN8, "52495", 124, 67},
        {"96385074 12", kEan8Ean2, "96385074", BAR_EAN8, "12", 99, 67},
        {"01234565+52495", kUpcEEan5, "01234565", BAR_UPCE, "52495", 119, 62},
        {"01234565+12", kUpcEEan2, "01234565", BAR_UPCE, "12", 94, 62},
        {"0-8044-2957-X+52495", kIsbnEan5, "0-8044-2957-X", BAR_ISBN, "52495", 163, 106},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SymbolWidth(c.text, c.type), c.width);
        const std::string whole = SymbolModules(c.text, c.type);
        const std::string mainPart = SymbolModules(c.mainText, c.mainType);
        const std::string addon = SymbolModules(c.addonText, BAR_EAN5 | BAR_EAN2);
        ASSERT_EQ(whole.size(), static_cast<size_t>(c.mainEnd) + 10 + addon.size());
        ASSERT_EQ(mainPart.find_last_of('1') + 1, static_cast<size_t>(c.mainEnd));
        EXPECT_EQ(whole.substr(0, c.mainEnd), mainPart.substr(0, c.mainEnd));
        EXPECT_EQ(whole.substr(c.mainEnd, 10), std::string(10, '0'));
        EXPECT_EQ(whole.substr(c.mainEnd + 10), addon);
    }
    // UPC-E: its end guard, 10 modules of gap, the add-on's start.
    const std::string upcE = SymbolModules("01234565+12", kUpcEEan2);
    EXPECT_EQ(upcE.substr(56, 6), "010101");
    EXPECT_EQ(upcE.substr(62, 10), std::string(10, '0'));
    EXPECT_EQ(upcE.substr(72, 4), "1011");
    // With the check digit added the main part is the full symbol.
    EXPECT_EQ(SymbolModules("400638133393+52495", kEan13Ean5, 1),
              SymbolModules("4006381333931+52495", kEan13Ean5));
}

// Behind UPC-A and UPC-E the check digit's character keeps its place to
// the right of the main symbol: in the gap, clear of the add-on.
TEST(Addons, UpcCheckDigitStandsInTheGap) {
    struct Case {
        const char *text;
        DWORD type;
        int width, mainEnd;
        char check;
    };
    const Case cases[] = {
        {"036000291452+52495", kUpcAEan5, 163, 106, '2'},
        {"036000291452+12", kUpcAEan2, 138, 106, '2'},
        {"01234565+52495", kUpcEEan5, 119, 62, '5'},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const Drawn d = DrawComposite(c.text, c.type, c.width, BAR_TEXT_BELOW, BAR_TEXT_ABOVE);
        ASSERT_EQ(d.result, 1);
        const auto texts = d.rec.Of(Call::kTextOut);
        const size_t mainDigits = c.type == kUpcEEan5 ? 8 : 12;
        ASSERT_GT(texts.size(), mainDigits);
        const Call &check = texts[mainDigits - 1];
        EXPECT_EQ(check.text, std::string(1, c.check));
        EXPECT_GE(check.a, c.mainEnd + 3);
        EXPECT_LE(check.a, c.mainEnd + 7);
        for (size_t i = mainDigits; i < texts.size(); ++i) EXPECT_GE(texts[i].a, c.mainEnd + 10);
    }
}

// Defaults: main digits below, add-on digits above at the generic spacing
// over the add-on's own span, the add-on's bars below them to the bottom.
TEST(Addons, AddonTextAndBarHeights) {
    struct Case {
        int addonTextPos;       // as the caller gives it; 0 is the default, above
        int align;              // of the add-on's digits, 0 when none are drawn
        int textY;              // across position of the add-on's digits
        int barTop, barBottom;  // of the add-on's bars
    };
    const Case cases[] = {
        {0, 6, 0, kTextHeight, kHeight},
        {BAR_TEXT_ABOVE, 6, 0, kTextHeight, kHeight},
        {BAR_TEXT_BELOW, 14, kHeight - 1, 0, kHeight - kTextHeight},
        {BAR_TEXT_NONE, 0, 0, 0, kHeight},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.addonTextPos);
        const Drawn d =
            DrawComposite("4006381333931+52495", kEan13Ean5, 163, BAR_TEXT_DEFAULT, c.addonTextPos);
        ASSERT_EQ(d.result, 1);
        std::vector<Call> addonTexts;
        for (const Call &call : d.rec.Of(Call::kTextOut)) {
            if (call.a >= 116) addonTexts.push_back(call);
        }
        if (c.align == 0) {
            EXPECT_TRUE(addonTexts.empty());
        } else {
            // Span 47 from module 116: slots start at i * 47 / 5, half a slot in.
            const int expected[] = {120, 129, 138, 148, 157};
            ASSERT_EQ(addonTexts.size(), 5u);
            for (size_t i = 0; i < 5; ++i) {
                EXPECT_EQ(addonTexts[i].a, expected[i]);
                EXPECT_EQ(addonTexts[i].b, c.textY);
                EXPECT_EQ(addonTexts[i].text, std::string(1, "52495"[i]));
            }
            const auto aligns = d.rec.Of(Call::kSetTextAlign);
            ASSERT_EQ(aligns.size(), 4u);  // the EAN-13's pair, then the add-on's
            EXPECT_EQ(aligns[2].a, c.align);
        }
        for (const qmtest::Rect &bar : d.rec.Bars()) {
            if (bar.left < 116) {
                // The main symbol keeps its own band, digits below.
                EXPECT_EQ(bar.top, 0);
                EXPECT_GE(bar.bottom, kHeight - kTextHeight);
                continue;
            }
            EXPECT_EQ(bar.top, c.barTop) << bar.left;
            EXPECT_EQ(bar.bottom, c.barBottom) << bar.left;
        }
    }
}

TEST(Addons, CompositeDrawSetsTheTextPositionOnlyForAddonText) {
    for (int addonTextPos : {BAR_TEXT_NONE, BAR_TEXT_ABOVE}) {
        RecordingDC rec;
        BarContext ctx = qmtest::BareContext(rec, kHeight);
        ctx.nLength = 163;
        ctx.nSymbolLength = 163;
        ctx.dwType = kEan13Ean5;
        ctx.nTextPos = BAR_TEXT_BELOW;
        ctx.nAddonTextPos = addonTextPos;
        char text[] = "4006381333931+52495";
        EXPECT_EQ(SymbolWidth(text, kEan13Ean5), 163);
        EXPECT_EQ(CompositeDraw(&ctx, text), 1);
        EXPECT_EQ(ctx.nTextPos, addonTextPos == BAR_TEXT_NONE ? BAR_TEXT_BELOW : BAR_TEXT_ABOVE);
        // Each digit advances 9 modules, the last one too: 116 + 4 + 5 * 9.
        EXPECT_EQ(ctx.nCursor, 165);
        EXPECT_STREQ(text, "4006381333931+52495");
    }
}

// The ISBN line raises the top reserve before the add-on's digits are
// drawn: they stand below it, and the add-on's bars lower still.
TEST(Addons, IsbnAddonDigitsStandBelowTheIsbnLine) {
    const Drawn d =
        DrawComposite("0-8044-2957-X+52495", kIsbnEan5, 163, BAR_TEXT_DEFAULT, BAR_TEXT_ABOVE);
    ASSERT_EQ(d.result, 1);
    const auto texts = d.rec.Of(Call::kTextOut);
    ASSERT_EQ(texts.size(), 1u + 13u + 5u);
    EXPECT_EQ(texts.front().text, "ISBN 0-8044-2957-X");
    EXPECT_EQ(texts.front().b, 0);
    const int isbnLine = kTextHeight * 3 / 2;
    for (size_t i = 14; i < texts.size(); ++i) EXPECT_EQ(texts[i].b, isbnLine);
    for (const qmtest::Rect &bar : d.rec.Bars()) {
        if (bar.left >= 116) {
            EXPECT_EQ(bar.top, isbnLine + kTextHeight);
        }
    }
}

// Alone, an add-on gets the engine's generic line, above by default.
TEST(Addons, StandaloneAddonHasItsDigitsAbove) {
    const auto d = qmtest::Draw("52495", BAR_EAN5, 47, kHeight, 0, BAR_TEXT_DEFAULT);
    ASSERT_EQ(d.result, 1);
    EXPECT_EQ(SymbolWidth("52495", BAR_EAN5), 47);
    EXPECT_EQ(SymbolWidth("12", BAR_EAN2), 22);
    const auto texts = d.rec.Of(Call::kTextOut);
    ASSERT_EQ(texts.size(), 5u);
    for (const Call &t : texts) EXPECT_EQ(t.b, 0);
    for (const qmtest::Rect &bar : d.rec.Bars()) {
        EXPECT_EQ(bar.top, kTextHeight);
        EXPECT_EQ(bar.bottom, kHeight);
    }
}

}  // namespace
