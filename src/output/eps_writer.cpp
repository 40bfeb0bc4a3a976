// Encapsulated PostScript: the bars as filled rectangles, each text as the
// filled outline of its glyphs after a comment with its characters, or, in
// a build without the platform's fonts, in the picture's face (Courier when
// it has none), in points.
#include <cmath>
#include <cstdio>

#include "output/writers.h"
#include "quillmark.h"

namespace qmoutput {

namespace {

constexpr PaintOperators kPostScriptPaint{"setrgbcolor", "setcmykcolor"};

void AppendOutline(const Text &text, const Outline &outline, bool whole, std::string &out) {
    // The characters in a string literal, so that none ends the comment.
    out += "% ";
    AppendString(text.text, out);
    out += "\nnewpath\n";
    size_t at = 0;
    const auto points = [&](int count, const char *op) {
        for (int i = 0; i < 2 * count; ++i) {
            AppendCoordinate(outline.points[at++], whole, out);
            out += ' ';
        }
        out += op;
    };
    for (const Outline::Step step : outline.steps) {
        switch (step) {
            case Outline::Step::Move: points(1, "moveto\n"); break;
            case Outline::Step::Line: points(1, "lineto\n"); break;
            case Outline::Step::Curve: points(3, "curveto\n"); break;
            case Outline::Step::Close: out += "closepath\n"; break;
        }
    }
    out += "fill\n";
}

}  // namespace

int WriteEps(const Picture &picture, std::string &out) {
    // Starts no font machinery for a picture without text.
    std::vector<Outline> outlines;
    const bool outlined = !picture.texts.empty() && TextsAsOutlines();
    if (outlined) {
        const int result = OutlineTexts(picture, outlines);
        if (result != BAR_OK) return result;
    }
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
    AppendScale(picture, out);
    out += " -";
    AppendScale(picture, out);
    out += " scale\n";
    if (picture.background.alpha != 0) {
        AppendPaint(picture, true, kPostScriptPaint, out);
        out += "0 0 " + std::to_string(picture.width) + ' ' + std::to_string(picture.height) +
               " rectfill\n";
    }
    AppendPaint(picture, false, kPostScriptPaint, out);
    for (const Rect &b : picture.bars) {
        out += std::to_string(b.left) + ' ' + std::to_string(b.top) + ' ' +
               std::to_string(b.right - b.left) + ' ' + std::to_string(b.bottom - b.top) +
               " rectfill\n";
    }
    if (outlined) {
        size_t numbers = 0;
        for (const Outline &outline : outlines) numbers += outline.points.size();
        out.reserve(out.size() + 12 * numbers + 64 * outlines.size());
        for (size_t i = 0; i < outlines.size(); ++i)
            AppendOutline(picture.texts[i], outlines[i], picture.exact, out);
        out += "grestore\nshowpage\n%%EOF\n";
        return BAR_OK;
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
        // A text of its own em: the font scaled to it for this text.
        if (EmOf(text, picture) != em)
            out += "currentfont " + std::to_string(EmOf(text, picture)) + ' ' + std::to_string(em) +
                   " div scalefont setfont ";
        AppendString(text.text, out);
        out += " dup stringwidth pop -2 div ";
        AppendNumber(-BaselineBelow(text, EmOf(text, picture)), out);
        out += " moveto show grestore\n";
    }
    out += "grestore\nshowpage\n%%EOF\n";
    return BAR_OK;
}

}  // namespace qmoutput
