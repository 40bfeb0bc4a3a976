// PNG: the drawing rasterised at its pixel size, the text through FreeType
// in a face fontconfig finds; 8-bit grey (or colour, or with alpha when the
// background is none), or 1 bit per pixel with --mono; the resolution in
// the pHYs chunk.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <fontconfig/fontconfig.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "writers.h"

namespace qm {

namespace {

// Coverage of the ink per pixel, 0 to 255.
struct Coverage {
    int width, height;
    // Row by row from the top, width bytes to a row, so pixel (x, y) is cells[y * width + x]. The
    // vector must hold width * height bytes: Fill and Add check coordinates against width and
    // height, not against its size.
    std::vector<uint8_t> cells;
    // Clips to the picture first. Right and bottom are exclusive: left 3 and right 5 fill columns
    // 3 and 4.
    void Fill(int left, int top, int right, int bottom) {
        left = std::max(left, 0), top = std::max(top, 0);
        right = std::min(right, width), bottom = std::min(bottom, height);
        for (int y = top; y < bottom; ++y) {
            std::fill(cells.begin() + static_cast<long>(y) * width + left,
                      cells.begin() + static_cast<long>(y) * width + right, uint8_t{255});
        }
    }
    // Pixels outside the picture are dropped, so a label wider than the picture is cut off at the
    // edge instead of being written past the row.
    void Add(int x, int y, uint8_t value) {
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        uint8_t &cell =
            cells[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
        // The larger value wins, so where glyphs overlap each other or a bar, ink is never thinned
        // and the byte cannot overflow: 100 added to 200 stays 200.
        cell = std::max(cell, value);
    }
};

// Owns both handles, so that each early return in WritePng releases whatever had been opened by
// then.
struct FreeType {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~FreeType() {
        // The face goes first: FT_Done_FreeType also destroys the library's remaining faces, and
        // the face would then be released twice.
        if (face != nullptr) FT_Done_Face(face);
        if (library != nullptr) FT_Done_FreeType(library);
    }
};

// Unit steps in the picture along the text and from its top to its bottom.
void Directions(int orientation, int along[2], int down[2]) {
    // The orientation is in tenths of a degree counterclockwise, while y grows downwards. At 900
    // the text therefore climbs, along = (0, -1), and its underside faces right, down = (1, 0).
    // Values not listed are drawn horizontally.
    switch (orientation) {
        case 900: along[0] = 0, along[1] = -1, down[0] = 1, down[1] = 0; break;
        case 1800: along[0] = -1, along[1] = 0, down[0] = 0, down[1] = -1; break;
        case 2700: along[0] = 0, along[1] = 1, down[0] = -1, down[1] = 0; break;
        default: along[0] = 1, along[1] = 0, down[0] = 0, down[1] = 1; break;
    }
}

// Goes over the text twice: once to add up its width, then to render it centred on the label's
// point. The face must already have its pixel size. On false, the glyphs before the failing one
// are already in the ink.
bool DrawLabel(FT_Face face, const Label &label, int textHeight, int orientation, Coverage &ink) {
    int width = 0;
    for (const char c : label.text) {
        // Without the cast a byte from 128 up could be negative and turn into a huge character
        // code; 0xE9 has to ask for character 233.
        if (FT_Load_Char(face, static_cast<unsigned char>(c), FT_LOAD_DEFAULT) != 0) return false;
        // Advances are in 64ths of a pixel: 640 is 10 pixels. The pen below drops the fraction in
        // the same way, so the measured width matches the drawn one.
        width += static_cast<int>(face->glyph->advance.x >> 6);
    }
    int along[2], down[2];
    Directions(orientation, along, down);
    // The text's own frame: u along from its left end, v down from its top;
    // the baseline 0.8 of the em below the top, as in the vector formats.
    const int top = label.top ? 0 : -textHeight;
    // With a text height of 20 the baseline lies 16 below the label's point when label.top is set,
    // else at -20 + 16 = -4, 4 above it.
    const int baseline = top + static_cast<int>(std::lround(0.8 * textHeight));
    int pen = -width / 2;
    for (const char c : label.text) {
        if (FT_Load_Char(face, static_cast<unsigned char>(c), FT_LOAD_RENDER) != 0) return false;
        // The face has one glyph slot, overwritten by the next FT_Load_Char, so the bitmap has to
        // be used up within this round.
        const FT_GlyphSlot g = face->glyph;
        const FT_Bitmap &bitmap = g->bitmap;
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            for (unsigned col = 0; col < bitmap.width; ++col) {
                // Rows lie pitch bytes apart, which can be more than the bitmap's width.
                const uint8_t value = bitmap.buffer[static_cast<long>(row) * bitmap.pitch + col];
                if (value == 0) continue;
                // The centre of the glyph's pixel, mapped into the picture.
                const double u = pen + g->bitmap_left + static_cast<int>(col) + 0.5;
                const double v = baseline - g->bitmap_top + static_cast<int>(row) + 0.5;
                // With orientation 900 and the label at (100, 50), u = 0.5 and v = 2.5 give x =
                // 102.5 and y = 49.5, so pixel (102, 49). Mapping centres keeps the result off
                // pixel borders, where a turned glyph would shift by one.
                const double x = label.x + u * along[0] + v * down[0];
                const double y = label.y + u * along[1] + v * down[1];
                // floor, as a plain cast rounds towards zero: -0.5 would land in column 0 instead
                // of at -1, which Add drops.
                ink.Add(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)), value);
            }
        }
        pen += static_cast<int>(g->advance.x >> 6);
    }
    return true;
}

// Weighted mean, rounded to nearest by the 127. Coverage 0 gives exactly the paper and 255 exactly
// the ink; black on white at 128 gives (255 * 127 + 127) / 255 = 127.
uint8_t Mix(uint8_t ink, uint8_t paper, uint8_t coverage) {
    return static_cast<uint8_t>((ink * coverage + paper * (255 - coverage) + 127) / 255);
}

// Rec. 601 luma: a one-bit picture shows each colour as black or white.
bool Light(const Colour &c) { return 299 * c.r + 587 * c.g + 114 * c.b >= 128 * 1000; }

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto *out = static_cast<std::string *>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char *>(data), length);
}

// A string needs no flushing, but with a null pointer here libpng would use its own flush
// function, which takes the io pointer for a FILE.
void NoFlush(png_structp) {}

struct PngFormat {
    bool alpha = false;  // the background is transparent
    bool grey = true;    // both colours are grey
    bool mono = false;   // one bit per pixel
};

// libpng reports its errors by longjmp back into this function, whose
// state is all set up before the jump target.
bool Encode(const Coverage &ink, const PngFormat &format, const Style &style,
            std::vector<uint8_t> &row, std::string &out) {
    const Colour &fg = style.colour, &bg = style.background;
    // Mono is tested first and is a grey type whatever the colours are, since Light reduces them
    // to black and white.
    const int colourType =
        format.mono    ? PNG_COLOR_TYPE_GRAY
        : format.alpha ? (format.grey ? PNG_COLOR_TYPE_GRAY_ALPHA : PNG_COLOR_TYPE_RGB_ALPHA)
                       : (format.grey ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // Also true when png itself is null; the destroy call accepts that.
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // The jump back runs no destructors, which is why the row buffer belongs to the caller. Keep
    // objects that need one out of the code below.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, AppendBytes, NoFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(ink.width),
                 static_cast<png_uint_32>(ink.height), format.mono ? 1 : 8, colourType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // 300 dpi is 300 / 0.0254 = 11811 pixels per metre. It must be set before png_write_info,
    // which writes the chunk.
    const auto perMetre = static_cast<png_uint_32>(std::lround(style.dpi / 0.0254));
    png_set_pHYs(png, info, perMetre, perMetre, PNG_RESOLUTION_METER);
    png_write_info(png, info);
    for (int y = 0; y < ink.height; ++y) {
        const uint8_t *cells = &ink.cells[static_cast<size_t>(y) * static_cast<size_t>(ink.width)];
        if (format.mono) {
            // 1 is white: the ink where it covers half a pixel or more.
            std::fill(row.begin(), row.end(), uint8_t{0});
            // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1. Bits are only
            // ever added, so the row has to be cleared first.
            for (int x = 0; x < ink.width; ++x) {
                if (Light(cells[x] >= 128 ? fg : bg))
                    row[static_cast<size_t>(x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
            }
        } else {
            uint8_t *p = row.data();
            for (int x = 0; x < ink.width; ++x) {
                const uint8_t c = cells[x];
                // The ink colour goes in unmixed with the coverage as its alpha, and the viewer
                // blends it with what lies behind.
                if (format.alpha) {
                    *p++ = fg.r;
                    if (!format.grey) *p++ = fg.g, *p++ = fg.b;
                    *p++ = c;
                } else {
                    *p++ = Mix(fg.r, bg.r, c);
                    if (!format.grey) *p++ = Mix(fg.g, bg.g, c), *p++ = Mix(fg.b, bg.b, c);
                }
            }
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool PngBuiltIn() { return true; }

// Returns the font's path, or an empty string with message set. Fontconfig gives its closest
// match, so a face that is not installed can yield a different one.
std::string FindPngFont(const std::string &face, std::string &message) {
    const std::string wanted = face.empty() ? std::string("monospace") : face;
    // A configuration of our own, released here: fontconfig's implicit
    // default one would live until the process ends.
    FcConfig *config = FcInitLoadConfigAndFonts();
    FcPattern *pattern = FcNameParse(reinterpret_cast<const FcChar8 *>(wanted.c_str()));
    std::string file;
    if (config != nullptr && pattern != nullptr) {
        // Both substitutions must come before the match: the first applies the configuration's
        // rules, such as which families stand for monospace, the second fills in what is still
        // unset.
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern *match = FcFontMatch(config, pattern, &result);
        FcChar8 *path = nullptr;
        // The path belongs to match, so it is copied before match is destroyed.
        if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
            file = reinterpret_cast<const char *>(path);
        if (match != nullptr) FcPatternDestroy(match);
    }
    if (pattern != nullptr) FcPatternDestroy(pattern);
    if (config != nullptr) FcConfigDestroy(config);
    if (file.empty())
        message = "no font found for \"" + wanted +
                  "\"; install one (Debian: fonts-liberation) or give --text none";
    return file;
}

// Bars and labels go into one coverage map, and colours come in only when it is encoded. The font
// file is opened only if there are labels. On false, out may already hold the beginning of a PNG.
bool WritePng(const Drawing &drawing, const Style &style, const std::string &fontFile,
              std::string &out, std::string &message) {
    Coverage ink{drawing.width, drawing.height,
                 std::vector<uint8_t>(static_cast<size_t>(drawing.width) *
                                      static_cast<size_t>(drawing.height))};
    for (size_t i = 0; i < drawing.BarCount(); ++i) {
        const Bar b = drawing.BarAt(i);
        ink.Fill(b.left, b.top, b.right, b.bottom);
    }
    if (drawing.LabelCount() > 0) {
        FreeType ft;
        if (FT_Init_FreeType(&ft.library) != 0 ||
            FT_New_Face(ft.library, fontFile.c_str(), 0, &ft.face) != 0 ||
            FT_Set_Pixel_Sizes(ft.face, 0, static_cast<FT_UInt>(drawing.textHeight)) != 0) {
            message = "cannot load the font file " + fontFile;
            return false;
        }
        for (size_t i = 0; i < drawing.LabelCount(); ++i) {
            if (!DrawLabel(ft.face, drawing.LabelAt(i), drawing.textHeight, drawing.orientation,
                           ink)) {
                message = "cannot draw the text with the font file " + fontFile;
                return false;
            }
        }
    }

    PngFormat format;
    format.alpha = style.background.none;
    // A transparent background is never written, so its colour does not count here.
    format.grey = style.colour.IsGrey() && (format.alpha || style.background.IsGrey());
    format.mono = style.mono && !format.alpha;
    const int channels = (format.grey ? 1 : 3) + (format.alpha ? 1 : 0);
    // One byte per channel and pixel: colour with alpha takes 4 * width. Mono needs only an eighth
    // of its width and uses the front of the row.
    std::vector<uint8_t> row(static_cast<size_t>(drawing.width) * static_cast<size_t>(channels));
    if (!Encode(ink, format, style, row, out)) {
        message = "out of memory while encoding the PNG";
        return false;
    }
    return true;
}

}  // namespace qm
