// The text turn the raster's glyphs and the pictures' outlines share.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/text_turn.h"

namespace {

// Where a step lands: from (x, y), along the turned baseline, then down.
struct Step {
    int tenths;
    double x, y, along, down;
    double wantX, wantY;
};

TEST(TextTurn, QuarterTurnsLandOnTheExactPoint) {
    // Worked by hand on a device whose y grows downwards: turned a quarter
    // counter-clockwise the baseline runs up the device and its "down"
    // points right. A step along the baseline alone moves not at all
    // across it, so that quarter-turned text stays on whole pixels.
    const Step steps[] = {
        {0, 0, 0, 3, 2, 3, 2},         {900, 0, 0, 3, 0, 0, -3},  // along runs up
        {900, 0, 0, 0, 2, 2, 0},                                  // down runs right
        {900, 10, 20, 3, 2, 12, 17},                              // from an origin
        {1800, 0, 0, 3, 0, -3, 0},                                // along runs left
        {1800, 0, 0, 0, 2, 0, -2},                                // down runs up
        {2700, 0, 0, 3, 0, 0, 3},                                 // along runs down
        {2700, 0, 0, 0, 2, -2, 0},                                // down runs left
        {-900, 0, 0, 3, 0, 0, 3},                                 // as 2700
        {3600, 0, 0, 3, 2, 3, 2},                                 // as 0
        {4500, 0, 0, 3, 0, 0, -3},                                // as 900
        {2700, 5, 5, -0.5, 0, 5, 4.5},                            // half a pixel, as centring gives
    };
    for (const Step &s : steps) {
        const TextTurn turn = TextTurn::By(s.tenths);
        EXPECT_EQ(turn.X(s.x, s.along, s.down), s.wantX) << s.tenths << " along " << s.along;
        EXPECT_EQ(turn.Y(s.y, s.along, s.down), s.wantY) << s.tenths << " along " << s.along;
    }
}

TEST(TextTurn, OtherAnglesTurnCounterClockwise) {
    // cos 30 = sin 60 = sqrt(3) / 2, cos 45 = sin 45 = sqrt(2) / 2.
    const double r3 = std::sqrt(3.0) / 2, r2 = std::sqrt(2.0) / 2;
    const Step steps[] = {
        {300, 0, 0, 2, 0, 2 * r3, -1},  // 30 degrees: up and to the right
        {300, 0, 0, 0, 2, 1, 2 * r3},   // down, square to the baseline
        {450, 0, 0, 1, 0, r2, -r2},    {1350, 0, 0, 1, 0, -r2, -r2},  // up and to the left
        {-450, 0, 0, 1, 0, r2, r2},  // clockwise: down and to the right
    };
    for (const Step &s : steps) {
        const TextTurn turn = TextTurn::By(s.tenths);
        EXPECT_NEAR(turn.X(s.x, s.along, s.down), s.wantX, 1e-12) << s.tenths;
        EXPECT_NEAR(turn.Y(s.y, s.along, s.down), s.wantY, 1e-12) << s.tenths;
    }
}

}  // namespace
