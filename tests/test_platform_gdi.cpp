// The GDI part of the Win32 subset: the pixel rules of the one-bit memory
// device context, the DIB it hands out, and the metafile recorder's object
// table and header.

// Written against Win32 alone: a Windows build runs them against the real
// GDI, except where a test says it describes our subset only.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "quillmark.h"
#include "support/gdi_bitmap.h"
#include "support/picture_files.h"

namespace {

using qmtest::MemoryBitmap;

// The engine passes this handle to pfnFillRect as the stock white brush.
TEST(PlatformGdi, StockWhiteBrushIsTheEnginesHandle) {
    EXPECT_EQ(GetStockObject(WHITE_BRUSH), static_cast<HGDIOBJ>(BAR_WHITE_BRUSH));
}

bool Same(const RECT &a, const RECT &b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string Show(const RECT &r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
           "," + std::to_string(r.bottom);
}

// GDI's rules: corners in either order, the right and bottom edges
// outside; without a pen one more column and row stay unpainted.
TEST(PlatformGdi, RectanglesAndFillsFollowThePixelRules) {
    struct Case {
        const char *what;
        bool fill;  // FillRect with a black brush, else Rectangle
        bool nullPen;
        RECT corners;
        RECT ink;
    };
    const Case cases[] = {
        {"rectangle", false, false, {2, 3, 7, 9}, {2, 3, 7, 9}},
        {"both corners swapped", false, false, {7, 9, 2, 3}, {2, 3, 7, 9}},
        {"one axis swapped", false, false, {7, 3, 2, 9}, {2, 3, 7, 9}},
        {"one column wide", false, false, {4, 3, 5, 9}, {4, 3, 5, 9}},
        {"no width", false, false, {5, 3, 5, 9}, {0, 0, 0, 0}},
        {"without a pen", false, true, {2, 3, 7, 9}, {2, 3, 6, 8}},
        {"clipped at the edges", false, false, {-5, -5, 3, 40}, {0, 0, 3, 20}},
        {"fill", true, false, {2, 3, 7, 9}, {2, 3, 7, 9}},
        {"fill swapped", true, false, {7, 9, 2, 3}, {2, 3, 7, 9}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        MemoryBitmap bm(20, 20);
        HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        if (c.fill) {
            FillRect(bm.dc(), &c.corners, black);
        } else {
            HGDIOBJ oldPen =
                SelectObject(bm.dc(), GetStockObject(c.nullPen ? NULL_PEN : BLACK_PEN));
            HGDIOBJ oldBrush = SelectObject(bm.dc(), black);
            Rectangle(bm.dc(), c.corners.left, c.corners.top, c.corners.right, c.corners.bottom);
            SelectObject(bm.dc(), oldPen);
            SelectObject(bm.dc(), oldBrush);
        }
        const RECT ink = bm.InkBox();
        EXPECT_TRUE(Same(ink, c.ink)) << Show(ink);
        EXPECT_EQ(bm.BlackCount(), (c.ink.right - c.ink.left) * (c.ink.bottom - c.ink.top));
    }
}

// Our subset's rule; GDI proper may dither a brush on a one-bit device.
#ifndef _WIN32
TEST(PlatformGdi, ColoursBecomeTheNearerOfBlackAndWhite) {
    struct Case {
        COLORREF colour;
        bool black;  // squared distances to black and to white, worked by hand
    };
    const Case cases[] = {
        {RGB(0, 0, 0), true},        {RGB(255, 255, 255), false},
        {RGB(127, 127, 127), true},   // 48387 against 49152
        {RGB(128, 128, 128), false},  // 49152 against 48387
        {RGB(255, 0, 0), true},       // 65025 against 130050
        {RGB(0, 255, 255), false},   {RGB(200, 0, 0), true},
        {RGB(255, 255, 0), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.colour);
        MemoryBitmap bm(4, 4);
        HBRUSH brush = CreateSolidBrush(c.colour);
        RECT r{0, 0, 4, 4};
        FillRect(bm.dc(), &r, brush);
        DeleteObject(brush);
        EXPECT_EQ(bm.BlackCount(), c.black ? 16 : 0);
    }
}
#endif

TEST(PlatformGdi, DibRowsAreBottomUpAndPadded) {
    MemoryBitmap bm(40, 3);
    RECT topLeft{0, 0, 1, 1}, bottomRight{39, 2, 40, 3};
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    FillRect(bm.dc(), &topLeft, black);
    FillRect(bm.dc(), &bottomRight, black);
    std::vector<uint8_t> block(40 + 8 + 3 * 8);  // 40 bits padded to 8 bytes a row
    auto *info = reinterpret_cast<BITMAPINFO *>(block.data());
    info->bmiHeader = BITMAPINFOHEADER{40, 40, 3, 1, 1, BI_RGB, 0, 0, 0, 2, 2};
    EXPECT_EQ(GetDIBits(bm.dc(), bm.bitmap(), 0, 3, block.data() + 48, info, DIB_RGB_COLORS), 3);
    EXPECT_EQ(info->bmiHeader.biClrUsed, 0u);       // reset as GDI resets it: all two
    EXPECT_EQ(qmtest::Le32(block, 40), 0x000000u);  // colour 0 black
    EXPECT_EQ(qmtest::Le32(block, 44), 0xFFFFFFu);  // colour 1 white
    // The first row stored is the picture's last: black in its last pixel.
    EXPECT_EQ(block[48 + 0], 0xFF);
    EXPECT_EQ(block[48 + 4], 0xFE);
    EXPECT_EQ(block[48 + 8 * 2 + 0], 0x7F);  // the top row, stored last
    EXPECT_EQ(block[48 + 8 * 2 + 4], 0xFF);
    // A header that does not describe this bitmap is refused.
    info->bmiHeader.biWidth = 41;
    EXPECT_EQ(GetDIBits(bm.dc(), bm.bitmap(), 0, 3, block.data() + 48, info, DIB_RGB_COLORS), 0);
    info->bmiHeader.biWidth = 40;
    info->bmiHeader.biBitCount = 8;
    EXPECT_EQ(GetDIBits(bm.dc(), bm.bitmap(), 0, 3, block.data() + 48, info, DIB_RGB_COLORS), 0);
#ifndef _WIN32
    // Our subset has one-bit bitmaps only and no stock 1 x 1 stand-in.
    EXPECT_EQ(CreateBitmap(0, 3, 1, 1, nullptr), nullptr);
    EXPECT_EQ(CreateBitmap(3, 3, 1, 8, nullptr), nullptr);
#endif
}

qmtest::Metafile Close(HDC hdc) {
    HMETAFILE hmf = CloseMetaFile(hdc);
    std::vector<uint8_t> bits(GetMetaFileBitsEx(hmf, 0, nullptr));
    EXPECT_EQ(GetMetaFileBitsEx(hmf, static_cast<UINT>(bits.size()), bits.data()), bits.size());
    EXPECT_EQ(GetMetaFileBitsEx(hmf, 10, bits.data()), 10u);  // never more than asked
    EXPECT_TRUE(DeleteMetaFile(hmf));
    return qmtest::ParseMetafile(bits);
}

constexpr uint16_t kCreatePen = 0x02FA;
constexpr uint16_t kSelect = 0x012D;
constexpr uint16_t kDelete = 0x01F0;

// Worked by hand from GDI's rules for the object table.
TEST(PlatformGdi, MetafileObjectTable) {
    HDC hdc = CreateMetaFileA(nullptr);
    ASSERT_NE(hdc, nullptr);
    EXPECT_EQ(GetDeviceCaps(hdc, TECHNOLOGY), DT_METAFILE);
    HPEN a = CreatePen(PS_SOLID, 0, RGB(1, 0, 0));
    HPEN b = CreatePen(PS_SOLID, 0, RGB(2, 0, 0));
    HPEN c = CreatePen(PS_SOLID, 0, RGB(3, 0, 0));
    EXPECT_EQ(SelectObject(hdc, a), GetStockObject(BLACK_PEN));  // slot 0
    EXPECT_EQ(SelectObject(hdc, b), a);                          // slot 1
    DeleteObject(a);                                             // deletes slot 0
    SelectObject(hdc, c);                                        // the lowest free slot: 0
    DeleteObject(c);                               // selected: nothing recorded, slot 0 stays taken
    SelectObject(hdc, GetStockObject(BLACK_PEN));  // a stock object enters anew: slot 2
    HPEN d = CreatePen(PS_SOLID, 0, RGB(4, 0, 0));  // may reuse c's memory
    SelectObject(hdc, d);                           // slot 3
    SelectObject(hdc, b);                           // already in slot 1: no creation
    DeleteObject(d);                                // deletes slot 3
    DeleteObject(b);                                // selected: nothing
    const qmtest::Metafile mf = Close(hdc);
    ASSERT_TRUE(mf.valid);

    const std::vector<uint16_t> expected = {kCreatePen, kSelect, kCreatePen, kSelect, kDelete,
                                            kCreatePen, kSelect, kCreatePen, kSelect, kCreatePen,
                                            kSelect,    kSelect, kDelete,    0};
    EXPECT_EQ(mf.Functions(), expected);
    std::vector<int> slots;
    for (const auto *r : mf.Of(kSelect)) slots.push_back(r->params.at(0));
    EXPECT_EQ(slots, (std::vector<int>{0, 1, 0, 2, 3, 1}));
    std::vector<int> deleted;
    for (const auto *r : mf.Of(kDelete)) deleted.push_back(r->params.at(0));
    EXPECT_EQ(deleted, (std::vector<int>{0, 3}));
    const auto pens = mf.Of(kCreatePen);
    EXPECT_EQ(pens[2]->params.at(3), 3);  // c's colour
    EXPECT_EQ(pens[3]->params.at(3), 0);  // the stock black pen
    EXPECT_EQ(pens[4]->params.at(3), 4);  // d's colour

    EXPECT_EQ(mf.type, 1);  // in memory
    EXPECT_EQ(mf.headerWords, 9);
    EXPECT_EQ(mf.version, 0x0300);
    EXPECT_EQ(mf.objects, 4);         // slots 0 to 3 held at once
    EXPECT_EQ(mf.largestRecord, 8u);  // a pen's creation record
    uint32_t words = 9;
    for (const auto &r : mf.records) words += r.size;
    EXPECT_EQ(mf.sizeWords, words);
}

TEST(PlatformGdi, MetafileRecordsParametersLastArgumentFirst) {
    HDC hdc = CreateMetaFileA(nullptr);
    Rectangle(hdc, 1, 2, 3, 4);
    TextOutA(hdc, 10, 20, "abc", 3);
    SetWindowExtEx(hdc, 300, -5, nullptr);
    const qmtest::Metafile mf = Close(hdc);
    ASSERT_TRUE(mf.valid);
    ASSERT_EQ(mf.records.size(), 4u);
    EXPECT_EQ(mf.records[0].params, (std::vector<uint16_t>{4, 3, 2, 1}));
    // y, x, count, options, then the characters padded to a whole word.
    EXPECT_EQ(mf.records[1].size, 9u);
    EXPECT_EQ(mf.records[1].params, (std::vector<uint16_t>{20, 10, 3, 0, 0x6261, 0x0063}));
    EXPECT_EQ(mf.records[2].params, (std::vector<uint16_t>{0xFFFB, 300}));
#ifndef _WIN32
    EXPECT_EQ(CreateMetaFileA("file.wmf"), nullptr);  // our subset records in memory only
#endif
}

}  // namespace
