// ZXing reading a PNG file for the program's tests, one reading a line as
// FORMAT:TEXT. "GS1" reads Code 128 as GS1 data: the format "GS1" when ZXing
// takes it for an element string, the text after ZXing's symbology
// identifier (]C1), each later FNC1 as the group separator 0x1D. Any other
// name is ZXing's own format ("EAN-13", "Code128", ...).
//   quillmark_zxing_read FORMAT FILE.png
#include <cstdio>
#include <string>

#include "oracles/decoders.h"
#include "oracles/zxing_reader.h"
#include "support/picture_files.h"
#include "support/png_file.h"

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: quillmark_zxing_read FORMAT FILE.png\n");
        return 2;
    }
    const std::string format = argv[1];
    const qmtest::PngFile png = qmtest::ParsePng(qmtest::ReadBytes(argv[2]));
    if (!png.valid) {
        std::fprintf(stderr, "quillmark_zxing_read: %s: %s\n", argv[2], png.error.c_str());
        return 2;
    }
    const qmtest::Image image = png.Grey();
    const auto readings =
        format == "GS1" ? qmtest::DecodeZXingGs1(image) : qmtest::DecodeZXing(image, format);
    for (const qmtest::Decoded &d : readings)
        std::printf("%s:%s\n", d.format.c_str(), d.text.c_str());
    return 0;
}
