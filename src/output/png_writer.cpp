// PNG: the one-bit raster in a container of our own over zlib, the same
// on every platform: a two-colour palette (with the colours' opacities
// when either is translucent; a transparent ground is stored as
// transparent white), or one-bit grey for a monochrome picture; every row
// Up-filtered, which leaves the repeated rows of a symbol as zeros; the
// resolution in pHYs.
#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "output/writers.h"
#include "quillmark.h"

namespace qmoutput {

namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint8_t kColourGrey = 0;
constexpr uint8_t kColourPalette = 3;
constexpr uint8_t kFilterUp = 2;
// Level 1: the rows are runs of equal bytes, which the fastest level
// finds as well as any.
constexpr int kCompression = 1;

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

// The rows Up-filtered, deflated into IDAT chunks. Bits stand for palette
// entries (0 the foreground, 1 the ground) or, when `invert`, their
// complement.
int AppendImage(const Bilevel &raster, bool invert, bool constant, bool value, std::string &out) {
    const size_t rowBytes = (static_cast<size_t>(raster.width) + 7) / 8;
    const auto tailMask =
        static_cast<uint8_t>(raster.width % 8 == 0 ? 0xFF : 0xFF << (8 - raster.width % 8));
    z_stream z{};
    if (deflateInit(&z, kCompression) != Z_OK) return BAR_ERR_RESOURCE;
    std::string filtered(rowBytes + 1, '\0');
    std::string previous(rowBytes, '\0');
    std::string row(rowBytes, '\0');
    unsigned char chunk[1 << 15];
    size_t start = BeginChunk("IDAT", out);
    int status = Z_OK;
    for (int y = 0; y <= raster.height && status != Z_STREAM_END; ++y) {
        const bool last = y == raster.height;
        if (!last) {
            const char *bits = raster.rows.data() + static_cast<size_t>(y) * raster.stride;
            for (size_t i = 0; i < rowBytes; ++i) {
                uint8_t b = static_cast<uint8_t>(bits[i]);
                if (constant) b = value ? 0xFF : 0x00;
                if (invert) b = static_cast<uint8_t>(~b);
                if (i + 1 == rowBytes) b &= tailMask;
                row[i] = static_cast<char>(b);
            }
            filtered[0] = static_cast<char>(kFilterUp);
            for (size_t i = 0; i < rowBytes; ++i)
                filtered[i + 1] = static_cast<char>(row[i] - previous[i]);
            previous.swap(row);
            z.next_in = reinterpret_cast<Bytef *>(filtered.data());
            z.avail_in = static_cast<uInt>(filtered.size());
        }
        do {
            z.next_out = chunk;
            z.avail_out = sizeof chunk;
            status = deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            if (status == Z_STREAM_ERROR) {
                deflateEnd(&z);
                return BAR_ERR_RESOURCE;
            }
            out.append(reinterpret_cast<const char *>(chunk), sizeof chunk - z.avail_out);
        } while (z.avail_out == 0 || (last && status != Z_STREAM_END));
    }
    deflateEnd(&z);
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
