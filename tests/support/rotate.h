// What a drawing at orientation 0 must look like at another orientation,
// for symbologies that no real decoder reads.
#pragma once

#include <vector>

#include "support/raster.h"

namespace qmtest {

// The image turned counter-clockwise by orientation (0, 900, 1800, 2700
// tenths of a degree).
Image Rotate(const Image &image, int orientation);

// The orientations among 900, 1800 and 2700 at which the symbol for text is
// not drawn exactly as its upright drawing turned; empty when all agree.
// Drawn at 2 pixels per module, 47 pixels high, with check characters.
std::vector<int> OrientationsNotTurnedAlike(const char *text, DWORD mask);

}  // namespace qmtest
