// The tests' PNG reader, over zlib.
#include "support/png_file.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace qmtest {

namespace {

// Reads a big-endian number without a bounds check: the caller must make sure four bytes are
// there.
uint32_t Be32(const uint8_t *p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

// Works on a copy, so the result keeps whatever was parsed before the failure, such as the chunk
// names and the size.
PngFile Fail(PngFile png, const std::string &why) {
    png.valid = false;
    png.error = why;
    return png;
}

// Samples per pixel for a PNG colour type. A palette image (3) has one, the index; 0 marks a type
// the reader refuses.
int Channels(int colourType) {
    switch (colourType) {
        case 0: return 1;
        case 2: return 3;
        case 3: return 1;
        case 4: return 2;
        case 6: return 4;
        default: return 0;
    }
}

// Picks whichever of left (a), above (b) and upper left (c) lies nearest to a + b - c; ties go to
// a, then b. For 10, 20 and 15 the estimate is 15, so c wins.
uint8_t Paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
    return static_cast<uint8_t>(pb <= pc ? b : c);
}

}  // namespace

// Lays the picture over white, so a fully transparent pixel becomes 255 whatever its colour. Call
// it on a valid result only: after a failed parse the size may be set while rgba is still empty.
Image PngFile::Grey() const {
    Image image;
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.pixels.resize(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        const uint8_t *p = &rgba[i * 4];
        // The weights add up to 1000, so white stays 255; pure red gives 76.
        const int luma = (299 * p[0] + 587 * p[1] + 114 * p[2]) / 1000;
        image.pixels[i] = static_cast<uint8_t>((luma * p[3] + 255 * (255 - p[3])) / 255);
    }
    return image;
}

PngFile ParsePng(const std::string &bytes) {
    return ParsePng(std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

// Walks the chunks first, checking each CRC and gathering the compressed data, then inflates it
// all, undoes the row filters and expands every pixel to RGBA. The first problem ends the parse
// with its reason in error.
PngFile ParsePng(const std::vector<uint8_t> &bytes) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    PngFile png;
    if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0)
        return Fail(png, "no PNG signature");
    std::vector<uint8_t> compressed;
    size_t at = 8;
    bool ended = false;
    while (!ended) {
        // Length, type and CRC take 12 bytes even in an empty chunk.
        if (at + 12 > bytes.size()) return Fail(png, "a chunk runs past the end");
        const uint32_t length = Be32(&bytes[at]);
        // The subtraction cannot wrap after the check above, whereas adding a huge length to the
        // position might.
        if (length > bytes.size() - at - 12) return Fail(png, "a chunk runs past the end");
        const std::string type(reinterpret_cast<const char *>(&bytes[at + 4]), 4);
        const uint8_t *data = &bytes[at + 8];
        // The CRC covers the four type bytes and the data, but not the length field.
        const uint32_t crc = static_cast<uint32_t>(crc32(0, &bytes[at + 4], length + 4));
        if (crc != Be32(data + length)) return Fail(png, "bad CRC in " + type);
        png.chunks.push_back(type);
        if (type == "IHDR") {
            if (length != 13) return Fail(png, "IHDR of the wrong length");
            png.width = Be32(data);
            png.height = Be32(data + 4);
            png.bitDepth = data[8];
            png.colourType = data[9];
            if (data[10] != 0 || data[11] != 0 || data[12] != 0)
                return Fail(png, "unknown compression, filter method or interlace");
        } else if (type == "PLTE") {
            png.palette.assign(data, data + length);
        } else if (type == "tRNS") {
            png.transparency.assign(data, data + length);
        } else if (type == "pHYs" && length == 9) {
            // Pixels that are not square have no single resolution, so unequal axes are recorded
            // as 0.
            png.pixelsPerMetre = Be32(data) == Be32(data + 4) ? Be32(data) : 0;
        } else if (type == "IDAT") {
            // All IDAT chunks together form one zlib stream, which may be split at any byte, so
            // they are joined before inflating.
            compressed.insert(compressed.end(), data, data + length);
        } else if (type == "IEND") {
            ended = true;
        }
        at += 12 + length;
    }
    if (at != bytes.size()) return Fail(png, "bytes after IEND");
    if (png.chunks.empty() || png.chunks.front() != "IHDR") return Fail(png, "IHDR not first");
    const int channels = Channels(png.colourType);
    if (channels == 0 || png.width == 0 || png.height == 0 ||
        (png.bitDepth != 1 && png.bitDepth != 8) || (png.bitDepth == 1 && channels != 1))
        return Fail(png, "a colour type or depth this reader does not know");
    if (png.colourType == 3 && png.palette.empty()) return Fail(png, "palette missing");

    // Rows are rounded up to whole bytes: 10 pixels of one bit take 2 bytes, 10 RGB pixels 30. In
    // the raw data a filter byte precedes each row.
    const size_t rowBytes = (static_cast<size_t>(png.width) * channels * png.bitDepth + 7) / 8;
    std::vector<uint8_t> raw((rowBytes + 1) * png.height);
    uLongf rawSize = static_cast<uLongf>(raw.size());
    // uncompress sets rawSize to the bytes it produced, so too little data is caught as well as a
    // broken stream.
    if (uncompress(raw.data(), &rawSize, compressed.data(),
                   static_cast<uLong>(compressed.size())) != Z_OK ||
        rawSize != raw.size())
        return Fail(png, "the image data does not inflate to its rows");

    // Filters look back one whole pixel, but at least one byte: 3 for RGB, 1 for one-bit images.
    const size_t step = std::max<size_t>(1, static_cast<size_t>(channels * png.bitDepth / 8));
    // The row above the first one counts as zeros.
    std::vector<uint8_t> previous(rowBytes, 0), row(rowBytes);
    png.rgba.resize(static_cast<size_t>(png.width) * png.height * 4);
    for (uint32_t y = 0; y < png.height; ++y) {
        const uint8_t *line = &raw[y * (rowBytes + 1)];
        const uint8_t filter = line[0];
        png.filters.push_back(filter);
        for (size_t i = 0; i < rowBytes; ++i) {
            // The neighbours are bytes already restored, not the filtered ones, so each row has to
            // be worked from left to right and the rows from the top down.
            const int a = i >= step ? row[i - step] : 0, b = previous[i],
                      c = i >= step ? previous[i - step] : 0;
            int predicted = 0;
            switch (filter) {
                case 0: predicted = 0; break;
                case 1: predicted = a; break;
                case 2: predicted = b; break;
                case 3: predicted = (a + b) / 2; break;
                case 4: predicted = Paeth(a, b, c); break;
                default: return Fail(png, "unknown filter");
            }
            // The sum wraps at 256, as PNG filters require: 250 plus a prediction of 10 gives 4.
            row[i] = static_cast<uint8_t>(line[i + 1] + predicted);
        }
        for (uint32_t x = 0; x < png.width; ++x) {
            uint8_t *out = &png.rgba[(static_cast<size_t>(y) * png.width + x) * 4];
            // One-bit pixels start at the highest bit of each byte. The sample stays unscaled,
            // since the palette and transparency tests need the stored value.
            uint32_t sample = png.bitDepth == 1 ? (row[x / 8] >> (7 - x % 8)) & 1u
                                                : row[static_cast<size_t>(x) * channels];
            if (png.colourType == 3) {
                // Entries are three bytes each: index 2 needs a palette of at least 9.
                if (sample * 3 + 2 >= png.palette.size())
                    return Fail(png, "index past the palette");
                std::memcpy(out, &png.palette[sample * 3], 3);
                // tRNS may list fewer entries than the palette; the remaining ones are opaque.
                out[3] = sample < png.transparency.size() ? png.transparency[sample] : 255;
                continue;
            }
            const uint8_t *p = &row[static_cast<size_t>(x) * channels];
            const uint8_t grey = png.bitDepth == 1 ? static_cast<uint8_t>(sample * 255) : p[0];
            if (channels <= 2) {
                out[0] = out[1] = out[2] = grey;
                out[3] = channels == 2 ? p[1] : 255;
                // For grey images tRNS names one 16-bit sample value that is transparent; pixels
                // equal to it get alpha 0.
                if (png.colourType == 0 && png.transparency.size() == 2 &&
                    (uint32_t{png.transparency[0]} << 8 | png.transparency[1]) == sample)
                    out[3] = 0;
            } else {
                out[0] = p[0], out[1] = p[1], out[2] = p[2];
                out[3] = channels == 4 ? p[3] : 255;
            }
        }
        // The finished row becomes the one above; the buffer swapped in is overwritten in full by
        // the next pass.
        previous.swap(row);
    }
    png.valid = true;
    return png;
}

}  // namespace qmtest
