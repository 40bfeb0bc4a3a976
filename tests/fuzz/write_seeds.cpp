// Writes the fuzz targets' starting corpora: for every registry row a text
// it accepts, in inputs laid out as each target reads them. Usage:
// quillmark_fuzz_seeds DIRECTORY (a subdirectory per target is made).
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz_support.h"

namespace {

namespace fs = std::filesystem;

struct Seed {
    DWORD type;
    int addCheck;
    const char *text;
};

// One text per row, check flag as the text needs it.
constexpr Seed kSeeds[] = {
    {BAR_EAN8, 0, "96385074"},
    {BAR_EAN13, 0, "4006381333931"},
    {BAR_UPCA, 0, "036000291452"},
    {BAR_UPCE, 0, "01234565"},
    {BAR_ISBN, 0, "0-8044-2957-X"},
    {BAR_2OF5_INTERLEAVED, 1, "1234567"},
    {BAR_2OF5_INDUSTRIAL, 0, "12345"},
    {BAR_2OF5_MATRIX, 1, "98765"},
    {BAR_CODABAR, 0, "A40156B"},
    {BAR_PZN, 1, "PZN-123456"},
    {BAR_CODE39, 1, "CODE-39 $/+%"},
    {BAR_CODE93, 1, "CODE 93"},
    {BAR_CODE128, 0, "Code 128 \x01\x7f 0123456789"},
    {BAR_EAN128, 0, "0101234567890128"},
    {BAR_RM4SCC, 1, "SN34RD1A"},
    {BAR_POSTNET, 1, "12345"},
    {BAR_MSI, 1, "1234567"},
    {BAR_EAN13 | BAR_EAN5, 0, "4006381333931 54495"},
    {BAR_EAN13 | BAR_EAN2, 0, "4006381333931 12"},
    {BAR_UPCA | BAR_EAN5, 0, "036000291452 12345"},
    {BAR_UPCA | BAR_EAN2, 0, "036000291452+53"},
    {BAR_EAN8 | BAR_EAN5, 0, "96385074 12345"},
    {BAR_EAN8 | BAR_EAN2, 0, "96385074 99"},
    {BAR_UPCE | BAR_EAN5, 0, "01234565 12345"},
    {BAR_UPCE | BAR_EAN2, 0, "01234565 12"},
    {BAR_ISBN | BAR_EAN5, 0, "0-8044-2957-X 51299"},
    {BAR_EAN2, 0, "42"},
    {BAR_EAN5, 0, "52495"},
    {BAR_IDENTCODE, 1, "56310243031"},
    {BAR_LEITCODE, 1, "2134812300603"},
    {BAR_CODE39_EXT, 1, "Code 39 ext\t!"},
    {BAR_CODE93_EXT, 1, "Code 93 ext\x7f"},
    {BAR_CODE11, 1, "123-45"},
    {BAR_TELEPEN, 0, "Telepen-A ~"},
};

constexpr const char *kConversions[] = {
    "0-8044-2957-X", "080442957X",    "0804-42957X",   "080442957x",   "382660453",
    "9780804429573", "9790000000001", "4006381333931", "978080442957", "3-88229-192-3",
};

void Write(const fs::path &dir, const std::string &name, const std::string &bytes) {
    fs::create_directories(dir);
    std::ofstream(dir / name, std::ios::binary) << bytes;
}

template <class T>
void Put(qmfuzz::FuzzOutput &out, T value) {
    out(value);
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
        return 2;
    }
    const fs::path root = argv[1];
    int refused = 0;
    int row = 0;
    for (const Seed &seed : kSeeds) {
        const DWORD found = BarCodeType(seed.text, seed.type, seed.addCheck);
        if (found != seed.type) {
            std::fprintf(stderr, "seed %s is not accepted as %s\n", seed.text,
                         BarCodeName(seed.type) ? BarCodeName(seed.type) : "(no row)");
            ++refused;
        }
        const std::string name = std::to_string(row) + ".seed";
        const std::string text = seed.text;

        // Each orientation and text position turns up across the rows.
        qmfuzz::DrawFields fields = qmfuzz::SeedFields(seed.type, seed.addCheck);
        fields.params.nOrientation = 900 * (row % 4);
        fields.params.nTextPos = row % 4;
        fields.params.nAlign = row % 3;
        fields.params.bFillBackground = row % 2;
        qmfuzz::FuzzOutput draw;
        qmfuzz::VisitDrawFields(draw, fields);
        const bool upright = row % 2 == 0;
        for (const int32_t v : {0, 0, upright ? 3000 : 300, upright ? 300 : 3000}) Put(draw, v);
        Put(draw, uint32_t{0x18});
        Put(draw, uint8_t{0});
        for (const int32_t v : {12, 12, 12, 12}) Put(draw, v);
        Write(root / "bar_to_bardc", name, draw.bytes + text);

        qmfuzz::FuzzOutput type;
        Put(type, seed.type);
        Put(type, int32_t{seed.addCheck});
        Put(type, seed.type);
        Write(root / "code_type", name, type.bytes + text);

        qmfuzz::FuzzOutput file;
        Put(file, static_cast<uint8_t>(row % 2));
        Put(file, static_cast<uint8_t>(row % 5));
        Put(file, int32_t{8000});
        Put(file, int32_t{2000});
        Put(file, int32_t{row % 2 != 0 ? 300 : 1440});
        qmfuzz::DrawFields plain = qmfuzz::SeedFields(seed.type, seed.addCheck);
        qmfuzz::VisitDrawFields(file, plain);
        Write(root / "file_export", name, file.bytes + text);

        // Each format, to memory and to a file, at 300 per inch, the
        // options' defaults but the resolution; the face by the row.
        qmfuzz::FuzzOutput picture;
        Put(picture, static_cast<uint8_t>(1 + row % 3));
        Put(picture, static_cast<uint8_t>(row % 2));
        Put(picture, int16_t{300});
        Put(picture, int16_t{330});
        Put(picture, int16_t{2000});
        for (const int16_t v : {0, 0, -1, -1, 0}) Put(picture, v);
        Put(picture, uint32_t{0xFF000000u});
        Put(picture, uint32_t{row % 4 == 0 ? 0x00FFFFFFu : 0xFFFFFFFFu});
        Put(picture, static_cast<uint8_t>(row % 5 == 0));
        Put(picture, static_cast<uint8_t>(row));
        qmfuzz::DrawFields drawn = qmfuzz::SeedFields(seed.type, seed.addCheck);
        drawn.params.nOrientation = 900 * (row % 4);
        drawn.params.nTextPos = row % 4;
        qmfuzz::VisitDrawFields(picture, drawn);
        Write(root / "picture", name, picture.bytes + text);
        // The same as a PDF (the format byte's 4).
        std::string pdf = picture.bytes + text;
        pdf[0] = 4;
        Write(root / "picture", "pdf-" + name, pdf);
        // And as a BMP and a WMF (the same 4 beside PNG's 1 and SVG's 2).
        for (const char format : {5, 6}) {
            std::string windows = picture.bytes + text;
            windows[0] = format;
            Write(root / "picture", (format == 5 ? "bmp-" : "wmf-") + name, windows);
        }
        ++row;
    }
    int n = 0;
    for (const char *text : kConversions)
        Write(root / "isbn_ean", std::to_string(n++) + ".seed", text);
    n = 0;
    for (const char *text :
         {"(01)09501101530003(17)261231(10)ABC123", "[21]A(1)B[00]095011010000000018",
          "(3922)12345(7007)240101240131", "(01)09501101530004", "(17)261331", "(99999)1",
          "(8003)09501101530003SN-1(91)x"})
        Write(root / "gs1", std::to_string(n++) + ".seed", text);
    // QR Code: the choice byte (level, mask, ECI, GS1), the version byte
    // (below 200: the smallest) and the data.
    n = 0;
    for (const std::string &text : {std::string("\x1d\x00"
                                                "01234567",
                                                10),
                                    std::string("\xff\x05HELLO WORLD"),
                                    std::string("\x5e\x01Gr\xc3\xbc\xc3\x9f"
                                                "e"),
                                    std::string("\x7f\x01\x93\xfa\x96\x7b"
                                                "12"),
                                    std::string("\x9c\x01"
                                                "0109501101530003\x86"
                                                "10ABC"),
                                    std::string("\x00\xe8x", 3)})
        Write(root / "qrcode", std::to_string(n++) + ".seed", text);
    // Option words: the option's index (fuzz_words.cpp), the units (plain,
    // pixels, exact), the resolution, the reason buffer's size and the words.
    n = 0;
    const struct {
        uint8_t option, units;
        int16_t dpi;
        const char *words;
    } kWords[] = {{0, 0, 300, "svg"},
                  {1, 0, 300, "600"},
                  {2, 0, 300, "0.33mm"},
                  {2, 1, 203, "3px"},
                  {2, 2, 300, "2.5e-1in"},
                  {3, 0, 300, "0.004mm"},
                  {4, 1, 600, "50x20mm"},
                  {5, 2, 300, "8pt"},
                  {6, 0, 600, "0.05mm"},
                  {7, 0, 300, "10"},
                  {9, 0, 300, "cmyk(100, 0, 50.5, 20)"},
                  {9, 0, 300, "#0d47a180"},
                  {10, 0, 300, "rebeccapurple"},
                  {10, 0, 300, "none"},
                  {11, 0, 300, "off"},
                  {2, 0, 300, "1e400mm"}};
    for (const auto &w : kWords) {
        qmfuzz::FuzzOutput words;
        Put(words, w.option);
        Put(words, w.units);
        Put(words, w.dpi);
        Put(words, static_cast<uint8_t>(n % 2 == 0 ? 200 : 7));
        Write(root / "words", std::to_string(n++) + ".seed", words.bytes + w.words);
    }
    // Data Matrix (fuzz_datamatrix.cpp): flags (1 GS1, 2 rectangles, 4 a
    // size of the second byte, 8 the look-ahead test, 16 DMRE too), that byte,
    // the data.
    n = 0;
    const std::string kDataMatrix[] = {
        std::string("\x12\x00"
                    "Hello, world! 0123456789",
                    26),
        std::string("\x04\x0f"
                    "ABCDEFGHIJKLMNOPQRSTUVWXYZ*>",
                    30),
        std::string("\x00\x00"
                    "abcdefghijklmnopqrstuvwxyz",
                    28),
        std::string("\x08\x00"
                    "A:B;C<D=E?F:G;H<I=J?",
                    22),
        std::string("\x02\x00"
                    "\x80\x81\x00\xff\xfe\x01\xe9",
                    9),
        std::string("\x09\x00"
                    "0109506000134352"
                    "10ABC\x86"
                    "17261231",
                    32),
    };
    for (const std::string &seed : kDataMatrix) {
        Write(root / "datamatrix", std::to_string(n++) + ".seed", seed);
    }
    return refused == 0 ? 0 : 1;
}
