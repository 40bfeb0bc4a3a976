// Data Matrix symbols against the independent reader and encoder: every size
// read back by ZXing as the data encoded, GS1 data as ]d2 with its element
// string, zint's module matrices wherever it makes the same choices, and
// random texts of every kind read back by ZXing.
//
// QUILLMARK_ROUNDTRIP_SEED and QUILLMARK_ROUNDTRIP_COUNT set up a long run
// of the random rows; a failure prints the seed and the text.
#include <gtest/gtest.h>
#include <zint.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

#include "support/random_runs.h"
#include "support/raster.h"
#include "symbologies/datamatrix.h"
#include "symbologies/datamatrix_place.h"

namespace {

using qmdatamatrix::kFnc1;
using qmdatamatrix::kSizeCount;
using qmdatamatrix::kSizes;
using qmdatamatrix::Matrix;
using qmdatamatrix::Request;
using qmtest::Image;
using qmtest::Random;

// ---- The matrix as a picture and ZXing's reading of it -------------------

// A light quiet zone of `quiet` modules round the matrix, `scale` pixels
// a module.
Image Picture(const Matrix &m, int scale = 4, int quiet = 2) {
    Image image;
    image.width = (m.columns + 2 * quiet) * scale;
    image.height = (m.rows + 2 * quiet) * scale;
    image.pixels.assign(static_cast<size_t>(image.width * image.height), 255);
    for (int r = 0; r < m.rows; ++r) {
        for (int c = 0; c < m.columns; ++c) {
            if (!m.modules[static_cast<size_t>(r * m.columns + c)]) continue;
            for (int y = 0; y < scale; ++y) {
                const int py = (r + quiet) * scale + y;
                for (int x = 0; x < scale; ++x) {
                    const int px = (c + quiet) * scale + x;
                    image.pixels[static_cast<size_t>(py * image.width + px)] = 0;
                }
            }
        }
    }
    return image;
}

struct Reading {
    bool found = false;
    std::string bytes;       // the data as encoded, before any character set
    std::string identifier;  // the symbology identifier, "]d1" or "]d2"
};

// ZXing's Data Matrix reader, as a scanner that finds the symbol (`pure`
// false) or as one given the symbol alone, its quiet zone round it.
Reading ReadZXing(const Image &image, bool pure = false) {
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::DataMatrix);
    hints.setTryHarder(!pure);
    hints.setIsPure(pure);
    hints.setReturnErrors(false);
    const ZXing::ImageView view(image.pixels.data(), image.width, image.height,
                                ZXing::ImageFormat::Lum);
    Reading out;
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    if (!result.isValid()) return out;
    out.found = true;
    out.bytes.assign(result.bytes().begin(), result.bytes().end());
    out.identifier = result.symbologyIdentifier();
    return out;
}

// ---- zint's matrix -------------------------------------------------------

struct ZintChoice {
    bool gs1 = false;     // GS1_MODE, the data's AIs in square brackets
    bool square = false;  // DM_SQUARE
    int vers = 0;         // option_2: a size of kSizes' numbering
    bool fast = false;    // FAST_MODE: the look-ahead test, not zint's own search
    bool dmre = false;    // DM_DMRE: DMRE rectangles chosen too
};

Matrix ZintMatrix(const std::string &data, const ZintChoice &choice) {
    Matrix out;
    std::unique_ptr<zint_symbol, void (*)(zint_symbol *)> symbol(ZBarcode_Create(),
                                                                 ZBarcode_Delete);
    symbol->symbology = BARCODE_DATAMATRIX;
    symbol->input_mode = (choice.gs1 ? GS1_MODE : DATA_MODE) | (choice.fast ? FAST_MODE : 0);
    symbol->option_2 = choice.vers;
    symbol->option_3 = choice.square ? DM_SQUARE : choice.dmre ? DM_DMRE : 0;
    const auto *bytes = reinterpret_cast<const unsigned char *>(data.data());
    if (ZBarcode_Encode(symbol.get(), bytes, static_cast<int>(data.size())) >= ZINT_ERROR) {
        out.why = symbol->errtxt;
        return out;
    }
    out.rows = symbol->rows;
    out.columns = symbol->width;
    for (int r = 0; r < out.rows; ++r) {
        for (int c = 0; c < out.columns; ++c) {
            out.modules.push_back((symbol->encoded_data[r][c >> 3] >> (c & 7)) & 1);
        }
    }
    return out;
}

// Where two matrices first differ, said as the size or the row and column.
std::string Difference(const Matrix &ours, const Matrix &theirs) {
    if (ours.rows != theirs.rows || ours.columns != theirs.columns) {
        return "we make " + std::to_string(ours.rows) + "x" + std::to_string(ours.columns) +
               ", zint " + std::to_string(theirs.rows) + "x" + std::to_string(theirs.columns);
    }
    for (size_t i = 0; i < ours.modules.size(); ++i) {
        if (ours.modules[i] != theirs.modules[i]) {
            const int row = static_cast<int>(i) / ours.columns;
            const int column = static_cast<int>(i) % ours.columns;
            const int size = qmdatamatrix::SizeIndex(ours.rows, ours.columns);
            const int bit = size > 0 ? qmdatamatrix::BitAt(kSizes[size - 1], row, column) : -1;
            return "the first module that differs is row " + std::to_string(row) + ", column " +
                   std::to_string(column) +
                   (bit < 0 ? std::string(", of the finder pattern or the fixed corner")
                            : ", codeword " + std::to_string(bit / 8 + 1) + "'s bit " +
                                  std::to_string(8 - bit % 8));
        }
    }
    return "";
}

std::string Repeat(const std::string &unit, size_t length) {
    std::string out;
    while (out.size() < length) out += unit;
    out.resize(length);
    return out;
}

// ---- Every size ----------------------------------------------------------

// Each size asked for, filled to its last data codeword with digit pairs,
// and again with a short text and pads: ZXing finds and reads both.
TEST(DataMatrixOracles, EverySizeReadsBackFullAndPadded) {
    for (int index = 1; index <= kSizeCount; ++index) {
        const qmdatamatrix::SymbolSize &size = kSizes[index - 1];
        const std::string full = Repeat("0123456789", static_cast<size_t>(2 * size.dataCodewords));
        for (const std::string &data : {full, std::string("Ab1")}) {
            Request request;
            request.data = data;
            request.size = index;
            const Matrix m = qmdatamatrix::Encode(request);
            ASSERT_EQ(m.why, "") << size.rows << "x" << size.columns;
            ASSERT_EQ(m.rows, size.rows);
            ASSERT_EQ(m.columns, size.columns);
            const Reading read = ReadZXing(Picture(m));
            EXPECT_TRUE(read.found) << size.rows << "x" << size.columns << " " << data;
            EXPECT_EQ(read.bytes, data) << size.rows << "x" << size.columns;
            // ZXing marks a DMRE symbol's reading "]d7" of its own.
            EXPECT_EQ(read.identifier, size.extended ? "]d7" : "]d1");
        }
    }
}

// ---- zint's module matrices ----------------------------------------------

struct ZintRow {
    const char *name;
    std::string data;      // ours: kFnc1 between GS1 fields
    std::string zintData;  // zint's; empty: the same
    Request request;       // its data filled in from `data`
    ZintChoice zint;
};

Request Asked(bool gs1, int size = 0, bool rectangular = true, bool extended = false) {
    Request r;
    r.gs1 = gs1;
    r.size = size;
    r.rectangular = rectangular;
    r.extended = extended;
    return r;
}

const std::string kF(1, static_cast<char>(kFnc1));

// zint makes the same choice of size and encodation for each: digit pairs,
// ASCII, the look-ahead test's C40, Text, X12, EDIFACT and Base 256 (zint's
// FAST_MODE, ours lookAhead), and the fewest codewords of both by default.
const ZintRow kZintRows[] = {
    // The digits of the standard's worked example, ASCII digit pairs in 10x10.
    {"Digits10x10", "123456", "", Asked(false), {}},
    // A 12x12 and 8x18 tie on capacity: the square.
    {"TieGoesToTheSquare", "1234567890", "", Asked(false), {}},
    {"Rectangle8x32", Repeat("12", 20), "", Asked(false), {}},
    {"Rectangle16x48", Repeat("12", 98), "", Asked(false), {}},
    // DMRE asked for: 23 codewords in 8x64, not ISO/IEC 16022's 22x22.
    {"Dmre8x64", Repeat("12", 46), "", Asked(false, 0, true, true), {false, false, 0, false, true}},
    {"Dmre26x64",
     Repeat("34", 234),
     "",
     Asked(false, 0, true, true),
     {false, false, 0, false, true}},
    {"SquareOnly", Repeat("12", 20), "", Asked(false, 0, false), {false, true, 0, false}},
    // The look-ahead test keeps to ASCII, 13 codewords in 12x26.
    {"AsciiLookAhead", "Hello, world!", "", Asked(false), {false, false, 0, true}},
    {"C40Upper", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "", Asked(false), {false, false, 0, true}},
    // C40 leaves 14x14 one codeword, which the unlatch takes.
    {"C40EndsOneShort", "AIMAIMAIM", "", Asked(false), {false, false, 0, true}},
    {"TextLower", "abcdefghijklmnopqrstuvwxyz", "", Asked(false), {false, false, 0, true}},
    {"X12", "ABC*DEF>GHI*JKL>MNO*", "", Asked(false), {false, false, 0, true}},
    {"Edifact", "A:B;C<D=E?F:G;H<I=J?K:L", "", Asked(false), {false, false, 0, true}},
    {"Base256",
     std::string("\x80\x81\x82\x83\xfe\xff\x01\x02\xc0\xd0\xe0\xf0", 12),
     "",
     Asked(false),
     {false, false, 0, true}},
    // The largest size: its uneven blocks and their interleaving.
    {"Digits144x144", Repeat("31415926535897932384626433832795", 3116), "", Asked(false), {}},
    {"Digits120x120", Repeat("27182818284590452353602874713527", 2000), "", Asked(false), {}},
    {"Digits52x52", Repeat("16180339887498948482", 400), "", Asked(false), {}},
    // Sizes asked for, one of each layout of data regions.
    {"Asked64x64", "Quillmark", "", Asked(false, 16), {false, false, 16, true}},
    {"Asked132x132", "Quillmark", "", Asked(false, 23), {false, false, 23, true}},
    {"Asked12x36", "Quillmark", "", Asked(false, 28), {false, false, 28, true}},
    {"Asked16x36", "Quillmark", "", Asked(false, 29), {false, false, 29, true}},
    // GS1: FNC1 first, and between a variable-length field and the next.
    {"Gs1",
     "0109506000134352"
     "10ABC123" +
         kF + "17261231",
     "[01]09506000134352[10]ABC123[17]261231",
     Asked(true),
     {true, false, 0, false}},
    {"Gs1Digits",
     "01095060001343521726123110987654",
     "[01]09506000134352[17]261231[10]987654",
     Asked(true),
     {true, false, 0, false}},
};

TEST(DataMatrixOracles, ModulesMatchZint) {
    for (const ZintRow &row : kZintRows) {
        Request request = row.request;
        request.data = row.data;
        request.lookAhead = row.zint.fast;
        const Matrix ours = qmdatamatrix::Encode(request);
        ASSERT_EQ(ours.why, "") << row.name;
        const Matrix theirs = ZintMatrix(row.zintData.empty() ? row.data : row.zintData, row.zint);
        ASSERT_EQ(theirs.why, "") << row.name;
        EXPECT_EQ(Difference(ours, theirs), "") << row.name;
    }
}

// Every size asked for, module for module: a reader corrects a few wrong
// modules by itself, so a fault in a corner's placement shows only here.
TEST(DataMatrixOracles, EverySizeMatchesZint) {
    for (int index = 1; index <= kSizeCount; ++index) {
        const qmdatamatrix::SymbolSize &size = kSizes[index - 1];
        // Digit pairs fill the symbol to its last data codeword, or leave it
        // pads; random digits vary every codeword, check codewords too.
        Random random = qmtest::RowRandom("DataMatrix.size" + std::to_string(index));
        const auto full = static_cast<size_t>(2 * size.dataCodewords);
        for (const std::string &data :
             {Repeat("9876543210", full), std::string("42"), qmtest::Digits(random, full / 2),
              qmtest::Digits(random, full), qmtest::Digits(random, full - 1)}) {
            Request request;
            request.data = data;
            request.size = index;
            const Matrix ours = qmdatamatrix::Encode(request);
            ASSERT_EQ(ours.why, "");
            const Matrix theirs = ZintMatrix(data, {false, false, index, false});
            ASSERT_EQ(theirs.why, "");
            EXPECT_EQ(Difference(ours, theirs), "") << size.rows << "x" << size.columns;
        }
    }
}

// ---- GS1 -----------------------------------------------------------------

TEST(DataMatrixOracles, Gs1ReadsAsItsElementString) {
    struct Case {
        std::string data;      // ours, kFnc1 between fields
        std::string expected;  // ZXing's reading: ]d2, then GS (29) between fields
    };
    const Case cases[] = {
        {"0109506000134352", "]d20109506000134352"},
        {"0109506000134352"
         "10ABC123" +
             kF + "17261231",
         "]d2010950600013435210ABC123\x1d"
         "17261231"},
        {"01095060001343521726123110abc" + kF + "21XYZ" + kF + "91" + Repeat("x-y", 60),
         "]d201095060001343521726123110abc\x1d"
         "21XYZ\x1d"
         "91" +
             Repeat("x-y", 60)},
    };
    for (const Case &c : cases) {
        Request request;
        request.data = c.data;
        request.gs1 = true;
        const Matrix m = qmdatamatrix::Encode(request);
        ASSERT_EQ(m.why, "");
        const Reading read = ReadZXing(Picture(m));
        ASSERT_TRUE(read.found) << c.expected;
        EXPECT_EQ(read.identifier + read.bytes, c.expected);
    }
}

// ---- Random texts --------------------------------------------------------

struct RandomRow {
    const char *name;
    std::string alphabet;  // empty: any byte
    int longest;
};

std::string AllBytes() {
    std::string out;
    for (int b = 0; b < 256; ++b) out += static_cast<char>(b);
    return out;
}
std::string Latin1() {
    std::string out = " !\"#$%&'()*+,-./0123456789:;<=>?@ABCXYZ[\\]^_`abcxyz{|}~";
    for (int b = 160; b < 256; ++b) out += static_cast<char>(b);
    return out;
}

// The count is split between the rows; each text, in the fewest codewords
// or by the look-ahead test, read back by ZXing, given the symbol alone.
// Mixed texts join runs of the other kinds, where the schemes switch.
TEST(DataMatrixOracles, RandomTextsReadBack) {
    const RandomRow rows[] = {
        {"digits", "0123456789", 3000},
        {"upper", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ", 1500},
        {"lower", "abcdefghijklmnopqrstuvwxyz0123456789 ", 1500},
        {"x12", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 *>\r", 1500},
        {"edifact", " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^", 1500},
        {"latin1", Latin1(), 700},
        {"binary", AllBytes(), 700},
    };
    const int count = qmtest::RunCount(2000);
    const int perRow = count / static_cast<int>(std::size(rows) + 1) + 1;
    for (const RandomRow &row : rows) {
        Random random = qmtest::RowRandom(std::string("DataMatrix.") + row.name);
        for (int i = 0; i < perRow; ++i) {
            const int length = qmtest::Length(random, 1, row.longest);
            const std::string data = qmtest::FromAlphabet(random, row.alphabet, length);
            Request request;
            request.data = data;
            request.rectangular = qmtest::Chance(random, 2);
            request.lookAhead = qmtest::Chance(random, 2);
            request.extended = qmtest::Chance(random, 4);
            const Matrix m = qmdatamatrix::Encode(request);
            ASSERT_EQ(m.why, "") << row.name << " seed " << qmtest::RunSeed() << ": "
                                 << qmtest::Literal(data);
            const Reading read = ReadZXing(Picture(m, 2, 1), true);
            ASSERT_EQ(read.bytes, data)
                << row.name << " seed " << qmtest::RunSeed() << " " << m.rows << "x" << m.columns
                << ": " << qmtest::Literal(data);
        }
    }
    // Runs of every kind one after another.
    Random random = qmtest::RowRandom("DataMatrix.mixed");
    for (int i = 0; i < perRow; ++i) {
        std::string data;
        const int runs = qmtest::Pick(random, 1, 12);
        for (int r = 0; r < runs; ++r) {
            const RandomRow &row = rows[static_cast<size_t>(qmtest::Pick(random, 0, 6))];
            data += qmtest::FromAlphabet(random, row.alphabet, qmtest::Length(random, 1, 40));
        }
        Request request;
        request.data = data;
        request.lookAhead = qmtest::Chance(random, 2);
        const Matrix m = qmdatamatrix::Encode(request);
        ASSERT_EQ(m.why, "") << "mixed seed " << qmtest::RunSeed() << ": " << qmtest::Literal(data);
        const Reading read = ReadZXing(Picture(m, 2, 1), true);
        ASSERT_EQ(read.bytes, data) << "mixed seed " << qmtest::RunSeed() << " " << m.rows << "x"
                                    << m.columns << ": " << qmtest::Literal(data);
    }
}

// ---- The smallest symbol ------------------------------------------------

int CapacityOf(const Matrix &m) {
    return kSizes[qmdatamatrix::SizeIndex(m.rows, m.columns) - 1].dataCodewords;
}

// The fewest codewords against zint's own search for them: where both
// choose their encodation freely, ours holds the data in a symbol of no more
// data codewords than zint's. Our search ends a scheme only at a whole
// codeword, so zint's does better now and then (a Shift 1 within the
// last triplet, say), here in fewer than 1 in 100 mixed texts.
TEST(DataMatrixOracles, FewestCodewordsBesideZints) {
    struct Case {
        const char *why;
        std::string data;
    };
    const Case cases[] = {
        {"Text for \"world\": 16x16 (12), not ASCII's 13 in 12x26", "Hello, world!"},
        {"Text filling 12x12 without an unlatch", "dnwjkm"},
        {"C40 whose last character is the last codeword", "IKBWAMQH56"},
        {"ASCII's five filling 12x12", "X0N6G"},
        {"EDIFACT", "A:B;C<D=E?F:G;H<I=J?K:L"},
        {"Base 256", std::string("\x80\x81\x82\x83\xfe\xff\x01\x02\xc0\xd0\xe0\xf0", 12)},
        {"a label's text", "Lot 4711, best before 2027-12-31; SN A1B2C3"},
    };
    for (const Case &c : cases) {
        Request request;
        request.data = c.data;
        const Matrix ours = qmdatamatrix::Encode(request);
        const Matrix theirs = ZintMatrix(c.data, {});
        ASSERT_EQ(theirs.why, "") << c.why;
        EXPECT_LE(CapacityOf(ours), CapacityOf(theirs)) << c.why;
    }

    const std::string kinds[] = {"0123456789",
                                 "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ",
                                 "abcdefghijklmnopqrstuvwxyz0123456789 ",
                                 "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 *>\r",
                                 " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ",
                                 AllBytes(),
                                 Latin1()};
    Random random = qmtest::RowRandom("DataMatrix.fewest");
    const int count = qmtest::RunCount(1000);
    int larger = 0;
    for (int i = 0; i < count; ++i) {
        std::string data;
        const int runs = qmtest::Pick(random, 1, 6);
        for (int r = 0; r < runs; ++r) {
            const std::string &kind = kinds[static_cast<size_t>(qmtest::Pick(random, 0, 6))];
            data += qmtest::FromAlphabet(random, kind, qmtest::Length(random, 1, 30));
        }
        Request request;
        request.data = data;
        const Matrix ours = qmdatamatrix::Encode(request);
        const Matrix theirs = ZintMatrix(data, {});
        ASSERT_EQ(theirs.why, "") << qmtest::Literal(data);
        if (CapacityOf(ours) > CapacityOf(theirs)) ++larger;
    }
    EXPECT_LE(larger * 100, count)
        << larger << " of " << count << " texts in a larger symbol than zint's";
}

}  // namespace
