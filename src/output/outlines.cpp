// The texts of a picture as the outlines of their glyphs, from the face the
// platform's GDI draws the raster's text in: the same em, the same baseline
// and the same advances, so that the vector formats show the PNG's face
// whether or not their reader has it.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/text_turn.h"
#include "output/face_context.h"
#include "output/writers.h"
#include "quillmark.h"

namespace qmoutput {

namespace {

constexpr MAT2 kIdentity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
// Unhinted: the design's shapes, which a reader scales to any resolution.
constexpr UINT kOutlineFormat = GGO_BEZIER | GGO_UNHINTED;

double Value(const FIXED &f) { return f.value + f.fract / 65536.0; }

// One character of the face: its advance in whole device units, as the
// raster moves on, and its outline from its origin on the baseline, y up.
struct Glyph {
    bool loaded = false;
    int advance = 0;
    Outline shape;
};

// Windows' polygon records as contours of lines and cubics; false when a
// record runs past its polygon or the buffer.
bool ReadRecords(const std::vector<uint8_t> &bytes, Outline &shape) {
    const auto point = [&](size_t at) {
        POINTFX p;
        std::memcpy(&p, bytes.data() + at, sizeof p);
        return std::pair<double, double>{Value(p.x), Value(p.y)};
    };
    const auto add = [&](Outline::Step step, std::initializer_list<std::pair<double, double>> ps) {
        shape.steps.push_back(step);
        for (const auto &p : ps) {
            shape.points.push_back(p.first);
            shape.points.push_back(p.second);
        }
    };
    size_t polygon = 0;
    while (polygon < bytes.size()) {
        TTPOLYGONHEADER header;
        if (bytes.size() - polygon < sizeof header) return false;
        std::memcpy(&header, bytes.data() + polygon, sizeof header);
        if (header.dwType != TT_POLYGON_TYPE || header.cb < sizeof header ||
            header.cb > bytes.size() - polygon)
            return false;
        const size_t end = polygon + header.cb;
        std::pair<double, double> at{Value(header.pfxStart.x), Value(header.pfxStart.y)};
        add(Outline::Step::Move, {at});
        size_t curve = polygon + sizeof header;
        while (curve < end) {
            WORD head[2];
            if (end - curve < sizeof head) return false;
            std::memcpy(head, bytes.data() + curve, sizeof head);
            const WORD type = head[0], count = head[1];
            const size_t first = curve + sizeof head;
            if (count == 0 || (end - first) / sizeof(POINTFX) < count) return false;
            curve = first + size_t{count} * sizeof(POINTFX);
            const auto nth = [&](size_t i) { return point(first + i * sizeof(POINTFX)); };
            if (type == TT_PRIM_LINE) {
                for (size_t i = 0; i < count; ++i) add(Outline::Step::Line, {at = nth(i)});
            } else if (type == TT_PRIM_CSPLINE) {
                if (count % 3 != 0) return false;
                for (size_t i = 0; i < count; i += 3) {
                    add(Outline::Step::Curve, {nth(i), nth(i + 1), nth(i + 2)});
                    at = nth(i + 2);
                }
            } else if (type == TT_PRIM_QSPLINE) {
                // Off-curve points but the last, an on-curve point implied
                // midway between two; each quadratic as the cubic through
                // the same points.
                if (count < 2) return false;
                for (size_t i = 0; i + 1 < count; ++i) {
                    const auto c = nth(i), next = nth(i + 1);
                    const std::pair<double, double> to =
                        i + 2 == count
                            ? next
                            : std::pair{(c.first + next.first) / 2, (c.second + next.second) / 2};
                    add(Outline::Step::Curve, {{at.first + (c.first - at.first) * 2 / 3,
                                                at.second + (c.second - at.second) * 2 / 3},
                                               {to.first + (c.first - to.first) * 2 / 3,
                                                to.second + (c.second - to.second) * 2 / 3},
                                               to});
                    at = to;
                }
            } else {
                return false;
            }
        }
        add(Outline::Step::Close, {});
        polygon = end;
    }
    return true;
}

bool LoadGlyph(HDC dc, unsigned char c, Glyph &glyph) {
    if (!GetCharWidth32A(dc, c, c, &glyph.advance)) return false;
    GLYPHMETRICS metrics{};
    const DWORD size = GetGlyphOutlineA(dc, c, kOutlineFormat, &metrics, 0, nullptr, &kIdentity);
    if (size == GDI_ERROR) return false;
    // A glyph without ink (a space) has no records.
    std::vector<uint8_t> records(size);
    if (size > 0 && GetGlyphOutlineA(dc, c, kOutlineFormat, &metrics, size, records.data(),
                                     &kIdentity) == GDI_ERROR)
        return false;
    glyph.loaded = ReadRecords(records, glyph.shape);
    return glyph.loaded;
}

}  // namespace

bool TextsAsOutlines() { return true; }

constexpr int kLargestLoadedEm = 4096;

int GlyphTexts(const Picture &picture, TextGlyphs &glyphs) {
    glyphs = {};
    // The platform's faces are sized to at most 4096 units an em: a larger
    // em (an exact picture's text over 4.096 mm) has their outlines scaled.
    const int loaded = std::min(picture.textHeight, kLargestLoadedEm);
    const FaceContext face(picture.face, loaded);
    if (!face.Ready()) return BAR_ERR_RESOURCE;
    if (const int drawn = DrawnInFace(face.dc(), picture.face, FaceUse::Outlines); drawn != BAR_OK)
        return drawn;
    TEXTMETRICA metrics{};
    if (!GetTextMetricsA(face.dc(), &metrics)) return BAR_ERR_RESOURCE;
    // The texts turn with the picture, as the raster's escapement turns them.
    const TextTurn turn = TextTurn::By(picture.orientation);
    std::vector<Glyph> faceGlyphs(256);
    // Each character's shape at each em among the picture's (a text of its
    // own em has the face's outlines scaled to it), once it has one.
    std::map<std::pair<int, unsigned char>, size_t> shapeOf;
    glyphs.texts.assign(picture.texts.size(), {});
    for (size_t t = 0; t < picture.texts.size(); ++t) {
        const Text &text = picture.texts[t];
        const int em = EmOf(text, picture);
        const double scale = static_cast<double>(em) / loaded;
        long long width = 0;
        for (const char ch : text.text) {
            const auto code = static_cast<unsigned char>(ch);
            Glyph &glyph = faceGlyphs[code];
            if (!glyph.loaded && !LoadGlyph(face.dc(), code, glyph)) return BAR_ERR_RESOURCE;
            width += glyph.advance;
            if (glyph.shape.steps.empty() || shapeOf.count({em, code}) != 0) continue;
            // The glyph's y grows upwards, away from the device's; a
            // multiple of 90 degrees turns it exactly, so that the shape at
            // a pen is the outline drawn there.
            Outline turned;
            turned.steps = glyph.shape.steps;
            turned.points.reserve(glyph.shape.points.size());
            for (size_t i = 0; i + 1 < glyph.shape.points.size(); i += 2) {
                const double gx = glyph.shape.points[i] * scale,
                             gy = glyph.shape.points[i + 1] * scale;
                turned.points.push_back(turn.X(0, gx, -gy));
                turned.points.push_back(turn.Y(0, gx, -gy));
            }
            shapeOf[{em, code}] = glyphs.shapes.size();
            glyphs.shapes.push_back(std::move(turned));
            glyphs.characters += ch;
        }
        // Centred on the anchor, the baseline the face's ascent below the
        // top or its descent above the bottom, the pen on whole device
        // units: as the raster's TA_CENTER with TA_TOP or TA_BOTTOM.
        const double along = -static_cast<double>(width) * scale / 2;
        const double down = (text.onBaseline  ? 0.0
                             : text.anchorTop ? metrics.tmAscent
                                              : -metrics.tmDescent) *
                            scale;
        double penX = static_cast<double>(std::lround(turn.X(text.x, along, down)));
        double penY = static_cast<double>(std::lround(turn.Y(text.y, along, down)));
        for (const char ch : text.text) {
            const auto code = static_cast<unsigned char>(ch);
            if (const auto shape = shapeOf.find({em, code}); shape != shapeOf.end())
                glyphs.texts[t].push_back({shape->second, penX, penY});
            penX = turn.X(penX, faceGlyphs[code].advance * scale, 0);
            penY = turn.Y(penY, faceGlyphs[code].advance * scale, 0);
        }
    }
    return BAR_OK;
}

int OutlineTexts(const Picture &picture, std::vector<Outline> &outlines) {
    TextGlyphs glyphs;
    if (const int result = GlyphTexts(picture, glyphs); result != BAR_OK) return result;
    outlines.assign(glyphs.texts.size(), {});
    for (size_t t = 0; t < glyphs.texts.size(); ++t) {
        Outline &outline = outlines[t];
        for (const TextGlyphs::Placed &placed : glyphs.texts[t]) {
            const Outline &shape = glyphs.shapes[placed.shape];
            outline.steps.insert(outline.steps.end(), shape.steps.begin(), shape.steps.end());
            for (size_t i = 0; i + 1 < shape.points.size(); i += 2) {
                outline.points.push_back(placed.x + shape.points[i]);
                outline.points.push_back(placed.y + shape.points[i + 1]);
            }
        }
    }
    return BAR_OK;
}

}  // namespace qmoutput
