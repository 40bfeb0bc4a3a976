// A reader of PNG files for the tests: every chunk's CRC checked, the
// image inflated and unfiltered (all five filters), and its pixels
// expanded to RGBA whatever the colour type and depth.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/raster.h"

namespace qmtest {

struct PngFile {
    bool valid = false;
    std::string error;  // why not
    uint32_t width = 0, height = 0;
    int bitDepth = 0, colourType = 0;
    std::vector<std::string> chunks;    // the chunk types in order
    std::vector<uint8_t> palette;       // PLTE: r, g, b per entry
    std::vector<uint8_t> transparency;  // tRNS as stored
    uint32_t pixelsPerMetre = 0;        // pHYs, x and y equal
    std::vector<uint8_t> filters;       // the filter byte of every row
    std::vector<uint8_t> rgba;          // 4 bytes a pixel, row by row

    struct Pixel {
        uint8_t r, g, b, a;
    };
    Pixel At(uint32_t x, uint32_t y) const {
        const size_t i = (static_cast<size_t>(y) * width + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
    // The pixels as grey over white, 0 black, for the decoders.
    Image Grey() const;
};

PngFile ParsePng(const std::vector<uint8_t> &bytes);
PngFile ParsePng(const std::string &bytes);

}  // namespace qmtest
