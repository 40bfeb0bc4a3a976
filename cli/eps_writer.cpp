// Encapsulated PostScript: the bars as filled rectangles, the text in a
// PostScript face (Courier unless --font names another), in points.
#include <cmath>
#include <cstdio>

#include "writers.h"

namespace qm {

namespace {

std::string Number(double v) {
    char out[32];
    std::snprintf(out, sizeof out, "%.4f", v);
    return out;
}

std::string PsString(const std::string &text) {
    std::string out = "(";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '(' || c == ')' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 32 || byte >= 127) {
            char octal[8];
            std::snprintf(octal, sizeof octal, "\\%03o", byte);
            out += octal;
        } else {
            out += c;
        }
    }
    return out + ")";
}

std::string Rgb(const Colour &c) {
    return Number(c.r / 255.0) + " " + Number(c.g / 255.0) + " " + Number(c.b / 255.0) +
           " setrgbcolor\n";
}

}  // namespace

std::string WriteEps(const Drawing &drawing, const Style &style) {
    const double points = 72.0 / style.dpi;
    const double w = drawing.width * points, h = drawing.height * points;
    std::string out = "%!PS-Adobe-3.0 EPSF-3.0\n";
    out += "%%BoundingBox: 0 0 " + std::to_string(static_cast<long>(std::ceil(w))) + " " +
           std::to_string(static_cast<long>(std::ceil(h))) + "\n";
    out += "%%HiResBoundingBox: 0 0 " + Number(w) + " " + Number(h) + "\n";
    out += "%%Creator: quillmark\n%%LanguageLevel: 2\n%%EndComments\n";
    // Pixel coordinates with y growing downwards, as the drawing has them.
    out += "gsave\n0 " + Number(h) + " translate " + Number(points) + " " + Number(-points) +
           " scale\n";
    if (!style.background.none) {
        out += Rgb(style.background);
        out += "0 0 " + std::to_string(drawing.width) + " " + std::to_string(drawing.height) +
               " rectfill\n";
    }
    out += Rgb(style.colour);
    for (size_t i = 0; i < drawing.BarCount(); ++i) {
        const Bar b = drawing.BarAt(i);
        out += std::to_string(b.left) + " " + std::to_string(b.top) + " " +
               std::to_string(b.right - b.left) + " " + std::to_string(b.bottom - b.top) +
               " rectfill\n";
    }
    if (drawing.LabelCount() > 0) {
        const std::string face = style.font.empty() ? "Courier" : style.font;
        out +=
            "/" + face + " findfont " + std::to_string(drawing.textHeight) + " scalefont setfont\n";
    }
    for (size_t i = 0; i < drawing.LabelCount(); ++i) {
        const Label label = drawing.LabelAt(i);
        // Upright text again (y upwards), turned with the symbol; the
        // baseline 0.8 of the em below the text's top.
        const double baseline = label.top ? -0.8 * drawing.textHeight : 0.2 * drawing.textHeight;
        out += "gsave " + std::to_string(label.x) + " " + std::to_string(label.y) + " translate " +
               Number(-drawing.orientation / 10.0) + " rotate 1 -1 scale " + PsString(label.text) +
               " dup stringwidth pop -2 div " + Number(baseline) + " moveto show grestore\n";
    }
    out += "grestore\nshowpage\n%%EOF\n";
    return out;
}

}  // namespace qm
