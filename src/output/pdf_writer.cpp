// Portable Document Format: one page the picture's size, the bars as filled
// rectangles in one deflated content stream, the texts in the picture's
// face with that face's font file embedded, so that the page looks the same
// where the face is not installed. The face's bytes, advances and metrics
// come from the platform's GDI, as the raster formats' glyphs do.
#include <windows.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "output/face_context.h"
#include "output/writers.h"
#include "quillmark.h"

namespace qmoutput {

namespace {

constexpr PaintOperators kPdfPaint{"rg", "k"};

// The simple font's single-byte codes, Windows-1252 as WinAnsiEncoding.
constexpr unsigned kFirstChar = 32, kLastChar = 255;
// The face is measured at an em of this many device units, so that its
// advances and metrics are the font's in thousandths of the em, as PDF has
// them.
constexpr int kEm = 1000;

enum class FontProgram { TrueType, OpenType };

// What the page needs of its face.
struct Face {
    std::string name;  // the PostScript name its font file gives
    std::string file;  // the whole font file
    FontProgram program = FontProgram::TrueType;
    int widths[kLastChar - kFirstChar + 1] = {};
    int ascent = 0, descent = 0, widest = 0;

    double Advance(const std::string &text) const {
        double sum = 0;
        for (const char c : text) {
            const auto code = static_cast<unsigned char>(c);
            if (code >= kFirstChar) sum += widths[code - kFirstChar];
        }
        return sum;
    }
};

// The PostScript name of a font from its name table (name 6, Windows'
// Unicode record or the Macintosh Roman one), empty when it has none made
// only of the characters such a name may hold.
std::string PostScriptName(const std::string &table) {
    const auto word = [&](size_t at) {
        return at + 2 <= table.size()
                   ? static_cast<unsigned>(static_cast<unsigned char>(table[at])) << 8 |
                         static_cast<unsigned char>(table[at + 1])
                   : 0u;
    };
    const size_t count = word(2), strings = word(4);
    for (size_t i = 0; i < count; ++i) {
        const size_t record = 6 + 12 * i;
        if (record + 12 > table.size()) break;
        const unsigned platform = word(record), encoding = word(record + 2);
        const size_t length = word(record + 8), at = strings + word(record + 10);
        const bool unicode = platform == 3 && (encoding == 0 || encoding == 1);
        const bool roman = platform == 1 && encoding == 0;
        if (word(record + 6) != 6 || (!unicode && !roman) || at + length > table.size()) continue;
        std::string name;
        bool plain = length > 0;
        for (size_t k = 0; k < length && plain; k += unicode ? 2 : 1) {
            const unsigned c = unicode ? word(at + k) : static_cast<unsigned char>(table[at + k]);
            plain =
                c > 0x20 && c < 0x7F && std::strchr("[](){}<>/%", static_cast<int>(c)) == nullptr;
            name += static_cast<char>(c);
        }
        if (plain) return name;
    }
    return {};
}

// BAR_OK; BAR_ERR_FONT when another face than the picture's would draw its
// text; BAR_ERR_RESOURCE when no face draws it at all, its font file cannot
// be had, or it is neither TrueType nor OpenType (a collection, say), which
// a simple font cannot embed.
int LoadFace(const std::string &requested, Face &face) {
    const FaceContext context(requested, kEm);
    if (!context.Ready()) return BAR_ERR_RESOURCE;
    HDC dc = context.dc();
    if (const int drawn = DrawnInFace(dc, requested, FaceUse::Outlines); drawn != BAR_OK)
        return drawn;

    TEXTMETRICA metrics{};
    if (!GetTextMetricsA(dc, &metrics) || !GetCharWidth32A(dc, kFirstChar, kLastChar, face.widths))
        return BAR_ERR_RESOURCE;
    face.ascent = metrics.tmAscent;
    face.descent = metrics.tmDescent;
    face.widest = metrics.tmMaxCharWidth;

    // A face of a collection: Windows hands out its own tables with offsets
    // into the whole collection, which no simple font can embed.
    constexpr DWORD kCollection = 0x66637474;  // "ttcf" in memory order
    if (GetFontData(dc, kCollection, 0, nullptr, 0) != GDI_ERROR) return BAR_ERR_RESOURCE;
    const DWORD size = GetFontData(dc, 0, 0, nullptr, 0);
    if (size == GDI_ERROR || size < 4) return BAR_ERR_RESOURCE;
    face.file.resize(size);
    if (GetFontData(dc, 0, 0, face.file.data(), size) != size) return BAR_ERR_RESOURCE;
    // Named as the file it embeds names itself.
    constexpr DWORD kNames = 0x656D616E;  // "name" in memory order
    std::string names;
    const DWORD namesSize = GetFontData(dc, kNames, 0, nullptr, 0);
    if (namesSize != GDI_ERROR) {
        names.resize(namesSize);
        if (GetFontData(dc, kNames, 0, names.data(), namesSize) != namesSize)
            return BAR_ERR_RESOURCE;
    }
    face.name = PostScriptName(names);
    if (face.name.empty()) face.name = "Font";
    const std::string_view tag(face.file.data(), 4);
    if (tag == std::string_view("\0\1\0\0", 4) || tag == "true")
        face.program = FontProgram::TrueType;
    else if (tag == "OTTO")
        face.program = FontProgram::OpenType;
    else
        return BAR_ERR_RESOURCE;
    return BAR_OK;
}

// A name object: every byte outside the regular printable characters as
// #XX, spaces included, so that no face name ends the name or the object.
void AppendName(const std::string &name, std::string &out) {
    out += '/';
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x21 || byte > 0x7E || std::strchr("()<>[]{}/%#", c) != nullptr) {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "#%02X", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
}

// BAR_OK, or BAR_ERR_RESOURCE when the compressor fails.
int Deflate(const std::string &data, std::string &out) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    out.resize(size);
    if (compress(reinterpret_cast<Bytef *>(out.data()), &size,
                 reinterpret_cast<const Bytef *>(data.data()),
                 static_cast<uLong>(data.size())) != Z_OK)
        return BAR_ERR_RESOURCE;
    out.resize(size);
    return BAR_OK;
}

std::string Content(const Picture &picture, const Face *face) {
    const double points = 72.0 / picture.resolution;
    std::string out;
    // Device units with y growing downwards, as the picture has them.
    out += "q\n";
    AppendScale(picture, out);
    out += " 0 0 -";
    AppendScale(picture, out);
    out += " 0 ";
    AppendNumber(picture.height * points, out);
    out += " cm\n";
    if (picture.background.alpha != 0) {
        AppendPaint(picture, true, kPdfPaint, out);
        out += "0 0 " + std::to_string(picture.width) + ' ' + std::to_string(picture.height) +
               " re f\n";
    }
    AppendPaint(picture, false, kPdfPaint, out);
    for (const Rect &b : picture.bars) {
        out += std::to_string(b.left) + ' ' + std::to_string(b.top) + ' ' +
               std::to_string(b.right - b.left) + ' ' + std::to_string(b.bottom - b.top) + " re\n";
    }
    if (!picture.bars.empty()) out += "f\n";
    if (face != nullptr) {
        // Turned with the symbol (counter-clockwise on the page, so
        // clockwise in these downward units), then upright again (y
        // upwards); the baseline the face's ascent below the text's top or
        // its descent above the bottom, as the raster has it.
        const double angle = picture.orientation * 3.14159265358979323846 / 1800.0;
        const long c = std::lround(std::cos(angle)), s = std::lround(std::sin(angle));
        for (const Text &text : picture.texts) {
            const int em = EmOf(text, picture);
            out += "q 1 0 0 1 " + std::to_string(text.x) + ' ' + std::to_string(text.y) + " cm " +
                   std::to_string(c) + ' ' + std::to_string(-s) + ' ' + std::to_string(s) + ' ' +
                   std::to_string(c) + " 0 0 cm 1 0 0 -1 0 0 cm BT /F1 " + std::to_string(em) +
                   " Tf ";
            AppendNumber(-face->Advance(text.text) * em / kEm / 2, out);
            out += ' ';
            AppendNumber(text.onBaseline  ? 0.0
                         : text.anchorTop ? -static_cast<double>(face->ascent) * em / kEm
                                          : static_cast<double>(face->descent) * em / kEm,
                         out);
            out += " Td ";
            AppendString(text.text, out);
            out += " Tj ET Q\n";
        }
    }
    out += "Q\n";
    return out;
}

// The file's objects, numbered from 1 in the order they are added, and
// its cross-reference table.
class Document {
public:
    explicit Document(std::string &out) : out_(out) {}

    void Begin(const char *version) {
        out_ += "%PDF-";
        out_ += version;
        out_ += "\n%\xE2\xE3\xCF\xD3\n";
    }
    // Starts the next object, its dictionary or value to follow.
    void Object() {
        offsets_.push_back(out_.size());
        out_ += std::to_string(offsets_.size()) + " 0 obj\n";
    }
    void Stream(const std::string &dictionary, const std::string &bytes) {
        Object();
        out_ += "<< " + dictionary + " /Length " + std::to_string(bytes.size()) + " >>\nstream\n";
        out_ += bytes;
        out_ += "\nendstream\nendobj\n";
    }
    void End() {
        const size_t xref = out_.size();
        out_ += "xref\n0 " + std::to_string(offsets_.size() + 1) + "\n0000000000 65535 f \n";
        for (const size_t offset : offsets_) {
            char entry[24];
            std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
            out_ += entry;
        }
        out_ += "trailer\n<< /Size " + std::to_string(offsets_.size() + 1) +
                " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    }

private:
    std::string &out_;
    std::vector<size_t> offsets_;
};

}  // namespace

int WritePdf(const Picture &picture, std::string &out) {
    // Starts no font machinery for a picture without text.
    Face face;
    const bool texts = !picture.texts.empty();
    if (texts) {
        const int result = LoadFace(picture.face, face);
        if (result != BAR_OK) return result;
    }
    std::string content;
    if (Deflate(Content(picture, texts ? &face : nullptr), content) != BAR_OK)
        return BAR_ERR_RESOURCE;
    std::string program;
    if (texts && Deflate(face.file, program) != BAR_OK) return BAR_ERR_RESOURCE;

    const double points = 72.0 / picture.resolution;
    std::string bytes;
    Document pdf(bytes);
    // An OpenType font program needs PDF 1.6.
    pdf.Begin(texts && face.program == FontProgram::OpenType ? "1.6" : "1.4");
    pdf.Object();
    bytes += "<< /Type /Catalog /Pages 2 0 R >>\nendobj\n";
    pdf.Object();
    bytes += "<< /Type /Pages /Kids [3 0 R] /Count 1 >>\nendobj\n";
    pdf.Object();
    bytes += "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 ";
    AppendNumber(picture.width * points, bytes);
    bytes += ' ';
    AppendNumber(picture.height * points, bytes);
    bytes += "] /Resources << ";
    if (texts) bytes += "/Font << /F1 5 0 R >> ";
    bytes += ">> /Contents 4 0 R >>\nendobj\n";
    pdf.Stream("/Filter /FlateDecode", content);
    if (texts) {
        std::string name;
        AppendName(face.name, name);
        pdf.Object();
        // An OpenType font program with CFF outlines is a Type 1 font's.
        bytes += std::string("<< /Type /Font /Subtype ") +
                 (face.program == FontProgram::TrueType ? "/TrueType" : "/Type1") + " /BaseFont " +
                 name + " /FirstChar 32 /LastChar 255 /Widths [";
        for (unsigned c = kFirstChar; c <= kLastChar; ++c) {
            bytes += std::to_string(face.widths[c - kFirstChar]);
            bytes += c % 16 == 15 ? '\n' : ' ';
        }
        bytes += "] /Encoding /WinAnsiEncoding /FontDescriptor 6 0 R >>\nendobj\n";
        pdf.Object();
        // Nonsymbolic: the codes are WinAnsiEncoding's characters.
        bytes += "<< /Type /FontDescriptor /FontName " + name + " /Flags 32 /FontBBox [0 " +
                 std::to_string(-face.descent) + ' ' + std::to_string(face.widest) + ' ' +
                 std::to_string(face.ascent) + "] /ItalicAngle 0 /Ascent " +
                 std::to_string(face.ascent) + " /Descent " + std::to_string(-face.descent) +
                 " /CapHeight " + std::to_string(face.ascent) + " /StemV 80 " +
                 (face.program == FontProgram::TrueType ? "/FontFile2" : "/FontFile3") +
                 " 7 0 R >>\nendobj\n";
        if (face.program == FontProgram::TrueType)
            pdf.Stream("/Filter /FlateDecode /Length1 " + std::to_string(face.file.size()),
                       program);
        else
            pdf.Stream("/Subtype /OpenType /Filter /FlateDecode", program);
    }
    pdf.End();
    out += bytes;
    return BAR_OK;
}

}  // namespace qmoutput
