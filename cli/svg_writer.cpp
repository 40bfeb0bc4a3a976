// SVG: the bars as one path, the text as text in a monospaced face.
#include <cmath>
#include <cstdio>

#include "writers.h"

namespace qm {

namespace {

// Eight bytes hold the hash, six digits and the closing zero.
std::string Hex(const Colour &c) {
    char out[8];
    std::snprintf(out, sizeof out, "#%02x%02x%02x", c.r, c.g, c.b);
    return out;
}

// Four significant digits: 1000 pixels at 300 dpi are 84.67 mm.
std::string Number(double v) {
    char out[32];
    std::snprintf(out, sizeof out, "%.4g", v);
    return out;
}

// Serves both element content and attribute values, hence the escaped double quote; attributes
// here are never put in single quotes.
std::string Escaped(const std::string &text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '&': out += "&amp;"; break;
            case '"': out += "&quot;"; break;
            default:
                // XML 1.0 has no control characters but tab and newlines.
                if (static_cast<unsigned char>(c) < 32)
                    out += ' ';
                else if (static_cast<unsigned char>(c) >= 128) {
                    // Texts are single bytes in the Latin-1 range; UTF-8 here.
                    const auto byte = static_cast<unsigned char>(c);
                    // Two bytes are enough up to 255: 0xE9 becomes 0xC3 0xA9.
                    out += static_cast<char>(0xC0 | (byte >> 6));
                    out += static_cast<char>(0x80 | (byte & 0x3F));
                } else
                    out += c;
        }
    }
    return out;
}

}  // namespace

// Coordinates are pixels throughout, through the viewBox; only width and height are in millimetres
// and set the printed size. Later elements cover earlier ones, so the background comes first and
// the text last.
std::string WriteSvg(const Drawing &drawing, const Style &style) {
    const double mmPerPixel = 25.4 / style.dpi;
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
           Number(drawing.width * mmPerPixel) + "mm\" height=\"" +
           Number(drawing.height * mmPerPixel) + "mm\" viewBox=\"0 0 " +
           std::to_string(drawing.width) + " " + std::to_string(drawing.height) + "\">\n";
    if (!style.background.none)
        out += "<rect width=\"" + std::to_string(drawing.width) + "\" height=\"" +
               std::to_string(drawing.height) + "\" fill=\"" + Hex(style.background) + "\"/>\n";
    if (drawing.BarCount() > 0) {
        out += "<path fill=\"" + Hex(style.colour) + "\" d=\"";
        for (size_t i = 0; i < drawing.BarCount(); ++i) {
            const Bar b = drawing.BarAt(i);
            char step[96];
            // Each bar is a closed subpath, drawn clockwise from its top left corner: left 10, top
            // 0, right 13 and bottom 50 give M10 0h3v50h-3z.
            std::snprintf(step, sizeof step, "M%d %dh%dv%dh%dz", b.left, b.top, b.right - b.left,
                          b.bottom - b.top, b.left - b.right);
            out += step;
        }
        out += "\"/>\n";
    }
    // The generic family stays last as a fallback for viewers without the chosen font.
    const std::string face = style.font.empty() ? "monospace" : Escaped(style.font) + ",monospace";
    const int h = drawing.textHeight;
    for (size_t i = 0; i < drawing.LabelCount(); ++i) {
        const Label label = drawing.LabelAt(i);
        // The baseline sits 0.8 of the em below the top of the text.
        const double baseline = label.top ? 0.8 * h : -0.2 * h;
        // Moving before rotating makes the text turn about its own anchor. SVG turns clockwise for
        // positive angles, so orientation 900 becomes rotate(-90). Without xml:space, runs of
        // blanks in the text would collapse.
        out += "<text font-family=\"" + face + "\" font-size=\"" + std::to_string(h) +
               "\" fill=\"" + Hex(style.colour) +
               "\" text-anchor=\"middle\" transform=\"translate(" + std::to_string(label.x) + " " +
               std::to_string(label.y) + ") rotate(" + Number(-drawing.orientation / 10.0) +
               ")\" y=\"" + Number(baseline) + "\" xml:space=\"preserve\">" + Escaped(label.text) +
               "</text>\n";
    }
    out += "</svg>\n";
    return out;
}

}  // namespace qm
