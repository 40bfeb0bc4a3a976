// A module matrix drawn as a grey image for the decoders, with a light
// quiet zone around it.
#pragma once

#include <cstdint>
#include <vector>

#include "support/raster.h"

namespace qmtest {

inline Image MatrixImage(const std::vector<uint8_t> &modules, int rows, int columns, int scale,
                         int quiet) {
    Image image;
    image.width = (columns + 2 * quiet) * scale;
    image.height = (rows + 2 * quiet) * scale;
    image.pixels.assign(static_cast<size_t>(image.width) * static_cast<size_t>(image.height), 255);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            if (!modules[static_cast<size_t>(r * columns + c)]) continue;
            for (int y = 0; y < scale; ++y) {
                const int py = (r + quiet) * scale + y;
                for (int x = 0; x < scale; ++x) {
                    image.pixels[static_cast<size_t>(py * image.width + (c + quiet) * scale + x)] =
                        0;
                }
            }
        }
    }
    return image;
}

}  // namespace qmtest
