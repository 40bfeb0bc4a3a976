// The layout of a two-dimensional symbol's picture: its matrix in square
// modules inside a quiet zone on every side, and a line of text below or
// above it when asked.
#pragma once

#include <string>

#include "engine/plan.h"
#include "output/layout.h"

namespace qmoutput {

// BAR_OK with the picture's geometry filled in; BAR_ERR_DRAW when a size
// given leaves a module less than a unit, BAR_ERR_OPTIONS when the picture
// would be too large. quiet: the standard's quiet zone in modules, taken
// where the frame's quiet zones are BAR_QUIET_STANDARD (the left one on the
// left and above, the right one on the right and below); line: the text,
// empty for none, above the symbol when textPos is BAR_TEXT_ABOVE.
int LayOutMatrix(const BarModuleMatrix &matrix, int quiet, const Frame &frame,
                 const std::string &line, int textPos, Picture &picture);

}  // namespace qmoutput
