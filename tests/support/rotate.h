// What a drawing at orientation 0 must look like at another orientation,
// for symbologies that no real decoder reads.
#pragma once

#include "support/raster.h"

namespace qmtest {

// The image turned counter-clockwise by orientation (0, 900, 1800, 2700
// tenths of a degree).
Image Rotate(const Image &image, int orientation);

}  // namespace qmtest
