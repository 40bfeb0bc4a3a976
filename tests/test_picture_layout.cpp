// The picture layout (quiet zones, module and whole-picture sizes,
// alignment, orientation, limits) from hand-made symbol shapes, and the
// PNG container and the raster drawn from a hand-made picture.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "output/layout.h"
#include "output/writers.h"
#include "quillmark.h"
#include "support/parameter_block.h"
#include "support/png_file.h"

namespace {

using qmoutput::Frame;
using qmoutput::LayOut;
using qmoutput::Picture;
using qmoutput::Rect;
using qmoutput::SymbolShape;

// Ten modules, a one-module bar at each end and one blank module the row
// leaves before its first bar; the standard asks for 2 modules before and
// 3 after.
SymbolShape Shape() {
    SymbolShape s;
    s.width = 10;
    s.leadingBlank = 1;
    s.quietLeft = 2;
    s.quietRight = 3;
    s.bars = {{1, 0, 2, 50}, {9, 0, 10, 40}};
    s.labels = {{5, 40, true, "AB"}};
    return s;
}

Frame ModuleFrame(int module) {
    Frame f;
    f.resolution = 300;
    f.module = module;
    f.across = 50;
    f.textHeight = 10;
    return f;
}

bool SameRect(const Rect &a, const Rect &b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(PictureLayout, QuietZonesCountTheRowsOwnBlankAndFollowTheModule) {
    Picture p;
    ASSERT_EQ(LayOut(Shape(), ModuleFrame(3), p), BAR_OK);
    // 1 module added before (2 - the row's 1), 3 after: 14 modules of 3.
    EXPECT_EQ(p.width, 42);
    EXPECT_EQ(p.height, 50);
    ASSERT_EQ(p.bars.size(), 2u);
    EXPECT_TRUE(SameRect(p.bars[0], Rect{6, 0, 9, 50}));    // the standard's 2 modules clear
    EXPECT_TRUE(SameRect(p.bars[1], Rect{30, 0, 33, 40}));  // and 3 after the last bar
    ASSERT_EQ(p.texts.size(), 1u);
    EXPECT_EQ(p.texts[0].x, 18);
    EXPECT_EQ(p.texts[0].y, 40);
}

// Bearer bars of 4 units: above and below the bars, across the quiet
// zones, the bars moved down by one and the text between by one; a frame's
// sides stand outside the quiet zones and lengthen the picture.
TEST(PictureLayout, BearerBarsFrameTheBarsAndTheirQuietZones) {
    struct Case {
        bool frame;
        int width;
        Rect firstBar;
        std::vector<Rect> bearers;
    };
    const Case cases[] = {
        {false, 42, {6, 4, 9, 54}, {{0, 0, 42, 4}, {0, 54, 42, 58}}},
        {true,
         50,
         {10, 4, 13, 54},
         {{0, 0, 50, 4}, {0, 54, 50, 58}, {0, 0, 4, 58}, {46, 0, 50, 58}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.frame);
        Frame f = ModuleFrame(3);
        f.across = 58;
        f.bearer = 4;
        f.bearerFrame = c.frame;
        Picture p;
        ASSERT_EQ(LayOut(Shape(), f, p), BAR_OK);
        EXPECT_EQ(p.width, c.width);
        EXPECT_EQ(p.height, 58);
        ASSERT_EQ(p.bars.size(), 2 + c.bearers.size());
        EXPECT_TRUE(SameRect(p.bars[0], c.firstBar));
        for (size_t k = 0; k < c.bearers.size(); ++k)
            EXPECT_TRUE(SameRect(p.bars[2 + k], c.bearers[k])) << k;
        ASSERT_EQ(p.texts.size(), 1u);
        EXPECT_EQ(p.texts[0].y, 44);
    }
    // With the picture's size given the frame's sides come out of it.
    Frame sized = ModuleFrame(0);
    sized.along = 50;
    sized.across = 58;
    sized.bearer = 4;
    sized.bearerFrame = true;
    Picture p;
    ASSERT_EQ(LayOut(Shape(), sized, p), BAR_OK);
    EXPECT_EQ(p.width, 50);
    EXPECT_TRUE(SameRect(p.bars[0], Rect{10, 4, 13, 54}));
    // 41 units left for 14 modules: 2 each, the 13 left over split 6 and
    // 7; the bar starts after 6, the side of 4 and the quiet module of 2.
    sized.along = 49;
    ASSERT_EQ(LayOut(Shape(), sized, p), BAR_OK);
    EXPECT_TRUE(SameRect(p.bars[0], Rect{14, 4, 16, 54}));
    EXPECT_TRUE(SameRect(p.bars[4], Rect{6, 0, 10, 58}));
}

TEST(PictureLayout, GivenQuietZonesReplaceTheStandardsAndZeroKeepsOnlyTheRowsBlank) {
    struct Case {
        int left, right, width, firstBar;
    } cases[] = {
        {0, 0, 30, 3},   // nothing added: the row's blank module stays
        {5, 0, 42, 15},  // 4 added before, the blank makes the fifth
        {BAR_QUIET_STANDARD, 1, 36, 6},
    };
    for (const Case &c : cases) {
        Frame f = ModuleFrame(3);
        f.quietLeft = c.left;
        f.quietRight = c.right;
        Picture p;
        ASSERT_EQ(LayOut(Shape(), f, p), BAR_OK);
        EXPECT_EQ(p.width, c.width) << c.left << " " << c.right;
        EXPECT_EQ(p.bars[0].left, c.firstBar) << c.left << " " << c.right;
    }
}

TEST(PictureLayout, AGivenSizeTakesTheLargestWholeModuleAndAlignsTheRest) {
    // 100 units along 14 modules: 7 a module, 2 units over.
    struct Case {
        int align, firstBar;
    } cases[] = {{BAR_ALIGN_LEFT, 14}, {BAR_ALIGN_CENTER, 15}, {BAR_ALIGN_RIGHT, 16}};
    for (const Case &c : cases) {
        Frame f = ModuleFrame(0);
        f.along = 100;
        f.align = c.align;
        Picture p;
        ASSERT_EQ(LayOut(Shape(), f, p), BAR_OK);
        EXPECT_EQ(p.width, 100);
        EXPECT_TRUE(SameRect(p.bars[0], Rect{c.firstBar, 0, c.firstBar + 7, 50})) << c.align;
    }
    Frame tooShort = ModuleFrame(0);
    tooShort.along = 13;
    Picture p;
    EXPECT_EQ(LayOut(Shape(), tooShort, p), BAR_ERR_DRAW);
}

TEST(PictureLayout, OrientationTurnsThePictureCounterClockwise) {
    // The first bar, modules 1 to 2 of 14 at 3 units, across 0 to 50: the
    // symbol's start is at the left, bottom, right or top.
    struct Case {
        int orientation, width, height;
        Rect firstBar;
        int textX, textY;
    } cases[] = {
        {0, 42, 50, {6, 0, 9, 50}, 18, 40},
        {900, 50, 42, {0, 33, 50, 36}, 40, 24},
        {1800, 42, 50, {33, 0, 36, 50}, 24, 10},
        {2700, 50, 42, {0, 6, 50, 9}, 10, 18},
    };
    for (const Case &c : cases) {
        Frame f = ModuleFrame(3);
        f.orientation = c.orientation;
        Picture p;
        ASSERT_EQ(LayOut(Shape(), f, p), BAR_OK);
        EXPECT_EQ(p.width, c.width) << c.orientation;
        EXPECT_EQ(p.height, c.height) << c.orientation;
        EXPECT_TRUE(SameRect(p.bars[0], c.firstBar)) << c.orientation;
        EXPECT_EQ(p.texts[0].x, c.textX) << c.orientation;
        EXPECT_EQ(p.texts[0].y, c.textY) << c.orientation;
        EXPECT_EQ(p.orientation, c.orientation);
    }
}

TEST(PictureLayout, PicturesBeyondTheLimitsAreRefusedBeforeAnythingIsDrawn) {
    Picture p;
    EXPECT_EQ(LayOut(Shape(), ModuleFrame(qmoutput::kLargestSide / 14 + 1), p), BAR_ERR_OPTIONS);
    Frame tall = ModuleFrame(qmoutput::kLargestSide / 14);
    tall.across = qmoutput::kLargestSide;  // each side in range, the pixels not
    EXPECT_EQ(LayOut(Shape(), tall, p), BAR_ERR_OPTIONS);
    SymbolShape empty = Shape();
    empty.width = 0;
    EXPECT_EQ(LayOut(empty, ModuleFrame(3), p), BAR_ERR_DRAW);
}

// A reduction of 3 units at 4 a module: 1 off the leading edge, the odd
// one with the other off the trailing edge; bearer bars and texts keep
// their places, and two bars the row draws against each other keep the
// edge they share.
TEST(PictureLayout, BarReductionNarrowsEachBarAboutItsCentre) {
    Frame f = ModuleFrame(4);
    f.across = 58;
    f.bearer = 4;
    f.reduction = 3;
    Picture p;
    ASSERT_EQ(LayOut(Shape(), f, p), BAR_OK);
    ASSERT_EQ(p.bars.size(), 4u);
    // Unreduced at 8..12 and 40..44 (14 modules of 4, one added before).
    EXPECT_TRUE(SameRect(p.bars[0], Rect{9, 4, 10, 54}));
    EXPECT_TRUE(SameRect(p.bars[1], Rect{41, 4, 42, 44}));
    EXPECT_TRUE(SameRect(p.bars[2], Rect{0, 0, 56, 4}));  // the bearer bars whole
    EXPECT_EQ(p.texts[0].x, 24);

    SymbolShape joined = Shape();
    joined.bars = {{1, 0, 2, 50}, {2, 0, 4, 50}, {9, 0, 10, 40}, {4, 50, 5, 55}};
    f.bearer = 0;
    f.reduction = 2;
    ASSERT_EQ(LayOut(joined, f, p), BAR_OK);
    EXPECT_TRUE(SameRect(p.bars[0], Rect{9, 0, 12, 50}));    // its right edge shared
    EXPECT_TRUE(SameRect(p.bars[1], Rect{12, 0, 19, 50}));   // its left edge shared
    EXPECT_TRUE(SameRect(p.bars[3], Rect{21, 50, 23, 55}));  // below another, not beside it

    // What leaves the narrowest bar no width is refused.
    f.reduction = 4;
    EXPECT_EQ(LayOut(Shape(), f, p), BAR_ERR_OPTIONS);
    f.reduction = 3;
    EXPECT_EQ(LayOut(Shape(), f, p), BAR_OK);
}

// The defaults at a stated height: 20 mm across.
BarPictureOptions Options() {
    BarPictureOptions o;
    BarPictureDefaults(&o);
    o.nHeight = 2000;
    return o;
}

TEST(PictureFrame, PhysicalSizesRoundToPixelsAsMulDivDoes) {
    BarParams params{};
    struct Case {
        int resolution, moduleWidth, height, module, across, text;
    } cases[] = {
        {300, 330, 2000, 4, 236, 24},  // 3.90 and 236.2 pixels; a tenth of 236
        {600, 330, 2000, 8, 472, 47},
        {96, 100, 1000, 1, 38, 4},  // 0.38 of a pixel: at least one
        {2540, 1000, 100, 100, 100, 10},
    };
    for (const Case &c : cases) {
        BarPictureOptions o = Options();
        o.nResolution = c.resolution;
        o.nModuleWidth = c.moduleWidth;
        o.nHeight = c.height;
        Frame f;
        ASSERT_EQ(qmoutput::PlanFrame(o, params, f), BAR_OK) << c.resolution;
        EXPECT_EQ(f.module, c.module) << c.resolution;
        EXPECT_EQ(f.across, c.across) << c.resolution;
        EXPECT_EQ(f.textHeight, c.text) << c.resolution;
    }
    BarPictureOptions sized = Options();
    sized.cxSize = 5000;  // the worked figure of the bitmap file: 591 by 236
    sized.cySize = 2000;
    sized.nTextHeight = 300;
    params.nOrientation = 900;
    Frame f;
    ASSERT_EQ(qmoutput::PlanFrame(sized, params, f), BAR_OK);
    EXPECT_EQ(f.module, 0);
    EXPECT_EQ(f.along, 236);  // turned: along is the picture's height
    EXPECT_EQ(f.across, 591);
    EXPECT_EQ(f.textHeight, 35);
}

TEST(PictureFrame, PixelSizesAreTakenAsTheyAreAtAnyResolution) {
    BarParams params{};
    // At 10000 dpi a hundredth of a millimetre is 3.9 pixels: these sizes
    // have no physical size that rounds to them.
    BarPictureOptions o = Options();
    o.dwFlags = BAR_PICTURE_PIXELS;
    o.nResolution = 10000;
    o.nModuleWidth = 3;
    o.nHeight = 101;
    o.nTextHeight = 13;
    Frame f;
    ASSERT_EQ(qmoutput::PlanFrame(o, params, f), BAR_OK);
    EXPECT_EQ(f.resolution, 10000);
    EXPECT_EQ(f.module, 3);
    EXPECT_EQ(f.across, 101);
    EXPECT_EQ(f.textHeight, 13);
    o.cxSize = 601;
    o.cySize = 203;
    ASSERT_EQ(qmoutput::PlanFrame(o, params, f), BAR_OK);
    EXPECT_EQ(f.module, 0);
    EXPECT_EQ(f.along, 601);
    EXPECT_EQ(f.across, 203);
    // The limits are the same pixels.
    o.cxSize = qmoutput::kLargestSide + 1;
    EXPECT_EQ(qmoutput::PlanFrame(o, params, f), BAR_ERR_OPTIONS);
    o.cxSize = 0;
    o.cySize = 0;
    o.nModuleWidth = qmoutput::kLargestSide + 1;
    EXPECT_EQ(qmoutput::PlanFrame(o, params, f), BAR_ERR_OPTIONS);
}

// With BAR_PICTURE_EXACT a vector picture is laid out in micrometres,
// every size as given; a PNG keeps its pixels. The vector limits are not
// the pixels': a label 40 cm long is a picture.
TEST(PictureFrame, ExactVectorPicturesAreLaidOutInMicrometres) {
    BarParams params{};
    for (const DWORD format : {BAR_PICTURE_SVG, BAR_PICTURE_EPS, BAR_PICTURE_PDF}) {
        SCOPED_TRACE(format);
        BarPictureOptions o = Options();
        o.dwFormat = format;
        o.dwFlags = BAR_PICTURE_EXACT;
        o.nResolution = 203;
        o.nTextHeight = 275;
        o.nBearer = 49;
        o.nBarReduction = 33;
        Frame f;
        ASSERT_EQ(qmoutput::PlanFrame(o, params, f), BAR_OK);
        EXPECT_EQ(f.resolution, 25400);
        EXPECT_EQ(f.module, 330);
        EXPECT_EQ(f.across, 20000);
        EXPECT_EQ(f.textHeight, 2750);
        EXPECT_EQ(f.bearer, 490);
        EXPECT_EQ(f.reduction, 33);
        // 1200 modules of 0.33 mm, 396 mm.
        Picture p;
        EXPECT_EQ(LayOut(Shape(), f, p), BAR_OK);
        SymbolShape wide = Shape();
        wide.width = 1200;
        EXPECT_EQ(LayOut(wide, f, p), BAR_OK);
        EXPECT_EQ(p.width, 1200 * 330 + 4 * 330);
        // Without the flag the same options are on the grid.
        o.dwFlags = 0;
        ASSERT_EQ(qmoutput::PlanFrame(o, params, f), BAR_OK);
        EXPECT_EQ(f.resolution, 203);
        EXPECT_EQ(f.module, 3);
        EXPECT_EQ(f.reduction, 0);
    }
    BarPictureOptions png = Options();
    png.dwFlags = BAR_PICTURE_EXACT;
    Frame f;
    ASSERT_EQ(qmoutput::PlanFrame(png, params, f), BAR_OK);
    EXPECT_EQ(f.resolution, 300);
    EXPECT_EQ(f.module, 4);
    png.nModuleWidth = 2800;  // 33 pixels a module: 14 of them fit, 1200 do not
    ASSERT_EQ(qmoutput::PlanFrame(png, params, f), BAR_OK);
    SymbolShape wide = Shape();
    wide.width = 1200;
    Picture p;
    EXPECT_EQ(LayOut(wide, f, p), BAR_ERR_OPTIONS);
}

TEST(PictureFrame, OptionsOutOfRangeAreRefused) {
    const auto refused = [](void (*change)(BarPictureOptions &, BarParams &)) {
        BarPictureOptions o = Options();
        BarParams params{};
        change(o, params);
        Frame f;
        return qmoutput::PlanFrame(o, params, f) == BAR_ERR_OPTIONS;
    };
    EXPECT_TRUE(refused([](BarPictureOptions &o, BarParams &) { o.nResolution = 0; }));
    EXPECT_TRUE(refused([](BarPictureOptions &o, BarParams &) { o.nResolution = 100001; }));
    EXPECT_TRUE(refused([](BarPictureOptions &o, BarParams &) { o.nModuleWidth = 0; }));
    EXPECT_TRUE(refused([](BarPictureOptions &o, BarParams &) { o.nHeight = -1; }));
    EXPECT_TRUE(refused([](BarPictureOptions &o, BarParams &) { o.nHeight = 1 << 30; }));
    EXPECT_TRUE(refused([](BarPictureOptions &o, BarParams &) { o.nQuietLeft = -2; }));
    EXPECT_TRUE(refused([](BarPictureOptions &o, BarParams &) { o.nQuietRight = 10001; }));
    EXPECT_TRUE(refused([](BarPictureOptions &o, BarParams &) { o.nTextHeight = -5; }));
    EXPECT_TRUE(refused([](BarPictureOptions &o, BarParams &) { o.nTextHeight = 1 << 30; }));
    EXPECT_TRUE(refused([](BarPictureOptions &o, BarParams &) { o.cxSize = 5000; }));  // no height
    EXPECT_TRUE(refused([](BarPictureOptions &o, BarParams &) { o.cxSize = -1; }));
    EXPECT_TRUE(refused([](BarPictureOptions &o, BarParams &) { o.nModuleWidth = INT32_MAX; }));
    EXPECT_TRUE(refused([](BarPictureOptions &, BarParams &p) { p.nOrientation = 450; }));
    EXPECT_TRUE(refused([](BarPictureOptions &o, BarParams &) { o.nBearer = -1; }));
    EXPECT_TRUE(refused([](BarPictureOptions &o, BarParams &) { o.nBearer = 10001; }));
    EXPECT_TRUE(refused([](BarPictureOptions &o, BarParams &) { o.dwBearer = 2; }));
    EXPECT_TRUE(refused([](BarPictureOptions &o, BarParams &) { o.nBarReduction = -1; }));
    // Two bearers of 10 mm leave nothing of a symbol 20 mm high.
    EXPECT_TRUE(refused([](BarPictureOptions &o, BarParams &) { o.nBearer = 1000; }));
}

// nHeight 0: the standard's bars (the plan's, from its type and its bars)
// at the module, and what the row keeps beyond them (read from the probe,
// drawn 1000 across) added. Postal codes are 5 mm in all.
TEST(PictureFrame, StandardHeightsFollowTheSymbologyAndTheModule) {
    struct Case {
        uint32_t type;
        size_t bars;      // the plan's bars
        int width;        // modules, the symbol's own
        int shortestBar;  // in the probe of 1000 across
        double module;    // device units
        int resolution;   // device units per inch
        int across;       // expected
    } cases[] = {
        // GS1: 22.85 mm at 0.33 mm is 69.24 modules, 277 at 4 units; the
        // row keeps 40 for the digits.
        {BAR_EAN13, 30, 95, 960, 4.0, 300, 277 + 40},
        {BAR_UPCE, 17, 51, 960, 4.0, 300, 277 + 40},
        // 18.23 mm: 55.24 modules.
        {BAR_EAN8, 22, 67, 960, 4.0, 300, 221 + 40},
        // ITF-14 (14 digits: 39 bars) and GS1-128: GS1's 31.75 mm whatever
        // the module, 375 at 300 dpi, 750 at 600; an interleaved 2 of 5 of
        // 12 digits 15% of its length (135 modules of 12: 243), and at
        // least 6.35 mm (75 at 300 dpi).
        {BAR_2OF5_INTERLEAVED, 39, 135, 1000, 12.0, 300, 375},
        {BAR_2OF5_INTERLEAVED, 39, 135, 1000, 4.0, 600, 750},
        {BAR_EAN128, 40, 200, 1000, 4.0, 300, 375},
        {BAR_2OF5_INTERLEAVED, 34, 135, 1000, 12.0, 300, 243},
        {BAR_CODE128, 20, 68, 1000, 1.0, 300, 75},
        // 5 mm at 300 dpi, whatever the bars.
        {BAR_POSTNET, 62, 62, 400, 4.0, 300, 59},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " of " + std::to_string(c.bars) + " bars");
        BarPlan plan;
        plan.type = c.type;
        plan.runs.resize(c.bars);
        SymbolShape probe;
        probe.type = c.type;
        probe.width = c.width;
        probe.standard = BarStandardHeightOf(plan);
        probe.bars = {{0, 0, 1, c.shortestBar}, {2, 0, 3, 1000}};
        Frame frame = ModuleFrame(static_cast<int>(c.module));
        frame.resolution = c.resolution;
        frame.exactModule = c.module;
        frame.standardAcross = true;
        frame.across = 0;
        ASSERT_EQ(qmoutput::StandardAcross(probe, 1000, frame), BAR_OK);
        EXPECT_EQ(frame.across, c.across);
    }
}

// The other symbologies' texts joined in order into one line centred on
// the bars, unless spread; the retail digits on their baselines and the
// quiet-zone marks centred in the quiet zones beside the outer digits.
TEST(PictureLayout, TextsAreArrangedForTheirSymbology) {
    SymbolShape spread;
    spread.width = 40;
    spread.bars = {{0, 0, 2, 50}, {38, 0, 40, 50}};
    spread.labels = {{5, 49, false, "A"}, {15, 49, false, "B"}, {25, 49, false, "C"}};
    Frame frame = ModuleFrame(1);
    SymbolShape joined = spread;
    qmoutput::ArrangeTexts(frame, joined);
    ASSERT_EQ(joined.labels.size(), 1u);
    EXPECT_EQ(joined.labels[0].text, "ABC");
    EXPECT_EQ(joined.labels[0].along, 20);
    EXPECT_EQ(joined.labels[0].across, 49);
    frame.spreadText = true;
    SymbolShape kept = spread;
    qmoutput::ArrangeTexts(frame, kept);
    ASSERT_EQ(kept.labels.size(), 3u);
    EXPECT_EQ(kept.labels[1].text, "B");
    EXPECT_EQ(kept.labels[1].along, 15);

    // EAN-8: 67 modules, quiet zones of 7 either side; digits of an em of
    // 1000 below the bars (ink 14 below the baseline), the top one above
    // (ink from 773 above it).
    SymbolShape ean8;
    ean8.type = BAR_EAN8;
    ean8.width = 67;
    ean8.quietLeft = ean8.quietRight = 7;
    ean8.bars = {{0, 0, 1, 2000}};
    ean8.labels = {{7, 3000, false, "9"}, {60, 3000, false, "4"}, {30, 0, true, "X"}};
    Frame retail = ModuleFrame(1);
    retail.retail = true;
    retail.quietMarks = true;
    retail.textHeight = 1000;
    qmoutput::ArrangeTexts(retail, ean8);
    ASSERT_EQ(ean8.labels.size(), 5u);
    EXPECT_EQ(ean8.labels[0].across, 3000 - 14);
    EXPECT_EQ(ean8.labels[2].across, 773);
    EXPECT_EQ(ean8.labels[3].text, "<");
    EXPECT_EQ(ean8.labels[3].along, -4);  // the middle of modules -7 to 0
    EXPECT_EQ(ean8.labels[4].text, ">");
    EXPECT_EQ(ean8.labels[4].along, 67 + 3);
    EXPECT_EQ(ean8.labels[4].across, 3000 - 14);
    for (const SymbolShape::Label &label : ean8.labels) EXPECT_TRUE(label.onBaseline);
    // No mark in a quiet zone of no width.
    retail.quietLeft = 0;
    SymbolShape noLeft = ean8;
    noLeft.labels.resize(3);
    for (SymbolShape::Label &label : noLeft.labels) label.onBaseline = false;
    qmoutput::ArrangeTexts(retail, noLeft);
    ASSERT_EQ(noLeft.labels.size(), 4u);
    EXPECT_EQ(noLeft.labels[3].text, ">");
}

// A picture of 20 by 6 with one bar at columns 3 to 11 (across a byte
// boundary) on rows 1 to 4, no text.
Picture Small() {
    Picture p;
    p.width = 20;
    p.height = 6;
    p.bars = {{3, 1, 11, 5}};
    return p;
}

qmtest::PngFile Png(const Picture &picture) {
    qmoutput::Bilevel raster;
    EXPECT_EQ(qmoutput::Rasterise(picture, raster), BAR_OK);
    std::string bytes;
    EXPECT_EQ(qmoutput::WritePng(picture, raster, bytes), BAR_OK);
    return qmtest::ParsePng(bytes);
}

TEST(PngWriter, BarsLandOnTheirPixelsInATwoColourPaletteWithEveryRowUpFiltered) {
    const qmtest::PngFile png = Png(Small());
    ASSERT_TRUE(png.valid) << png.error;
    EXPECT_EQ(png.width, 20u);
    EXPECT_EQ(png.height, 6u);
    EXPECT_EQ(png.bitDepth, 1);
    EXPECT_EQ(png.colourType, 3);
    EXPECT_EQ(png.pixelsPerMetre, 11811u);  // 300 per inch
    EXPECT_EQ(png.chunks, (std::vector<std::string>{"IHDR", "pHYs", "PLTE", "IDAT", "IEND"}));
    for (const uint8_t filter : png.filters) EXPECT_EQ(filter, 2);
    for (uint32_t y = 0; y < 6; ++y)
        for (uint32_t x = 0; x < 20; ++x) {
            const bool ink = x >= 3 && x < 11 && y >= 1 && y < 5;
            EXPECT_EQ(png.At(x, y).r, ink ? 0 : 255) << x << "," << y;
        }
}

TEST(PngWriter, ColoursGoToThePaletteAndATransparentGroundIsTransparentWhite) {
    struct Case {
        qmoutput::Colour fg, bg;
        qmtest::PngFile::Pixel ink, paper;
        bool transparency;
    } cases[] = {
        {{200, 0, 0, 255}, {0, 0, 90, 255}, {200, 0, 0, 255}, {0, 0, 90, 255}, false},
        {{0, 0, 0, 255}, {10, 20, 30, 0}, {0, 0, 0, 255}, {255, 255, 255, 0}, true},
        {{0, 128, 0, 100}, {255, 255, 255, 255}, {0, 128, 0, 100}, {255, 255, 255, 255}, true},
    };
    for (const Case &c : cases) {
        Picture p = Small();
        p.foreground = c.fg;
        p.background = c.bg;
        const qmtest::PngFile png = Png(p);
        ASSERT_TRUE(png.valid) << png.error;
        const auto ink = png.At(3, 1), paper = png.At(0, 0);
        EXPECT_EQ((std::vector<int>{ink.r, ink.g, ink.b, ink.a}),
                  (std::vector<int>{c.ink.r, c.ink.g, c.ink.b, c.ink.a}));
        EXPECT_EQ((std::vector<int>{paper.r, paper.g, paper.b, paper.a}),
                  (std::vector<int>{c.paper.r, c.paper.g, c.paper.b, c.paper.a}));
        EXPECT_EQ(!png.transparency.empty(), c.transparency);
    }
}

TEST(PngWriter, MonochromeIsOneBitGreyWithEachColourByItsLightness) {
    struct Case {
        qmoutput::Colour fg, bg;
        int ink, paper, alpha;
    } cases[] = {
        {{0, 0, 128, 255}, {255, 255, 200, 255}, 0, 255, 255},
        {{250, 250, 250, 255}, {0, 60, 0, 255}, 255, 0, 255},  // light bars on dark: inverted
        {{0, 0, 0, 255}, {0, 0, 0, 0}, 0, 255, 0},             // transparent white ground
    };
    for (const Case &c : cases) {
        Picture p = Small();
        p.monochrome = true;
        p.foreground = c.fg;
        p.background = c.bg;
        const qmtest::PngFile png = Png(p);
        ASSERT_TRUE(png.valid) << png.error;
        EXPECT_EQ(png.colourType, 0);
        EXPECT_EQ(png.bitDepth, 1);
        EXPECT_EQ(png.At(3, 1).r, c.ink);
        EXPECT_EQ(png.At(0, 0).r, c.paper);
        EXPECT_EQ(png.At(0, 0).a, c.alpha);
    }
}

TEST(PictureExport, MalformedCallsAreRefusedWithNothingHandedOut) {
    BarParams params{};
    params.dwStructSize = BAR_PARAMS_SIZE;
    params.lpszText = "5901234123457";
    params.dwTypeMask = BAR_EAN13;
    BarPictureOptions o = Options();
    void *data = &params;
    size_t size = 7;
    EXPECT_EQ(BarToPictureMemory(&data, &size, nullptr, &params), BAR_ERR_OPTIONS);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(BarToPictureMemory(&data, &size, &o, nullptr), BAR_ERR_OPTIONS);
    EXPECT_EQ(BarToPictureMemory(nullptr, &size, &o, &params), BAR_ERR_OPTIONS);
    EXPECT_EQ(BarToPicture(nullptr, &o, &params), BAR_ERR_OPTIONS);
    BarPictureOptions wrong = o;
    wrong.dwStructSize = sizeof(BarPictureOptions) - 4;
    EXPECT_EQ(BarToPictureMemory(&data, &size, &wrong, &params), BAR_ERR_OPTIONS);
    wrong.dwStructSize = BAR_PICTURE_OPTIONS_SIZE_1 + 4;
    EXPECT_EQ(BarToPictureMemory(&data, &size, &wrong, &params), BAR_ERR_OPTIONS);
    for (const uint32_t format : {0u, BAR_PICTURE_WMF + 1u}) {
        wrong = o;
        wrong.dwFormat = format;
        EXPECT_EQ(BarToPictureMemory(&data, &size, &wrong, &params), BAR_ERR_OPTIONS);
    }
    for (const uint32_t flags : {32u, 0x80000000u, BAR_PICTURE_EXACT | BAR_PICTURE_PIXELS}) {
        wrong = o;
        wrong.dwFlags = flags;
        EXPECT_EQ(BarToPictureMemory(&data, &size, &wrong, &params), BAR_ERR_OPTIONS) << flags;
    }
    params.lpszText = "59012341234";  // no EAN-13
    EXPECT_EQ(BarToPictureMemory(&data, &size, &o, &params), BAR_ERR_DRAW);
    EXPECT_EQ(data, nullptr);
    params.lpszText = "5901234123457";
    o.nHeight = 10;  // 0.1 mm across leaves no room for its text
    EXPECT_EQ(BarToPictureMemory(&data, &size, &o, &params), BAR_ERR_DRAW);
    o = Options();
    o.nModuleWidth = 100000;  // 100 mm modules: far too long
    EXPECT_EQ(BarToPictureMemory(&data, &size, &o, &params), BAR_ERR_OPTIONS);
    BarFreeMemory(nullptr);
}

// The first and the last dark column along one row of a PNG, between
// columns from and to (excluded); -1 for none.
std::pair<int, int> InkAlongRow(const qmtest::PngFile &png, uint32_t y, uint32_t from,
                                uint32_t to) {
    int first = -1, last = -1;
    for (uint32_t x = from; x < to; ++x)
        if (png.At(x, y).r < 128) {
            if (first < 0) first = static_cast<int>(x);
            last = static_cast<int>(x);
        }
    return {first, last};
}

// The standard quiet zones measured in the PNG at 4 pixels a module: ten
// narrow elements (X) of nNarrow modules each before and after the bars
// of the symbologies with wide elements (twelve of MSI's), the modules of
// those without; outside a bearer frame's sides of 6 pixels. A quiet zone
// given stays in modules: 20 of them are 10X at nNarrow 2.
TEST(PictureExport, StandardQuietZonesAreTenNarrowElementsInPixels) {
    struct Case {
        const char *text;
        DWORD type;
        int narrow, wide;
        int given;   // nQuietLeft and nQuietRight, or BAR_QUIET_STANDARD
        bool frame;  // a bearer frame of 6 pixels
        int quiet;   // pixels of blank between the bars and the picture's edge (or frame)
    };
    const Case cases[] = {
        {"12345670", BAR_2OF5_INTERLEAVED, 1, 3, BAR_QUIET_STANDARD, false, 40},  // 10X of 1
        {"12345670", BAR_2OF5_INTERLEAVED, 2, 5, BAR_QUIET_STANDARD, false, 80},  // 10X of 2
        {"12345670", BAR_2OF5_INTERLEAVED, 3, 7, BAR_QUIET_STANDARD, false, 120},
        {"09501101530003", BAR_2OF5_INTERLEAVED, 2, 5, BAR_QUIET_STANDARD, true, 80},  // ITF-14
        {"09501101530003", BAR_2OF5_INTERLEAVED, 3, 8, BAR_QUIET_STANDARD, true, 120},
        {"CODE-39", BAR_CODE39, 2, 5, BAR_QUIET_STANDARD, false, 80},
        {"PZN-1234562", BAR_PZN, 3, 7, BAR_QUIET_STANDARD, false, 120},
        {"A40156B", BAR_CODABAR, 2, 6, BAR_QUIET_STANDARD, false, 80},
        {"1234567", BAR_2OF5_INDUSTRIAL, 3, 7, BAR_QUIET_STANDARD, false, 120},
        {"21348075016401", BAR_LEITCODE, 2, 5, BAR_QUIET_STANDARD, false, 80},
        {"563102430313", BAR_IDENTCODE, 3, 7, BAR_QUIET_STANDARD, false, 120},
        {"1234567", BAR_MSI, 2, 5, BAR_QUIET_STANDARD, false, 96},    // 12X
        {"Hello", BAR_CODE128, 2, 5, BAR_QUIET_STANDARD, false, 40},  // 10 modules
        {"12345670", BAR_2OF5_INTERLEAVED, 2, 5, 20, false, 80},      // given: modules
        // A frame takes given zones no narrower than the standard's 10X.
        {"12345670", BAR_2OF5_INTERLEAVED, 3, 7, 40, true, 160},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.narrow) + ", quiet " +
                     std::to_string(c.given));
        BarParams params = qmtest::ParamsFor(c.text, c.type);
        params.nNarrow = c.narrow;
        params.nWide = c.wide;
        params.nTextPos = BAR_TEXT_NONE;
        BarPictureOptions o = Options();
        o.dwFlags = BAR_PICTURE_PIXELS;
        o.nModuleWidth = 4;
        o.nHeight = 100;
        o.nQuietLeft = o.nQuietRight = c.given;
        if (c.frame) {
            o.nBearer = 6;
            o.dwBearer = BAR_BEARER_FRAME;
        }
        void *data = nullptr;
        size_t size = 0;
        ASSERT_EQ(BarToPictureMemory(&data, &size, &o, &params), BAR_OK);
        const qmtest::PngFile png =
            qmtest::ParsePng(std::string(static_cast<const char *>(data), size));
        BarFreeMemory(data);
        ASSERT_TRUE(png.valid) << png.error;
        // Through the middle, across every bar: the frame's sides reach the
        // picture's ends, and the quiet zones lie between them and the bars.
        const uint32_t side = c.frame ? 6 : 0, middle = png.height / 2;
        if (c.frame) {
            EXPECT_EQ(InkAlongRow(png, middle, 0, side).first, 0);
            EXPECT_EQ(InkAlongRow(png, middle, png.width - side, png.width).second,
                      static_cast<int>(png.width) - 1);
        }
        const auto [first, last] = InkAlongRow(png, middle, side, png.width - side);
        EXPECT_EQ(first - static_cast<int>(side), c.quiet);
        EXPECT_EQ(static_cast<int>(png.width - side) - 1 - last, c.quiet);
    }
}

// A caller built against an earlier version of the options gets the same
// picture: the fields it does not know keep their defaults, whatever
// follows its shorter block in memory.
TEST(PictureExport, EarlierVersionsOfTheOptionsAreTakenWithTheLaterFieldsAtTheirDefaults) {
    BarParams params{};
    params.dwStructSize = BAR_PARAMS_SIZE;
    params.lpszText = "5901234123457";
    params.dwTypeMask = BAR_EAN13;
    BarPictureOptions current = Options();
    current.dwFormat = BAR_PICTURE_SVG;
    void *a = nullptr;
    size_t aSize = 0;
    ASSERT_EQ(BarToPictureMemory(&a, &aSize, &current, &params), BAR_OK);
    const std::string expected(static_cast<char *>(a), aSize);
    BarFreeMemory(a);
    for (const size_t version : {BAR_PICTURE_OPTIONS_SIZE_1, BAR_PICTURE_OPTIONS_SIZE_2}) {
        BarPictureOptions earlier = current;
        earlier.dwStructSize = static_cast<uint32_t>(version);
        // Beyond its size: what follows the shorter block in memory.
        if (version < BAR_PICTURE_OPTIONS_SIZE_2) {
            earlier.lpszHumanReadable = "not read";
            earlier.nBearer = 500;
        }
        earlier.nBarReduction = 100;
        void *b = nullptr;
        size_t bSize = 0;
        ASSERT_EQ(BarToPictureMemory(&b, &bSize, &earlier, &params), BAR_OK) << version;
        EXPECT_EQ(std::string(static_cast<char *>(b), bSize), expected) << version;
        BarFreeMemory(b);
    }
}

}  // namespace
