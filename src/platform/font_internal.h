// What the font files of the Win32 subset share: the held face, its glyphs and its sizes.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "font_library.h"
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

// FreeType's library, shared by the faces opened with it: it goes when the
// last of them does. Faces are opened and closed under its lock, as
// FreeType asks of one library used by several threads.
struct FontLibrary {
    FT_Library library = nullptr;
    std::mutex lock;
    FontLibrary() = default;
    FontLibrary(const FontLibrary &) = delete;
    FontLibrary &operator=(const FontLibrary &) = delete;
    ~FontLibrary() {
        if (library != nullptr) FreeType()->FT_Done_FreeType(library);
    }
};

// A face the cache holds, and what was loaded from it. Its lock is shared
// by calls that only read the face's own fields and the glyphs and
// outlines kept with it, and held alone by calls that change the face
// (its size, its transform, its stream), load a glyph or an outline, or
// add one to those kept.
struct CachedFace {
    std::string key;
    FT_Face face = nullptr;
    std::string name;  // as GetTextFaceA reports it
    std::shared_ptr<FontLibrary> library;
    std::atomic<uint64_t> lastUse{0};
    std::shared_mutex lock;
    std::unordered_map<uint64_t, Glyph> glyphs;
    size_t glyphBytes = 0;
    // Outlines, by size, character and form, bounded as the glyphs are.
    std::unordered_map<uint64_t, GlyphOutline> outlines;
    size_t outlineBytes = 0;

    CachedFace() = default;
    CachedFace(const CachedFace &) = delete;
    CachedFace &operator=(const CachedFace &) = delete;
    ~CachedFace();
};

// How a call uses the face it holds: reading only, or changing it.
enum class FaceAccess { Read, Change };

// The font's face from the cache of faces (font_cache.cpp), its lock held
// as access asks for as long as this lives. A thread finds the faces it
// used last without touching what other threads share; at most one of
// these lives on a thread at a time.
class HeldFace {
public:
    HeldFace(const LOGFONTA &font, FaceAccess access);
    ~HeldFace();
    HeldFace(const HeldFace &) = delete;
    HeldFace &operator=(const HeldFace &) = delete;

    // Found when the face is loaded; otherwise face() is null and entry()
    // is not to be used.
    FaceLookup lookup() const { return lookup_; }
    FT_Face face() const { return entry_ != nullptr ? entry_->face : nullptr; }
    CachedFace &entry() const { return *entry_; }

private:
    std::shared_ptr<CachedFace> owned_;  // the face, when this thread's memory had none
    CachedFace *entry_ = nullptr;
    FaceAccess access_;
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

// What GlyphSource::Get found: the glyph, no glyph kept where the face is
// only read (the call is to be made again with the face changed), or a
// glyph that could not be loaded.
enum class GlyphFound { Found, NotKept, Failed };

// The glyphs of one drawing, from the face's cache or loaded into it
// (font_glyphs.cpp), while the face is held as access says: read, only
// the glyphs kept are found. The face is sized and transformed only when a
// glyph has to be loaded.
class GlyphSource {
public:
    GlyphSource(CachedFace &face, const LOGFONTA &font, FaceAccess access);
    ~GlyphSource();
    GlyphSource(const GlyphSource &) = delete;
    GlyphSource &operator=(const GlyphSource &) = delete;

    // The glyph; Failed when the face cannot be sized or the glyph not
    // loaded, which leaves the cache without it. May throw std::bad_alloc,
    // leaving the cache without the glyph as well.
    GlyphFound Get(unsigned char c, GlyphUse use, const Glyph **glyph);

private:
    enum class Prepared { None, Advance, Image };

    bool Prepare(GlyphUse use);

    CachedFace &face_;
    const LOGFONTA &font_;
    FaceAccess access_;
    FT_F26Dot6 size_ = 0;
    int strike_ = -1;  // a bitmap face's strike
    Prepared prepared_ = Prepared::None;
};

}  // namespace qmplatform
