// The pictures the tests ask of BarToPictureMemory: the options they start
// from and the bytes of one picture, its result checked.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "quillmark.h"

namespace qmtest {

// The defaults in the format, the text in Liberation Sans, a face every
// test machine has.
inline BarPictureOptions PictureOptions(DWORD format) {
    BarPictureOptions o;
    BarPictureDefaults(&o);
    o.dwFormat = format;
    o.lpszFace = "Liberation Sans";
    return o;
}

// The picture's bytes, empty when the library gives none; its result must
// be the one expected.
inline std::vector<uint8_t> PictureMemory(const BarPictureOptions &o, BarParams p,
                                          int expected = BAR_OK) {
    void *data = nullptr;
    size_t size = 0;
    EXPECT_EQ(BarToPictureMemory(&data, &size, &o, &p), expected);
    std::vector<uint8_t> bytes(static_cast<const uint8_t *>(data),
                               static_cast<const uint8_t *>(data) + size);
    BarFreeMemory(data);
    return bytes;
}

}  // namespace qmtest
