// A PNG file read from the command line, for the gallery's shell tests: by
// a real decoder told the one symbology to look for, or as the widths and
// heights of its bars and glyphs, whoever drew it.
//   read_picture zbar READING FILE     zbar's readings, one a line (READING:
//                                      "EAN-13", "COMPOSITE", "I2/5", ...)
//   read_picture zxing FORMAT FILE     ZXing's ("ITF", "Code39", ...);
//                                      "Code39+" reads it as full ASCII; ZXing
//                                      is given the rows through the middle
//                                      of the bars (Debian's asserts on the
//                                      scan lines of a whole logistics label)
//   read_picture zxing-gs1 FILE        ZXing's GS1 reading of a Code 128:
//                                      "GS1 ]C1..." with each later FNC1 as <GS>
//   read_picture elements FILE         the bars and spaces along the rows
//                                      every bar crosses: n narrow, w wide
//   read_picture states FILE           a postal code's bars: F(ull),
//                                      A(scender), D(escender), T(racker)
//   read_picture measure FILE          the picture's sizes in pixels
//   read_picture figures FILE          what a label check measures, in pixels:
//                                      quiet zones, the long bars and their
//                                      descent, the gap to the text below,
//                                      the digits' and the outer digits' sizes
// Exit status: 0 read (nothing found prints nothing), 2 an unreadable file
// or a picture without bars, 64 usage.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "oracles/decoders.h"
#include "oracles/zxing_reader.h"
#include "support/png_file.h"

namespace {

// A connected run of dark pixels: a bar, or a glyph or part of one.
struct Blob {
    int left, top, right, bottom;  // inclusive
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
};

bool Dark(const qmtest::Image &image, int x, int y) { return image.At(x, y) < 128; }

// Every 8-connected dark region of the picture: a bitmap face's strokes
// can meet at corners only.
std::vector<Blob> Blobs(const qmtest::Image &image) {
    std::vector<Blob> blobs;
    std::vector<bool> seen(image.pixels.size(), false);
    std::vector<int> stack;
    for (int start = 0; start < static_cast<int>(image.pixels.size()); ++start) {
        if (seen[static_cast<size_t>(start)] || image.pixels[static_cast<size_t>(start)] >= 128)
            continue;
        Blob blob{image.width, image.height, -1, -1};
        seen[static_cast<size_t>(start)] = true;
        stack.push_back(start);
        while (!stack.empty()) {
            const int at = stack.back();
            stack.pop_back();
            const int x = at % image.width, y = at / image.width;
            blob = {std::min(blob.left, x), std::min(blob.top, y), std::max(blob.right, x),
                    std::max(blob.bottom, y)};
            for (int ny = y - 1; ny <= y + 1; ++ny) {
                for (int nx = x - 1; nx <= x + 1; ++nx) {
                    if (nx < 0 || ny < 0 || nx >= image.width || ny >= image.height) continue;
                    const size_t i = static_cast<size_t>(ny) * static_cast<size_t>(image.width) +
                                     static_cast<size_t>(nx);
                    if (seen[i] || !Dark(image, nx, ny)) continue;
                    seen[i] = true;
                    stack.push_back(static_cast<int>(i));
                }
            }
        }
        blobs.push_back(blob);
    }
    return blobs;
}

// The rows every bar crosses: the longest run of identical rows with dark
// pixels in them (a text drawn against the bars, or EAN's guards reaching
// into it, ends the run), and the bars as the dark runs along it.
struct Band {
    int top = 0, bottom = -1;               // inclusive
    std::vector<std::pair<int, int>> bars;  // first and last column
    int Height() const { return bottom - top + 1; }
};

bool SameRow(const qmtest::Image &image, int a, int b) {
    const auto row = [&](int y) {
        return image.pixels.begin() + static_cast<long>(y) * image.width;
    };
    return std::equal(row(a), row(a) + image.width, row(b),
                      [](uint8_t p, uint8_t q) { return (p < 128) == (q < 128); });
}

Band FindBand(const qmtest::Image &image) {
    Band band;
    for (int y = 0; y < image.height;) {
        int end = y + 1;
        while (end < image.height && SameRow(image, y, end)) ++end;
        bool dark = false;
        for (int x = 0; x < image.width && !dark; ++x) dark = Dark(image, x, y);
        if (dark && end - y > band.Height()) band.top = y, band.bottom = end - 1;
        y = end;
    }
    for (int x = 0; x < image.width && band.bottom >= 0;) {
        if (!Dark(image, x, band.top)) {
            ++x;
            continue;
        }
        int end = x;
        while (end < image.width && Dark(image, end, band.top)) ++end;
        band.bars.emplace_back(x, end - 1);
        x = end;
    }
    return band;
}

// The glyphs: what is dark outside the band, less the bars' own extensions
// beyond it (EAN's guards), which are exactly as wide as their bar.
std::vector<Blob> Glyphs(qmtest::Image image, const Band &band) {
    for (int y = band.top; y <= band.bottom; ++y)
        std::fill_n(image.pixels.begin() + static_cast<long>(y) * image.width, image.width, 255);
    std::vector<Blob> glyphs;
    for (const Blob &b : Blobs(image)) {
        const bool touches = b.top == band.bottom + 1 || b.bottom == band.top - 1;
        // A pixel's slack for a renderer's smoothing at a bar's edges.
        const bool guard =
            touches && std::any_of(band.bars.begin(), band.bars.end(), [&](auto bar) {
                return std::abs(bar.first - b.left) <= 1 && std::abs(bar.second - b.right) <= 1;
            });
        // Specks of smoothing are no glyphs.
        if (!guard && (b.Width() > 2 || b.Height() > 2)) glyphs.push_back(b);
    }
    return glyphs;
}

// Postal codes have bars of three or four heights, trackers a third of the
// tallest, and no text.
std::vector<Blob> PostalBars(const std::vector<Blob> &blobs) {
    int tallest = 0;
    for (const Blob &b : blobs) tallest = std::max(tallest, b.Height());
    std::vector<Blob> bars;
    for (const Blob &b : blobs)
        if (b.Height() * 5 >= tallest) bars.push_back(b);
    std::sort(bars.begin(), bars.end(),
              [](const Blob &a, const Blob &b) { return a.left < b.left; });
    return bars;
}

int Median(std::vector<int> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The bars and spaces along the band, first bar to last, as n and w: a run
// wider than one and a half narrowest is wide.
std::string Elements(const Band &band) {
    std::vector<int> runs;
    for (size_t i = 0; i < band.bars.size(); ++i) {
        if (i > 0) runs.push_back(band.bars[i].first - band.bars[i - 1].second - 1);
        runs.push_back(band.bars[i].second - band.bars[i].first + 1);
    }
    const int narrow = *std::min_element(runs.begin(), runs.end());
    std::string out;
    for (int run : runs) out += run * 2 > narrow * 3 ? 'w' : 'n';
    return out;
}

std::string States(const std::vector<Blob> &bars) {
    int top = bars.front().top, bottom = bars.front().bottom;
    for (const Blob &b : bars) top = std::min(top, b.top), bottom = std::max(bottom, b.bottom);
    // A pixel's slack for a bar edge that rounding moved.
    std::string out;
    for (const Blob &b : bars) {
        const bool up = b.top <= top + 1, down = b.bottom >= bottom - 1;
        out += up ? (down ? 'F' : 'A') : (down ? 'D' : 'T');
    }
    return out;
}

// The sizes a reader of the label judges: the narrowest bar (the module),
// the bars' height where they all run together, the whole symbol's extent,
// and the glyphs' median height, counting only those at least half the
// tallest glyph's (a comma, a dot or the bar of an 'i' are not a digit's
// height), and the tallest (parentheses reach beyond digits).
void Measure(const qmtest::Image &image, const Band &band) {
    int module = image.width;
    for (auto bar : band.bars) module = std::min(module, bar.second - bar.first + 1);
    const std::vector<Blob> glyphs = Glyphs(image, band);
    int tallestGlyph = 0;
    for (const Blob &g : glyphs) tallestGlyph = std::max(tallestGlyph, g.Height());
    std::vector<int> heights;
    for (const Blob &g : glyphs)
        if (g.Height() * 2 >= tallestGlyph) heights.push_back(g.Height());
    std::printf(
        "picture %dx%d module %d bars %zu symbol %d bar-height %d glyphs %zu "
        "glyph-height %d tallest-glyph %d\n",
        image.width, image.height, module, band.bars.size(),
        band.bars.back().second - band.bars.front().first + 1, band.Height(), glyphs.size(),
        Median(heights), tallestGlyph);
}

// The rows below the band where a bar's middle column stays dark: how far
// it reaches beyond the bars every bar crosses.
int Beyond(const qmtest::Image &image, const Band &band, std::pair<int, int> bar) {
    const int x = (bar.first + bar.second) / 2;
    int y = band.bottom + 1;
    while (y < image.height && Dark(image, x, y)) ++y;
    return y - band.bottom - 1;
}

// A label check's figures, in pixels: the blank before the first bar and
// after the last (along the band), the bars' height where they all run,
// the long bars (those reaching 2 pixels or more beyond it) and their
// median reach, the gap from the band (or a bearer bar below it) to the
// highest ink below it, and the glyphs: the median height of those between
// the first and the last bar, the tallest and widest of those outside them
// (UPC's outer digits), and the tallest of all.
void Figures(const qmtest::Image &image, const Band &band) {
    int module = image.width;
    for (auto bar : band.bars) module = std::min(module, bar.second - bar.first + 1);
    std::vector<int> reaches;
    for (auto bar : band.bars)
        if (const int reach = Beyond(image, band, bar); reach >= 2) reaches.push_back(reach);
    const int first = band.bars.front().first, last = band.bars.back().second;
    // Bearer bars, wider than half the symbol, are no glyphs: the gap is
    // counted from the lower one.
    std::vector<Blob> glyphs;
    int edge = band.bottom;
    for (const Blob &g : Glyphs(image, band)) {
        if (g.Width() * 2 > last - first)
            edge = std::max(edge, g.top > band.bottom ? g.bottom : edge);
        else
            glyphs.push_back(g);
    }
    int gap = -1, outerHeight = 0, outerWidth = 0, tallest = 0;
    std::vector<int> inner;
    for (const Blob &g : glyphs) {
        tallest = std::max(tallest, g.Height());
        if (g.top > edge && (gap < 0 || g.top - edge - 1 < gap)) gap = g.top - edge - 1;
        if (g.right < first || g.left > last) {
            outerHeight = std::max(outerHeight, g.Height());
            outerWidth = std::max(outerWidth, g.Width());
        } else if (g.top > band.bottom) {
            inner.push_back(g.Height());
        }
    }
    std::printf(
        "picture %dx%d module %d quiet-left %d quiet-right %d bar-height %d long-bars %zu "
        "descent %d gap %d digit-height %d outer-height %d outer-width %d tallest-glyph %d\n",
        image.width, image.height, module, first, image.width - 1 - last, band.Height(),
        reaches.size(), Median(reaches), gap, Median(inner), outerHeight, outerWidth, tallest);
}

// The rows through the middle of the bars, at most 200 of them, for ZXing.
qmtest::Image MiddleRows(const qmtest::Image &image) {
    const Band band = FindBand(image);
    if (band.bars.empty()) return image;
    const int rows = std::min(band.Height(), 200);
    const int top = band.top + (band.Height() - rows) / 2;
    qmtest::Image strip = image;
    strip.height = rows;
    strip.pixels.assign(image.pixels.begin() + static_cast<long>(top) * image.width,
                        image.pixels.begin() + static_cast<long>(top + rows) * image.width);
    return strip;
}

void Print(const std::vector<qmtest::Decoded> &readings) {
    for (const qmtest::Decoded &d : readings) {
        std::string text;
        for (char c : d.text) text += c == '\x1d' ? std::string("<GS>") : std::string(1, c);
        std::printf("%s %s\n", d.format.c_str(), text.c_str());
    }
}

int Usage() {
    std::fprintf(stderr,
                 "usage: read_picture zbar READING FILE | zxing FORMAT FILE | "
                 "zxing-gs1 FILE | elements FILE | states FILE | measure FILE | figures FILE\n");
    return 64;
}

int NoBars(const char *path) {
    std::fprintf(stderr, "read_picture: %s: no bars\n", path);
    return 2;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 3) return Usage();
    const std::string command = argv[1];
    const bool named = command == "zbar" || command == "zxing";
    if (argc != (named ? 4 : 3)) return Usage();
    const char *path = argv[argc - 1];
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    const qmtest::PngFile png = qmtest::ParsePng(bytes);
    if (!png.valid) {
        std::fprintf(stderr, "read_picture: %s: %s\n", path, png.error.c_str());
        return 2;
    }
    const qmtest::Image image = png.Grey();
    if (command == "zbar") {
        Print(qmtest::DecodeZbar(image, argv[2]));
        return 0;
    }
    if (command == "zxing") {
        std::string format = argv[2];
        const bool extended = !format.empty() && format.back() == '+';
        if (extended) format.pop_back();
        Print(qmtest::DecodeZXingWith(MiddleRows(image),
                                      {.format = format, .code39Extended = extended}));
        return 0;
    }
    if (command == "zxing-gs1") {
        Print(qmtest::DecodeZXingGs1(MiddleRows(image)));
        return 0;
    }
    if (command == "states") {
        const std::vector<Blob> bars = PostalBars(Blobs(image));
        if (bars.empty()) return NoBars(path);
        std::printf("%s\n", States(bars).c_str());
        return 0;
    }
    const Band band = FindBand(image);
    if (band.bars.empty()) return NoBars(path);
    if (command == "elements") {
        std::printf("%s\n", Elements(band).c_str());
    } else if (command == "measure") {
        Measure(image, band);
    } else if (command == "figures") {
        Figures(image, band);
    } else {
        return Usage();
    }
    return 0;
}
