// Reads the placeable metafiles and monochrome bitmaps that BarToWmf and
// BarToBmp write, and compares two of them: the one our Linux platform layer
// recorded and the one real GDI recorded for the same calls.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qmref {

struct MetaRecord {
    uint16_t function = 0;
    std::vector<uint8_t> params;  // the record's words after its size and function
};

struct Metafile {
    std::string error;               // empty when the file was read
    std::vector<uint8_t> placeable;  // the 22-byte header
    uint16_t type = 0, headerSize = 0, version = 0, objects = 0, parameters = 0;
    uint32_t sizeWords = 0, maxRecord = 0;
    std::vector<MetaRecord> records;  // META_EOF included
};

Metafile ReadMetafile(const std::string &bytes);

// The first difference between two metafiles, or an empty string: the same
// headers, the same records in the same order with the same parameters;
// font records compare only their height, escapement, weight and face name.
std::string CompareMetafiles(const Metafile &ours, const Metafile &gdi);

// The first difference between two bitmap files: the 62 header and colour
// bytes, then the pixel rows (given as picture rows from the top).
std::string CompareBitmaps(const std::string &ours, const std::string &gdi);

const char *RecordName(uint16_t function);

bool ReadFile(const std::string &path, std::string *contents);

}  // namespace qmref
