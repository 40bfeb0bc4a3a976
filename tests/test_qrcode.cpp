// QR Code's encoder without a reader: the penalty rules on hand-worked
// fields, the bits of hand-counted segmentations, and the refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "symbologies/qrcode.h"
#include "symbologies/qrcode_internal.h"

namespace {

using qmqrcode::Level;

// 21 x 21 light modules with one row (10) given, '1' dark.
std::vector<uint8_t> FieldWithRow(const std::string &row) {
    std::vector<uint8_t> field(21 * 21, 0);
    for (size_t c = 0; c < row.size(); ++c) field[10 * 21 + c] = row[c] == '1';
    return field;
}

TEST(QrCodePenalty, HandWorkedFields) {
    std::vector<uint8_t> chequer(21 * 21);
    for (int i = 0; i < 21 * 21; ++i) chequer[size_t(i)] = (i / 21 + i % 21) % 2 == 0;
    struct Case {
        const char *name;
        std::vector<uint8_t> field;
        int penalty;
    };
    const Case cases[] = {
        // 42 runs of 21 (3 + 16 each), 400 blocks of 2 x 2 (3 each), no dark
        // module (50% away from half: 10 x 10).
        {"all light", std::vector<uint8_t>(21 * 21, 0), 42 * 19 + 400 * 3 + 100},
        // No run, no block, no finder-like pattern, 221 of 441 dark.
        {"chequered", chequer, 0},
        // Row 10 "0000 1011101" then light: the row's runs 8, 20 rows of 19,
        // five columns of two runs of 10 (8 each), 16 columns of 19; 16
        // blocks broken; one pattern after four light modules; 5 dark
        // modules (9 whole steps of 5% from half).
        {"finder-like after light", FieldWithRow("000010111010000000000"),
         8 + 380 + 80 + 304 + 384 * 3 + 40 + 90},
        // The same pattern at the edge, the area beyond counted as light,
        // light after it too but one penalty: runs 12, 380, 80, 304; 14
        // blocks broken.
        {"finder-like at the edge", FieldWithRow("101110100000000000000"),
         12 + 380 + 80 + 304 + 386 * 3 + 40 + 90},
        // "1011101" with a dark module on either side: no pattern of the
        // rule. Runs: the row's 3 + 6, 380, seven columns of 16, 14 of 19;
        // 20 blocks broken; 7 dark modules.
        {"dark beside", FieldWithRow("011011101100000000000"),
         9 + 380 + 7 * 16 + 14 * 19 + 380 * 3 + 90},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(qmqrcode::Penalty(c.field.data(), 21), c.penalty) << c.name;
    }
}

// The bits of the segmentation chosen, counted by hand from the mode
// indicator (4), the count (versions 1-9: 10, 9, 8, 8 bits) and the data.
TEST(QrCodeSegments, FewestBits) {
    struct Case {
        const char *data;
        bool gs1;
        int bits;
    };
    const Case cases[] = {
        {"01234567", false, 4 + 10 + 27},  // annex I: 10 + 10 + 7
        {"HELLO WORLD", false, 4 + 9 + 5 * 11 + 6},
        {"a1234567", false, (4 + 8 + 8) + (4 + 10 + 24)},  // byte, then seven digits
        {"a123", false, 4 + 8 + 4 * 8},                    // three digits not worth a switch
        {"ab", false, 4 + 8 + 16},
        // FNC1 first (4); '%' doubled in the alphanumeric mode: "10AB%%".
        {"10AB%", true, 4 + 4 + 9 + 3 * 11},
        // "01" FNC1 (as '%') "1A": one alphanumeric segment of five values.
        {"01\x86"
         "1A",
         true, 4 + 4 + 9 + 2 * 11 + 6},
        {"", false, 0},
    };
    for (const Case &c : cases) {
        qmqrcode::Request request;
        request.data = c.data;
        request.gs1 = c.gs1;
        int bits = -1;
        qmqrcode::Segmentation(request, 0, &bits);
        EXPECT_EQ(bits, c.bits) << c.data;
    }
}

TEST(QrCodeRefusals, SaySoAndDrawNothing) {
    struct Case {
        std::string data;
        int version, mask, eci;
        bool gs1;
        Level level;
        const char *why;  // a part of the reason
    };
    const Case cases[] = {
        {"x", 41, -1, 0, false, Level::kM, "version is 1 to 40"},
        {"x", -1, -1, 0, false, Level::kM, "version is 1 to 40"},
        {"x", 0, 8, 0, false, Level::kM, "mask is 0 to 7"},
        {"x", 0, -2, 0, false, Level::kM, "mask is 0 to 7"},
        {"x", 0, -1, 1000000, false, Level::kM, "ECI"},
        {"x", 0, -1, 26, true, Level::kM, "GS1"},
        {"x", 0, -1, 0, false, static_cast<Level>(4), "level is L, M, Q or H"},
        // 1-H holds 7 bytes (table 7).
        {std::string(8, 'a'), 1, -1, 0, false, Level::kH, "version 1 at error correction level H"},
        // 40-L holds 2953 bytes (table 7).
        {std::string(2954, 'a'), 0, -1, 0, false, Level::kL, "version 40"},
        {std::string(8000, '1'), 0, -1, 0, false, Level::kL, "version 40"},
    };
    for (const Case &c : cases) {
        qmqrcode::Request request;
        request.data = c.data;
        request.version = c.version;
        request.mask = c.mask;
        request.eci = c.eci;
        request.gs1 = c.gs1;
        request.level = c.level;
        const qmqrcode::Matrix m = qmqrcode::Encode(request);
        EXPECT_EQ(m.rows, 0) << c.why;
        EXPECT_TRUE(m.modules.empty()) << c.why;
        EXPECT_NE(m.why.find(c.why), std::string::npos) << m.why;
    }
    // At the edge: 7 bytes fit 1-H, and 2953 fit 40-L.
    qmqrcode::Request fits;
    const std::string seven(7, 'a'), most(2953, 'a');
    fits.data = seven;
    fits.level = Level::kH;
    EXPECT_EQ(qmqrcode::Encode(fits).version, 1);
    fits.data = most;
    fits.level = Level::kL;
    EXPECT_EQ(qmqrcode::Encode(fits).version, 40);
}

}  // namespace
