// BarToBmp and BarToWmf with any parameter block, size and resolution,
// into an existing file, a new one, a missing directory, a directory's name
// or no path at all.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "fuzz_support.h"
#include "work_directory.h"

namespace {

namespace fs = std::filesystem;
using qmfuzz::Require;
using qmfuzz::WorkDirectory;

// Bitmaps beyond this many pixels are not drawn: they cost time and prove
// nothing a smaller one does not.
constexpr int64_t kMostPixels = int64_t{1} << 22;
const std::string kOldContents = "the file as it was before the call\n";

std::string ReadFile(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path &path, const std::string &bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

uint32_t Get16(const std::string &b, size_t at) {
    return static_cast<uint8_t>(b[at]) | static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1]))
                                             << 8;
}
uint32_t Get32(const std::string &b, size_t at) { return Get16(b, at) | Get16(b, at + 2) << 16; }
int32_t Signed16(uint32_t v) { return static_cast<int16_t>(static_cast<uint16_t>(v)); }

// Windows' MulDiv: rounded to nearest, halves away from zero; -1 when the
// divisor is 0 or the result does not fit.
int32_t MulDiv(int32_t a, int32_t b, int32_t c) {
    if (c == 0) return -1;
    const int64_t product = int64_t{a} * b;
    const int64_t half = c / 2;
    const int64_t q = ((product >= 0) == (c > 0) ? product + half : product - half) / c;
    return q > 2147483647 || q < -2147483647 ? -1 : static_cast<int32_t>(q);
}

// A placeable metafile: its header, the metafile header's sizes, and records
// that end exactly where the file ends, the last one the end record.
void CheckMetafile(const std::string &b, int32_t w, int32_t h, int32_t resolution,
                   const std::string &what) {
    Require(b.size() >= 22 + 18, "file-complete",
            "metafile of " + std::to_string(b.size()) + " bytes; " + what);
    uint32_t checksum = 0;
    for (size_t i = 0; i < 20; i += 2) checksum ^= Get16(b, i);
    Require(Get32(b, 0) == 0x9AC6CDD7u && Get16(b, 20) == checksum, "file-complete",
            "placeable header key or checksum; " + what);
    Require(Get16(b, 6) == 0 && Get16(b, 8) == 0 && Signed16(Get16(b, 10)) == w &&
                Signed16(Get16(b, 12)) == h && Get16(b, 14) == static_cast<uint32_t>(resolution),
            "header-true",
            "bounding box " + std::to_string(Signed16(Get16(b, 10))) + " x " +
                std::to_string(Signed16(Get16(b, 12))) + " at " + std::to_string(Get16(b, 14)) +
                " units per inch for " + std::to_string(w) + " x " + std::to_string(h) + " at " +
                std::to_string(resolution) + "; " + what);
    const size_t start = 22;
    const uint32_t words = Get32(b, start + 6);
    const uint32_t largest = Get32(b, start + 12);
    Require(Get16(b, start + 2) == 9 && uint64_t{words} * 2 == b.size() - start, "file-complete",
            "metafile of " + std::to_string(words) + " words in " +
                std::to_string(b.size() - start) + " bytes; " + what);
    size_t at = start + 18;
    bool ended = false;
    while (!ended && at + 6 <= b.size()) {
        const uint32_t size = Get32(b, at);
        const uint32_t function = Get16(b, at + 4);
        Require(
            size >= 3 && size <= largest && uint64_t{size} * 2 <= b.size() - at, "file-complete",
            "record of " + std::to_string(size) + " words at " + std::to_string(at) + "; " + what);
        // The window extent is stored as height, width.
        if (function == 0x020C && size >= 5)
            Require(Signed16(Get16(b, at + 6)) == h && Signed16(Get16(b, at + 8)) == w,
                    "header-true", "window extent of the metafile; " + what);
        ended = function == 0 && size == 3;
        at += size * 2;
    }
    Require(ended && at == b.size(), "file-complete", "metafile without its end record; " + what);
}

void CheckBitmap(const std::string &b, int32_t w, int32_t h, int32_t resolution,
                 const std::string &what) {
    Require(b.size() >= 62 && b[0] == 'B' && b[1] == 'M', "file-complete",
            "bitmap of " + std::to_string(b.size()) + " bytes; " + what);
    const uint64_t stride = (static_cast<uint64_t>(w) + 31) / 32 * 4;
    const uint64_t image = stride * static_cast<uint64_t>(h);
    Require(Get32(b, 2) == b.size() && b.size() == 62 + image && Get32(b, 10) == 62,
            "file-complete",
            "bitmap of " + std::to_string(b.size()) + " bytes says " + std::to_string(Get32(b, 2)) +
                "; " + what);
    const int32_t perMetre = MulDiv(resolution, 10000, 254);
    Require(Get32(b, 14) == 40 && static_cast<int32_t>(Get32(b, 18)) == w &&
                static_cast<int32_t>(Get32(b, 22)) == h && Get16(b, 26) == 1 && Get16(b, 28) == 1 &&
                Get32(b, 30) == 0 && Get32(b, 34) == image &&
                static_cast<int32_t>(Get32(b, 38)) == perMetre &&
                static_cast<int32_t>(Get32(b, 42)) == perMetre && Get32(b, 46) == 2 &&
                Get32(b, 50) == 2 && Get32(b, 54) == 0 && Get32(b, 58) == 0x00FFFFFFu,
            "header-true", "bitmap information header; " + what);
}

enum class Target { kExisting, kNew, kMissingDirectory, kDirectory, kNull, kCount };

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const WorkDirectory work;
    qmfuzz::FuzzInput in(data, size);
    const bool bitmap = (in.Read<uint8_t>() & 1) != 0;
    const auto target = static_cast<Target>(in.Read<uint8_t>() % static_cast<int>(Target::kCount));
    const auto cx = in.Read<int32_t>();
    const auto cy = in.Read<int32_t>();
    const auto resolution = in.Read<int32_t>();
    qmfuzz::DrawFields fields;
    qmfuzz::VisitDrawFields(in, fields);
    // Any other size only adds a warning on the standard error.
    fields.params.dwStructSize = (fields.params.dwStructSize & 1) != 0 ? BAR_PARAMS_SIZE : 0;
    // Known fault: the font code overflows for heights near the limits of
    // 32 bits; UndefinedBehaviorSanitizer ends the run there, not Require.
    if (qmfuzz::IsTolerated("font-height")) fields.font.lfHeight %= int32_t{1} << 24;
    size_t length = 0;
    const std::unique_ptr<char[]> text = in.RestAsText(300, &length);
    qmfuzz::Connect(fields, text.get());

    const int32_t w = MulDiv(cx, resolution, 2540);
    const int32_t h = MulDiv(cy, resolution, 2540);
    if (bitmap && w > 0 && h > 0 && int64_t{w} * h > kMostPixels) return 0;

    work.Empty();
    const fs::path file = work.path / (bitmap ? "symbol.bmp" : "symbol.wmf");
    fs::path path = file;
    if (target == Target::kExisting) WriteFile(file, kOldContents);
    if (target == Target::kMissingDirectory) path = work.path / "missing" / "symbol";
    if (target == Target::kDirectory) fs::create_directory(file);
    const std::string pathText = path.string();
    const char *lpszFile = target == Target::kNull ? nullptr : pathText.c_str();

    const std::string what =
        std::string(bitmap ? "BarToBmp" : "BarToWmf") + " " + std::to_string(cx) + " x " +
        std::to_string(cy) + " at " + std::to_string(resolution) + ", target kind " +
        std::to_string(static_cast<int>(target)) + ", mask " +
        std::to_string(fields.params.dwTypeMask) + ", text of " + std::to_string(length) + " bytes";
    const int result = bitmap ? BarToBmp(lpszFile, cx, cy, resolution, &fields.params)
                              : BarToWmf(lpszFile, cx, cy, resolution, &fields.params);

    Require(result == BAR_OK || result == BAR_ERR_DRAW || result == BAR_ERR_FILE ||
                result == BAR_ERR_RESOURCE,
            "result", "result " + std::to_string(result) + "; " + what);
    const bool writable = target == Target::kExisting || target == Target::kNew;
    Require(result != BAR_OK || writable, "result", "success without a file; " + what);
    Require(result != BAR_OK ||
                BarCodeType(text.get(), fields.params.dwTypeMask, fields.params.bAddCheck) != 0,
            "accepted", "a file although no allowed symbology accepts the text; " + what);

    // Nothing in the directory but the target, if that.
    const std::vector<std::string> names = work.Names();
    const bool leavesTarget =
        result == BAR_OK || target == Target::kExisting || target == Target::kDirectory;
    const std::string left = names.empty() ? std::string("nothing") : names.front();
    Require(names.size() == (leavesTarget ? 1u : 0u) &&
                (names.empty() || names.front() == file.filename().string()),
            "no-stray-file",
            std::to_string(names.size()) + " entries left, the first " + left + "; " + what);
    if (target == Target::kDirectory)
        Require(fs::is_directory(file) && fs::is_empty(file), "untouched",
                "the directory in the target's place changed; " + what);
    if (result != BAR_OK) {
        if (target == Target::kExisting)
            Require(ReadFile(file) == kOldContents, "untouched",
                    "a failed call changed the existing file; " + what);
        return 0;
    }
    const std::string bytes = ReadFile(file);
    if (bitmap) {
        CheckBitmap(bytes, w, h, resolution, what);
    } else {
        CheckMetafile(bytes, w, h, resolution, what);
    }
    return 0;
}
