// The raster's glyphs, loaded at the font's size and escapement and kept with their face.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

#include "engine/text_turn.h"
#include "fault.h"
#include "font_internal.h"

namespace qmplatform {

namespace {

uint64_t GlyphKey(FT_F26Dot6 size, int escapement, unsigned char c, GlyphUse use) {
    return (uint64_t{static_cast<uint32_t>(escapement)} << 32) |
           (static_cast<uint64_t>(size) << 9) | (uint64_t{c} << 1) |
           (use == GlyphUse::Image ? 1u : 0u);
}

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

// Loads the glyph from the face, sized and transformed already. False when
// FreeType could not: a character the face lacks loads as its missing-glyph
// box, so that is memory or a damaged face, never a glyph that is not there.
bool LoadGlyph(FT_Face face, unsigned char c, GlyphUse use, int escapement, Glyph *glyph) {
    const FT_Int32 flags = use == GlyphUse::Image
                               ? FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME
                               : FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO;
    if (FaultHere("a glyph") || FreeType()->FT_Load_Char(face, Unicode(c), flags) != 0)
        return false;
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

}  // namespace

bool GlyphPixelOn(const GlyphBits &bits, unsigned row, unsigned col) {
    const long pitch = bits.pitch;
    const unsigned char *top = pitch < 0 && bits.rows > 0
                                   ? bits.buffer - pitch * static_cast<long>(bits.rows - 1)
                                   : bits.buffer;
    const unsigned char *line = top + static_cast<long>(row) * pitch;
    return bits.oneBit ? (line[col / 8] & (0x80u >> (col % 8))) != 0 : line[col] >= 128;
}

GlyphSource::GlyphSource(CachedFace &face, const LOGFONTA &font, FaceAccess access)
    : face_(face), font_(font), access_(access) {
    if (!FT_IS_SCALABLE(face.face)) {
        strike_ = StrikeOf(face.face, font);
        size_ = face.face->available_sizes[strike_].y_ppem;
        return;
    }
    size_ = EmOf(face.face, font);
}

GlyphSource::~GlyphSource() {
    if (prepared_ != Prepared::None) FreeType()->FT_Set_Transform(face_.face, nullptr, nullptr);
}

GlyphFound GlyphSource::Get(unsigned char c, GlyphUse use, const Glyph **glyph) {
    const int escapement = use == GlyphUse::Image ? font_.lfEscapement : 0;
    const uint64_t key = GlyphKey(size_, escapement, c, use);
    if (auto found = face_.glyphs.find(key); found != face_.glyphs.end()) {
        *glyph = &found->second;
        return GlyphFound::Found;
    }
    if (access_ == FaceAccess::Read) return GlyphFound::NotKept;
    if (!Prepare(use)) return GlyphFound::Failed;
    Glyph loaded;
    if (!LoadGlyph(face_.face, c, use, escapement, &loaded)) return GlyphFound::Failed;
    const size_t bytes = loaded.on.size() + sizeof(Glyph);
    if (face_.glyphs.size() >= kMostGlyphs || face_.glyphBytes + bytes > kMostGlyphBytes) {
        face_.glyphs.clear();
        face_.glyphBytes = 0;
    }
    if (FaultHere("a glyph cache entry")) throw std::bad_alloc();
    *glyph = &face_.glyphs.emplace(key, std::move(loaded)).first->second;
    face_.glyphBytes += bytes;
    return GlyphFound::Found;
}

bool GlyphSource::Prepare(GlyphUse use) {
    const Prepared wanted = use == GlyphUse::Image ? Prepared::Image : Prepared::Advance;
    if (prepared_ == wanted) return true;
    if (prepared_ == Prepared::None &&
        (strike_ >= 0 ? FreeType()->FT_Select_Size(face_.face, strike_)
                      : FreeType()->FT_Set_Char_Size(face_.face, 0, size_, 72, 72)) != 0)
        return false;
    FT_Matrix matrix;
    const bool rotated = use == GlyphUse::Image && font_.lfEscapement != 0;
    if (rotated) {
        // FreeType's y grows upwards.
        const TextTurn turn = TextTurn::By(font_.lfEscapement);
        matrix.xx = static_cast<FT_Fixed>(std::lround(turn.cos * 65536));
        matrix.xy = static_cast<FT_Fixed>(std::lround(-turn.sin * 65536));
        matrix.yx = static_cast<FT_Fixed>(std::lround(turn.sin * 65536));
        matrix.yy = static_cast<FT_Fixed>(std::lround(turn.cos * 65536));
    }
    FreeType()->FT_Set_Transform(face_.face, rotated ? &matrix : nullptr, nullptr);
    prepared_ = wanted;
    return true;
}

}  // namespace qmplatform
