// The intermediate form of a picture that every output format is written
// from: its size in device units and resolution, the bars as rectangles,
// the texts with their anchor, and the colours and face they are drawn in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qmoutput {

struct Colour {
    uint8_t r = 0, g = 0, b = 0;
    uint8_t alpha = 255;  // 255 opaque, 0 transparent

    bool Grey() const { return r == g && g == b; }
    bool Opaque() const { return alpha == 255; }
    // Rec. 601 luma: a one-bit picture shows each colour as black or white.
    bool Light() const { return 299 * r + 587 * g + 114 * b >= 128 * 1000; }
};

// From 0xAABBGGRR, a COLORREF with its opacity on top.
constexpr Colour ColourFrom(uint32_t abgr) {
    return {static_cast<uint8_t>(abgr), static_cast<uint8_t>(abgr >> 8),
            static_cast<uint8_t>(abgr >> 16), static_cast<uint8_t>(abgr >> 24)};
}

// A CMYK colour, each ink 0 (none) to 255 (full), from BAR_CMYK's
// 0xKKYYMMCC.
struct Cmyk {
    uint8_t c = 0, m = 0, y = 0, k = 255;
};

constexpr Cmyk CmykFrom(uint32_t kymc) {
    return {static_cast<uint8_t>(kymc), static_cast<uint8_t>(kymc >> 8),
            static_cast<uint8_t>(kymc >> 16), static_cast<uint8_t>(kymc >> 24)};
}

// Device units, y downwards; left < right and top < bottom.
struct Rect {
    int left, top, right, bottom;
};

// One line of text. Its anchor is the centre of its top edge (or of its
// bottom edge) in the text's own upright frame, or with onBaseline the
// centre of its baseline, and the text runs along the picture's
// orientation.
struct Text {
    int x, y;
    bool anchorTop;
    std::string text;  // single bytes, Windows-1252
    bool onBaseline = false;
    int em = 0;  // its own em in device units; 0: the picture's textHeight
};

// How far the text's baseline lies below its anchor, in its upright frame,
// at an em of em units: the baseline itself, or 0.8 of the em below the
// top edge and 0.2 above the bottom edge, whatever the face.
inline double BaselineBelow(const Text &text, int em) {
    return text.onBaseline ? 0.0 : text.anchorTop ? 0.8 * em : -0.2 * em;
}

struct Picture;

// The em a text is drawn at.
int EmOf(const Text &text, const Picture &picture);

struct Picture {
    int width = 0, height = 0;  // device units
    int resolution = 300;       // device units per inch
    bool exact = false;         // micrometres at their exact sizes, not a device's grid
    int orientation = 0;        // tenths of a degree, counter-clockwise
    int textHeight = 0;         // the text's em, device units
    std::string face;           // empty: the format's default
    Colour foreground{0, 0, 0, 255};
    Colour background{255, 255, 255, 255};
    bool monochrome = false;  // raster formats: one bit per pixel
    // EPS and PDF draw these inks instead, each with the opacity of its
    // RGB colour above.
    bool cmyk = false;
    Cmyk foregroundCmyk{0, 0, 0, 255};
    Cmyk backgroundCmyk{0, 0, 0, 0};
    std::vector<Rect> bars;
    std::vector<Text> texts;
};

inline int EmOf(const Text &text, const Picture &picture) {
    return text.em > 0 ? text.em : picture.textHeight;
}

}  // namespace qmoutput
