// The add-ons, alone and in the composite symbols, against an independent
// encoder (zint) and real decoders (ZXing, zbar).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "oracles/decoders.h"
#include "oracles/zint_oracle.h"
#include "oracles/zxing_reader.h"
#include "quillmark.h"
#include "support/composite_types.h"
#include "support/raster.h"
#include "support/recording_dc.h"

namespace {

namespace zint = qmtest::zint;

using qmtest::SymbolModules;
using namespace qmtest::composite;

TEST(Addons, MatchAnIndependentEncoder) {
    // 00000 to 00009 have the checksums 0, 3, 6, 9, 2, 5, 8, 1, 4, 7: every
    // row of the five-digit parity table.
    std::vector<std::string> texts;
    for (char d = '0'; d <= '9'; ++d) texts.push_back(std::string("0000") + d);
    for (const char *t : {"52495", "97814", "13579"}) texts.emplace_back(t);
    for (const char *t : {"00", "01", "02", "03", "34", "99", "12"}) texts.emplace_back(t);
    for (const std::string &text : texts) {
        SCOPED_TRACE(text);
        const std::string theirs = qmtest::ZintModules(zint::kEan, text);
        ASSERT_FALSE(theirs.empty());
        const DWORD mask = text.size() == 5 ? BAR_EAN5 : BAR_EAN2;
        // The two-digit add-on ends in two blank modules of its own.
        const std::string tail = text.size() == 5 ? "" : "00";
        EXPECT_EQ(SymbolModules(text.c_str(), mask), theirs + tail);
    }
}

// Every composite read back in all four orientations: zbar reads main
// symbol and add-on together, ZXing (which looks for an add-on within about
// ten modules of the end guard) the main symbol and then its add-on.
TEST(Addons, DecodeWithRealReaders) {
    struct Case {
        const char *text;
        DWORD type;
        int addCheck;
        const char *zxingFormat;
        const char *mainData, *addonData;
    };
    const Case cases[] = {
        {"4006381333931+52495", kEan13Ean5, 0, "EAN-13", "4006381333931", "52495"},
        {"400638133393 34", kEan13Ean2, 1, "EAN-13", "4006381333931", "34"},
        {"036000291452+00006", kUpcAEan5, 0, "UPC-A", "036000291452", "00006"},
        {"03600029145+03", kUpcAEan2, 1, "UPC-A", "036000291452", "03"},
        {"96385074+00003", kEan8Ean5, 0, "EAN-8", "96385074", "00003"},
        {"96385074+01", kEan8Ean2, 0, "EAN-8", "96385074", "01"},
        {"01234505+52495", kUpcEEan5, 0, "UPC-E", "01234505", "52495"},
        {"0123456+12", kUpcEEan2, 1, "UPC-E", "01234565", "12"},
        {"0-8044-2957-X+90000", kIsbnEan5, 0, "EAN-13", "9780804429573", "90000"},
    };
    for (const Case &c : cases) {
        for (int orientation : {0, 900, 1800, 2700}) {
            SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(orientation));
            const qmtest::Image image = qmtest::Rasterise(c.text, c.type, c.addCheck, orientation);
            const auto zb = qmtest::DecodeZbar(image, "COMPOSITE");
            ASSERT_EQ(zb.size(), 1u);
            EXPECT_EQ(zb[0].format, "COMPOSITE");
            EXPECT_EQ(zb[0].text, std::string(c.mainData) + c.addonData);
            const auto zx =
                qmtest::DecodeZXingWith(image, {.format = c.zxingFormat, .requireAddOn = true});
            ASSERT_EQ(zx.size(), 1u);
            EXPECT_EQ(zx[0].text, std::string(c.mainData) + " " + c.addonData);
        }
    }
}

TEST(Addons, StandaloneAddonsDecodeWithZbar) {
    struct Case {
        const char *text;
        DWORD type;
        const char *format;
    };
    const Case cases[] = {
        {"52495", BAR_EAN5, "EAN-5"}, {"00000", BAR_EAN5, "EAN-5"}, {"90000", BAR_EAN5, "EAN-5"},
        {"34", BAR_EAN2, "EAN-2"},    {"03", BAR_EAN2, "EAN-2"},
    };
    for (const Case &c : cases) {
        for (int orientation : {0, 900, 1800, 2700}) {
            SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(orientation));
            const auto zb =
                qmtest::DecodeZbar(qmtest::Rasterise(c.text, c.type, 0, orientation), c.format);
            ASSERT_EQ(zb.size(), 1u);
            EXPECT_EQ(zb[0].format, c.format);
            EXPECT_EQ(zb[0].text, c.text);
        }
    }
}

}  // namespace
