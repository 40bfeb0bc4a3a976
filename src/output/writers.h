// The output formats, each written from a Picture onto the end of a
// string of bytes.
#pragma once

#include <string>

#include "output/picture.h"

namespace qmoutput {

void WriteSvg(const Picture &picture, std::string &out);
void WriteEps(const Picture &picture, std::string &out);

// The picture as one-bit rows, top row first, most significant bit
// leftmost, 0 where the foreground covers the pixel and 1 elsewhere; the
// bits beyond the width in each row's last byte are 0.
struct Bilevel {
    int width = 0, height = 0;
    size_t stride = 0;  // bytes per row
    std::string rows;
};

// BAR_OK, or BAR_ERR_RESOURCE when a bitmap, a device context or the
// face is refused. Starts no font machinery for a picture without text.
int Rasterise(const Picture &picture, Bilevel &raster);

// BAR_OK, or BAR_ERR_RESOURCE when the compressor fails.
int WritePng(const Picture &picture, const Bilevel &raster, std::string &out);

// BAR_OK, or BAR_ERR_RESOURCE when no face draws the picture's text, its
// font file cannot be embedded or the compressor fails. Starts no font
// machinery for a picture without text.
int WritePdf(const Picture &picture, std::string &out);

// A number with four decimals, as %.4f writes it in the C locale.
void AppendNumber(double value, std::string &out);

// The scale from the picture's units to points: to nine significant
// digits for an exact picture, so that it comes out its size, else as
// AppendNumber writes it.
void AppendScale(const Picture &picture, std::string &out);

// A PostScript and PDF string literal of the bytes, any bytes safe in it.
void AppendString(const std::string &text, std::string &out);

// Windows-1252 text as UTF-8, for the formats that carry Unicode.
void AppendUtf8(unsigned char c, std::string &out);

}  // namespace qmoutput
