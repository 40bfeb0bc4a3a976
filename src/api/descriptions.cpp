// The registry's rows as a person meets them: English names, the quiet
// zones of the standards, and the text rules of the checks (src/symbologies)
// restated as data for the sentences of BarWhyRefused.
#include "api/descriptions.h"

#include <array>

#include "api/registry.h"
#include "quillmark.h"

namespace {

// The registry's display name of the type, as BarCodeName gives it.
const char *NameOf(uint32_t type) {
    const BarSymbology *row = BarFindSymbology(type);
    return row != nullptr ? row->lpszName : nullptr;
}

constexpr const char *kDigits = "0123456789";
constexpr const char *kCode39Chars = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
// The 43 characters of Code 39 and the four shift characters of Code 93.
constexpr const char *kCode93Chars =
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%"
    "\xA4\xAF\xAB\xA5";

constexpr uint16_t kAny = 254;  // BAR_MAX_TEXT: no row takes more

constexpr BarLengths Exactly(uint16_t n, const char *words) { return {n, n, 1, 0, words}; }
constexpr BarLengths Between(uint16_t min, uint16_t max, const char *words) {
    return {min, max, 1, 0, words};
}

constexpr BarLengths kAnyLength = Between(0, kAny, "any number of characters");

constexpr BarDescription Retail(uint32_t type, const char *name, int32_t left, int32_t right,
                                BarLengths without, BarLengths with, BarCheckDigit digit) {
    return {type,
            name,
            left,
            right,
            BarQuietUnit::kModule,
            BarCharset::kListed,
            kDigits,
            nullptr,
            nullptr,
            {without, with},
            digit};
}

constexpr BarDescription Plain(uint32_t type, const char *name, int32_t quiet, BarQuietUnit unit,
                               BarCharset charset, const char *chars, BarLengths lengths) {
    return {type,
            name,
            quiet,
            quiet,
            unit,
            charset,
            chars,
            nullptr,
            nullptr,
            {lengths, lengths},
            BarCheckDigit::kNone};
}

// A composite is described by its parts; its own row gives only its name
// and the quiet zones around the pair.
constexpr BarDescription Composite(uint32_t type, const char *name, int32_t left) {
    return {type,
            name,
            left,
            5,
            BarQuietUnit::kModule,
            BarCharset::kAscii,
            nullptr,
            nullptr,
            nullptr,
            {kAnyLength, kAnyLength},
            BarCheckDigit::kNone};
}

constexpr std::array kDescriptions{
    // ISO/IEC 15420: EAN-13 11 modules before, 7 after.
    Retail(BAR_EAN13, "EAN-13", 11, 7, Exactly(13, "13 digits"), Between(12, 13, "12 or 13 digits"),
           BarCheckDigit::kEan13),
    // ISO/IEC 15420: EAN-8 7 modules on both sides.
    Retail(BAR_EAN8, "EAN-8", 7, 7, Exactly(8, "8 digits"), Between(7, 8, "7 or 8 digits"),
           BarCheckDigit::kEan8),
    // ISO/IEC 15420: UPC-A 9 modules on both sides.
    Retail(BAR_UPCA, "UPC-A", 9, 9, Exactly(12, "12 digits"), Between(11, 12, "11 or 12 digits"),
           BarCheckDigit::kUpcA),
    // ISO/IEC 15420: UPC-E 9 modules before, 7 after.
    Retail(BAR_UPCE, "UPC-E", 9, 7, Exactly(8, "8 digits"), Between(7, 8, "7 or 8 digits"),
           BarCheckDigit::kUpcE),
    // ISO/IEC 15420 for the EAN-13 it is printed as: 11 and 7 modules.
    BarDescription{BAR_ISBN,
                   "ISBN",
                   11,
                   7,
                   BarQuietUnit::kModule,
                   BarCharset::kListed,
                   "0123456789X-",
                   nullptr,
                   "-",
                   {Exactly(10, "10 characters besides its hyphens, or 13 digits"),
                    Exactly(10, "10 characters besides its hyphens, or 13 digits")},
                   BarCheckDigit::kIsbn},
    // ISO/IEC 16390: 10X (ten narrow elements) on both sides.
    BarDescription{BAR_2OF5_INTERLEAVED,
                   "Interleaved 2 of 5",
                   10,
                   10,
                   BarQuietUnit::kNarrow,
                   BarCharset::kListed,
                   kDigits,
                   nullptr,
                   nullptr,
                   {BarLengths{0, kAny, 2, 0, "an even number of digits"},
                    BarLengths{1, kAny - 1, 2, 0, "an odd number of digits"}},
                   BarCheckDigit::kNone},
    // ISO/IEC 16390's 10X, which readers of the whole family expect.
    Plain(BAR_2OF5_INDUSTRIAL, "Industrial 2 of 5", 10, BarQuietUnit::kNarrow, BarCharset::kListed,
          kDigits, Between(0, kAny, "any number of digits")),
    // ISO/IEC 16390's 10X, which readers of the whole family expect.
    Plain(BAR_2OF5_MATRIX, "Matrix 2 of 5", 10, BarQuietUnit::kNarrow, BarCharset::kListed, kDigits,
          Between(0, kAny, "any number of digits")),
    // EN 798: 10X on both sides.
    Plain(BAR_CODABAR, "Codabar", 10, BarQuietUnit::kNarrow, BarCharset::kListed,
          "0123456789-$:/.+ABCDabcd", Between(3, kAny, "at least 3 characters")),
    // ISO/IEC 16388 (PZN is Code 39): 10X on both sides.
    BarDescription{BAR_PZN,
                   "PZN",
                   10,
                   10,
                   BarQuietUnit::kNarrow,
                   BarCharset::kListed,
                   kDigits,
                   "PZN-",
                   nullptr,
                   {Exactly(7, "7 digits"), Exactly(6, "6 digits")},
                   BarCheckDigit::kPzn},
    // ISO/IEC 16388: 10X on both sides.
    Plain(BAR_CODE39, "Code 39", 10, BarQuietUnit::kNarrow, BarCharset::kListed, kCode39Chars,
          kAnyLength),
    // AIM USS Code 93: 10 modules on both sides.
    Plain(BAR_CODE93, "Code 93", 10, BarQuietUnit::kModule, BarCharset::kListed, kCode93Chars,
          kAnyLength),
    // ISO/IEC 15417: 10 modules on both sides.
    Plain(BAR_CODE128, "Code 128", 10, BarQuietUnit::kModule, BarCharset::kCode128, nullptr,
          kAnyLength),
    // GS1 General Specifications (GS1-128 is ISO/IEC 15417): 10 modules on both sides.
    Plain(BAR_EAN128, "GS1-128", 10, BarQuietUnit::kModule, BarCharset::kCode128, nullptr,
          kAnyLength),
    // Royal Mail's specification gives the quiet zone in millimetres (2 mm),
    // not modules; 4 modules (two bar pitches), as the program has always left.
    Plain(BAR_RM4SCC, "RM4SCC", 4, BarQuietUnit::kModule, BarCharset::kListed,
          "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ", kAnyLength),
    // USPS Publication 25 gives the clear zone in inches, not modules; 4
    // modules (two bar pitches), as the program has always left.
    Plain(BAR_POSTNET, "Postnet", 4, BarQuietUnit::kModule, BarCharset::kListed, kDigits,
          {5, 11, 1, (1u << 5) | (1u << 9) | (1u << 11), "5, 9 or 11 digits"}),
    // MSI Data Corporation's published symbology: 12X on both sides.
    Plain(BAR_MSI, "MSI", 12, BarQuietUnit::kNarrow, BarCharset::kListed, kDigits,
          Between(0, kAny, "any number of digits")),
    // ISO/IEC 15420: the main symbol's left quiet zone, the add-on's 5 modules after.
    Composite(BAR_EAN13 | BAR_EAN5, "EAN-13 with a 5-digit add-on", 11),
    Composite(BAR_EAN13 | BAR_EAN2, "EAN-13 with a 2-digit add-on", 11),
    Composite(BAR_UPCA | BAR_EAN5, "UPC-A with a 5-digit add-on", 9),
    Composite(BAR_UPCA | BAR_EAN2, "UPC-A with a 2-digit add-on", 9),
    Composite(BAR_EAN8 | BAR_EAN5, "EAN-8 with a 5-digit add-on", 7),
    Composite(BAR_EAN8 | BAR_EAN2, "EAN-8 with a 2-digit add-on", 7),
    Composite(BAR_UPCE | BAR_EAN5, "UPC-E with a 5-digit add-on", 9),
    Composite(BAR_UPCE | BAR_EAN2, "UPC-E with a 2-digit add-on", 9),
    Composite(BAR_ISBN | BAR_EAN5, "ISBN with a 5-digit add-on", 11),
    // ISO/IEC 15420: the least gap before an add-on, 7 modules, and 5 after it.
    Retail(BAR_EAN2, "EAN-2", 7, 5, Exactly(2, "2 digits"), Exactly(2, "2 digits"),
           BarCheckDigit::kNone),
    Retail(BAR_EAN5, "EAN-5", 7, 5, Exactly(5, "5 digits"), Exactly(5, "5 digits"),
           BarCheckDigit::kNone),
    // Deutsche Post's Identcode is interleaved 2 of 5: ISO/IEC 16390's 10X.
    BarDescription{BAR_IDENTCODE,
                   "Identcode",
                   10,
                   10,
                   BarQuietUnit::kNarrow,
                   BarCharset::kListed,
                   "0123456789. ",
                   nullptr,
                   ". ",
                   {Exactly(12, "12 digits"), Exactly(11, "11 digits")},
                   BarCheckDigit::kIdentcode},
    // Deutsche Post's Leitcode is interleaved 2 of 5: ISO/IEC 16390's 10X.
    BarDescription{BAR_LEITCODE,
                   "Leitcode",
                   10,
                   10,
                   BarQuietUnit::kNarrow,
                   BarCharset::kListed,
                   "0123456789. ",
                   nullptr,
                   ". ",
                   {Exactly(14, "14 digits"), Exactly(13, "13 digits")},
                   BarCheckDigit::kLeitcode},
    // ISO/IEC 16388: 10X on both sides.
    Plain(BAR_CODE39_EXT, "Code 39 extended", 10, BarQuietUnit::kNarrow, BarCharset::kAscii,
          nullptr, Between(0, 127, "up to 127 characters")),
    // AIM USS Code 93: 10 modules on both sides.
    Plain(BAR_CODE93_EXT, "Code 93 extended", 10, BarQuietUnit::kModule, BarCharset::kAscii,
          nullptr, Between(0, 127, "up to 127 characters")),
    // AIM USS Code 11: 10X on both sides.
    Plain(BAR_CODE11, "Code 11", 10, BarQuietUnit::kNarrow, BarCharset::kListed, "0123456789-",
          kAnyLength),
    // The Telepen specification (SB Electronic Systems): 10 modules on both sides.
    Plain(BAR_TELEPEN, "Telepen", 10, BarQuietUnit::kModule, BarCharset::kAscii, nullptr,
          kAnyLength),
};

// The short names users type, one per row: lower case, no blanks.
struct Alias {
    uint32_t type;
    const char *alias;
    const char *example;  // a text the row draws, for lists and help
};
// In the order a front end lists the symbologies.
constexpr std::array kAliases{
    Alias{BAR_EAN13, "ean13", "4006381333931"},
    Alias{BAR_EAN8, "ean8", "96385074"},
    Alias{BAR_UPCA, "upca", "036000291452"},
    Alias{BAR_UPCE, "upce", "01234565"},
    Alias{BAR_ISBN, "isbn", "3-86680-192-0"},
    Alias{BAR_EAN13 | BAR_EAN5, "ean13+5", "4006381333931+54495"},
    Alias{BAR_EAN13 | BAR_EAN2, "ean13+2", "4006381333931+12"},
    Alias{BAR_UPCA | BAR_EAN5, "upca+5", "036000291452+54495"},
    Alias{BAR_UPCA | BAR_EAN2, "upca+2", "036000291452+12"},
    Alias{BAR_EAN8 | BAR_EAN5, "ean8+5", "96385074+54495"},
    Alias{BAR_EAN8 | BAR_EAN2, "ean8+2", "96385074+12"},
    Alias{BAR_UPCE | BAR_EAN5, "upce+5", "01234565+54495"},
    Alias{BAR_UPCE | BAR_EAN2, "upce+2", "01234565+12"},
    Alias{BAR_ISBN | BAR_EAN5, "isbn+5", "3-86680-192-0+54495"},
    Alias{BAR_EAN5, "ean5", "54495"},
    Alias{BAR_EAN2, "ean2", "12"},
    Alias{BAR_2OF5_INTERLEAVED, "itf", "12345670"},
    Alias{BAR_2OF5_INDUSTRIAL, "2of5-industrial", "1234567"},
    Alias{BAR_2OF5_MATRIX, "2of5-matrix", "1234567"},
    Alias{BAR_LEITCODE, "leitcode", "21348075016401"},
    Alias{BAR_IDENTCODE, "identcode", "563102430313"},
    Alias{BAR_CODE39, "code39", "CODE-39"},
    Alias{BAR_CODE39_EXT, "code39-ext", "Code 39 ext"},
    Alias{BAR_PZN, "pzn", "PZN-1234562"},
    Alias{BAR_CODE93, "code93", "CODE 93"},
    Alias{BAR_CODE93_EXT, "code93-ext", "Code 93 ext"},
    Alias{BAR_CODE128, "code128", "Hello, world"},
    Alias{BAR_EAN128, "gs1-128", "(01)01234567890128"},
    Alias{BAR_CODABAR, "codabar", "A40156B"},
    Alias{BAR_CODE11, "code11", "123-45"},
    Alias{BAR_MSI, "msi", "1234567"},
    Alias{BAR_TELEPEN, "telepen", "Telepen"},
    Alias{BAR_POSTNET, "postnet", "12345"},
    Alias{BAR_RM4SCC, "rm4scc", "SN34RD1A"},
};
static_assert(kAliases.size() == kDescriptions.size());

// The two-dimensional symbols, apart from the list of the 34: their quiet
// zones on every side, their names and a text each draws.
constexpr BarDescription Matrix(uint32_t type, const char *name, int32_t quiet) {
    return Plain(type, name, quiet, BarQuietUnit::kModule, BarCharset::kListed, nullptr,
                 kAnyLength);
}
constexpr std::array kMatrixDescriptions{
    // ISO/IEC 18004, 9.1: 4X on every side.
    Matrix(BAR_QRCODE, "QR Code", 4),
    // ISO/IEC 16022, 7.1: 1X on every side.
    Matrix(BAR_DATAMATRIX, "Data Matrix", 1),
    Matrix(BAR_GS1_QRCODE, "GS1 QR Code", 4),
    Matrix(BAR_GS1_DATAMATRIX, "GS1 DataMatrix", 1),
};
constexpr std::array kMatrixAliases{
    Alias{BAR_QRCODE, "qr", "https://example.com/"},
    Alias{BAR_DATAMATRIX, "datamatrix", "Data Matrix"},
    Alias{BAR_GS1_QRCODE, "gs1-qr", "(01)09506000134352(10)ABC123"},
    Alias{BAR_GS1_DATAMATRIX, "gs1-datamatrix", "(01)09506000134352(17)261231"},
};
static_assert(kMatrixAliases.size() == kMatrixDescriptions.size());

constexpr char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(const char *a, const char *b) {
    if (a == nullptr || b == nullptr) return false;
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        if (Lower(*a) != Lower(*b)) return false;
    }
    return *a == *b;
}

}  // namespace

namespace {

const Alias *AliasOf(uint32_t type) {
    for (const Alias &a : kAliases) {
        if (a.type == type) return &a;
    }
    for (const Alias &a : kMatrixAliases) {
        if (a.type == type) return &a;
    }
    return nullptr;
}

}  // namespace

const char *BarAliasOf(uint32_t type) {
    const Alias *a = AliasOf(type);
    return a != nullptr ? a->alias : nullptr;
}

const char *BarExampleOf(uint32_t type) {
    const Alias *a = AliasOf(type);
    return a != nullptr ? a->example : nullptr;
}

uint32_t BarListedType(int index) {
    return index >= 0 && static_cast<size_t>(index) < kAliases.size() ? kAliases[index].type : 0;
}

uint32_t BarTypeOfName(const char *name) {
    if (name == nullptr) return 0;
    for (const auto *table : {&kDescriptions[0], &kMatrixDescriptions[0]}) {
        const size_t count =
            table == &kDescriptions[0] ? kDescriptions.size() : kMatrixDescriptions.size();
        for (size_t i = 0; i < count; ++i) {
            const BarDescription &d = table[i];
            if (SameName(name, BarAliasOf(d.dwType)) || SameName(name, d.lpszEnglish) ||
                SameName(name, NameOf(d.dwType)))
                return d.dwType;
        }
    }
    return 0;
}

const BarDescription *BarDescribe(uint32_t type) {
    for (const BarDescription &d : kDescriptions) {
        if (d.dwType == type) return &d;
    }
    for (const BarDescription &d : kMatrixDescriptions) {
        if (d.dwType == type) return &d;
    }
    return nullptr;
}
