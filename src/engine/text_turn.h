// A text's turn counter-clockwise by tenths of a degree, as GDI turns a font's escapement.
#pragma once

#include <cmath>
#include <numbers>

// One turn for the raster's glyphs and for the outlines the vector
// pictures draw in their place, so that the two stand alike.
struct TextTurn {
    double cos = 1;
    double sin = 0;

    // A multiple of 90 degrees turns exactly, so that a text standing on
    // its side keeps to whole pixels as an upright one does.
    static TextTurn By(int tenths) {
        const double angle = tenths * std::numbers::pi / 1800.0;
        TextTurn turn{std::cos(angle), std::sin(angle)};
        if (tenths % 900 == 0) {
            turn.cos = std::round(turn.cos);
            turn.sin = std::round(turn.sin);
        }
        return turn;
    }

    // On a device whose y grows downwards, where a step from (x, y) lands
    // that goes along the turned baseline and down from it.
    double X(double x, double along, double down) const { return x + along * cos + down * sin; }
    double Y(double y, double along, double down) const { return y - along * sin + down * cos; }
};
