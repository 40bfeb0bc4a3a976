// quillmark: draws barcodes into PNG, SVG, EPS, BMP and WMF files, one from
// the command line or one per line of a list.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#define QM_ISATTY _isatty
#define QM_FILENO _fileno
#else
#include <unistd.h>
#define QM_ISATTY ::isatty
#define QM_FILENO ::fileno
#endif

#include "drawing.h"
#include "options.h"
#include "symbologies.h"
#include "writers.h"

#ifndef QUILLMARK_VERSION
#define QUILLMARK_VERSION "unknown"
#endif

namespace qm {
namespace {

constexpr int kDone = 0, kNotEncodable = 1, kFileError = 2, kNoResources = 3, kUsage = 64;

// Everything a drawing needs that is looked up once, before any thread.
struct Context {
    Options options;
    std::string fontFile;  // PNG only
};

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
    for (const char c : std::string("0123456789X")) {
        if (BarCodeType((main + c).c_str(), mainType, 0) == mainType) return main + c + addon;
    }
    BarParams with{}, without{};
    with.lpszText = without.lpszText = text.c_str();
    with.dwTypeMask = without.dwTypeMask = type;
    with.bAddCheck = 1;
    if (BarSymbolWidth(&with) != BarSymbolWidth(&without))
        return text + " and its check characters (in the bars only)";
    return text;
}

Result NotEncodable(const Options &options, const std::string &text) {
    if (text.size() > 254)
        return {kNotEncodable, "the text is " + std::to_string(text.size()) +
                                   " characters long; a symbol takes at most 254"};
    const Symbology *single = FindByType(options.mask);
    if (single != nullptr)
        return {kNotEncodable, "cannot encode \"" + text +
                                   "\": " + WhyRefused(*single, text, options.layout.addCheck)};
    return {kNotEncodable, "no symbology accepts \"" + text + "\" (tried " +
                               TriedList(options.mask) + "); pick one with -t, see --list"};
}

Result Detected(const Options &options, const std::string &text, DWORD &type) {
    type = text.size() <= 254 ? Detect(text, options.mask, options.layout.addCheck) : 0;
    if (type == 0) return NotEncodable(options, text);
    return {};
}

Layout LayoutFor(const Options &options, const std::string &text, DWORD type) {
    Layout layout = options.layout;
    layout.text = text;
    layout.type = type;
    if (!options.heightGiven && layout.sizeWidthPx == 0) {
        // The postal codes are a few millimetres high by their standards.
        const bool postal = type == BAR_POSTNET || type == BAR_RM4SCC;
        layout.heightPx = (postal ? 5.0 : 20.0) * layout.dpi / 25.4;
    }
    return layout;
}

Result WithLibraryWriter(const Layout &layout, const std::string &format, const std::string &path) {
    FilePicture picture;
    Result result = PlanFilePicture(layout, picture);
    if (result.exitCode != 0) return result;
    BarParams params = ParamsFor(layout);
    params.bFillBackground = 1;
    LOGFONTA font{};
    font.lfHeight = -picture.textHeight;
    const std::string face = layout.font.empty() ? "Courier New" : layout.font;
    std::snprintf(font.lfFaceName, sizeof font.lfFaceName, "%s", face.c_str());
    params.lpLogFont = &font;
    // Hundredths of a millimetre that the library turns back into exactly
    // these pixels.
    const auto hundredths = [&](int pixels) {
        return static_cast<int>(std::lround(pixels * 2540.0 / layout.dpi));
    };
    const int dpi = static_cast<int>(std::lround(layout.dpi));
    const int code = format == "bmp" ? BarToBmp(path.c_str(), hundredths(picture.width),
                                                hundredths(picture.height), dpi, &params)
                                     : BarToWmf(path.c_str(), hundredths(picture.width),
                                                hundredths(picture.height), dpi, &params);
    switch (code) {
        case BAR_OK: return {};
        case BAR_ERR_DRAW:
            return {kNotEncodable, "cannot draw \"" + layout.text +
                                       "\" at this size; give a larger "
                                       "--height or --size, or --text none"};
        case BAR_ERR_FILE: return {kFileError, "cannot write " + path};
        default: return {kNoResources, "out of resources while writing " + path};
    }
}

Result DrawOne(const Context &context, const std::string &text, const std::string &path) {
    try {
        const Options &options = context.options;
        DWORD type = 0;
        Result result = Detected(options, text, type);
        if (result.exitCode != 0) return result;
        const Layout layout = LayoutFor(options, text, type);
        const std::string format = FormatFor(options, path);
        if (format == "bmp" || format == "wmf") return WithLibraryWriter(layout, format, path);

        Drawing drawing;
        result = Draw(layout, drawing);
        if (result.exitCode != 0) return result;
        Style style{layout.colour, layout.background, layout.font, layout.dpi, options.mono};
        std::string bytes, message;
        if (format == "svg") {
            bytes = WriteSvg(drawing, style);
        } else if (format == "eps") {
            bytes = WriteEps(drawing, style);
        } else if (!WritePng(drawing, style, context.fontFile, bytes, message)) {
            return {kNoResources, message};
        }
        if (!PutFile(path, bytes, message)) return {kFileError, message};
        return {};
    } catch (const std::bad_alloc &) {
        return {kNoResources, "out of memory"};
    } catch (const UsageError &e) {
        return {kUsage, e.what()};
    }
}

// A text made safe as (part of) a file name.
std::string SafeName(const std::string &text) {
    std::string out;
    for (const char c : text.substr(0, 100)) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
        out += plain ? c : '_';
    }
    if (out.empty() || out[0] == '.') out.insert(out.begin(), '_');
    return out;
}

std::string Expand(const std::string &pattern, size_t line, const std::string &text) {
    std::string out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%' || i + 1 == pattern.size()) {
            out += pattern[i];
            continue;
        }
        const char c = pattern[++i];
        if (c == 'n')
            out += std::to_string(line);
        else if (c == 't')
            out += SafeName(text);
        else if (c == '%')
            out += '%';
        else
            out += std::string("%") + c;
    }
    return out;
}

struct Line {
    size_t number;
    std::string text;
};

class Progress {
public:
    Progress(size_t total, bool shown)
        : total_(total), shown_(shown), start_(std::chrono::steady_clock::now()) {}

    // Called with the output lock held.
    void Show(size_t done) {
        if (!shown_) return;
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        const double rate = seconds > 0 ? done / seconds : 0;
        const long left = rate > 0 ? std::lround((total_ - done) / rate) : 0;
        const int width = 30;
        const int filled = total_ > 0 ? static_cast<int>(width * done / total_) : width;
        std::fprintf(stderr, "\r[%s%s] %zu/%zu  %.0f/s  %ld:%02ld left\033[K",
                     std::string(static_cast<size_t>(filled), '#').c_str(),
                     std::string(static_cast<size_t>(width - filled), ' ').c_str(), done, total_,
                     rate, left / 60, left % 60);
        std::fflush(stderr);
    }
    void Clear() {
        if (shown_) std::fputs("\r\033[K", stderr);
    }

private:
    size_t total_;
    bool shown_;
    std::chrono::steady_clock::time_point start_;
};

int Batch(const Context &context) {
    const Options &options = context.options;
    std::vector<Line> lines;
    {
        std::ifstream file;
        std::istream *in = &std::cin;
        if (options.input != "-") {
            file.open(options.input, std::ios::binary);
            if (!file) {
                std::fprintf(stderr, "quillmark: cannot read %s\n", options.input.c_str());
                return kFileError;
            }
            in = &file;
        }
        std::string text;
        for (size_t number = 1; std::getline(*in, text); ++number) {
            if (!text.empty() && text.back() == '\r') text.pop_back();
            if (!text.empty()) lines.push_back({number, text});
        }
        if (in->bad()) {
            std::fprintf(stderr, "quillmark: cannot read %s\n", options.input.c_str());
            return kFileError;
        }
    }
    const std::string pattern = options.output.empty() ? "%n.png" : options.output;
    if (lines.size() > 1 && pattern.find("%n") == std::string::npos &&
        pattern.find("%t") == std::string::npos) {
        std::fprintf(stderr,
                     "quillmark: with -i, -o needs %%n or %%t so that each line gets "
                     "its own file\n");
        return kUsage;
    }

    std::mutex output;
    std::atomic<size_t> next{0};
    size_t done = 0;
    int worst = kDone;
    Progress progress(lines.size(), QM_ISATTY(QM_FILENO(stderr)) != 0);
    auto work = [&] {
        for (size_t i = next++; i < lines.size(); i = next++) {
            const Line &line = lines[i];
            const Result result =
                DrawOne(context, line.text, Expand(pattern, line.number, line.text));
            std::lock_guard<std::mutex> lock(output);
            ++done;
            if (result.exitCode != 0) {
                progress.Clear();
                std::fprintf(stderr, "quillmark: line %zu: %s\n", line.number,
                             result.message.c_str());
                worst = std::max(worst, result.exitCode);
            }
            progress.Show(done);
        }
    };
    std::vector<std::thread> threads;
    const size_t count =
        std::min(static_cast<size_t>(options.jobs), std::max<size_t>(lines.size(), 1));
    for (size_t t = 1; t < count; ++t) threads.emplace_back(work);
    work();
    for (std::thread &t : threads) t.join();
    progress.Clear();
    return worst;
}

std::string FromWindows1252(const char *text) {
    std::string out;
    for (const unsigned char c : std::string(text)) {
        if (c < 128) {
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

int Convert(const Options &options) {
    char buffer[64] = {};
    const bool toEan = options.command == Command::kIsbnToEan;
    const int ok = toEan ? BarEanFromIsbn(buffer, options.argument.c_str())
                         : BarIsbnFromEan(buffer, options.argument.c_str());
    if (ok == 0) {
        std::fprintf(stderr, "quillmark: cannot convert \"%s\" %s: %s\n", options.argument.c_str(),
                     toEan ? "to an EAN-13" : "to an ISBN", FromWindows1252(buffer).c_str());
        return kNotEncodable;
    }
    std::printf("%s\n", buffer);
    return kDone;
}

int List() {
    std::printf("%-16s %-10s %-24s %s\n", "ALIAS", "TYPE", "NAME", "EXAMPLE");
    for (const Symbology &s : Symbologies()) {
        std::printf("%-16s 0x%-8lx %-24s %s\n", s.alias, static_cast<unsigned long>(s.type),
                    BarCodeName(s.type), s.example);
    }
    return kDone;
}

int DetectCommand(const Options &options) {
    DWORD type = 0;
    const Result result = Detected(options, options.argument, type);
    if (result.exitCode != 0) {
        std::fprintf(stderr, "quillmark: %s\n", result.message.c_str());
        return result.exitCode;
    }
    const Symbology *s = FindByType(type);
    std::printf("%s (%s): %s\n", BarCodeName(type), s != nullptr ? s->alias : "?",
                Encoded(options.argument, type, options.layout.addCheck).c_str());
    return kDone;
}

int Run(const std::vector<std::string> &args) {
    Context context;
    try {
        context.options = ParseOptions(args);
        const Options &options = context.options;
        switch (options.command) {
            case Command::kHelp: std::fputs(kHelp, stdout); return kDone;
            case Command::kVersion: std::printf("quillmark %s\n", QUILLMARK_VERSION); return kDone;
            case Command::kList: return List();
            case Command::kDetect: return DetectCommand(options);
            case Command::kIsbnToEan:
            case Command::kEanToIsbn: return Convert(options);
            case Command::kDraw: break;
        }
        const bool batch = !options.input.empty();
        const std::string output = !options.output.empty() ? options.output
                                   : batch                 ? "%n.png"
                                                           : "barcode.png";
        if (batch && options.input == "-" && output == "-")
            throw UsageError("a batch cannot write to standard output");
        const std::string format = FormatFor(options, output);
        if (output == "-" && (format == "bmp" || format == "wmf"))
            throw UsageError("BMP and WMF are written to files only; give -o FILE");
        if (format == "png") {
            if (!PngBuiltIn())
                throw UsageError(
                    "PNG output is not built into this quillmark (the Windows build "
                    "has no libpng); write .svg, .eps, .bmp or .wmf");
            std::string message;
            context.fontFile = FindPngFont(options.layout.font, message);
            if (context.fontFile.empty() && options.layout.textPos != BAR_TEXT_NONE) {
                std::fprintf(stderr, "quillmark: %s\n", message.c_str());
                return kNoResources;
            }
        }
#ifdef _WIN32
        if (output == "-") _setmode(_fileno(stdout), _O_BINARY);
#endif
        if (batch) return Batch(context);
        const Result result = DrawOne(context, options.argument, output);
        if (result.exitCode != 0) std::fprintf(stderr, "quillmark: %s\n", result.message.c_str());
        return result.exitCode;
    } catch (const UsageError &e) {
        std::fprintf(stderr, "quillmark: %s\nTry 'quillmark --help'.\n", e.what());
        return kUsage;
    } catch (const std::bad_alloc &) {
        std::fprintf(stderr, "quillmark: out of memory\n");
        return kNoResources;
    }
}

}  // namespace
}  // namespace qm

int main(int argc, char **argv) { return qm::Run(std::vector<std::string>(argv + 1, argv + argc)); }
