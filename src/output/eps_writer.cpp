// Encapsulated PostScript: the bars as filled rectangles, each text as the
// filled outline of its glyphs after a comment with its characters, each
// glyph a procedure defined once, or, in a build without the platform's
// fonts, in the picture's face (Courier when it has none), in points.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "output/writers.h"
#include "quillmark.h"

namespace qmoutput {

namespace {

constexpr PaintOperators kPostScriptPaint{"setrgbcolor", "setcmykcolor"};

// A glyph's procedure: it takes its pen from the stack and adds its
// outline to the path there, each point from the pen, which p adds in the
// interpreter's own arithmetic. Whole units add exactly, so that every
// point is the number a path written out in full would give, and the
// reader's rounding to its pixels is the same wherever the glyph stands.
void AppendGlyphProcedure(size_t shape, const Outline &outline, bool whole, std::string &out) {
    out += "/g" + std::to_string(shape) + " {/Y exch def /X exch def\n";
    size_t at = 0;
    const auto points = [&](int count, const char *op) {
        for (int i = 0; i < count; ++i) {
            AppendHundredths(Hundredths(outline.points[at++], whole), out);
            out += ' ';
            AppendHundredths(Hundredths(outline.points[at++], whole), out);
            out += " p ";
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
    out += "} bind def\n";
}

// A text as its glyphs at their pens, filled together, after a comment
// with its characters.
void AppendText(const Text &text, const std::vector<TextGlyphs::Placed> &placed, bool whole,
                std::string &out) {
    // The characters in a string literal, so that none ends the comment.
    out += "% ";
    AppendString(text.text, out);
    out += "\nnewpath\n";
    for (const TextGlyphs::Placed &p : placed) {
        AppendHundredths(Hundredths(p.x, whole), out);
        out += ' ';
        AppendHundredths(Hundredths(p.y, whole), out);
        out += " g" + std::to_string(p.shape) + '\n';
    }
    out += "fill\n";
}

}  // namespace

int WriteEps(const Picture &picture, std::string &out) {
    // Starts no font machinery for a picture without text.
    TextGlyphs glyphs;
    const bool outlined = !picture.texts.empty() && TextsAsOutlines();
    if (outlined) {
        const int result = GlyphTexts(picture, glyphs);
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
    // The glyphs' procedures in a dictionary of the picture's own, which it
    // leaves as it ends.
    const bool procedures = outlined && !glyphs.shapes.empty();
    if (procedures) {
        size_t numbers = 0;
        for (const Outline &shape : glyphs.shapes) numbers += shape.points.size();
        out.reserve(out.size() + 8 * numbers + 24 * glyphs.shapes.size());
        // The glyphs, their pen (X and Y) and p.
        out += std::to_string(glyphs.shapes.size() + 3) + " dict begin\n";
        out += "/p {Y add exch X add exch} bind def\n";
        for (size_t i = 0; i < glyphs.shapes.size(); ++i)
            AppendGlyphProcedure(i, glyphs.shapes[i], picture.exact, out);
    }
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
        for (size_t i = 0; i < glyphs.texts.size(); ++i)
            AppendText(picture.texts[i], glyphs.texts[i], picture.exact, out);
        out += procedures ? "grestore\nend\nshowpage\n%%EOF\n" : "grestore\nshowpage\n%%EOF\n";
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
