// The parameter block and its allocation functions.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "quillmark.h"
#include "support/recording_dc.h"

namespace {

bool AllZero(const void *data, size_t size) {
    const auto *bytes = static_cast<const unsigned char *>(data);
    for (size_t i = 0; i < size; ++i) {
        if (bytes[i] != 0) return false;
    }
    return true;
}

TEST(BarParamsAlloc, LaysOutOneZeroFilledBlock) {
    BarParams *params = BarParamsAlloc();
    ASSERT_NE(params, nullptr);
    EXPECT_EQ(params->dwStructSize, 304u);
    ASSERT_NE(params->lpszText, nullptr);
    EXPECT_STREQ(params->lpszText, "");
    ASSERT_NE(params->lpLogFont, nullptr);
    // The font and the text buffer follow the block in the same allocation.
    const auto *base = reinterpret_cast<const char *>(params);
    EXPECT_EQ(reinterpret_cast<const char *>(params->lpLogFont), base + 304);
    EXPECT_EQ(params->lpszText, base + 364);
    EXPECT_STREQ(params->lpLogFont->lfFaceName, "Courier New");

    BarParams fields = *params;
    fields.dwStructSize = 0;
    fields.lpszText = nullptr;
    fields.lpLogFont = nullptr;
    EXPECT_TRUE(AllZero(&fields, sizeof fields));
    LOGFONTA font = *params->lpLogFont;
    std::memset(font.lfFaceName, 0, sizeof font.lfFaceName);
    EXPECT_TRUE(AllZero(&font, sizeof font));
    EXPECT_TRUE(AllZero(params->lpszText, 265));
    BarParamsFree(params);
}

TEST(BarParamsAlloc, UnchangedBlockDrawsNothing) {
    BarParams *params = BarParamsAlloc();
    ASSERT_NE(params, nullptr);
    qmtest::RecordingDC rec;
    const RECT rect{0, 0, 500, 100};
    EXPECT_EQ(BarToBarDC(rec.dc(), &rect, params), 0);
    EXPECT_EQ(rec.DrawingCalls(), 0);
    BarParamsFree(params);
}

TEST(BarParamsSetString, CutsAt254Characters) {
    BarParams *params = BarParamsAlloc();
    ASSERT_NE(params, nullptr);
    const std::string longText(300, '7');
    BarParamsSetString(params, longText.c_str());
    EXPECT_EQ(std::strlen(params->lpszText), 254u);
    EXPECT_EQ(std::string(params->lpszText), longText.substr(0, 254));

    BarParamsSetString(params, "42");
    EXPECT_STREQ(params->lpszText, "42");
    BarParamsFree(params);
}

TEST(BarParamsSetString, WritesToTheHostsBuffer) {
    BarParams *params = BarParamsAlloc();
    ASSERT_NE(params, nullptr);
    char buffer[300];
    std::memset(buffer, 'x', sizeof buffer);
    params->lpszText = buffer;
    BarParamsSetString(params, "0123");
    EXPECT_STREQ(buffer, "0123");
    BarParamsFree(params);
}

TEST(BarParamsSetType, StoresTheMask) {
    BarParams *params = BarParamsAlloc();
    ASSERT_NE(params, nullptr);
    BarParamsSetType(params, BAR_2OF5_MATRIX | BAR_CODE128);
    EXPECT_EQ(params->dwTypeMask, BAR_2OF5_MATRIX | BAR_CODE128);
    BarParamsFree(params);
}

TEST(BarParamsFunctions, NullPointersDoNothing) {
    BarParamsFree(nullptr);
    BarParamsSetString(nullptr, "1");
    BarParamsSetType(nullptr, 1);
    BarParams *params = BarParamsAlloc();
    ASSERT_NE(params, nullptr);
    BarParamsSetString(params, nullptr);
    EXPECT_STREQ(params->lpszText, "");
    params->lpszText = nullptr;
    BarParamsSetString(params, "1");
    BarParamsFree(params);
}

}  // namespace
