// Randomized round trips: random valid texts of every symbology a real
// decoder reads, drawn with random element widths, orientations, text
// positions and module sizes, must read back with zbar and ZXing as exactly
// the data drawn. The expected data is worked out here from the published
// rules (check digits, full-ASCII pairs, the ISBN's EAN), never from the
// library's tables.
//
// QUILLMARK_ROUNDTRIP_SEED and QUILLMARK_ROUNDTRIP_COUNT (symbols per row)
// set up a long run; every failure prints the seed and the whole case in the
// form of a kReplays row below.
//
// Left out on purpose: empty texts (accepted, but a symbol without data is
// no reading); Code 128 function bytes (the texts range over bytes 1 to
// 127), so no FNC1 stands second after one character, where both readers
// take it for the AIM application indicator and drop it, as ISO/IEC 15417
// defines; a Code 93 shift byte without its letter, which the row accepts
// and no reader can expand. zbar is asked with its minimum lengths at 0, so
// it reads the short interleaved 2 of 5 and Codabar symbols ZXing does not.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "oracles/decoders.h"
#include "oracles/zxing_reader.h"
#include "quillmark.h"
#include "support/parameter_block.h"
#include "support/picture_files.h"
#include "support/random_runs.h"
#include "support/raster.h"
#include "support/recording_dc.h"
#include "symbologies/code93.h"

namespace {

using qmtest::Chance;
using qmtest::Digits;
using qmtest::FromAlphabet;
using qmtest::Length;
using qmtest::Pick;
using qmtest::Random;

// ---- The published rules -------------------------------------------------

// GS1 modulo 10: weight 3 on the rightmost digit, alternating leftwards
// (EAN/UPC, interleaved 2 of 5, GS1 identification keys).
char Gs1CheckDigit(const std::string &digits) {
    int sum = 0;
    for (size_t i = 0; i < digits.size(); ++i) {
        const int weight = (digits.size() - i) % 2 == 1 ? 3 : 1;
        sum += weight * (digits[i] - '0');
    }
    return static_cast<char>('0' + (10 - sum % 10) % 10);
}

// UPC-E: the UPC-A number its six digits stand for, by the last digit.
std::string UpcEExpansion(const std::string &upcE) {
    const std::string d = upcE.substr(1, 6);
    switch (d[5]) {
        case '0':
        case '1':
        case '2': return "0" + d.substr(0, 2) + d[5] + "0000" + d.substr(2, 3);
        case '3': return "0" + d.substr(0, 3) + "00000" + d.substr(3, 2);
        case '4': return "0" + d.substr(0, 4) + "00000" + d[4];
        default: return "0" + d.substr(0, 5) + "0000" + d[5];
    }
}

// ISBN-10: weights 10 down to 2, the check makes the sum a multiple of 11.
char IsbnCheckChar(const std::string &nine) {
    int sum = 0;
    for (int i = 0; i < 9; ++i) sum += (10 - i) * (nine[static_cast<size_t>(i)] - '0');
    const int check = (11 - sum % 11) % 11;
    return check == 10 ? 'X' : static_cast<char>('0' + check);
}

// Deutsche Post Leitcode and Identcode: weights 4 and 9 from the left.
char PostalCheckDigit(const std::string &digits) {
    int sum = 0;
    for (size_t i = 0; i < digits.size(); ++i) sum += (i % 2 == 0 ? 4 : 9) * (digits[i] - '0');
    return static_cast<char>('0' + (10 - sum % 10) % 10);
}

// PZN: weights 2 to 7 on the six digits, remainder modulo 11 (10 is never
// issued); 0 for such a number.
char PznCheckDigit(const std::string &six) {
    int sum = 0;
    for (int i = 0; i < 6; ++i) sum += (i + 2) * (six[static_cast<size_t>(i)] - '0');
    return sum % 11 == 10 ? 0 : static_cast<char>('0' + sum % 11);
}

const std::string kCode39Chars = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";

char Code39CheckChar(const std::string &data) {
    int sum = 0;
    for (char c : data) sum += static_cast<int>(kCode39Chars.find(c));
    return kCode39Chars[static_cast<size_t>(sum % 43)];
}

const std::string kCodabarChars = "0123456789-$:/.+ABCD";

// Modulo 16 over every character, start and stop included, placed before
// the stop.
std::string WithCodabarCheck(const std::string &upper) {
    int sum = 0;
    for (char c : upper) sum += static_cast<int>(kCodabarChars.find(c));
    const char check = kCodabarChars[static_cast<size_t>((16 - sum % 16) % 16)];
    return upper.substr(0, upper.size() - 1) + check + upper.back();
}

std::string Upper(std::string text) {
    for (char &c : text) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
    return text;
}

// The full-ASCII table of Code 39 (ISO/IEC 16388, annex), which Code 93
// shares with its own four shift characters: the pair for each byte 1 to
// 127, or the byte itself.
std::string FullAsciiPair(char c) {
    const int b = static_cast<unsigned char>(c);
    if ((b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || b == ' ' || b == '-' || b == '.')
        return std::string(1, c);
    if (b >= 1 && b <= 26) return std::string("$") + static_cast<char>('A' + b - 1);
    if (b >= 27 && b <= 31) return std::string("%") + static_cast<char>('A' + b - 27);
    if (b >= '!' && b <= ',') return std::string("/") + static_cast<char>('A' + b - '!');
    if (b == '/') return "/O";
    if (b == ':') return "/Z";
    if (b >= ';' && b <= '?') return std::string("%") + static_cast<char>('F' + b - ';');
    if (b == '@') return "%V";
    if (b >= '[' && b <= '_') return std::string("%") + static_cast<char>('K' + b - '[');
    if (b == '`') return "%W";
    if (b >= 'a' && b <= 'z') return std::string("+") + static_cast<char>('A' + b - 'a');
    return std::string("%") + static_cast<char>('P' + b - '{');  // '{' to DEL
}

std::string FullAscii(const std::string &text) {
    std::string out;
    for (char c : text) out += FullAsciiPair(c);
    return out;
}

// ---- Rows ----------------------------------------------------------------

// One random text and what each reader must report for it.
struct Sample {
    std::string text;
    int addCheck = 0;
    std::string zbar;              // zbar's data
    std::string zxing;             // ZXing's data
    std::string zbarFormat;        // empty: the row's
    bool zxingDropsCheck = false;  // ZXing verifies the Code 39 check character
};

struct Row {
    const char *name;
    DWORD type;
    Sample (*generate)(Random &);
    const char *zbarFormat;      // null: zbar does not read the row
    qmtest::ZXingOptions zxing;  // empty format: ZXing does not read the row
    bool elementWidths;          // narrow and wide change the bars
};

Sample Same(std::string text, int addCheck, const std::string &data) {
    return {std::move(text), addCheck, data, data, {}};
}

// EAN-13 and its relatives: the digits without their check digit, the
// check digit given by the caller or added by the library.
struct Ean {
    std::string text;
    int addCheck;
    std::string data;  // all digits as printed
};

Ean EanNumber(Random &random, const std::string &payload) {
    const std::string data = payload + Gs1CheckDigit(payload);
    const int addCheck = Pick(random, 0, 1);
    return {addCheck != 0 ? payload : data, addCheck, data};
}

// zbar reads an EAN-13 whose first digit is 0 as the UPC-A it is, and one
// of the Bookland prefixes 978 and 979 as an ISBN.
void ZbarEan13(Sample &s, const std::string &data) {
    const bool upcA = data[0] == '0';
    const bool bookland = data.compare(0, 3, "978") == 0 || data.compare(0, 3, "979") == 0;
    s.zbar = upcA ? data.substr(1) : data;
    s.zbarFormat = upcA ? "UPC-A" : bookland ? "ISBN-13" : "EAN-13";
}

Sample Ean13(Random &random) {
    const Ean e = EanNumber(random, Digits(random, 12));
    Sample s = Same(e.text, e.addCheck, e.data);
    ZbarEan13(s, e.data);
    return s;
}

Sample Ean8(Random &random) {
    const Ean e = EanNumber(random, Digits(random, 7));
    return Same(e.text, e.addCheck, e.data);
}

Sample UpcA(Random &random) {
    const Ean e = EanNumber(random, Digits(random, 11));
    return Same(e.text, e.addCheck, e.data);
}

Sample UpcE(Random &random) {
    const std::string payload = "0" + Digits(random, 6);
    const std::string data = payload + Gs1CheckDigit(UpcEExpansion(payload));
    const int addCheck = Pick(random, 0, 1);
    return Same(addCheck != 0 ? payload : data, addCheck, data);
}

// Hyphens anywhere, as many as fit.
std::string WithHyphens(Random &random, std::string text, int most) {
    const int count = Pick(random, 0, most);
    for (int i = 0; i < count; ++i)
        text.insert(static_cast<size_t>(Pick(random, 0, static_cast<int>(text.size()))), 1, '-');
    return text;
}

struct Isbn {
    std::string text;
    std::string ean;
};

Isbn IsbnNumber(Random &random, int hyphens) {
    const std::string nine = Digits(random, 9);
    const std::string ean12 = "978" + nine;
    return {WithHyphens(random, nine + IsbnCheckChar(nine), hyphens), ean12 + Gs1CheckDigit(ean12)};
}

Sample IsbnRow(Random &random) {
    const Isbn isbn = IsbnNumber(random, Chance(random, 4) ? 60 : 4);
    Sample s = Same(isbn.text, Pick(random, 0, 1), isbn.ean);
    s.zbarFormat = "ISBN-13";
    return s;
}

// A main symbol, a blank or plus, and the add-on: zbar reads both as one
// composite, ZXing reports the add-on after a blank.
template <DWORD Main, int AddOnDigits>
Sample Composite(Random &random) {
    Sample main;
    switch (Main) {
        case BAR_EAN13: main = Ean13(random); break;
        case BAR_EAN8: main = Ean8(random); break;
        case BAR_UPCA: main = UpcA(random); break;
        case BAR_UPCE: main = UpcE(random); break;
        default: {
            const Isbn isbn = IsbnNumber(random, 3);  // 19 characters at most in all
            main = Same(isbn.text, Pick(random, 0, 1), isbn.ean);
        }
    }
    const std::string addOn = Digits(random, AddOnDigits);
    Sample s;
    s.text = main.text + (Chance(random, 2) ? " " : "+") + addOn;
    s.addCheck = main.addCheck;
    s.zbar = main.zbar + addOn;
    s.zbarFormat = "COMPOSITE";
    s.zxing = main.zxing + " " + addOn;
    return s;
}

Sample Ean2Alone(Random &random) {
    const std::string digits = Digits(random, 2);
    return Same(digits, 0, digits);
}

Sample Ean5Alone(Random &random) {
    const std::string digits = Digits(random, 5);
    return Same(digits, 0, digits);
}

Sample Interleaved(Random &random) {
    const int addCheck = Pick(random, 0, 1);
    // An even count of digits in the bars, 2 to 254 in all.
    const int pairs = Length(random, 1, 127);
    const std::string digits = Digits(random, 2 * pairs - addCheck);
    return Same(digits, addCheck, addCheck != 0 ? digits + Gs1CheckDigit(digits) : digits);
}

// Separators '.' and ' ' anywhere between the digits.
std::string WithSeparators(Random &random, std::string digits) {
    const int count = Chance(random, 2) ? 0 : Pick(random, 1, 8);
    for (int i = 0; i < count; ++i) {
        digits.insert(static_cast<size_t>(Pick(random, 0, static_cast<int>(digits.size()))), 1,
                      Chance(random, 2) ? '.' : ' ');
    }
    return digits;
}

template <int DataDigits>
Sample Postal(Random &random) {
    const std::string digits = Digits(random, DataDigits);
    const std::string data = digits + PostalCheckDigit(digits);
    const int addCheck = Pick(random, 0, 1);
    return Same(WithSeparators(random, addCheck != 0 ? digits : data), addCheck, data);
}

Sample Code39(Random &random) {
    const std::string data = FromAlphabet(random, kCode39Chars, Length(random, 1, 254));
    const int addCheck = Pick(random, 0, 1);
    return Same(data, addCheck, addCheck != 0 ? data + Code39CheckChar(data) : data);
}

// zbar reads the Code 39 characters as drawn; ZXing expands the pairs and,
// told that a check character follows, verifies and drops it.
Sample Code39Ext(Random &random) {
    const std::string text = qmtest::SevenBit(random, Length(random, 1, 127));
    const int addCheck = Pick(random, 0, 1);
    const std::string drawn = FullAscii(text);
    Sample s = Same(text, addCheck, text);
    s.zbar = addCheck != 0 ? drawn + Code39CheckChar(drawn) : drawn;
    s.zxingDropsCheck = addCheck != 0;
    return s;
}

Sample Pzn(Random &random) {
    std::string six;
    char check = 0;
    while (check == 0) check = PznCheckDigit(six = Digits(random, 6));
    const int addCheck = Pick(random, 0, 1);
    const std::string prefix = Chance(random, 4) ? "pzn-" : "PZN-";
    return Same(prefix + six + (addCheck != 0 ? "" : std::string(1, check)), addCheck,
                "-" + six + check);
}

// C and K are drawn whatever bAddCheck says.
int Code93AddCheck(Random &random) { return Pick(random, 0, 1); }

// The Code 93 characters and, now and then, a shift pair written with the
// bytes that stand for Code 93's own shift characters: readers expand it.
Sample Code93(Random &random) {
    const int length = Length(random, 1, 254);
    std::string text, data;
    while (static_cast<int>(text.size()) < length) {
        const std::string pair = FullAsciiPair(static_cast<char>(Pick(random, 1, 127)));
        if (pair.size() == 2 && static_cast<int>(text.size()) + 2 <= length && Chance(random, 8)) {
            const char shift = pair[0] == '$'   ? CODE93_SHIFT_DOLLAR
                               : pair[0] == '%' ? CODE93_SHIFT_PERCENT
                               : pair[0] == '/' ? CODE93_SHIFT_SLASH
                                                : CODE93_SHIFT_PLUS;
            text += std::string(1, shift) + pair[1];
            for (int b = 1; b <= 127; ++b) {
                if (FullAsciiPair(static_cast<char>(b)) == pair) data += static_cast<char>(b);
            }
        } else {
            const char c = kCode39Chars[static_cast<size_t>(Pick(random, 0, 42))];
            text += c;
            data += c;
        }
    }
    return Same(text, Code93AddCheck(random), data);
}

Sample Code93Ext(Random &random) {
    const std::string text = qmtest::SevenBit(random, Length(random, 1, 127));
    return Same(text, Code93AddCheck(random), text);
}

// Bytes 1 to 127 in four mixes: any byte, mostly digits (code set C), the
// printable ones, and control characters with digits (code sets A and C).
Sample Code128(Random &random) {
    const int length = Length(random, 1, 254);
    const int mix = Pick(random, 0, 3);
    std::string text;
    while (static_cast<int>(text.size()) < length) {
        switch (mix) {
            case 0: text += static_cast<char>(Pick(random, 1, 127)); break;
            case 1:
                text += Chance(random, 6) ? static_cast<char>(Pick(random, 1, 127))
                                          : static_cast<char>(Pick(random, '0', '9'));
                break;
            case 2: text += static_cast<char>(Pick(random, 32, 126)); break;
            default:
                text += Chance(random, 2) ? static_cast<char>(Pick(random, 1, 31))
                                          : static_cast<char>(Pick(random, '0', '9'));
        }
    }
    return Same(text, Pick(random, 0, 1), text);
}

// GS1 element strings: an application identifier and its data, fixed
// lengths with their check digits and dates, variable lengths ended by FNC1
// (byte 134) unless last. Readers drop the leading FNC1 and report the
// others as GS.
constexpr char kFnc1 = static_cast<char>(134);
const std::string kGs1Chars =
    "!\"%&'()*+,-./0123456789:;<=>?ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";

std::string Gs1Date(Random &random, bool dayMayBeZero) {
    char date[7];
    std::snprintf(date, sizeof date, "%02d%02d%02d", Pick(random, 0, 99), Pick(random, 1, 12),
                  Pick(random, dayMayBeZero ? 0 : 1, 28));
    return date;
}

std::string Gs1Element(Random &random, bool &variable) {
    variable = false;
    switch (Pick(random, 0, 9)) {
        case 0: {
            const std::string d = Digits(random, 17);
            return "00" + d + Gs1CheckDigit(d);
        }
        case 1: {
            const std::string d = Digits(random, 13);
            return "01" + d + Gs1CheckDigit(d);
        }
        case 2: return "11" + Gs1Date(random, false);
        case 3: return "17" + Gs1Date(random, true);
        case 4: return "310" + std::to_string(Pick(random, 0, 5)) + Digits(random, 6);
        case 5: {
            const std::string d = Digits(random, 12);
            return "410" + d + Gs1CheckDigit(d);
        }
        case 6: variable = true; return "10" + FromAlphabet(random, kGs1Chars, Pick(random, 1, 20));
        case 7: variable = true; return "21" + FromAlphabet(random, kGs1Chars, Pick(random, 1, 20));
        case 8: variable = true; return "30" + Digits(random, Pick(random, 1, 8));
        default:
            variable = true;
            return "400" + FromAlphabet(random, kGs1Chars, Pick(random, 1, 30));
    }
}

Sample Ean128(Random &random) {
    // At most 48 data characters in one symbol, the GS1 limit.
    std::string text, data;
    const int elements = Pick(random, 1, 4);
    bool openEnded = false;
    for (int i = 0; i < elements; ++i) {
        bool variable = false;
        const std::string element = Gs1Element(random, variable);
        const size_t added = element.size() + (openEnded ? 1 : 0);
        if (!data.empty() && data.size() + added > 48) break;
        if (openEnded) text += kFnc1, data += '\x1D';
        text += element;
        data += element;
        openEnded = variable;
    }
    return Same(text, Pick(random, 0, 1), data);
}

// zbar reads the start and stop letters, upper-cased; ZXing leaves them out.
Sample Codabar(Random &random) {
    const std::string ends = "ABCDabcd";
    const int inner = Length(random, 1, 252);
    const std::string text = FromAlphabet(random, ends, 1) +
                             FromAlphabet(random, kCodabarChars.substr(0, 16), inner) +
                             FromAlphabet(random, ends, 1);
    const int addCheck = Pick(random, 0, 1);
    const std::string drawn = addCheck != 0 ? WithCodabarCheck(Upper(text)) : Upper(text);
    Sample s = Same(text, addCheck, drawn);
    s.zxing = drawn.substr(1, drawn.size() - 2);
    return s;
}

qmtest::ZXingOptions ZXing(const char *format) { return {format}; }
qmtest::ZXingOptions ZXingWithAddOn(const char *format) {
    return {.format = format, .requireAddOn = true};
}

const Row kRows[] = {
    {"Ean13", BAR_EAN13, Ean13, "EAN-13", ZXing("EAN-13"), false},
    {"Ean8", BAR_EAN8, Ean8, "EAN-8", ZXing("EAN-8"), false},
    {"UpcA", BAR_UPCA, UpcA, "UPC-A", ZXing("UPC-A"), false},
    {"UpcE", BAR_UPCE, UpcE, "UPC-E", ZXing("UPC-E"), false},
    {"Ean13Ean2", BAR_EAN13 | BAR_EAN2, Composite<BAR_EAN13, 2>, "COMPOSITE",
     ZXingWithAddOn("EAN-13"), false},
    {"Ean13Ean5", BAR_EAN13 | BAR_EAN5, Composite<BAR_EAN13, 5>, "COMPOSITE",
     ZXingWithAddOn("EAN-13"), false},
    {"Ean8Ean2", BAR_EAN8 | BAR_EAN2, Composite<BAR_EAN8, 2>, "COMPOSITE", ZXingWithAddOn("EAN-8"),
     false},
    {"Ean8Ean5", BAR_EAN8 | BAR_EAN5, Composite<BAR_EAN8, 5>, "COMPOSITE", ZXingWithAddOn("EAN-8"),
     false},
    {"UpcAEan2", BAR_UPCA | BAR_EAN2, Composite<BAR_UPCA, 2>, "COMPOSITE", ZXingWithAddOn("UPC-A"),
     false},
    {"UpcAEan5", BAR_UPCA | BAR_EAN5, Composite<BAR_UPCA, 5>, "COMPOSITE", ZXingWithAddOn("UPC-A"),
     false},
    {"UpcEEan2", BAR_UPCE | BAR_EAN2, Composite<BAR_UPCE, 2>, "COMPOSITE", ZXingWithAddOn("UPC-E"),
     false},
    {"UpcEEan5", BAR_UPCE | BAR_EAN5, Composite<BAR_UPCE, 5>, "COMPOSITE", ZXingWithAddOn("UPC-E"),
     false},
    {"Isbn", BAR_ISBN, IsbnRow, "ISBN-13", ZXing("EAN-13"), false},
    {"IsbnEan5", BAR_ISBN | BAR_EAN5, Composite<BAR_ISBN, 5>, "COMPOSITE", ZXingWithAddOn("EAN-13"),
     false},
    // ZXing reads no add-on standing alone.
    {"Ean2", BAR_EAN2, Ean2Alone, "EAN-2", {}, false},
    {"Ean5", BAR_EAN5, Ean5Alone, "EAN-5", {}, false},
    {"Interleaved2of5", BAR_2OF5_INTERLEAVED, Interleaved, "I2/5", ZXing("ITF"), true},
    {"Leitcode", BAR_LEITCODE, Postal<13>, "I2/5", ZXing("ITF"), true},
    {"Identcode", BAR_IDENTCODE, Postal<11>, "I2/5", ZXing("ITF"), true},
    {"Code39", BAR_CODE39, Code39, "CODE-39", ZXing("Code39"), true},
    {"Code39Ext",
     BAR_CODE39_EXT,
     Code39Ext,
     "CODE-39",
     {.format = "Code39", .code39Extended = true},
     true},
    {"Pzn", BAR_PZN, Pzn, "CODE-39", ZXing("Code39"), true},
    {"Code93", BAR_CODE93, Code93, "CODE-93", ZXing("Code93"), false},
    {"Code93Ext", BAR_CODE93_EXT, Code93Ext, "CODE-93", ZXing("Code93"), false},
    {"Code128", BAR_CODE128, Code128, "CODE-128", ZXing("Code128"), false},
    {"Ean128", BAR_EAN128, Ean128, "CODE-128", ZXing("Code128"), false},
    {"Codabar", BAR_CODABAR, Codabar, "Codabar", ZXing("Codabar"), true},
};

// ---- Decoder faults ------------------------------------------------------

// Faults of the readers themselves, each with a case in kReplays that shows
// it. A reading that fails is excused only by one of these, and only where
// its condition holds and the reading has the fault's own form; every
// excuse is printed with its case.
struct Fault {
    const char *name;
};

constexpr Fault kZxingShortInterleaved{"ZXing reads no interleaved 2 of 5 of fewer than 6 digits"};
constexpr Fault kZxingInterleavedTwoToOne{
    "ZXing misreads interleaved 2 of 5 at exactly 2:1 turned from 0 degrees (read backwards)"};
constexpr Fault kZxingShortCodabar{"ZXing reads no Codabar of fewer than 4 characters"};
constexpr Fault kZbarCode128Characters{
    "zbar reads nothing in a Code 128 symbol of more than 255 symbol characters"};
constexpr Fault kZbarCode128LostDigits{
    "zbar loses code set C digits of Code 128 texts over about 200 characters (its buffer)"};

bool IsInterleavedFamily(DWORD type) {
    return type == BAR_2OF5_INTERLEAVED || type == BAR_LEITCODE || type == BAR_IDENTCODE;
}

// ---- Cases -----------------------------------------------------------------

// Everything a symbol is drawn with, so that a failure can be replayed.
struct Case {
    std::string text;
    int addCheck;
    int narrow, wide;
    int orientation;
    int textPos, addonTextPos, textHeight;
    int module;  // pixels per module
    int slack;   // extra pixels along the symbol, fewer than its modules
    int align;
    int height;      // pixels across
    int resolution;  // nonzero: drawn through BarToBmp at these dots per inch too
};

Case RandomCase(Random &random, const Sample &s) {
    Case c{};
    c.text = s.text;
    c.addCheck = s.addCheck;
    if (Chance(random, 8)) {
        c.narrow = c.wide = 0;  // the defaults, 1 and 3
    } else {
        c.narrow = Pick(random, 1, 3);
        c.wide = Pick(random, 2 * c.narrow, 3 * c.narrow);
    }
    c.orientation = 900 * Pick(random, 0, 3);
    c.textPos = Pick(random, BAR_TEXT_DEFAULT, BAR_TEXT_ABOVE);
    c.addonTextPos = Pick(random, BAR_TEXT_DEFAULT, BAR_TEXT_ABOVE);
    c.textHeight = Pick(random, 6, 16);
    c.module = Pick(random, 2, 6);
    c.slack = Pick(random, 0, 1 << 20);
    c.align = Pick(random, BAR_ALIGN_LEFT, BAR_ALIGN_RIGHT);
    // Bars of 30 pixels at least beside the text reserves (the ISBN line
    // takes two and a half text heights).
    c.height = Pick(random, 30, 80) + 3 * c.textHeight;
    const int resolutions[] = {96, 150, 300, 600};
    c.resolution = Chance(random, 6) ? resolutions[Pick(random, 0, 3)] : 0;
    return c;
}

std::string Describe(const Row &row, const Case &c, const Sample &s) {
    char numbers[160];
    std::snprintf(numbers, sizeof numbers, "%d, %d, %d, %d, %d, %d, %d, %d, %d, %d, %d, %d",
                  c.addCheck, c.narrow, c.wide, c.orientation, c.textPos, c.addonTextPos,
                  c.textHeight, c.module, c.slack, c.align, c.height, c.resolution);
    return std::string("{\"") + row.name + "\", {" + qmtest::Literal(c.text) + ", " + numbers +
           "}, " + qmtest::Literal(s.zbar) + ", " + qmtest::Literal(s.zxing) + "}";
}

BarParams ParamsOf(DWORD type, const Case &c) {
    BarParams p = qmtest::ParamsFor(c.text.c_str(), type);
    p.nNarrow = c.narrow;
    p.nWide = c.wide;
    p.nOrientation = c.orientation;
    p.nAlign = c.align;
    p.bAddCheck = c.addCheck;
    p.nTextPos = c.textPos;
    p.nAddonTextPos = c.addonTextPos;
    return p;
}

// Along and across the symbol in pixels, as the target's width and height.
struct Extent {
    int width, height;
};

Extent TargetOf(const Case &c, int modules) {
    const int length = modules * c.module + c.slack % modules;
    const bool upright = c.orientation == 900 || c.orientation == 2700;
    return upright ? Extent{c.height, length} : Extent{length, c.height};
}

qmtest::Image DrawRaster(DWORD type, const Case &c, int modules) {
    const Extent target = TargetOf(c, modules);
    qmtest::RasterDC raster(target.width, target.height, 12 * c.module, c.textHeight);
    BarParams p = ParamsOf(type, c);
    const RECT rect = raster.Target();
    if (BarToBarDC(raster.dc(), &rect, &p) == 0) return {};
    return raster.image();
}

// The same symbol as a bitmap file, read back: the physical size is the
// pixel size at the resolution, rounded up, and the text is real glyphs.
qmtest::Image DrawBitmap(DWORD type, const Case &c, int modules) {
    const Extent target = TargetOf(c, modules);
    auto size = [&c](int pixels) { return (pixels * 2540 + c.resolution - 1) / c.resolution; };
    LOGFONTA font{};
    font.lfHeight = c.textHeight;
    std::snprintf(font.lfFaceName, sizeof font.lfFaceName, "%s", "Liberation Sans");
    BarParams p = ParamsOf(type, c);
    p.lpLogFont = &font;
    qmtest::TempDir dir;
    const std::string file = dir.File("symbol.bmp");
    if (BarToBmp(file.c_str(), size(target.width), size(target.height), c.resolution, &p) != BAR_OK)
        return {};
    const qmtest::BitmapFile bitmap = qmtest::ParseBitmap(qmtest::ReadBytes(file), 12 * c.module);
    if (!bitmap.valid) return {};
    return {bitmap.imageWidth, bitmap.imageHeight, bitmap.pixels};
}

// ---- Reading back ------------------------------------------------------------

struct Tally {
    int symbols = 0;
    int read = 0;
    int noRead = 0;
    int misread = 0;
    std::map<std::string, int> excused;
};

// Every excuse is printed with its case, so that a run shows each fault it
// met.
void Excuse(const Fault &fault, Tally &tally, const std::string &where) {
    ++tally.excused[fault.name];
    std::printf("excused (%s): %s\n", fault.name, where.c_str());
}

std::string Results(const std::vector<qmtest::Decoded> &found) {
    std::string out;
    for (const qmtest::Decoded &d : found) out += " " + d.format + " " + qmtest::Literal(d.text);
    return found.empty() ? " nothing" : out;
}

// One reader's verdict: the data read is the data drawn, or a named fault
// excuses the failure, or the test fails with the whole case.
void Judge(const char *reader, const std::vector<qmtest::Decoded> &found, const std::string &format,
           const std::string &data, const Fault *excuse, Tally &tally, const std::string &where) {
    ++tally.symbols;
    if (found.size() == 1 && found[0].format == format && found[0].text == data) {
        ++tally.read;
        return;
    }
    if (excuse != nullptr) {
        Excuse(*excuse, tally, where);
        return;
    }
    ++(found.empty() ? tally.noRead : tally.misread);
    ADD_FAILURE() << reader << " read" << Results(found) << ", drawn " << format << " "
                  << qmtest::Literal(data) << "\n  " << where;
}

// The data read is the data drawn with some digits left out.
bool LostDigits(const std::string &read, const std::string &drawn) {
    size_t at = 0;
    for (char c : drawn) {
        if (at < read.size() && read[at] == c) {
            ++at;
        } else if (c < '0' || c > '9') {
            return false;
        }
    }
    return at == read.size() && read.size() < drawn.size();
}

const Fault *ZXingExcuse(const Row &row, const Case &c, const Sample &s,
                         const std::vector<qmtest::Decoded> &found) {
    if (IsInterleavedFamily(row.type)) {
        if (s.zxing.size() < 6 && found.empty()) return &kZxingShortInterleaved;
        const bool twoToOne = c.narrow == 0 ? false : c.wide == 2 * c.narrow;
        const bool sameLength =
            std::all_of(found.begin(), found.end(),
                        [&s](const qmtest::Decoded &d) { return d.text.size() == s.zxing.size(); });
        if (twoToOne && c.orientation != 0 && sameLength) return &kZxingInterleavedTwoToOne;
    }
    if (row.type == BAR_CODABAR && s.zbar.size() < 4 && found.empty()) return &kZxingShortCodabar;
    return nullptr;
}

const Fault *ZbarExcuse(const Row &row, const Case &c, const Sample &s,
                        const std::vector<qmtest::Decoded> &found) {
    if (row.type != BAR_CODE128) return nullptr;
    // Start and check included; the stop's 13 modules are not a character.
    const int characters = (qmtest::SymbolWidth(c.text.c_str(), row.type, c.addCheck) - 13) / 11;
    if (characters > 255 && found.empty()) return &kZbarCode128Characters;
    if (found.size() == 1 && LostDigits(found[0].text, s.zbar)) return &kZbarCode128LostDigits;
    return nullptr;
}

struct Tallies {
    Tally zbar, zxing;
};

void ReadBack(const Row &row, const qmtest::Image &image, const Case &c, const Sample &s,
              Tallies &tallies, const std::string &where) {
    if (row.zbarFormat != nullptr) {
        const std::string format = s.zbarFormat.empty() ? row.zbarFormat : s.zbarFormat;
        const std::vector<qmtest::Decoded> found = qmtest::DecodeZbar(image, format);
        Judge("zbar", found, format, s.zbar, ZbarExcuse(row, c, s, found), tallies.zbar, where);
    }
    if (!row.zxing.format.empty()) {
        qmtest::ZXingOptions options = row.zxing;
        options.validateCode39Check = s.zxingDropsCheck;
        const std::vector<qmtest::Decoded> found = qmtest::DecodeZXingWith(image, options);
        Judge("ZXing", found, row.zxing.format, s.zxing, ZXingExcuse(row, c, s, found),
              tallies.zxing, where);
    }
}

void RunCase(const Row &row, const Case &c, const Sample &s, Tallies &tallies,
             const std::string &where) {
    const int modules = qmtest::SymbolWidth(c.text.c_str(), row.type, c.addCheck, c.narrow, c.wide);
    if (modules == 0) {
        ADD_FAILURE() << "not drawn\n  " << where;
        return;
    }
    const qmtest::Image raster = DrawRaster(row.type, c, modules);
    if (raster.pixels.empty()) {
        ADD_FAILURE() << "BarToBarDC drew nothing\n  " << where;
        return;
    }
    ReadBack(row, raster, c, s, tallies, where);
    if (c.resolution == 0) return;
    const qmtest::Image bitmap = DrawBitmap(row.type, c, modules);
    if (bitmap.pixels.empty()) {
        ADD_FAILURE() << "BarToBmp wrote no bitmap\n  " << where;
        return;
    }
    ReadBack(row, bitmap, c, s, tallies, where + " (bitmap)");
}

std::string Summary(const char *reader, const Tally &t) {
    std::string out = std::string(reader) + " " + std::to_string(t.read) + "/" +
                      std::to_string(t.symbols) + " read";
    if (t.noRead + t.misread > 0)
        out +=
            ", " + std::to_string(t.noRead) + " unread, " + std::to_string(t.misread) + " misread";
    for (const auto &[fault, count] : t.excused)
        out += ", " + std::to_string(count) + " excused: " + fault;
    return out;
}

// Cases that runs found, kept as fixed tests: the row, the case as a
// failure prints it, what zbar and ZXing must read, and the reader's fault
// the case shows (null for none). A case that shows a fault must go on
// showing it, so that no excuse outlives its fault unnoticed.
// A Case with its text as a literal, so that the table below holds no
// strings to construct.
struct CaseLiteral {
    const char *text;
    int addCheck, narrow, wide, orientation, textPos, addonTextPos, textHeight, module, slack,
        align, height, resolution;

    Case ToCase() const {
        return {text,       addCheck, narrow, wide,  orientation, textPos,   addonTextPos,
                textHeight, module,   slack,  align, height,      resolution};
    }
};

struct Replay {
    const char *row;
    CaseLiteral c;
    const char *zbar;
    const char *zxing;
    const Fault *fault;
};

// The two long Code 128 texts of zbar's faults: 254 letters, and 100
// letters then 154 digits.
const std::string kLetters254(254, 'a');
const std::string kLettersThenDigits = std::string(100, 'a') + std::string(154, '5');

const Replay kReplays[] = {
    {"Interleaved2of5",
     {"12", 0, 1, 3, 0, 1, 0, 10, 3, 0, 0, 70, 0},
     "12",
     "12",
     &kZxingShortInterleaved},
    {"Leitcode",
     {"1.88006331325.8 3", 0, 1, 2, 900, 3, 0, 11, 4, 88187, 2, 70, 0},
     "18800633132583",
     "18800633132583",
     &kZxingInterleavedTwoToOne},
    {"Leitcode",
     {"1850651013230", 1, 1, 2, 2700, 3, 1, 13, 2, 458892, 2, 88, 150},
     "18506510132305",
     "18506510132305",
     &kZxingInterleavedTwoToOne},
    {"Codabar", {"A1B", 0, 1, 3, 0, 1, 0, 10, 3, 0, 0, 70, 0}, "A1B", "1", &kZxingShortCodabar},
    {"Code128",
     {kLetters254.c_str(), 0, 1, 3, 0, 1, 0, 10, 2, 0, 0, 40, 0},
     kLetters254.c_str(),
     kLetters254.c_str(),
     &kZbarCode128Characters},
    {"Code128",
     {kLettersThenDigits.c_str(), 0, 1, 3, 0, 1, 0, 10, 2, 0, 0, 40, 0},
     kLettersThenDigits.c_str(),
     kLettersThenDigits.c_str(),
     &kZbarCode128LostDigits},
    // zbar reading every symbology also reports a Codabar inside this one
    // (ZbarReadingEverything below).
    {"Ean13Ean5",
     {"508534946373 84431", 1, 2, 5, 2700, 1, 2, 11, 3, 542418, 1, 100, 0},
     "508534946373584431",
     "5085349463735 84431",
     nullptr},
    // With the add-on 21 modules behind the end guard zbar also read a
    // 2-digit interleaved 2 of 5 in the gap of these; at 10 it reads them
    // whole, as ZXing does.
    {"UpcAEan2",
     {"09193185011+40", 1, 1, 2, 1800, 0, 0, 13, 2, 671737, 0, 80, 0},
     "09193185011640",
     "091931850116 40",
     nullptr},
    {"UpcEEan2",
     {"00640350+50", 0, 3, 6, 1800, 2, 3, 16, 2, 893289, 2, 97, 300},
     "0064035050",
     "00640350 50",
     nullptr},
};

void PrintTo(const Row &row, std::ostream *out) { *out << row.name; }

class RoundTrip : public ::testing::TestWithParam<Row> {};

TEST_P(RoundTrip, ReadsBackTheDataDrawn) {
    const Row &row = GetParam();
    Random random = qmtest::RowRandom(row.name);
    const int count = qmtest::RunCount(200);
    Tallies tallies;
    for (int i = 0; i < count; ++i) {
        const Sample s = row.generate(random);
        const Case c = RandomCase(random, s);
        const std::string where = "seed " + std::to_string(qmtest::RunSeed()) + ", symbol " +
                                  std::to_string(i) + ": " + Describe(row, c, s);
        RunCase(row, c, s, tallies, where);
    }
    std::printf("%s: %s; %s\n", row.name, Summary("zbar", tallies.zbar).c_str(),
                Summary("ZXing", tallies.zxing).c_str());
}

std::string RowName(const ::testing::TestParamInfo<Row> &row) { return row.param.name; }

INSTANTIATE_TEST_SUITE_P(Readable, RoundTrip, ::testing::ValuesIn(kRows), RowName);

const Row &RowNamed(const std::string &name) {
    for (const Row &row : kRows) {
        if (name == row.name) return row;
    }
    ADD_FAILURE() << "no row " << name;
    return kRows[0];
}

TEST(RoundTrip, ReplaysTheCasesRunsFound) {
    for (const Replay &r : kReplays) {
        const Row &row = RowNamed(r.row);
        const Case c = r.c.ToCase();
        Sample s = Same(c.text, c.addCheck, r.zxing);
        s.zbar = r.zbar;
        Tallies tallies;
        RunCase(row, c, s, tallies, Describe(row, c, s));
        if (r.fault == nullptr) continue;
        EXPECT_GT(tallies.zbar.excused[r.fault->name] + tallies.zxing.excused[r.fault->name], 0)
            << "no longer shows: " << r.fault->name << "\n  " << Describe(row, c, s);
    }
}

// What a reader that looks for every symbology at once sees in a symbol:
// zbar finds a Codabar inside this EAN-13 with its add-on beside the
// composite itself. The round trips read as an application expecting the
// symbology does, so this is the one place that proves the phantom, and
// would notice a drawing that made zbar misread the composite too.
TEST(RoundTrip, ZbarReadingEverythingFindsACodabarInThisComposite) {
    const Row &row = RowNamed("Ean13Ean5");
    const Case c =
        CaseLiteral{"508534946373 84431", 1, 2, 5, 2700, 1, 2, 11, 3, 542418, 1, 100, 0}.ToCase();
    const int modules = qmtest::SymbolWidth(c.text.c_str(), row.type, c.addCheck, c.narrow, c.wide);
    const std::vector<qmtest::Decoded> found =
        qmtest::DecodeZbarEverything(DrawRaster(row.type, c, modules));
    std::vector<std::string> readings;
    for (const qmtest::Decoded &d : found) readings.push_back(d.format + " " + d.text);
    std::sort(readings.begin(), readings.end());
    ASSERT_EQ(readings.size(), 2u) << ::testing::PrintToString(readings);
    EXPECT_EQ(readings[0], "COMPOSITE 508534946373584431");
    EXPECT_EQ(readings[1].substr(0, 8), "Codabar ");
}

}  // namespace
