// What the font files of the Win32 subset share: the held face, its glyphs and its sizes.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "gdi_internal.h"

namespace qmplatform {

// Windows-1252 bytes 0x80 to 0x9F; the rest is Latin-1.
inline constexpr uint16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

inline FT_ULong Unicode(unsigned char c) {
    return c >= 0x80 && c < 0xA0 ? kCp1252High[c - 0x80] : c;
}

// A glyph as drawn: its advance and, when rendered, its one-bit image.
// FreeType's hinting interpreter runs for each glyph it loads, so each is
// loaded once for a size, escapement and character of its face and kept
// with the face, up to a bound beyond which the face's glyphs start again.
struct Glyph {
    FT_Pos advanceX = 0;
    FT_Pos advanceY = 0;
    int left = 0;
    int top = 0;
    unsigned width = 0;
    unsigned rows = 0;
    std::vector<uint8_t> on;  // rows of width bytes, 1 for a set pixel
};

// The bound on a face's glyphs, and on its outlines likewise.
inline constexpr size_t kMostGlyphs = 512;
inline constexpr size_t kMostGlyphBytes = size_t{4} << 20;

struct CachedFace {
    std::string key;
    FT_Face face;
    std::string name;  // as GetTextFaceA reports it
    uint64_t lastUse;
    std::unordered_map<uint64_t, Glyph> glyphs;
    size_t glyphBytes = 0;
    // Outlines, by size, character and form, bounded as the glyphs are.
    std::unordered_map<uint64_t, GlyphOutline> outlines;
    size_t outlineBytes = 0;
};

// The font's face from the cache of faces (font_cache.cpp), with the
// cache's lock held for as long as this lives: every use of FreeType
// happens under that one lock, since faces are not thread-safe.
class HeldFace {
public:
    explicit HeldFace(const LOGFONTA &font);
    HeldFace(const HeldFace &) = delete;
    HeldFace &operator=(const HeldFace &) = delete;

    // Found when the face is loaded; otherwise face() is null and entry()
    // is not to be used.
    FaceLookup lookup() const { return lookup_; }
    FT_Face face() const { return face_; }
    CachedFace &entry() const { return *entry_; }

private:
    std::lock_guard<std::mutex> guard_;
    FT_Face face_ = nullptr;
    CachedFace *entry_ = nullptr;
    FaceLookup lookup_;
};

// The font's face name as the LOGFONT holds it (font_lookup.cpp).
std::string FaceName(const LOGFONTA &font);
// The face fontconfig chooses for the font, opened with library, and the
// name GDI gives it; None when fontconfig has none.
FaceLookup FindFace(FT_Library library, const LOGFONTA &font, FT_Face *face, std::string *name);

// Sizes on a face (font_metrics.cpp). The face's metrics for the font, or
// a plain cell's when face is null.
FontMetrics Measure(FT_Face face, const LOGFONTA &font);
// A bitmap face's strike for the font.
int StrikeOf(FT_Face face, const LOGFONTA &font);
// An outline face's em for the font in 26.6 pixels, upright, as the
// raster's glyphs and the outlines are loaded at.
FT_F26Dot6 EmOf(FT_Face face, const LOGFONTA &font);

// What a glyph is loaded as: for its advance along an unrotated line, or
// rendered at the font's escapement.
enum class GlyphUse { Advance, Image };

// The glyphs of one drawing, from the face's cache or loaded into it
// (font_glyphs.cpp), while the face is held. The face is sized and
// transformed only when a glyph has to be loaded.
class GlyphSource {
public:
    GlyphSource(CachedFace &face, const LOGFONTA &font);
    ~GlyphSource();
    GlyphSource(const GlyphSource &) = delete;
    GlyphSource &operator=(const GlyphSource &) = delete;

    // The glyph; false when the face cannot be sized or the glyph not
    // loaded, which leaves the cache without it. May throw std::bad_alloc,
    // leaving the cache without the glyph as well.
    bool Get(unsigned char c, GlyphUse use, const Glyph **glyph);

private:
    enum class Prepared { None, Advance, Image };

    bool Prepare(GlyphUse use);

    CachedFace &face_;
    const LOGFONTA &font_;
    FT_F26Dot6 size_ = 0;
    int strike_ = -1;  // a bitmap face's strike
    Prepared prepared_ = Prepared::None;
};

}  // namespace qmplatform
