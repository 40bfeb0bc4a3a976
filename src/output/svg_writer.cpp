// SVG: the bars as one path, each text as the outline of its glyphs named
// by the text itself, or, in a build without the platform's fonts, as text
// in the picture's face.
#include <charconv>
#include <cstdio>

#include "output/writers.h"
#include "quillmark.h"

namespace qmoutput {

namespace {

// Whole numbers as %d writes them, without the cost of a format string: a
// picture has a path step for every bar.
void AppendInt(long long value, std::string &out) {
    char text[24];
    const auto end = std::to_chars(text, text + sizeof text, value);
    out.append(text, end.ptr);
}

// The picture's units in millimetres, cut, not rounded, to the four
// digits written: readers that size their pictures by rounding up get the
// picture's own pixels, and a picture in micrometres its exact size.
void AppendLength(long long units, int resolution, std::string &out) {
    const long long tenThousandths = units * 254000 / resolution;
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%04lld", tenThousandths / 10000, tenThousandths % 10000);
    out += text;
}

// Characters and attribute values: the markup characters as references,
// the control characters XML 1.0 does not allow as blanks.
void AppendEscaped(const std::string &text, std::string &out) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '&': out += "&amp;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default:
                if (byte < 0x20 || byte == 0x7F)
                    out += ' ';
                else
                    AppendUtf8(byte, out);
        }
    }
}

// The face as a quoted CSS string, whatever its characters: the quote and
// the backslash escaped, line ends and other controls blanked.
std::string CssFamily(const std::string &face) {
    if (face.empty()) return "monospace";
    std::string css = "'";
    for (const char c : face) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\'')
            css += "\\27 ";
        else if (c == '\\')
            css += "\\5c ";
        else if (byte < 0x20 || byte == 0x7F)
            css += ' ';
        else
            css += c;
    }
    return css + "', monospace";
}

void AppendPaint(const char *name, const Colour &c, std::string &out) {
    char text[64];
    std::snprintf(text, sizeof text, " %s=\"#%02x%02x%02x\"", name, c.r, c.g, c.b);
    out += text;
    if (!c.Opaque()) {
        out += ' ';
        out += name;
        out += "-opacity=\"";
        AppendNumber(c.alpha / 255.0, out);
        out += '"';
    }
}

void AppendPath(const Outline &outline, bool whole, std::string &out) {
    size_t at = 0;
    const auto point = [&](char command) {
        out += command;
        AppendCoordinate(outline.points[at++], whole, out);
        out += ' ';
        AppendCoordinate(outline.points[at++], whole, out);
    };
    for (const Outline::Step step : outline.steps) {
        switch (step) {
            case Outline::Step::Move: point('M'); break;
            case Outline::Step::Line: point('L'); break;
            case Outline::Step::Curve:
                point('C');
                point(' ');
                point(' ');
                break;
            case Outline::Step::Close: out += 'Z'; break;
        }
    }
}

// Each text one path of its glyphs, its characters its accessible name.
void AppendOutlines(const Picture &picture, const std::vector<Outline> &outlines,
                    std::string &out) {
    size_t numbers = 0;
    for (const Outline &outline : outlines) numbers += outline.points.size();
    out.reserve(out.size() + 8 * numbers + 64 * outlines.size());
    for (size_t i = 0; i < outlines.size(); ++i) {
        out += "<path";
        AppendPaint("fill", picture.foreground, out);
        out += " d=\"";
        AppendPath(outlines[i], picture.exact, out);
        out += "\"><title>";
        AppendEscaped(picture.texts[i].text, out);
        out += "</title></path>\n";
    }
}

}  // namespace

int WriteSvg(const Picture &picture, std::string &out) {
    // Starts no font machinery for a picture without text.
    std::vector<Outline> outlines;
    const bool outlined = !picture.texts.empty() && TextsAsOutlines();
    if (outlined) {
        const int result = OutlineTexts(picture, outlines);
        if (result != BAR_OK) return result;
    }
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"";
    AppendLength(picture.width, picture.resolution, out);
    out += "mm\" height=\"";
    AppendLength(picture.height, picture.resolution, out);
    out += "mm\" viewBox=\"0 0 ";
    AppendInt(picture.width, out);
    out += ' ';
    AppendInt(picture.height, out);
    out += "\">\n";
    if (picture.background.alpha != 0) {
        out += "<rect width=\"";
        AppendInt(picture.width, out);
        out += "\" height=\"";
        AppendInt(picture.height, out);
        out += '"';
        AppendPaint("fill", picture.background, out);
        out += "/>\n";
    }
    if (!picture.bars.empty()) {
        out += "<path";
        AppendPaint("fill", picture.foreground, out);
        out += " d=\"";
        for (const Rect &b : picture.bars) {
            out += 'M';
            AppendInt(b.left, out);
            out += ' ';
            AppendInt(b.top, out);
            out += 'h';
            AppendInt(static_cast<long long>(b.right) - b.left, out);
            out += 'v';
            AppendInt(static_cast<long long>(b.bottom) - b.top, out);
            out += 'h';
            AppendInt(static_cast<long long>(b.left) - b.right, out);
            out += 'z';
        }
        out += "\"/>\n";
    }
    if (outlined) {
        AppendOutlines(picture, outlines, out);
        out += "</svg>\n";
        return BAR_OK;
    }
    if (picture.texts.empty()) {
        out += "</svg>\n";
        return BAR_OK;
    }
    const int h = picture.textHeight;
    out += "<g font-family=\"";
    AppendEscaped(CssFamily(picture.face), out);
    out += "\" font-size=\"";
    AppendInt(h, out);
    out += "\" text-anchor=\"middle\"";
    AppendPaint("fill", picture.foreground, out);
    out += ">\n";
    for (const Text &text : picture.texts) {
        // The baseline 0.8 of the em below the text's top, as in EPS.
        out += "<text transform=\"translate(";
        AppendInt(text.x, out);
        out += ' ';
        AppendInt(text.y, out);
        out += ") rotate(";
        AppendInt(-picture.orientation / 10, out);
        out += ")\" y=\"";
        AppendNumber(BaselineBelow(text, EmOf(text, picture)), out);
        out += '"';
        if (EmOf(text, picture) != h) {
            out += " font-size=\"";
            AppendInt(EmOf(text, picture), out);
            out += '"';
        }
        out += " xml:space=\"preserve\">";
        AppendEscaped(text.text, out);
        out += "</text>\n";
    }
    out += "</g>\n</svg>\n";
    return BAR_OK;
}

}  // namespace qmoutput
