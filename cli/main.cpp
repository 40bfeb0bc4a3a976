// quillmark: draws barcodes into PNG, SVG, EPS, PDF, BMP and WMF files, one from
// the command line or one per line of a list.
#include <cctype>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include "batch.h"
#include "drawing.h"
#include "exit_codes.h"
#include "gs1.h"
#include "messages.h"
#include "options.h"
#include "serve.h"
#include "serve_request.h"
#include "stop.h"
#include "symbologies.h"

namespace qm {
namespace {

// Everything a drawing needs, read once before any thread.
struct Context {
    Options options;
    mutable std::once_flag uncheckedNote;  // said once, whichever line draws first
    mutable std::once_flag moduleWarning;  // likewise
    // The service's: the picture goes here rather than to a file, and the
    // notes and warnings here rather than to standard error.
    std::string *picture = nullptr;
    std::string *notes = nullptr;
};

// A note or warning: to the service's request, else once a run to
// standard error.
void Tell(const Context &context, std::once_flag &once, const std::string &sentence) {
    if (context.notes != nullptr) {
        *context.notes = sentence;
        return;
    }
    std::call_once(once, [&sentence] { Say(sentence); });
}

// A raster picture whose module is far from the one asked for, once a run:
// the library's sentence for a PNG on the grid of the resolution, given
// --xdim or --dpi (the defaults together are the program's choice).
void WarnOfModule(const Context &context, const Layout &layout) {
    if (layout.xdimMm <= 0 || !(layout.xdimGiven || layout.dpiGiven)) return;
    BarPictureOptions png;
    BarPictureDefaults(&png);
    png.nResolution = layout.dpi;
    png.nModuleWidth = static_cast<int32_t>(std::lround(layout.xdimMm * 1000));
    char warning[256];
    if (BarPictureWarning(&png, warning, sizeof warning) <= 0) return;
    Tell(context, context.moduleWarning, std::string("warning: ") + warning);
}

// --no-check for a symbology whose standard's check characters it leaves
// out of the symbol.
void NoteUnchecked(const Context &context, const std::string &text, DWORD type) {
    if (!context.options.checkGiven || context.options.layout.addCheck != 0) return;
    BarParams standard{}, given{};
    standard.lpszText = given.lpszText = text.c_str();
    standard.dwTypeMask = given.dwTypeMask = type;
    standard.bAddCheck = BAR_CHECK_STANDARD;
    if (BarSymbolWidth(&standard) == BarSymbolWidth(&given)) return;
    Tell(context, context.uncheckedNote,
         std::string(EnglishName(type)) +
             " is drawn without its check characters (--no-check): nothing in it is checked, and "
             "its readers may refuse it");
}

bool IsAddonComposite(DWORD type) {
    return (type & (BAR_EAN5 | BAR_EAN2)) != 0 && type != BAR_EAN5 && type != BAR_EAN2;
}

// The text completed by its check digit where the symbology verifies one
// (the EAN/UPC family, ISBN, Leitcode, Identcode, PZN): the digit is the one
// the library accepts in that place.
std::string Encoded(const std::string &text, DWORD type, int addCheck) {
    if (addCheck == 0) return text;
    std::string main = text, addon;
    DWORD mainType = type;
    if (IsAddonComposite(type)) {
        const size_t split = text.find_first_of(" +");
        main = text.substr(0, split);
        addon = split == std::string::npos ? "" : text.substr(split);
        mainType = type & ~(BAR_EAN5 | BAR_EAN2);
    }
    // Only a symbology that verifies a final digit refuses the text without it.
    const bool verifies = BarCodeType(main.c_str(), mainType, 0) == 0;
    for (const char c : std::string(verifies ? "0123456789X" : "")) {
        if (BarCodeType((main + c).c_str(), mainType, 0) == mainType) return main + c + addon;
    }
    BarParams with{}, without{};
    with.lpszText = without.lpszText = text.c_str();
    with.dwTypeMask = without.dwTypeMask = type;
    with.bAddCheck = addCheck;
    if (BarSymbolWidth(&with) != BarSymbolWidth(&without))
        return text + " and its check characters (in the bars only)";
    return text;
}

// Whether the text is digits but for the blank or '+' before an add-on:
// a number the user may mean as another symbology.
bool LooksNumeric(const std::string &text) {
    const size_t split = text.find_first_of(" +");
    const std::string main = text.substr(0, split);
    const std::string addon = split == std::string::npos ? "0" : text.substr(split + 1);
    const auto digits = [](const std::string &s) {
        return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
    };
    return digits(main) && digits(addon);
}

Result NotEncodable(const Options &options, const std::string &text, const std::string &reason) {
    if (text.size() > 254 && !IsTwoDimensional(options.mask))
        return {kNotEncodable, "the text is " + std::to_string(text.size()) +
                                   " characters long; a symbol takes at most 254"};
    if (options.mask == 0) {
        // Interleaved 2 of 5 only where it takes these digits (an even count,
        // no add-on); Code 128 takes any of them.
        const DWORD other =
            BarCodeType(text.c_str(), BAR_2OF5_INTERLEAVED, options.layout.addCheck) != 0
                ? BAR_2OF5_INTERLEAVED
                : BAR_CODE128;
        const std::string hint =
            LooksNumeric(text)
                ? std::string("give -t ") + BarCodeAlias(other) +
                      " (or another symbology) to draw these digits as something else"
                : "give -t and a symbology (see --list) to draw this text as something else";
        return {kNotEncodable, "cannot encode \"" + text + "\": " + reason + "; " + hint};
    }
    const Symbology *single = FindByType(options.mask);
    if (single != nullptr)
        return {kNotEncodable, "cannot encode \"" + text +
                                   "\": " + WhyRefused(*single, text, options.layout.addCheck)};
    return {kNotEncodable, "no symbology accepts \"" + text + "\" (tried " +
                               TriedList(options.mask) + "); pick one with -t, see --list"};
}

Result Detected(const Options &options, const std::string &text, DWORD &type) {
    // Some symbologies draw an empty text as a symbol of no data, which no
    // reader can tell from a misprint.
    if (text.empty()) {
        type = 0;
        return {kNotEncodable,
                "cannot encode an empty text: a symbol needs at least one character"};
    }
    std::string reason;
    type = text.size() <= 254 || IsTwoDimensional(options.mask)
               ? Detect(text, options.mask, options.layout.addCheck, reason)
               : 0;
    if (type == 0) return NotEncodable(options, text, reason);
    return {};
}

Layout LayoutFor(const Options &options, const std::string &text, DWORD type) {
    Layout layout = options.layout;
    layout.text = text;
    layout.type = type;
    // Without --height, heightPx stays 0: every format takes the
    // symbology's standard height from the library.
    return layout;
}

// Why the library could not write the file: the system's reason, and for a
// missing directory or one that is none, which directory.
std::string NotWritten(const std::string &path, int reason) {
    namespace fs = std::filesystem;
    if (NoSuchDirectory(reason)) {
        std::error_code error;
        const fs::path target(path);
        const fs::path directory = target.has_parent_path() ? target.parent_path() : fs::path(".");
        const fs::file_status status = fs::status(directory, error);
        if (!fs::exists(status))
            return "cannot create a file in " + directory.string() + ": there is no such directory";
        if (!fs::is_directory(status))
            return "cannot create a file in " + directory.string() + ": it is not a directory";
    }
    if (IsDirectory(reason)) return "cannot write " + path + ": it is a directory";
    if (reason == 0) return "cannot write " + path;
    return "cannot write " + path + ": " + FileReasonText(reason);
}

// Why the library could not draw a symbol its row accepts: the element
// widths refused, a picture of the size given too small for it, or else a
// symbol too low for its text.
std::string NotDrawn(const Layout &layout) {
    const std::string symbol =
        "cannot draw \"" + layout.text + "\" as " + EnglishName(layout.type) + ": ";
    // A row that takes the text may still refuse the element widths given.
    const BarParams params = ParamsFor(layout);
    if (IsTwoDimensional(layout.type)) {
        char why[512];
        if (BarParamsWhyRefused(&params, why, sizeof why) > 0) return symbol + why;
    }
    if (BarSymbolWidth(&params) <= 0) return symbol + "the symbology refuses the text";
    if (layout.sizeWidthPx > 0)
        return symbol +
               "the picture is too small for the symbol, its quiet zones and its text; give a "
               "larger --size or a higher --dpi, or --text none";
    return symbol +
           "the symbol is too low for its text; give a larger --height, a smaller "
           "--font-height or --text none";
}

std::string Upper(std::string word) {
    for (char &c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return word;
}

// What a library result means to the user of the program: its exit code
// and a message in the program's terms.
Result Answer(int code, const Layout &layout, const std::string &path, int reason = 0,
              const std::string &format = "") {
    switch (code) {
        case BAR_OK: return {};
        case BAR_ERR_DRAW: return {kNotEncodable, NotDrawn(layout)};
        case BAR_ERR_FILE:
            return {kFileError,
                    path == "-" ? "cannot write to standard output" : NotWritten(path, reason),
                    reason};
        case BAR_ERR_OPTIONS:
            return {kUsage,
                    layout.reductionMm > 0
                        ? "--bwr leaves a bar of \"" + layout.text +
                              "\" no width at this module; give a smaller --bwr or a "
                              "larger --xdim"
                        : "the picture of \"" + layout.text + "\" is beyond the library's limits"};
        case BAR_ERR_FONT:
            return {kNoResources,
                    (layout.font.empty()
                         ? std::string("the default face of the text (OCR B for EAN, UPC and "
                                       "ISBN, Courier New for the others)")
                         : "the face \"" + layout.font + "\"") +
                        (format == "png" || format == "bmp"
                             ? " is not installed"
                             : " is not installed, or is a bitmap face, which only PNG and BMP "
                               "draw, not " +
                                   Upper(format)) +
                        "; give another --font, or --text none"};
        default:
            return {kNoResources, "out of resources while drawing " + path +
                                      ": memory ran out, or the text's font could not be "
                                      "loaded (--text none draws no text)"};
    }
}

uint32_t PictureFormat(const std::string &format) {
    return format == "svg"   ? BAR_PICTURE_SVG
           : format == "eps" ? BAR_PICTURE_EPS
           : format == "pdf" ? BAR_PICTURE_PDF
           : format == "bmp" ? BAR_PICTURE_BMP
           : format == "wmf" ? BAR_PICTURE_WMF
                             : BAR_PICTURE_PNG;
}

struct MemoryFree {
    void operator()(void *data) const { BarFreeMemory(data); }
};

// Every format: the library's picture, into the file or, for "-", through
// memory to standard output or the service's picture.
Result ToPicture(const Options &given, const Layout &layout, const std::string &format,
                 const std::string &path, std::string *picture) {
    BarParams params = ParamsFor(layout);
    BarPictureOptions options = PictureOptionsFor(layout, PictureFormat(format));
    // The colours as the library read the words, their opacity and inks too.
    options.dwForeground = given.colours.dwForeground;
    options.dwBackground = given.colours.dwBackground;
    options.dwForegroundCmyk = given.colours.dwForegroundCmyk;
    options.dwBackgroundCmyk = given.colours.dwBackgroundCmyk;
    options.dwFlags =
        (options.dwFlags & ~BAR_PICTURE_CMYK) | (given.colours.dwFlags & BAR_PICTURE_CMYK);
    // Options the library refuses: its own sentence on why.
    const auto answer = [&](int code) {
        const int reason = FileReason();
        char sentence[512];
        if (code != BAR_ERR_OPTIONS ||
            BarPictureWhyRefused(&options, &params, sentence, sizeof sentence) <= 0)
            return Answer(code, layout, path, reason, format);
        return Result{kUsage, "cannot draw \"" + layout.text + "\": " + sentence};
    };
    if (path != "-") return answer(BarToPicture(path.c_str(), &options, &params));
    void *data = nullptr;
    size_t size = 0;
    const int code = BarToPictureMemory(&data, &size, &options, &params);
    const std::unique_ptr<void, MemoryFree> held(data);
    if (code != BAR_OK) return answer(code);
    if (picture != nullptr) {
        picture->assign(static_cast<const char *>(data), size);
        return {};
    }
    if (std::fwrite(data, 1, size, stdout) != size || std::fflush(stdout) != 0)
        return {kFileError,
                "cannot write to standard output: " + std::string(std::strerror(errno))};
    return {};
}

Result DrawOne(const Context &context, const std::string &text, const std::string &path) {
    try {
        const Options &options = context.options;
        Prepared prepared;
        if (Result refused = Prepare(options, text, prepared); refused.exitCode != 0)
            return refused;
        DWORD type = prepared.elementString ? BAR_EAN128 : 0;
        if (type == 0) {
            if (Result result = Detected(options, prepared.text, type); result.exitCode != 0)
                return result;
        }
        NoteUnchecked(context, prepared.text, type);
        Layout layout = LayoutFor(options, prepared.text, type);
        layout.humanReadable = prepared.humanReadable;
        if (prepared.itf14) ApplyItf14(options, layout);
        if (!prepared.warning.empty()) Say("warning: \"" + text + "\": " + prepared.warning);
        const std::string format = FormatFor(options, path);
        // The formats on the grid of --dpi with no exact form of their own.
        if (format == "png" || format == "bmp" || format == "wmf") WarnOfModule(context, layout);
        return ToPicture(options, layout, format, path, context.picture);
    } catch (const std::bad_alloc &) {
        return {kNoResources, "out of memory"};
    } catch (const UsageError &e) {
        return {kUsage, e.what()};
    } catch (const std::exception &e) {
        return {kNoResources, e.what()};
    }
}

}  // namespace

Result DrawToMemory(const Options &options, std::string &picture, std::string &notes) {
    Context context;
    context.options = options;
    context.picture = &picture;
    context.notes = &notes;
    return DrawOne(context, options.argument, "-");
}

namespace {

// The library's conversion with its English reason; an ISBN-10 comes
// without hyphens, as the ISBN's groups need a table of ranges.
int Convert(const Options &options) {
    char buffer[BAR_ISBN_CONVERT_SIZE] = {};
    const bool toEan = options.command == Command::kIsbnToEan;
    const int length =
        BarIsbnConvert(options.argument.c_str(), toEan ? 1 : 0, buffer, sizeof buffer);
    if (length < 0) {
        Say("out of memory");
        return kNoResources;
    }
    if (length == 0) {
        Say("cannot convert \"" + options.argument + "\" " +
            (toEan ? "to an EAN-13" : "to an ISBN") + ": " + buffer);
        return kNotEncodable;
    }
    std::printf("%s\n", buffer);
    return kDone;
}

// The program's version, and the library's when another one is loaded.
int PrintVersion() {
    std::printf("quillmark %s\n", QUILLMARK_VERSION);
    if (std::strcmp(BarVersion(), QUILLMARK_VERSION) != 0)
        std::printf("library %s\n", BarVersion());
    return kDone;
}

// The help is longer than a pipe's buffer: a reader gone shows while it is
// written, and the system's reason is read then, not after the last flush.
int PrintHelp() {
    errno = 0;
    if (std::fputs(HelpText().c_str(), stdout) != EOF) return kDone;
    Say(std::string("cannot write to standard output") + (errno != 0 ? ": " : "") +
        (errno != 0 ? std::strerror(errno) : ""));
    return kFileError;
}

int List() {
    std::printf("%-16s %-10s %-30s %s\n", "ALIAS", "TYPE", "NAME", "EXAMPLE");
    for (const Symbology &s : Symbologies()) {
        std::printf("%-16s 0x%-8lx %-30s %s\n", s.alias, static_cast<unsigned long>(s.type),
                    EnglishName(s.type), s.example);
    }
    return kDone;
}

int DetectCommand(const Options &options) {
    Prepared prepared;
    DWORD type = 0;
    Result result = Prepare(options, options.argument, prepared);
    if (!prepared.warning.empty()) Say("warning: " + prepared.warning);
    if (result.exitCode == 0 && prepared.elementString) {
        // The line printed under the symbol, as the user reads it.
        std::printf("%s (gs1-128): %s\n", EnglishName(BAR_EAN128),
                    Printable(prepared.humanReadable).c_str());
        return kDone;
    }
    if (result.exitCode == 0) result = Detected(options, prepared.text, type);
    if (result.exitCode != 0) {
        Say(result.message);
        return result.exitCode;
    }
    const Symbology *s = FindByType(type);
    std::printf("%s (%s): %s\n", EnglishName(type), s != nullptr ? s->alias : "?",
                Printable(Encoded(prepared.text, type, options.layout.addCheck)).c_str());
    return kDone;
}

// Draws the one symbol or the batch; a signal lets the file in hand be
// finished and stops there.
int DrawCommand(const Context &context, const std::string &output) {
    const Options &options = context.options;
    const Stop stop;
    const DrawLine draw = [&context](const std::string &text, const std::string &path) {
        return DrawOne(context, text, path);
    };
    if (!options.input.empty()) return Batch({options.input, output, options.jobs}, draw, stop);
    const Result result = draw(options.argument, output);
    if (result.exitCode != 0) Say(result.message);
    if (const int signal = stop.Signal(); signal != 0) {
        Say(std::string("stopped by ") + Stop::Name(signal));
        return kSignalBase + signal;
    }
    return result.exitCode;
}

int Run(const std::vector<std::string> &args) {
#ifdef QUILLMARK_SERVE
    if (!args.empty() && args[0] == "serve") return Serve({args.begin() + 1, args.end()});
#endif
    Context context;
    try {
        context.options = ParseOptions(args);
        const Options &options = context.options;
        switch (options.command) {
            case Command::kHelp: return PrintHelp();
            case Command::kVersion: return PrintVersion();
            case Command::kList: return List();
            case Command::kDetect: return DetectCommand(options);
            case Command::kIsbnToEan:
            case Command::kEanToIsbn: return Convert(options);
            case Command::kGs1Check: return Gs1CheckCommand(options);
            case Command::kToDigitalLink:
            case Command::kFromDigitalLink: return DigitalLinkCommand(options);
            case Command::kDraw: break;
        }
        const bool batch = !options.input.empty();
        // The default name follows --format.
        const std::string extension = options.format.empty() ? "png" : options.format;
        const std::string output = !options.output.empty() ? options.output
                                   : batch                 ? "%n." + extension
                                                           : "barcode." + extension;
        if (batch && options.input == "-" && output == "-")
            throw UsageError("a batch cannot write to standard output");
        // A name whose format cannot be told is refused before any drawing.
        static_cast<void>(FormatFor(options, output));
#ifdef _WIN32
        if (output == "-") _setmode(_fileno(stdout), _O_BINARY);
#endif
        return DrawCommand(context, output);
    } catch (const UsageError &e) {
        Say(e.what());
        std::fputs("Try 'quillmark --help'.\n", stderr);
        return kUsage;
    } catch (const std::bad_alloc &) {
        Say("out of memory");
        return kNoResources;
    }
}

// A closed standard stream gets /dev/null opened the other way round, so
// that no file the program opens takes its number and every write to a
// closed standard output still fails.
void HoldStandardStreams() {
#ifndef _WIN32
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        const int held = ::open("/dev/null", fd == 0 ? O_WRONLY : O_RDONLY);
        if (held >= 0 && held != fd) {
            ::dup2(held, fd);
            ::close(held);
        }
    }
#endif
}

// Whatever went to standard output is flushed and checked: a full disk or
// a closed stream is a file error, not success. A failure already reported
// keeps its code and message.
int FinishStandardOutput(int code) {
    errno = 0;
    const bool failed = std::fflush(stdout) != 0 || std::ferror(stdout) != 0;
    if (!failed || code != kDone) return code;
    const int reason = errno;
    Say(std::string("cannot write to standard output") + (reason != 0 ? ": " : "") +
        (reason != 0 ? std::strerror(reason) : ""));
    return kFileError;
}

}  // namespace
}  // namespace qm

int main(int argc, char **argv) {
    qm::HoldStandardStreams();
#ifndef _WIN32
    // A reader that goes away (quillmark --list | head -1) makes a write
    // fail with EPIPE, reported as any other, instead of killing the
    // program between two files.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    const int code = qm::Run(std::vector<std::string>(argv + 1, argv + argc));
    return qm::FinishStandardOutput(code);
}
