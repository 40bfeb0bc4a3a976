// Text for the raster device: faces found through fontconfig, measured and
// drawn with FreeType the way GDI measures and places them.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <mutex>
#include <numbers>
#include <string>
#include <unordered_map>
#include <vector>

#include "fault.h"
#include "fault_injection.h"
#include "gdi_internal.h"
#include "lasting.h"

namespace qmplatform {

namespace {

// GDI's cell height when a LOGFONT leaves the height to the font mapper.
constexpr int kDefaultCellHeight = 16;

// Windows-1252 bytes 0x80 to 0x9F; the rest is Latin-1.
constexpr uint16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

FT_ULong Unicode(unsigned char c) { return c >= 0x80 && c < 0xA0 ? kCp1252High[c - 0x80] : c; }

// Faces are looked up and loaded once and kept, the few used last: a host
// drawing with many face names holds only these. A face that could not be
// loaded is not remembered, so that the next call looks again. Every use
// of FreeType happens under the one lock, since faces are not thread-safe.
constexpr size_t kMostFaces = 8;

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

constexpr size_t kMostGlyphs = 512;
constexpr size_t kMostGlyphBytes = size_t{4} << 20;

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

struct FaceCache {
    std::mutex lock;
    FT_Library library = nullptr;
    std::vector<CachedFace> faces;
    uint64_t clock = 0;
};

FaceCache &Cache() {
    static Lasting<FaceCache> cache;
    return cache.value;
}

std::string FaceName(const LOGFONTA &font) {
    return std::string(font.lfFaceName, strnlen(font.lfFaceName, LF_FACESIZE));
}

// The generic families: whatever face fontconfig gives for one is that
// family, though the name itself is gone from the pattern.
bool Generic(const FcChar8 *family) {
    for (const char *generic : {"serif", "sans-serif", "sans", "monospace", "mono"})
        if (FcStrCmpIgnoreCase(family, reinterpret_cast<const FcChar8 *>(generic)) == 0)
            return true;
    return false;
}

// Family names as fontconfig compares them: blanks left out, in any case.
bool SameFamily(const FcChar8 *a, const FcChar8 *b) {
    for (;; ++a, ++b) {
        while (*a == ' ') ++a;
        while (*b == ' ') ++b;
        if (std::tolower(*a) != std::tolower(*b)) return false;
        if (*a == '\0') return true;
    }
}

// The name GDI gives the face that draws the font, and *honoured whether
// it is the family asked for: the match is that family (named in the
// face's own spelling when one of its family names is the one asked for),
// a face fontconfig puts in its place as metric-compatible, bound strongly
// or as the family itself is (Liberation Mono for Courier New), or a
// generic family's face. Otherwise it is one of the weak fallbacks every
// unknown family gets, named by its own family, as Windows' font mapper
// names the face it substitutes.
std::string NameOf(const std::string &asked, FcPattern *pattern, FcPattern *match, bool *honoured) {
    *honoured = true;
    const auto *wanted = reinterpret_cast<const FcChar8 *>(asked.c_str());
    FcChar8 *own = nullptr;
    std::string first;
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &own) == FcResultMatch; ++i) {
        if (i == 0) first = reinterpret_cast<const char *>(own);
        if (!asked.empty() && FcStrCmpIgnoreCase(own, wanted) == 0)
            return reinterpret_cast<const char *>(own);
    }
    if (asked.empty()) return first;
    if (Generic(wanted)) return asked;
    FcValue value;
    FcValueBinding binding;
    for (int i = 0;
         FcPatternGetWithBinding(pattern, FC_FAMILY, i, &value, &binding) == FcResultMatch; ++i) {
        if (binding == FcValueBindingWeak || value.type != FcTypeString) continue;
        for (int j = 0; FcPatternGetString(match, FC_FAMILY, j, &own) == FcResultMatch; ++j)
            if (SameFamily(own, value.u.s)) return asked;
    }
    *honoured = false;
    return first;
}

// A pattern for the font and fontconfig's match for it, released with it.
struct Match {
    FcPattern *pattern = nullptr;
    FcPattern *match = nullptr;
    Match() = default;
    Match(const Match &) = delete;
    Match &operator=(const Match &) = delete;
    ~Match() {
        if (match != nullptr) FcPatternDestroy(match);
        if (pattern != nullptr) FcPatternDestroy(pattern);
    }
};

// Found with the match, None when fontconfig has no face at all, Failed
// when it could not finish for want of memory. Outline faces only when
// scalable, else bitmap ones too.
FaceLookup MatchFont(FcConfig *config, const LOGFONTA &font, const std::string &family,
                     bool scalable, Match &found) {
    FcPattern *pattern = FaultHere("a font pattern") ? nullptr : FcPatternCreate();
    found.pattern = pattern;
    const bool described =
        pattern != nullptr &&
        (family.empty() || FcPatternAddString(pattern, FC_FAMILY,
                                              reinterpret_cast<const FcChar8 *>(family.c_str()))) &&
        FcPatternAddInteger(pattern, FC_WEIGHT,
                            FcWeightFromOpenType(font.lfWeight > 0 ? font.lfWeight : FW_NORMAL)) &&
        FcPatternAddInteger(pattern, FC_SLANT, font.lfItalic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN) &&
        (!scalable || FcPatternAddBool(pattern, FC_SCALABLE, FcTrue)) &&
        FcConfigSubstitute(config, pattern, FcMatchPattern);
    if (!described) return FaceLookup::Failed;
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FaultHere("a font match"))
        result = FcResultOutOfMemory;
    else
        found.match = FcFontMatch(config, pattern, &result);
    // No match at all is no face; one not made is a failure.
    if (found.match == nullptr)
        return result != FcResultNoMatch ? FaceLookup::Failed : FaceLookup::None;
    return FaceLookup::Found;
}

// The face fontconfig chooses for the font, or None when it has none;
// *name is set as NameOf says. An outline face is looked for first; when
// that is not the family asked for, a bitmap face of the family is taken
// instead, if there is one. Whatever fontconfig could not do for want of
// memory fails the lookup: a pattern without the family asked for, or a
// match it could not finish, would find another face than the font's, and
// that face would be kept for the font from then on.
FaceLookup FindFace(FT_Library library, const LOGFONTA &font, FT_Face *face, std::string *name) {
    const std::string family = FaceName(font);  // may throw: before anything is held
    // A configuration of our own for the lookup, released right after: the
    // process's default one may belong to the host, and the faces found are
    // kept anyway.
    FcConfig *config = FaultHere("a font configuration") ? nullptr : FcInitLoadConfigAndFonts();
    if (config == nullptr) return FaceLookup::Failed;
    FaceLookup lookup = FaceLookup::Failed;
    try {
        Match outline, bitmap;
        const Match *chosen = &outline;
        bool honoured = false;
        lookup = MatchFont(config, font, family, true, outline);
        if (lookup == FaceLookup::Found)
            *name = NameOf(family, outline.pattern, outline.match, &honoured);
        if (lookup == FaceLookup::Found && !honoured) {
            const FaceLookup any = MatchFont(config, font, family, false, bitmap);
            if (any == FaceLookup::Failed) lookup = any;
            std::string bitmapName;
            if (any == FaceLookup::Found) {
                bitmapName = NameOf(family, bitmap.pattern, bitmap.match, &honoured);
                if (honoured) {
                    chosen = &bitmap;
                    *name = std::move(bitmapName);
                }
            }
        }
        FcChar8 *file = nullptr;
        int index = 0;
        const FcResult named = lookup == FaceLookup::Found
                                   ? FcPatternGetString(chosen->match, FC_FILE, 0, &file)
                                   : FcResultNoMatch;
        if (named == FcResultOutOfMemory) lookup = FaceLookup::Failed;
        if (lookup == FaceLookup::Found && named != FcResultMatch) lookup = FaceLookup::None;
        if (named == FcResultMatch) {
            FcPatternGetInteger(chosen->match, FC_INDEX, 0, &index);
            if (FaultHere("a font file") ||
                FT_New_Face(library, reinterpret_cast<const char *>(file), index, face) != 0) {
                *face = nullptr;
                lookup = FaceLookup::Failed;
            } else if (!FT_IS_SCALABLE(*face) && (*face)->num_fixed_sizes <= 0) {
                FT_Done_Face(*face);
                *face = nullptr;
                lookup = FaceLookup::None;
            }
        }
    } catch (const std::bad_alloc &) {
        if (*face != nullptr) FT_Done_Face(*face);
        *face = nullptr;
        lookup = FaceLookup::Failed;
    }
    FcConfigDestroy(config);
    return lookup;
}

// Called with the cache's lock held; entry, when given, is set to the
// face's place in the cache.
FaceLookup LoadFace(FaceCache &cache, const LOGFONTA &font, FT_Face *face,
                    CachedFace **entry = nullptr) {
    *face = nullptr;
    try {
        if (cache.library == nullptr &&
            (FaultHere("the font library") || FT_Init_FreeType(&cache.library) != 0)) {
            cache.library = nullptr;
            return FaceLookup::Failed;
        }
        std::string key = FaceName(font);
        std::transform(key.begin(), key.end(), key.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        key += font.lfWeight >= 600 ? "|b" : "|r";
        key += font.lfItalic ? "i" : "";
        for (CachedFace &cached : cache.faces) {
            if (cached.key != key) continue;
            cached.lastUse = ++cache.clock;
            *face = cached.face;
            if (entry != nullptr) *entry = &cached;
            return FaceLookup::Found;
        }
        if (FaultHere("a face cache entry")) throw std::bad_alloc();
        cache.faces.reserve(kMostFaces);
        std::string name;
        const FaceLookup lookup = FindFace(cache.library, font, face, &name);
        if (lookup != FaceLookup::Found) return lookup;
        CachedFace added{std::move(key), *face, std::move(name), ++cache.clock, {}, 0, {}, 0};
        CachedFace *place = nullptr;
        if (cache.faces.size() < kMostFaces) {
            cache.faces.push_back(std::move(added));
            place = &cache.faces.back();
        } else {
            auto oldest = std::min_element(
                cache.faces.begin(), cache.faces.end(),
                [](const CachedFace &a, const CachedFace &b) { return a.lastUse < b.lastUse; });
            FT_Done_Face(oldest->face);
            *oldest = std::move(added);
            place = &*oldest;
        }
        if (entry != nullptr) *entry = place;
        return FaceLookup::Found;
    } catch (const std::bad_alloc &) {
        if (*face != nullptr) FT_Done_Face(*face);
        *face = nullptr;
        return FaceLookup::Failed;
    }
}

// GDI's vertical metrics come from the OS/2 table's Windows ascent and
// descent; the external leading is what the line gap adds beyond them.
struct Design {
    double ascent, descent, upem, externalLeading;
};

Design DesignOf(FT_Face face) {
    Design d{static_cast<double>(face->ascender), static_cast<double>(-face->descender),
             static_cast<double>(face->units_per_EM), 0};
    const double hheaHeight = face->ascender - face->descender;
    double lineGap = face->height - hheaHeight;
    if (auto *os2 = static_cast<TT_OS2 *>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2))) {
        if (os2->usWinAscent + os2->usWinDescent > 0) {
            d.ascent = os2->usWinAscent;
            d.descent = os2->usWinDescent;
        }
    }
    if (auto *hhea = static_cast<TT_HoriHeader *>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA)))
        lineGap = hhea->Line_Gap;
    d.externalLeading = std::max(0.0, lineGap - ((d.ascent + d.descent) - hheaHeight));
    if (d.upem <= 0) d.upem = 2048;
    return d;
}

// Heights beyond any device are treated as this many pixels, so that no
// metric overflows, INT_MIN included.
constexpr int64_t kLargestHeight = 1 << 20;

// The LOGFONT height bounded: positive, a cell height; negative, a
// character height; 0, the default cell.
int64_t BoundedHeight(const LOGFONTA &font) {
    const int64_t h = font.lfHeight == 0 ? kDefaultCellHeight : font.lfHeight;
    return std::clamp<int64_t>(h, -kLargestHeight, kLargestHeight);
}

// The pixels per em for a LOGFONT height: positive, the cell height;
// negative, the character height.
double PixelsPerEm(const LOGFONTA &font, const Design &d) {
    const double cell = static_cast<double>(BoundedHeight(font));
    if (cell < 0) return -cell;
    return cell * d.upem / (d.ascent + d.descent);
}

// A bitmap face's strike for the font, as GDI picks a raster font's size:
// the largest whose em (for a character height) or cell (for a cell
// height) is no larger than the font's, else the smallest.
int StrikeOf(FT_Face face, const LOGFONTA &font) {
    const int64_t bounded = BoundedHeight(font);
    const int64_t wanted = bounded < 0 ? -bounded : bounded;
    int best = -1, smallest = 0;
    const auto sizeOf = [&](int i) {
        const FT_Bitmap_Size &strike = face->available_sizes[i];
        return bounded < 0 ? static_cast<int64_t>((strike.y_ppem + 32) / 64)
                           : int64_t{strike.height};
    };
    for (int i = 0; i < face->num_fixed_sizes; ++i) {
        if (sizeOf(i) < sizeOf(smallest)) smallest = i;
        if (sizeOf(i) <= wanted && (best < 0 || sizeOf(i) > sizeOf(best))) best = i;
    }
    return best >= 0 ? best : smallest;
}

// A bitmap face's metrics are its strike's, whatever the height asked.
FontMetrics MeasureStrike(FT_Face face, const LOGFONTA &font) {
    FontMetrics m{};
    const int strike = StrikeOf(face, font);
    if (FT_Select_Size(face, strike) != 0) return m;
    const FT_Size_Metrics &size = face->size->metrics;
    m.ascent = static_cast<int>((size.ascender + 32) / 64);
    m.descent = static_cast<int>((-size.descender + 32) / 64);
    m.height = m.ascent + m.descent;
    m.internalLeading =
        m.height - static_cast<int>((face->available_sizes[strike].y_ppem + 32) / 64);
    m.maxCharWidth = static_cast<int>((size.max_advance + 32) / 64);
    m.aveCharWidth = std::max<int>(1, face->available_sizes[strike].width);
    return m;
}

FontMetrics Measure(FT_Face face, const LOGFONTA &font) {
    FontMetrics m{};
    if (face != nullptr && !FT_IS_SCALABLE(face)) return MeasureStrike(face, font);
    if (face == nullptr) {
        // No face: metrics of a plain cell, so that the text keeps its room.
        const int64_t bounded = BoundedHeight(font);
        const int cell = static_cast<int>(bounded < 0 ? -bounded : bounded);
        m.height = bounded < 0 ? cell + cell / 8 : cell;
        m.ascent = m.height * 4 / 5;
        m.descent = m.height - m.ascent;
        m.internalLeading = bounded < 0 ? m.height - cell : m.height / 8;
        m.aveCharWidth = std::max(1, cell / 2);
        m.maxCharWidth = m.aveCharWidth;
        return m;
    }
    const Design d = DesignOf(face);
    const double ppem = PixelsPerEm(font, d);
    const double scale = ppem / d.upem;
    m.ascent = static_cast<int>(std::lround(d.ascent * scale));
    m.descent = static_cast<int>(std::lround(d.descent * scale));
    m.height = m.ascent + m.descent;
    if (font.lfHeight > 0) {
        m.height = static_cast<int>(BoundedHeight(font));
        m.descent = m.height - m.ascent;
    }
    m.internalLeading = m.height - static_cast<int>(std::lround(ppem));
    m.externalLeading = static_cast<int>(std::lround(d.externalLeading * scale));
    m.maxCharWidth = static_cast<int>(std::lround((face->bbox.xMax - face->bbox.xMin) * scale));
    m.aveCharWidth = static_cast<int>(std::lround(face->max_advance_width * scale));
    m.outlines = true;
    if (auto *os2 = static_cast<TT_OS2 *>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2)))
        if (os2->xAvgCharWidth > 0)
            m.aveCharWidth = static_cast<int>(std::lround(os2->xAvgCharWidth * scale));
    return m;
}

// What a glyph is loaded as: for its advance along an unrotated line, or
// rendered at the font's escapement.
enum class GlyphUse { Advance, Image };

uint64_t GlyphKey(FT_F26Dot6 size, int escapement, unsigned char c, GlyphUse use) {
    return (uint64_t{static_cast<uint32_t>(escapement)} << 32) |
           (static_cast<uint64_t>(size) << 9) | (uint64_t{c} << 1) |
           (use == GlyphUse::Image ? 1u : 0u);
}

// Loads the glyph from the face, sized and transformed already. False when
// FreeType could not: a character the face lacks loads as its missing-glyph
// box, so that is memory or a damaged face, never a glyph that is not there.
// A bitmap glyph turned counter-clockwise by a multiple of 90 degrees, as
// FreeType turns only outlines: its image and its origin, y up.
void TurnImage(Glyph &glyph, int quarters) {
    if (quarters == 0) return;
    const unsigned w = glyph.width, h = glyph.rows;
    const std::vector<uint8_t> on = glyph.on;
    const auto at = [&](unsigned row, unsigned col) { return on[size_t{row} * w + col]; };
    const bool across = quarters % 2 == 1;
    const unsigned tw = across ? h : w, th = across ? w : h;
    for (unsigned r = 0; r < th; ++r)
        for (unsigned c = 0; c < tw; ++c)
            glyph.on[size_t{r} * tw + c] = quarters == 1   ? at(c, w - 1 - r)
                                           : quarters == 2 ? at(h - 1 - r, w - 1 - c)
                                                           : at(h - 1 - c, r);
    const int left = glyph.left, top = glyph.top;
    const int wi = static_cast<int>(w), hi = static_cast<int>(h);
    glyph.left = quarters == 1 ? -top : quarters == 2 ? -(left + wi) : top - hi;
    glyph.top = quarters == 1 ? left + wi : quarters == 2 ? hi - top : -left;
    glyph.width = tw;
    glyph.rows = th;
}

bool LoadGlyph(FT_Face face, unsigned char c, GlyphUse use, int escapement, Glyph *glyph) {
    const FT_Int32 flags = use == GlyphUse::Image
                               ? FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME
                               : FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO;
    if (FaultHere("a glyph") || FT_Load_Char(face, Unicode(c), flags) != 0) return false;
    const FT_GlyphSlot slot = face->glyph;
    glyph->advanceX = slot->advance.x;
    glyph->advanceY = slot->advance.y;
    if (use == GlyphUse::Advance) return true;
    const FT_Bitmap &bitmap = slot->bitmap;
    glyph->left = slot->bitmap_left;
    glyph->top = slot->bitmap_top;
    glyph->width = bitmap.width;
    glyph->rows = bitmap.rows;
    if (FaultHere("a glyph image")) throw std::bad_alloc();
    // Other layouts (two or four bits of grey, colour) come only from a
    // face's own bitmaps: such a glyph is left without an image.
    if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO && bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
        glyph->width = glyph->rows = 0;
        return true;
    }
    glyph->on.resize(size_t{bitmap.width} * bitmap.rows);
    const GlyphBits bits{bitmap.buffer, bitmap.pitch, bitmap.rows,
                         bitmap.pixel_mode == FT_PIXEL_MODE_MONO};
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        for (unsigned col = 0; col < bitmap.width; ++col)
            glyph->on[size_t{row} * bitmap.width + col] = GlyphPixelOn(bits, row, col) ? 1 : 0;
    }
    if (!FT_IS_SCALABLE(face) && escapement % 900 == 0)
        TurnImage(*glyph, ((escapement / 900) % 4 + 4) % 4);
    return true;
}

// The glyphs of one drawing, from the face's cache or loaded into it. The
// face is sized and transformed only when a glyph has to be loaded.
class GlyphSource {
public:
    GlyphSource(CachedFace &face, const LOGFONTA &font) : face_(face), font_(font) {
        if (!FT_IS_SCALABLE(face.face)) {
            strike_ = StrikeOf(face.face, font);
            size_ = face.face->available_sizes[strike_].y_ppem;
            return;
        }
        size_ = static_cast<FT_F26Dot6>(
            std::lround(std::clamp(PixelsPerEm(font, DesignOf(face.face)), 1.0, 4096.0) * 64));
    }
    ~GlyphSource() {
        if (prepared_ != Prepared::None) FT_Set_Transform(face_.face, nullptr, nullptr);
    }
    GlyphSource(const GlyphSource &) = delete;
    GlyphSource &operator=(const GlyphSource &) = delete;

    // The glyph; false when the face cannot be sized or the glyph not
    // loaded, which leaves the cache without it. May throw std::bad_alloc,
    // leaving the cache without the glyph as well.
    bool Get(unsigned char c, GlyphUse use, const Glyph **glyph) {
        const int escapement = use == GlyphUse::Image ? font_.lfEscapement : 0;
        const uint64_t key = GlyphKey(size_, escapement, c, use);
        if (auto found = face_.glyphs.find(key); found != face_.glyphs.end()) {
            *glyph = &found->second;
            return true;
        }
        if (!Prepare(use)) return false;
        Glyph loaded;
        if (!LoadGlyph(face_.face, c, use, escapement, &loaded)) return false;
        const size_t bytes = loaded.on.size() + sizeof(Glyph);
        if (face_.glyphs.size() >= kMostGlyphs || face_.glyphBytes + bytes > kMostGlyphBytes) {
            face_.glyphs.clear();
            face_.glyphBytes = 0;
        }
        if (FaultHere("a glyph cache entry")) throw std::bad_alloc();
        *glyph = &face_.glyphs.emplace(key, std::move(loaded)).first->second;
        face_.glyphBytes += bytes;
        return true;
    }

private:
    enum class Prepared { None, Advance, Image };

    bool Prepare(GlyphUse use) {
        const Prepared wanted = use == GlyphUse::Image ? Prepared::Image : Prepared::Advance;
        if (prepared_ == wanted) return true;
        if (prepared_ == Prepared::None &&
            (strike_ >= 0 ? FT_Select_Size(face_.face, strike_)
                          : FT_Set_Char_Size(face_.face, 0, size_, 72, 72)) != 0)
            return false;
        FT_Matrix matrix;
        const bool rotated = use == GlyphUse::Image && font_.lfEscapement != 0;
        if (rotated) {
            const double angle = font_.lfEscapement * std::numbers::pi / 1800.0;
            double c = std::cos(angle), s = std::sin(angle);
            if (font_.lfEscapement % 900 == 0) {
                c = std::round(c);
                s = std::round(s);
            }
            matrix.xx = static_cast<FT_Fixed>(std::lround(c * 65536));
            matrix.xy = static_cast<FT_Fixed>(std::lround(-s * 65536));
            matrix.yx = static_cast<FT_Fixed>(std::lround(s * 65536));
            matrix.yy = static_cast<FT_Fixed>(std::lround(c * 65536));
        }
        FT_Set_Transform(face_.face, rotated ? &matrix : nullptr, nullptr);
        prepared_ = wanted;
        return true;
    }

    CachedFace &face_;
    const LOGFONTA &font_;
    FT_F26Dot6 size_ = 0;
    int strike_ = -1;  // a bitmap face's strike
    Prepared prepared_ = Prepared::None;
};

// Windows' polygon records from FreeType's walk along an outline: each
// contour a header, a run of lines one record, each quadratic or cubic
// segment a record of its own, or each quadratic a cubic when all curves
// are to be Beziers. Points in 16.16 from FreeType's 26.6.
class OutlineRecords {
public:
    OutlineRecords(bool bezier, std::vector<uint8_t> &bytes) : bezier_(bezier), bytes_(bytes) {}

    static int MoveTo(const FT_Vector *to, void *user) {
        auto *self = static_cast<OutlineRecords *>(user);
        self->Finish();
        self->polygon_ = self->bytes_.size();
        self->curve_ = kNone;
        self->at_ = Fixed(*to);
        const TTPOLYGONHEADER header{0, TT_POLYGON_TYPE, Point(self->at_)};
        self->Append(&header, sizeof header);
        return 0;
    }
    static int LineTo(const FT_Vector *to, void *user) {
        auto *self = static_cast<OutlineRecords *>(user);
        self->at_ = Fixed(*to);
        self->Curve(TT_PRIM_LINE, {self->at_});
        return 0;
    }
    static int ConicTo(const FT_Vector *control, const FT_Vector *to, void *user) {
        auto *self = static_cast<OutlineRecords *>(user);
        const Vector c = Fixed(*control), end = Fixed(*to), start = self->at_;
        self->at_ = end;
        if (!self->bezier_) {
            self->Curve(TT_PRIM_QSPLINE, {c, end});
            return 0;
        }
        // The cubic through the same points: its controls two thirds of
        // the way from each end to the quadratic's control.
        const Vector c1{start.x + (c.x - start.x) * 2 / 3, start.y + (c.y - start.y) * 2 / 3};
        const Vector c2{end.x + (c.x - end.x) * 2 / 3, end.y + (c.y - end.y) * 2 / 3};
        self->Curve(TT_PRIM_CSPLINE, {c1, c2, end});
        return 0;
    }
    static int CubicTo(const FT_Vector *c1, const FT_Vector *c2, const FT_Vector *to, void *user) {
        auto *self = static_cast<OutlineRecords *>(user);
        self->at_ = Fixed(*to);
        self->Curve(TT_PRIM_CSPLINE, {Fixed(*c1), Fixed(*c2), self->at_});
        return 0;
    }

    // Ends the last contour: its header learns its length.
    void Finish() {
        if (polygon_ == kNone) return;
        const DWORD cb = static_cast<DWORD>(bytes_.size() - polygon_);
        std::memcpy(bytes_.data() + polygon_ + offsetof(TTPOLYGONHEADER, cb), &cb, sizeof cb);
        polygon_ = kNone;
    }

private:
    struct Vector {
        int64_t x, y;
    };
    static constexpr size_t kNone = SIZE_MAX;

    static Vector Fixed(const FT_Vector &v) {
        return {static_cast<int64_t>(v.x) * 1024, static_cast<int64_t>(v.y) * 1024};
    }
    static FIXED Part(int64_t value) {
        const auto bits = static_cast<uint32_t>(value);
        return {static_cast<WORD>(bits & 0xFFFFu), static_cast<short>(bits >> 16)};
    }
    static POINTFX Point(const Vector &v) { return {Part(v.x), Part(v.y)}; }

    void Append(const void *data, size_t size) {
        const auto *bytes = static_cast<const uint8_t *>(data);
        bytes_.insert(bytes_.end(), bytes, bytes + size);
    }
    // A line after a line joins its record; everything else starts one.
    void Curve(WORD type, std::initializer_list<Vector> points) {
        if (type == TT_PRIM_LINE && curve_ != kNone) {
            TTPOLYCURVE last;
            std::memcpy(&last, bytes_.data() + curve_, offsetof(TTPOLYCURVE, apfx));
            if (last.wType == TT_PRIM_LINE) {
                ++last.cpfx;
                std::memcpy(bytes_.data() + curve_ + offsetof(TTPOLYCURVE, cpfx), &last.cpfx,
                            sizeof last.cpfx);
                const POINTFX p = Point(*points.begin());
                Append(&p, sizeof p);
                return;
            }
        }
        curve_ = bytes_.size();
        const WORD head[2] = {type, static_cast<WORD>(points.size())};
        Append(head, sizeof head);
        for (const Vector &v : points) {
            const POINTFX p = Point(v);
            Append(&p, sizeof p);
        }
    }

    bool bezier_;
    std::vector<uint8_t> &bytes_;
    size_t polygon_ = kNone;
    size_t curve_ = kNone;
    Vector at_{0, 0};
};

// Windows' black box: the outline's extent on the pixel grid, at least one
// pixel each way (a space has no ink but a box).
GLYPHMETRICS OutlineMetrics(const FT_GlyphSlot slot) {
    FT_BBox box;
    FT_Outline_Get_CBox(&slot->outline, &box);
    const auto floorPixel = [](FT_Pos v) {
        return static_cast<LONG>(v >= 0 ? v / 64 : -((-v + 63) / 64));
    };
    const auto ceilPixel = [](FT_Pos v) {
        return static_cast<LONG>(v >= 0 ? (v + 63) / 64 : -(-v / 64));
    };
    GLYPHMETRICS m{};
    LONG left = 0, right = 0, bottom = 0, top = 0;
    if (slot->outline.n_points > 0) {
        left = floorPixel(box.xMin);
        right = ceilPixel(box.xMax);
        bottom = floorPixel(box.yMin);
        top = ceilPixel(box.yMax);
    }
    m.gmBlackBoxX = static_cast<UINT>(std::max<LONG>(1, right - left));
    m.gmBlackBoxY = static_cast<UINT>(std::max<LONG>(1, top - bottom));
    m.gmptGlyphOrigin = {left, top};
    m.gmCellIncX = static_cast<short>(std::lround(slot->advance.x / 64.0));
    m.gmCellIncY = 0;
    return m;
}

}  // namespace

bool GlyphPixelOn(const GlyphBits &bits, unsigned row, unsigned col) {
    const long pitch = bits.pitch;
    const unsigned char *top = pitch < 0 && bits.rows > 0
                                   ? bits.buffer - pitch * static_cast<long>(bits.rows - 1)
                                   : bits.buffer;
    const unsigned char *line = top + static_cast<long>(row) * pitch;
    return bits.oneBit ? (line[col / 8] & (0x80u >> (col % 8))) != 0 : line[col] >= 128;
}

FaceLookup FontMeasure(const LOGFONTA &font, FontMetrics *metrics) {
    FaceCache &cache = Cache();
    std::lock_guard<std::mutex> guard(cache.lock);
    FT_Face face = nullptr;
    const FaceLookup lookup = LoadFace(cache, font, &face);
    *metrics = Measure(face, font);
    return lookup;
}

FaceLookup FontFaceName(const LOGFONTA &font, std::string *name) {
    FaceCache &cache = Cache();
    std::lock_guard<std::mutex> guard(cache.lock);
    FT_Face face = nullptr;
    CachedFace *entry = nullptr;
    const FaceLookup lookup = LoadFace(cache, font, &face, &entry);
    if (lookup != FaceLookup::Found) return lookup;
    try {
        *name = entry->name;
    } catch (const std::bad_alloc &) {
        return FaceLookup::Failed;
    }
    return FaceLookup::Found;
}

FaceLookup FontDraw(const LOGFONTA &font, int x, int y, UINT align, const char *text, int count,
                    PlotFn plot, void *user) {
    FaceCache &cache = Cache();
    std::lock_guard<std::mutex> guard(cache.lock);
    FT_Face face = nullptr;
    CachedFace *entry = nullptr;
    const FaceLookup lookup = LoadFace(cache, font, &face, &entry);
    if (lookup != FaceLookup::Found) return lookup;
    const FontMetrics m = Measure(face, font);
    try {
        GlyphSource glyphs(*entry, font);
        const Glyph *glyph = nullptr;

        // The advance of the whole string, unrotated, for the horizontal
        // alignment.
        double width = 0;
        for (int i = 0; i < count; ++i) {
            if (!glyphs.Get(static_cast<unsigned char>(text[i]), GlyphUse::Advance, &glyph))
                return FaceLookup::Failed;
            width += glyph->advanceX / 64.0;
        }

        // Escapement counter-clockwise in tenths of a degree; device y grows
        // downwards. u runs along the baseline, v from the baseline downwards.
        const double angle = font.lfEscapement * std::numbers::pi / 1800.0;
        double c = std::cos(angle), s = std::sin(angle);
        if (font.lfEscapement % 900 == 0) {
            c = std::round(c);
            s = std::round(s);
        }
        const double ux = c, uy = -s, vx = s, vy = c;
        double along = 0;
        if ((align & TA_CENTER) == TA_CENTER)
            along = -width / 2;
        else if (align & TA_RIGHT)
            along = -width;
        double down = 0;
        if ((align & TA_BASELINE) == TA_BASELINE)
            down = 0;
        else if (align & TA_BOTTOM)
            down = -m.descent;
        else
            down = m.ascent;
        double penX = x + along * ux + down * vx;
        double penY = y + along * uy + down * vy;

        for (int i = 0; i < count; ++i) {
            if (!glyphs.Get(static_cast<unsigned char>(text[i]), GlyphUse::Image, &glyph))
                return FaceLookup::Failed;
            const int originX = static_cast<int>(std::lround(penX)) + glyph->left;
            const int originY = static_cast<int>(std::lround(penY)) - glyph->top;
            for (unsigned row = 0; row < glyph->rows; ++row) {
                const uint8_t *line = glyph->on.data() + size_t{row} * glyph->width;
                for (unsigned col = 0; col < glyph->width; ++col) {
                    if (line[col] != 0)
                        plot(user, originX + static_cast<int>(col),
                             originY + static_cast<int>(row));
                }
            }
            penX += glyph->advanceX / 64.0;
            penY -= glyph->advanceY / 64.0;
        }
    } catch (const std::bad_alloc &) {
        return FaceLookup::Failed;
    }
    return FaceLookup::Found;
}

FaceLookup FontData(const LOGFONTA &font, uint32_t tag, uint32_t offset, void *buffer,
                    uint32_t size, uint32_t *copied) {
    FaceCache &cache = Cache();
    std::lock_guard<std::mutex> guard(cache.lock);
    FT_Face face = nullptr;
    const FaceLookup lookup = LoadFace(cache, font, &face);
    if (lookup != FaceLookup::Found) return lookup;
    // Tag 0 is the whole font file, as FreeType has it.
    FT_ULong length = 0;
    if (FT_Load_Sfnt_Table(face, tag, 0, nullptr, &length) != 0) return FaceLookup::None;
    if (offset > length) return FaceLookup::None;
    FT_ULong wanted = length - offset;
    if (buffer != nullptr) {
        wanted = std::min<FT_ULong>(wanted, size);
        if (wanted > 0 &&
            (FaultHere("a font's data") ||
             FT_Load_Sfnt_Table(face, tag, offset, static_cast<FT_Byte *>(buffer), &wanted) != 0))
            return FaceLookup::Failed;
    }
    if (wanted > UINT32_MAX - 1) return FaceLookup::Failed;
    *copied = static_cast<uint32_t>(wanted);
    return FaceLookup::Found;
}

FaceLookup FontAdvances(const LOGFONTA &font, unsigned first, unsigned last, int *widths) {
    FaceCache &cache = Cache();
    std::lock_guard<std::mutex> guard(cache.lock);
    FT_Face face = nullptr;
    CachedFace *entry = nullptr;
    const FaceLookup lookup = LoadFace(cache, font, &face, &entry);
    if (lookup != FaceLookup::Found) return lookup;
    try {
        GlyphSource glyphs(*entry, font);
        const Glyph *glyph = nullptr;
        for (unsigned c = first; c <= last; ++c) {
            if (!glyphs.Get(static_cast<unsigned char>(c), GlyphUse::Advance, &glyph))
                return FaceLookup::Failed;
            widths[c - first] = static_cast<int>(std::lround(glyph->advanceX / 64.0));
        }
    } catch (const std::bad_alloc &) {
        return FaceLookup::Failed;
    }
    return FaceLookup::Found;
}

FaceLookup FontOutline(const LOGFONTA &font, unsigned char c, bool bezier, bool hinted,
                       GlyphOutline *outline) {
    FaceCache &cache = Cache();
    std::lock_guard<std::mutex> guard(cache.lock);
    FT_Face face = nullptr;
    CachedFace *entry = nullptr;
    const FaceLookup lookup = LoadFace(cache, font, &face, &entry);
    if (lookup != FaceLookup::Found) return lookup;
    // A bitmap face has no outlines, whatever tables its file holds.
    if (!FT_IS_SCALABLE(face)) return FaceLookup::None;
    // The em as the raster's glyphs have it, upright.
    const auto size = static_cast<FT_F26Dot6>(
        std::lround(std::clamp(PixelsPerEm(font, DesignOf(face)), 1.0, 4096.0) * 64));
    const uint64_t key = (static_cast<uint64_t>(size) << 10) | (uint64_t{c} << 2) |
                         (bezier ? 2u : 0u) | (hinted ? 1u : 0u);
    // A copy out of the cache may fail as well as a load.
    if (FaultHere("a glyph outline")) return FaceLookup::Failed;
    try {
        if (auto found = entry->outlines.find(key); found != entry->outlines.end()) {
            *outline = found->second;
            return FaceLookup::Found;
        }
    } catch (const std::bad_alloc &) {
        return FaceLookup::Failed;
    }
    FT_Set_Transform(face, nullptr, nullptr);
    const FT_Int32 flags = FT_LOAD_NO_BITMAP | (hinted ? FT_LOAD_TARGET_MONO : FT_LOAD_NO_HINTING);
    if (FT_Set_Char_Size(face, 0, size, 72, 72) != 0 || FT_Load_Char(face, Unicode(c), flags) != 0)
        return FaceLookup::Failed;
    const FT_GlyphSlot slot = face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return FaceLookup::None;
    try {
        outline->metrics = OutlineMetrics(slot);
        outline->records.clear();
        OutlineRecords records(bezier, outline->records);
        const FT_Outline_Funcs walk{&OutlineRecords::MoveTo,
                                    &OutlineRecords::LineTo,
                                    &OutlineRecords::ConicTo,
                                    &OutlineRecords::CubicTo,
                                    0,
                                    0};
        if (FT_Outline_Decompose(&slot->outline, &walk, &records) != 0) return FaceLookup::Failed;
        records.Finish();
        const size_t bytes = outline->records.size() + sizeof(GlyphOutline);
        if (entry->outlines.size() >= kMostGlyphs ||
            entry->outlineBytes + bytes > kMostGlyphBytes) {
            entry->outlines.clear();
            entry->outlineBytes = 0;
        }
        entry->outlines.emplace(key, *outline);
        entry->outlineBytes += bytes;
    } catch (const std::bad_alloc &) {
        return FaceLookup::Failed;
    }
    return FaceLookup::Found;
}

void ForgetFaces() {
    FaceCache &cache = Cache();
    std::lock_guard<std::mutex> guard(cache.lock);
    for (CachedFace &cached : cache.faces) FT_Done_Face(cached.face);
    cache.faces = {};
    if (cache.library != nullptr) FT_Done_FreeType(cache.library);
    cache.library = nullptr;
}

int HeldFaces() {
    FaceCache &cache = Cache();
    std::lock_guard<std::mutex> guard(cache.lock);
    return static_cast<int>(cache.faces.size());
}

}  // namespace qmplatform
