// Text on the raster device: the glyphs along the font's turned baseline, aligned as GDI aligns.
#include <cmath>
#include <new>

#include "engine/text_turn.h"
#include "font_internal.h"

namespace qmplatform {

FaceLookup FontDraw(const LOGFONTA &font, int x, int y, UINT align, const char *text, int count,
                    PlotFn plot, void *user) {
    const HeldFace held(font);
    if (held.lookup() != FaceLookup::Found) return held.lookup();
    const FontMetrics m = Measure(held.face(), font);
    try {
        GlyphSource glyphs(held.entry(), font);
        const Glyph *glyph = nullptr;

        // The advance of the whole string, unrotated, for the horizontal
        // alignment.
        double width = 0;
        for (int i = 0; i < count; ++i) {
            if (!glyphs.Get(static_cast<unsigned char>(text[i]), GlyphUse::Advance, &glyph))
                return FaceLookup::Failed;
            width += glyph->advanceX / 64.0;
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

}  // namespace qmplatform
