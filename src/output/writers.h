// The output formats, each written from a Picture onto the end of a
// string of bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "output/picture.h"

namespace qmoutput {

// The face BarToHdc and the pictures draw the text in when the caller gives
// none.
constexpr const char *kDefaultFace = "Courier New";

// BAR_OK, or BAR_ERR_RESOURCE when the picture's texts cannot be drawn as
// outlines (see OutlineTexts). Start no font machinery for a picture
// without text.
int WriteSvg(const Picture &picture, std::string &out);
int WriteEps(const Picture &picture, std::string &out);

// A filled shape in the picture's device units (y downwards): closed
// contours of lines and cubic Beziers, filled by the nonzero rule.
struct Outline {
    enum class Step : uint8_t { Move, Line, Curve, Close };
    std::vector<Step> steps;
    std::vector<double> points;  // x, y: one point a Move or Line, three a Curve
};

// Whether this build draws the vector formats' texts as outlines; one
// without the platform's fonts (core-only) names the face instead, for the
// reader to find.
bool TextsAsOutlines();

// BAR_OK with one outline for each of the picture's texts, where the
// raster draws it: the glyphs of the same face, at the same em, on the
// same baseline, with the same advances, turned with the picture.
// BAR_ERR_RESOURCE when no face draws the texts or a glyph has no outline.
int OutlineTexts(const Picture &picture, std::vector<Outline> &outlines);

// The picture's texts as the outlines OutlineTexts draws, each character's
// shape once: a picture has one face, em and turn for all its texts, so a
// character looks the same wherever it stands, and only its pen moves.
struct TextGlyphs {
    // Where one character stands: its shape and its pen on the baseline,
    // on whole device units.
    struct Placed {
        size_t shape;
        double x, y;
    };
    // Each character with ink, turned with the picture, from its pen;
    // shape i draws characters[i]. In the order the texts first use them.
    std::vector<Outline> shapes;
    std::string characters;
    // One for each of the picture's texts: its characters with ink, in order.
    std::vector<std::vector<Placed>> texts;
};

// BAR_OK or BAR_ERR_RESOURCE, as OutlineTexts; OutlineTexts' outline of a
// text is its placed shapes, each moved to its pen.
int GlyphTexts(const Picture &picture, TextGlyphs &glyphs);

// A coordinate as AppendCoordinate rounds it, in hundredths of a unit
// (whole units for a picture in micrometres), halves upwards on either side
// of 0: a glyph's point rounded so and then moved to a pen on whole units
// lands where the point moved first and rounded then would.
long long Hundredths(double value, bool whole);

// Hundredths of a unit as AppendCoordinate writes them ("12.5", "-3").
void AppendHundredths(long long hundredths, std::string &out);

// The picture as one-bit rows, top row first, most significant bit
// leftmost, 0 where the foreground covers the pixel and 1 elsewhere; the
// bits beyond the width in each row's last byte are 0.
struct Bilevel {
    int width = 0, height = 0;
    size_t stride = 0;  // bytes per row
    std::string rows;
};

// BAR_OK, or BAR_ERR_RESOURCE when a bitmap, a device context or the
// face is refused. Starts no font machinery for a picture without text.
int Rasterise(const Picture &picture, Bilevel &raster);

// BAR_OK, or BAR_ERR_RESOURCE when the compressor fails.
int WritePng(const Picture &picture, const Bilevel &raster, std::string &out);

// BAR_OK, or BAR_ERR_RESOURCE when the raster is malformed or the file
// would pass 4 GiB.
int WriteBmp(const Picture &picture, const Bilevel &raster, std::string &out);

// BAR_OK, or BAR_ERR_OPTIONS when the picture's sides or resolution pass
// the format's 16 bits (the picture checks refuse those first). Needs no
// font machinery: the face is named, not looked for.
int WriteWmf(const Picture &picture, std::string &out);

// BAR_OK, or BAR_ERR_RESOURCE when no face draws the picture's text, its
// font file cannot be embedded or the compressor fails. Starts no font
// machinery for a picture without text.
int WritePdf(const Picture &picture, std::string &out);

// A number with four decimals, as %.4f writes it in the C locale.
void AppendNumber(double value, std::string &out);

// A coordinate rounded to hundredths, without trailing zeros ("12.5",
// "-3", "0.07"), whatever the locale.
// Whole: rounded to whole units, for a picture in micrometres.
void AppendCoordinate(double value, bool whole, std::string &out);

// The scale from the picture's units to points: to nine significant
// digits for an exact picture, so that it comes out its size, else as
// AppendNumber writes it.
void AppendScale(const Picture &picture, std::string &out);

// The operators that set the fill colour in RGB and in CMYK.
struct PaintOperators {
    const char *rgb, *cmyk;
};

// The fill colour of the ground or of the bars and text, each component
// from 0 to 1 and the operator: the inks with BAR_PICTURE_CMYK, else the
// RGB colour, opaque (neither PostScript nor PDF draws translucency here).
void AppendPaint(const Picture &picture, bool ground, const PaintOperators &operators,
                 std::string &out);

// A PostScript and PDF string literal of the bytes, any bytes safe in it.
void AppendString(const std::string &text, std::string &out);

// Windows-1252 text as UTF-8, for the formats that carry Unicode.
void AppendUtf8(unsigned char c, std::string &out);

}  // namespace qmoutput
