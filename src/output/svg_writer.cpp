// SVG: the bars as one path, each text as the outlines of its glyphs named
// by the text itself, each glyph defined once and used where it stands, or,
// in a build without the platform's fonts, as text in the picture's face.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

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

// A glyph's shape as relative steps from its pen, in hundredths of a unit:
// each Move and Line from the point before, a Curve's three points from
// where it starts, and after a Close from the start of the contour it
// closes, as SVG's m, l, c and z take them; one number a coordinate.
std::vector<long long> RelativeSteps(const Outline &shape, bool whole) {
    std::vector<long long> steps;
    steps.reserve(shape.points.size());
    // Rounded before the differences are taken, so that the steps add up
    // to the rounded points wherever the pen stands.
    long long x = 0, y = 0, startX = 0, startY = 0;
    size_t at = 0;
    const auto step = [&](long long fromX, long long fromY) {
        const long long toX = Hundredths(shape.points[at], whole);
        const long long toY = Hundredths(shape.points[at + 1], whole);
        at += 2;
        steps.push_back(toX - fromX);
        steps.push_back(toY - fromY);
        return std::pair{toX, toY};
    };
    for (const Outline::Step s : shape.steps) {
        switch (s) {
            case Outline::Step::Move:
                std::tie(x, y) = step(x, y);
                startX = x;
                startY = y;
                break;
            case Outline::Step::Line: std::tie(x, y) = step(x, y); break;
            case Outline::Step::Curve: {
                step(x, y);
                step(x, y);
                const auto end = step(x, y);
                std::tie(x, y) = end;
                break;
            }
            case Outline::Step::Close:
                x = startX;
                y = startY;
                break;
        }
    }
    return steps;
}

// A glyph's shape at its pen, given in hundredths of a unit: its first
// point where it stands, the rest in SVG's relative steps, a command letter
// only where it changes and no blank before a minus sign.
void AppendGlyphPath(const Outline &shape, bool whole, long long penX, long long penY,
                     std::string &out) {
    std::vector<long long> steps = RelativeSteps(shape, whole);
    if (steps.size() < 2) return;
    steps[0] += penX;
    steps[1] += penY;
    // A glyph's steps are a few digits each.
    out.reserve(out.size() + 5 * steps.size() + shape.steps.size() + 16);
    size_t at = 0;
    char command = '\0';
    const auto numbers = [&](char next, int count) {
        if (next != command) {
            out += next;
            command = next;
        } else if (steps[at] >= 0) {
            out += ' ';
        }
        for (int i = 0; i < count; ++i) {
            if (i > 0 && steps[at] >= 0) out += ' ';
            AppendHundredths(steps[at++], out);
        }
    };
    bool first = true;
    for (const Outline::Step step : shape.steps) {
        switch (step) {
            case Outline::Step::Move:
                // Its letter always: pairs after a move are lines.
                command = '\0';
                numbers(first ? 'M' : 'm', 2);
                first = false;
                break;
            // Not h or v, which the bars' rectangles are made of alone.
            case Outline::Step::Line: numbers('l', 2); break;
            case Outline::Step::Curve: numbers('c', 6); break;
            case Outline::Step::Close:
                out += 'z';
                command = 'z';
                break;
        }
    }
}

// The prefix of a picture's glyph ids: a hash of the glyphs' own paths, so
// that pictures inlined in one page share an id only where they share the
// path it names, which either draws alike (a use takes its fill from where
// it stands).
std::string IdPrefix(const std::vector<std::string> &paths) {
    uint64_t hash = 0xcbf29ce484222325u;  // 64-bit FNV-1a
    for (const std::string &path : paths) {
        for (const char c : path) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3u;
        hash = (hash ^ 0xFF) * 0x100000001b3u;
    }
    // A letter first, as an XML name needs, then eight digits of base 36:
    // 41 bits.
    constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string prefix = "q";
    for (int i = 0; i < 8; ++i, hash /= 36) prefix += kDigits[hash % 36];
    return prefix;
}

// The glyphs written as each first stands, in the order of the texts, with
// their ids; a glyph's later places are uses of that path moved by whole
// units, so that each outline is written once and every copy rounds alike.
class GlyphWriter {
public:
    GlyphWriter(const Picture &picture, const TextGlyphs &glyphs)
        : picture_(picture), glyphs_(glyphs), first_(glyphs.shapes.size()) {
        std::vector<size_t> uses(glyphs.shapes.size());
        std::vector<bool> placed(glyphs.shapes.size());
        for (const auto &text : glyphs.texts)
            for (const TextGlyphs::Placed &p : text) {
                if (!placed[p.shape]) first_[p.shape] = Pen(p);
                placed[p.shape] = true;
                ++uses[p.shape];
            }
        paths_.resize(glyphs.shapes.size());
        for (size_t i = 0; i < glyphs.shapes.size(); ++i)
            AppendGlyphPath(glyphs.shapes[i], picture.exact, first_[i].first, first_[i].second,
                            paths_[i]);
        prefix_ = IdPrefix(paths_);
        reused_.resize(uses.size());
        for (size_t i = 0; i < uses.size(); ++i) reused_[i] = uses[i] > 1;
    }

    // Each text its glyphs, its characters its accessible name.
    void Append(std::string &out) {
        size_t length = 0;
        for (const std::string &path : paths_) length += path.size();
        out.reserve(out.size() + length + 64 * glyphs_.shapes.size() + 96 * glyphs_.texts.size());
        std::vector<bool> written(glyphs_.shapes.size());
        out += "<g";
        AppendPaint("fill", picture_.foreground, out);
        out += ">\n";
        for (size_t t = 0; t < glyphs_.texts.size(); ++t) {
            const std::vector<TextGlyphs::Placed> &placed = glyphs_.texts[t];
            std::string title = "<title>";
            AppendEscaped(picture_.texts[t].text, title);
            title += "</title>";
            const bool alone = placed.size() == 1;
            if (!alone) out += "<g>" + title;
            for (const TextGlyphs::Placed &p : placed) {
                const bool first = !written[p.shape];
                written[p.shape] = true;
                if (first) {
                    out += "<path";
                    if (reused_[p.shape]) {
                        out += " id=\"";
                        AppendId(p.shape, out);
                        out += '"';
                    }
                    out += " d=\"";
                    out += paths_[p.shape];
                    out += '"';
                } else {
                    out += "<use xlink:href=\"#";
                    AppendId(p.shape, out);
                    out += '"';
                    const auto pen = Pen(p);
                    AppendOffset(" x=\"", pen.first - first_[p.shape].first, out);
                    AppendOffset(" y=\"", pen.second - first_[p.shape].second, out);
                }
                if (alone)
                    out += '>' + title + (first ? "</path>" : "</use>");
                else
                    out += "/>";
            }
            out += alone ? "\n" : "</g>\n";
        }
        out += "</g>\n";
    }

private:
    std::pair<long long, long long> Pen(const TextGlyphs::Placed &p) const {
        return {Hundredths(p.x, picture_.exact), Hundredths(p.y, picture_.exact)};
    }
    void AppendId(size_t shape, std::string &out) const {
        out += prefix_;
        AppendInt(static_cast<long long>(shape), out);
    }
    static void AppendOffset(const char *attribute, long long hundredths, std::string &out) {
        if (hundredths == 0) return;
        out += attribute;
        AppendHundredths(hundredths, out);
        out += '"';
    }

    const Picture &picture_;
    const TextGlyphs &glyphs_;
    std::vector<std::pair<long long, long long>> first_;  // each glyph's first pen
    std::vector<std::string> paths_;                      // each glyph's path there
    std::vector<bool> reused_;                            // used after its first place
    std::string prefix_;
};

}  // namespace

int WriteSvg(const Picture &picture, std::string &out) {
    // Starts no font machinery for a picture without text.
    TextGlyphs glyphs;
    const bool outlined = !picture.texts.empty() && TextsAsOutlines();
    if (outlined) {
        const int result = GlyphTexts(picture, glyphs);
        if (result != BAR_OK) return result;
    }
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\"";
    // The uses' references, in SVG 1.1's own attribute.
    if (outlined) out += " xmlns:xlink=\"http://www.w3.org/1999/xlink\"";
    out += " version=\"1.1\" width=\"";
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
        GlyphWriter(picture, glyphs).Append(out);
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
