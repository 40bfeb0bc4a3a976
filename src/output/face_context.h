// A memory device context with a face's font selected at an em, upright,
// released with it: how the vector formats ask the platform's GDI for the
// face the raster draws in (its outlines, metrics and font file).
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "output/writers.h"

namespace qmoutput {

class FaceContext {
public:
    FaceContext(const std::string &face, int em) {
        LOGFONTA font{};
        // A negative height is the em, as the raster's.
        font.lfHeight = -em;
        font.lfWeight = FW_NORMAL;
        const std::string name = face.empty() ? std::string(kDefaultFace) : face;
        std::memcpy(font.lfFaceName, name.data(), std::min<size_t>(name.size(), LF_FACESIZE - 1));
        dc_ = CreateCompatibleDC(nullptr);
        font_ = CreateFontIndirectA(&font);
        if (dc_ != nullptr && font_ != nullptr) previous_ = SelectObject(dc_, font_);
    }
    ~FaceContext() {
        if (previous_ != nullptr) SelectObject(dc_, previous_);
        if (font_ != nullptr) DeleteObject(font_);
        if (dc_ != nullptr) DeleteDC(dc_);
    }
    FaceContext(const FaceContext &) = delete;
    FaceContext &operator=(const FaceContext &) = delete;

    // The font is selected; whether a face draws it is GetTextFaceA's to say.
    bool Ready() const { return previous_ != nullptr; }
    HDC dc() const { return dc_; }

private:
    HDC dc_ = nullptr;
    HFONT font_ = nullptr;
    HGDIOBJ previous_ = nullptr;
};

}  // namespace qmoutput
