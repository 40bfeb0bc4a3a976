// The SVG and EPS pictures' glyphs, each outline written once and placed
// again at every pen: read back by the real readers (librsvg, Ghostscript,
// xmllint against SVG 1.1's DTD, Chromium), they draw what the same texts
// written out in full, one path a text, draw, but where two glyphs meet;
// the SVG stays valid and small, and its ids keep apart the pictures
// inlined in one page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "quillmark.h"
#include "support/drawn_texts.h"
#include "support/parameter_block.h"
#include "support/picture_files.h"
#include "support/png_file.h"

#ifndef QUILLMARK_RSVG_CONVERT
#define QUILLMARK_RSVG_CONVERT ""
#endif
#ifndef QUILLMARK_GS
#define QUILLMARK_GS ""
#endif
#ifndef QUILLMARK_XMLLINT
#define QUILLMARK_XMLLINT ""
#endif
#ifndef QUILLMARK_SVG11_DTD
#define QUILLMARK_SVG11_DTD ""
#endif
#ifndef QUILLMARK_CHROMIUM
#define QUILLMARK_CHROMIUM ""
#endif

namespace {

using qmtest::DrawnTexts;
using qmtest::PngFile;
using qmtest::TempDir;

#define REQUIRE(tool)                                                       \
    do {                                                                    \
        if (std::strlen(tool) == 0) GTEST_SKIP() << #tool " was not found"; \
    } while (false)

// One picture of the table: the symbol, and what its options change.
struct Row {
    const char *name, *text;
    DWORD mask;
    int orientation = 0;
    int textPos = BAR_TEXT_DEFAULT;
    bool exact = true;  // micrometres, else the pixels of 300 dpi
    const char *face = nullptr;
    const char *line = nullptr;  // the caller's line of text
};

// Every kind of text the layout places: EAN/UPC digits on their baselines
// with an add-on's above, a line above or below the bars in a monospaced
// face and in proportional ones (whose neighbours share pixels), GS1's
// line, each way round, in micrometres and in pixels.
const Row kRows[] = {
    {"ean13", "4006381333931", BAR_EAN13},
    {"ean13+5 turned 90", "4006381333931+54495", BAR_EAN13 | BAR_EAN5, 900},
    {"upca+2 turned 180, pixels", "036000291452+12", BAR_UPCA | BAR_EAN2, 1800, BAR_TEXT_DEFAULT,
     false},
    {"ean8 turned 270", "96385074", BAR_EAN8, 2700},
    {"isbn, its line above", "978-3-16-148410-0", BAR_ISBN},
    {"code39 below", "CODE-39", BAR_CODE39, 0, BAR_TEXT_BELOW},
    {"code128 above, pixels, turned 90", "Quillmark", BAR_CODE128, 900, BAR_TEXT_ABOVE, false},
    {"code128 in Liberation Serif, turned 270", "Hg8 Hg8", BAR_CODE128, 2700, BAR_TEXT_BELOW, true,
     "Liberation Serif"},
    // Whose glyphs meet: one pixel is drawn by one path and not by two.
    {"code128 in Liberation Serif, turned 180", "Hg8 ABC", BAR_CODE128, 1800, BAR_TEXT_BELOW, true,
     "Liberation Serif"},
    {"code128 in Liberation Sans, pixels", "ABCABC", BAR_CODE128, 0, BAR_TEXT_ABOVE, false,
     "Liberation Sans"},
    {"gs1-128's line, turned 180", "(01)09501101530003(10)ABC123", BAR_EAN128, 1800, BAR_TEXT_BELOW,
     true, nullptr, "(01) 09501101530003 (10) ABC123"},
};

BarPictureOptions OptionsFor(const Row &row, DWORD format) {
    BarPictureOptions o;
    BarPictureDefaults(&o);
    o.dwFormat = format;
    o.dwFlags = row.exact ? BAR_PICTURE_EXACT : 0u;
    o.lpszFace = row.face;
    o.lpszHumanReadable = row.line;
    return o;
}

std::string Picture(const Row &row, DWORD format) {
    BarParams p = qmtest::ParamsFor(row.text, row.mask);
    p.nOrientation = row.orientation;
    p.nTextPos = row.textPos;
    const BarPictureOptions o = OptionsFor(row, format);
    void *data = nullptr;
    size_t size = 0;
    if (BarToPictureMemory(&data, &size, &o, &p) != BAR_OK) return {};
    std::string bytes(static_cast<const char *>(data), size);
    BarFreeMemory(data);
    return bytes;
}

// A point as the old writers wrote it: hundredths, no trailing zeros.
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    std::string s = text;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

// The same picture with each text one path of its glyphs' absolute points,
// in the place of the glyphs' group: the picture written out in full.
std::string SvgInFull(const std::string &svg, const DrawnTexts &drawn) {
    const size_t group = svg.find("<g fill=");
    const size_t end = svg.rfind("</g>\n</svg>\n");
    std::string out = svg.substr(0, svg.find('>', group) + 1) + '\n';
    for (const qmtest::DrawnText &text : drawn.texts) {
        out += "<path d=\"";
        size_t at = 0;
        for (const char step : text.steps) {
            out += step;
            const int points = step == 'C' ? 3 : step == 'Z' ? 0 : 1;
            for (int i = 0; i < 2 * points; ++i, ++at) {
                if (i > 0) out += ' ';
                out += Number(text.points[at]);
            }
        }
        out += "\"/>\n";
    }
    return out + svg.substr(end);
}

std::string EpsInFull(const std::string &eps, const DrawnTexts &drawn) {
    const size_t first = eps.find("\n% (");
    const size_t end = eps.rfind("grestore\n");
    std::string out = eps.substr(0, first + 1);
    for (const qmtest::DrawnText &text : drawn.texts) {
        out += "newpath\n";
        size_t at = 0;
        for (const char step : text.steps) {
            if (step == 'Z') {
                out += "closepath\n";
                continue;
            }
            const int points = step == 'C' ? 3 : 1;
            for (int i = 0; i < 2 * points; ++i, ++at) out += Number(text.points[at]) + ' ';
            out += step == 'M' ? "moveto\n" : step == 'L' ? "lineto\n" : "curveto\n";
        }
        out += "fill\n";
    }
    return out + eps.substr(end);
}

// The file drawn by a reader that takes "-o OUTPUT INPUT", as both do.
PngFile Rendered(const std::string &reader, const std::string &name, const std::string &bytes,
                 const TempDir &dir) {
    const std::string file = dir.File(name), out = dir.File(name + ".png");
    qmtest::WriteBytes(file, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    std::remove(out.c_str());
    qmtest::RunTool(reader + " -o " + qmtest::ShellQuoted(out) + " " + qmtest::ShellQuoted(file) +
                    " >/dev/null 2>&1");
    return qmtest::ParsePng(qmtest::ReadBytes(out));
}

// How many channels differ, and by how much at most.
struct Difference {
    size_t channels = 0;
    int largest = 0;
};

Difference Compare(const PngFile &a, const PngFile &b) {
    Difference d;
    for (size_t i = 0; i < a.rgba.size() && i < b.rgba.size(); ++i) {
        const int by = std::abs(static_cast<int>(a.rgba[i]) - b.rgba[i]);
        d.channels += by != 0;
        d.largest = std::max(d.largest, by);
    }
    return d;
}

// Each glyph's place in the rendered pixels: the box round its points
// (control points included, which hold the curves), a pixel wider each way.
struct Box {
    double left, top, right, bottom;
};

std::vector<Box> GlyphBoxes(const DrawnTexts &drawn, double pixelsPerUnit) {
    std::vector<Box> boxes;
    for (const qmtest::DrawnText &text : drawn.texts)
        for (size_t g = 0; g < text.starts.size(); ++g) {
            const size_t end = g + 1 < text.starts.size() ? text.starts[g + 1] : text.points.size();
            Box box{1e18, 1e18, -1e18, -1e18};
            for (size_t i = text.starts[g]; i + 1 < end; i += 2) {
                box.left = std::min(box.left, text.points[i] * pixelsPerUnit - 1);
                box.right = std::max(box.right, text.points[i] * pixelsPerUnit + 1);
                box.top = std::min(box.top, text.points[i + 1] * pixelsPerUnit - 1);
                box.bottom = std::max(box.bottom, text.points[i + 1] * pixelsPerUnit + 1);
            }
            if (end > text.starts[g]) boxes.push_back(box);
        }
    return boxes;
}

// The pixels that differ where fewer than two glyphs reach: how many, and
// by how much at most.
Difference DifferingAlone(const PngFile &a, const PngFile &b, const std::vector<Box> &boxes) {
    Difference alone;
    for (uint32_t y = 0; y < a.height; ++y)
        for (uint32_t x = 0; x < a.width; ++x) {
            const auto p = a.At(x, y), q = b.At(x, y);
            const int by = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b),
                                     std::abs(p.a - q.a)});
            if (by == 0) continue;
            int reach = 0;
            for (const Box &box : boxes)
                reach += x + 0.5 >= box.left && x + 0.5 <= box.right && y + 0.5 >= box.top &&
                         y + 0.5 <= box.bottom;
            if (reach >= 2) continue;
            ++alone.channels;
            alone.largest = std::max(alone.largest, by);
        }
    return alone;
}

TEST(SvgGlyphs, LibrsvgDrawsWhatTheTextsWrittenInFullDraw) {
    REQUIRE(QUILLMARK_RSVG_CONVERT);
    TempDir dir;
    const std::string rsvg = std::string(QUILLMARK_RSVG_CONVERT) + " --dpi-x 300 --dpi-y 300";
    const auto crisp = [](const std::string &svg) {
        const size_t at = svg.find("<svg ") + 5;
        return svg.substr(0, at) + "shape-rendering=\"crispEdges\" " + svg.substr(at);
    };
    for (const Row &row : kRows) {
        SCOPED_TRACE(row.name);
        const std::string svg = Picture(row, BAR_PICTURE_SVG);
        ASSERT_FALSE(svg.empty());
        const DrawnTexts drawn = qmtest::SvgTexts(svg);
        ASSERT_TRUE(drawn.valid) << drawn.error;
        ASSERT_FALSE(drawn.texts.empty());
        const std::string full = SvgInFull(svg, drawn);
        const std::vector<Box> boxes = GlyphBoxes(drawn, row.exact ? 300.0 / 25400 : 1.0);
        // Without anti-aliasing a pixel is in or out of the same shapes,
        // but where two glyphs meet: a pixel whose centre lies on the edge
        // they share is inside their one path and may be outside each.
        const PngFile a = Rendered(rsvg, "crisp.svg", crisp(svg), dir);
        const PngFile b = Rendered(rsvg, "crisp-full.svg", crisp(full), dir);
        ASSERT_TRUE(a.valid && b.valid) << a.error << b.error;
        ASSERT_EQ(a.width, b.width);
        ASSERT_EQ(a.height, b.height);
        EXPECT_EQ(DifferingAlone(a, b, boxes).channels, 0u);
        // Anti-aliased, a pixel two neighbouring glyphs cover parts a and b
        // of is a + b when they are one path and a + b - ab when each is
        // filled over the other: ab is at most a quarter of the ink, 64 of
        // 255. Elsewhere a glyph of horizontal and vertical edges alone
        // ("E", "-") is a path that librsvg's cairo fills by its exact
        // rasteriser for such paths, where the text's one path, curves and
        // all, went through its scan converter, which samples 15 rows a
        // pixel: at most one row's 17 of 255 apart.
        const PngFile c = Rendered(rsvg, "smooth.svg", svg, dir);
        const PngFile d = Rendered(rsvg, "smooth-full.svg", full, dir);
        ASSERT_TRUE(c.valid && d.valid);
        EXPECT_LE(Compare(c, d).largest, 64);
        EXPECT_LE(DifferingAlone(c, d, boxes).largest, 17);
    }
}

TEST(EpsGlyphs, GhostscriptDrawsWhatTheTextsWrittenInFullDraw) {
    REQUIRE(QUILLMARK_GS);
    TempDir dir;
    const std::string gs =
        std::string(QUILLMARK_GS) + " -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -r300";
    for (const Row &row : kRows) {
        SCOPED_TRACE(row.name);
        const std::string eps = Picture(row, BAR_PICTURE_EPS);
        ASSERT_FALSE(eps.empty());
        const DrawnTexts drawn = qmtest::EpsTexts(eps);
        ASSERT_TRUE(drawn.valid) << drawn.error;
        ASSERT_FALSE(drawn.texts.empty());
        const std::string full = EpsInFull(eps, drawn);
        // One path a text in both, each point the same number: the same
        // pixels, with and without anti-aliasing.
        for (const std::string &device :
             {std::string("-sDEVICE=pnggray"),
              std::string("-sDEVICE=png16m -dTextAlphaBits=4 -dGraphicsAlphaBits=4")}) {
            SCOPED_TRACE(device);
            const PngFile a = Rendered(gs + " " + device, "glyphs.eps", eps, dir);
            const PngFile b = Rendered(gs + " " + device, "full.eps", full, dir);
            ASSERT_TRUE(a.valid && b.valid) << a.error << b.error;
            ASSERT_EQ(a.width, b.width);
            ASSERT_EQ(a.height, b.height);
            EXPECT_EQ(Compare(a, b).channels, 0u);
        }
    }
}

// Each glyph's outline once: as many outlines as characters with ink, the
// rest of the places uses or calls.
TEST(SvgGlyphs, EachGlyphIsWrittenOnce) {
    struct Case {
        const char *text;
        size_t outlines, places;
    } cases[] = {
        {"4006381333931", 7, 13},  // 4, 0, 6, 3, 8, 1 and 9
        {"5901234123457", 8, 13},  // 5, 9, 0, 1, 2, 3, 4 and 7
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const Row row{"", c.text, BAR_EAN13};
        for (const DrawnTexts &drawn : {qmtest::SvgTexts(Picture(row, BAR_PICTURE_SVG)),
                                        qmtest::EpsTexts(Picture(row, BAR_PICTURE_EPS))}) {
            ASSERT_TRUE(drawn.valid) << drawn.error;
            EXPECT_EQ(drawn.outlines, c.outlines);
            size_t places = 0;
            for (const qmtest::DrawnText &text : drawn.texts) places += text.glyphs;
            EXPECT_EQ(places, c.places);
        }
    }
}

// The goal the glyphs' reuse was made for, from the bytes themselves.
TEST(SvgGlyphs, AnEan13WithItsTextIsAtMostFourKilobytes) {
    const Row row{"", "4006381333931", BAR_EAN13};
    const std::string svg = Picture(row, BAR_PICTURE_SVG);
    ASSERT_FALSE(svg.empty());
    EXPECT_LE(svg.size(), 4096u);
}

// Ids: unique in a picture, the same for the same picture, and apart for
// pictures whose glyphs differ, even by a glyph's place alone.
TEST(SvgGlyphs, IdsAreThePicturesOwn) {
    const auto ids = [](const Row &row) {
        const DrawnTexts drawn = qmtest::SvgTexts(Picture(row, BAR_PICTURE_SVG));
        EXPECT_TRUE(drawn.valid) << drawn.error;
        return drawn.ids;
    };
    const Row a{"", "4006381333931", BAR_EAN13}, b{"", "4006381333924", BAR_EAN13};
    Row turned = a;
    turned.orientation = 1800;
    const std::vector<std::string> first = ids(a);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(std::set<std::string>(first.begin(), first.end()).size(), first.size());
    EXPECT_EQ(ids(a), first);
    for (const Row &other : {b, turned}) {
        const std::vector<std::string> theirs = ids(other);
        ASSERT_FALSE(theirs.empty());
        for (const std::string &id : theirs)
            EXPECT_EQ(std::find(first.begin(), first.end(), id), first.end()) << id;
    }
}

// Every picture of the table, and one without text, valid against SVG
// 1.1's own DTD.
TEST(SvgGlyphs, ThePicturesAreValidSvg11) {
    REQUIRE(QUILLMARK_XMLLINT);
    REQUIRE(QUILLMARK_SVG11_DTD);
    TempDir dir;
    std::vector<Row> rows(std::begin(kRows), std::end(kRows));
    rows.push_back({"no text", "CODE-39", BAR_CODE39, 0, BAR_TEXT_NONE});
    rows.push_back({"markup in the text", "a&b<c>\"d'", BAR_CODE128, 0, BAR_TEXT_BELOW});
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const std::string svg = Picture(row, BAR_PICTURE_SVG);
        ASSERT_FALSE(svg.empty());
        const std::string file = dir.File("valid.svg");
        qmtest::WriteBytes(file, std::vector<uint8_t>(svg.begin(), svg.end()));
        const qmtest::ToolRun lint = qmtest::RunTool(
            std::string(QUILLMARK_XMLLINT) + " --noout --nonet --dtdvalid " +
            qmtest::ShellQuoted(QUILLMARK_SVG11_DTD) + " " + qmtest::ShellQuoted(file) + " 2>&1");
        EXPECT_EQ(lint.status, 0) << lint.output;
    }
}

// A page as headless Chromium draws it, 300 by 300 CSS pixels at one
// device pixel each.
PngFile Screenshot(const std::string &html, const std::string &name, const TempDir &dir) {
    const std::string page = dir.File(name + ".html"), out = dir.File(name + ".png");
    qmtest::WriteBytes(page, std::vector<uint8_t>(html.begin(), html.end()));
    std::remove(out.c_str());
    qmtest::RunTool(std::string("timeout 120 ") + QUILLMARK_CHROMIUM +
                    " --headless --no-sandbox --disable-gpu --hide-scrollbars"
                    " --force-device-scale-factor=1 --window-size=300,300 --user-data-dir=" +
                    qmtest::ShellQuoted(dir.File("profile")) +
                    " --screenshot=" + qmtest::ShellQuoted(out) + " " +
                    qmtest::ShellQuoted("file://" + page) + " >/dev/null 2>&1");
    return qmtest::ParsePng(qmtest::ReadBytes(out));
}

// Two pictures inlined in one page, whose glyphs stand at the same places
// in their own pictures: the second looks in the browser as it does after
// an empty picture of the first's size, so that none of its uses finds
// the first's glyphs.
TEST(SvgGlyphs, PicturesInlinedInOnePageKeepTheirOwnGlyphs) {
    REQUIRE(QUILLMARK_CHROMIUM);
    TempDir dir;
    const std::string a = Picture({"", "4006381333931", BAR_EAN13}, BAR_PICTURE_SVG);
    const std::string b = Picture({"", "5901234123457", BAR_EAN13}, BAR_PICTURE_SVG);
    ASSERT_FALSE(a.empty() || b.empty());
    const auto inline_ = [](const std::string &svg) { return svg.substr(svg.find("<svg ")); };
    // The first picture's frame alone: the same size in the page.
    const std::string root = inline_(a).substr(0, inline_(a).find('>') + 1);
    const std::string head =
        "<!DOCTYPE html><html><head><style>body { margin: 0 } svg { display: block }</style>"
        "</head><body>\n";
    const PngFile both = Screenshot(head + inline_(a) + inline_(b) + "</body></html>", "both", dir);
    const PngFile alone =
        Screenshot(head + root + "</svg>\n" + inline_(b) + "</body></html>", "alone", dir);
    ASSERT_TRUE(both.valid && alone.valid) << both.error << alone.error;
    ASSERT_EQ(both.width, alone.width);
    ASSERT_EQ(both.height, alone.height);
    // Below the first picture (37.29 by 25.77 mm: 98 CSS pixels high), the
    // two pages are the same, and the second picture is there.
    size_t ink = 0;
    for (uint32_t y = 98; y < both.height; ++y)
        for (uint32_t x = 0; x < both.width; ++x) {
            const auto p = both.At(x, y), q = alone.At(x, y);
            ASSERT_TRUE(p.r == q.r && p.g == q.g && p.b == q.b) << x << ", " << y;
            ink += p.r < 128;
        }
    EXPECT_GT(ink, 1000u);
}

}  // namespace
