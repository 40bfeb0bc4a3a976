// BarToPictureMemory and BarToPicture with any parameter block, picture
// options, face name and text: either a refusal with nothing handed out, or
// a well-formed PNG, SVG, EPS, PDF, BMP or WMF, the file byte for byte the
// memory block.
#include <unistd.h>
#include <zlib.h>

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

// Face names beside the ordinary ones: markup and PostScript that a name
// must not smuggle into the file.
constexpr const char *kPictureFaces[] = {
    nullptr, "Liberation Sans", "", "\"/><script>x</script>", ") show quit (", "a\\b'c\n(d",
};

uint32_t Be32(const std::string &b, size_t at) {
    return uint32_t{static_cast<uint8_t>(b[at])} << 24 |
           uint32_t{static_cast<uint8_t>(b[at + 1])} << 16 |
           uint32_t{static_cast<uint8_t>(b[at + 2])} << 8 | static_cast<uint8_t>(b[at + 3]);
}

bool EndsWith(const std::string &s, const std::string &end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// Chunks whole with true CRCs, IHDR first and IEND last, the image data
// inflating to exactly the rows IHDR promises.
void CheckPng(const std::string &b, const std::string &what) {
    Require(b.size() > 8 && b.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0, "png", "signature; " + what);
    size_t at = 8;
    std::string types, idat;
    uint32_t width = 0, height = 0;
    while (at + 12 <= b.size()) {
        const uint32_t length = Be32(b, at);
        Require(length <= b.size() - at - 12, "png", "chunk past the end; " + what);
        const auto *typed = reinterpret_cast<const Bytef *>(b.data() + at + 4);
        Require(crc32(0, typed, length + 4) == Be32(b, at + 8 + length), "png", "CRC; " + what);
        const std::string type = b.substr(at + 4, 4);
        types += type + " ";
        if (type == "IHDR") width = Be32(b, at + 8), height = Be32(b, at + 12);
        if (type == "IDAT") idat += b.substr(at + 8, length);
        at += 12 + length;
    }
    Require(at == b.size() && types.rfind("IHDR ", 0) == 0 && EndsWith(types, "IEND "), "png",
            "chunks " + types + "; " + what);
    Require(width >= 1 && height >= 1 && width <= 32767 && height <= 32767, "png",
            std::to_string(width) + " x " + std::to_string(height) + "; " + what);
    const size_t rows = (size_t{width} + 7) / 8 + 1;
    std::vector<Bytef> raw(rows * height + 1);
    uLongf size = static_cast<uLongf>(raw.size());
    Require(uncompress(raw.data(), &size, reinterpret_cast<const Bytef *>(idat.data()),
                       static_cast<uLong>(idat.size())) == Z_OK &&
                size == rows * height,
            "png", "image data of the wrong size; " + what);
}

// Only the elements the writer makes, every attribute value closed and
// free of markup, no control characters but line ends.
void CheckSvg(const std::string &b, const std::string &what) {
    Require(b.rfind("<?xml", 0) == 0 && EndsWith(b, "</svg>\n"), "svg", "frame; " + what);
    static const char *kTags[] = {"<?xml ",   "<svg ",   "<rect ",  "<path ", "<title>",
                                  "</title>", "</path>", "<g ",     "<g>",    "<use ",
                                  "</use>",   "<text ",  "</text>", "</g>",   "</svg>"};
    bool inQuote = false, inTag = false;
    for (size_t i = 0; i < b.size(); ++i) {
        const char c = b[i];
        Require(static_cast<unsigned char>(c) >= 0x20 || c == '\n', "svg",
                "control character at " + std::to_string(i) + "; " + what);
        if (inQuote) {
            Require(c != '<' && c != '>', "svg", "markup in a value; " + what);
            if (c == '"') inQuote = false;
        } else if (c == '<') {
            Require(!inTag, "svg", "markup inside a tag; " + what);
            bool known = false;
            for (const char *tag : kTags) known = known || b.compare(i, strlen(tag), tag) == 0;
            Require(known, "svg", "unknown element at " + std::to_string(i) + "; " + what);
            inTag = true;
        } else if (inTag && c == '"') {
            inQuote = true;
        } else if (c == '>') {
            inTag = false;
        }
    }
    Require(!inQuote && !inTag, "svg", "unclosed tag; " + what);
}

// Every string literal closed on its own line, the file framed.
void CheckEps(const std::string &b, const std::string &what) {
    Require(b.rfind("%!PS-Adobe-3.0 EPSF-3.0\n", 0) == 0 && EndsWith(b, "showpage\n%%EOF\n"), "eps",
            "frame; " + what);
    int depth = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const char c = b[i];
        if (depth > 0 && c == '\\') {
            ++i;
            continue;
        }
        if (c == '(') ++depth;
        if (c == ')') --depth;
        Require(depth == 0 || depth == 1, "eps",
                "nested literal at " + std::to_string(i) + "; " + what);
        if (c == '\n') Require(depth == 0, "eps", "literal across a line; " + what);
    }
}

// The file framed, and its cross-reference table pointing at each of its
// objects in turn.
void CheckPdf(const std::string &b, const std::string &what) {
    Require(b.rfind("%PDF-1.", 0) == 0 && EndsWith(b, "%%EOF\n"), "pdf", "frame; " + what);
    const size_t start = b.rfind("startxref\n");
    Require(start != std::string::npos, "pdf", "no startxref; " + what);
    const size_t xref = std::strtoul(b.c_str() + start + 10, nullptr, 10);
    Require(xref < b.size() && b.compare(xref, 7, "xref\n0 ") == 0, "pdf", "xref; " + what);
    const size_t count = std::strtoul(b.c_str() + xref + 7, nullptr, 10);
    const size_t entries = b.find('\n', xref + 7) + 1 + 20;  // after the free entry
    for (size_t n = 1; n < count; ++n) {
        const size_t entry = entries + 20 * (n - 1);
        Require(entry + 20 <= b.size(), "pdf", "short xref; " + what);
        const size_t offset = std::strtoul(b.c_str() + entry, nullptr, 10);
        const std::string header = std::to_string(n) + " 0 obj\n";
        Require(offset < b.size() && b.compare(offset, header.size(), header) == 0, "pdf",
                "object " + std::to_string(n) + " misplaced; " + what);
    }
}

uint32_t Le(const std::string &b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | static_cast<uint8_t>(b[at + static_cast<size_t>(i)]);
    return v;
}

// A bitmap file as long as it says, its rows all there for its size and
// depth.
void CheckBmp(const std::string &b, const std::string &what) {
    Require(b.size() > 54 && b.compare(0, 2, "BM") == 0 && Le(b, 2, 4) == b.size() &&
                Le(b, 14, 4) == 40,
            "bmp", "headers; " + what);
    const uint64_t width = Le(b, 18, 4), height = Le(b, 22, 4), bits = Le(b, 28, 2);
    Require(width > 0 && height > 0 && (bits == 1 || bits == 32), "bmp", "size; " + what);
    const uint64_t stride = bits == 1 ? (width + 31) / 32 * 4 : width * 4;
    Require(Le(b, 10, 4) + stride * height == b.size() && Le(b, 34, 4) == stride * height, "bmp",
            "rows; " + what);
}

// A placeable metafile with its checksum, its records whole up to the
// end-of-file record, as long as its header says.
void CheckWmf(const std::string &b, const std::string &what) {
    Require(b.size() >= 22 + 18 + 6 && Le(b, 0, 4) == 0x9AC6CDD7u, "wmf", "key; " + what);
    uint32_t sum = 0;
    for (size_t i = 0; i < 10; ++i) sum ^= Le(b, 2 * i, 2);
    Require(sum == Le(b, 20, 2) && Le(b, 22 + 6, 4) * 2 == b.size() - 22, "wmf",
            "checksum or size; " + what);
    size_t at = 22 + 18;
    uint32_t function = 1;
    while (at + 6 <= b.size() && function != 0) {
        const uint32_t words = Le(b, at, 4);
        function = Le(b, at + 4, 2);
        Require(words >= 3 && words <= (b.size() - at) / 2, "wmf", "record past the end; " + what);
        at += 2 * size_t{words};
    }
    Require(function == 0 && at == b.size(), "wmf", "no end-of-file record last; " + what);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const WorkDirectory work;
    qmfuzz::FuzzInput in(data, size);
    BarPictureOptions o;
    BarPictureDefaults(&o);
    // 0: not a format, unless the byte's third bit makes it PDF; that bit
    // makes PNG BMP and SVG WMF.
    const uint8_t format = in.Read<uint8_t>();
    const bool other = (format & 4) != 0;
    o.dwFormat = format % 4 == 0   ? (other ? BAR_PICTURE_PDF : 0)
                 : format % 4 == 1 ? (other ? BAR_PICTURE_BMP : BAR_PICTURE_PNG)
                 : format % 4 == 2 ? (other ? BAR_PICTURE_WMF : BAR_PICTURE_SVG)
                                   : BAR_PICTURE_EPS;
    // Its high bits: exact vector sizes, CMYK inks, a bar reduction of 0 to
    // 140 micrometres (or pixels).
    o.dwFlags =
        ((format & 8) != 0 ? BAR_PICTURE_EXACT : 0u) | ((format & 16) != 0 ? BAR_PICTURE_CMYK : 0u);
    o.nBarReduction = (format >> 5) * 20;
    const bool toFile = (in.Read<uint8_t>() & 1) != 0;
    // Bounded so that a case costs milliseconds; the limits themselves have
    // their unit tests.
    o.nResolution = in.Read<int16_t>() % 1201;
    o.nModuleWidth = in.Read<int16_t>();
    o.nHeight = in.Read<int16_t>();
    o.cxSize = in.Read<int16_t>();
    o.cySize = in.Read<int16_t>();
    o.nQuietLeft = in.Read<int16_t>();
    o.nQuietRight = in.Read<int16_t>();
    o.nTextHeight = in.Read<int16_t>();
    o.dwForeground = in.Read<uint32_t>();
    o.dwBackground = in.Read<uint32_t>();
    o.dwForegroundCmyk = o.dwForeground ^ 0xFF000000u;
    o.dwBackgroundCmyk = o.dwBackground ^ 0xFFFFFFFFu;
    o.bMonochrome = in.Read<uint8_t>() & 1;
    o.lpszFace =
        kPictureFaces[in.Read<uint8_t>() % (sizeof kPictureFaces / sizeof kPictureFaces[0])];
    qmfuzz::DrawFields fields;
    qmfuzz::VisitDrawFields(in, fields);
    fields.params.dwStructSize = BAR_PARAMS_SIZE;
    size_t length = 0;
    const std::unique_ptr<char[]> text = in.RestAsText(300, &length);
    qmfuzz::Connect(fields, text.get());

    const std::string what = "format " + std::to_string(o.dwFormat) + " at " +
                             std::to_string(o.nResolution) + ", mask " +
                             std::to_string(fields.params.dwTypeMask) + ", text of " +
                             std::to_string(length) + " bytes";
    void *block = &fields;
    size_t blockSize = 1;
    const int result = BarToPictureMemory(&block, &blockSize, &o, &fields.params);
    Require(result == BAR_OK || result == BAR_ERR_DRAW || result == BAR_ERR_RESOURCE ||
                result == BAR_ERR_OPTIONS || result == BAR_ERR_FONT,
            "result", "result " + std::to_string(result) + "; " + what);
    // The sentence on why comes from the very check the picture makes.
    const int why = BarPictureWhyRefused(&o, &fields.params, nullptr, 0);
    Require(why < 0 || (why > 0) == (result == BAR_ERR_OPTIONS), "why-refused",
            "BarPictureWhyRefused gave " + std::to_string(why) + " for result " +
                std::to_string(result) + "; " + what);
    if (result != BAR_OK) {
        Require(block == nullptr && blockSize == 0, "nothing-handed-out", what);
    } else {
        Require(BarCodeType(text.get(), fields.params.dwTypeMask, fields.params.bAddCheck) != 0,
                "accepted", "a picture although no allowed symbology accepts the text; " + what);
    }
    const std::string bytes =
        result == BAR_OK ? std::string(static_cast<const char *>(block), blockSize) : "";
    BarFreeMemory(result == BAR_OK ? block : nullptr);
    if (result == BAR_OK) {
        if (o.dwFormat == BAR_PICTURE_PNG) CheckPng(bytes, what);
        if (o.dwFormat == BAR_PICTURE_SVG) CheckSvg(bytes, what);
        if (o.dwFormat == BAR_PICTURE_EPS) CheckEps(bytes, what);
        if (o.dwFormat == BAR_PICTURE_PDF) CheckPdf(bytes, what);
        if (o.dwFormat == BAR_PICTURE_BMP) CheckBmp(bytes, what);
        if (o.dwFormat == BAR_PICTURE_WMF) CheckWmf(bytes, what);
    }
    if (toFile) {
        const fs::path file = work.path / "picture";
        std::error_code ignored;
        fs::remove(file, ignored);
        const int written = BarToPicture(file.string().c_str(), &o, &fields.params);
        Require(written == result, "same-result",
                std::to_string(written) + " to a file, " + std::to_string(result) + " to memory; " +
                    what);
        std::ifstream read(file, std::ios::binary);
        const std::string onDisk{std::istreambuf_iterator<char>(read),
                                 std::istreambuf_iterator<char>()};
        Require(written != BAR_OK || onDisk == bytes, "same-bytes", what);
        Require(written == BAR_OK || !fs::exists(file), "no-stray-file", what);
    }
    return 0;
}
