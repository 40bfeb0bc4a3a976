// GS1 element strings: application identifiers with their data, written
// "(01)09501101530003(17)261231" or "[01]09501101530003[17]261231", checked
// against the identifiers' lengths, character sets and rules, and turned
// into the text of an EAN 128 symbol and the line printed under it.
#pragma once

#include <string>

namespace qmgs1 {

// The EAN 128 row's text asks for FNC1 with this byte; the row itself
// puts the leading one after the start character.
constexpr char kFnc1 = static_cast<char>(134);

// GS1's limit on the data characters of one symbol, separators included.
constexpr int kMostCharacters = 48;

struct Encoded {
    std::string data;   // application identifiers and data, FNC1 between fields
    std::string human;  // "(01) 09501101530003 (17) 261231"
    std::string why;    // empty when accepted; else one English sentence
};

// Never throws but std::bad_alloc. The first form holds the string to one
// EAN 128 symbol's kMostCharacters; the second to mostCharacters, or to no
// count at all with 0, for a carrier that holds more (a two-dimensional
// symbol checks its own capacity).
Encoded Encode(const char *elementString);
Encoded Encode(const char *elementString, int mostCharacters);

// Whether the text opens as an element string, right or wrong: with an
// application identifier of the table in brackets, "(01)" or "[01]", or
// with two to four digits in brackets that the table lacks followed by a
// character GS1 data may hold ("(1999)x", refused as unknown). A text that
// merely starts with digits in brackets, a blank after them ("(1999)
// vintage"), or one or more than four of them ("(99999)"), is none.
bool OpensWithIdentifier(const char *text);

}  // namespace qmgs1
