// GS1 element strings: application identifiers with their data, written
// "(01)09501101530003(17)261231" or "[01]09501101530003[17]261231", checked
// against GS1's Barcode Syntax Dictionary (each identifier's components and
// linters, the identifiers that exclude each other and those one requires),
// and turned into the text of an EAN 128 symbol and the line printed under
// it; a label's several element strings checked together.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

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
    // An identifier's requisite this string lacks, which another carrier
    // of the item may hold: one English sentence, empty when none. A
    // refusal (why) instead when strict.
    std::string warning;
};

// Never throws but std::bad_alloc. The first form holds the string to one
// EAN 128 symbol's kMostCharacters; the second to mostCharacters, or to no
// count at all with 0, for a carrier that holds more (a two-dimensional
// symbol checks its own capacity). Exclusions are refused; a missing
// requisite is a warning, or refused when strict.
Encoded Encode(const char *elementString);
Encoded Encode(const char *elementString, int mostCharacters);
Encoded Encode(const char *elementString, int mostCharacters, bool strict);

// One application identifier and its data.
struct Field {
    std::string ai, data;
};

// The fields of an element string, each checked against its identifier's
// format and linters; the refusal, or empty. Pair rules are not applied.
std::string Parse(std::string_view elementString, std::vector<Field> &fields);

// Why the data does not fit the identifier's format and linters, or
// empty; the identifier must be known (FindEntry).
std::string FieldRefusal(std::string_view ai, std::string_view data);

// The pair rules over the fields of one item: the first exclusion broken
// ("GS1 (420): may not be used with (421)"), or empty; and the first
// requisite missing, or empty.
std::string Exclusion(std::span<const Field> fields);
std::string MissingRequisite(std::span<const Field> fields);

// A label's element strings checked as one item's: each string's own
// rules, the exclusions over them all and, as a warning or when strict a
// refusal, the requisites over them all. Empty why when they hold.
struct LabelCheck {
    std::string why, warning;
};
LabelCheck CheckLabel(std::span<const std::string_view> elementStrings, bool strict);

// Whether the text opens as an element string, right or wrong: with an
// application identifier of the table in brackets, "(01)" or "[01]", or
// with two to four digits in brackets that the table lacks followed by a
// character GS1 data may hold ("(1999)x", refused as unknown). A text that
// merely starts with digits in brackets, a blank after them ("(1999)
// vintage"), or one or more than four of them ("(99999)"), is none.
bool OpensWithIdentifier(const char *text);

}  // namespace qmgs1
