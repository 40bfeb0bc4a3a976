// What the registry's rows are to a person rather than to the renderer:
// each symbology's English name and the short name a user types, the quiet
// zones its standard asks for, and the rules its check applies to a text,
// in the terms a refusal states them.
#pragma once

#include <cstdint>
#include <string>

// The check digit a symbology verifies at the end of its text.
enum class BarCheckDigit : uint8_t {
    kNone,
    kEan13,
    kEan8,
    kUpcA,
    kUpcE,
    kPzn,
    kLeitcode,
    kIdentcode,
    kIsbn
};

// The characters a symbology can encode.
enum class BarCharset : uint8_t {
    kListed,   // those in lpszChars
    kAscii,    // the 7-bit ones
    kCode128,  // the 7-bit ones and the function characters 128, 129, 132, 134
};

// The lengths a check takes, counting the characters it counts (see
// BarDescription::lpszUncounted and nPrefix): between nMin and nMax, every
// nStep-th from nMin, or, when dwOnly is not 0, the lengths of its set bits.
struct BarLengths {
    uint16_t nMin;
    uint16_t nMax;
    uint8_t nStep;
    uint32_t dwOnly;
    const char *lpszWords;  // the same in words: "13 digits"
};

// What a standard counts its quiet zones in.
enum class BarQuietUnit : uint8_t {
    kModule,  // modules of the block, whatever nNarrow (EAN, Code 128, the postal codes)
    kNarrow,  // X, the narrow element, of nNarrow modules (ITF, Code 39, Codabar, ...)
};

struct BarDescription {
    uint32_t dwType;
    const char *lpszEnglish;  // the name in English sentences
    int32_t nQuietLeft;       // the standard's quiet zones, in quietUnit
    int32_t nQuietRight;
    BarQuietUnit quietUnit;
    BarCharset charset;
    const char *lpszChars;      // kListed: the characters, either case where the check folds
    const char *lpszPrefix;     // a prefix every text starts with (either case), or null
    const char *lpszUncounted;  // characters the lengths do not count, or null
    BarLengths lengths[2];      // without and with bAddCheck
    BarCheckDigit checkDigit;   // verified without bAddCheck
};

// Why an empty text is refused: every row draws a symbol of its start and
// stop for it at most, which carries no data and no reader reports.
constexpr const char *kBarEmptyTextRefusal =
    "the text is empty: a symbol encodes at least one character";

// BarWhyRefused's sentence: why the text has no symbol within the mask,
// empty when it has one. May throw std::bad_alloc.
std::string BarWhySentence(const char *text, uint32_t mask, int bAddCheck);

// The description of the row of an exact type, or null.
const BarDescription *BarDescribe(uint32_t type);

// The short name a user types for the row of an exact type, or null.
const char *BarAliasOf(uint32_t type);
// A text the row of the exact type draws, or null.
const char *BarExampleOf(uint32_t type);
// The type at a place of the list front ends show, or 0 past its end.
uint32_t BarListedType(int index);

// The type whose alias, English name or display name (BarCodeName) the
// name is, in any case; 0 for none.
uint32_t BarTypeOfName(const char *name);
