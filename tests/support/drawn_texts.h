// The texts an SVG or EPS picture draws, read back from the file as the
// absolute outlines a reader fills: an SVG's paths and the uses that move
// them, an EPS's glyph procedures called at their pens.
#pragma once

#include <string>
#include <vector>

namespace qmtest {

// One text: its name (an SVG's title, an EPS's comment, as written) and
// the contours its glyphs draw, in the picture's units, with the steps
// that draw them: 'M', 'L', 'C' (three points) and 'Z'.
struct DrawnText {
    std::string name;
    std::string steps;
    std::vector<double> points;  // x, y
    size_t glyphs = 0;           // the paths, uses or procedure calls drawing it
    std::vector<size_t> starts;  // where each of those begins in points
};

struct DrawnTexts {
    bool valid = false;
    std::string error;  // why not, when not
    std::vector<DrawnText> texts;
    size_t outlines = 0;           // glyph outlines written out in the file (paths or procedures)
    std::vector<std::string> ids;  // an SVG's ids, in the order they are defined
};

// The texts of an SVG: in the group that gives them their fill, one path,
// use or group a text, each named by its title.
DrawnTexts SvgTexts(const std::string &svg);

// The texts of an EPS: procedures /gN defined with {/Y exch def /X exch
// def ... } bind def, points as "x y p"; each text "% (name)", newpath, its
// glyphs as "x y gN" and fill.
DrawnTexts EpsTexts(const std::string &eps);

}  // namespace qmtest
