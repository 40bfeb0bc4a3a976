// How large a font's text is on its face: its metrics, its em and its characters' advances.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>

#include "font_internal.h"

namespace qmplatform {

namespace {

// GDI's cell height when a LOGFONT leaves the height to the font mapper.
// GDI's cell height when a LOGFONT leaves the height to the font mapper.
constexpr int kDefaultCellHeight = 16;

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
    if (auto *os2 = static_cast<TT_OS2 *>(FreeType()->FT_Get_Sfnt_Table(face, FT_SFNT_OS2))) {
        if (os2->usWinAscent + os2->usWinDescent > 0) {
            d.ascent = os2->usWinAscent;
            d.descent = os2->usWinDescent;
        }
    }
    if (auto *hhea =
            static_cast<TT_HoriHeader *>(FreeType()->FT_Get_Sfnt_Table(face, FT_SFNT_HHEA)))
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

// A bitmap face's metrics are its strike's, whatever the height asked.
FontMetrics MeasureStrike(FT_Face face, const LOGFONTA &font) {
    FontMetrics m{};
    const int strike = StrikeOf(face, font);
    if (FreeType()->FT_Select_Size(face, strike) != 0) return m;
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

}  // namespace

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
    if (auto *os2 = static_cast<TT_OS2 *>(FreeType()->FT_Get_Sfnt_Table(face, FT_SFNT_OS2)))
        if (os2->xAvgCharWidth > 0)
            m.aveCharWidth = static_cast<int>(std::lround(os2->xAvgCharWidth * scale));
    return m;
}

FT_F26Dot6 EmOf(FT_Face face, const LOGFONTA &font) {
    return static_cast<FT_F26Dot6>(
        std::lround(std::clamp(PixelsPerEm(font, DesignOf(face)), 1.0, 4096.0) * 64));
}

// A bitmap face is sized to be measured, an outline face only read.
FaceLookup FontMeasure(const LOGFONTA &font, FontMetrics *metrics) {
    {
        const HeldFace held(font, FaceAccess::Read);
        if (held.lookup() != FaceLookup::Found || FT_IS_SCALABLE(held.face())) {
            *metrics = Measure(held.face(), font);
            return held.lookup();
        }
    }
    const HeldFace held(font, FaceAccess::Change);
    *metrics = Measure(held.face(), font);
    return held.lookup();
}

FaceLookup FontAdvances(const LOGFONTA &font, unsigned first, unsigned last, int *widths) {
    for (const FaceAccess access : {FaceAccess::Read, FaceAccess::Change}) {
        const HeldFace held(font, access);
        if (held.lookup() != FaceLookup::Found) return held.lookup();
        try {
            GlyphSource glyphs(held.entry(), font, access);
            const Glyph *glyph = nullptr;
            GlyphFound found = GlyphFound::Found;
            for (unsigned c = first; c <= last && found == GlyphFound::Found; ++c) {
                found = glyphs.Get(static_cast<unsigned char>(c), GlyphUse::Advance, &glyph);
                if (found == GlyphFound::Found)
                    widths[c - first] = static_cast<int>(std::lround(glyph->advanceX / 64.0));
            }
            if (found == GlyphFound::Found) return FaceLookup::Found;
            if (found == GlyphFound::Failed) return FaceLookup::Failed;
        } catch (const std::bad_alloc &) {
            return FaceLookup::Failed;
        }
    }
    return FaceLookup::Failed;
}

}  // namespace qmplatform
