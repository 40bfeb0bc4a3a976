// GS1's linters, as its Barcode Syntax Dictionary names them: each takes one
// component's data and says which rule it breaks.
#include "symbologies/gs1_linters.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string_view>

#include "engine/echo.h"

namespace qmgs1 {
namespace {

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

constexpr int Two(std::string_view d, size_t at) { return 10 * (d[at] - '0') + (d[at + 1] - '0'); }

int Number(std::string_view digits) {
    int value = 0;
    for (const char c : digits) value = 10 * value + (c - '0');
    return value;
}

// A real day of a month of a year; day 00 only when allowed.
bool IsDay(int year, int month, int day, bool day00) {
    if (month < 1 || month > 12) return false;
    if (day == 0) return day00;
    constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && day == 29) return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    return day <= kDays[month - 1];
}

// YYMMDD: GS1 reads a two-digit year within 50 years before and 49 after
// the present; every year divisible by 4 within a century of 2000 is leap,
// as is 2000 itself.
bool IsYymmdd(std::string_view d, bool day00) {
    return IsDay(2000 + Two(d, 0), Two(d, 2), Two(d, 4), day00);
}

// The 82 characters in the order whose places weigh the check character
// pair, and the 32 of the pair.
constexpr std::string_view kCset82Order =
    "!\"%&'()*+,-./0123456789:;<=>?ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";
constexpr std::string_view kCset32 = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";
static_assert(kCset82Order.size() == 82 && kCset32.size() == 32);

// GS1's alphanumeric check character pair: the characters' places in the
// 82 weighted by the primes from 2, the last character by 2, modulo 1021,
// written as two characters of the 32.
std::string CheckPairOf(std::string_view text) {
    constexpr int kPrimes[] = {2,   3,   5,   7,   11,  13,  17,  19,  23,  29,  31,  37,  41,  43,
                               47,  53,  59,  61,  67,  71,  73,  79,  83,  89,  97,  101, 103, 107,
                               109, 113, 127, 131, 137, 139, 149, 151, 157, 163, 167, 173, 179, 181,
                               191, 193, 197, 199, 211, 223, 227, 229, 233, 239, 241, 251, 257, 263,
                               269, 271, 277, 281, 283, 293, 307, 311, 313, 317, 331, 337, 347, 349,
                               353, 359, 367, 373, 379, 383, 389, 397, 401, 409, 419, 421, 431, 433,
                               439, 443, 449, 457, 461, 463, 467, 479, 487, 491, 499, 503, 509};
    int sum = 0;
    for (size_t k = 0; k < text.size(); ++k) {
        const size_t place = kCset82Order.find(text[k]);
        sum += static_cast<int>(place) * kPrimes[text.size() - 1 - k];
    }
    sum %= 1021;
    return {kCset32[static_cast<size_t>(sum >> 5)], kCset32[static_cast<size_t>(sum & 31)]};
}

// The IBAN's check: its first four characters moved to the end, letters
// as 10 to 35, the whole number modulo 97 is 1.
bool IbanChecks(std::string_view iban) {
    int rest = 0;
    for (size_t k = 0; k < iban.size(); ++k) {
        const char c = iban[(k + 4) % iban.size()];
        if (IsDigit(c))
            rest = (10 * rest + (c - '0')) % 97;
        else
            rest = (100 * rest + (c - 'A' + 10)) % 97;
    }
    return rest == 1;
}

// The package type codes of UN/ECE Recommendation 21 with GS1's own,
// GS1's PackageTypeCode code list, in order.
constexpr std::string_view kPackageTypes[] = {
    "1A",  "1B",  "1D",  "1F", "1G",  "1W",  "200", "201", "202", "203", "204", "205", "206", "210",
    "211", "212", "2C",  "3A", "3H",  "43",  "44",  "4A",  "4B",  "4C",  "4D",  "4F",  "4G",  "4H",
    "5H",  "5L",  "5M",  "6H", "6P",  "7A",  "7B",  "8",   "8A",  "8B",  "8C",  "9",   "AA",  "AB",
    "AC",  "AD",  "AF",  "AG", "AH",  "AI",  "AJ",  "AL",  "AM",  "AP",  "APE", "AT",  "AV",  "B4",
    "BB",  "BC",  "BD",  "BE", "BF",  "BG",  "BGE", "BH",  "BI",  "BJ",  "BK",  "BL",  "BM",  "BME",
    "BN",  "BO",  "BP",  "BQ", "BR",  "BRI", "BS",  "BT",  "BU",  "BV",  "BW",  "BX",  "BY",  "BZ",
    "CA",  "CB",  "CBL", "CC", "CCE", "CD",  "CE",  "CF",  "CG",  "CH",  "CI",  "CJ",  "CK",  "CL",
    "CM",  "CN",  "CO",  "CP", "CQ",  "CR",  "CS",  "CT",  "CU",  "CV",  "CW",  "CX",  "CY",  "CZ",
    "DA",  "DB",  "DC",  "DG", "DH",  "DI",  "DJ",  "DK",  "DL",  "DM",  "DN",  "DP",  "DPE", "DR",
    "DS",  "DT",  "DU",  "DV", "DW",  "DX",  "DY",  "E1",  "E2",  "E3",  "EC",  "ED",  "EE",  "EF",
    "EG",  "EH",  "EI",  "EN", "FB",  "FC",  "FD",  "FE",  "FI",  "FL",  "FO",  "FOB", "FP",  "FPE",
    "FR",  "FT",  "FW",  "FX", "GB",  "GI",  "GL",  "GR",  "GU",  "GY",  "GZ",  "HA",  "HB",  "HC",
    "HG",  "HN",  "HR",  "IA", "IB",  "IC",  "ID",  "IE",  "IF",  "IG",  "IH",  "IK",  "IL",  "IN",
    "IZ",  "JB",  "JC",  "JG", "JR",  "JT",  "JY",  "KG",  "KI",  "LAB", "LE",  "LG",  "LT",  "LU",
    "LV",  "LZ",  "MA",  "MB", "MC",  "ME",  "MPE", "MR",  "MS",  "MT",  "MW",  "MX",  "NA",  "NE",
    "NF",  "NG",  "NS",  "NT", "NU",  "NV",  "OA",  "OB",  "OC",  "OD",  "OE",  "OF",  "OK",  "OPE",
    "OT",  "OU",  "P2",  "PA", "PAE", "PB",  "PC",  "PD",  "PE",  "PF",  "PG",  "PH",  "PI",  "PJ",
    "PK",  "PL",  "PLP", "PN", "PO",  "POP", "PP",  "PPE", "PR",  "PT",  "PU",  "PUE", "PV",  "PX",
    "PY",  "PZ",  "QA",  "QB", "QC",  "QD",  "QF",  "QG",  "QH",  "QJ",  "QK",  "QL",  "QM",  "QN",
    "QP",  "QQ",  "QR",  "QS", "RB1", "RB2", "RB3", "RCB", "RD",  "RG",  "RJ",  "RK",  "RL",  "RO",
    "RT",  "RZ",  "S1",  "SA", "SB",  "SC",  "SD",  "SE",  "SEC", "SH",  "SI",  "SK",  "SL",  "SM",
    "SO",  "SP",  "SS",  "ST", "STL", "SU",  "SV",  "SW",  "SX",  "SY",  "SZ",  "T1",  "TB",  "TC",
    "TD",  "TE",  "TEV", "TG", "THE", "TI",  "TK",  "TL",  "TN",  "TO",  "TR",  "TRE", "TS",  "TT",
    "TTE", "TU",  "TV",  "TW", "TWE", "TY",  "TZ",  "UC",  "UN",  "UUE", "VA",  "VG",  "VI",  "VK",
    "VL",  "VN",  "VO",  "VP", "VQ",  "VR",  "VS",  "VY",  "WA",  "WB",  "WC",  "WD",  "WF",  "WG",
    "WH",  "WJ",  "WK",  "WL", "WM",  "WN",  "WP",  "WQ",  "WR",  "WRP", "WS",  "WT",  "WU",  "WV",
    "WW",  "WX",  "WY",  "WZ", "X11", "X12", "X15", "X16", "X17", "X18", "X19", "X20", "X3",  "XA",
    "XB",  "XC",  "XD",  "XF", "XG",  "XH",  "XJ",  "XK",  "YA",  "YB",  "YC",  "YD",  "YF",  "YG",
    "YH",  "YJ",  "YK",  "YL", "YM",  "YN",  "YP",  "YQ",  "YR",  "YS",  "YT",  "YV",  "YW",  "YX",
    "YY",  "YZ",  "ZA",  "ZB", "ZC",  "ZD",  "ZF",  "ZG",  "ZH",  "ZJ",  "ZK",  "ZL",  "ZM",  "ZN",
    "ZP",  "ZQ",  "ZR",  "ZS", "ZT",  "ZU",  "ZV",  "ZW",  "ZX",  "ZY",  "ZZ"};
static_assert(std::is_sorted(std::begin(kPackageTypes), std::end(kPackageTypes)));

std::string Place(size_t at) { return " at " + std::to_string(at + 1); }

// The coupon codes of 8110 and 8112: a run of fields, each a length
// indicator digit and the digits it counts, read from the front.
class CouponReader {
public:
    CouponReader(std::string_view data, size_t at) : data_(data), at_(at) {}
    bool AtEnd() const { return next_ >= data_.size(); }
    char Peek() const { return AtEnd() ? '\0' : data_[next_]; }

    // One digit that must be one of allowed; false with the refusal set.
    bool Digit(std::string_view allowed, const char *what) {
        if (AtEnd()) return Fail(std::string("the coupon code ends before its ") + what);
        const char c = data_[next_];
        if (allowed.find(c) == std::string_view::npos)
            return Fail(BarQuotedByte(c) + Place(at_ + next_) + " is not a " + what);
        ++next_;
        return true;
    }
    // Count digits, which must all be there.
    bool Digits(size_t count, const char *what) {
        if (data_.size() - std::min(next_, data_.size()) < count)
            return Fail(std::string("the coupon code ends within its ") + what);
        next_ += count;
        return true;
    }
    // A length indicator from allowed, then the field of its value plus
    // offset digits (the value 9 standing for none where nine9 is true).
    bool Field(std::string_view allowed, int offset, const char *what, bool nine9 = false) {
        if (AtEnd())
            return Fail(std::string("the coupon code ends before the length of its ") + what);
        const char c = data_[next_];
        if (allowed.find(c) == std::string_view::npos)
            return Fail(BarQuotedByte(c) + Place(at_ + next_) + " is not a length of its " + what);
        ++next_;
        const int length = nine9 && c == '9' ? 0 : c - '0' + offset;
        return Digits(static_cast<size_t>(length), what);
    }
    std::string_view Taken(size_t count) const { return data_.substr(next_ - count, count); }
    bool Rest() {
        if (AtEnd()) return true;
        return Fail(BarQuotedByte(data_[next_]) + Place(at_ + next_) +
                    " is beyond the coupon code's fields");
    }
    const std::string &Why() const { return why_; }

private:
    bool Fail(std::string why) {
        why_ = std::move(why);
        return false;
    }
    std::string_view data_;
    size_t at_, next_ = 0;
    std::string why_;
};

std::string CouponCode(std::string_view data, size_t at) {
    CouponReader r(data, at);
    // The company prefix, the offer code, the save value and the first
    // purchase requirement with its code and family.
    if (!r.Field("0123456", 6, "company prefix") || !r.Digits(6, "offer code") ||
        !r.Field("12345", 0, "save value") || !r.Field("12345", 0, "first purchase requirement") ||
        !r.Digit("012349", "purchase requirement code") || !r.Digits(3, "family code"))
        return r.Why();
    if (r.Peek() == '1') {  // additional rules and a second purchase
        r.Digit("1", "");
        if (!r.Digit("0123", "additional purchase rules code") ||
            !r.Field("12345", 0, "second purchase requirement") ||
            !r.Digit("012349", "purchase requirement code") || !r.Digits(3, "family code") ||
            !r.Field("01234569", 6, "second company prefix", true))
            return r.Why();
    }
    if (r.Peek() == '2') {  // a third purchase
        r.Digit("2", "");
        if (!r.Field("12345", 0, "third purchase requirement") ||
            !r.Digit("012349", "purchase requirement code") || !r.Digits(3, "family code") ||
            !r.Field("01234569", 6, "third company prefix", true))
            return r.Why();
    }
    std::string_view expiry;
    if (r.Peek() == '3') {
        r.Digit("3", "");
        if (!r.Digits(6, "expiration date")) return r.Why();
        expiry = r.Taken(6);
        if (!IsYymmdd(expiry, false))
            return "the coupon's expiration date " + std::string(expiry) +
                   " is not a date (YYMMDD)";
    }
    if (r.Peek() == '4') {
        r.Digit("4", "");
        if (!r.Digits(6, "start date")) return r.Why();
        const std::string_view start = r.Taken(6);
        if (!IsYymmdd(start, false))
            return "the coupon's start date " + std::string(start) + " is not a date (YYMMDD)";
        if (!expiry.empty() && start > expiry)
            return "the coupon expires (" + std::string(expiry) + ") before it starts (" +
                   std::string(start) + ")";
    }
    if (r.Peek() == '5') {
        r.Digit("5", "");
        if (!r.Field("0123456789", 6, "serial number")) return r.Why();
    }
    if (r.Peek() == '6') {
        r.Digit("6", "");
        if (!r.Field("1234567", 6, "retailer company prefix or GLN")) return r.Why();
    }
    if (r.Peek() == '9') {
        r.Digit("9", "");
        if (!r.Digit("01256", "save value code") ||
            !r.Digit("012", "save value applies-to-item code") ||
            !r.Digit("0123456789", "store coupon flag") || !r.Digit("01", "don't-multiply flag"))
            return r.Why();
    }
    return r.Rest() ? std::string() : r.Why();
}

std::string CouponPosOffer(std::string_view data, size_t at) {
    CouponReader r(data, at);
    if (!r.Digit("01", "coupon format code") || !r.Field("0123456", 6, "funder") ||
        !r.Digits(6, "offer code") || !r.Field("0123456789", 6, "serial number") || !r.Rest())
        return r.Why();
    return {};
}

}  // namespace

char CheckDigitOf(std::string_view digits) {
    int sum = 0, weight = 3;
    for (size_t k = digits.size() - 1; k-- > 0;) {
        sum += weight * (digits[k] - '0');
        weight = 4 - weight;
    }
    return static_cast<char>('0' + (10 - sum % 10) % 10);
}

std::string Lint(Linter linter, std::string_view d, size_t at) {
    const std::string text = BarEchoed(d);
    switch (linter) {
        case Linter::kNone: return {};
        case Linter::kCsum: {
            const char right = CheckDigitOf(d);
            if (d.back() == right) return {};
            return "the check digit " + BarQuotedByte(d.back()) + " is wrong, the right one is " +
                   BarQuotedByte(right);
        }
        case Linter::kCsumAlpha: {
            if (d.size() < 2) return text + " is too short for its check character pair";
            for (size_t k = d.size() - 2; k < d.size(); ++k)
                if (kCset32.find(d[k]) == std::string_view::npos)
                    return BarQuotedByte(d[k]) + Place(at + k) +
                           " is not a check character (digits 2 to 9 and capitals but I and O)";
            const std::string right = CheckPairOf(d.substr(0, d.size() - 2));
            if (d.substr(d.size() - 2) == right) return {};
            return "the check characters '" + std::string(d.substr(d.size() - 2)) +
                   "' are wrong, the right ones are '" + right + "'";
        }
        case Linter::kKey:
        case Linter::kKeyOff1: {
            // A GS1 Company Prefix has at least four digits.
            const size_t from = linter == Linter::kKeyOff1 ? 1 : 0;
            if (d.size() < from + 4)
                return text + " is too short to open with a GS1 Company Prefix";
            for (size_t k = from; k < from + 4; ++k)
                if (!IsDigit(d[k]))
                    return BarQuotedByte(d[k]) + Place(at + k) +
                           " is not a digit of a GS1 Company Prefix";
            return {};
        }
        case Linter::kYymmd0:
            return IsYymmdd(d, true) ? std::string() : text + " is not a date (YYMMDD)";
        case Linter::kYymmdd:
            return IsYymmdd(d, false) ? std::string() : text + " is not a date (YYMMDD)";
        case Linter::kYyyymmdd:
            return IsDay(Number(d.substr(0, 4)), Two(d, 4), Two(d, 6), false)
                       ? std::string()
                       : text + " is not a date (YYYYMMDD)";
        case Linter::kHh:
            return Two(d, 0) <= 23 ? std::string() : text + " is not an hour (HH, 00 to 23)";
        case Linter::kMi:
            return Two(d, 0) <= 59 ? std::string() : text + " is not minutes (MM, 00 to 59)";
        case Linter::kSs:
            return Two(d, 0) <= 59 ? std::string() : text + " is not seconds (SS, 00 to 59)";
        case Linter::kHhmi:
            return Two(d, 0) <= 23 && Two(d, 2) <= 59
                       ? std::string()
                       : text + " is not a time of day (HHMM, 0000 to 2359)";
        case Linter::kIso3166:
            return IsIso3166Numeric(Number(d)) ? std::string()
                                               : text + " is not an ISO 3166 country code";
        case Linter::kIso3166999:
            return d == "999" || IsIso3166Numeric(Number(d))
                       ? std::string()
                       : text + " is neither an ISO 3166 country code nor 999";
        case Linter::kIso3166Alpha2:
            return IsIso3166Alpha2(d) ? std::string()
                                      : text + " is not an ISO 3166 alpha-2 country code";
        case Linter::kIso4217:
            return IsIso4217Numeric(Number(d)) ? std::string()
                                               : text + " is not an ISO 4217 currency code";
        case Linter::kIso5218:
            return d == "0" || d == "1" || d == "2" || d == "9"
                       ? std::string()
                       : text + " is not an ISO/IEC 5218 sex code (0, 1, 2 or 9)";
        case Linter::kIban: {
            if (d.size() < 5) return text + " is too short for an IBAN";
            for (size_t k = 0; k < d.size(); ++k)
                if (!IsDigit(d[k]) && !(d[k] >= 'A' && d[k] <= 'Z'))
                    return BarQuotedByte(d[k]) + Place(at + k) +
                           " is not an IBAN's character (digits and capitals)";
            if (!IsIso3166Alpha2(d.substr(0, 2)))
                return "the IBAN's country " + std::string(d.substr(0, 2)) +
                       " is not an ISO 3166 alpha-2 country code";
            return IbanChecks(d) ? std::string()
                                 : "the IBAN's check digits " + std::string(d.substr(2, 2)) +
                                       " are wrong (modulo 97)";
        }
        case Linter::kPcenc:
            for (size_t i = 0; i < d.size(); ++i) {
                const auto hex = [&](size_t place) {
                    return place < d.size() &&
                           std::string_view("0123456789ABCDEFabcdef").find(d[place]) !=
                               std::string_view::npos;
                };
                if (d[i] == '%' && !(hex(i + 1) && hex(i + 2)))
                    return "'%'" + Place(at + i) +
                           " is not followed by two hexadecimal digits (percent-encoding)";
            }
            return {};
        case Linter::kYesNo:
            return d == "0" || d == "1" ? std::string() : text + " is neither 0 (no) nor 1 (yes)";
        case Linter::kWinding:
            return d == "0" || d == "1" || d == "9"
                       ? std::string()
                       : text + " is not a winding direction (0, 1 or 9)";
        case Linter::kZero: return d == "0" ? std::string() : text + " is not 0";
        case Linter::kNonZero:
            return std::all_of(std::begin(d), std::end(d), [](char c) { return c == '0'; })
                       ? text + " is zero, which it may not be"
                       : std::string();
        case Linter::kNoZeroPrefix:
            return d.size() > 1 && d[0] == '0' ? text + " opens with a zero" : std::string();
        case Linter::kImporterIdx: {
            const bool ok =
                d.size() == 1 && (IsDigit(d[0]) || (d[0] >= 'A' && d[0] <= 'Z') ||
                                  (d[0] >= 'a' && d[0] <= 'z') || d[0] == '-' || d[0] == '_');
            return ok ? std::string()
                      : text + " is not an importer index (a digit, a letter, '-' or '_')";
        }
        case Linter::kCouponCode: return CouponCode(d, at);
        case Linter::kCouponPosOffer: return CouponPosOffer(d, at);
        case Linter::kLatitude:
            return d <= std::string_view("1800000000")
                       ? std::string()
                       : text + " is not a latitude (0000000000 to 1800000000)";
        case Linter::kLongitude:
            return d <= std::string_view("3600000000")
                       ? std::string()
                       : text + " is not a longitude (0000000000 to 3600000000)";
        case Linter::kMediaType: {
            const int type = Two(d, 0);
            return (type >= 1 && type <= 10) || type >= 80
                       ? std::string()
                       : text + " is not an AIDC media type (01 to 10, 80 to 99)";
        }
        case Linter::kPieceOfTotal: {
            const std::string_view piece = d.substr(0, d.size() / 2),
                                   total = d.substr(d.size() / 2);
            const bool ok =
                d.size() % 2 == 0 && Number(piece) >= 1 && Number(total) >= 1 && piece <= total;
            return ok ? std::string()
                      : text +
                            " is not a piece of a total (each from 1, the piece no more than "
                            "the total)";
        }
        case Linter::kPosInSeqSlash: {
            const size_t slash = d.find('/');
            const std::string_view pos = d.substr(0, std::min(slash, d.size()));
            const std::string_view end = slash == std::string_view::npos ? "" : d.substr(slash + 1);
            const auto number = [](std::string_view n) {
                return !n.empty() && n[0] != '0' &&
                       std::all_of(std::begin(n), std::end(n), IsDigit);
            };
            const bool ok = number(pos) && number(end) &&
                            (pos.size() < end.size() || (pos.size() == end.size() && pos <= end));
            return ok ? std::string()
                      : text +
                            " is not a position in a sequence (\"2/3\", each from 1, the "
                            "position no more than the end)";
        }
        case Linter::kHasNonDigit:
            return std::all_of(std::begin(d), std::end(d), IsDigit)
                       ? text + " has digits only, and needs another"
                       : std::string();
        case Linter::kPackageType:
            return std::binary_search(std::begin(kPackageTypes), std::end(kPackageTypes), d)
                       ? std::string()
                       : text + " is not a package type code (UN/ECE Recommendation 21)";
        case Linter::kHyphen: return d == "-" ? std::string() : text + " is not '-'";
    }
    return {};
}

}  // namespace qmgs1
