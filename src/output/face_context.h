// A memory device context with a face's font selected at an em, upright,
// released with it: how the vector formats ask the platform's GDI for the
// face the raster draws in (its outlines, metrics and font file).
#pragma once

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "output/writers.h"
#include "quillmark.h"

namespace qmoutput {

// The face a picture's text is drawn in: its own, or the default.
inline std::string FaceAsked(const std::string &face) {
    return face.empty() ? std::string(kDefaultFace) : face;
}

// Family names as font mappers compare them: blanks left out, in any case
// (a face's own name may end in one: "OCR B ").
inline bool SameFamily(const std::string &a, const std::string &b) {
    const auto letters = [](const std::string &name) {
        std::string kept;
        for (const char c : name)
            if (c != ' ') kept += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return kept;
    };
    return letters(a) == letters(b);
}

// What a format needs of its face: the raster draws a bitmap face's
// strikes, the vector formats need outlines.
enum class FaceUse { Raster, Outlines };

// Whether the font selected into dc is drawn in the face asked for:
// BAR_OK when GetTextFaceA names that face (as SameFamily compares: the
// font mapper gives a face's own spelling) and, for outlines, a vector face;
// BAR_ERR_FONT when it names another, the face the mapper puts in the place
// of one it does not have, or a bitmap face is to give outlines;
// BAR_ERR_RESOURCE when no face could be loaded or measured at all.
inline int DrawnInFace(HDC dc, const std::string &face, FaceUse use) {
    char name[LF_FACESIZE] = {};
    if (GetTextFaceA(dc, LF_FACESIZE, name) <= 0) return BAR_ERR_RESOURCE;
    if (!SameFamily(FaceAsked(face).substr(0, LF_FACESIZE - 1),
                    std::string(name, strnlen(name, LF_FACESIZE))))
        return BAR_ERR_FONT;
    if (use == FaceUse::Raster) return BAR_OK;
    TEXTMETRICA metrics{};
    if (!GetTextMetricsA(dc, &metrics)) return BAR_ERR_RESOURCE;
    return (metrics.tmPitchAndFamily & TMPF_VECTOR) != 0 ? BAR_OK : BAR_ERR_FONT;
}

class FaceContext {
public:
    FaceContext(const std::string &face, int em) {
        LOGFONTA font{};
        // A negative height is the em, as the raster's.
        font.lfHeight = -em;
        font.lfWeight = FW_NORMAL;
        const std::string name = FaceAsked(face);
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

    // The font is selected; whether its face draws it is DrawnInFace's to say.
    bool Ready() const { return previous_ != nullptr; }
    HDC dc() const { return dc_; }

private:
    HDC dc_ = nullptr;
    HFONT font_ = nullptr;
    HGDIOBJ previous_ = nullptr;
};

}  // namespace qmoutput
