// GS1 element strings. The table holds every application identifier this
// library encodes, each as one or two parts of data (a numeric part of fixed
// length before a variable one, as in 253 or 8003), with the part's
// characters, lengths and rule.
#include "symbologies/gs1.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "engine/echo.h"

namespace qmgs1 {
namespace {

enum class Cset : uint8_t {
    kNumeric,  // digits only
    kCset82,   // GS1's 82 encodable characters
    kCset39,   // GS1's 39: digits, capitals, '#', '-', '/'
};

enum class Rule : uint8_t {
    kNone,
    kCheckDigit,  // the last digit is the GS1 modulo-10 check of the others
    kDate,        // YYMMDD; DD 00 when only the month is known
    kExactDate,   // YYMMDD with a real day
    kDateOrNone,  // empty, or YYMMDD with a real day
    kTime,        // HHMM on a 24-hour clock
    kDateHour,    // YYMMDDHH, a real day and an hour of a 24-hour clock
    kMinutes,     // empty, MM or MMSS
    kCountries,   // ISO 3166 numeric country codes, three digits each
    kYesNo,       // 0 or 1
    kPercent,     // '%' only before two hexadecimal digits (percent-encoded)
};

struct Part {
    Cset cset;
    uint8_t least, most;
    Rule rule = Rule::kNone;
};

constexpr Part N(int length, Rule rule = Rule::kNone) {
    return {Cset::kNumeric, static_cast<uint8_t>(length), static_cast<uint8_t>(length), rule};
}
constexpr Part NUpTo(int most, int least = 1) {
    return {Cset::kNumeric, static_cast<uint8_t>(least), static_cast<uint8_t>(most)};
}
// One to most country codes of three digits.
constexpr Part NCountries(int most) {
    return {Cset::kNumeric, 3, static_cast<uint8_t>(3 * most), Rule::kCountries};
}
// Minutes, or minutes and seconds, or neither.
constexpr Part MmSs() { return {Cset::kNumeric, 0, 4, Rule::kMinutes}; }
constexpr Part XUpTo(int most, int least = 1) {
    return {Cset::kCset82, static_cast<uint8_t>(least), static_cast<uint8_t>(most)};
}
constexpr Part X(int length) {
    return {Cset::kCset82, static_cast<uint8_t>(length), static_cast<uint8_t>(length)};
}
// Percent-encoded: "%2F" stands for '/'.
constexpr Part XPercentUpTo(int most) {
    return {Cset::kCset82, 1, static_cast<uint8_t>(most), Rule::kPercent};
}

// One identifier, or a run of ten (or fewer) whose last digit n is 0 to
// lastDigit, as in 310n.
struct Identifier {
    std::string_view digits;  // without the n
    bool withN;
    uint8_t lastDigit;
    uint8_t partCount;
    std::array<Part, 2> parts;
};

constexpr Identifier One(std::string_view digits, Part part) {
    return {digits, false, 0, 1, {part, part}};
}
constexpr Identifier One(std::string_view digits, Part first, Part second) {
    return {digits, false, 0, 2, {first, second}};
}
constexpr Identifier WithN(std::string_view digits, int lastDigit, Part part) {
    return {digits, true, static_cast<uint8_t>(lastDigit), 1, {part, part}};
}
constexpr Identifier WithN(std::string_view digits, int lastDigit, Part first, Part second) {
    return {digits, true, static_cast<uint8_t>(lastDigit), 2, {first, second}};
}

// The GS1 General Specifications' identifiers: lengths, characters and
// the rules checked here. Checked against GS1's Barcode Syntax Dictionary
// (gs1/gs1-syntax-dictionary, gs1-syntax-dictionary.txt at commit f7e477f,
// whose Release line reads UNSET), from which the identifiers 4300 to 4326,
// 7020 to 7040, 710 to 715, 7230 to 7240, 8026, 8110 to 8112 and 8200 are
// taken; its linters beyond those of Rule (ISO 3166 and 4217 codes,
// coordinates, coupon contents) are not applied.
constexpr Identifier kIdentifiers[] = {
    One("00", N(18, Rule::kCheckDigit)),                 // SSCC
    One("01", N(14, Rule::kCheckDigit)),                 // GTIN
    One("02", N(14, Rule::kCheckDigit)),                 // GTIN of contained items
    One("10", XUpTo(20)),                                // batch or lot
    One("11", N(6, Rule::kDate)),                        // production date
    One("12", N(6, Rule::kDate)),                        // due date
    One("13", N(6, Rule::kDate)),                        // packaging date
    One("15", N(6, Rule::kDate)),                        // best before
    One("16", N(6, Rule::kDate)),                        // sell by
    One("17", N(6, Rule::kDate)),                        // expiration
    One("20", N(2)),                                     // variant
    One("21", XUpTo(20)),                                // serial number
    One("22", XUpTo(20)),                                // consumer product variant
    One("235", XUpTo(28)),                               // third-party serial
    One("240", XUpTo(30)),                               // additional product identification
    One("241", XUpTo(30)),                               // customer part number
    One("242", NUpTo(6)),                                // made-to-order variation
    One("243", XUpTo(20)),                               // packaging component
    One("250", XUpTo(30)),                               // secondary serial number
    One("251", XUpTo(30)),                               // reference to source entity
    One("253", N(13, Rule::kCheckDigit), XUpTo(17, 0)),  // GDTI
    One("254", XUpTo(20)),                               // GLN extension
    One("255", N(13, Rule::kCheckDigit), NUpTo(12, 0)),  // GCN
    One("30", NUpTo(8)),                                 // variable count
    WithN("310", 5, N(6)),
    WithN("311", 5, N(6)),
    WithN("312", 5, N(6)),
    WithN("313", 5, N(6)),
    WithN("314", 5, N(6)),
    WithN("315", 5, N(6)),
    WithN("316", 5, N(6)),  // metric measures
    WithN("320", 5, N(6)),
    WithN("321", 5, N(6)),
    WithN("322", 5, N(6)),
    WithN("323", 5, N(6)),
    WithN("324", 5, N(6)),
    WithN("325", 5, N(6)),
    WithN("326", 5, N(6)),
    WithN("327", 5, N(6)),
    WithN("328", 5, N(6)),
    WithN("329", 5, N(6)),  // imperial measures
    WithN("330", 5, N(6)),
    WithN("331", 5, N(6)),
    WithN("332", 5, N(6)),
    WithN("333", 5, N(6)),
    WithN("334", 5, N(6)),
    WithN("335", 5, N(6)),
    WithN("336", 5, N(6)),
    WithN("337", 5, N(6)),
    WithN("340", 5, N(6)),
    WithN("341", 5, N(6)),
    WithN("342", 5, N(6)),
    WithN("343", 5, N(6)),
    WithN("344", 5, N(6)),
    WithN("345", 5, N(6)),
    WithN("346", 5, N(6)),
    WithN("347", 5, N(6)),
    WithN("348", 5, N(6)),
    WithN("349", 5, N(6)),
    WithN("350", 5, N(6)),
    WithN("351", 5, N(6)),
    WithN("352", 5, N(6)),
    WithN("353", 5, N(6)),
    WithN("354", 5, N(6)),
    WithN("355", 5, N(6)),
    WithN("356", 5, N(6)),
    WithN("357", 5, N(6)),
    WithN("360", 5, N(6)),
    WithN("361", 5, N(6)),
    WithN("362", 5, N(6)),
    WithN("363", 5, N(6)),
    WithN("364", 5, N(6)),
    WithN("365", 5, N(6)),
    WithN("366", 5, N(6)),
    WithN("367", 5, N(6)),
    WithN("368", 5, N(6)),
    WithN("369", 5, N(6)),
    One("37", NUpTo(8)),                                     // count of trade items
    WithN("390", 9, NUpTo(15)),                              // amount payable, local currency
    WithN("391", 9, N(3), NUpTo(15)),                        // amount payable with ISO currency
    WithN("392", 9, NUpTo(15)),                              // amount payable, single item
    WithN("393", 9, N(3), NUpTo(15)),                        // the same with ISO currency
    WithN("394", 3, N(4)),                                   // percentage discount of a coupon
    WithN("395", 5, N(6)),                                   // amount payable per unit of measure
    One("400", XUpTo(30)),                                   // customer's purchase order number
    One("401", XUpTo(30)),                                   // GINC
    One("402", N(17, Rule::kCheckDigit)),                    // GSIN
    One("403", XUpTo(30)),                                   // routing code
    One("410", N(13, Rule::kCheckDigit)),                    // ship to
    One("411", N(13, Rule::kCheckDigit)),                    // bill to
    One("412", N(13, Rule::kCheckDigit)),                    // purchased from
    One("413", N(13, Rule::kCheckDigit)),                    // ship for
    One("414", N(13, Rule::kCheckDigit)),                    // physical location
    One("415", N(13, Rule::kCheckDigit)),                    // invoicing party
    One("416", N(13, Rule::kCheckDigit)),                    // production or service location
    One("417", N(13, Rule::kCheckDigit)),                    // party
    One("420", XUpTo(20)),                                   // ship-to postal code
    One("421", N(3), XUpTo(9)),                              // the same with ISO country
    One("422", N(3)),                                        // country of origin
    One("423", NCountries(5)),                               // countries of initial processing
    One("424", N(3)),                                        // country of processing
    One("425", NCountries(5)),                               // countries of disassembly
    One("426", N(3)),                                        // country of the full process chain
    One("427", XUpTo(3)),                                    // country subdivision of origin
    One("4300", XPercentUpTo(35)),                           // ship-to company name
    One("4301", XPercentUpTo(35)),                           // ship-to contact
    One("4302", XPercentUpTo(70)),                           // ship-to address line 1
    One("4303", XPercentUpTo(70)),                           // ship-to address line 2
    One("4304", XPercentUpTo(70)),                           // ship-to suburb
    One("4305", XPercentUpTo(70)),                           // ship-to locality
    One("4306", XPercentUpTo(70)),                           // ship-to region
    One("4307", X(2)),                                       // ship-to country (ISO 3166 alpha-2)
    One("4308", XUpTo(30)),                                  // ship-to telephone
    One("4309", N(10), N(10)),                               // ship-to latitude and longitude
    One("4310", XPercentUpTo(35)),                           // return-to company name
    One("4311", XPercentUpTo(35)),                           // return-to contact
    One("4312", XPercentUpTo(70)),                           // return-to address line 1
    One("4313", XPercentUpTo(70)),                           // return-to address line 2
    One("4314", XPercentUpTo(70)),                           // return-to suburb
    One("4315", XPercentUpTo(70)),                           // return-to locality
    One("4316", XPercentUpTo(70)),                           // return-to region
    One("4317", X(2)),                                       // return-to country (alpha-2)
    One("4318", XUpTo(20)),                                  // return-to postal code
    One("4319", XUpTo(30)),                                  // return-to telephone
    One("4320", XPercentUpTo(35)),                           // service code description
    One("4321", N(1, Rule::kYesNo)),                         // dangerous goods flag
    One("4322", N(1, Rule::kYesNo)),                         // authority to leave
    One("4323", N(1, Rule::kYesNo)),                         // signature required
    One("4324", N(6, Rule::kDate), N(4, Rule::kTime)),       // not before delivery date and time
    One("4325", N(6, Rule::kDate), N(4, Rule::kTime)),       // not after delivery date and time
    One("4326", N(6, Rule::kExactDate)),                     // release date
    One("7001", N(13)),                                      // NATO stock number
    One("7002", XUpTo(30)),                                  // meat cut classification
    One("7003", N(6, Rule::kExactDate), N(4, Rule::kTime)),  // expiration date and time
    One("7004", NUpTo(4)),                                   // active potency
    One("7005", XUpTo(12)),                                  // catch area
    One("7006", N(6, Rule::kExactDate)),                     // first freeze date
    One("7007", N(6, Rule::kExactDate), {Cset::kNumeric, 0, 6, Rule::kDateOrNone}),  // harvest
    One("7008", XUpTo(3)),                                                           // species
    One("7009", XUpTo(10)),        // fishing gear type
    One("7010", XUpTo(2)),         // production method
    One("7020", XUpTo(20)),        // refurbishment lot
    One("7021", XUpTo(20)),        // functional status
    One("7022", XUpTo(20)),        // revision status
    One("7023", XUpTo(30)),        // GIAI of an assembly
    One("7030", N(3), XUpTo(27)),  // processor 0: ISO country code, approval number
    One("7031", N(3), XUpTo(27)),
    One("7032", N(3), XUpTo(27)),
    One("7033", N(3), XUpTo(27)),
    One("7034", N(3), XUpTo(27)),
    One("7035", N(3), XUpTo(27)),
    One("7036", N(3), XUpTo(27)),
    One("7037", N(3), XUpTo(27)),
    One("7038", N(3), XUpTo(27)),
    One("7039", N(3), XUpTo(27)),  // to processor 9
    One("7040", N(1), X(3)),       // UIC with extension (N1 X1 X1 X1)
    One("710", XUpTo(20)),         // reimbursement number: Germany (PZN)
    One("711", XUpTo(20)),         // France (CIP)
    One("712", XUpTo(20)),         // Spain (CN)
    One("713", XUpTo(20)),         // Brazil (DRN)
    One("714", XUpTo(20)),         // Portugal (AIM)
    One("715", XUpTo(20)),         // United States (NDC)
    One("7230", X(2), XUpTo(28)),  // certification 1: its type and reference
    One("7231", X(2), XUpTo(28)),
    One("7232", X(2), XUpTo(28)),
    One("7233", X(2), XUpTo(28)),
    One("7234", X(2), XUpTo(28)),
    One("7235", X(2), XUpTo(28)),
    One("7236", X(2), XUpTo(28)),
    One("7237", X(2), XUpTo(28)),
    One("7238", X(2), XUpTo(28)),
    One("7239", X(2), XUpTo(28)),                         // to 10
    One("7240", XUpTo(20)),                               // protocol ID
    One("8001", N(14)),                                   // roll products
    One("8002", XUpTo(20)),                               // cellular mobile telephone
    One("8003", N(14, Rule::kCheckDigit), XUpTo(16, 0)),  // GRAI
    One("8004", XUpTo(30)),                               // GIAI
    One("8005", N(6)),                                    // price per unit
    One("8006", N(14, Rule::kCheckDigit), N(4)),          // ITIP
    One("8007", XUpTo(34)),                               // IBAN
    One("8008", N(8, Rule::kDateHour), MmSs()),           // production date and time
    One("8009", XUpTo(50)),                               // optically readable sensor
    One("8010", {Cset::kCset39, 1, 30}),                  // CPID
    One("8011", NUpTo(12)),                               // CPID serial number
    One("8012", XUpTo(20)),                               // software version
    One("8013", XUpTo(25)),                               // GMN
    One("8017", N(18, Rule::kCheckDigit)),                // GSRN provider
    One("8018", N(18, Rule::kCheckDigit)),                // GSRN recipient
    One("8019", NUpTo(10)),                               // service relation instance
    One("8020", XUpTo(25)),                               // payment slip reference
    One("8026", N(14, Rule::kCheckDigit), N(4)),          // ITIP of contained items
    One("8110", XUpTo(70)),                               // coupon code (North America)
    One("8111", N(4)),                                    // loyalty points of a coupon
    One("8112", XUpTo(70)),                               // paperless coupon code
    One("8200", XUpTo(70)),                               // extended packaging URL
    One("90", XUpTo(30)),                                 // mutually agreed
    One("91", XUpTo(90)),
    One("92", XUpTo(90)),
    One("93", XUpTo(90)),
    One("94", XUpTo(90)),
    One("95", XUpTo(90)),
    One("96", XUpTo(90)),
    One("97", XUpTo(90)),
    One("98", XUpTo(90)),
    One("99", XUpTo(90)),  // company internal
};

// The first two digits of the identifiers whose data readers know the
// length of by them; no FNC1 needs to follow such a field.
constexpr std::string_view kPredefined[] = {"00", "01", "02", "03", "04", "11", "12", "13",
                                            "14", "15", "16", "17", "18", "19", "20", "23",
                                            "31", "32", "33", "34", "35", "36", "41"};

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// GS1's 82 characters: the invariant ISO 646 set without the blank, '#',
// '$', '@', the brackets and braces, '\', '^', '`', '|' and '~'.
constexpr bool InCset82(char c) {
    if (IsDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    return std::string_view("!\"%&'()*+,-./:;<=>?_").find(c) != std::string_view::npos;
}
constexpr bool InCset39(char c) {
    return IsDigit(c) || (c >= 'A' && c <= 'Z') || c == '#' || c == '-' || c == '/';
}
static_assert([] {
    int count = 0;
    for (int c = 1; c < 128; ++c) count += InCset82(static_cast<char>(c)) ? 1 : 0;
    return count == 82;
}());

constexpr const Identifier *Find(std::string_view ai) {
    for (const Identifier &id : kIdentifiers) {
        const size_t length = id.digits.size() + (id.withN ? 1 : 0);
        if (ai.size() != length || ai.substr(0, id.digits.size()) != id.digits) continue;
        if (id.withN && ai.back() - '0' > id.lastDigit) continue;
        return &id;
    }
    return nullptr;
}
static_assert(Find("3103") != nullptr && Find("3106") == nullptr && Find("14") == nullptr);

bool FixedLength(const Identifier &id) {
    for (int k = 0; k < id.partCount; ++k) {
        const Part &p = id.parts[static_cast<size_t>(k)];
        if (p.least != p.most) return false;
    }
    return true;
}

// No separator after a field of fixed length whose identifier starts with
// one of the predefined pairs.
bool NeedsNoSeparator(const Identifier &id, std::string_view ai) {
    return FixedLength(id) && std::find(std::begin(kPredefined), std::end(kPredefined),
                                        ai.substr(0, 2)) != std::end(kPredefined);
}

// The GS1 modulo-10 check digit of all digits but the last: weights 3 and
// 1 alternate from the right.
char CheckDigitOf(std::string_view digits) {
    int sum = 0, weight = 3;
    for (size_t k = digits.size() - 1; k-- > 0;) {
        sum += weight * (digits[k] - '0');
        weight = 4 - weight;
    }
    return static_cast<char>('0' + (10 - sum % 10) % 10);
}

bool IsDate(std::string_view d, bool day00) {
    const int yy = 10 * (d[0] - '0') + (d[1] - '0');
    const int mm = 10 * (d[2] - '0') + (d[3] - '0');
    const int dd = 10 * (d[4] - '0') + (d[5] - '0');
    if (mm < 1 || mm > 12) return false;
    if (dd == 0) return day00;
    constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The years 2000 to 2099 and the century before: every fourth a leap year.
    if (mm == 2 && dd == 29) return yy % 4 == 0;
    return dd <= kDays[mm - 1];
}

// Why the data does not fit the identifier, or empty.
std::string Refusal(const Identifier &id, std::string_view data) {
    int least = 0, most = 0;
    bool numeric = true;
    for (int k = 0; k < id.partCount; ++k) {
        const Part &p = id.parts[static_cast<size_t>(k)];
        least += p.least;
        most += p.most;
        numeric = numeric && p.cset == Cset::kNumeric;
    }
    const auto count = [numeric](int n) {
        return std::to_string(n) + (numeric ? " digit" : " character") + (n == 1 ? "" : "s");
    };
    const std::string has = ", this has " + std::to_string(data.size());
    if (least == most && static_cast<int>(data.size()) != least) return count(least) + has;
    if (static_cast<int>(data.size()) > most) return "at most " + count(most) + has;
    if (static_cast<int>(data.size()) < least) return "at least " + count(least) + has;

    size_t at = 0;
    for (int k = 0; k < id.partCount; ++k) {
        const Part &p = id.parts[static_cast<size_t>(k)];
        // Only the last part varies in length.
        const size_t length = k + 1 < id.partCount ? p.most : data.size() - at;
        const std::string_view part = data.substr(at, length);
        for (size_t i = 0; i < part.size(); ++i) {
            const char c = part[i];
            const std::string place = " at " + std::to_string(at + i + 1);
            if (p.cset == Cset::kNumeric && !IsDigit(c))
                return BarQuotedByte(c) + place + " is not a digit";
            if (p.cset == Cset::kCset82 && !InCset82(c))
                return BarQuotedByte(c) + place + " is not one of GS1's 82 characters";
            if (p.cset == Cset::kCset39 && !InCset39(c))
                return BarQuotedByte(c) + place + " is not one of GS1's 39 characters";
        }
        const std::string text = BarEchoed(part);
        switch (p.rule) {
            case Rule::kCheckDigit: {
                const char right = CheckDigitOf(part);
                if (part.back() != right)
                    return "the check digit " + BarQuotedByte(part.back()) +
                           " is wrong, the right one is " + BarQuotedByte(right);
                break;
            }
            case Rule::kDate:
                if (!IsDate(part, true)) return text + " is not a date (YYMMDD)";
                break;
            case Rule::kExactDate:
                if (!IsDate(part, false)) return text + " is not a date (YYMMDD)";
                break;
            case Rule::kDateOrNone:
                if (!part.empty() && (part.size() != 6 || !IsDate(part, false)))
                    return text + " is not a date (YYMMDD)";
                break;
            case Rule::kTime:
                if (10 * (part[0] - '0') + (part[1] - '0') > 23 ||
                    10 * (part[2] - '0') + (part[3] - '0') > 59)
                    return text + " is not a time of day (HHMM, 0000 to 2359)";
                break;
            case Rule::kDateHour:
                if (!IsDate(part, false) || 10 * (part[6] - '0') + (part[7] - '0') > 23)
                    return text + " is not a date and hour (YYMMDDHH)";
                break;
            case Rule::kMinutes:
                if (part.size() % 2 != 0 || (part.size() >= 2 && part[0] > '5') ||
                    (part.size() == 4 && part[2] > '5'))
                    return text + " is not minutes, or minutes and seconds (MM or MMSS)";
                break;
            case Rule::kCountries:
                if (part.size() % 3 != 0)
                    return "country codes of three digits each, " + std::to_string(part.size()) +
                           " digits are not whole codes";
                break;
            case Rule::kYesNo:
                if (part[0] > '1') return text + " is neither 0 (no) nor 1 (yes)";
                break;
            case Rule::kPercent:
                for (size_t i = 0; i < part.size(); ++i) {
                    const auto hex = [&](size_t place) {
                        return place < part.size() &&
                               std::string_view("0123456789ABCDEFabcdef").find(part[place]) !=
                                   std::string_view::npos;
                    };
                    if (part[i] == '%' && !(hex(i + 1) && hex(i + 2)))
                        return "'%' at " + std::to_string(at + i + 1) +
                               " is not followed by two hexadecimal digits (percent-encoding)";
                }
                break;
            case Rule::kNone: break;
        }
        at += length;
    }
    return {};
}

}  // namespace

Encoded Encode(const char *elementString) { return Encode(elementString, kMostCharacters); }

Encoded Encode(const char *elementString, int mostCharacters) {
    Encoded out;
    const std::string_view text(elementString);
    if (text.empty()) {
        out.why = "GS1: the element string is empty";
        return out;
    }
    const char open = text[0];
    if (open != '(' && open != '[') {
        out.why =
            "GS1: an element string starts with an application identifier in brackets, "
            "such as (01)";
        return out;
    }
    const char close = open == '(' ? ')' : ']';
    bool separatorDue = false;
    int characters = 0;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find(close, at + 1);
        if (end == std::string_view::npos) {
            out = {};
            out.why = std::string("GS1: the application identifier after ") + BarQuotedByte(open) +
                      " has no " + BarQuotedByte(close);
            return out;
        }
        const std::string_view ai = text.substr(at + 1, end - at - 1);
        const bool digits = !ai.empty() && std::all_of(ai.begin(), ai.end(), IsDigit);
        const Identifier *id = digits ? Find(ai) : nullptr;
        if (id == nullptr) {
            out = {};
            out.why = "GS1: unknown application identifier (" + BarEchoed(ai) + ")";
            return out;
        }
        // The data runs to the next identifier; in the [..] form its
        // parentheses are data like any other character.
        const size_t next = std::min(text.find(open, end + 1), text.size());
        const std::string_view data = text.substr(end + 1, next - end - 1);
        if (std::string why = Refusal(*id, data); !why.empty()) {
            out = {};
            out.why = "GS1 (" + std::string(ai) + "): " + why;
            return out;
        }
        if (separatorDue) {
            out.data += kFnc1;
            ++characters;
        }
        out.data.append(ai).append(data);
        characters += static_cast<int>(ai.size() + data.size());
        if (!out.human.empty()) out.human += ' ';
        out.human.append("(").append(ai).append(") ").append(data);
        separatorDue = !NeedsNoSeparator(*id, ai);
        at = next;
    }
    if (mostCharacters > 0 && characters > mostCharacters) {
        out = {};
        out.why = "GS1: at most " + std::to_string(mostCharacters) +
                  " characters in one symbol, separators included, this has " +
                  std::to_string(characters);
    }
    return out;
}

bool OpensWithIdentifier(const char *text) {
    if (text == nullptr || (text[0] != '(' && text[0] != '[')) return false;
    const std::string_view rest(text + 1);
    const size_t close = rest.find(text[0] == '(' ? ')' : ']');
    if (close == std::string_view::npos) return false;
    const std::string_view ai = rest.substr(0, close);
    if (ai.empty() || !std::all_of(ai.begin(), ai.end(), IsDigit)) return false;
    if (Find(ai) != nullptr) return true;
    // An identifier GS1 may have defined since, or mistyped: the shape of
    // one, with data after it, as GS1 data never opens with a blank.
    const bool shaped = ai.size() >= 2 && ai.size() <= 4;
    return shaped && close + 1 < rest.size() && InCset82(rest[close + 1]);
}

}  // namespace qmgs1
