// GS1-128 symbols from element strings, read back by ZXing as GS1 data and
// by zbar, to the element string they were made from.
#include <gtest/gtest.h>

#include <string>

#include "oracles/decoders.h"
#include "oracles/zxing_reader.h"
#include "quillmark.h"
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

}  // namespace
