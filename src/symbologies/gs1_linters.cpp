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
// GS1's PackageTypeCode code list, in order, each followed by a blank.
constexpr std::string_view kPackageTypes =
    "1A 1B 1D 1F 1G 1W 200 201 202 203 204 205 206 210 211 212 2C 3A 3H 43 44 4A 4B 4C 4D 4F "
    "4G 4H 5H 5L 5M 6H 6P 7A 7B 8 8A 8B 8C 9 AA AB AC AD AF AG AH AI AJ AL AM AP APE AT AV "
    "B4 BB BC BD BE BF BG BGE BH BI BJ BK BL BM BME BN BO BP BQ BR BRI BS BT BU BV BW BX BY "
    "BZ CA CB CBL CC CCE CD CE CF CG CH CI CJ CK CL CM CN CO CP CQ CR CS CT CU CV CW CX CY "
    "CZ DA DB DC DG DH DI DJ DK DL DM DN DP DPE DR DS DT DU DV DW DX DY E1 E2 E3 EC ED EE EF "
    "EG EH EI EN FB FC FD FE FI FL FO FOB FP FPE FR FT FW FX GB GI GL GR GU GY GZ HA HB HC "
    "HG HN HR IA IB IC ID IE IF IG IH IK IL IN IZ JB JC JG JR JT JY KG KI LAB LE LG LT LU LV "
    "LZ MA MB MC ME MPE MR MS MT MW MX NA NE NF NG NS NT NU NV OA OB OC OD OE OF OK OPE OT "
    "OU P2 PA PAE PB PC PD PE PF PG PH PI PJ PK PL PLP PN PO POP PP PPE PR PT PU PUE PV PX "
    "PY PZ QA QB QC QD QF QG QH QJ QK QL QM QN QP QQ QR QS RB1 RB2 RB3 RCB RD RG RJ RK RL RO "
    "RT RZ S1 SA SB SC SD SE SEC SH SI SK SL SM SO SP SS ST STL SU SV SW SX SY SZ T1 TB TC "
    "TD TE TEV TG THE TI TK TL TN TO TR TRE TS TT TTE TU TV TW TWE TY TZ UC UN UUE VA VG VI "
    "VK VL VN VO VP VQ VR VS VY WA WB WC WD WF WG WH WJ WK WL WM WN WP WQ WR WRP WS WT WU WV "
    "WW WX WY WZ X11 X12 X15 X16 X17 X18 X19 X20 X3 XA XB XC XD XF XG XH XJ XK YA YB YC YD "
    "YF YG YH YJ YK YL YM YN YP YQ YR YS YT YV YW YX YY YZ ZA ZB ZC ZD ZF ZG ZH ZJ ZK ZL ZM "
    "ZN ZP ZQ ZR ZS ZT ZU ZV ZW ZX ZY ZZ ";

bool IsPackageType(std::string_view code) {
    for (size_t at = 0; at < kPackageTypes.size();) {
        const size_t end = kPackageTypes.find(' ', at);
        if (kPackageTypes.substr(at, end - at) == code) return true;
        at = end + 1;
    }
    return false;
}

std::string Place(size_t at) { return Cat({" at ", std::to_string(at + 1)}); }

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
            return Fail(Cat({BarQuotedByte(c), Place(at_ + next_), " is not a ", what}));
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
            return Fail(
                Cat({BarQuotedByte(c), Place(at_ + next_), " is not a length of its ", what}));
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
            return Cat({"the coupon's expiration date ", expiry, " is not a date (YYMMDD)"});
    }
    if (r.Peek() == '4') {
        r.Digit("4", "");
        if (!r.Digits(6, "start date")) return r.Why();
        const std::string_view start = r.Taken(6);
        if (!IsYymmdd(start, false))
            return Cat({"the coupon's start date ", start, " is not a date (YYMMDD)"});
        if (!expiry.empty() && start > expiry)
            return Cat({"the coupon expires (", expiry, ") before it starts (", start, ")"});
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

std::string Cat(std::initializer_list<std::string_view> parts) {
    size_t size = 0;
    for (const std::string_view part : parts) size += part.size();
    std::string out;
    out.reserve(size);
    for (const std::string_view part : parts) out.append(part);
    return out;
}

char CheckDigitOf(std::string_view digits) {
    int sum = 0, weight = 3;
    for (size_t k = digits.size() - 1; k-- > 0;) {
        sum += weight * (digits[k] - '0');
        weight = 4 - weight;
    }
    return static_cast<char>('0' + (10 - sum % 10) % 10);
}

namespace {

bool AllZeros(std::string_view d) { return d.find_first_not_of('0') == std::string_view::npos; }

bool AllDigits(std::string_view d) { return std::all_of(d.begin(), d.end(), IsDigit); }

// The data's rule where it breaks it: "261331 is not a date (YYMMDD)".
std::string Unless(bool ok, std::string_view d, const char *rule) {
    return ok ? std::string() : Cat({BarEchoed(d), rule});
}

// The character at a place of the data that breaks a rule: "'A' at 3 is
// not a digit of a GS1 Company Prefix".
std::string At(std::string_view d, size_t k, size_t at, const char *rule) {
    return Cat({BarQuotedByte(d[k]), Place(at + k), rule});
}

std::string CheckPair(std::string_view d, size_t at) {
    if (d.size() < 2) return Unless(false, d, " is too short for its check character pair");
    for (size_t k = d.size() - 2; k < d.size(); ++k)
        if (kCset32.find(d[k]) == std::string_view::npos)
            return At(d, k, at,
                      " is not a check character (digits 2 to 9 and capitals but I and O)");
    const std::string right = CheckPairOf(d.substr(0, d.size() - 2));
    if (d.substr(d.size() - 2) == right) return {};
    return Cat({"the check characters '", d.substr(d.size() - 2),
                "' are wrong, the right ones are '", right, "'"});
}

// A GS1 Company Prefix has at least four digits, from the first or, with
// an indicator or extension digit before it, the second.
std::string CompanyPrefix(std::string_view d, size_t from, size_t at) {
    if (d.size() < from + 4)
        return Unless(false, d, " is too short to open with a GS1 Company Prefix");
    for (size_t k = from; k < from + 4; ++k)
        if (!IsDigit(d[k])) return At(d, k, at, " is not a digit of a GS1 Company Prefix");
    return {};
}

std::string Iban(std::string_view d, size_t at) {
    if (d.size() < 5) return Unless(false, d, " is too short for an IBAN");
    for (size_t k = 0; k < d.size(); ++k)
        if (!IsDigit(d[k]) && !(d[k] >= 'A' && d[k] <= 'Z'))
            return At(d, k, at, " is not an IBAN's character (digits and capitals)");
    if (!IsIso3166Alpha2(d.substr(0, 2)))
        return Cat(
            {"the IBAN's country ", d.substr(0, 2), " is not an ISO 3166 alpha-2 country code"});
    if (IbanChecks(d)) return {};
    return Cat({"the IBAN's check digits ", d.substr(2, 2), " are wrong (modulo 97)"});
}

std::string PercentEncoding(std::string_view d, size_t at) {
    constexpr std::string_view kHex = "0123456789ABCDEFabcdef";
    for (size_t i = 0; i < d.size(); ++i) {
        if (d[i] != '%') continue;
        if (i + 2 >= d.size() || kHex.find(d[i + 1]) == std::string_view::npos ||
            kHex.find(d[i + 2]) == std::string_view::npos)
            return At(d, i, at, " is not followed by two hexadecimal digits (percent-encoding)");
    }
    return {};
}

bool IsPieceOfTotal(std::string_view d) {
    const std::string_view piece = d.substr(0, d.size() / 2), total = d.substr(d.size() / 2);
    return d.size() % 2 == 0 && !AllZeros(piece) && !AllZeros(total) && piece <= total;
}

bool IsPositionInSequence(std::string_view d) {
    const size_t slash = d.find('/');
    if (slash == std::string_view::npos) return false;
    const std::string_view pos = d.substr(0, slash), end = d.substr(slash + 1);
    const auto number = [](std::string_view n) {
        return !n.empty() && n[0] != '0' && AllDigits(n);
    };
    return number(pos) && number(end) &&
           (pos.size() < end.size() || (pos.size() == end.size() && pos <= end));
}

}  // namespace

namespace {

// The linters that say only whether the data keeps their rule, and the
// rule the refusal names after the data.
struct Simple {
    Linter linter;
    bool (*keeps)(std::string_view);
    const char *rule;
};

bool Is(std::string_view d, std::initializer_list<std::string_view> values) {
    return std::find(values.begin(), values.end(), d) != values.end();
}

constexpr Simple kSimple[] = {
    {Linter::kYymmd0, [](std::string_view d) { return IsYymmdd(d, true); },
     " is not a date (YYMMDD)"},
    {Linter::kYymmdd, [](std::string_view d) { return IsYymmdd(d, false); },
     " is not a date (YYMMDD)"},
    {Linter::kYyyymmdd,
     [](std::string_view d) { return IsDay(Number(d.substr(0, 4)), Two(d, 4), Two(d, 6), false); },
     " is not a date (YYYYMMDD)"},
    {Linter::kHh, [](std::string_view d) { return Two(d, 0) <= 23; },
     " is not an hour (HH, 00 to 23)"},
    {Linter::kMi, [](std::string_view d) { return Two(d, 0) <= 59; },
     " is not minutes (MM, 00 to 59)"},
    {Linter::kSs, [](std::string_view d) { return Two(d, 0) <= 59; },
     " is not seconds (SS, 00 to 59)"},
    {Linter::kHhmi, [](std::string_view d) { return Two(d, 0) <= 23 && Two(d, 2) <= 59; },
     " is not a time of day (HHMM, 0000 to 2359)"},
    {Linter::kIso3166, [](std::string_view d) { return IsIso3166Numeric(Number(d)); },
     " is not an ISO 3166 country code"},
    {Linter::kIso3166999,
     [](std::string_view d) { return d == "999" || IsIso3166Numeric(Number(d)); },
     " is neither an ISO 3166 country code nor 999"},
    {Linter::kIso3166Alpha2, IsIso3166Alpha2, " is not an ISO 3166 alpha-2 country code"},
    {Linter::kIso4217, [](std::string_view d) { return IsIso4217Numeric(Number(d)); },
     " is not an ISO 4217 currency code"},
    {Linter::kIso5218,
     [](std::string_view d) {
         return Is(d, {"0", "1", "2", "9"});
     },
     " is not an ISO/IEC 5218 sex code (0, 1, 2 or 9)"},
    {Linter::kYesNo,
     [](std::string_view d) {
         return Is(d, {"0", "1"});
     },
     " is neither 0 (no) nor 1 (yes)"},
    {Linter::kWinding,
     [](std::string_view d) {
         return Is(d, {"0", "1", "9"});
     },
     " is not a winding direction (0, 1 or 9)"},
    {Linter::kZero, [](std::string_view d) { return d == "0"; }, " is not 0"},
    {Linter::kNonZero, [](std::string_view d) { return !AllZeros(d); },
     " is zero, which it may not be"},
    {Linter::kNoZeroPrefix, [](std::string_view d) { return d.size() == 1 || d[0] != '0'; },
     " opens with a zero"},
    {Linter::kImporterIdx,
     [](std::string_view d) {
         return d.size() == 1 && (IsDigit(d[0]) || (d[0] >= 'A' && d[0] <= 'Z') ||
                                  (d[0] >= 'a' && d[0] <= 'z') || d[0] == '-' || d[0] == '_');
     },
     " is not an importer index (a digit, a letter, '-' or '_')"},
    {Linter::kLatitude, [](std::string_view d) { return d <= std::string_view("1800000000"); },
     " is not a latitude (0000000000 to 1800000000)"},
    {Linter::kLongitude, [](std::string_view d) { return d <= std::string_view("3600000000"); },
     " is not a longitude (0000000000 to 3600000000)"},
    {Linter::kMediaType,
     [](std::string_view d) { return (Two(d, 0) >= 1 && Two(d, 0) <= 10) || Two(d, 0) >= 80; },
     " is not an AIDC media type (01 to 10, 80 to 99)"},
    {Linter::kPieceOfTotal, IsPieceOfTotal,
     " is not a piece of a total (each from 1, the piece no more than the total)"},
    {Linter::kPosInSeqSlash, IsPositionInSequence,
     " is not a position in a sequence (\"2/3\", each from 1, the position no more than the end)"},
    {Linter::kHasNonDigit, [](std::string_view d) { return !AllDigits(d); },
     " has digits only, and needs another"},
    {Linter::kPackageType, IsPackageType, " is not a package type code (UN/ECE Recommendation 21)"},
    {Linter::kHyphen, [](std::string_view d) { return d == "-"; }, " is not '-'"},
};

}  // namespace

std::string Lint(Linter linter, std::string_view d, size_t at) {
    switch (linter) {
        case Linter::kNone: return {};
        case Linter::kCsum: {
            const char right = CheckDigitOf(d);
            if (d.back() == right) return {};
            return Cat({"the check digit ", BarQuotedByte(d.back()), " is wrong, the right one is ",
                        BarQuotedByte(right)});
        }
        case Linter::kCsumAlpha: return CheckPair(d, at);
        case Linter::kKey: return CompanyPrefix(d, 0, at);
        case Linter::kKeyOff1: return CompanyPrefix(d, 1, at);
        case Linter::kIban: return Iban(d, at);
        case Linter::kPcenc: return PercentEncoding(d, at);
        case Linter::kCouponCode: return CouponCode(d, at);
        case Linter::kCouponPosOffer: return CouponPosOffer(d, at);
        default: break;
    }
    for (const Simple &simple : kSimple)
        if (simple.linter == linter) return Unless(simple.keeps(d), d, simple.rule);
    return {};
}

}  // namespace qmgs1
