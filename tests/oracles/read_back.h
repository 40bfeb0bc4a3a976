// Round trips through the real decoders: the symbol drawn in each of the
// four orientations must read back, with ZXing and with zbar, as the data
// the bars were meant to carry.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "oracles/decoders.h"

namespace qmtest {

struct Readers {
    const char *zxing;      // ZXing's format name ("ITF", "Code39", ...)
    const char *zbar;       // zbar's symbology name, or null where zbar cannot read it
    bool extended = false;  // ZXing's full-ASCII reading of Code 39
};

inline void ExpectReadInEveryOrientation(const std::string &text, DWORD mask, int addCheck,
                                         const Readers &readers, const std::string &zxingData,
                                         const std::string &zbarData) {
    for (int orientation : {0, 900, 1800, 2700}) {
        SCOPED_TRACE(::testing::PrintToString(text) + " at " + std::to_string(orientation));
        const Image image = Rasterise(text.c_str(), mask, addCheck, orientation);
        const auto zx = DecodeZXing(image, readers.zxing, readers.extended);
        ASSERT_EQ(zx.size(), 1u);
        EXPECT_EQ(zx[0].text, zxingData);
        if (readers.zbar == nullptr) continue;
        const auto zb = DecodeZbar(image, readers.zbar);
        ASSERT_EQ(zb.size(), 1u);
        EXPECT_EQ(zb[0].format, readers.zbar);
        EXPECT_EQ(zb[0].text, zbarData);
    }
}

inline void ExpectReadInEveryOrientation(const std::string &text, DWORD mask, int addCheck,
                                         const Readers &readers, const std::string &data) {
    ExpectReadInEveryOrientation(text, mask, addCheck, readers, data, data);
}

// A row of a round-trip table: what is drawn, and the data its bars carry.
struct ReadBack {
    const char *text;
    DWORD mask;
    int addCheck;
    const char *data;
};

inline void ExpectReadInEveryOrientation(const ReadBack &row, const Readers &readers) {
    ExpectReadInEveryOrientation(row.text, row.mask, row.addCheck, readers, row.data);
}

}  // namespace qmtest
