// The form of GS1's application identifier table (gs1_table.cpp, written
// from GS1's Barcode Syntax Dictionary) and the look-up of one identifier.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace qmgs1 {

// The characters a component may hold.
enum class Cset : uint8_t {
    kNumeric,  // N: digits only
    kCset82,   // X: GS1's 82 encodable characters
    kCset39,   // Y: GS1's 39: digits, capitals, '#', '-', '/'
    kCset64,   // Z: GS1's 64, the file-safe and URI-safe base64, with '=' padding
};

// The dictionary's linters beyond the character sets, one name each.
enum class Linter : uint8_t {
    kNone,
    kCsum,            // the GS1 modulo-10 check digit last
    kCsumAlpha,       // the check character pair last (GMN, MUDI)
    kKey,             // opens with a GS1 Company Prefix's four digits
    kKeyOff1,         // the same after a first digit (indicator or extension)
    kYymmd0,          // YYMMDD, DD 00 for the month as a whole
    kYymmdd,          // YYMMDD with a real day
    kYyyymmdd,        // YYYYMMDD with a real day
    kHh,              // an hour, 00 to 23
    kMi,              // minutes, 00 to 59
    kSs,              // seconds, 00 to 59
    kHhmi,            // HHMM, 0000 to 2359
    kIso3166,         // an ISO 3166-1 numeric country code
    kIso3166999,      // the same, or 999
    kIso3166Alpha2,   // an ISO 3166-1 alpha-2 country code
    kIso4217,         // an ISO 4217 numeric currency code
    kIso5218,         // an ISO/IEC 5218 sex code: 0, 1, 2 or 9
    kIban,            // an IBAN: country, check digits (modulo 97) and account
    kPcenc,           // '%' only before two hexadecimal digits
    kYesNo,           // 0 or 1
    kWinding,         // 0, 1 or 9
    kZero,            // 0
    kNonZero,         // not all zeros
    kNoZeroPrefix,    // no leading zero unless the number is 0
    kImporterIdx,     // one of the importer index characters
    kCouponCode,      // the North American coupon code of 8110
    kCouponPosOffer,  // the positive offer file coupon code of 8112
    kLatitude,        // 0000000000 to 1800000000
    kLongitude,       // 0000000000 to 3600000000
    kMediaType,       // an AIDC media type: 01 to 10, 80 to 99
    kPieceOfTotal,    // a piece number and a total, the piece from 1 to the total
    kPosInSeqSlash,   // a position and an end, "2/3"
    kHasNonDigit,     // at least one character that is not a digit
    kPackageType,     // a package type code (UN/ECE Recommendation 21 and GS1's)
    kHyphen,          // '-'
};

struct Component {
    Cset cset;
    uint8_t least, most;  // a fixed length when equal
    bool optional;
    std::array<Linter, 3> linters;
};

// The entries are small, as the WebAssembly build carries them: the
// identifiers inline, their components a run of one shared table.
struct Entry {
    char first[5], last[5];  // the identifiers, "3100" to "3105", or one
    bool predefined;         // its length known by its digits: no FNC1 after it
    bool dataAttribute;      // a Digital Link query parameter
    uint8_t firstComponent, componentCount;
    // Requisites: groups apart by a blank, each met by any of its
    // alternatives apart by commas, an alternative by all its identifiers
    // joined by '+'; an 'n' stands for any digit ("31nn").
    const char *requisites;
    const char *exclusions;  // identifiers and patterns apart by commas
    // A Digital Link primary key's qualifier sequences, apart by '|', each
    // its identifiers in order apart by commas; "" for a key without
    // qualifiers; null for none.
    const char *dlpkey;
};

std::span<const Entry> Entries();
std::span<const Component> ComponentsOf(const Entry &entry);

// The entry of an identifier of two to four digits, or null.
inline const Entry *FindEntry(std::string_view ai) {
    for (const Entry &entry : Entries()) {
        const std::string_view first = entry.first, last = entry.last;
        if (ai.size() == first.size() && ai >= first && ai <= last) return &entry;
    }
    return nullptr;
}

}  // namespace qmgs1
