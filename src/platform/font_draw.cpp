// Text on the raster device: the glyphs along the font's turned baseline, aligned as GDI aligns.
#include <cmath>
#include <new>

#include "engine/text_turn.h"
#include "font_internal.h"

namespace qmplatform {

namespace {

// Draws the text on the face held as access says: with the face only read,
// NotKept before anything is plotted when a glyph is not kept yet.
GlyphFound DrawOn(const HeldFace &held, const LOGFONTA &font, FaceAccess access, int x, int y,
                  UINT align, const char *text, int count, PlotFn plot, void *user) {
    const FontMetrics m = Measure(held.face(), font);
    GlyphSource glyphs(held.entry(), font, access);
    const Glyph *glyph = nullptr;

    // The advance of the whole string, unrotated, for the horizontal
    // alignment; then every image, so that all are there before the first
    // is plotted.
    double width = 0;
    for (int i = 0; i < count; ++i) {
        const GlyphFound found =
            glyphs.Get(static_cast<unsigned char>(text[i]), GlyphUse::Advance, &glyph);
        if (found != GlyphFound::Found) return found;
        width += glyph->advanceX / 64.0;
    }
    for (int i = 0; i < count; ++i) {
        const GlyphFound found =
            glyphs.Get(static_cast<unsigned char>(text[i]), GlyphUse::Image, &glyph);
        if (found != GlyphFound::Found) return found;
    }

    const TextTurn turn = TextTurn::By(font.lfEscapement);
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
    double penX = turn.X(x, along, down);
    double penY = turn.Y(y, along, down);

    for (int i = 0; i < count; ++i) {
        // Found above, or loaded again if the face's bound dropped it since.
        const GlyphFound found =
            glyphs.Get(static_cast<unsigned char>(text[i]), GlyphUse::Image, &glyph);
        if (found != GlyphFound::Found) return GlyphFound::Failed;
        const int originX = static_cast<int>(std::lround(penX)) + glyph->left;
        const int originY = static_cast<int>(std::lround(penY)) - glyph->top;
        for (unsigned row = 0; row < glyph->rows; ++row) {
            const uint8_t *line = glyph->on.data() + size_t{row} * glyph->width;
            for (unsigned col = 0; col < glyph->width; ++col) {
                if (line[col] != 0)
                    plot(user, originX + static_cast<int>(col), originY + static_cast<int>(row));
            }
        }
        penX += glyph->advanceX / 64.0;
        penY -= glyph->advanceY / 64.0;
    }
    return GlyphFound::Found;
}

}  // namespace

// Threads drawing in the same face share it: its glyphs are read together,
// and only a text with a glyph not kept yet holds the face alone to load it.
FaceLookup FontDraw(const LOGFONTA &font, int x, int y, UINT align, const char *text, int count,
                    PlotFn plot, void *user) {
    for (const FaceAccess access : {FaceAccess::Read, FaceAccess::Change}) {
        const HeldFace held(font, access);
        if (held.lookup() != FaceLookup::Found) return held.lookup();
        // A bitmap face is sized to be measured.
        if (access == FaceAccess::Read && !FT_IS_SCALABLE(held.face())) continue;
        try {
            const GlyphFound drawn =
                DrawOn(held, font, access, x, y, align, text, count, plot, user);
            if (drawn == GlyphFound::Found) return FaceLookup::Found;
            if (drawn == GlyphFound::Failed) return FaceLookup::Failed;
        } catch (const std::bad_alloc &) {
            return FaceLookup::Failed;
        }
    }
    return FaceLookup::Failed;
}

}  // namespace qmplatform
