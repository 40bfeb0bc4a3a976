// EAN-13, EAN-8, UPC-A and UPC-E against an independent encoder (zint) and
// real decoders (ZXing, zbar).
#include <gtest/gtest.h>

#include <string>

#include "oracles/decoders.h"
#include "oracles/zint_oracle.h"
#include "quillmark.h"
#include "support/raster.h"
#include "support/recording_dc.h"

namespace {

namespace zint = qmtest::zint;

using qmtest::SymbolModules;

// zint draws the bars without quiet zones; ours carry the margins in which
// EAN-13, UPC-A and UPC-E print their outer digits.
TEST(EanUpc, BarsMatchAnIndependentEncoder) {
    struct Case {
        const char *text;  // without its check digit; drawn with bAddCheck
        DWORD mask;
        int zint;
        size_t leftMargin, rightMargin;
    };
    const Case cases[] = {
        // One EAN-13 per leading digit: all ten number-set combinations.
        {"400638133393", BAR_EAN13, zint::kEan, 11, 0},
        {"012345678901", BAR_EAN13, zint::kEan, 11, 0},
        {"123456789012", BAR_EAN13, zint::kEan, 11, 0},
        {"234567890123", BAR_EAN13, zint::kEan, 11, 0},
        {"345678901234", BAR_EAN13, zint::kEan, 11, 0},
        {"456789012345", BAR_EAN13, zint::kEan, 11, 0},
        {"567890123456", BAR_EAN13, zint::kEan, 11, 0},
        {"678901234567", BAR_EAN13, zint::kEan, 11, 0},
        {"789012345678", BAR_EAN13, zint::kEan, 11, 0},
        {"890123456789", BAR_EAN13, zint::kEan, 11, 0},
        {"901234567890", BAR_EAN13, zint::kEan, 11, 0},
        {"9638507", BAR_EAN8, zint::kEan, 0, 0},
        {"0123456", BAR_EAN8, zint::kEan, 0, 0},
        {"7890123", BAR_EAN8, zint::kEan, 0, 0},
        {"03600029145", BAR_UPCA, zint::kUpcA, 11, 11},
        {"12345678901", BAR_UPCA, zint::kUpcA, 11, 11},
        {"98765432109", BAR_UPCA, zint::kUpcA, 11, 11},
        // UPC-E: every check digit once (each picks its own parities),
        // and each of the expansion rules.
        {"0123456", BAR_UPCE, zint::kUpcE, 11, 11},  // check 5
        {"0123453", BAR_UPCE, zint::kUpcE, 11, 11},  // check 1
        {"0123454", BAR_UPCE, zint::kUpcE, 11, 11},  // check 3
        {"0123450", BAR_UPCE, zint::kUpcE, 11, 11},
        {"0000001", BAR_UPCE, zint::kUpcE, 11, 11},
        {"0000002", BAR_UPCE, zint::kUpcE, 11, 11},
        {"0115838", BAR_UPCE, zint::kUpcE, 11, 11},  // check 0
        {"0195028", BAR_UPCE, zint::kUpcE, 11, 11},  // check 1
        {"0139595", BAR_UPCE, zint::kUpcE, 11, 11},  // check 2
        {"0123757", BAR_UPCE, zint::kUpcE, 11, 11},  // check 3
        {"0202947", BAR_UPCE, zint::kUpcE, 11, 11},  // check 4
        {"0131676", BAR_UPCE, zint::kUpcE, 11, 11},  // check 6
        {"0107919", BAR_UPCE, zint::kUpcE, 11, 11},  // check 7
        {"0290056", BAR_UPCE, zint::kUpcE, 11, 11},  // check 8
        {"0820629", BAR_UPCE, zint::kUpcE, 11, 11},  // check 9
        {"0000010", BAR_UPCE, zint::kUpcE, 11, 11},
        {"0000100", BAR_UPCE, zint::kUpcE, 11, 11},
        {"0654321", BAR_UPCE, zint::kUpcE, 11, 11},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const std::string theirs = qmtest::ZintModules(c.zint, c.text);
        ASSERT_FALSE(theirs.empty());
        const std::string ours = SymbolModules(c.text, c.mask, 1);
        ASSERT_EQ(ours.size(), c.leftMargin + theirs.size() + c.rightMargin);
        EXPECT_EQ(ours.substr(0, c.leftMargin), std::string(c.leftMargin, '0'));
        EXPECT_EQ(ours.substr(c.leftMargin, theirs.size()), theirs);
        EXPECT_EQ(ours.substr(c.leftMargin + theirs.size()), std::string(c.rightMargin, '0'));
    }
}

// Every symbol read back by two real decoders in all four orientations.
TEST(EanUpc, DecodesWithRealReaders) {
    struct Case {
        const char *text;
        DWORD mask;
        int addCheck;
        const char *zxingFormat;
        const char *zbarFormat;
        const char *data;
    };
    const Case cases[] = {
        {"4006381333931", BAR_EAN13, 0, "EAN-13", "EAN-13", "4006381333931"},
        {"400638133393", BAR_EAN13, 1, "EAN-13", "EAN-13", "4006381333931"},
        {"5901234123457", BAR_EAN13, 0, "EAN-13", "EAN-13", "5901234123457"},
        {"96385074", BAR_EAN8, 0, "EAN-8", "EAN-8", "96385074"},
        {"9638507", BAR_EAN8, 1, "EAN-8", "EAN-8", "96385074"},
        {"036000291452", BAR_UPCA, 0, "UPC-A", "UPC-A", "036000291452"},
        {"12345678901", BAR_UPCA, 1, "UPC-A", "UPC-A", "123456789012"},
        {"01234565", BAR_UPCE, 0, "UPC-E", "UPC-E", "01234565"},
        {"0123450", BAR_UPCE, 1, "UPC-E", "UPC-E", "01234505"},
        {"0654321", BAR_UPCE, 1, "UPC-E", "UPC-E", nullptr},
    };
    for (const Case &c : cases) {
        for (int orientation : {0, 900, 1800, 2700}) {
            SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(orientation));
            const qmtest::Image image = qmtest::Rasterise(c.text, c.mask, c.addCheck, orientation);
            const auto zx = qmtest::DecodeZXing(image, c.zxingFormat);
            ASSERT_EQ(zx.size(), 1u);
            const auto zb = qmtest::DecodeZbar(image, c.zbarFormat);
            ASSERT_EQ(zb.size(), 1u);
            EXPECT_EQ(zb[0].format, c.zbarFormat);
            if (c.data != nullptr) {
                EXPECT_EQ(zx[0].text, c.data);
                EXPECT_EQ(zb[0].text, c.data);
            } else {
                // The readers agree on the check digit of the expansion.
                EXPECT_EQ(zx[0].text, zb[0].text);
                EXPECT_EQ(zb[0].text.substr(0, 7), c.text);
            }
        }
    }
}

}  // namespace
