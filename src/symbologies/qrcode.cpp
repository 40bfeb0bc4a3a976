// QR Code: the request checked, the smallest version that holds the data
// at the level found (or the one asked for), and the symbol built.
#include "symbologies/qrcode.h"

#include <algorithm>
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
    std::string why = bits == INT_MAX ? std::string("the text needs more data codewords than")
                                      : "the text needs " + std::to_string((bits + 7) / 8) +
                                            " data codewords, more than";
    if (request.version != 0) {
        why += " the " + std::to_string(DataCodewordsOf(request.version, request.level)) +
               " of a QR Code of version " + std::to_string(request.version);
    } else {
        why += " the " + std::to_string(DataCodewordsOf(kMostVersion, request.level)) +
               " of the largest QR Code, version 40,";
    }
    return why + " at error correction level " + level;
}

// The request's refusal, or empty.
std::string Refused(const Request &request) {
    if (request.version < 0 || request.version > kMostVersion)
        return "a QR Code's version is 1 to 40, or 0 for the smallest that holds the text";
    if (request.mask < -1 || request.mask > 7)
        return "a QR Code's mask is 0 to 7, or -1 for the one of the least penalty";
    if (static_cast<unsigned>(request.level) > static_cast<unsigned>(Level::kH))
        return "a QR Code's error correction level is L, M, Q or H";
    if (request.eci < 0 || request.eci > 999999) return "an ECI designator is 0 to 999999";
    if (request.gs1 && request.eci != 0) return "GS1 data in a QR Code takes no ECI";
    return {};
}

// The smallest version from the one asked for (or 1) that holds the
// data, and its segments; 0 with the refusal when none does.
int ChooseVersion(const Request &request, std::vector<Segment> &segments, std::string &why) {
    why = Refused(request);
    if (!why.empty()) return 0;
    const int first = request.version != 0 ? request.version : 1;
    const int last = request.version != 0 ? request.version : kMostVersion;
    int group = -1;
    int bits = INT_MAX;
    int fewest = INT_MAX;
    for (int version = first; version <= last; ++version) {
        if (VersionGroup(version) != group) {
            group = VersionGroup(version);
            segments = Segmentation(request, group, &bits);
            fewest = std::min(fewest, bits);
        }
        if (bits <= DataCodewordsOf(version, request.level) * 8) return version;
    }
    why = Refusal(request, fewest);
    return 0;
}

}  // namespace

std::string WhyNot(const Request &request) {
    std::vector<Segment> segments;
    std::string why;
    ChooseVersion(request, segments, why);
    return why;
}

Matrix Encode(const Request &request) {
    Matrix out;
    std::vector<Segment> segments;
    const int version = ChooseVersion(request, segments, out.why);
    if (version == 0) return out;
    const int capacity = DataCodewordsOf(version, request.level);
    const std::vector<uint8_t> data = DataCodewords(request, segments, version, capacity);
    out = Place(Interleave(data, version, request.level), version, request.level, request.mask);
    return out;
}

}  // namespace qmqrcode
