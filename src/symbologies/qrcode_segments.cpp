// QR Code's data in modes: the segmentation of the fewest bits, and the
// bit stream of its segments, padded to the version's data codewords.
#include <algorithm>
#include <array>
#include <climits>

#include "symbologies/qrcode_internal.h"
#include "symbologies/qrcode_tables.h"

namespace qmqrcode {
namespace {

constexpr int kModes = 4;

constexpr std::array<int8_t, 256> kAlphanumericValue = [] {
    std::array<int8_t, 256> table{};
    table.fill(-1);
    for (int i = 0; kAlphanumeric[i] != 0; ++i) {
        table[static_cast<unsigned char>(kAlphanumeric[i])] = static_cast<int8_t>(i);
    }
    return table;
}();

// A Shift JIS double-byte character of the Kanji mode's ranges,
// 0x8140-0x9FFC and 0xE040-0xEBBF (ISO/IEC 18004, 7.4.6).
bool IsKanji(std::string_view data, size_t at) {
    if (at + 1 >= data.size()) return false;
    const unsigned c = (unsigned(static_cast<unsigned char>(data[at])) << 8) |
                       static_cast<unsigned char>(data[at + 1]);
    const unsigned low = c & 0xFFu;
    if (low < 0x40 || low == 0x7F || low > 0xFC) return false;
    return (c >= 0x8140 && c <= 0x9FFC) || (c >= 0xE040 && c <= 0xEBBF);
}

// Costs in sixths of a bit, so that a numeric digit (10 bits for three)
// and an alphanumeric character (11 bits for two) are whole; a segment's
// bits are its sixths rounded up.
constexpr int kSixths = 6;
constexpr std::array<int, kModes> kCharacterCost{20, 33, 48, 78};

int RoundUp(int sixths) { return (sixths + kSixths - 1) / kSixths * kSixths; }

// The cost of byte `at` of the text in each mode (INT_MAX where it cannot
// be), and how many bytes that character takes. FNC1 is '%' in the
// alphanumeric mode, a literal '%' there doubled, and GS in the byte mode.
struct Step {
    std::array<int, kModes> cost;
    std::array<int, kModes> bytes;
};

Step StepAt(const Request &request, size_t at) {
    Step step{{INT_MAX, INT_MAX, INT_MAX, INT_MAX}, {1, 1, 1, 2}};
    const unsigned char c = static_cast<unsigned char>(request.data[at]);
    const bool fnc1 = request.gs1 && c == kFnc1;
    if (c >= '0' && c <= '9') step.cost[0] = kCharacterCost[0];
    // FNC1 as '%' before another FNC1 or a '%' (doubled) would read as the
    // doubled '%' of a literal one: such an FNC1 goes in the byte mode.
    const unsigned char next =
        at + 1 < request.data.size() ? static_cast<unsigned char>(request.data[at + 1]) : 0;
    const bool ambiguous = fnc1 && (next == kFnc1 || next == '%');
    if ((fnc1 && !ambiguous) || (!fnc1 && kAlphanumericValue[c] >= 0)) {
        step.cost[1] = kCharacterCost[1] * (request.gs1 && c == '%' ? 2 : 1);
    }
    step.cost[2] = kCharacterCost[2];
    if (request.eci == kEciShiftJis && IsKanji(request.data, at)) step.cost[3] = kCharacterCost[3];
    return step;
}

class BitStream {
public:
    void Put(unsigned value, int count) {
        for (int i = count - 1; i >= 0; --i) {
            if (bits_ % 8 == 0) bytes_.push_back(0);
            if ((value >> i) & 1u) bytes_.back() |= static_cast<uint8_t>(0x80u >> (bits_ % 8));
            ++bits_;
        }
    }
    int Bits() const { return bits_; }
    std::vector<uint8_t> &Bytes() { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
    int bits_ = 0;
};

int EciBits(int eci) { return eci == 0 ? 0 : 4 + (eci < 128 ? 8 : eci < 16384 ? 16 : 24); }

// The count a segment's header gives: characters, or Kanji pairs.
int CharacterCount(const Request &request, const Segment &s) {
    if (s.mode == Mode::kKanji) return (s.end - s.begin) / 2;
    if (s.mode != Mode::kAlphanumeric || !request.gs1) return s.end - s.begin;
    int count = 0;
    for (int i = s.begin; i < s.end; ++i) count += request.data[i] == '%' ? 2 : 1;
    return count;
}

}  // namespace

std::vector<Segment> Segmentation(const Request &request, int group, int *bits) {
    const size_t n = request.data.size();
    std::array<int, kModes> head{};
    for (int m = 0; m < kModes; ++m) head[m] = (4 + kCountBits[m][group]) * kSixths;

    // cost[i][m]: the fewest sixths for the first i bytes with the last
    // character in mode m; from[i][m]: the mode of the character before.
    std::vector<std::array<int, kModes>> cost(n + 1);
    std::vector<std::array<int8_t, kModes>> from(n + 1);
    for (auto &row : cost) row.fill(INT_MAX);
    cost[0].fill(0);
    for (size_t i = 0; i < n; ++i) {
        const Step step = StepAt(request, i);
        for (int m = 0; m < kModes; ++m) {
            if (step.cost[m] == INT_MAX) continue;
            const size_t next = i + static_cast<size_t>(step.bytes[m]);
            for (int prev = 0; prev < kModes; ++prev) {
                if (cost[i][prev] == INT_MAX) continue;
                // At the start every mode opens a segment.
                const int base =
                    i > 0 && prev == m ? cost[i][prev] : RoundUp(cost[i][prev]) + head[m];
                const int total = base + step.cost[m];
                if (total < cost[next][m]) {
                    cost[next][m] = total;
                    from[next][m] = static_cast<int8_t>(i == 0 ? -1 : prev);
                }
            }
        }
    }

    int best = 0;
    for (int m = 1; m < kModes; ++m) {
        if (cost[n][m] < cost[n][best]) best = m;
    }
    std::vector<Segment> segments;
    if (n == 0) {
        *bits = EciBits(request.eci) + (request.gs1 ? 4 : 0);
        return segments;
    }
    // Back from the end, a character at a time.
    size_t end = n;
    int mode = best;
    while (end > 0) {
        const size_t width = mode == static_cast<int>(Mode::kKanji) ? 2 : 1;
        const size_t begin = end - width;
        const int prev = from[end][mode];
        if (segments.empty() || static_cast<int>(segments.back().mode) != mode ||
            segments.back().begin != static_cast<int>(end)) {
            segments.push_back({static_cast<Mode>(mode), int(begin), int(end)});
        } else {
            segments.back().begin = static_cast<int>(begin);
        }
        end = begin;
        if (prev < 0) break;
        mode = prev;
    }
    std::vector<Segment> ordered(segments.rbegin(), segments.rend());
    *bits = RoundUp(cost[n][best]) / kSixths + EciBits(request.eci) + (request.gs1 ? 4 : 0);
    // A segment longer than its count field holds is not a symbol of the group.
    for (const Segment &s : ordered) {
        const int index = static_cast<int>(s.mode);
        if (CharacterCount(request, s) >= (1 << kCountBits[index][group])) *bits = INT_MAX;
    }
    return ordered;
}

std::vector<uint8_t> DataCodewords(const Request &request, const std::vector<Segment> &segments,
                                   int version, int dataCodewords) {
    const int group = VersionGroup(version);
    BitStream out;
    if (request.eci != 0) {
        out.Put(kEciIndicator, 4);
        if (request.eci < 128) {
            out.Put(unsigned(request.eci), 8);
        } else if (request.eci < 16384) {
            out.Put(0x8000u | unsigned(request.eci), 16);
        } else {
            out.Put(0xC00000u | unsigned(request.eci), 24);
        }
    }
    if (request.gs1) out.Put(kFnc1FirstIndicator, 4);
    const std::string_view data = request.data;
    for (const Segment &s : segments) {
        const int mode = static_cast<int>(s.mode);
        out.Put(kModeIndicator[mode], 4);
        out.Put(unsigned(CharacterCount(request, s)), kCountBits[mode][group]);
        switch (s.mode) {
            case Mode::kNumeric:
                for (int i = s.begin; i < s.end; i += 3) {
                    const int digits = std::min(3, s.end - i);
                    unsigned value = 0;
                    for (int k = 0; k < digits; ++k)
                        value = value * 10 + unsigned(data[i + k] - '0');
                    out.Put(value, digits * 3 + 1);
                }
                break;
            case Mode::kAlphanumeric: {
                // GS1's FNC1 is '%' and its '%' two of them.
                std::vector<unsigned> values;
                for (int i = s.begin; i < s.end; ++i) {
                    const unsigned char c = static_cast<unsigned char>(data[i]);
                    const bool fnc1 = request.gs1 && c == kFnc1;
                    const unsigned value =
                        unsigned(kAlphanumericValue[fnc1 ? static_cast<unsigned char>('%') : c]);
                    values.push_back(value);
                    if (request.gs1 && c == '%') values.push_back(value);
                }
                for (size_t i = 0; i < values.size(); i += 2) {
                    if (i + 1 < values.size()) {
                        out.Put(values[i] * 45 + values[i + 1], 11);
                    } else {
                        out.Put(values[i], 6);
                    }
                }
                break;
            }
            case Mode::kByte:
                for (int i = s.begin; i < s.end; ++i) {
                    const unsigned char c = static_cast<unsigned char>(data[i]);
                    out.Put(request.gs1 && c == kFnc1 ? 0x1Du : c, 8);
                }
                break;
            case Mode::kKanji:
                for (int i = s.begin; i < s.end; i += 2) {
                    unsigned c = (unsigned(static_cast<unsigned char>(data[i])) << 8) |
                                 static_cast<unsigned char>(data[i + 1]);
                    c -= c <= 0x9FFC ? 0x8140u : 0xC140u;
                    out.Put((c >> 8) * 0xC0u + (c & 0xFFu), 13);
                }
                break;
        }
    }
    const int capacity = dataCodewords * 8;
    out.Put(0, std::min(4, capacity - out.Bits()));
    if (out.Bits() % 8 != 0) out.Put(0, 8 - out.Bits() % 8);
    std::vector<uint8_t> &bytes = out.Bytes();
    for (bool first = true; static_cast<int>(bytes.size()) < dataCodewords; first = !first) {
        bytes.push_back(first ? 0xEC : 0x11);
    }
    return bytes;
}

}  // namespace qmqrcode
