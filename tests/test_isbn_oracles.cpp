// ISBN against an independent encoder (zint) and real decoders (ZXing,
// zbar).
#include <gtest/gtest.h>

#include <string>

#include "oracles/decoders.h"
#include "oracles/zint_oracle.h"
#include "quillmark.h"
#include "support/raster.h"
#include "support/recording_dc.h"

namespace {

namespace zint = qmtest::zint;

TEST(Isbn, SymbolIsTheEan13OfAnIndependentEncoder) {
    for (const char *isbn : {"080442957X", "0306406152", "316148410X"}) {
        SCOPED_TRACE(isbn);
        const std::string theirs = qmtest::ZintModules(zint::kIsbn, isbn);
        ASSERT_EQ(theirs.size(), 95u);
        const std::string ours = qmtest::SymbolModules(isbn, BAR_ISBN);
        ASSERT_EQ(ours.size(), 106u);
        EXPECT_EQ(ours, std::string(11, '0') + theirs);
    }
    EXPECT_EQ(qmtest::SymbolModules("0-8044-2957-X", BAR_ISBN),
              qmtest::SymbolModules("9780804429573", BAR_EAN13));
}

TEST(Isbn, DecodesWithRealReaders) {
    struct Case {
        const char *isbn;
        const char *ean;
    };
    const Case cases[] = {
        {"0-8044-2957-X", "9780804429573"},
        {"0306406152", "9780306406157"},
        {"3-16-148410-X", "9783161484100"},
    };
    for (const Case &c : cases) {
        for (int orientation : {0, 900, 1800, 2700}) {
            SCOPED_TRACE(std::string(c.isbn) + " at " + std::to_string(orientation));
            const qmtest::Image image = qmtest::Rasterise(c.isbn, BAR_ISBN, 0, orientation);
            const auto zb = qmtest::DecodeZbar(image, "ISBN-13");
            ASSERT_EQ(zb.size(), 1u);
            EXPECT_EQ(zb[0].format, "ISBN-13");
            EXPECT_EQ(zb[0].text, c.ean);
            const auto zx = qmtest::DecodeZXing(image, "EAN-13");
            ASSERT_EQ(zx.size(), 1u);
            EXPECT_EQ(zx[0].text, c.ean);
        }
    }
}

}  // namespace
