// The Data Matrix encoder on its own: the standard's worked example codeword
// for codeword, the finder pattern of every size, the sizes chosen and the
// refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "symbologies/datamatrix.h"
#include "symbologies/datamatrix_encode.h"
#include "symbologies/datamatrix_rs.h"

namespace {

using qmdatamatrix::kSizes;
using qmdatamatrix::Matrix;
using qmdatamatrix::Request;

Matrix EncodeText(const std::string &data, int size = 0, bool rectangular = true) {
    Request request;
    request.data = data;
    request.size = size;
    request.rectangular = rectangular;
    return qmdatamatrix::Encode(request);
}

// ISO/IEC 16022's worked example: "123456" is the digit pairs 142 164 186
// in a 10x10 symbol, whose five check codewords are 114 25 5 88 102.
TEST(DataMatrix, WorkedExampleCodewords) {
    const qmdatamatrix::Capacity capacity;
    std::vector<uint8_t> codewords = qmdatamatrix::EncodeData("123456", false, capacity);
    EXPECT_EQ(codewords, (std::vector<uint8_t>{142, 164, 186}));
    qmdatamatrix::AppendErrorCorrection(kSizes[0], codewords);
    EXPECT_EQ(codewords, (std::vector<uint8_t>{142, 164, 186, 114, 25, 5, 88, 102}));
}

// Codewords worked by hand from the encodation rules.
TEST(DataMatrix, HandWorkedCodewords) {
    struct Case {
        const char *why;
        std::string data;
        bool gs1;
        std::vector<uint8_t> expected;  // data codewords, pads included
        bool lookAhead = false;         // by the look-ahead test, not the fewest codewords
    };
    const Case cases[] = {
        // 'A' + 1, the pad 129, then 129 + (149 * 3 mod 253) + 1 - 254.
        {"one pad, then a randomised one", "A", false, {66, 129, 70}},
        // Latch 230, (14, 22, 26) = 1600 * 14 + 40 * 22 + 26 + 1 = 91 * 256 + 11
        // three times; one codeword of 14x14 left for the unlatch.
        {"C40 triplets, then the unlatch", "AIMAIMAIM", false, {230, 91, 11, 91, 11, 91, 11, 254}},
        // (14, 15, 16) for ABC = 89 * 256 + 233; '.' is Shift 2 (1) and 13, so
        // (1, 13, 17) with D = 8 * 256 + 90; EFG, HIJ; the unlatch in the one
        // codeword 8x32 has left.
        {"C40 with a Shift 2 character",
         "ABC.DEFGHIJ",
         false,
         {230, 89, 233, 8, 90, 115, 141, 134, 200, 254}},
        // Upper shift 235, then 0xE9 - 128 + 1.
        {"a Latin-1 letter by the upper shift", "\xe9", false, {235, 106, 129}},
        // Three EDIFACT quads (101111 x 4 = 190 251 239; '!' 100001 last)
        // leave 16x16 two codewords: a reader returns to ASCII there by
        // itself, so GS + 1 follows without an unlatch (found by fuzzing).
        {"EDIFACT's end within the last two codewords",
         "///////////!\x1d",
         false,
         {240, 190, 251, 239, 190, 251, 239, 190, 251, 225, 30, 129},
         true},
        // The fewest codewords end the same EDIFACT a quad sooner: '/' + 1,
        // two quads, then '/', '/', '!' and the unlatch 011111 in three bytes
        // (10111110 11111000 01011111), and GS + 1 in ASCII.
        {"EDIFACT's last three values and the unlatch in three bytes",
         "///////////!\x1d",
         false,
         {48, 240, 190, 251, 239, 190, 251, 239, 190, 248, 95, 30}},
        // FNC1 first, the digit pairs 01 and 23, then 'A' + 1; 10x10's pads.
        {"GS1's FNC1 first", "0123A", true, {232, 131, 153, 66, 129}},
    };
    for (const Case &c : cases) {
        Request request;
        request.data = c.data;
        request.gs1 = c.gs1;
        const qmdatamatrix::Capacity capacity;
        std::vector<uint8_t> codewords =
            qmdatamatrix::EncodeData(c.data, c.gs1, capacity, c.lookAhead);
        qmdatamatrix::Pad(codewords, capacity.For(static_cast<int>(codewords.size())));
        EXPECT_EQ(codewords, c.expected) << c.why;
    }
}

// Every size's finder pattern: each data region solid on its left and
// bottom edges and alternating on its top and right, as a reader finds it.
TEST(DataMatrix, EverySizeHasItsFinderPattern) {
    for (int index = 1; index <= qmdatamatrix::kSizeCount; ++index) {
        const qmdatamatrix::SymbolSize &size = kSizes[index - 1];
        const Matrix m = EncodeText("12", index);
        ASSERT_EQ(m.why, "");
        ASSERT_EQ(m.modules.size(), static_cast<size_t>(size.rows * size.columns));
        auto at = [&m](int r, int c) { return m.modules[static_cast<size_t>(r * m.columns + c)]; };
        const int down = size.regionRows + 2, across = size.regionColumns + 2;
        for (int top = 0; top < size.rows; top += down) {
            for (int left = 0; left < size.columns; left += across) {
                for (int c = 0; c < across; ++c) {
                    EXPECT_EQ(at(top + down - 1, left + c), 1) << size.rows << "x" << size.columns;
                    EXPECT_EQ(at(top, left + c), c % 2 == 0 ? 1 : 0)
                        << size.rows << "x" << size.columns << " column " << left + c;
                }
                for (int r = 0; r < down; ++r) {
                    EXPECT_EQ(at(top + r, left), 1) << size.rows << "x" << size.columns;
                    EXPECT_EQ(at(top + r, left + across - 1), r % 2 == 1 ? 1 : 0)
                        << size.rows << "x" << size.columns << " row " << top + r;
                }
            }
        }
    }
}

// The smallest size of the standard's table that holds the data.
TEST(DataMatrix, ChoosesTheSmallestSize) {
    struct Case {
        std::string data;
        bool rectangular;
        int rows, columns;
        bool extended = false;
    };
    const std::string twenty = "12345678901234567890";  // ten digit pairs
    const Case cases[] = {
        {"123456", true, 10, 10},                         // 3 codewords: 10x10 holds 3
        {"1234567", true, 12, 12},                        // 4: 12x12 holds 5, before 8x18's 5
        {twenty, true, 8, 32},                            // 10: 8x32 holds 10, 16x16 12
        {twenty, false, 16, 16},                          // squares only
        {twenty + twenty + twenty, false, 22, 22},        // 30 codewords: 22x22 holds 30
        {twenty + twenty + "12", false, 20, 20},          // 21: 20x20 holds 22
        {twenty + twenty + twenty + "12", true, 16, 36},  // 31: 16x36 holds 32
        // 18 codewords: 18x18 holds 18, before DMRE's 8x48 of the same; 23:
        // DMRE's 8x64 holds 24, where ISO/IEC 16022's 22x22 takes 30.
        {std::string(36, '5'), true, 18, 18, true},
        {std::string(46, '5'), true, 8, 64, true},
        {std::string(46, '5'), true, 22, 22},
    };
    for (const Case &c : cases) {
        Request request;
        request.data = c.data;
        request.rectangular = c.rectangular;
        request.extended = c.extended;
        const Matrix m = qmdatamatrix::Encode(request);
        EXPECT_EQ(m.why, "") << c.data;
        EXPECT_EQ(m.rows, c.rows) << c.data;
        EXPECT_EQ(m.columns, c.columns) << c.data;
    }
}

// Refused with a sentence and no modules, never a larger size instead.
TEST(DataMatrix, Refusals) {
    struct Case {
        std::string data;
        int size;
        const char *why;
        bool gs1 = false;
    };
    // 1557 digit pairs and one digit, then a letter; and a digit too many.
    const std::string tooLong = std::string(1558 * 2 - 1, '7') + "A";
    const std::string tooMany(1558 * 2 + 1, '7');
    const Case cases[] = {
        {"1234567", 1, "The data takes 4 Data Matrix codewords; the size 10x10 holds 3."},
        {"Quillmark", 25, "The data takes 9 Data Matrix codewords; the size 8x18 holds 5."},
        {tooLong, 0,
         "The data takes 1559 Data Matrix codewords; the largest size, 144x144, holds 1558."},
        {tooMany, 0,
         "Data Matrix holds at most 3116 characters, as digits in its largest size, 144x144; "
         "this has 3117."},
        {"12", 49,
         "Data Matrix has no size 49; its sizes are 1 to 48, or 0 for the smallest that "
         "holds the data."},
        {"12", -1,
         "Data Matrix has no size -1; its sizes are 1 to 48, or 0 for the smallest that "
         "holds the data."},
        {"", 0, "Data Matrix needs at least one character of data."},
        // Found by the fuzz target: ZXing reads FNC1 FNC1 as no GS1 data at all.
        {std::string(1, static_cast<char>(qmdatamatrix::kFnc1)) + "0107", 0,
         "GS1 data opens with an application identifier, not with FNC1.", true},
    };
    for (const Case &c : cases) {
        Request request;
        request.data = c.data;
        request.size = c.size;
        request.gs1 = c.gs1;
        const Matrix m = qmdatamatrix::Encode(request);
        EXPECT_EQ(m.why, c.why);
        EXPECT_EQ(m.rows, 0);
        EXPECT_TRUE(m.modules.empty());
    }
}

TEST(DataMatrix, SizeIndexNamesTheTablesSizes) {
    EXPECT_EQ(qmdatamatrix::SizeIndex(10, 10), 1);
    EXPECT_EQ(qmdatamatrix::SizeIndex(144, 144), 24);
    EXPECT_EQ(qmdatamatrix::SizeIndex(8, 18), 25);
    EXPECT_EQ(qmdatamatrix::SizeIndex(16, 48), 30);
    EXPECT_EQ(qmdatamatrix::SizeIndex(8, 48), 31);   // the first DMRE size
    EXPECT_EQ(qmdatamatrix::SizeIndex(26, 64), 48);  // the last
    EXPECT_EQ(qmdatamatrix::SizeIndex(18, 8), 0);
    EXPECT_EQ(qmdatamatrix::SizeIndex(28, 28), 0);
}

}  // namespace
