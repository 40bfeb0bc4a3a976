// QR Code symbols read back by ZXing and zbar, their capacities and module
// matrices held to zint's, and the standard's worked example.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "oracles/decoders.h"
#include "oracles/zint_oracle.h"
#include "oracles/zxing_reader.h"
#include "support/matrix_image.h"
#include "symbologies/gs1.h"
#include "symbologies/qrcode.h"
#include "symbologies/qrcode_internal.h"

namespace {

using qmqrcode::Level;

constexpr const char *kLevelNames = "LMQH";

qmtest::Image Picture(const qmqrcode::Matrix &m, int scale = 3) {
    return qmtest::MatrixImage(m.modules, m.rows, m.columns, scale, 4);
}

std::vector<std::string> Rows(const qmqrcode::Matrix &m) {
    std::vector<std::string> rows;
    for (int r = 0; r < m.rows; ++r) {
        std::string row;
        for (int c = 0; c < m.columns; ++c) row += m.modules[size_t(r * m.columns + c)] ? '1' : '0';
        rows.push_back(row);
    }
    return rows;
}

// The first module where two matrices differ, or empty when they agree.
std::string FirstDifference(const std::vector<std::string> &ours,
                            const std::vector<std::string> &theirs) {
    if (ours.size() != theirs.size()) {
        return std::to_string(ours.size()) + " rows against " + std::to_string(theirs.size());
    }
    for (size_t r = 0; r < ours.size(); ++r) {
        for (size_t c = 0; c < ours[r].size(); ++c) {
            if (ours[r][c] != theirs[r][c]) {
                return "row " + std::to_string(r) + " column " + std::to_string(c) + ": " +
                       ours[r][c] + " against zint's " + theirs[r][c];
            }
        }
    }
    return {};
}

// What ZXing reads, the one reading expected.
::testing::AssertionResult ReadsAs(const qmqrcode::Matrix &m, const std::string &bytes,
                                   char level) {
    const auto readings = qmtest::DecodeZXingMatrix(Picture(m), "QRCode");
    if (readings.size() != 1) {
        return ::testing::AssertionFailure()
               << readings.size() << " readings of version " << m.version << " mask " << m.mask;
    }
    if (readings[0].bytes != bytes) {
        return ::testing::AssertionFailure()
               << "read " << readings[0].bytes.size() << " bytes \"" << readings[0].bytes << "\"";
    }
    if (readings[0].level != std::string(1, level)) {
        return ::testing::AssertionFailure() << "level " << readings[0].level;
    }
    return ::testing::AssertionSuccess();
}

std::string RandomBytes(std::mt19937 &random, size_t length, const std::string &alphabet) {
    std::string out;
    for (size_t i = 0; i < length; ++i) {
        out += alphabet.empty() ? static_cast<char>(random() & 0xFFu)
                                : alphabet[random() % alphabet.size()];
    }
    return out;
}

qmqrcode::Matrix Encode(const std::string &data, Level level, int version = 0, int mask = -1,
                        int eci = 0) {
    qmqrcode::Request request;
    request.data = data;
    request.level = level;
    request.version = version;
    request.mask = mask;
    request.eci = eci;
    return qmqrcode::Encode(request);
}

// Every version at every level, filled to the last byte it holds: read
// back by ZXing and zbar; zint, choosing for itself, picks the same
// version, and one byte more moves zint and us to the next.
TEST(QrCodeOracles, EveryVersionAndLevelAtItsByteCapacity) {
    std::mt19937 random(29);
    for (int v = 1; v <= 40; ++v) {
        for (int l = 0; l < 4; ++l) {
            const Level level = static_cast<Level>(l);
            SCOPED_TRACE(std::to_string(v) + "-" + kLevelNames[l]);
            // Lower-case letters, which only the byte mode holds.
            const std::string alphabet = "abcdefghijklmnopqrstuvwxyz";
            size_t low = 1, high = 3000;
            while (low < high) {
                const size_t mid = (low + high + 1) / 2;
                if (Encode(std::string(mid, 'a'), level, v).why.empty()) {
                    low = mid;
                } else {
                    high = mid - 1;
                }
            }
            const std::string data = RandomBytes(random, low, alphabet);
            const qmqrcode::Matrix m = Encode(data, level);
            ASSERT_TRUE(m.why.empty()) << m.why;
            EXPECT_EQ(m.version, v);
            EXPECT_EQ(m.rows, 17 + 4 * v);
            EXPECT_TRUE(ReadsAs(m, data, kLevelNames[l]));
            const auto zbar = qmtest::DecodeZbarQr(Picture(m));
            ASSERT_EQ(zbar.size(), 1u);
            EXPECT_EQ(zbar[0].text, data);

            std::string why;
            const auto zint = qmtest::ZintQrCode({data, l + 1}, &why);
            EXPECT_EQ(zint.size(), size_t(17 + 4 * v)) << why;
            // zint's matrix of the same version and mask is ours.
            EXPECT_EQ(FirstDifference(Rows(m), qmtest::ZintQrCode({data, l + 1, v, m.mask}, &why)),
                      "");
            const std::string longer = data + "a";
            const qmqrcode::Matrix next = Encode(longer, level);
            const auto zintNext = qmtest::ZintQrCode({longer, l + 1}, &why);
            if (v < 40) {
                EXPECT_EQ(next.version, v + 1);
                EXPECT_EQ(zintNext.size(), size_t(21 + 4 * v)) << why;
            } else {
                EXPECT_FALSE(next.why.empty());
                EXPECT_TRUE(zintNext.empty());
            }
            // Refused at the version asked for, never drawn larger.
            const qmqrcode::Matrix asked = Encode(longer, level, v);
            EXPECT_EQ(asked.rows, 0);
            EXPECT_NE(asked.why.find("version " + std::to_string(v)), std::string::npos)
                << asked.why;
        }
    }
}

// Mixed texts whose segmentation decides the version: ours is no larger
// than zint's optimised one, and where the version agrees so does every
// module at zint's mask.
TEST(QrCodeOracles, SegmentationAsSmallAsZints) {
    struct Case {
        const char *data;
        Level level;
    };
    const Case cases[] = {
        {"01234567890123456789ABCDEFGHIJ", Level::kM},   // numeric then alphanumeric
        {"abc0123456789012345678901234567", Level::kL},  // byte then a long numeric run
        {"HTTPS://EXAMPLE.COM/01/09506000134352", Level::kM},
        {"https://id.gs1.org/01/09506000134352/10/ABC123?17=261231", Level::kM},
        {"A1B2C3D4E5F6G7H8I9J0", Level::kQ},  // digits too short to switch
        {"123456789ab123456789ab123456789ab123456789", Level::kH},
        {"Price: 12345678901234567890 EUR, ref ABCDEFGHIJKL", Level::kL},
        {"\xe9t\xe9 0123456789012", Level::kM},  // Latin-1 bytes then digits
        {"1", Level::kH},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 $%*+-./:abcdefghijklmnopqrstuvwxyz", Level::kM},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.data);
        const qmqrcode::Matrix ours = Encode(c.data, c.level);
        ASSERT_TRUE(ours.why.empty()) << ours.why;
        const int l = static_cast<int>(c.level);
        EXPECT_TRUE(ReadsAs(ours, c.data, kLevelNames[l]));
        std::string why;
        const auto zint = qmtest::ZintQrCode({c.data, l + 1}, &why);
        ASSERT_FALSE(zint.empty()) << why;
        EXPECT_LE(ours.rows, int(zint.size()));
        if (ours.rows == int(zint.size())) {
            const auto same = qmtest::ZintQrCode({c.data, l + 1, ours.version, ours.mask}, &why);
            EXPECT_EQ(FirstDifference(Rows(ours), same), "");
        }
    }
}

// ISO/IEC 18004, annex I: "01234567" at 1-M, its data codewords and error
// correction codewords as printed, and the symbol zint draws with the
// annex's mask.
TEST(QrCodeOracles, AnnexIExample) {
    qmqrcode::Request request;
    request.data = "01234567";
    request.level = Level::kM;
    int bits = 0;
    const auto segments = qmqrcode::Segmentation(request, 0, &bits);
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_EQ(bits, 41);
    const std::vector<uint8_t> data = qmqrcode::DataCodewords(request, segments, 1, 16);
    const std::vector<uint8_t> printedData{0x10, 0x20, 0x0C, 0x56, 0x61, 0x80, 0xEC, 0x11,
                                           0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11};
    EXPECT_EQ(data, printedData);
    const std::vector<uint8_t> all = qmqrcode::Interleave(data, 1, Level::kM);
    const std::vector<uint8_t> printedEc{0xA5, 0x24, 0xD4, 0xC1, 0xED,
                                         0x36, 0xC7, 0x87, 0x2C, 0x55};
    EXPECT_EQ(std::vector<uint8_t>(all.begin() + 16, all.end()), printedEc);

    const qmqrcode::Matrix m = Encode("01234567", Level::kM, 0, 2);
    ASSERT_TRUE(m.why.empty());
    std::string why;
    EXPECT_EQ(FirstDifference(Rows(m), qmtest::ZintQrCode({"01234567", 2, 1, 2}, &why)), "");
    EXPECT_TRUE(ReadsAs(m, "01234567", 'M'));
}

// Each mask, at levels and versions with and without version information,
// module for module against zint.
TEST(QrCodeOracles, EveryMaskAgainstZint) {
    struct Case {
        const char *data;
        int level, version;
    };
    const Case cases[] = {
        {"QUILLMARK 2D", 1, 1},
        {"https://example.com/a?b=c", 3, 5},
        {"0123456789012345678901234567890123456789", 4, 7},
        {"PART 0123456789012 LOT ABCDEF 1234567890123", 2, 14},
        {"z", 1, 40},
    };
    for (const Case &c : cases) {
        for (int mask = 0; mask < 8; ++mask) {
            SCOPED_TRACE(std::string(c.data) + " mask " + std::to_string(mask));
            const qmqrcode::Matrix m =
                Encode(c.data, static_cast<Level>(c.level - 1), c.version, mask);
            ASSERT_TRUE(m.why.empty()) << m.why;
            EXPECT_EQ(m.mask, mask);
            std::string why;
            EXPECT_EQ(FirstDifference(Rows(m),
                                      qmtest::ZintQrCode({c.data, c.level, c.version, mask}, &why)),
                      "")
                << why;
        }
    }
}

// The mask chosen by the penalty rules is zint's, which scores by the same
// four rules.
TEST(QrCodeOracles, ChosenMaskIsZints) {
    std::mt19937 random(2027);
    int agree = 0, cases = 0;
    for (int i = 0; i < 60; ++i) {
        const std::string data = RandomBytes(random, 1 + random() % 120, "");
        const Level level = static_cast<Level>(random() % 4);
        const qmqrcode::Matrix m = Encode(data, level);
        ASSERT_TRUE(m.why.empty());
        std::string why;
        const auto zint = qmtest::ZintQrCode({data, int(level) + 1, m.version}, &why);
        ++cases;
        if (FirstDifference(Rows(m), zint).empty()) ++agree;
    }
    EXPECT_EQ(agree, cases);
}

// GS1 element strings in first-position FNC1 mode: read as "]Q3" GS1 data,
// each later FNC1 as GS; '%' in the data survives the alphanumeric mode's
// doubling.
TEST(QrCodeOracles, Gs1ReadAsQ3) {
    struct Case {
        const char *elements, *transmitted;
    };
    const Case cases[] = {
        {"(01)09501101530003(17)261231(10)ABC123",
         "010950110153000317261231"
         "10ABC123"},
        // Last: ZXing 1.4 drops whatever follows a doubled '%' in its segment.
        {"(01)09501101530003(10)ABC%",
         "0109501101530003"
         "10ABC%"},
        {"(00)095011010000000018", "00095011010000000018"},
        {"(8003)09501101530003SN-1(7003)2612312359(91)x",
         "800309501101530003SN-1\x1d"
         "70032612312359\x1d"
         "91x"},
        {"(01)09501101530003(21)12345678901234567890",
         "0109501101530003"
         "2112345678901234567890"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.elements);
        const qmgs1::Encoded encoded = qmgs1::Encode(c.elements, 0);
        ASSERT_TRUE(encoded.why.empty()) << encoded.why;
        qmqrcode::Request request;
        request.data = encoded.data;
        request.gs1 = true;
        const qmqrcode::Matrix m = qmqrcode::Encode(request);
        ASSERT_TRUE(m.why.empty()) << m.why;
        const auto readings = qmtest::DecodeZXingMatrix(Picture(m), "QRCode");
        ASSERT_EQ(readings.size(), 1u);
        EXPECT_EQ(readings[0].identifier, "]Q3");
        EXPECT_TRUE(readings[0].gs1);
        EXPECT_EQ(readings[0].bytes, c.transmitted);
        // zint's GS1 QR of the same element string, in square brackets.
        std::string bracketed = c.elements;
        for (char &ch : bracketed) ch = ch == '(' ? '[' : ch == ')' ? ']' : ch;
        std::string why;
        qmtest::ZintQrRequest zint{bracketed, 2, m.version, m.mask};
        zint.gs1 = true;
        EXPECT_EQ(FirstDifference(Rows(m), qmtest::ZintQrCode(zint, &why)), "") << why;
    }
}

// FNC1 before FNC1 (or before a '%', doubled) is not "%%" in the
// alphanumeric mode, which reads as a literal '%': found by the fuzz target.
TEST(QrCodeOracles, Fnc1PairsReadBack) {
    const char *const cases[] = {"\x86\x86",
                                 "10\x86\x86"
                                 "10ABC",
                                 "AB\x86\x86\x86"
                                 "CD"};
    for (const char *data : cases) {
        qmqrcode::Request request;
        request.data = data;
        request.gs1 = true;
        const qmqrcode::Matrix m = qmqrcode::Encode(request);
        ASSERT_TRUE(m.why.empty()) << m.why;
        std::string expected = data;
        for (char &c : expected) c = c == '\x86' ? '\x1d' : c;
        const auto readings = qmtest::DecodeZXingMatrix(Picture(m), "QRCode");
        ASSERT_EQ(readings.size(), 1u);
        EXPECT_EQ(readings[0].bytes, expected);
    }
}

// UTF-8 under ECI 26, and Shift JIS under ECI 20 in the Kanji mode, read
// back as the same characters; module for module zint's with the same ECI.
TEST(QrCodeOracles, EciUtf8AndKanji) {
    struct Case {
        const char *data;  // as encoded
        int eci;
        const char *utf8;  // as read
    };
    const Case cases[] = {
        {"Gr\xc3\xbc\xc3\x9f"
         "e \xe6\x97\xa5\xe6\x9c\xac \xd0\x9f\xd1\x80\xd0\xb8",
         26,
         "Gr\xc3\xbc\xc3\x9f"
         "e \xe6\x97\xa5\xe6\x9c\xac \xd0\x9f\xd1\x80\xd0\xb8"},
        {"\xe2\x82\xac 12.50", 26, "\xe2\x82\xac 12.50"},
        // Shift JIS: "日本語" and "点茗" (0x935F 0xE4AA), then ASCII digits.
        {"\x93\xfa\x96\x7b\x8c\xea\x93\x5f\xe4\xaa"
         "0123",
         20,
         "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe7\x82\xb9\xe8\x8c\x97"
         "0123"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.utf8);
        const qmqrcode::Matrix m = Encode(c.data, Level::kM, 0, -1, c.eci);
        ASSERT_TRUE(m.why.empty()) << m.why;
        const auto readings = qmtest::DecodeZXingMatrix(Picture(m), "QRCode");
        ASSERT_EQ(readings.size(), 1u);
        EXPECT_EQ(readings[0].text, c.utf8);
        const auto zbar = qmtest::DecodeZbarQr(Picture(m));
        ASSERT_EQ(zbar.size(), 1u);
        EXPECT_EQ(zbar[0].text, c.utf8);
        std::string why;
        qmtest::ZintQrRequest zint{c.utf8, 2, m.version, m.mask, c.eci};
        zint.utf8 = true;
        EXPECT_EQ(FirstDifference(Rows(m), qmtest::ZintQrCode(zint, &why)), "") << why;
    }
}

// Random texts of each kind, at random levels, each read back by ZXing.
TEST(QrCodeOracles, RandomRoundTrips) {
    struct Kind {
        const char *name;
        std::string alphabet;  // empty: any byte
        int eci;
    };
    std::string latin1;
    for (int c = 0x20; c < 0x100; ++c) {
        if (c < 0x7F || c >= 0xA0) latin1 += static_cast<char>(c);
    }
    const Kind kinds[] = {
        {"digits", "0123456789", 0},
        {"alphanumerics", "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:", 0},
        {"Latin-1", latin1, 0},
        {"UTF-8", "", 26},
        {"binary", "", 0},
    };
    const char *const utf8Pieces[] = {
        "a",        "Z", "7", " ", "\xc3\xa9", "\xce\xa9", "\xe6\x97\xa5", "\xf0\x9f\x98\x80",
        "\xd0\x96", "%"};
    std::mt19937 random(18004);
    for (const Kind &kind : kinds) {
        SCOPED_TRACE(kind.name);
        int failures = 0;
        for (int i = 0; i < 400 && failures < 5; ++i) {
            const size_t length = 1 + random() % (random() % 8 == 0 ? 1200 : 150);
            std::string data;
            if (kind.eci == 26) {
                while (data.size() < length) data += utf8Pieces[random() % 10];
            } else {
                data = RandomBytes(random, length, kind.alphabet);
            }
            const Level level = static_cast<Level>(random() % 4);
            const qmqrcode::Matrix m = Encode(data, level, 0, -1, kind.eci);
            if (!m.why.empty()) continue;  // longer than the level's largest
            const auto readings = qmtest::DecodeZXingMatrix(Picture(m, 2), "QRCode");
            const bool read = readings.size() == 1 &&
                              (kind.eci == 26 ? readings[0].text : readings[0].bytes) == data;
            if (!read) {
                ++failures;
                ADD_FAILURE() << "case " << i << ": " << data.size() << " bytes, version "
                              << m.version << "-" << kLevelNames[int(level)] << " mask " << m.mask;
            }
        }
    }
}

// Random GS1 element strings, checked by the GS1 rules and drawn as GS1
// QR Code at random levels: ZXing reads each as "]Q3" GS1 data, FNC1
// between fields as GS. ('%' is left out of the data: ZXing 1.4 drops
// what follows a doubled one.)
TEST(QrCodeOracles, RandomGs1RoundTrips) {
    std::mt19937 random(2027);
    const std::string alphanumerics =
        "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-./";
    const auto digits = [&](size_t n) { return RandomBytes(random, n, "0123456789"); };
    int failures = 0;
    for (int i = 0; i < 2000 && failures < 5; ++i) {
        // A GTIN-14 with its check digit, then some of a lot, a date, a serial.
        std::string gtin = digits(13);
        int sum = 0;
        for (size_t k = 0; k < 13; ++k) sum += (gtin[k] - '0') * (k % 2 == 0 ? 3 : 1);
        gtin += static_cast<char>('0' + (10 - sum % 10) % 10);
        std::string elements = "(01)" + gtin;
        if (random() % 2)
            elements += "(10)" + RandomBytes(random, 1 + random() % 20, alphanumerics);
        if (random() % 2) {
            elements += "(17)" + std::to_string(20 + random() % 10) + "0" +
                        std::to_string(1 + random() % 9) + std::to_string(10 + random() % 18);
        }
        if (random() % 2)
            elements += "(21)" + RandomBytes(random, 1 + random() % 20, alphanumerics);
        const qmgs1::Encoded encoded = qmgs1::Encode(elements.c_str(), 0);
        ASSERT_TRUE(encoded.why.empty()) << elements << ": " << encoded.why;
        qmqrcode::Request request;
        request.data = encoded.data;
        request.gs1 = true;
        request.level = static_cast<Level>(random() % 4);
        const qmqrcode::Matrix m = qmqrcode::Encode(request);
        ASSERT_TRUE(m.why.empty()) << m.why;
        std::string expected = encoded.data;
        for (char &c : expected) c = c == qmgs1::kFnc1 ? '\x1d' : c;
        const auto readings = qmtest::DecodeZXingMatrix(Picture(m, 2), "QRCode");
        const bool read = readings.size() == 1 && readings[0].identifier == "]Q3" &&
                          readings[0].gs1 && readings[0].bytes == expected;
        if (!read) {
            ++failures;
            ADD_FAILURE() << elements << " at version " << m.version << " mask " << m.mask;
        }
    }
}

}  // namespace
