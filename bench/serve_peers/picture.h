// The one label both HTTP libraries answer in the choice between them: an
// EAN-13 PNG from the library's memory picture.
#pragma once

#include <string>

#include "quillmark.h"

inline std::string Ean13Png() {
    BarParams params{};
    params.dwStructSize = BAR_PARAMS_SIZE;
    params.lpszText = "5901234123457";
    params.dwTypeMask = BAR_EAN13;
    params.bAddCheck = BAR_CHECK_STANDARD;
    BarPictureOptions options;
    BarPictureDefaults(&options);
    options.dwFormat = BAR_PICTURE_PNG;
    void *data = nullptr;
    size_t size = 0;
    if (BarToPictureMemory(&data, &size, &options, &params) != BAR_OK) return {};
    std::string bytes(static_cast<const char *>(data), size);
    BarFreeMemory(data);
    return bytes;
}
