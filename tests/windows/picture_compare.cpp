#include "picture_compare.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace qmref {
namespace {

constexpr uint16_t kCreateFontIndirect = 0x02FB;

uint16_t Word16(const uint8_t *p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t Word32(const uint8_t *p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

std::string Hex(const std::vector<uint8_t> &bytes) {
    std::string out;
    char two[4];
    for (uint8_t b : bytes) {
        std::snprintf(two, sizeof two, "%02X", b);
        out += two;
    }
    return out;
}

// What of a LOGFONT16 record is compared: height, escapement, weight and
// the face name up to its terminating zero.
std::string FontKey(const std::vector<uint8_t> &params) {
    if (params.size() < 18) return "short font record " + Hex(params);
    std::string face;
    for (size_t i = 18; i < params.size() && params[i] != 0; ++i)
        face += static_cast<char>(params[i]);
    return "height " + std::to_string(static_cast<int16_t>(Word16(&params[0]))) + " escapement " +
           std::to_string(static_cast<int16_t>(Word16(&params[4]))) + " weight " +
           std::to_string(static_cast<int16_t>(Word16(&params[8]))) + " face \"" + face + "\"";
}

}  // namespace

const char *RecordName(uint16_t function) {
    switch (function) {
        case 0x0000: return "META_EOF";
        case 0x0103: return "META_SETMAPMODE";
        case 0x020C: return "META_SETWINDOWEXT";
        case 0x020B: return "META_SETWINDOWORG";
        case 0x0102: return "META_SETBKMODE";
        case 0x0209: return "META_SETTEXTCOLOR";
        case 0x02FA: return "META_CREATEPENINDIRECT";
        case 0x02FC: return "META_CREATEBRUSHINDIRECT";
        case 0x02FB: return "META_CREATEFONTINDIRECT";
        case 0x012D: return "META_SELECTOBJECT";
        case 0x01F0: return "META_DELETEOBJECT";
        case 0x012E: return "META_SETTEXTALIGN";
        case 0x041B: return "META_RECTANGLE";
        case 0x0A32: return "META_EXTTEXTOUT";
        case 0x0521: return "META_TEXTOUT";
        default: return "record";
    }
}

bool ReadFile(const std::string &path, std::string *contents) {
    std::FILE *file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    char chunk[8192];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) contents->append(chunk, n);
    std::fclose(file);
    return true;
}

Metafile ReadMetafile(const std::string &bytes) {
    Metafile mf;
    const auto *data = reinterpret_cast<const uint8_t *>(bytes.data());
    const size_t size = bytes.size();
    if (size < 40 || Word32(data) != 0x9AC6CDD7u) {
        mf.error = "not a placeable metafile";
        return mf;
    }
    mf.placeable.assign(data, data + 22);
    const uint8_t *h = data + 22;
    mf.type = Word16(h);
    mf.headerSize = Word16(h + 2);
    mf.version = Word16(h + 4);
    mf.sizeWords = Word32(h + 6);
    mf.objects = Word16(h + 10);
    mf.maxRecord = Word32(h + 12);
    mf.parameters = Word16(h + 16);
    size_t at = 22 + 18;
    while (at + 6 <= size) {
        const uint32_t words = Word32(data + at);
        if (words < 3 || at + static_cast<size_t>(words) * 2 > size) {
            mf.error = "record at byte " + std::to_string(at) + " runs past the end";
            return mf;
        }
        MetaRecord record;
        record.function = Word16(data + at + 4);
        record.params.assign(data + at + 6, data + at + words * 2);
        mf.records.push_back(record);
        at += static_cast<size_t>(words) * 2;
        if (record.function == 0) break;
    }
    if (mf.records.empty() || mf.records.back().function != 0) mf.error = "no META_EOF";
    return mf;
}

std::string CompareMetafiles(const Metafile &ours, const Metafile &gdi) {
    if (!ours.error.empty()) return "ours: " + ours.error;
    if (!gdi.error.empty()) return "GDI: " + gdi.error;
    if (ours.placeable != gdi.placeable)
        return "placeable header: ours " + Hex(ours.placeable) + ", GDI " + Hex(gdi.placeable);
    const size_t count = std::min(ours.records.size(), gdi.records.size());
    bool fontSizesDiffer = false;
    for (size_t i = 0; i < count; ++i) {
        const MetaRecord &a = ours.records[i];
        const MetaRecord &b = gdi.records[i];
        const std::string where = "record " + std::to_string(i) + ": ";
        if (a.function != b.function)
            return where + "ours " + RecordName(a.function) + ", GDI " + RecordName(b.function);
        if (a.function == kCreateFontIndirect) {
            if (FontKey(a.params) != FontKey(b.params))
                return where + "font: ours " + FontKey(a.params) + ", GDI " + FontKey(b.params);
            fontSizesDiffer = fontSizesDiffer || a.params.size() != b.params.size();
            continue;
        }
        if (a.params != b.params)
            return where + RecordName(a.function) + ": ours " + Hex(a.params) + ", GDI " +
                   Hex(b.params);
    }
    if (ours.records.size() != gdi.records.size())
        return std::to_string(ours.records.size()) + " records in ours, " +
               std::to_string(gdi.records.size()) + " in GDI's";
    if (ours.type != gdi.type || ours.headerSize != gdi.headerSize || ours.version != gdi.version ||
        ours.objects != gdi.objects || ours.parameters != gdi.parameters)
        return "metafile header: ours type " + std::to_string(ours.type) + " version " +
               std::to_string(ours.version) + " objects " + std::to_string(ours.objects) +
               ", GDI type " + std::to_string(gdi.type) + " version " +
               std::to_string(gdi.version) + " objects " + std::to_string(gdi.objects);
    // The file size and the largest record follow from the font records'
    // lengths, which may differ in what is not compared.
    if (!fontSizesDiffer && (ours.sizeWords != gdi.sizeWords || ours.maxRecord != gdi.maxRecord))
        return "metafile header: ours size " + std::to_string(ours.sizeWords) + " largest " +
               std::to_string(ours.maxRecord) + ", GDI size " + std::to_string(gdi.sizeWords) +
               " largest " + std::to_string(gdi.maxRecord);
    return "";
}

std::string CompareBitmaps(const std::string &ours, const std::string &gdi) {
    if (ours.size() < 62 || gdi.size() < 62) return "a bitmap file shorter than its headers";
    const auto *a = reinterpret_cast<const uint8_t *>(ours.data());
    const auto *b = reinterpret_cast<const uint8_t *>(gdi.data());
    for (size_t i = 0; i < 62; ++i)
        if (a[i] != b[i])
            return "header byte " + std::to_string(i) + ": ours " + std::to_string(a[i]) +
                   ", GDI " + std::to_string(b[i]);
    const auto width = static_cast<int32_t>(Word32(a + 18));
    const auto height = static_cast<int32_t>(Word32(a + 22));
    if (width <= 0 || height <= 0) return "not a bottom-up bitmap";
    const size_t stride = (static_cast<size_t>(width) + 31) / 32 * 4;
    if (ours.size() != 62 + stride * height || gdi.size() != ours.size())
        return "file sizes: ours " + std::to_string(ours.size()) + ", GDI " +
               std::to_string(gdi.size());
    for (int32_t row = 0; row < height; ++row) {
        const uint8_t *rowA = a + 62 + stride * static_cast<size_t>(row);
        const uint8_t *rowB = b + 62 + stride * static_cast<size_t>(row);
        for (int32_t x = 0; x < width; ++x) {
            const int bitA = rowA[x / 8] >> (7 - x % 8) & 1;
            const int bitB = rowB[x / 8] >> (7 - x % 8) & 1;
            if (bitA != bitB)
                return "pixel (" + std::to_string(x) + ", " + std::to_string(height - 1 - row) +
                       "): ours " + (bitA != 0 ? "white" : "black") + ", GDI " +
                       (bitB != 0 ? "white" : "black");
        }
    }
    return "";
}

}  // namespace qmref
