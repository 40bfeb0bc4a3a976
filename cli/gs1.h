// The program's GS1 applications: EAN 128 from element strings, and ITF-14,
// a GTIN-14 as interleaved 2 of 5 in its quiet zones and bearer bars; a
// label's element strings checked together, and GS1 Digital Link URIs.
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
    // A requisite the element string lacks, which another symbol of the
    // label may hold: the program warns of it (--gs1-strict refuses).
    std::string warning;
};
Result Prepare(const Options &options, const std::string &text, Prepared &prepared);

// --gs1-check: the element strings as one label's, the exit code; the
// refusal or the warning said on standard error.
int Gs1CheckCommand(const Options &options);

// --to-digital-link and --from-digital-link: the answer on standard
// output, or the refusal and exit 1.
int DigitalLinkCommand(const Options &options);

// The ITF-14 bearer bars for the layout.
void ApplyItf14(const Options &options, Layout &layout);

}  // namespace qm
