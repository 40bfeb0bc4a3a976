// Glyph outlines as GetGlyphOutlineA hands them out, in Windows' polygon records.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <new>
#include <vector>

#include "fault.h"
#include "font_internal.h"

namespace qmplatform {

namespace {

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
    FreeType()->FT_Outline_Get_CBox(&slot->outline, &box);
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

namespace {

// The outline's key among those kept with its face: the em as the
// raster's glyphs have it, upright, the character and the form.
uint64_t OutlineKey(FT_Face face, const LOGFONTA &font, unsigned char c, bool bezier, bool hinted) {
    const FT_F26Dot6 size = EmOf(face, font);
    return (static_cast<uint64_t>(size) << 10) | (uint64_t{c} << 2) | (bezier ? 2u : 0u) |
           (hinted ? 1u : 0u);
}

}  // namespace

// An outline kept is copied out with the face only read; one not kept yet
// is loaded with the face held alone.
FaceLookup FontOutline(const LOGFONTA &font, unsigned char c, bool bezier, bool hinted,
                       GlyphOutline *outline) {
    {
        const HeldFace held(font, FaceAccess::Read);
        if (held.lookup() != FaceLookup::Found) return held.lookup();
        // A bitmap face has no outlines, whatever tables its file holds.
        if (!FT_IS_SCALABLE(held.face())) return FaceLookup::None;
        // A copy out of the cache may fail as well as a load.
        if (FaultHere("a glyph outline")) return FaceLookup::Failed;
        const CachedFace &entry = held.entry();
        try {
            const auto found =
                entry.outlines.find(OutlineKey(held.face(), font, c, bezier, hinted));
            if (found != entry.outlines.end()) {
                *outline = found->second;
                return FaceLookup::Found;
            }
        } catch (const std::bad_alloc &) {
            return FaceLookup::Failed;
        }
    }
    const HeldFace held(font, FaceAccess::Change);
    if (held.lookup() != FaceLookup::Found) return held.lookup();
    const FT_Face face = held.face();
    CachedFace &entry = held.entry();
    if (!FT_IS_SCALABLE(face)) return FaceLookup::None;
    const FT_F26Dot6 size = EmOf(face, font);
    const uint64_t key = OutlineKey(face, font, c, bezier, hinted);
    try {
        if (auto found = entry.outlines.find(key); found != entry.outlines.end()) {
            *outline = found->second;
            return FaceLookup::Found;
        }
    } catch (const std::bad_alloc &) {
        return FaceLookup::Failed;
    }
    FreeType()->FT_Set_Transform(face, nullptr, nullptr);
    const FT_Int32 flags = FT_LOAD_NO_BITMAP | (hinted ? FT_LOAD_TARGET_MONO : FT_LOAD_NO_HINTING);
    if (FreeType()->FT_Set_Char_Size(face, 0, size, 72, 72) != 0 ||
        FreeType()->FT_Load_Char(face, Unicode(c), flags) != 0)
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
        if (FreeType()->FT_Outline_Decompose(&slot->outline, &walk, &records) != 0)
            return FaceLookup::Failed;
        records.Finish();
        const size_t bytes = outline->records.size() + sizeof(GlyphOutline);
        if (entry.outlines.size() >= kMostGlyphs || entry.outlineBytes + bytes > kMostGlyphBytes) {
            entry.outlines.clear();
            entry.outlineBytes = 0;
        }
        entry.outlines.emplace(key, *outline);
        entry.outlineBytes += bytes;
    } catch (const std::bad_alloc &) {
        return FaceLookup::Failed;
    }
    return FaceLookup::Found;
}

}  // namespace qmplatform
