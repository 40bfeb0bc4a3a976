// The vector formats' texts as outlines, from the platform's GDI: on Linux
// our Win32 subset, on Windows (and under Wine) the real one. The outline of
// a text covers what the raster draws of the same text, in every
// orientation and at either anchor, and SVG and EPS draw that outline.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "output/writers.h"
#include "quillmark.h"
#include "support/drawn_texts.h"

namespace {

using qmoutput::Outline;
using qmoutput::Picture;

struct Box {
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
    bool Empty() const { return left > right; }
};

// Every point of the outline, control points included: a face's extremes
// are points on its curves.
Box BoxOf(const Outline &outline) {
    Box box;
    for (size_t i = 0; i + 1 < outline.points.size(); i += 2) {
        box.left = std::min(box.left, outline.points[i]);
        box.right = std::max(box.right, outline.points[i]);
        box.top = std::min(box.top, outline.points[i + 1]);
        box.bottom = std::max(box.bottom, outline.points[i + 1]);
    }
    return box;
}

// The raster's ink: the pixels' edges round every foreground pixel.
Box InkOf(const qmoutput::Bilevel &raster) {
    Box box;
    for (int y = 0; y < raster.height; ++y)
        for (int x = 0; x < raster.width; ++x) {
            const auto byte = static_cast<unsigned char>(raster.rows[y * raster.stride + x / 8]);
            if ((byte & (0x80u >> (x % 8))) != 0) continue;
            box.left = std::min<double>(box.left, x);
            box.right = std::max<double>(box.right, x + 1);
            box.top = std::min<double>(box.top, y);
            box.bottom = std::max<double>(box.bottom, y + 1);
        }
    return box;
}

// One text at the middle of a square picture, in the faces the test
// machines have: TrueType's quadratic outlines and OpenType's cubic ones.
Picture OneText(const char *face, int orientation, bool anchorTop) {
    Picture picture;
    picture.width = picture.height = 400;
    picture.orientation = orientation;
    picture.textHeight = 48;
    picture.face = face;
    picture.texts = {{200, 200, anchorTop, "Hg8"}};
    return picture;
}

#ifdef _WIN32
// Wine's GDI starts a text turned by 90 or 180 degrees and aligned to its
// bottom up to 2.4 pixels further along its baseline, at this em.
constexpr double kSlack = 2.5;
#else
constexpr double kSlack = 2;
#endif

TEST(TextOutlines, CoverTheRastersInkInEveryOrientation) {
    for (const char *face : {"Liberation Sans", "Liberation Mono", "OCR B"})
        for (const int orientation : {0, 900, 1800, 2700})
            for (const bool anchorTop : {true, false}) {
                SCOPED_TRACE(std::string(face) + " at " + std::to_string(orientation) +
                             (anchorTop ? ", top" : ", bottom"));
                const Picture picture = OneText(face, orientation, anchorTop);
                std::vector<Outline> outlines;
                ASSERT_EQ(qmoutput::OutlineTexts(picture, outlines), BAR_OK);
                ASSERT_EQ(outlines.size(), 1u);
                qmoutput::Bilevel raster;
                ASSERT_EQ(qmoutput::Rasterise(picture, raster), BAR_OK);
                const Box outline = BoxOf(outlines[0]), ink = InkOf(raster);
                ASSERT_FALSE(ink.Empty());
                ASSERT_FALSE(outline.Empty());
                // The raster's glyphs are hinted to its pixels: a pixel or
                // two either way.
                EXPECT_NEAR(outline.left, ink.left, kSlack);
                EXPECT_NEAR(outline.right, ink.right, kSlack);
                EXPECT_NEAR(outline.top, ink.top, kSlack);
                EXPECT_NEAR(outline.bottom, ink.bottom, kSlack);
                // "H", "g" and "8": five contours, closed.
                const auto closes = std::count(outlines[0].steps.begin(), outlines[0].steps.end(),
                                               Outline::Step::Close);
                const auto moves = std::count(outlines[0].steps.begin(), outlines[0].steps.end(),
                                              Outline::Step::Move);
                EXPECT_EQ(moves, closes);
                EXPECT_GE(moves, 5);
            }
}

// What a format writes an outline's point as: hundredths of a unit, or
// whole micrometres in an exact picture.
double Written(double value, bool exact) {
    return exact ? std::floor(value + 0.5) : std::floor(value * 100 + 0.5) / 100;
}

// SVG and EPS write each glyph once and place it at its pen; read back
// through those places, every text is the outline OutlineTexts gives,
// point for point, as written in full it would be.
TEST(TextOutlines, SvgAndEpsWriteTheSameOutline) {
    struct Case {
        const char *face;
        int orientation;
        bool anchorTop, exact;
    } cases[] = {
        {"Liberation Sans", 900, true, false},  // quadratic outlines, hundredths
        {"Liberation Sans", 0, false, true},    // whole units
        {"Liberation Mono", 1800, true, true},  // turned upside down
        {"OCR B", 2700, false, false},          // cubic outlines
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.face) + " at " + std::to_string(c.orientation));
        Picture picture = OneText(c.face, c.orientation, c.anchorTop);
        picture.exact = c.exact;
        // A glyph used again within a text and in another, and a blank.
        picture.texts.push_back({120, 300, true, "8 gH8"});
        std::vector<Outline> outlines;
        ASSERT_EQ(qmoutput::OutlineTexts(picture, outlines), BAR_OK);
        std::string svg, eps;
        ASSERT_EQ(qmoutput::WriteSvg(picture, svg), BAR_OK);
        ASSERT_EQ(qmoutput::WriteEps(picture, eps), BAR_OK);
        for (const qmtest::DrawnTexts &drawn : {qmtest::SvgTexts(svg), qmtest::EpsTexts(eps)}) {
            ASSERT_TRUE(drawn.valid) << drawn.error;
            ASSERT_EQ(drawn.texts.size(), outlines.size());
            // "H", "g" and "8" once each.
            EXPECT_EQ(drawn.outlines, 3u);
            for (size_t t = 0; t < outlines.size(); ++t) {
                const Outline &want = outlines[t];
                const qmtest::DrawnText &got = drawn.texts[t];
                ASSERT_EQ(got.points.size(), want.points.size()) << "text " << t;
                EXPECT_EQ(got.glyphs, t == 0 ? 3u : 4u);
                std::string steps;
                for (const Outline::Step step : want.steps) steps += "MLCZ"[static_cast<int>(step)];
                EXPECT_EQ(got.steps, steps);
                for (size_t i = 0; i < want.points.size(); ++i)
                    ASSERT_NEAR(got.points[i], Written(want.points[i], c.exact), 1e-9)
                        << "text " << t << ", number " << i;
            }
        }
        EXPECT_NE(svg.find("<title>Hg8</title>"), std::string::npos);
        EXPECT_NE(eps.find("% (Hg8)\n"), std::string::npos);
    }
}

}  // namespace
