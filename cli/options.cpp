#include "options.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "symbologies.h"

namespace qm {

namespace {

std::string Lower(std::string s) {
    for (char &c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

double Number(const std::string &option, const std::string &text) {
    char *end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || end == nullptr || *end != '\0' || !std::isfinite(value))
        throw UsageError(option + " needs a number, not \"" + text + "\"");
    return value;
}

int Integer(const std::string &option, const std::string &text, int low, int high) {
    char *end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < low || value > high)
        throw UsageError(option + " takes a whole number from " + std::to_string(low) + " to " +
                         std::to_string(high) + ", not \"" + text + "\"");
    return static_cast<int>(value);
}

// A length as written ("0.33mm", "2in", "12pt", "600px", "20" in mm), in
// millimetres or, for px, in pixels.
struct Length {
    double value = 0;
    bool pixels = false;
    double Pixels(double dpi) const { return pixels ? value : value * dpi / 25.4; }
};

Length ParseLength(const std::string &option, const std::string &text) {
    size_t split = text.size();
    while (split > 0 && std::isalpha(static_cast<unsigned char>(text[split - 1]))) --split;
    const std::string unit = Lower(text.substr(split));
    const double number = Number(option, text.substr(0, split));
    if (number <= 0) throw UsageError(option + " must be greater than 0");
    if (unit.empty() || unit == "mm") return {number, false};
    if (unit == "cm") return {number * 10, false};
    if (unit == "in") return {number * 25.4, false};
    if (unit == "pt") return {number * 25.4 / 72, false};
    if (unit == "px") return {number, true};
    throw UsageError(option + ": unknown unit \"" + unit + "\" (mm, cm, in, pt or px)");
}

int TextPosition(const std::string &option, const std::string &value) {
    const std::string v = Lower(value);
    if (v == "none") return BAR_TEXT_NONE;
    if (v == "below") return BAR_TEXT_BELOW;
    if (v == "above") return BAR_TEXT_ABOVE;
    throw UsageError(option + " takes none, below or above");
}

Colour ParseColour(const std::string &option, const std::string &text, bool noneAllowed) {
    const std::string v = Lower(text);
    struct Named {
        const char *name;
        Colour colour;
    };
    static const Named kNamed[] = {
        {"black", {0, 0, 0}},      {"white", {255, 255, 255}}, {"red", {255, 0, 0}},
        {"green", {0, 128, 0}},    {"blue", {0, 0, 255}},      {"grey", {128, 128, 128}},
        {"gray", {128, 128, 128}},
    };
    for (const Named &n : kNamed) {
        if (v == n.name) return n.colour;
    }
    if (v == "none" && noneAllowed) return Colour{255, 255, 255, true};
    auto hex = [&](size_t at, size_t digits) {
        const int value = std::stoi(v.substr(at, digits), nullptr, 16);
        return static_cast<uint8_t>(digits == 1 ? value * 17 : value);
    };
    const bool isHex = v.size() > 1 && v[0] == '#' &&
                       v.find_first_not_of("0123456789abcdef", 1) == std::string::npos;
    if (isHex && v.size() == 7) return {hex(1, 2), hex(3, 2), hex(5, 2)};
    if (isHex && v.size() == 4) return {hex(1, 1), hex(2, 1), hex(3, 1)};
    throw UsageError(option +
                     " takes #RRGGBB, #RGB or a name (black, white, red, green, blue, "
                     "grey" +
                     std::string(noneAllowed ? ", none)" : ")") + ", not \"" + text + "\"");
}

}  // namespace

Options ParseOptions(const std::vector<std::string> &args) {
    Options o;
    std::optional<Length> xdim, height, fontHeight, sizeW, sizeH;
    bool check = false;
    std::vector<std::string> positional;
    bool commandGiven = false;
    auto setCommand = [&](Command c) {
        if (commandGiven)
            throw UsageError("give only one of --list, --detect, --isbn-to-ean, --ean-to-isbn");
        commandGiven = true;
        o.command = c;
    };

    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        if (arg == "--") {
            positional.insert(positional.end(), args.begin() + static_cast<long>(i) + 1,
                              args.end());
            break;
        }
        if (arg.size() < 2 || arg[0] != '-') {
            positional.push_back(arg);
            continue;
        }
        std::optional<std::string> inlineValue;
        if (arg.rfind("--", 0) == 0 && arg.find('=') != std::string::npos) {
            inlineValue = arg.substr(arg.find('=') + 1);
            arg = arg.substr(0, arg.find('='));
        }
        auto value = [&]() -> std::string {
            if (inlineValue) return *inlineValue;
            if (i + 1 >= args.size()) throw UsageError(arg + " needs a value");
            return args[++i];
        };
        auto noValue = [&] {
            if (inlineValue) throw UsageError(arg + " takes no value");
        };

        if (arg == "-h" || arg == "--help") {
            noValue();
            o.command = Command::kHelp;
            return o;
        } else if (arg == "--version") {
            noValue();
            o.command = Command::kVersion;
            return o;
        } else if (arg == "--list") {
            noValue();
            setCommand(Command::kList);
        } else if (arg == "--detect") {
            setCommand(Command::kDetect);
            positional.push_back(value());
        } else if (arg == "--isbn-to-ean") {
            setCommand(Command::kIsbnToEan);
            positional.push_back(value());
        } else if (arg == "--ean-to-isbn") {
            setCommand(Command::kEanToIsbn);
            positional.push_back(value());
        } else if (arg == "-t" || arg == "--type") {
            std::string list = value();
            size_t start = 0;
            while (start <= list.size()) {
                const size_t comma = std::min(list.find(',', start), list.size());
                const std::string name = list.substr(start, comma - start);
                const Symbology *s = FindByName(name);
                if (s == nullptr)
                    throw UsageError("unknown symbology \"" + name +
                                     "\"; quillmark --list shows them");
                o.mask |= s->type;
                start = comma + 1;
            }
        } else if (arg == "-o" || arg == "--output") {
            o.output = value();
            if (o.output.empty()) throw UsageError("-o needs a file name");
        } else if (arg == "--format") {
            o.format = Lower(value());
            if (o.format != "png" && o.format != "svg" && o.format != "eps" && o.format != "bmp" &&
                o.format != "wmf")
                throw UsageError("--format takes png, svg, eps, bmp or wmf");
        } else if (arg == "-i" || arg == "--input") {
            o.input = value();
        } else if (arg == "-j" || arg == "--jobs") {
            o.jobs = Integer(arg, value(), 1, 256);
        } else if (arg == "--xdim") {
            xdim = ParseLength(arg, value());
        } else if (arg == "--size") {
            const std::string v = value();
            const size_t x = Lower(v).find('x');
            if (x == std::string::npos)
                throw UsageError("--size takes WIDTHxHEIGHT, for example 50x20mm");
            std::string first = v.substr(0, x), second = v.substr(x + 1);
            size_t unitAt = second.size();
            while (unitAt > 0 && std::isalpha(static_cast<unsigned char>(second[unitAt - 1])))
                --unitAt;
            sizeW = ParseLength(arg, first + second.substr(unitAt));
            sizeH = ParseLength(arg, second);
        } else if (arg == "--height") {
            height = ParseLength(arg, value());
        } else if (arg == "--dpi") {
            o.layout.dpi = Number(arg, value());
            if (o.layout.dpi < 10 || o.layout.dpi > 10000)
                throw UsageError("--dpi takes 10 to 10000 dots per inch");
        } else if (arg == "--quiet-zone") {
            o.layout.quietZone = Integer(arg, value(), 0, 1000);
        } else if (arg == "--narrow") {
            o.layout.narrow = Integer(arg, value(), 1, 100);
        } else if (arg == "--wide") {
            o.layout.wide = Integer(arg, value(), 1, 100);
        } else if (arg == "--rotate") {
            const int degrees = Integer(arg, value(), 0, 270);
            if (degrees % 90 != 0) throw UsageError("--rotate takes 0, 90, 180 or 270");
            o.layout.orientation = degrees * 10;
        } else if (arg == "--align") {
            const std::string v = Lower(value());
            if (v == "left")
                o.layout.align = BAR_ALIGN_LEFT;
            else if (v == "center" || v == "centre")
                o.layout.align = BAR_ALIGN_CENTER;
            else if (v == "right")
                o.layout.align = BAR_ALIGN_RIGHT;
            else
                throw UsageError("--align takes left, center or right");
        } else if (arg == "--check") {
            noValue();
            check = true;
        } else if (arg == "--no-check") {
            noValue();
            check = false;
        } else if (arg == "--text") {
            o.layout.textPos = TextPosition(arg, value());
        } else if (arg == "--addon-text") {
            o.layout.addonTextPos = TextPosition(arg, value());
        } else if (arg == "--font") {
            o.layout.font = value();
        } else if (arg == "--font-height") {
            fontHeight = ParseLength(arg, value());
        } else if (arg == "--color" || arg == "--colour") {
            o.layout.colour = ParseColour(arg, value(), false);
        } else if (arg == "--background") {
            o.layout.background = ParseColour(arg, value(), true);
        } else if (arg == "--mono") {
            noValue();
            o.mono = true;
        } else {
            throw UsageError("unknown option " + arg);
        }
    }

    o.layout.addCheck = check ? 1 : 0;
    const double dpi = o.layout.dpi;
    if (xdim && sizeW) throw UsageError("give --xdim or --size, not both");
    if (sizeW && height) throw UsageError("--size gives the height already; leave out --height");
    if (sizeW) {
        o.layout.sizeWidthPx = sizeW->Pixels(dpi);
        o.layout.sizeHeightPx = sizeH->Pixels(dpi);
    } else {
        // 0.33 mm: the nominal module of EAN-13 and a common label module.
        o.layout.xdimMm = xdim ? (xdim->pixels ? xdim->value * 25.4 / dpi : xdim->value) : 0.33;
    }
    if (height) {
        o.layout.heightPx = height->Pixels(dpi);
        o.heightGiven = true;
    }
    if (fontHeight) o.layout.fontHeightPx = fontHeight->Pixels(dpi);

    const bool batch = !o.input.empty();
    if (o.command == Command::kDraw) {
        if (batch && !positional.empty()) throw UsageError("give a TEXT or -i FILE, not both");
        if (!batch && positional.empty()) throw UsageError("no text given");
    } else if (o.command != Command::kList && positional.empty()) {
        throw UsageError("no text given");
    }
    if (positional.size() > 1)
        throw UsageError("one text only (quote a text with blanks; -i FILE draws many)");
    if (!positional.empty()) o.argument = positional[0];
    return o;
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
    if (extension == "png" || extension == "svg" || extension == "eps" || extension == "bmp" ||
        extension == "wmf")
        return extension;
    throw UsageError("cannot tell the format of \"" + path +
                     "\": name it .png, .svg, .eps, .bmp or .wmf, or give --format");
}

const char kHelp[] = R"(Usage: quillmark [OPTIONS] TEXT
       quillmark [OPTIONS] -i FILE|-
       quillmark --list | --detect TEXT | --isbn-to-ean ISBN | --ean-to-isbn EAN

Draws a one-dimensional barcode into a file.

Output:
  -o FILE            the file (default barcode.png); .png, .svg, .eps, .bmp, .wmf;
                     - writes to standard output (SVG unless --format)
      --format F     png, svg, eps, bmp or wmf, whatever the file is called
      --mono         PNG with one bit per pixel (default 8-bit grey)
Symbol:
  -t NAME[,NAME]     the symbologies allowed (aliases: quillmark --list);
                     without -t the program picks one for the text
      --check        append check characters / --no-check (default)
      --narrow N     narrow element in modules (default 1)
      --wide N       wide element in modules (default 3)
Size (lengths in mm unless they end in cm, in, pt or px):
      --xdim LEN     module width (default 0.33mm)
      --size WxH     the whole picture, for example 50x20mm or 600x200px
      --height LEN   across the symbol, text included (default 20mm)
      --dpi N        resolution (default 300)
      --quiet-zone N modules of blank on each side (default: the standard's)
      --rotate DEG   0, 90, 180 or 270 (counter-clockwise)
      --align A      left, center or right within --size
Text and colour:
      --text POS     none, below or above (default: the symbology's)
      --addon-text POS  the same for an EAN/UPC add-on (default above)
      --font FACE    face of the text (default a monospaced one)
      --font-height LEN  text height (default a tenth of the symbol's height)
      --color C      bars and text: #RRGGBB, #RGB or a name (default black)
      --background C #RRGGBB, a name or none (default white)
Batch:
  -i FILE            one symbol per line (- reads standard input); -o is a
                     pattern: %n the line number, %t the text as a file name
  -j N               draw in N threads
Exit status: 0 done, 1 data not encodable, 2 file error, 3 out of resources,
64 usage. See quillmark(1).
)";

}  // namespace qm
