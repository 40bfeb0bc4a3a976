// BarToHdc on metafile and memory device contexts: the device context set
// up and given back, the font and its height, the structure-size warning,
// the text corrections of the renderer's BarDC, and a bar the device
// refuses failing the drawing.
#include <gtest/gtest.h>
#include <windows.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "quillmark.h"
#include "support/parameter_block.h"
#include "support/picture_files.h"
#include "windows/gdi_renderer.h"
#ifndef _WIN32
#include "platform/fault_injection.h"
#endif

namespace {

constexpr uint16_t kEof = 0x0000;
constexpr uint16_t kSetBkMode = 0x0102;
constexpr uint16_t kSetTextColor = 0x0209;
constexpr uint16_t kCreatePen = 0x02FA;
constexpr uint16_t kCreateFont = 0x02FB;
constexpr uint16_t kCreateBrush = 0x02FC;
constexpr uint16_t kSelect = 0x012D;
constexpr uint16_t kDelete = 0x01F0;
constexpr uint16_t kSetTextAlign = 0x012E;
constexpr uint16_t kRectangle = 0x041B;
constexpr uint16_t kExtTextOut = 0x0A32;

BarParams Params(const char *text, DWORD mask = BAR_2OF5_INTERLEAVED) {
    return qmtest::ParamsFor(text, mask);
}

struct Recorded {
    int result = 0;
    qmtest::Metafile metafile;
};

// BarToHdc on a fresh metafile device context, and what it recorded.
Recorded RecordOnMetafile(BarParams &p, RECT rect) {
    Recorded out;
    HDC hdc = CreateMetaFileA(nullptr);
    out.result = BarToHdc(hdc, &rect, &p);
    HMETAFILE hmf = CloseMetaFile(hdc);
    std::vector<uint8_t> bits(GetMetaFileBitsEx(hmf, 0, nullptr));
    GetMetaFileBitsEx(hmf, static_cast<UINT>(bits.size()), bits.data());
    DeleteMetaFile(hmf);
    out.metafile = qmtest::ParseMetafile(bits);
    return out;
}

struct FontRecord {
    int height, escapement, orientation, weight;
    std::string face;
};

FontRecord FontOf(const qmtest::MetaRecord &r) {
    FontRecord f{r.Param(0), r.Param(2), r.Param(3), r.Param(4), {}};
    for (size_t i = 9; i < r.params.size(); ++i) {
        for (int shift : {0, 8}) {
            const char c = static_cast<char>(r.params[i] >> shift);
            if (c == '\0') return f;
            f.face += c;
        }
    }
    return f;
}

// The whole record stream of one call, hand-worked from GDI's metafile
// rules: objects enter the table when first selected, in the lowest free
// slot; the stock objects selected back enter as new objects; deleting an
// object no longer selected records its deletion.
TEST(BarToHdc, MetafileRecordsSetUpDrawingAndRestore) {
    BarParams p = Params("12");
    p.nTextPos = BAR_TEXT_NONE;
    p.crColor = RGB(0x12, 0x34, 0x56);
    const Recorded r = RecordOnMetafile(p, RECT{0, 0, 270, 200});
    ASSERT_NE(r.result, 0);
    ASSERT_TRUE(r.metafile.valid);
    std::vector<uint16_t> expected = {kSetBkMode, kCreatePen,    kSelect,     kCreateBrush,
                                      kSelect,    kSetTextColor, kCreateFont, kSelect};
    // 12: two start bars, five bars for the pair, two stop bars.
    expected.insert(expected.end(), 9, kRectangle);
    const std::vector<uint16_t> restore = {kCreateBrush, kSelect,    kCreatePen,    kSelect,
                                           kDelete,      kDelete,    kCreateFont,   kSelect,
                                           kDelete,      kSetBkMode, kSetTextColor, kEof};
    expected.insert(expected.end(), restore.begin(), restore.end());
    EXPECT_EQ(r.metafile.Functions(), expected);

    const auto selects = r.metafile.Of(kSelect);
    ASSERT_EQ(selects.size(), 6u);
    const int slots[] = {0, 1, 2, 3, 4, 0};
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(selects[i]->params.at(0), slots[i]) << i;
    const auto deletes = r.metafile.Of(kDelete);
    ASSERT_EQ(deletes.size(), 3u);
    EXPECT_EQ(deletes[0]->params.at(0), 0);  // the pen
    EXPECT_EQ(deletes[1]->params.at(0), 1);  // the brush
    EXPECT_EQ(deletes[2]->params.at(0), 2);  // the font
    EXPECT_EQ(r.metafile.objects, 5);        // most objects held at once

    // Transparent background; pen, brush and text in the caller's colour.
    EXPECT_EQ(r.metafile.records[0].params, std::vector<uint16_t>{TRANSPARENT});
    EXPECT_EQ(r.metafile.records[1].params, (std::vector<uint16_t>{PS_SOLID, 0, 0, 0x3412, 0x56}));
    EXPECT_EQ(r.metafile.records[3].params, (std::vector<uint16_t>{BS_SOLID, 0x3412, 0x56, 0}));
    EXPECT_EQ(r.metafile.records[5].params, (std::vector<uint16_t>{0x3412, 0x56}));
    // The stock objects selected back: the white brush and the black pen.
    const auto brushes = r.metafile.Of(kCreateBrush);
    EXPECT_EQ(brushes[1]->params, (std::vector<uint16_t>{BS_SOLID, 0xFFFF, 0x00FF, 0}));
    const auto pens = r.metafile.Of(kCreatePen);
    EXPECT_EQ(pens[1]->params, (std::vector<uint16_t>{PS_SOLID, 0, 0, 0, 0}));
}

TEST(BarToHdc, FontHeightAndEscapement) {
    struct Case {
        const char *what;
        bool callerFont;
        LONG height, escapement, orientationField;
        int nOrientation;
        RECT rect;
        int expectedHeight, expectedEscapement;
    };
    const Case cases[] = {
        // One eighth of the rectangle's height, rounded: 200 / 8.
        {"default font", false, 0, 0, 0, 0, {0, 0, 400, 200}, 25, 0},
        {"caller's height 0", true, 0, 0, 0, 0, {0, 0, 400, 200}, 25, 0},
        {"character height kept", true, -12, 0, 0, 0, {0, 0, 400, 200}, -12, 0},
        {"cell height kept", true, 30, 0, 0, 0, {0, 0, 400, 200}, 30, 0},
        // 100 / 8 = 12.5 rounds up, as MulDiv rounds.
        {"rounded", true, 0, 0, 0, 0, {0, 0, 400, 100}, 13, 0},
        // The rectangle's height whatever the orientation: here the length.
        {"upright", true, 0, 100, 7, 900, {0, 0, 200, 800}, 100, 1000},
        {"upside down", false, 0, 0, 0, 1800, {0, 0, 400, 200}, 25, 1800},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        LOGFONTA font{};
        font.lfHeight = c.height;
        font.lfEscapement = c.escapement;
        font.lfOrientation = c.orientationField;
        font.lfWeight = 700;
        std::strcpy(font.lfFaceName, "Arial");
        const LOGFONTA before = font;
        BarParams p = Params("12345670");
        p.lpLogFont = c.callerFont ? &font : nullptr;
        p.nOrientation = c.nOrientation;
        const Recorded r = RecordOnMetafile(p, c.rect);
        EXPECT_NE(r.result, 0);
        const auto fonts = r.metafile.Of(kCreateFont);
        ASSERT_EQ(fonts.size(), 2u);  // ours, and the system font selected back
        const FontRecord f = FontOf(*fonts[0]);
        EXPECT_EQ(f.height, c.expectedHeight);
        EXPECT_EQ(f.escapement, c.expectedEscapement);
        EXPECT_EQ(f.orientation, c.orientationField);
        EXPECT_EQ(f.weight, c.callerFont ? 700 : 500);
        EXPECT_EQ(f.face, c.callerFont ? "Arial" : "Courier New");
        EXPECT_EQ(std::memcmp(&font, &before, sizeof font), 0);  // never written
    }
}

// A metafile cannot be asked for metrics: the font's height stands in, its
// sign dropped by the engine, and bottom-aligned text is not moved.
TEST(BarToHdc, MetafileTextHeightIsTheFontHeight) {
    for (LONG height : {-12, 12}) {
        SCOPED_TRACE(height);
        LOGFONTA font{};
        font.lfHeight = height;
        BarParams p = Params("12345670");
        p.lpLogFont = &font;
        const Recorded r = RecordOnMetafile(p, RECT{0, 0, 300, 100});
        ASSERT_NE(r.result, 0);
        // Bars end 12 units above the bottom edge, where the line begins.
        for (const auto *rect : r.metafile.Of(kRectangle)) EXPECT_EQ(rect->Param(0), 88);
        const auto texts = r.metafile.Of(kExtTextOut);
        ASSERT_EQ(texts.size(), 8u);
        for (const auto *t : texts) {
            EXPECT_EQ(t->Param(0), 99);  // y: one unit inside the bottom edge
            EXPECT_EQ(t->Param(2), 1);   // one character at a time
            EXPECT_EQ(t->Param(3), 0);   // no options, no rectangle, no spacing
        }
        EXPECT_EQ(texts[0]->params.at(4) & 0xFF, '1');
        const auto aligns = r.metafile.Of(kSetTextAlign);
        ASSERT_GE(aligns.size(), 1u);
        EXPECT_EQ(aligns[0]->params.at(0), TA_BOTTOM | TA_CENTER);
    }
}

TEST(BarToHdc, NothingDrawnForATextNoSymbologyAccepts) {
    BarParams p = Params("12345");  // odd count: interleaved 2 of 5 refuses it
    const Recorded r = RecordOnMetafile(p, RECT{0, 0, 400, 200});
    EXPECT_EQ(r.result, 0);
    EXPECT_TRUE(r.metafile.Of(kRectangle).empty());
    EXPECT_TRUE(r.metafile.Of(kExtTextOut).empty());
    // Set up and given back all the same.
    EXPECT_EQ(r.metafile.Of(kDelete).size(), 3u);
}

// Nothing to draw on: no device context, or a handle of another kind.
TEST(BarToHdc, RefusesWhatIsNotADeviceContext) {
    BarParams p = Params("12345670");
    const RECT rect{0, 0, 400, 200};
    EXPECT_EQ(BarToHdc(nullptr, &rect, &p), 0);
    HPEN pen = CreatePen(PS_SOLID, 0, 0);
    EXPECT_EQ(BarToHdc(reinterpret_cast<HDC>(pen), &rect, &p), 0);
    DeleteObject(pen);
    EXPECT_EQ(BarToHdc(reinterpret_cast<HDC>(GetStockObject(WHITE_BRUSH)), &rect, &p), 0);
    EXPECT_NE(RecordOnMetafile(p, rect).result, 0);  // a real one draws
}

// Without Windows there is nobody to close the box: a wrong structure size
// is drawn as the right one, and the library writes nothing on standard
// error (Windows' box is proved under Wine).
#ifndef _WIN32
TEST(BarToHdc, SaysNothingOnStandardErrorAboutAWrongStructureSize) {
    for (const DWORD size : {DWORD{0}, DWORD{BAR_PARAMS_SIZE}, DWORD{300}, DWORD{608}}) {
        SCOPED_TRACE(size);
        BarParams p = Params("12345670");
        p.dwStructSize = size;
        testing::internal::CaptureStderr();
        const Recorded r = RecordOnMetafile(p, RECT{0, 0, 400, 200});
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_NE(r.result, 0);  // drawing goes on
    }
}
#endif

// A memory device context: everything BarToHdc changed is given back.
TEST(BarToHdc, GivesTheDeviceContextBackAsItFoundIt) {
    HDC hdc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(400, 200, 1, 1, nullptr);
    HGDIOBJ oldBitmap = SelectObject(hdc, bitmap);
    HPEN pen = CreatePen(PS_SOLID, 3, RGB(255, 255, 255));
    HBRUSH brush = CreateSolidBrush(RGB(255, 255, 255));
    LOGFONTA lf{};
    lf.lfHeight = -20;
    HFONT font = CreateFontIndirectA(&lf);
    HGDIOBJ oldPen = SelectObject(hdc, pen);
    HGDIOBJ oldBrush = SelectObject(hdc, brush);
    HGDIOBJ oldFont = SelectObject(hdc, font);
    SetBkMode(hdc, OPAQUE);
    SetTextColor(hdc, RGB(1, 2, 3));
    SetTextAlign(hdc, TA_BASELINE | TA_RIGHT);

    BarParams p = Params("12345670");
    p.crColor = RGB(200, 0, 0);
    const RECT rect{0, 0, 400, 200};
    EXPECT_NE(BarToHdc(hdc, &rect, &p), 0);
    EXPECT_EQ(GetCurrentObject(hdc, OBJ_PEN), pen);
    EXPECT_EQ(GetCurrentObject(hdc, OBJ_BRUSH), brush);
    EXPECT_EQ(GetCurrentObject(hdc, OBJ_FONT), font);
    EXPECT_EQ(GetCurrentObject(hdc, OBJ_BITMAP), bitmap);
    EXPECT_EQ(GetBkMode(hdc), OPAQUE);
    EXPECT_EQ(GetTextColor(hdc), RGB(1, 2, 3));
    EXPECT_EQ(GetTextAlign(hdc), static_cast<UINT>(TA_BASELINE | TA_RIGHT));

    SelectObject(hdc, oldPen);
    SelectObject(hdc, oldBrush);
    SelectObject(hdc, oldFont);
    SelectObject(hdc, oldBitmap);
    DeleteObject(pen);
    DeleteObject(brush);
    DeleteObject(font);
    DeleteObject(bitmap);
    DeleteDC(hdc);
}

// A raster device with a bitmap of its own, for the BarDC operations.
struct RasterTarget {
    HDC hdc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap;
    HGDIOBJ oldBitmap;
    HFONT font;
    HGDIOBJ oldFont;
    BarHdcUser user{};
    BarDC dc{};

    RasterTarget(int w, int h, const LOGFONTA &lf) {
        bitmap = CreateBitmap(w, h, 1, 1, nullptr);
        oldBitmap = SelectObject(hdc, bitmap);
        RECT all{0, 0, w, h};
        FillRect(hdc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        font = CreateFontIndirectA(&lf);
        oldFont = SelectObject(hdc, font);
        SetBkMode(hdc, TRANSPARENT);
        user = BarHdcUser{hdc, lf.lfHeight, false};
        dc = BarDC{&user, HdcRectangle, HdcSetTextAlign, HdcTextOut, HdcFillRect, HdcGetTextHeight};
    }
    ~RasterTarget() {
        SelectObject(hdc, oldFont);
        SelectObject(hdc, oldBitmap);
        DeleteObject(font);
        DeleteObject(bitmap);
        DeleteDC(hdc);
    }
    // The lowest row holding a black pixel, or -1.
    int LowestInk(int w, int h) {
        std::vector<uint8_t> block(sizeof(BITMAPINFO) + 4 +
                                   4 * static_cast<size_t>(h) * ((w + 31) / 32));
        auto *info = reinterpret_cast<BITMAPINFO *>(block.data());
        info->bmiHeader =
            BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), w, -h, 1, 1, BI_RGB, 0, 0, 0, 0, 0};
        uint8_t *bits = block.data() + sizeof(BITMAPINFO) + 4;
        if (GetDIBits(hdc, bitmap, 0, static_cast<UINT>(h), bits, info, DIB_RGB_COLORS) == 0)
            return -2;
        const size_t stride = 4 * static_cast<size_t>((w + 31) / 32);
        for (int y = h - 1; y >= 0; --y)
            for (int x = 0; x < w; ++x)
                if ((bits[static_cast<size_t>(y) * stride + static_cast<size_t>(x) / 8] &
                     (0x80 >> (x % 8))) == 0)
                    return y;
        return -1;
    }
};

// Text hanging from its bottom moves down by the external leading on a
// real device; text hanging from its top does not move.
TEST(HdcTextOut, BottomAlignedTextMovesByTheExternalLeading) {
    LOGFONTA lf{};
    lf.lfHeight = -100;
    std::strcpy(lf.lfFaceName, "Arial");  // a face with a line gap
    RasterTarget probe(10, 10, lf);
    TEXTMETRICA tm{};
    ASSERT_TRUE(GetTextMetricsA(probe.hdc, &tm));
    if (tm.tmExternalLeading == 0) GTEST_SKIP() << "the Arial found has no line gap";
    for (UINT align : {BAR_ALIGN_BOTTOM_CENTER, BAR_ALIGN_TOP_CENTER}) {
        SCOPED_TRACE(align);
        RasterTarget direct(200, 300, lf), renderer(200, 300, lf);
        SetTextAlign(direct.hdc, align);
        SetTextAlign(renderer.hdc, align);
        TextOutA(direct.hdc, 100, 150, "H", 1);
        HdcTextOut(&renderer.dc, 100, 150, "H", 1);
        const int shift = align == BAR_ALIGN_BOTTOM_CENTER ? tm.tmExternalLeading : 0;
        EXPECT_EQ(renderer.LowestInk(200, 300), direct.LowestInk(200, 300) + shift);
        EXPECT_GE(direct.LowestInk(200, 300), 0);
    }
}

#ifndef _WIN32
// The Win32 stand-in's Rectangle refusing one bar, every bar in turn (its
// fault point, the device context left whole): the callback says so and
// marks the drawing failed, BarToHdc returns 0 on a memory device context
// and on a metafile, and BarToBmp is BAR_ERR_RESOURCE with no file made.
TEST(HdcRectangle, ARectangleTheDeviceRefusesFailsTheDrawing) {
    BarParams p = Params("12345670");
    p.nTextPos = BAR_TEXT_NONE;
    const RECT rect{0, 0, 400, 200};
    const qmtest::TempDir dir;
    const std::string file = dir.File("refused.bmp");
    struct Call {
        const char *name;
        std::function<int()> run;
        int failed;
    };
    const Call calls[] = {
        {"a memory device context",
         [&] {
             HDC hdc = CreateCompatibleDC(nullptr);
             HBITMAP bitmap = CreateBitmap(400, 200, 1, 1, nullptr);
             HGDIOBJ old = SelectObject(hdc, bitmap);
             const int result = BarToHdc(hdc, &rect, &p);
             SelectObject(hdc, old);
             DeleteObject(bitmap);
             DeleteDC(hdc);
             return result;
         },
         0},
        {"a metafile",
         [&] {
             HDC hdc = CreateMetaFileA(nullptr);
             const int result = BarToHdc(hdc, &rect, &p);
             DeleteMetaFile(CloseMetaFile(hdc));
             return result;
         },
         0},
        {"a bitmap file", [&] { return BarToBmp(file.c_str(), 3000, 1500, 300, &p); },
         BAR_ERR_RESOURCE},
    };
    for (const Call &call : calls) {
        SCOPED_TRACE(call.name);
        qmplatform::FailAt(LONG_MAX);
        const int good = call.run();
        const long points = qmplatform::FaultPointsPassed();
        qmplatform::FailAt(0);
        ASSERT_NE(good, call.failed);
        std::remove(file.c_str());
        int rectangles = 0;
        for (long k = 1; k <= points; ++k) {
            qmplatform::FailAt(k);
            const int result = call.run();
            const char *point = qmplatform::FailedPoint();
            qmplatform::FailAt(0);
            if (point == nullptr || std::string(point) != "a rectangle") continue;
            SCOPED_TRACE("rectangle " + std::to_string(++rectangles));
            EXPECT_EQ(result, call.failed);
            EXPECT_TRUE(qmtest::ReadBytes(file).empty());
        }
        // The start's two bars, five for each of the four pairs of digits
        // (the first digit's, the second is in the spaces) and the stop's two.
        EXPECT_EQ(rectangles, 24);
    }

    // The callback itself: 0, and the drawing marked failed.
    LOGFONTA lf{};
    lf.lfHeight = -12;
    RasterTarget target(10, 10, lf);
    qmplatform::FailAt(1);
    EXPECT_EQ(HdcRectangle(&target.dc, 0, 0, 5, 5), 0);
    qmplatform::FailAt(0);
    EXPECT_TRUE(target.user.bFailed);
    target.user.bFailed = false;
    EXPECT_NE(HdcRectangle(&target.dc, 0, 0, 5, 5), 0);
    EXPECT_FALSE(target.user.bFailed);
}
#endif

TEST(HdcGetTextHeight, RasterReportsTheCellMetafileTheFontHeight) {
    LOGFONTA lf{};
    lf.lfHeight = -12;
    std::strcpy(lf.lfFaceName, "Courier New");
    RasterTarget raster(10, 10, lf);
    TEXTMETRICA tm{};
    ASSERT_TRUE(GetTextMetricsA(raster.hdc, &tm));
    EXPECT_EQ(HdcGetTextHeight(&raster.dc), tm.tmHeight);

    HDC metafile = CreateMetaFileA(nullptr);
    BarHdcUser user{metafile, -12, false};
    BarDC dc{&user, HdcRectangle, HdcSetTextAlign, HdcTextOut, HdcFillRect, HdcGetTextHeight};
    EXPECT_EQ(HdcGetTextHeight(&dc), -12);
    DeleteMetaFile(CloseMetaFile(metafile));
}

}  // namespace
