#include "options.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <system_error>

#include "bounds.h"
#include "symbologies.h"

namespace qm {

namespace {

std::string Lower(std::string s) {
    for (char &c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

int Integer(const std::string &option, const std::string &text, int low, int high) {
    long long value = 0;
    const char *end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end || value < low || value > high)
        throw UsageError(option + " takes a whole number from " + std::to_string(low) + " to " +
                         std::to_string(high) + ", not \"" + text + "\"");
    return static_cast<int>(value);
}

// The units a length reaches the library in: whole pixels at the
// resolution (PNG, BMP and WMF, and every format with --dpi), or without
// --dpi SVG, EPS and PDF's exact ones, micrometres for the module and the
// bar reduction and hundredths of a millimetre for the rest. Both when the
// format is not known yet.
struct Units {
    bool pixels = true, exact = true;
};

// A picture option as typed, set on the library's options once the
// resolution and the format are known: the library reads the words.
struct Word {
    std::string option, value;
};

int TextPosition(const std::string &option, const std::string &value) {
    const std::string v = Lower(value);
    if (v == "none") return BAR_TEXT_NONE;
    if (v == "below") return BAR_TEXT_BELOW;
    if (v == "above") return BAR_TEXT_ABOVE;
    throw UsageError(option + " takes none, below or above");
}

// Sets the word on the library's options, or throws the library's
// sentence on why not; `refused` false lets a refusal pass, for the units
// the format does not take.
void SetWord(BarPictureOptions &options, const Word &word, bool refused = true) {
    char reason[512];
    if (BarPictureSet(&options, word.option.c_str(), word.value.c_str(), reason, sizeof reason) !=
            BAR_OK &&
        refused)
        throw UsageError(reason);
}

// The options whose words are lengths, and whether a length was written in
// pixels ("600px", "600x200px"): the program keeps those to whole pixels.
bool IsLength(const std::string &option) {
    return option == "--xdim" || option == "--size" || option == "--height" ||
           option == "--font-height" || option == "--bwr";
}
bool InPixels(const std::string &value) {
    return value.size() > 2 && Lower(value.substr(value.size() - 2)) == "px";
}

// A colour of the options in the program's terms: its RGB, transparent,
// or with BAR_PICTURE_CMYK its inks too.
Colour ColourOf(uint32_t rgba, uint32_t inks, uint32_t flags) {
    Colour colour;
    colour.r = static_cast<uint8_t>(rgba & 0xFF);
    colour.g = static_cast<uint8_t>(rgba >> 8 & 0xFF);
    colour.b = static_cast<uint8_t>(rgba >> 16 & 0xFF);
    colour.none = (rgba >> 24) == 0;
    colour.cmyk = (flags & BAR_PICTURE_CMYK) != 0;
    colour.c = static_cast<uint8_t>(inks & 0xFF);
    colour.m = static_cast<uint8_t>(inks >> 8 & 0xFF);
    colour.y = static_cast<uint8_t>(inks >> 16 & 0xFF);
    colour.k = static_cast<uint8_t>(inks >> 24 & 0xFF);
    return colour;
}

// The command line as read so far.
struct Reading {
    Options o;
    std::vector<Word> words;  // in the order given
    bool xdim = false, size = false, height = false, fontHeight = false, reduction = false;
    std::optional<bool> check;
    bool commandGiven = false;
    bool finished = false;  // --help or --version: the rest is not read
    std::vector<std::string> positional;

    void SetCommand(Command command) {
        if (commandGiven)
            throw UsageError(
                "give only one of --list, --detect, --isbn-to-ean, --ean-to-isbn, --gs1-check, "
                "--to-digital-link, --from-digital-link");
        commandGiven = true;
        o.command = command;
    }
    void Query(Command command, const std::string &text) {
        SetCommand(command);
        positional.push_back(text);
    }
};

// Applies an option: given the option as typed and its value ("" for an
// option without one). Throws UsageError.
using Apply = void (*)(Reading &, const std::string &option, const std::string &value);

struct OptionRow {
    const char *section;  // the heading of --help this option starts, or null
    const char *name;     // the long name, without its dashes
    char letter;          // the short name, or 0
    const char *value;    // the value's name in --help; null: the option takes none
    const char *help;     // its lines in --help; null: an alias left out of it
    Apply apply;
};

// The formats the program writes, as --format names them and file names end.
constexpr std::string_view kFormats[] = {"png", "svg", "eps", "pdf", "bmp", "wmf"};

bool IsFormat(const std::string &name) {
    for (const std::string_view format : kFormats) {
        if (name == format) return true;
    }
    return false;
}

using R = Reading;
using S = const std::string &;

// Every option, in the order --help shows them.
constexpr OptionRow kOptions[] = {
    {"Output", "output", 'o', "FILE",
     "the file (default barcode.png, or barcode.FORMAT with\n"
     "--format): .png, .svg, .eps, .pdf, .bmp or .wmf; - writes to\n"
     "standard output (SVG unless --format)",
     [](R &r, S option, S v) {
         if (v.empty()) throw UsageError(option + " needs a file name");
         r.o.output = v;
     }},
    {nullptr, "format", 0, "F", "png, svg, eps, pdf, bmp or wmf, whatever the file is called",
     [](R &r, S, S v) {
         r.o.format = Lower(v);
         if (!IsFormat(r.o.format))
             throw UsageError("--format takes png, svg, eps, pdf, bmp or wmf");
     }},
    {nullptr, "mono", 0, nullptr, "PNG or BMP of black and white (default the colours)",
     [](R &r, S, S) { r.o.layout.mono = true; }},

    {"Symbol", "type", 't', "NAME[,NAME]",
     "the symbologies allowed (aliases: quillmark --list);\n"
     "without -t the program picks one for the text; the\n"
     "two-dimensional qr, datamatrix, gs1-qr and gs1-datamatrix\n"
     "are named alone and never picked",
     [](R &r, S, S list) {
         size_t start = 0;
         while (start <= list.size()) {
             const size_t comma = std::min(list.find(',', start), list.size());
             const std::string name = list.substr(start, comma - start);
             // The GS1 applications: EAN 128 from element strings (ean128
             // takes them when the text starts with one), and ITF-14.
             std::string lower = name;
             for (char &c : lower)
                 c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
             if (lower == "gs1-128" || lower == "ean128" || lower == "itf14") {
                 if (lower == "gs1-128") r.o.gs1 = true;
                 if (lower == "itf14") r.o.itf14 = true;
                 r.o.mask |= lower == "itf14" ? BAR_2OF5_INTERLEAVED : BAR_EAN128;
                 start = comma + 1;
                 continue;
             }
             const Symbology *s = FindByName(name);
             if (s == nullptr)
                 throw UsageError("unknown symbology \"" + name +
                                  "\"; quillmark --list shows them");
             r.o.mask |= s->type;
             start = comma + 1;
         }
     }},
    {nullptr, "bearer", 0, "STYLE",
     "bearer bars of -t itf14: bars (above and below), frame or none\n(default bars)",
     [](R &r, S, S v) {
         if (v == "bars")
             r.o.bearer = Options::Bearer::kBars;
         else if (v == "frame")
             r.o.bearer = Options::Bearer::kFrame;
         else if (v == "none")
             r.o.bearer = Options::Bearer::kNone;
         else
             throw UsageError("--bearer takes bars, frame or none");
     }},
    {nullptr, "gs1-strict", 0, nullptr,
     "refuse a GS1 element string whose identifiers lack a\n"
     "requisite (default: drawn, with a warning)",
     [](R &r, S, S) { r.o.gs1Strict = true; }},
    {nullptr, "check", 0, nullptr,
     "append check characters to every symbology (default: those\n"
     "its standard requires, as for Telepen, RM4SCC and Code 93)",
     [](R &r, S, S) { r.check = true; }},
    {nullptr, "no-check", 0, nullptr, "encode the text as given, check characters left out",
     [](R &r, S, S) { r.check = false; }},
    {nullptr, "ecc", 0, "LEVEL", "QR Code's error correction: L, M, Q or H (default M)",
     [](R &r, S option, S v) {
         const std::string level = Lower(v);
         const size_t at = std::string("lmqh").find(level);
         if (level.size() != 1 || at == std::string::npos)
             throw UsageError(option + " takes L, M, Q or H");
         r.o.layout.ecc = BAR_ECC_L + static_cast<int>(at);
     }},
    {nullptr, "symbol-size", 0, "N",
     "QR Code's version 1 to 40, or Data Matrix's size (default\n"
     "the smallest that holds the text; a text too long for it\n"
     "is refused)",
     [](R &r, S option, S v) { r.o.layout.symbolSize = Integer(option, v, 1, 1000); }},
    {nullptr, "eci", 0, "N",
     "the character set of a QR Code's text: utf8 (ECI 26), sjis\n"
     "(ECI 20, Kanji mode) or an ECI number (default Latin-1)",
     [](R &r, S option, S v) {
         const std::string set = Lower(v);
         if (set == "utf8" || set == "utf-8")
             r.o.layout.eci = BAR_ECI_UTF8;
         else if (set == "sjis" || set == "shift-jis" || set == "shift_jis")
             r.o.layout.eci = BAR_ECI_SHIFT_JIS;
         else
             r.o.layout.eci = Integer(option, v, 1, 999999);
     }},
    {nullptr, "narrow", 0, "N", "narrow element in modules, 1 to 100 (default 1)",
     [](R &r, S option, S v) { r.o.layout.narrow = Integer(option, v, 1, 100); }},
    {nullptr, "wide", 0, "N", "wide element in modules, 1 to 100 (default 3)",
     [](R &r, S option, S v) { r.o.layout.wide = Integer(option, v, 1, 100); }},

    {"Size (lengths in mm unless they end in cm, in, pt or px)", "xdim", 0, "LEN",
     "module width (default 0.33mm)",
     [](R &r, S option, S v) {
         r.xdim = true;
         r.words.push_back({option, v});
     }},
    {nullptr, "size", 0, "WxH", "the whole picture, for example 50x20mm or 600x200px",
     [](R &r, S option, S v) {
         r.size = true;
         r.words.push_back({option, v});
     }},
    {nullptr, "height", 0, "LEN",
     "across the symbol, text included (default the standard's:\n"
     "EAN-13 bars 22.85mm at 0.33mm)",
     [](R &r, S option, S v) {
         r.height = true;
         r.words.push_back({option, v});
     }},
    {nullptr, "dpi", 0, "N",
     "resolution in dots per inch, 10 to 10000 (default\n"
     "300); given, it puts SVG, EPS and PDF on its grid too,\n"
     "which are otherwise the exact sizes asked",
     [](R &r, S option, S v) {
         r.o.layout.dpiGiven = true;
         r.words.push_back({option, v});
     }},
    {nullptr, "bwr", 0, "LEN",
     "bar width reduction for ink spread: every bar\n"
     "narrower by LEN, half at each edge",
     [](R &r, S option, S v) {
         r.reduction = true;
         r.words.push_back({option, v});
     }},
    {nullptr, "quiet-zone", 0, "N", "modules of blank on each side (default: the standard's)",
     [](R &r, S option, S v) {
         r.words.push_back({option, v});
     }},
    {nullptr, "quiet-left", 0, "N", "the same before the symbol only",
     [](R &r, S option, S v) {
         r.words.push_back({option, v});
     }},
    {nullptr, "quiet-right", 0, "N", "the same after the symbol only",
     [](R &r, S option, S v) {
         r.words.push_back({option, v});
     }},
    {nullptr, "rotate", 0, "DEG", "0, 90, 180 or 270 (counter-clockwise)",
     [](R &r, S option, S v) {
         const int degrees = Integer(option, v, 0, 270);
         if (degrees % 90 != 0) throw UsageError(option + " takes 0, 90, 180 or 270");
         r.o.layout.orientation = degrees * 10;
     }},
    {nullptr, "align", 0, "A", "left, center or right within --size",
     [](R &r, S option, S value) {
         const std::string v = Lower(value);
         if (v == "left")
             r.o.layout.align = BAR_ALIGN_LEFT;
         else if (v == "center" || v == "centre")
             r.o.layout.align = BAR_ALIGN_CENTER;
         else if (v == "right")
             r.o.layout.align = BAR_ALIGN_RIGHT;
         else
             throw UsageError(option + " takes left, center or right");
     }},

    {"Text and colour", "text", 0, "POS", "none, below or above (default: the symbology's)",
     [](R &r, S option, S v) { r.o.layout.textPos = TextPosition(option, v); }},
    {nullptr, "addon-text", 0, "POS", "the same for an EAN/UPC add-on (default above)",
     [](R &r, S option, S v) { r.o.layout.addonTextPos = TextPosition(option, v); }},
    {nullptr, "font", 0, "FACE",
     "face of the text (default OCR B for EAN/UPC, a monospaced\none for the others)",
     [](R &r, S, S v) { r.o.layout.font = v; }},
    {nullptr, "font-height", 0, "LEN",
     "text height (default GS1's digits for EAN/UPC; the others\nas high, at most a quarter of the "
     "bars or --height)",
     [](R &r, S option, S v) {
         r.fontHeight = true;
         r.words.push_back({option, v});
     }},
    {nullptr, "quiet-marks", 0, nullptr, "EAN/UPC: > (and < for EAN-8) in the quiet zones",
     [](R &r, S, S) { r.o.layout.quietMarks = true; }},
    {nullptr, "spread-text", 0, nullptr,
     "the text spread under the symbol's characters, not one\ncentred line",
     [](R &r, S, S) { r.o.layout.spreadText = true; }},
    {nullptr, "color", 0, "C",
     "bars and text: #RGB, #RRGGBB, #RRGGBBAA, a CSS\n"
     "name (navy) or cmyk(C,M,Y,K) in per cent, which EPS\n"
     "and PDF print as inks (default black)",
     [](R &r, S option, S v) {
         r.words.push_back({option, v});
     }},
    {nullptr, "colour", 0, "C", nullptr,
     [](R &r, S option, S v) {
         r.words.push_back({option, v});
     }},
    {nullptr, "background", 0, "C", "the same, or none (default white)",
     [](R &r, S option, S v) {
         r.words.push_back({option, v});
     }},

    {"Batch", "input", 'i', "FILE",
     "one symbol per line (- reads standard input); -o is a\n"
     "pattern: %n the line number, %t the text as a file name,\n"
     "%% a percent sign",
     [](R &r, S option, S v) {
         if (v.empty()) throw UsageError(option + " needs a file name");
         r.o.input = v;
     }},
    {nullptr, "jobs", 'j', "N", "draw in N threads, 1 to 256",
     [](R &r, S option, S v) { r.o.jobs = Integer(option, v, 1, 256); }},

    {"Queries", "list", 0, nullptr, "every symbology: alias, type, name, an example",
     [](R &r, S, S) { r.SetCommand(Command::kList); }},
    {nullptr, "detect", 0, "TEXT", "the symbology the text gets, and the text encoded",
     [](R &r, S, S v) { r.Query(Command::kDetect, v); }},
    {nullptr, "isbn-to-ean", 0, "ISBN", "the EAN-13 of an ISBN",
     [](R &r, S, S v) { r.Query(Command::kIsbnToEan, v); }},
    {nullptr, "ean-to-isbn", 0, "EAN", "the ISBN of an EAN-13",
     [](R &r, S, S v) { r.Query(Command::kEanToIsbn, v); }},
    {nullptr, "gs1-check", 0, nullptr,
     "the GS1 element strings that follow, one label's:\n"
     "exit 0 when they hold together (warnings on standard\n"
     "error), 1 with the rule they break",
     [](R &r, S, S) { r.SetCommand(Command::kGs1Check); }},
    {nullptr, "to-digital-link", 0, "ELEMENTS", "the GS1 Digital Link URI of an element string",
     [](R &r, S, S v) { r.Query(Command::kToDigitalLink, v); }},
    {nullptr, "domain", 0, "URL",
     "the domain and path of --to-digital-link (default\nhttps://id.gs1.org)",
     [](R &r, S, S v) { r.o.domain = v; }},
    {nullptr, "from-digital-link", 0, "URI", "the element string of a GS1 Digital Link URI",
     [](R &r, S, S v) { r.Query(Command::kFromDigitalLink, v); }},
    {nullptr, "help", 'h', nullptr, "this help",
     [](R &r, S, S) {
         r.o.command = Command::kHelp;
         r.finished = true;
     }},
    {nullptr, "version", 0, nullptr, "the program's version",
     [](R &r, S, S) {
         r.o.command = Command::kVersion;
         r.finished = true;
     }},
};

const OptionRow *FindOption(const std::string &arg) {
    for (const OptionRow &row : kOptions) {
        const bool isLong =
            arg.size() > 2 && arg.compare(0, 2, "--") == 0 && arg.substr(2) == row.name;
        const bool isShort = row.letter != 0 && arg.size() == 2 && arg[1] == row.letter;
        if (isLong || isShort) return &row;
    }
    return nullptr;
}

Units UnitsFor(const Options &o) {
    if (o.layout.dpiGiven) return {true, false};
    std::string format = o.format;
    if (format.empty() && !o.output.empty()) {
        try {
            format = FormatFor(o, o.output);
        } catch (const UsageError &) {
            // A batch's pattern or a name without a format: either.
        }
    }
    if (format.empty()) return {};
    const bool raster = format == "png" || format == "bmp" || format == "wmf";
    return {raster, !raster};
}

// Whatever the options left to the end: the lengths in pixels at the
// resolution given, each within a picture's bounds.
void Finish(Reading &r) {
    Options &o = r.o;
    o.checkGiven = r.check.has_value();
    // Without either, each symbology has the check characters its standard
    // requires: the library's BAR_CHECK_STANDARD.
    o.layout.addCheck = r.check.has_value() ? (*r.check ? 1 : 0) : BAR_CHECK_STANDARD;
    if (r.xdim && r.size) throw UsageError("give --xdim or --size, not both");
    if (r.size && r.height) throw UsageError("--size gives the height already; leave out --height");
    // The resolution first: a length in px is pixels at it.
    BarPictureOptions base;
    BarPictureDefaults(&base);
    const auto isDpi = [](const Word &w) { return w.option == "--dpi"; };
    for (const Word &w : r.words)
        if (isDpi(w)) SetWord(base, w);
    const int dpi = o.layout.dpi = base.nResolution;
    const Units units = UnitsFor(o);
    // The lengths in whole pixels, and in the exact units.
    BarPictureOptions grid = base, exact = base;
    grid.dwFlags = BAR_PICTURE_PIXELS;
    exact.dwFlags = o.layout.dpiGiven ? 0 : BAR_PICTURE_EXACT;
    for (const Word &w : r.words) {
        if (isDpi(w)) continue;
        SetWord(grid, w, units.pixels);
        SetWord(exact, w, units.exact);
    }
    const BarPictureOptions &used = units.pixels ? grid : exact;
    // Lengths given physically reach the library so (drawing.cpp's
    // Physical), those in pixels as whole pixels where the picture has them.
    for (const Word &w : r.words)
        if (IsLength(w.option) && InPixels(w.value)) o.layout.pixelsGiven = true;
    const bool wholePixels = units.pixels && o.layout.pixelsGiven;
    // A length of the options in pixels at the resolution, within a picture's side.
    const auto pixels = [&](const char *option, int32_t BarPictureOptions::*field, double perInch) {
        const double value =
            wholePixels ? grid.*field : static_cast<double>(exact.*field) * dpi / perInch;
        if (value > kMaxSide)
            throw UsageError(std::string(option) + " comes to " +
                             std::to_string(std::llround(value)) + " pixels at " +
                             std::to_string(dpi) + " dpi; a picture has at most " +
                             std::to_string(kMaxSide) + " pixels a side");
        return value;
    };
    if (r.size) {
        o.layout.sizeWidthPx = pixels("--size", &BarPictureOptions::cxSize, 2540);
        o.layout.sizeHeightPx = pixels("--size", &BarPictureOptions::cySize, 2540);
        const long long area =
            std::llround(o.layout.sizeWidthPx) * std::llround(o.layout.sizeHeightPx);
        if (area > kMaxPixels)
            throw UsageError("--size comes to " + std::to_string(area) +
                             " pixels; a picture has at most " + std::to_string(kMaxPixels));
    } else {
        // 0.33 mm: the nominal module of EAN-13 and a common label module.
        o.layout.xdimMm = 0.33;
        // ITF-14 on a label: 0.635 mm, GS1's smallest module for cartons
        // scanned automatically.
        if (o.itf14 && o.mask == BAR_2OF5_INTERLEAVED) o.layout.xdimMm = 0.635;
        if (r.xdim) {
            pixels("--xdim", &BarPictureOptions::nModuleWidth, 25400);
            o.layout.xdimMm = exact.nModuleWidth / 1000.0;
            o.layout.xdimGiven = true;
        }
    }
    if (r.height) {
        o.layout.heightPx = pixels("--height", &BarPictureOptions::nHeight, 2540);
        o.heightGiven = true;
    }
    if (r.fontHeight)
        o.layout.fontHeightPx = pixels("--font-height", &BarPictureOptions::nTextHeight, 2540);
    if (r.reduction) {
        pixels("--bwr", &BarPictureOptions::nBarReduction, 25400);
        if (o.layout.xdimMm > 0 && exact.nBarReduction / 1000.0 >= o.layout.xdimMm)
            throw UsageError(
                "--bwr must be less than the module width (--xdim), or no bar is left");
        // Whole pixels where the picture has them, which micrometres only
        // come near.
        o.layout.reductionMm =
            units.pixels ? grid.nBarReduction * 25.4 / dpi : exact.nBarReduction / 1000.0;
    }
    o.layout.quietLeft = used.nQuietLeft;
    o.layout.quietRight = used.nQuietRight;
    o.layout.colour = ColourOf(used.dwForeground, used.dwForegroundCmyk, used.dwFlags);
    o.layout.background = ColourOf(used.dwBackground, used.dwBackgroundCmyk, used.dwFlags);
    o.colours = used;

    const bool batch = !o.input.empty();
    if (o.command == Command::kDraw) {
        if (batch && !r.positional.empty()) throw UsageError("give a TEXT or -i FILE, not both");
        if (!batch && r.positional.empty()) throw UsageError("no text given");
    } else if (o.command != Command::kList && r.positional.empty()) {
        throw UsageError("no text given");
    }
    if (o.command == Command::kGs1Check) {
        o.arguments = r.positional;
        return;
    }
    if (r.positional.size() > 1)
        throw UsageError("one text only (quote a text with blanks; -i FILE draws many)");
    if (!r.positional.empty()) o.argument = r.positional[0];
}

}  // namespace

Options ParseOptions(const std::vector<std::string> &args) {
    Reading r;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        if (arg == "--") {
            r.positional.insert(r.positional.end(), args.begin() + static_cast<long>(i) + 1,
                                args.end());
            break;
        }
        if (arg.size() < 2 || arg[0] != '-') {
            r.positional.push_back(arg);
            continue;
        }
        std::optional<std::string> inlineValue;
        if (arg.rfind("--", 0) == 0 && arg.find('=') != std::string::npos) {
            inlineValue = arg.substr(arg.find('=') + 1);
            arg = arg.substr(0, arg.find('='));
        }
        const OptionRow *row = FindOption(arg);
        if (row == nullptr) throw UsageError("unknown option " + arg);
        std::string value;
        if (row->value != nullptr) {
            if (inlineValue)
                value = *inlineValue;
            else if (i + 1 < args.size())
                value = args[++i];
            else
                throw UsageError(arg + " needs a value");
        } else if (inlineValue) {
            throw UsageError(arg + " takes no value");
        }
        row->apply(r, arg, value);
        if (r.finished) return r.o;
    }
    Finish(r);
    return r.o;
}

std::string FormatFor(const Options &options, const std::string &path) {
    if (!options.format.empty()) return options.format;
    if (path == "-") return "svg";
    const size_t dot = path.find_last_of('.');
    const size_t slash = path.find_last_of("/\\");
    const std::string extension =
        dot == std::string::npos || (slash != std::string::npos && dot < slash)
            ? std::string()
            : Lower(path.substr(dot + 1));
    if (IsFormat(extension)) return extension;
    throw UsageError("cannot tell the format of \"" + path +
                     "\": name it .png, .svg, .eps, .pdf, .bmp or .wmf, or give --format");
}

OptionKind KindOf(const std::string &name) {
    const OptionRow *row = FindOption("--" + name);
    if (row == nullptr || name.size() < 2) return {};
    // The picture's options come before the batch's, which start the
    // options that are no drawing's.
    const OptionRow *batch = FindOption("--input");
    return {true, row < batch && name != "output", row->value != nullptr};
}

std::string HelpText() {
    std::string out =
        "Usage: quillmark [OPTIONS] TEXT\n"
        "       quillmark [OPTIONS] -i FILE|-\n"
        "       quillmark --list | --detect TEXT | --isbn-to-ean ISBN | --ean-to-isbn EAN\n"
#ifdef QUILLMARK_SERVE
        "       quillmark serve [--listen ADDR:PORT] [-j N] (quillmark serve --help)\n"
#endif
        "\n"
        "Draws a one-dimensional barcode into a file.\n";
    // The column the explanations start in.
    constexpr size_t kColumn = 26;
    for (const OptionRow &row : kOptions) {
        if (row.help == nullptr) continue;
        if (row.section != nullptr) out += std::string("\n") + row.section + ":\n";
        std::string left = row.letter != 0 ? std::string("  -") + row.letter + ", " : "      ";
        left += std::string("--") + row.name;
        if (row.value != nullptr) left += std::string(" ") + row.value;
        std::string_view help = row.help;
        while (!help.empty()) {
            const size_t end = std::min(help.find('\n'), help.size());
            if (left.size() + 1 >= kColumn) {
                out += left + "\n";
                left.clear();
            }
            left.resize(kColumn, ' ');
            out += left;
            out += help.substr(0, end);
            out += '\n';
            help.remove_prefix(std::min(end + 1, help.size()));
            left.clear();
        }
    }
    out += "\nA picture has at most " + std::to_string(kMaxSide) + " pixels a side and " +
           std::to_string(kMaxPixels) +
           " in all.\n"
           "Exit status: 0 done, 1 data not encodable, 2 file error, 3 out of resources,\n"
           "64 usage, 130 stopped by SIGINT, 143 by SIGTERM. See quillmark(1).\n";
    return out;
}

}  // namespace qm
