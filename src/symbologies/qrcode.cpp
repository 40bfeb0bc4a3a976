// QR Code: the request checked, the smallest version that holds the data
// at the level found (or the one asked for), and the symbol built.
#include "symbologies/qrcode.h"

#include <climits>
#include <string>

#include "symbologies/qrcode_internal.h"
#include "symbologies/qrcode_tables.h"

namespace qmqrcode {
namespace {

constexpr const char *kLevelNames = "LMQH";

int DataCodewordsOf(int version, Level level) {
    const int l = static_cast<int>(level);
    return kCodewords[version] - kBlocks[l][version] * kEcPerBlock[l][version];
}

std::string Refusal(const Request &request, int bits) {
    const char level = kLevelNames[static_cast<int>(request.level)];
    std::string why = bits == INT_MAX ? std::string("The text needs more data codewords than")
                                      : "The text needs " + std::to_string((bits + 7) / 8) +
                                            " data codewords, more than";
    if (request.version != 0) {
        why += " the " + std::to_string(DataCodewordsOf(request.version, request.level)) +
               " of a QR Code of version " + std::to_string(request.version);
    } else {
        why += " the " + std::to_string(DataCodewordsOf(kMostVersion, request.level)) +
               " of the largest QR Code, version 40,";
    }
    return why + " at error correction level " + level + ".";
}

}  // namespace

Matrix Encode(const Request &request) {
    Matrix out;
    if (request.version < 0 || request.version > kMostVersion) {
        out.why = "A QR Code's version is 1 to 40, or 0 for the smallest that holds the text.";
        return out;
    }
    if (request.mask < -1 || request.mask > 7) {
        out.why = "A QR Code's mask is 0 to 7, or -1 for the one of the least penalty.";
        return out;
    }
    if (static_cast<unsigned>(request.level) > static_cast<unsigned>(Level::kH)) {
        out.why = "A QR Code's error correction level is L, M, Q or H.";
        return out;
    }
    if (request.eci < 0 || request.eci > 999999) {
        out.why = "An ECI designator is 0 to 999999.";
        return out;
    }
    if (request.gs1 && request.eci != 0) {
        out.why = "GS1 data in a QR Code takes no ECI.";
        return out;
    }

    const int first = request.version != 0 ? request.version : 1;
    const int last = request.version != 0 ? request.version : kMostVersion;
    int group = -1;
    int bits = INT_MAX;
    std::vector<Segment> segments;
    int fewest = INT_MAX;
    for (int version = first; version <= last; ++version) {
        if (VersionGroup(version) != group) {
            group = VersionGroup(version);
            segments = Segmentation(request, group, &bits);
            fewest = std::min(fewest, bits);
        }
        const int capacity = DataCodewordsOf(version, request.level);
        if (bits > capacity * 8) continue;
        const std::vector<uint8_t> data = DataCodewords(request, segments, version, capacity);
        out = Place(Interleave(data, version, request.level), version, request.level, request.mask);
        return out;
    }
    out.why = Refusal(request, fewest);
    return out;
}

}  // namespace qmqrcode
