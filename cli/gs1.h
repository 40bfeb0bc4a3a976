// The program's GS1 applications: EAN 128 from element strings, and ITF-14,
// a GTIN-14 as interleaved 2 of 5 in its quiet zones and bearer bars.
#pragma once

#include <string>

#include "drawing.h"
#include "options.h"

namespace qm {

// What the text becomes before the symbology is detected: the row's text,
// and for GS1-128 the line printed under the symbol. Exit 1 with the
// library's sentence when the element string or GTIN is refused. Without
// -t, a text that opens with a known application identifier in brackets
// is taken as an element string too.
struct Prepared {
    std::string text;
    std::string humanReadable;
    bool itf14 = false;
    bool elementString = false;  // GS1-128, whatever -t allowed
};
Result Prepare(const Options &options, const std::string &text, Prepared &prepared);

// The ITF-14 bearer bars for the layout.
void ApplyItf14(const Options &options, Layout &layout);

}  // namespace qm
