// Readers for the pictures the Windows back-ends write (Windows metafile
// records, placeable metafile files, one-bit bitmap files), a temporary
// directory, and the external programs that read the files too.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qmtest {

std::vector<uint8_t> ReadBytes(const std::string &path);
bool WriteBytes(const std::string &path, const std::vector<uint8_t> &bytes);
uint16_t Le16(const std::vector<uint8_t> &bytes, size_t offset);
uint32_t Le32(const std::vector<uint8_t> &bytes, size_t offset);

struct MetaRecord {
    uint32_t size = 0;  // in 16-bit words, header included
    uint16_t function = 0;
    std::vector<uint16_t> params;
    // The parameters as signed values, the way coordinates are stored.
    int16_t Param(size_t i) const { return static_cast<int16_t>(params.at(i)); }
};

// A Windows metafile as GetMetaFileBitsEx returns it: the 18-byte header
// and the records up to and including the end-of-file record.
struct Metafile {
    bool valid = false;  // header sane, every record within the data, EOF last
    uint16_t type = 0;
    uint16_t headerWords = 0;
    uint16_t version = 0;
    uint32_t sizeWords = 0;
    uint16_t objects = 0;
    uint32_t largestRecord = 0;
    std::vector<MetaRecord> records;

    std::vector<const MetaRecord *> Of(uint16_t function) const;
    std::vector<uint16_t> Functions() const;
};
Metafile ParseMetafile(const std::vector<uint8_t> &bytes, size_t offset = 0);

// A bitmap file with its headers, as a grey image with a white margin added
// around the picture (decoders want a quiet zone).
struct BitmapFile {
    bool valid = false;
    uint32_t fileSize = 0;
    uint32_t bitsOffset = 0;
    uint32_t infoSize = 0;
    int32_t width = 0;
    int32_t height = 0;
    uint16_t planes = 0;
    uint16_t bitCount = 0;
    uint32_t compression = 0;
    uint32_t imageSize = 0;
    int32_t xPelsPerMeter = 0;
    int32_t yPelsPerMeter = 0;
    uint32_t coloursUsed = 0;
    uint32_t coloursImportant = 0;
    uint32_t colour0 = 0;  // as stored: blue, green, red, 0
    uint32_t colour1 = 0;
    // The picture's pixels, 0 black and 255 white, row by row from the top,
    // inside a white margin: pixel (x, y) is at (x + margin, y + margin).
    int margin = 0;
    int imageWidth = 0;
    int imageHeight = 0;
    std::vector<uint8_t> pixels;

    bool Black(int x, int y) const {
        return pixels[static_cast<size_t>(y + margin) * static_cast<size_t>(imageWidth) +
                      static_cast<size_t>(x + margin)] == 0;
    }
};
BitmapFile ParseBitmap(const std::vector<uint8_t> &bytes, int margin = 0);

// An 8-bit binary PGM file (P5, maximum 255): its size and grey pixels, row
// by row from the top; width 0 when it is not one.
struct GreyFile {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};
GreyFile ParsePgm(const std::vector<uint8_t> &bytes);

// A fresh directory under QUILLMARK_TEST_OUT (or the system's), removed
// with its contents when the fixture goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
    const std::string &path() const { return path_; }
    std::string File(const std::string &name) const { return path_ + "/" + name; }
    std::vector<std::string> Entries() const;  // names, sorted

private:
    std::string path_;
};

// Runs a shell command; the exit status and what it wrote on stdout.
struct ToolRun {
    int status = -1;
    std::string output;
};
ToolRun RunTool(const std::string &command);

// A word of a shell command, in single quotes (the tests' paths hold none).
inline std::string ShellQuoted(const std::string &word) { return "'" + word + "'"; }

// The external readers found when the build was configured; empty when
// absent.
std::string IdentifyProgram();
std::string Wmf2SvgProgram();
std::string Wmf2GdProgram();
std::string ConvertProgram();  // ImageMagick's converter

}  // namespace qmtest
