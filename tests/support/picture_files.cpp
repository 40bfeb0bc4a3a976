/*
 * Parses metafiles, bitmaps and PGM files from byte vectors into plain structs, and supplies a
 * scratch directory and a shell runner. The parsers report bad input through their result:
 * ParseMetafile and ParseBitmap fill in fields as they go and set valid last, while ParsePgm
 * leaves the width at 0. Multi-byte fields go through Le16 and Le32, which check the bounds
 * themselves.
 */
#include "support/picture_files.h"

#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace qmtest {

// A file that cannot be opened reads as an empty vector, just like an empty file.
std::vector<uint8_t> ReadBytes(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool WriteBytes(const std::string &path, const std::vector<uint8_t> &bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// An offset too close to the end yields 0, so a caller that must tell this from a stored 0 has to
// check the size first.
uint16_t Le16(const std::vector<uint8_t> &bytes, size_t offset) {
    if (offset + 2 > bytes.size()) return 0;
    return static_cast<uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

// Each half is checked on its own: with only two bytes left the result is the low half. The bytes
// 78 56 34 12 give 0x12345678.
uint32_t Le32(const std::vector<uint8_t> &bytes, size_t offset) {
    return Le16(bytes, offset) | (static_cast<uint32_t>(Le16(bytes, offset + 2)) << 16);
}

// The pointers lead into records, so they hold only while this Metafile lives and its vector is
// unchanged.
std::vector<const MetaRecord *> Metafile::Of(uint16_t function) const {
    std::vector<const MetaRecord *> found;
    for (const MetaRecord &r : records)
        if (r.function == function) found.push_back(&r);
    return found;
}

std::vector<uint16_t> Metafile::Functions() const {
    std::vector<uint16_t> functions;
    for (const MetaRecord &r : records) functions.push_back(r.function);
    return functions;
}

// On a bad record the ones before it are kept and valid stays false, so a test can still see how
// far the data made sense.
Metafile ParseMetafile(const std::vector<uint8_t> &bytes, size_t offset) {
    Metafile m;
    if (bytes.size() < offset + 18) return m;
    m.type = Le16(bytes, offset);
    m.headerWords = Le16(bytes, offset + 2);
    m.version = Le16(bytes, offset + 4);
    m.sizeWords = Le32(bytes, offset + 6);
    m.objects = Le16(bytes, offset + 10);
    m.largestRecord = Le32(bytes, offset + 12);
    // Sizes in the file count 16-bit words, hence the doubling; the expected header of 9 words is
    // 18 bytes.
    size_t at = offset + 2 * static_cast<size_t>(m.headerWords);
    const size_t end = offset + 2 * static_cast<size_t>(m.sizeWords);
    if (m.headerWords != 9 || end > bytes.size()) return m;
    while (at + 6 <= end) {
        MetaRecord r;
        r.size = Le32(bytes, at);
        r.function = Le16(bytes, at + 4);
        // Size and function alone take 3 words. A smaller size is refused, which also keeps the
        // loop moving forward.
        if (r.size < 3 || at + 2 * static_cast<size_t>(r.size) > end) return m;
        // Parameters start at word 3: a record of size 5 has two, at words 3 and 4.
        for (size_t i = 3; i < r.size; ++i) r.params.push_back(Le16(bytes, at + 2 * i));
        at += 2 * static_cast<size_t>(r.size);
        m.records.push_back(r);
        if (r.function == 0) break;
    }
    // The loop stops at the first end-of-file record, so one that comes before the declared end
    // leaves at short of end and the file invalid.
    m.valid = at == end && !m.records.empty() && m.records.back().function == 0;
    return m;
}

BitmapFile ParseBitmap(const std::vector<uint8_t> &bytes, int margin) {
    BitmapFile b;
    // 62 bytes are the file header (14), the info header (40) and two colour entries (8), which
    // lets all fields below be read in bounds.
    if (bytes.size() < 62 || bytes[0] != 'B' || bytes[1] != 'M') return b;
    b.fileSize = Le32(bytes, 2);
    b.bitsOffset = Le32(bytes, 10);
    b.infoSize = Le32(bytes, 14);
    b.width = static_cast<int32_t>(Le32(bytes, 18));
    b.height = static_cast<int32_t>(Le32(bytes, 22));
    b.planes = Le16(bytes, 26);
    b.bitCount = Le16(bytes, 28);
    b.compression = Le32(bytes, 30);
    b.imageSize = Le32(bytes, 34);
    b.xPelsPerMeter = static_cast<int32_t>(Le32(bytes, 38));
    b.yPelsPerMeter = static_cast<int32_t>(Le32(bytes, 42));
    b.coloursUsed = Le32(bytes, 46);
    b.coloursImportant = Le32(bytes, 50);
    b.colour0 = Le32(bytes, 54);
    b.colour1 = Le32(bytes, 58);
    // From here on a refusal still returns the header fields, but with no pixels.
    if (b.bitCount != 1 || b.width <= 0 || b.height <= 0) return b;
    const size_t stride = ((static_cast<size_t>(b.width) + 31) / 32) * 4;
    if (b.bitsOffset + stride * static_cast<size_t>(b.height) > bytes.size()) return b;
    b.margin = margin;
    b.imageWidth = b.width + 2 * margin;
    b.imageHeight = b.height + 2 * margin;
    // Everything starts white; the loop then writes only the picture's area, which leaves the
    // margin.
    b.pixels.assign(static_cast<size_t>(b.imageWidth) * static_cast<size_t>(b.imageHeight), 255);
    for (int y = 0; y < b.height; ++y) {
        // Bottom-up: the last row of the picture comes first.
        const size_t row = b.bitsOffset + static_cast<size_t>(b.height - 1 - y) * stride;
        for (int x = 0; x < b.width; ++x) {
            // A set bit counts as white whatever colour0 and colour1 say; they are kept for the
            // caller to compare.
            const bool white = (bytes[row + static_cast<size_t>(x) / 8] & (0x80 >> (x % 8))) != 0;
            b.pixels[static_cast<size_t>(y + margin) * static_cast<size_t>(b.imageWidth) +
                     static_cast<size_t>(x + margin)] = white ? 255 : 0;
        }
    }
    b.valid = true;
    return b;
}

GreyFile ParsePgm(const std::vector<uint8_t> &bytes) {
    GreyFile g;
    size_t at = 0;
    // Skips white space and '#' comments, then reads one decimal number, moving the shared
    // position at; -1 when no digit follows. Reading stops once the value reaches 1000000, which
    // keeps it from overflowing.
    auto number = [&]() -> long {
        while (at < bytes.size()) {
            if (bytes[at] == '#') {
                while (at < bytes.size() && bytes[at] != '\n') ++at;
            } else if (std::isspace(bytes[at])) {
                ++at;
            } else {
                break;
            }
        }
        long value = 0;
        bool any = false;
        while (at < bytes.size() && std::isdigit(bytes[at]) && value < 1000000) {
            value = value * 10 + (bytes[at++] - '0');
            any = true;
        }
        return any ? value : -1;
    };
    if (bytes.size() < 2 || bytes[0] != 'P' || bytes[1] != '5') return g;
    at = 2;
    // The three initialisers run from left to right, which matches the order in the file: width,
    // height, maximum.
    const long w = number(), h = number(), maximum = number();
    ++at;  // the one white-space byte before the pixels
    if (w <= 0 || h <= 0 || maximum != 255 ||
        at + static_cast<size_t>(w) * static_cast<size_t>(h) > bytes.size())
        return g;
    g.width = static_cast<int>(w);
    g.height = static_cast<int>(h);
    g.pixels.assign(bytes.begin() + static_cast<long>(at),
                    bytes.begin() + static_cast<long>(at + static_cast<size_t>(w * h)));
    return g;
}

TempDir::TempDir() {
    const char *base = std::getenv("QUILLMARK_TEST_OUT");
    const std::filesystem::path root = base != nullptr && *base != '\0'
                                           ? std::filesystem::path(base)
                                           : std::filesystem::temp_directory_path();
    std::error_code ignored;
    std::filesystem::create_directories(root, ignored);
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
        const std::filesystem::path candidate =
            root / ("quillmark-" + std::to_string(random() % 1000000000000ull));
        // create_directory returns false for a name already there, so a directory of another run
        // is not taken over and the next number is tried. After 100 failures path_ stays empty.
        if (std::filesystem::create_directory(candidate, ignored)) path_ = candidate.string();
    }
}

TempDir::~TempDir() {
    // An empty path means no directory was made, so there is nothing to remove.
    if (path_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> TempDir::Entries() const {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto &e : std::filesystem::directory_iterator(path_, ignored))
        names.push_back(e.path().filename().string());
    // Directory iteration has no fixed order; sorting lets tests compare the list directly.
    std::sort(names.begin(), names.end());
    return names;
}

// The readers are programs of the Linux test machines; elsewhere there are
// none to run.
ToolRun RunTool(const std::string &command) {
    ToolRun run;
#ifndef _WIN32
    // The pipe carries stdout alone. It is read to its end before pclose, so the command can
    // finish writing.
    FILE *pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    std::array<char, 4096> chunk{};
    size_t n = 0;
    while ((n = fread(chunk.data(), 1, chunk.size(), pipe)) > 0) run.output.append(chunk.data(), n);
    const int status = pclose(pipe);
    // A command ended by a signal has no exit status and reports -1, the same as one whose pipe
    // could not be opened.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#else
    (void)command;
#endif
    return run;
}

#ifndef QUILLMARK_IDENTIFY
// The build may define these four names; the fallbacks let the code compile without them.
#define QUILLMARK_IDENTIFY ""
#endif
#ifndef QUILLMARK_WMF2SVG
#define QUILLMARK_WMF2SVG ""
#endif
#ifndef QUILLMARK_WMF2GD
#define QUILLMARK_WMF2GD ""
#endif
#ifndef QUILLMARK_CONVERT
#define QUILLMARK_CONVERT ""
#endif

std::string IdentifyProgram() { return QUILLMARK_IDENTIFY; }
std::string Wmf2SvgProgram() { return QUILLMARK_WMF2SVG; }
std::string Wmf2GdProgram() { return QUILLMARK_WMF2GD; }
std::string ConvertProgram() { return QUILLMARK_CONVERT; }

}  // namespace qmtest
