// BMP: the one-bit raster as a Windows bitmap file with a 40-byte
// information header, its rows bottom-up and the resolution in pixels per
// metre: one bit per pixel with a two-colour table while both colours are
// opaque (black and white by lightness for a monochrome picture), else 32
// bits per pixel with each colour's opacity in the fourth byte.
#include <cstdint>
#include <limits>

#include "output/writers.h"
#include "quillmark.h"

namespace qmoutput {

namespace {

constexpr uint32_t kFileHeaderBytes = 14;
constexpr uint32_t kInfoHeaderBytes = 40;
constexpr uint32_t kUncompressed = 0;

void Put16(uint32_t v, std::string &out) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

void Put32(uint32_t v, std::string &out) {
    Put16(v & 0xFFFF, out);
    Put16(v >> 16, out);
}

// A colour table entry or a pixel: blue, green, red, then the opacity (0
// in a table).
void PutColour(const Colour &c, uint8_t fourth, std::string &out) {
    out += static_cast<char>(c.b);
    out += static_cast<char>(c.g);
    out += static_cast<char>(c.r);
    out += static_cast<char>(fourth);
}

constexpr Colour kBlack{0, 0, 0, 255};
constexpr Colour kWhite{255, 255, 255, 255};

}  // namespace

int WriteBmp(const Picture &picture, const Bilevel &raster, std::string &out) {
    if (raster.width < 1 || raster.height < 1 ||
        raster.stride * 8 < static_cast<size_t>(raster.width) ||
        raster.rows.size() < raster.stride * static_cast<size_t>(raster.height))
        return BAR_ERR_RESOURCE;
    // A transparent ground is transparent white, as in PNG.
    Colour ground = picture.background;
    if (ground.alpha == 0) ground = Colour{255, 255, 255, 0};
    const Colour &ink = picture.foreground;
    const bool mono = picture.monochrome;
    const bool bilevel = mono || (ink.Opaque() && ground.Opaque());
    const auto width = static_cast<uint64_t>(raster.width);
    const auto height = static_cast<uint64_t>(raster.height);
    const uint64_t stride = bilevel ? (width + 31) / 32 * 4 : width * 4;
    const uint32_t table = bilevel ? 2 : 0;
    const uint64_t offset = kFileHeaderBytes + kInfoHeaderBytes + 4 * table;
    const uint64_t image = stride * height;
    if (offset + image > std::numeric_limits<uint32_t>::max()) return BAR_ERR_RESOURCE;
    out.reserve(out.size() + static_cast<size_t>(offset + image));

    out += "BM";
    Put32(static_cast<uint32_t>(offset + image), out);
    Put32(0, out);  // reserved
    Put32(static_cast<uint32_t>(offset), out);
    Put32(kInfoHeaderBytes, out);
    Put32(static_cast<uint32_t>(width), out);
    Put32(static_cast<uint32_t>(height), out);  // positive: the bottom row first
    Put16(1, out);                              // planes
    Put16(bilevel ? 1 : 32, out);
    Put32(kUncompressed, out);
    Put32(static_cast<uint32_t>(image), out);
    // Rounded to nearest, as MulDiv(resolution, 10000, 254).
    const auto perMetre =
        static_cast<uint32_t>((static_cast<uint64_t>(picture.resolution) * 10000 + 127) / 254);
    Put32(perMetre, out);
    Put32(perMetre, out);
    Put32(table, out);  // colours used
    Put32(table, out);  // and important

    if (bilevel) {
        // The raster's 0 is the ink, its 1 the ground: a table of the two
        // keeps its rows as they are; a monochrome one is black and white,
        // the bits flipped where the ink is the light one.
        uint8_t flip = 0;
        bool constant = false, white = false;
        if (mono) {
            PutColour(kBlack, 0, out);
            PutColour(kWhite, 0, out);
            const bool inkWhite = ink.Light(), groundWhite = ground.Light();
            if (inkWhite == groundWhite)
                constant = true, white = inkWhite;
            else if (inkWhite)
                flip = 0xFF;
        } else {
            PutColour(ink, 0, out);
            PutColour(ground, 0, out);
        }
        const size_t used = static_cast<size_t>((width + 7) / 8);
        const auto tail = static_cast<uint8_t>(width % 8 == 0 ? 0xFF : 0xFF << (8 - width % 8));
        const size_t at = out.size();
        out.resize(at + static_cast<size_t>(image), '\0');
        auto *bits = reinterpret_cast<uint8_t *>(out.data() + at);
        for (uint64_t y = 0; y < height; ++y) {
            const auto *row = reinterpret_cast<const uint8_t *>(raster.rows.data()) +
                              (height - 1 - y) * raster.stride;
            uint8_t *line = bits + y * stride;
            for (size_t i = 0; i < used; ++i)
                line[i] = constant ? (white ? 0xFF : 0x00) : static_cast<uint8_t>(row[i] ^ flip);
            line[used - 1] &= tail;
        }
        return BAR_OK;
    }
    const size_t at = out.size();
    out.resize(at + static_cast<size_t>(image), '\0');
    auto *pixels = reinterpret_cast<uint8_t *>(out.data() + at);
    const uint8_t inkBgra[4] = {ink.b, ink.g, ink.r, ink.alpha};
    const uint8_t groundBgra[4] = {ground.b, ground.g, ground.r, ground.alpha};
    for (uint64_t y = 0; y < height; ++y) {
        const auto *row = reinterpret_cast<const uint8_t *>(raster.rows.data()) +
                          (height - 1 - y) * raster.stride;
        uint8_t *line = pixels + y * stride;
        for (uint64_t x = 0; x < width; ++x) {
            const bool isGround = (row[x / 8] >> (7 - x % 8) & 1) != 0;
            const uint8_t *c = isGround ? groundBgra : inkBgra;
            for (int i = 0; i < 4; ++i) line[4 * x + static_cast<uint64_t>(i)] = c[i];
        }
    }
    return BAR_OK;
}

}  // namespace qmoutput
