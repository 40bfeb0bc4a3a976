// Lengths as users write them ("0.33mm", "2in", "12pt", "600px", "20"),
// into an option field's unit.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "quillmark.h"

namespace qmwords {

// The physical unit a field holds without BAR_PICTURE_PIXELS.
enum class FieldUnit { kHundredths, kMicrometres };

// The length `text` in the field's unit as `options` stand (whole pixels
// with BAR_PICTURE_PIXELS; else hundredths or micrometres of a
// millimetre, px at nResolution): empty, with `units` set, or the sentence
// on why not, naming the option as `name`.
std::string LengthUnits(const BarPictureOptions &options, std::string_view name,
                        std::string_view text, FieldUnit unit, int32_t &units);

}  // namespace qmwords
