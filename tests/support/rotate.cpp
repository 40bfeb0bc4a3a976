/*
 * Checks turned drawings against a turned copy of the upright one. Rotate moves each pixel of an
 * image to its place after the turn, and OrientationsNotTurnedAlike compares that with what
 * Rasterise draws at each orientation.
 */
#include "support/rotate.h"

namespace qmtest {

Image Rotate(const Image &image, int orientation) {
    const bool upright = orientation == 900 || orientation == 2700;
    Image out;
    out.width = upright ? image.height : image.width;
    out.height = upright ? image.width : image.height;
    out.pixels.assign(image.pixels.size(), 255);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            int tx = x, ty = y;
            // For 900 the right edge becomes the top: in an image 3 wide and 2 high, (2, 0) goes
            // to (0, 0) and (0, 0) to (0, 2).
            switch (orientation) {
                case 900: tx = y, ty = image.width - 1 - x; break;
                case 1800: tx = image.width - 1 - x, ty = image.height - 1 - y; break;
                case 2700: tx = image.height - 1 - y, ty = x; break;
                default: break;
            }
            out.pixels[static_cast<size_t>(ty * out.width + tx)] = image.At(x, y);
        }
    }
    return out;
}

std::vector<int> OrientationsNotTurnedAlike(const char *text, DWORD mask) {
    const Image upright = Rasterise(text, mask, 1, 0, 2, 47);
    std::vector<int> differing;
    for (int orientation : {900, 1800, 2700}) {
        const Image turned = Rasterise(text, mask, 1, orientation, 2, 47);
        const Image expected = Rotate(upright, orientation);
        // If the upright drawing failed, all three orientations are reported, so two empty images
        // never pass as equal. Equal widths and pixel counts imply equal heights.
        if (upright.pixels.empty() || turned.width != expected.width ||
            turned.pixels != expected.pixels) {
            differing.push_back(orientation);
        }
    }
    return differing;
}

}  // namespace qmtest
