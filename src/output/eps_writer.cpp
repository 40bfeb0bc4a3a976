// Encapsulated PostScript: the bars as filled rectangles, the texts in the
// picture's face (Courier when it has none), in points.
#include <cmath>
#include <cstdio>

#include "output/writers.h"

namespace qmoutput {

namespace {

// PostScript has no translucency: every colour is drawn opaque.
void AppendColour(const Colour &c, std::string &out) {
    AppendNumber(c.r / 255.0, out);
    out += ' ';
    AppendNumber(c.g / 255.0, out);
    out += ' ';
    AppendNumber(c.b / 255.0, out);
    out += " setrgbcolor\n";
}

}  // namespace

void WriteEps(const Picture &picture, std::string &out) {
    const double points = 72.0 / picture.resolution;
    const double w = picture.width * points, h = picture.height * points;
    out += "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 ";
    out += std::to_string(static_cast<long>(std::ceil(w)));
    out += ' ';
    out += std::to_string(static_cast<long>(std::ceil(h)));
    out += "\n%%HiResBoundingBox: 0 0 ";
    AppendNumber(w, out);
    out += ' ';
    AppendNumber(h, out);
    out += "\n%%Creator: Quillmark\n%%LanguageLevel: 2\n%%EndComments\n";
    // Device units with y growing downwards, as the picture has them.
    out += "gsave\n0 ";
    AppendNumber(h, out);
    out += " translate ";
    AppendNumber(points, out);
    out += ' ';
    AppendNumber(-points, out);
    out += " scale\n";
    if (picture.background.alpha != 0) {
        AppendColour(picture.background, out);
        out += "0 0 " + std::to_string(picture.width) + ' ' + std::to_string(picture.height) +
               " rectfill\n";
    }
    AppendColour(picture.foreground, out);
    for (const Rect &b : picture.bars) {
        out += std::to_string(b.left) + ' ' + std::to_string(b.top) + ' ' +
               std::to_string(b.right - b.left) + ' ' + std::to_string(b.bottom - b.top) +
               " rectfill\n";
    }
    if (!picture.texts.empty()) {
        // The face's name made from a string, so that no name can end the
        // literal or run as code.
        AppendString(picture.face.empty() ? std::string("Courier") : picture.face, out);
        out += " cvn findfont " + std::to_string(picture.textHeight) + " scalefont setfont\n";
    }
    const int em = picture.textHeight;
    for (const Text &text : picture.texts) {
        // Upright again (y upwards), turned with the symbol; the baseline
        // 0.8 of the em below the text's top.
        out += "gsave " + std::to_string(text.x) + ' ' + std::to_string(text.y) + " translate " +
               std::to_string(-picture.orientation / 10) + " rotate 1 -1 scale ";
        AppendString(text.text, out);
        out += " dup stringwidth pop -2 div ";
        AppendNumber(-BaselineBelow(text, em), out);
        out += " moveto show grestore\n";
    }
    out += "grestore\nshowpage\n%%EOF\n";
}

}  // namespace qmoutput
