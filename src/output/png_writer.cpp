// PNG: the one-bit raster in a container of our own over zlib, the same
// on every platform: a two-colour palette (with the colours' opacities
// when either is translucent; a transparent ground is stored as
// transparent white), or one-bit grey for a monochrome picture; every row
// Up-filtered, which leaves the repeated rows of a symbol as zeros; the
// resolution in pHYs.
#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "output/writers.h"
#include "quillmark.h"

namespace qmoutput {

namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint8_t kColourGrey = 0;
constexpr uint8_t kColourPalette = 3;
constexpr uint8_t kFilterUp = 2;
// Level 1: the rows are runs of equal bytes, which the fastest level
// finds as well as any. A 4 KiB window and small hash tables: Up-filtered
// rows repeat at once or not at all, and the tables zlib clears for every
// stream would cost more than the picture.
constexpr int kCompression = 1;
constexpr int kWindowBits = 12;
constexpr int kMemoryLevel = 4;

void Put32(uint32_t v, std::string &out) {
    out += static_cast<char>(v >> 24);
    out += static_cast<char>(v >> 16);
    out += static_cast<char>(v >> 8);
    out += static_cast<char>(v);
}

// A chunk of the given type, its data already appended behind the length
// and type from `start` on.
size_t BeginChunk(const char *type, std::string &out) {
    const size_t start = out.size();
    Put32(0, out);
    out.append(type, 4);
    return start;
}

void EndChunk(size_t start, std::string &out) {
    const size_t length = out.size() - start - 8;
    for (int i = 0; i < 4; ++i)
        out[start + static_cast<size_t>(i)] = static_cast<char>(length >> (24 - 8 * i));
    const auto *typed = reinterpret_cast<const Bytef *>(out.data() + start + 4);
    Put32(static_cast<uint32_t>(crc32(0, typed, static_cast<uInt>(length + 4))), out);
}

// 1 where the pixel shows white in a monochrome picture.
struct Levels {
    bool ink, paper;
};

Levels MonochromeLevels(const Picture &p) {
    // A transparent ground is white, and transparent.
    return {p.foreground.Light(), p.background.alpha == 0 || p.background.Light()};
}

// zlib's deflate state (some 30 KB), ended on every way out, a growing
// string's std::bad_alloc among them.
struct Deflater {
    z_stream stream{};
    bool begun = false;

    Deflater() = default;
    Deflater(const Deflater &) = delete;
    Deflater &operator=(const Deflater &) = delete;
    ~Deflater() {
        if (begun) deflateEnd(&stream);
    }
    bool Begin() {
        begun = deflateInit2(&stream, kCompression, Z_DEFLATED, kWindowBits, kMemoryLevel,
                             Z_DEFAULT_STRATEGY) == Z_OK;
        return begun;
    }
};

// The rows Up-filtered and deflated in one go into one IDAT chunk. Bits
// stand for palette entries (0 the foreground, 1 the ground) or, when
// `invert`, their complement; a `constant` picture is all `value`.
int AppendImage(const Bilevel &raster, bool invert, bool constant, bool value, std::string &out) {
    const size_t rowBytes = (static_cast<size_t>(raster.width) + 7) / 8;
    const auto tailMask =
        static_cast<uint8_t>(raster.width % 8 == 0 ? 0xFF : 0xFF << (8 - raster.width % 8));
    const uint8_t flip = invert ? 0xFF : 0x00;
    const size_t height = static_cast<size_t>(raster.height);
    std::string filtered(height * (rowBytes + 1), '\0');
    std::vector<uint8_t> rows(2 * rowBytes, 0);
    uint8_t *previous = rows.data(), *row = rows.data() + rowBytes;
    const std::vector<uint8_t> level(rowBytes, value ? 0xFF : 0x00);
    for (size_t y = 0; y < height; ++y) {
        const uint8_t *bits =
            constant ? level.data()
                     : reinterpret_cast<const uint8_t *>(raster.rows.data() + y * raster.stride);
        for (size_t i = 0; i < rowBytes; ++i) row[i] = static_cast<uint8_t>(bits[i] ^ flip);
        row[rowBytes - 1] &= tailMask;
        auto *line = reinterpret_cast<uint8_t *>(filtered.data() + y * (rowBytes + 1));
        line[0] = kFilterUp;
        for (size_t i = 0; i < rowBytes; ++i)
            line[i + 1] = static_cast<uint8_t>(row[i] - previous[i]);
        std::swap(previous, row);
    }
    Deflater deflater;
    z_stream &z = deflater.stream;
    if (!deflater.Begin()) return BAR_ERR_RESOURCE;
    const size_t start = BeginChunk("IDAT", out);
    const size_t at = out.size();
    const uLong bound = deflateBound(&z, static_cast<uLong>(filtered.size()));
    out.resize(at + bound);
    z.next_in = reinterpret_cast<Bytef *>(filtered.data());
    z.avail_in = static_cast<uInt>(filtered.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data() + at);
    z.avail_out = static_cast<uInt>(bound);
    const int status = deflate(&z, Z_FINISH);
    out.resize(at + (bound - z.avail_out));
    if (status != Z_STREAM_END) return BAR_ERR_RESOURCE;
    EndChunk(start, out);
    return BAR_OK;
}

}  // namespace

int WritePng(const Picture &picture, const Bilevel &raster, std::string &out) {
    // The row bytes and the filter byte of one row go through zlib's
    // 32-bit counts.
    if (raster.width < 1 || raster.height < 1 ||
        raster.stride * 8 < static_cast<size_t>(raster.width) ||
        raster.rows.size() < raster.stride * static_cast<size_t>(raster.height) ||
        raster.stride >= std::numeric_limits<uInt>::max() / 2)
        return BAR_ERR_RESOURCE;
    out.append(reinterpret_cast<const char *>(kSignature), sizeof kSignature);
    const bool mono = picture.monochrome;
    size_t start = BeginChunk("IHDR", out);
    Put32(static_cast<uint32_t>(raster.width), out);
    Put32(static_cast<uint32_t>(raster.height), out);
    out += static_cast<char>(1);  // bit depth
    out += static_cast<char>(mono ? kColourGrey : kColourPalette);
    out.append(3, '\0');  // deflate, adaptive filtering, no interlace
    EndChunk(start, out);

    start = BeginChunk("pHYs", out);
    const auto perMetre = static_cast<uint32_t>(std::lround(picture.resolution / 0.0254));
    Put32(perMetre, out);
    Put32(perMetre, out);
    out += static_cast<char>(1);  // per metre
    EndChunk(start, out);

    bool invert = false, constant = false, value = false;
    if (mono) {
        const Levels levels = MonochromeLevels(picture);
        if (levels.ink == levels.paper)
            constant = true, value = levels.ink;
        else
            invert = levels.ink;
        if (picture.background.alpha == 0) {
            start = BeginChunk("tRNS", out);
            out += '\0';
            out += static_cast<char>(1);  // white is the transparent grey
            EndChunk(start, out);
        }
    } else {
        Colour ground = picture.background;
        if (ground.alpha == 0) ground = Colour{255, 255, 255, 0};
        start = BeginChunk("PLTE", out);
        for (const Colour &c : {picture.foreground, ground}) {
            out += static_cast<char>(c.r);
            out += static_cast<char>(c.g);
            out += static_cast<char>(c.b);
        }
        EndChunk(start, out);
        if (!picture.foreground.Opaque() || !ground.Opaque()) {
            start = BeginChunk("tRNS", out);
            out += static_cast<char>(picture.foreground.alpha);
            out += static_cast<char>(ground.alpha);
            EndChunk(start, out);
        }
    }
    const int result = AppendImage(raster, invert, constant, value, out);
    if (result != BAR_OK) return result;
    EndChunk(BeginChunk("IEND", out), out);
    return BAR_OK;
}

}  // namespace qmoutput
