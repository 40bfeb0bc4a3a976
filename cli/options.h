// The command line, read into what the program is to do.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "drawing.h"

namespace qm {

// A wrong command line: the program says why and exits with 64.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum class Command {
    kDraw,
    kList,
    kDetect,
    kIsbnToEan,
    kEanToIsbn,
    kGs1Check,         // the element strings of one label checked together
    kToDigitalLink,    // an element string as a GS1 Digital Link URI
    kFromDigitalLink,  // a GS1 Digital Link URI as an element string
    kHelp,
    kVersion
};

// The library's default picture options.
inline BarPictureOptions PictureDefaults() {
    BarPictureOptions options;
    BarPictureDefaults(&options);
    return options;
}

struct Options {
    Command command = Command::kDraw;
    std::string argument;  // the text of a single symbol, or of a query
    Layout layout;         // everything but text and type
    bool heightGiven = false;
    bool checkGiven = false;  // --check or --no-check: layout.addCheck holds which
    DWORD mask = 0;           // from -t; 0: the program's detection
    std::string output;       // -o; empty: barcode.FORMAT, or %n.FORMAT in a batch
    std::string format;       // png, svg, eps, bmp or wmf
    std::string input;        // -i; empty: a single symbol
    int jobs = 1;
    // -t gs1-128: the text is a GS1 element string; -t itf14: a GTIN-14 as
    // interleaved 2 of 5 with its bearer bars.
    bool gs1 = false;
    bool itf14 = false;
    // --gs1-strict: an element string lacking a requisite GS1 gives its
    // identifiers is refused, not drawn with a warning.
    bool gs1Strict = false;
    std::vector<std::string> arguments;  // the element strings of --gs1-check
    std::string domain;                  // --domain of --to-digital-link
    enum class Bearer { kDefault, kNone, kBars, kFrame } bearer = Bearer::kDefault;
    // The colours as the library read them: dwForeground, dwBackground (their
    // opacity too), their inks and BAR_PICTURE_CMYK.
    BarPictureOptions colours = PictureDefaults();
};

// Throws UsageError.
Options ParseOptions(const std::vector<std::string> &args);

// The format for an output path: --format, else its extension, else SVG
// for standard output. Throws UsageError.
std::string FormatFor(const Options &options, const std::string &path);

// An option by its long name, as a front end other than the command line
// (the service) names it: whether there is one, whether it is about the
// picture (not the output file, a batch, a query or help), and whether it
// takes a value.
struct OptionKind {
    bool known = false, picture = false, value = false;
};
OptionKind KindOf(const std::string &name);

// The --help text, made from the table of options.
std::string HelpText();

}  // namespace qm
