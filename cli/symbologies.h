// The symbologies as the program offers them: the library's list, short
// names, examples, detection and reasons.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quillmark.h"

namespace qm {

struct Symbology {
    const char *alias;    // the name for -t: BarCodeAlias
    DWORD type;           // the library's type bit or bits
    const char *example;  // a text it accepts without --check
};

// Every symbology, in the order --list shows them (BarCodeListed).
const std::vector<Symbology> &Symbologies();

// QR Code, Data Matrix and their GS1 forms, which the list leaves out
// and -t names alone.
const std::vector<Symbology> &TwoDimensionalSymbologies();

// Whether the mask is one two-dimensional symbology's: its text may be
// longer than a linear symbol's, as the library says.
bool IsTwoDimensional(DWORD mask);

// The row of an exact type, or null (the two-dimensional ones too).
const Symbology *FindByType(DWORD type);

// The row for a -t name: an alias, an English name or the library's
// display name, in any case (BarCodeTypeFromName).
const Symbology *FindByName(std::string_view name);

// The symbology the program picks for a text among the allowed types: the
// library's BarDetect when mask is 0 (all), else the first allowed row that
// accepts it. 0 when none does; reason is then BarDetect's sentence (empty
// for a mask).
DWORD Detect(const std::string &text, DWORD mask, int addCheck, std::string &reason);

// The library's English sentence on why the symbology refuses the text: a
// character it cannot encode, the lengths it takes, or a wrong check digit
// and the right one.
std::string WhyRefused(const Symbology &symbology, const std::string &text, int addCheck);

// The symbologies of the mask, for the message when none accepts.
std::string TriedList(DWORD mask);

// The library's English name of the type (BarCodeEnglishName).
const char *EnglishName(DWORD type);

}  // namespace qm
