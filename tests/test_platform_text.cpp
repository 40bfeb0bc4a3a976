// Text on the one-bit memory device context: faces found through
// fontconfig, measured as GDI measures them, placed by the alignment flags
// and turned by the escapement; without a usable face the bars still draw.

// The Win32 subset of builds without Windows; a Windows build links the
// real Win32 instead, which these tests do not describe.
#ifndef _WIN32
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/fault_injection.h"
#include "platform/gdi_internal.h"
#include "quillmark.h"
#include "support/gdi_bitmap.h"
#include "support/parameter_block.h"
#include "support/picture_files.h"

namespace {

using qmtest::MemoryBitmap;

LOGFONTA Font(const char *face, LONG height, LONG weight = 400, LONG escapement = 0) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfEscapement = escapement;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

// The metrics GetTextMetricsA gives for the face at the height, selected
// into a device context of its own.
TEXTMETRICA MetricsOf(const char *face, LONG height) {
    MemoryBitmap bm(4, 4);
    const LOGFONTA lf = Font(face, height);
    HFONT font = CreateFontIndirectA(&lf);
    HGDIOBJ old = SelectObject(bm.dc(), font);
    TEXTMETRICA tm{};
    EXPECT_TRUE(GetTextMetricsA(bm.dc(), &tm));
    SelectObject(bm.dc(), old);
    DeleteObject(font);
    return tm;
}

// Expected values from the faces' published metrics, scaled and rounded
// as GDI does: Courier New has 2048 units per em, Windows ascent 1705 and
// descent 615, no line gap; Arial 1854, 434 and a line gap of 67. The
// Liberation faces that fontconfig substitutes share these numbers.
TEST(PlatformText, MetricsAreTheFacesScaledAsGdiScalesThem) {
    struct Case {
        const char *face;
        LONG height;
        LONG tmHeight, ascent, descent, internalLeading, externalLeading;
    };
    const Case cases[] = {
        {"Courier New", -12, 14, 10, 4, 2, 0},      // 12 pixels per em
        {"Courier New", 25, 25, 18, 7, 3, 0},       // a cell of 25: 22.07 per em
        {"Courier New", -100, 113, 83, 30, 13, 0},  //
        {"Arial", -100, 112, 91, 21, 12, 3},        // the line gap beyond the cell
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.height));
        const TEXTMETRICA tm = MetricsOf(c.face, c.height);
        EXPECT_EQ(tm.tmHeight, c.tmHeight);
        EXPECT_EQ(tm.tmAscent, c.ascent);
        EXPECT_EQ(tm.tmDescent, c.descent);
        EXPECT_EQ(tm.tmInternalLeading, c.internalLeading);
        EXPECT_EQ(tm.tmExternalLeading, c.externalLeading);
    }
}

// Where the scaled ascent and descent both end in exactly a half, each is
// rounded half up on its own: a character height (an em) makes the cell
// their sum, one pixel more than the unrounded one, and a cell height keeps
// the cell, the descent what the ascent leaves. Worked from the same
// published figures: Courier New at an em of 1024 has an ascent of 852.5
// and a descent of 307.5, in a cell of 232 170.5 and 61.5; Arial at 512
// 463.5 and 108.5, in a cell of 572 the same. tmHeight is what a BarDC's
// pfnGetTextHeight hands the engine.
TEST(PlatformText, AscentAndDescentEachRoundTheirHalfAndMakeTheHeight) {
    struct Case {
        const char *face;
        LONG height;
        LONG tmHeight, ascent, descent, internalLeading;
    };
    const Case cases[] = {
        {"Courier New", -1024, 1161, 853, 308, 137},  // 1161 - 1024
        {"Courier New", 232, 232, 171, 61, 27},       // 204.8 per em, 205
        {"Arial", -512, 573, 464, 109, 61},           // 573 - 512
        {"Arial", 572, 572, 464, 108, 60},            // 512 per em
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.height));
        const TEXTMETRICA tm = MetricsOf(c.face, c.height);
        EXPECT_EQ(tm.tmHeight, c.tmHeight);
        EXPECT_EQ(tm.tmAscent, c.ascent);
        EXPECT_EQ(tm.tmDescent, c.descent);
        EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
        EXPECT_EQ(tm.tmInternalLeading, c.internalLeading);
    }
}

// A picture's text is drawn in the face it names or not at all: a face
// fontconfig does not have is refused in every format, not drawn in its
// fallback (Liberation Sans here); the names fontconfig binds to a face as
// metric-compatible, the generic families and a face's own names in any
// case draw exactly the PNG that face draws by its name; a bitmap face
// (Terminus) draws its strikes in a PNG, and is refused where outlines or
// a font file to embed are needed.
TEST(PlatformText, APictureIsDrawnInItsOwnFaceOrRefused) {
    struct Case {
        const char *face;
        DWORD format;
        int result;
        const char *sameAs;     // the face whose picture is the same bytes
        const char *otherThan;  // one whose picture differs
    };
    const Case cases[] = {
        {"No Such Face", BAR_PICTURE_PNG, BAR_ERR_FONT, nullptr, nullptr},
        {"No Such Face", BAR_PICTURE_SVG, BAR_ERR_FONT, nullptr, nullptr},
        {"No Such Face", BAR_PICTURE_PDF, BAR_ERR_FONT, nullptr, nullptr},
        {"Terminus", BAR_PICTURE_PNG, BAR_OK, nullptr, "Liberation Sans"},
        {"Terminus", BAR_PICTURE_SVG, BAR_ERR_FONT, nullptr, nullptr},
        {"Terminus", BAR_PICTURE_EPS, BAR_ERR_FONT, nullptr, nullptr},
        {"Terminus", BAR_PICTURE_PDF, BAR_ERR_FONT, nullptr, nullptr},
        {"courier new", BAR_PICTURE_PNG, BAR_OK, "Liberation Mono", "Liberation Sans"},
        {"Arial", BAR_PICTURE_PNG, BAR_OK, "Liberation Sans", "Liberation Mono"},
        {"Arial", BAR_PICTURE_SVG, BAR_OK, "Liberation Sans", "Liberation Mono"},
        {"monospace", BAR_PICTURE_PNG, BAR_OK, "Liberation Mono", "Liberation Sans"},
        {"OCR B", BAR_PICTURE_PNG, BAR_OK, "ocr b", "Liberation Sans"},
        {"OCR B", BAR_PICTURE_PDF, BAR_OK, "ocr b", "Liberation Sans"},
        {"Liberation Sans", BAR_PICTURE_PNG, BAR_OK, "LIBERATION SANS", "Liberation Mono"},
    };
    const auto draw = [](const char *face, DWORD format, std::string *bytes) {
        BarParams p = qmtest::ParamsFor("CODE-39", BAR_CODE39);
        BarPictureOptions o;
        BarPictureDefaults(&o);
        o.dwFormat = format;
        o.dwFlags = BAR_PICTURE_PIXELS;
        o.nModuleWidth = 2;
        o.nHeight = 60;
        o.nTextHeight = 16;  // one of Terminus's strikes
        o.lpszFace = face;
        void *data = reinterpret_cast<void *>(1);
        size_t size = 1;
        const int result = BarToPictureMemory(&data, &size, &o, &p);
        *bytes = result == BAR_OK ? std::string(static_cast<const char *>(data), size) : "";
        EXPECT_TRUE(result == BAR_OK || (data == nullptr && size == 0));
        BarFreeMemory(result == BAR_OK ? data : nullptr);
        return result;
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.face) + " in format " + std::to_string(c.format));
        std::string bytes, same, other;
        ASSERT_EQ(draw(c.face, c.format, &bytes), c.result);
        if (c.sameAs != nullptr) {
            ASSERT_EQ(draw(c.sameAs, c.format, &same), BAR_OK);
            EXPECT_TRUE(bytes == same) << "not drawn in " << c.sameAs;
        }
        if (c.otherThan != nullptr) {
            ASSERT_EQ(draw(c.otherThan, c.format, &other), BAR_OK);
            EXPECT_FALSE(bytes == other) << "drawn in " << c.otherThan;
        }
    }
}

// A bitmap face's glyphs are its strike's pixels, turned with the text as
// GDI turns a raster font's: the ink of "8" in Terminus at 16 pixels is
// its strike's 8 by 16 cell's, 6 wide and 10 high (cut from the file by
// FreeType), and lies across the baseline turned by 90 degrees.
TEST(PlatformText, ABitmapFacesGlyphsAreItsStrikesTurnedWithTheText) {
    for (const LONG escapement : {0, 900, 1800, 2700}) {
        SCOPED_TRACE(escapement);
        MemoryBitmap bm(80, 80);
        const LOGFONTA lf = Font("Terminus", -16, 400, escapement);
        HFONT font = CreateFontIndirectA(&lf);
        HGDIOBJ old = SelectObject(bm.dc(), font);
        TEXTMETRICA tm{};
        ASSERT_TRUE(GetTextMetricsA(bm.dc(), &tm));
        EXPECT_EQ(tm.tmHeight, 16);  // the strike's ascent of 12 and descent of 4
        EXPECT_EQ(tm.tmAscent, 12);
        EXPECT_EQ(tm.tmPitchAndFamily & TMPF_VECTOR, 0);
        SetTextAlign(bm.dc(), TA_BASELINE | TA_LEFT);
        ASSERT_TRUE(TextOutA(bm.dc(), 40, 40, "8", 1));
        SelectObject(bm.dc(), old);
        DeleteObject(font);
        int left = 80, right = -1, top = 80, bottom = -1;
        const std::vector<bool> black = bm.Black();
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 80; ++x)
                if (black[static_cast<size_t>(y) * 80 + static_cast<size_t>(x)]) {
                    left = std::min(left, x), right = std::max(right, x + 1);
                    top = std::min(top, y), bottom = std::max(bottom, y + 1);
                }
        const bool upright = escapement % 1800 == 0;
        EXPECT_EQ(right - left, upright ? 6 : 10);
        EXPECT_EQ(bottom - top, upright ? 10 : 6);
        // The ink stands above the baseline, on the side the text turns to.
        const bool aboveTheBaseline = escapement == 0      ? bottom <= 40
                                      : escapement == 900  ? right <= 40
                                      : escapement == 1800 ? top >= 40
                                                           : left >= 40;
        EXPECT_TRUE(aboveTheBaseline) << left << "," << top << " to " << right << "," << bottom;
    }
}

// A memory context with the font selected, released with it.
class SelectedFont {
public:
    explicit SelectedFont(const LOGFONTA &lf) : font_(CreateFontIndirectA(&lf)) {
        old_ = SelectObject(bm_.dc(), font_);
    }
    ~SelectedFont() {
        SelectObject(bm_.dc(), old_);
        DeleteObject(font_);
    }
    SelectedFont(const SelectedFont &) = delete;
    SelectedFont &operator=(const SelectedFont &) = delete;
    HDC dc() const { return bm_.dc(); }

private:
    MemoryBitmap bm_{4, 4};
    HFONT font_;
    HGDIOBJ old_;
};

// A table's tag as GetFontData takes it: its four bytes in memory order.
constexpr DWORD Tag(const char (&name)[5]) {
    return static_cast<DWORD>(static_cast<unsigned char>(name[0])) |
           static_cast<DWORD>(static_cast<unsigned char>(name[1])) << 8 |
           static_cast<DWORD>(static_cast<unsigned char>(name[2])) << 16 |
           static_cast<DWORD>(static_cast<unsigned char>(name[3])) << 24;
}

uint32_t Be32(const std::vector<uint8_t> &bytes, size_t at) {
    return uint32_t{bytes.at(at)} << 24 | uint32_t{bytes.at(at + 1)} << 16 |
           uint32_t{bytes.at(at + 2)} << 8 | bytes.at(at + 3);
}

// GetFontData hands out the file of the face that draws the font, whole
// (table 0), one table by its tag, or a part from an offset, as Windows
// does; the face fontconfig gives for Arial is Liberation Sans.
TEST(PlatformText, FontDataIsTheFacesOwnFile) {
    const std::vector<uint8_t> file =
        qmtest::ReadBytes(std::string(QUILLMARK_TEST_FONT_DIR) + "/LiberationSans-Regular.ttf");
    ASSERT_GT(file.size(), 1000u);
    const SelectedFont font(Font("Arial", -1000));
    const DWORD size = GetFontData(font.dc(), 0, 0, nullptr, 0);
    ASSERT_EQ(size, file.size());
    std::vector<uint8_t> whole(size);
    ASSERT_EQ(GetFontData(font.dc(), 0, 0, whole.data(), size), size);
    EXPECT_TRUE(whole == file);
    // From an offset, and no more than the buffer holds.
    std::vector<uint8_t> part(8);
    ASSERT_EQ(GetFontData(font.dc(), 0, 12, part.data(), 8), 8u);
    EXPECT_TRUE(std::equal(part.begin(), part.end(), file.begin() + 12));
    EXPECT_EQ(GetFontData(font.dc(), 0, size - 3, part.data(), 8), 3u);
    // The head table where the file's directory says it is.
    const uint32_t tables = uint32_t{file[4]} << 8 | file[5];
    size_t offset = 0, length = 0;
    for (uint32_t i = 0; i < tables; ++i) {
        const size_t entry = 12 + 16 * size_t{i};
        if (std::memcmp(&file[entry], "head", 4) == 0) {
            offset = Be32(file, entry + 8);
            length = Be32(file, entry + 12);
        }
    }
    ASSERT_GT(length, 0u);
    EXPECT_EQ(GetFontData(font.dc(), Tag("head"), 0, nullptr, 0), length);
    std::vector<uint8_t> head(length);
    ASSERT_EQ(GetFontData(font.dc(), Tag("head"), 0, head.data(), static_cast<DWORD>(length)),
              length);
    EXPECT_TRUE(std::equal(head.begin(), head.end(), file.begin() + static_cast<long>(offset)));
    EXPECT_EQ(Be32(head, 12), 0x5F0F3CF5u);  // the table's magic number
    // A table the face lacks, an offset beyond the file, a metafile.
    EXPECT_EQ(GetFontData(font.dc(), Tag("zzzz"), 0, nullptr, 0), static_cast<DWORD>(GDI_ERROR));
    EXPECT_EQ(GetFontData(font.dc(), 0, size + 1, nullptr, 0), static_cast<DWORD>(GDI_ERROR));
    HDC meta = CreateMetaFileA(nullptr);
    EXPECT_EQ(GetFontData(meta, 0, 0, nullptr, 0), static_cast<DWORD>(GDI_ERROR));
    DeleteMetaFile(CloseMetaFile(meta));
    EXPECT_EQ(GetFontData(nullptr, 0, 0, nullptr, 0), static_cast<DWORD>(GDI_ERROR));
}

// The advances at an em of 1000 pixels are the faces' published widths in
// thousandths: Courier New's 600 for every ASCII character, Arial's 278 for the
// space, 556 for the digits, 944 for W and 1000 for the per-mille sign.
TEST(PlatformText, CharWidthsAreTheFacesAdvances) {
    int widths[256 - 32] = {};
    {
        const SelectedFont font(Font("Courier New", -1000));
        ASSERT_TRUE(GetCharWidth32A(font.dc(), 32, 255, widths));
        for (int c = 32; c < 127; ++c) EXPECT_EQ(widths[c - 32], 600) << c;
    }
    const SelectedFont font(Font("Arial", -1000));
    ASSERT_TRUE(GetCharWidth32A(font.dc(), 32, 255, widths));
    EXPECT_EQ(widths[' ' - 32], 278);
    for (char c = '0'; c <= '9'; ++c) EXPECT_EQ(widths[c - 32], 556);
    EXPECT_EQ(widths['W' - 32], 944);
    EXPECT_EQ(widths[0x89 - 32], 1000);
    // At 12 pixels an em, in whole pixels; one character alone.
    const SelectedFont small(Font("Arial", -12));
    int w = 0;
    ASSERT_TRUE(GetCharWidth32A(small.dc(), 'W', 'W', &w));
    EXPECT_EQ(w, 11);
    // A reversed or too wide range, no buffer, a metafile.
    EXPECT_FALSE(GetCharWidth32A(font.dc(), 'b', 'a', widths));
    EXPECT_FALSE(GetCharWidth32A(font.dc(), 32, 256, widths));
    EXPECT_FALSE(GetCharWidth32A(font.dc(), 32, 33, nullptr));
    HDC meta = CreateMetaFileA(nullptr);
    EXPECT_FALSE(GetCharWidth32A(meta, 32, 33, widths));
    DeleteMetaFile(CloseMetaFile(meta));
}

// What a glyph's outline records hold, read as Windows lays them out.
struct OutlineRead {
    bool wellFormed = true;
    int contours = 0;
    std::set<WORD> kinds;
    double left = 1e9, bottom = 1e9, right = -1e9, top = -1e9;  // of every point
};

double FixedValue(const FIXED &f) { return f.value + f.fract / 65536.0; }

OutlineRead ReadOutline(const std::vector<uint8_t> &bytes) {
    OutlineRead read;
    const auto extend = [&](const POINTFX &p) {
        read.left = std::min(read.left, FixedValue(p.x));
        read.right = std::max(read.right, FixedValue(p.x));
        read.bottom = std::min(read.bottom, FixedValue(p.y));
        read.top = std::max(read.top, FixedValue(p.y));
    };
    size_t at = 0;
    while (at < bytes.size() && read.wellFormed) {
        TTPOLYGONHEADER header;
        if (bytes.size() - at < sizeof header) return read.wellFormed = false, read;
        std::memcpy(&header, bytes.data() + at, sizeof header);
        read.wellFormed = header.dwType == TT_POLYGON_TYPE && header.cb > sizeof header &&
                          header.cb <= bytes.size() - at;
        ++read.contours;
        extend(header.pfxStart);
        for (size_t curve = at + sizeof header; read.wellFormed && curve < at + header.cb;) {
            WORD head[2];
            const size_t end = at + header.cb;
            if (end - curve < sizeof head) return read.wellFormed = false, read;
            std::memcpy(head, bytes.data() + curve, sizeof head);
            read.kinds.insert(head[0]);
            curve += sizeof head;
            if ((end - curve) / sizeof(POINTFX) < head[1]) return read.wellFormed = false, read;
            for (WORD i = 0; i < head[1]; ++i, curve += sizeof(POINTFX)) {
                POINTFX p;
                std::memcpy(&p, bytes.data() + curve, sizeof p);
                extend(p);
            }
            read.wellFormed = curve <= at + header.cb && head[1] > 0 &&
                              (head[0] != TT_PRIM_CSPLINE || head[1] % 3 == 0);
        }
        at += header.cb;
    }
    read.wellFormed = read.wellFormed && at == bytes.size();
    return read;
}

constexpr MAT2 kIdentity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};

// GetGlyphOutlineA hands out Windows' records: a polygon for each contour
// ("O" two, "B" and "8" three), TrueType's quadratic splines natively (the
// Liberation faces) and an OpenType face's cubic ones (OCR B's CFF), cubic
// only as Beziers, with the black box of GLYPHMETRICS round the points and
// round the ink the raster draws of the same glyph, at 1000 pixels an em.
TEST(PlatformText, GlyphOutlinesAreWindowsRecordsOfTheDrawnGlyph) {
    struct Case {
        const char *face;
        char c;
        UINT format;
        int contours;
        std::set<WORD> kinds;  // the curves' record types, lines aside
    };
    const Case cases[] = {
        {"Arial", 'O', GGO_NATIVE, 2, {TT_PRIM_QSPLINE}},
        {"Arial", 'O', GGO_BEZIER, 2, {TT_PRIM_CSPLINE}},
        {"Arial", 'B', GGO_NATIVE, 3, {TT_PRIM_QSPLINE}},
        {"Arial", 'I', GGO_NATIVE, 1, {}},  // four lines
        {"Courier New", '8', GGO_BEZIER, 3, {TT_PRIM_CSPLINE}},
        {"OCR B", 'O', GGO_NATIVE, 2, {TT_PRIM_CSPLINE}},
        {"OCR B", '8', GGO_BEZIER, 3, {TT_PRIM_CSPLINE}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.face) + " " + c.c + " as " + std::to_string(c.format));
        const LOGFONTA lf = Font(c.face, -1000);
        const SelectedFont font(lf);
        GLYPHMETRICS gm{};
        const UINT format = c.format | GGO_UNHINTED;
        const DWORD size = GetGlyphOutlineA(font.dc(), c.c, format, &gm, 0, nullptr, &kIdentity);
        ASSERT_NE(size, static_cast<DWORD>(GDI_ERROR));
        ASSERT_GT(size, 0u);
        std::vector<uint8_t> bytes(size);
        GLYPHMETRICS fetched{};
        ASSERT_EQ(
            GetGlyphOutlineA(font.dc(), c.c, format, &fetched, size, bytes.data(), &kIdentity),
            size);
        const OutlineRead read = ReadOutline(bytes);
        ASSERT_TRUE(read.wellFormed);
        EXPECT_EQ(read.contours, c.contours);
        std::set<WORD> curves = read.kinds;
        curves.erase(TT_PRIM_LINE);
        EXPECT_EQ(curves, c.kinds);
        // The black box on the pixel grid round the points, y upwards.
        EXPECT_EQ(gm.gmptGlyphOrigin.x, fetched.gmptGlyphOrigin.x);
        EXPECT_NEAR(gm.gmptGlyphOrigin.x, std::floor(read.left), 1);
        EXPECT_NEAR(gm.gmptGlyphOrigin.y, std::ceil(read.top), 1);
        EXPECT_NEAR(gm.gmBlackBoxX, std::ceil(read.right) - std::floor(read.left), 1);
        EXPECT_NEAR(gm.gmBlackBoxY, std::ceil(read.top) - std::floor(read.bottom), 1);
        int advance = 0;
        ASSERT_TRUE(GetCharWidth32A(font.dc(), static_cast<unsigned char>(c.c),
                                    static_cast<unsigned char>(c.c), &advance));
        EXPECT_EQ(gm.gmCellIncX, advance);
        EXPECT_EQ(gm.gmCellIncY, 0);
        // And round the raster's ink of the glyph on the baseline at 100, 1100.
        MemoryBitmap bm(1300, 1300);
        HFONT drawing = CreateFontIndirectA(&lf);
        HGDIOBJ old = SelectObject(bm.dc(), drawing);
        SetTextAlign(bm.dc(), TA_BASELINE | TA_LEFT);
        ASSERT_TRUE(TextOutA(bm.dc(), 100, 1100, &c.c, 1));
        SelectObject(bm.dc(), old);
        DeleteObject(drawing);
        const RECT ink = bm.InkBox();
        EXPECT_NEAR(ink.left - 100, gm.gmptGlyphOrigin.x, 2);
        EXPECT_NEAR(1100 - ink.top, gm.gmptGlyphOrigin.y, 2);
        EXPECT_NEAR(ink.right - ink.left, static_cast<LONG>(gm.gmBlackBoxX), 3);
        EXPECT_NEAR(ink.bottom - ink.top, static_cast<LONG>(gm.gmBlackBoxY), 3);
    }
}

// Refused as Windows refuses it: a buffer a byte short, no metrics or no
// matrix, a format of bitmaps, no device context or a metafile; and here
// a matrix other than the identity. A space has no records and a box of
// one pixel.
TEST(PlatformText, GlyphOutlinesAreRefusedWhereWindowsRefusesThem) {
    const SelectedFont font(Font("Courier New", -40));
    GLYPHMETRICS gm{};
    const DWORD size = GetGlyphOutlineA(font.dc(), 'g', GGO_NATIVE, &gm, 0, nullptr, &kIdentity);
    ASSERT_NE(size, static_cast<DWORD>(GDI_ERROR));
    ASSERT_GT(size, 8u);
    std::vector<uint8_t> bytes(size);
    const auto error = static_cast<DWORD>(GDI_ERROR);
    EXPECT_EQ(GetGlyphOutlineA(font.dc(), 'g', GGO_NATIVE, &gm, size - 1, bytes.data(), &kIdentity),
              error);
    EXPECT_EQ(GetGlyphOutlineA(font.dc(), 'g', GGO_NATIVE, nullptr, size, bytes.data(), &kIdentity),
              error);
    EXPECT_EQ(GetGlyphOutlineA(font.dc(), 'g', GGO_NATIVE, &gm, size, bytes.data(), nullptr),
              error);
    EXPECT_EQ(GetGlyphOutlineA(font.dc(), 'g', 1 /* GGO_BITMAP */, &gm, 0, nullptr, &kIdentity),
              error);
    const MAT2 doubled = {{0, 2}, {0, 0}, {0, 0}, {0, 2}};
    EXPECT_EQ(GetGlyphOutlineA(font.dc(), 'g', GGO_NATIVE, &gm, 0, nullptr, &doubled), error);
    EXPECT_EQ(GetGlyphOutlineA(nullptr, 'g', GGO_NATIVE, &gm, 0, nullptr, &kIdentity), error);
    HDC meta = CreateMetaFileA(nullptr);
    EXPECT_EQ(GetGlyphOutlineA(meta, 'g', GGO_NATIVE, &gm, 0, nullptr, &kIdentity), error);
    DeleteMetaFile(CloseMetaFile(meta));
    // The hinted outline fits the same buffer's kind of records.
    ASSERT_EQ(GetGlyphOutlineA(font.dc(), 'g', GGO_NATIVE, &gm, size, bytes.data(), &kIdentity),
              size);
    EXPECT_TRUE(ReadOutline(bytes).wellFormed);
    // Courier New's advance of 600 thousandths: 24 pixels at 40.
    EXPECT_EQ(GetGlyphOutlineA(font.dc(), ' ', GGO_BEZIER, &gm, 0, nullptr, &kIdentity), 0u);
    EXPECT_EQ(gm.gmBlackBoxX, 1u);
    EXPECT_EQ(gm.gmBlackBoxY, 1u);
    EXPECT_EQ(gm.gmCellIncX, 24);
}

// The ink of one character drawn at (150, 150).
RECT InkOf(const LOGFONTA &lf, UINT align, const char *text = "H") {
    MemoryBitmap bm(300, 300);
    HFONT font = CreateFontIndirectA(&lf);
    HGDIOBJ old = SelectObject(bm.dc(), font);
    SetBkMode(bm.dc(), TRANSPARENT);
    SetTextAlign(bm.dc(), align);
    TextOutA(bm.dc(), 150, 150, text, static_cast<int>(std::strlen(text)));
    SelectObject(bm.dc(), old);
    DeleteObject(font);
    return bm.InkBox();
}

// An H stands on the baseline; Courier New at 100 pixels per em has an
// ascent of 83 and a descent of 30, and an advance of 60.
TEST(PlatformText, AlignmentPlacesTheReferencePointAsGdiDoes) {
    const LOGFONTA lf = Font("Courier New", -100);
    struct Case {
        UINT align;
        LONG bottom;  // one past the ink's lowest row
    };
    const Case vertical[] = {{TA_BASELINE, 150}, {TA_TOP, 233}, {TA_BOTTOM, 120}};
    for (const Case &c : vertical) {
        SCOPED_TRACE(c.align);
        EXPECT_EQ(InkOf(lf, c.align).bottom, c.bottom);
    }
    const RECT left = InkOf(lf, TA_BASELINE | TA_LEFT);
    EXPECT_GE(left.left, 150);
    EXPECT_LE(left.right, 210);
    const RECT right = InkOf(lf, TA_BASELINE | TA_RIGHT);
    EXPECT_LE(right.right, 150);
    EXPECT_GE(right.left, 90);
    const RECT centre = InkOf(lf, TA_BASELINE | TA_CENTER);
    EXPECT_NEAR((centre.left + centre.right) / 2.0, 150.0, 2.0);
}

// Escapement turns the baseline counter-clockwise; the ink lies on the
// side the character's top faces, and the text runs along the baseline.
TEST(PlatformText, EscapementTurnsTheText) {
    struct Case {
        LONG escapement;
        // Which edge of the ink touches the reference point's line, and
        // whether the ink box is wider than tall.
        const char *edge;
        bool wide;
    };
    const Case cases[] = {
        {0, "bottom", false}, {900, "right", true}, {1800, "top", false}, {2700, "left", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.escapement);
        const RECT ink = InkOf(Font("Courier New", -100, 400, c.escapement), TA_BASELINE | TA_LEFT);
        const std::string edge = c.edge;
        if (edge == "bottom") {
            EXPECT_EQ(ink.bottom, 150);
            EXPECT_GE(ink.left, 150);  // runs rightwards
        } else if (edge == "right") {
            EXPECT_NEAR(ink.right, 150, 1);
            EXPECT_LE(ink.bottom, 151);  // runs upwards
        } else if (edge == "top") {
            EXPECT_NEAR(ink.top, 150, 1);
            EXPECT_LE(ink.right, 151);  // runs leftwards
        } else {
            EXPECT_NEAR(ink.left, 150, 1);
            EXPECT_GE(ink.top, 149);  // runs downwards
        }
        EXPECT_EQ(ink.right - ink.left > ink.bottom - ink.top, c.wide);
    }
}

TEST(PlatformText, WeightChoosesTheBoldFace) {
    auto ink = [](LONG weight) {
        MemoryBitmap bm(300, 300);
        const LOGFONTA lf = Font("Courier New", -60, weight);
        HFONT font = CreateFontIndirectA(&lf);
        HGDIOBJ old = SelectObject(bm.dc(), font);
        TextOutA(bm.dc(), 10, 10, "HHHH", 4);
        SelectObject(bm.dc(), old);
        DeleteObject(font);
        return bm.BlackCount();
    };
    const int regular = ink(400), medium = ink(500), bold = ink(700);
    EXPECT_GT(regular, 0);
    EXPECT_EQ(medium, regular);  // 500 is not bold yet
    EXPECT_GT(bold, regular * 5 / 4);
}

// The human-readable line of a bitmap lies under the symbol's own bottom
// edge, whichever way the symbol turns.
TEST(PlatformText, BitmapTextSitsBelowTheBarsInEveryOrientation) {
    struct Case {
        int orientation, cx, cy;
        const char *side;  // where the symbol's bottom edge lies in the picture
    };
    const Case cases[] = {{0, 8000, 3000, "bottom"},
                          {900, 3000, 8000, "right"},
                          {1800, 8000, 3000, "top"},
                          {2700, 3000, 8000, "left"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.orientation);
        qmtest::TempDir dir;
        BarParams p = qmtest::ParamsFor("12345670", BAR_2OF5_INTERLEAVED);
        p.nOrientation = c.orientation;
        ASSERT_EQ(BarToBmp(dir.File("t.bmp").c_str(), c.cx, c.cy, 300, &p), BAR_OK);
        const qmtest::BitmapFile bmp = qmtest::ParseBitmap(qmtest::ReadBytes(dir.File("t.bmp")));
        ASSERT_TRUE(bmp.valid);
        // The band of the text: one eighth of the rectangle's height in
        // cell height, across the symbol.
        const int across = c.orientation % 1800 == 0 ? bmp.height : bmp.width;
        const int along = c.orientation % 1800 == 0 ? bmp.width : bmp.height;
        const int band = MulDiv(8, bmp.height, 64);
        int inBand = 0, inOppositeBand = 0;
        for (int a = 0; a < along; ++a) {
            for (int b = 0; b < band - 2; ++b) {
                const std::string side = c.side;
                auto at = [&](int fromEdge, bool own) {
                    const int d = own ? fromEdge : across - 1 - fromEdge;
                    if (side == "bottom") return bmp.Black(a, across - 1 - d);
                    if (side == "top") return bmp.Black(a, d);
                    if (side == "right") return bmp.Black(across - 1 - d, a);
                    return bmp.Black(d, a);
                };
                inBand += at(b, true);
                inOppositeBand += at(b, false);
            }
        }
        EXPECT_GT(inBand, 0);  // the digits
        // Bars on the far side: far more ink than the digits leave.
        EXPECT_GT(inOppositeBand, 3 * inBand);
    }
}

// Any LOGFONT height gives sane metrics, the extremes included, with a face
// and without one.
void ExpectSaneMetricsForExtremeHeights() {
    const LONG heights[] = {INT32_MIN, INT32_MIN + 1, -(1 << 30), -1, 1, 1 << 30, INT32_MAX};
    for (LONG height : heights) {
        SCOPED_TRACE(height);
        MemoryBitmap bm(4, 4);
        const LOGFONTA lf = Font("Courier New", height);
        HFONT font = CreateFontIndirectA(&lf);
        HGDIOBJ old = SelectObject(bm.dc(), font);
        TEXTMETRICA tm{};
        EXPECT_TRUE(GetTextMetricsA(bm.dc(), &tm));
        EXPECT_GT(tm.tmHeight, 0);
        EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
        EXPECT_GE(tm.tmDescent, 0);
        EXPECT_TRUE(TextOutA(bm.dc(), 0, 0, "1", 1));
        SelectObject(bm.dc(), old);
        DeleteObject(font);
    }
}

TEST(PlatformText, ExtremeHeightsGiveSaneMetrics) { ExpectSaneMetricsForExtremeHeights(); }

[[noreturn]] void ExtremeHeightsWithoutAnyFace() {
    qmtest::TempDir dir;
    const std::string config = "<?xml version=\"1.0\"?><fontconfig/>";
    qmtest::WriteBytes(dir.File("fonts.conf"), std::vector<uint8_t>(config.begin(), config.end()));
    setenv("FONTCONFIG_FILE", dir.File("fonts.conf").c_str(), 1);
    ExpectSaneMetricsForExtremeHeights();
    std::exit(testing::Test::HasFailure() ? 1 : 0);
}

TEST(PlatformTextDeathTest, ExtremeHeightsWithoutAnyFaceGiveSaneMetrics) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ExtremeHeightsWithoutAnyFace(), testing::ExitedWithCode(0), "");
}

// A host that draws with many face names holds only a few faces, the ones
// used last; one dropped is found again when it is asked for.
TEST(PlatformText, FewFacesAreHeldHoweverManyNamesAreUsed) {
    auto draw = [](const std::string &face) {
        MemoryBitmap bm(100, 50);
        const LOGFONTA lf = Font(face.c_str(), -20);
        HFONT font = CreateFontIndirectA(&lf);
        HGDIOBJ old = SelectObject(bm.dc(), font);
        const BOOL drawn = TextOutA(bm.dc(), 5, 5, "12", 2);
        SelectObject(bm.dc(), old);
        DeleteObject(font);
        return drawn && bm.BlackCount() > 0;
    };
    ASSERT_TRUE(draw("Courier New"));
    for (int i = 0; i < 40; ++i) ASSERT_TRUE(draw("No Such Face " + std::to_string(i)));
    EXPECT_LE(qmplatform::HeldFaces(), 8);
    EXPECT_TRUE(draw("Courier New"));
}

// What fontconfig or FreeType could not do for want of memory fails the
// text: a pattern without its family, or a match not finished, would find
// another face, kept for the font from then on; a glyph not loaded would be
// drawn as nothing. The call after draws the font's own face and glyphs.
TEST(PlatformText, AFaceOrGlyphNotLoadedFailsTheTextAndIsNotKept) {
    // The pixels of "Hg" in Liberation Mono, which fontconfig gives for
    // Courier New, with the text services as a fresh process has them.
    auto draw = [](std::vector<bool> *pixels) {
        MemoryBitmap bm(120, 60);
        const LOGFONTA lf = Font("Courier New", -40);
        HFONT font = CreateFontIndirectA(&lf);
        HGDIOBJ old = SelectObject(bm.dc(), font);
        const BOOL drawn = TextOutA(bm.dc(), 5, 5, "Hg", 2);
        SelectObject(bm.dc(), old);
        DeleteObject(font);
        *pixels = bm.Black();
        return drawn;
    };
    qmplatform::ForgetFaces();
    std::vector<bool> good;
    ASSERT_TRUE(draw(&good));
    for (const std::string point : {"a font pattern", "a font match", "a glyph"}) {
        SCOPED_TRACE(point);
        bool failedThere = false;
        for (long k = 1; k < 100 && !failedThere; ++k) {
            qmplatform::ForgetFaces();
            qmplatform::FailAt(k);
            std::vector<bool> pixels;
            const BOOL drawn = draw(&pixels);
            const char *failed = qmplatform::FailedPoint();
            qmplatform::FailAt(0);
            if (failed == nullptr) break;  // past the last point
            if (point != failed) continue;
            failedThere = true;
            EXPECT_FALSE(drawn);
            EXPECT_EQ(qmplatform::HeldFaces(), point == "a glyph" ? 1 : 0);
            ASSERT_TRUE(draw(&pixels));
            EXPECT_EQ(pixels, good);
        }
        EXPECT_TRUE(failedThere);
    }
}

// Every fault point on a PDF's way to its face's file, advances and
// metrics, or an SVG's or EPS's to its glyphs' outlines, the face already
// loaded, fails the picture as a resource failure
// with nothing handed out, and the call after makes the same bytes.
TEST(PlatformText, AFaceNotHadForAVectorPictureFailsItAndIsForgotten) {
    for (const DWORD format : {BAR_PICTURE_PDF, BAR_PICTURE_SVG, BAR_PICTURE_EPS}) {
        SCOPED_TRACE(format);
        BarParams p = qmtest::ParamsFor("12345670", BAR_2OF5_INTERLEAVED);
        BarPictureOptions o;
        BarPictureDefaults(&o);
        o.dwFormat = format;
        o.lpszFace = "Liberation Sans";
        auto make = [&](std::string *bytes) {
            void *data = reinterpret_cast<void *>(1);
            size_t size = 1;
            const int result = BarToPictureMemory(&data, &size, &o, &p);
            if (result == BAR_OK) *bytes = std::string(static_cast<const char *>(data), size);
            EXPECT_TRUE(result == BAR_OK || (data == nullptr && size == 0));
            BarFreeMemory(result == BAR_OK ? data : nullptr);
            return result;
        };
        qmplatform::ForgetFaces();
        std::string good;
        ASSERT_EQ(make(&good), BAR_OK);
        std::set<std::string> failed;
        for (long k = 1; k < 200; ++k) {
            qmplatform::FailAt(k);
            std::string bytes;
            const int result = make(&bytes);
            const char *point = qmplatform::FailedPoint();
            qmplatform::FailAt(0);
            if (point == nullptr) break;  // past the last point
            SCOPED_TRACE(point);
            failed.insert(point);
            EXPECT_EQ(result, BAR_ERR_RESOURCE);
            ASSERT_EQ(make(&bytes), BAR_OK);
            EXPECT_TRUE(bytes == good);
        }
        EXPECT_EQ(failed.count(format == BAR_PICTURE_PDF ? "a font's data" : "a glyph outline"),
                  1u);
        EXPECT_EQ(failed.count("a GDI object"), 1u);
    }
}

// Many pictures at once on several threads share the faces safely.
TEST(PlatformText, ThreadsDrawTextTogether) {
    qmtest::TempDir dir;
    std::vector<std::thread> threads;
    std::vector<int> results(4, -1);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 5 && results[static_cast<size_t>(t)] != BAR_ERR_FILE; ++i) {
                BarParams p = qmtest::ParamsFor("12345670", BAR_2OF5_INTERLEAVED);
                p.nOrientation = 900 * (t % 4);
                // Appended rather than "t" + std::to_string(t): GCC 12 at -O2 warns
                // falsely (-Wrestrict) on the insert that operator+ inlines.
                std::string name = "t";
                name += std::to_string(t);
                name += ".bmp";
                results[static_cast<size_t>(t)] =
                    BarToBmp(dir.File(name).c_str(), 4000, 4000, 300, &p);
            }
        });
    }
    for (auto &t : threads) t.join();
    for (int r : results) EXPECT_EQ(r, BAR_OK);
    EXPECT_EQ(dir.Entries().size(), 4u);
}

// With no face at all the layout keeps the text's room, the bars are drawn
// and the text is left out. Runs in a fresh process, where fontconfig is
// pointed at a configuration without fonts before any lookup.
[[noreturn]] void DrawWithoutAnyFace() {
    qmtest::TempDir dir;
    const std::string config = "<?xml version=\"1.0\"?><fontconfig/>";
    qmtest::WriteBytes(dir.File("fonts.conf"), std::vector<uint8_t>(config.begin(), config.end()));
    setenv("FONTCONFIG_FILE", dir.File("fonts.conf").c_str(), 1);
    BarParams p = qmtest::ParamsFor("12345670", BAR_2OF5_INTERLEAVED);
    bool ok = BarToBmp(dir.File("n.bmp").c_str(), 5000, 2000, 300, &p) == BAR_OK;
    const qmtest::BitmapFile bmp = qmtest::ParseBitmap(qmtest::ReadBytes(dir.File("n.bmp")));
    ok = ok && bmp.valid && bmp.Black(0, 100);
    // Cell height 30 (236 / 8): the band under the bars stays white.
    for (int y = 236 - 29; ok && y < 236; ++y)
        for (int x = 0; x < 591; ++x) ok = ok && !bmp.Black(x, y);
    std::exit(ok ? 0 : 1);
}

TEST(PlatformTextDeathTest, WithoutAnyFaceTheBarsStillDraw) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(DrawWithoutAnyFace(), testing::ExitedWithCode(0), "");
}

// A picture export is not made without its text: with no face at all a
// picture with text in any format is a resource failure and hands nothing out, and the same
// symbol without text is drawn.
[[noreturn]] void PictureWithoutAnyFace() {
    qmtest::TempDir dir;
    const std::string config = "<?xml version=\"1.0\"?><fontconfig/>";
    qmtest::WriteBytes(dir.File("fonts.conf"), std::vector<uint8_t>(config.begin(), config.end()));
    setenv("FONTCONFIG_FILE", dir.File("fonts.conf").c_str(), 1);
    bool ok = true;
    for (const DWORD format :
         {BAR_PICTURE_PNG, BAR_PICTURE_PDF, BAR_PICTURE_SVG, BAR_PICTURE_EPS}) {
        BarParams p = qmtest::ParamsFor("12345670", BAR_2OF5_INTERLEAVED);
        BarPictureOptions options;
        BarPictureDefaults(&options);
        options.dwFormat = format;
        void *data = reinterpret_cast<void *>(1);
        size_t size = 1;
        ok = ok && BarToPictureMemory(&data, &size, &options, &p) == BAR_ERR_RESOURCE &&
             data == nullptr && size == 0;
        p.nTextPos = BAR_TEXT_NONE;
        ok = ok && BarToPictureMemory(&data, &size, &options, &p) == BAR_OK && size > 0;
        BarFreeMemory(data);
    }
    // Nor are the face's data, advances and outlines there to be had.
    MemoryBitmap bm(4, 4);
    ok = ok && GetFontData(bm.dc(), 0, 0, nullptr, 0) == static_cast<DWORD>(GDI_ERROR);
    int width = 0;
    ok = ok && !GetCharWidth32A(bm.dc(), 'A', 'A', &width);
    GLYPHMETRICS gm{};
    ok = ok && GetGlyphOutlineA(bm.dc(), 'A', GGO_NATIVE, &gm, 0, nullptr, &kIdentity) ==
                   static_cast<DWORD>(GDI_ERROR);
    std::exit(ok ? 0 : 1);
}

TEST(PlatformTextDeathTest, WithoutAnyFaceAPictureWithTextIsNotMade) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(PictureWithoutAnyFace(), testing::ExitedWithCode(0), "");
}

// Faces are found once per process: after the first lookup fontconfig is
// not asked again for that face, however many pictures follow.
[[noreturn]] void FacesAreFoundOnce() {
    auto inkOf = [](const char *face) {
        MemoryBitmap bm(200, 100);
        const LOGFONTA lf = Font(face, -40);
        HFONT font = CreateFontIndirectA(&lf);
        HGDIOBJ old = SelectObject(bm.dc(), font);
        TextOutA(bm.dc(), 10, 10, "123", 3);
        SelectObject(bm.dc(), old);
        DeleteObject(font);
        return bm.BlackCount();
    };
    const int first = inkOf("Courier New");
    qmtest::TempDir dir;
    const std::string config = "<?xml version=\"1.0\"?><fontconfig/>";
    qmtest::WriteBytes(dir.File("fonts.conf"), std::vector<uint8_t>(config.begin(), config.end()));
    setenv("FONTCONFIG_FILE", dir.File("fonts.conf").c_str(), 1);
    const int again = inkOf("Courier New");  // the kept face
    const int other = inkOf("Arial");        // a new lookup finds nothing now
    std::exit(first > 0 && again == first && other == 0 ? 0 : 1);
}

TEST(PlatformTextDeathTest, FacesAreFoundOncePerProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(FacesAreFoundOnce(), testing::ExitedWithCode(0), "");
}

}  // namespace

#endif

// A picture without text starts no font machinery: no face is looked up
// or loaded for it, only for the same picture with its text.
TEST(PlatformText, APictureWithoutTextLoadsNoFace) {
    for (const DWORD format : {BAR_PICTURE_PNG, BAR_PICTURE_SVG, BAR_PICTURE_EPS}) {
        SCOPED_TRACE(format);
        qmplatform::ForgetFaces();
        BarParams p = qmtest::ParamsFor("5901234123457", BAR_EAN13);
        p.nTextPos = BAR_TEXT_NONE;
        BarPictureOptions o;
        BarPictureDefaults(&o);
        o.dwFormat = format;
        void *data = nullptr;
        size_t size = 0;
        ASSERT_EQ(BarToPictureMemory(&data, &size, &o, &p), BAR_OK);
        BarFreeMemory(data);
        EXPECT_EQ(qmplatform::HeldFaces(), 0);
        p.nTextPos = BAR_TEXT_DEFAULT;
        ASSERT_EQ(BarToPictureMemory(&data, &size, &o, &p), BAR_OK);
        BarFreeMemory(data);
        EXPECT_EQ(qmplatform::HeldFaces(), 1);
    }
}

// FreeType's two image layouts in both row orders: a glyph three pixels
// wide and two high, ink at (0, 0), (2, 0) and (1, 1). With a negative
// pitch the buffer starts with the bottom row.
TEST(PlatformText, GlyphImagesReadTheSameWhicheverWayTheirRowsRun) {
    const unsigned char bitsDown[] = {0xA0, 0x00, 0x40, 0x00};  // rows of 2 bytes
    const unsigned char bitsUp[] = {0x40, 0x00, 0xA0, 0x00};
    const unsigned char greyDown[] = {255, 0, 200, 9, 127, 128, 0, 0};
    const unsigned char greyUp[] = {127, 128, 0, 0, 255, 0, 200, 9};
    const qmplatform::GlyphBits images[] = {
        {bitsDown, 2, 2, true},
        {bitsUp, -2, 2, true},
        {greyDown, 4, 2, false},
        {greyUp, -4, 2, false},
    };
    for (const qmplatform::GlyphBits &image : images) {
        std::string pixels;
        for (unsigned row = 0; row < 2; ++row)
            for (unsigned col = 0; col < 3; ++col)
                pixels += qmplatform::GlyphPixelOn(image, row, col) ? '#' : '.';
        EXPECT_EQ(pixels, "#.#.#.")
            << "pitch " << image.pitch << (image.oneBit ? ", bits" : ", grey");
    }
}
