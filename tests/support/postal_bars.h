// The bars of a postal drawing read back as heights: the Postnet and
// RM4SCC tests compare them with the published patterns and with zint.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/recording_dc.h"

namespace qmtest {

// The bars from left to right.
inline std::vector<Rect> SortedBars(const RecordingDC &rec) {
    std::vector<Rect> bars = rec.Bars();
    std::sort(bars.begin(), bars.end(),
              [](const Rect &a, const Rect &b) { return a.left < b.left; });
    return bars;
}

// Postnet bars as 'F' full and 'H' half, left to right, from a drawing;
// every bar must stand on the base line and be one of the two heights.
inline std::string PostnetHeights(const RecordingDC &rec, int top, int full) {
    std::string out;
    for (const Rect &bar : SortedBars(rec)) {
        EXPECT_EQ(bar.bottom, top + full);
        out += bar.top == top ? 'F' : bar.top == top + full / 2 ? 'H' : '?';
    }
    return out;
}

// RM4SCC bars as 'F' full, 'A' ascender, 'D' descender, 'T' tracker, for
// bars of fifths e starting at top.
inline std::string Rm4sccStates(const RecordingDC &rec, int top, int e) {
    std::string out;
    for (const Rect &bar : SortedBars(rec)) {
        const bool up = bar.top == top, down = bar.bottom == top + 5 * e;
        const bool upOk = up || bar.top == top + 2 * e;
        const bool downOk = down || bar.bottom == top + 3 * e;
        out += !upOk || !downOk ? '?' : up && down ? 'F' : up ? 'A' : down ? 'D' : 'T';
    }
    return out;
}

}  // namespace qmtest
