// QR Code's matrix: the function patterns, the codewords placed in their
// two-module columns, the eight data masks scored by the four penalty
// rules, and the format and version information.
#include <array>
#include <climits>
#include <cstdlib>

#include "symbologies/qrcode_internal.h"
#include "symbologies/qrcode_tables.h"

namespace qmqrcode {
namespace {

// A working grid: the modules and which of them belong to function
// patterns or format and version information.
struct Grid {
    int size;
    std::vector<uint8_t> dark, function;

    explicit Grid(int n) : size(n), dark(size_t(n) * size_t(n)), function(size_t(n) * size_t(n)) {}
    void Set(int row, int column, bool value) {
        const size_t at = size_t(row) * size_t(size) + size_t(column);
        dark[at] = value ? 1 : 0;
        function[at] = 1;
    }
};

void Finder(Grid &g, int row, int column) {
    // The 7x7 pattern and its light separator, clipped to the symbol.
    for (int dr = -1; dr <= 7; ++dr) {
        for (int dc = -1; dc <= 7; ++dc) {
            const int r = row + dr, c = column + dc;
            if (r < 0 || c < 0 || r >= g.size || c >= g.size) continue;
            const int ring = std::max(std::abs(dr - 3), std::abs(dc - 3));
            g.Set(r, c, ring != 2 && ring != 4);
        }
    }
}

void Alignment(Grid &g, int row, int column) {
    for (int dr = -2; dr <= 2; ++dr) {
        for (int dc = -2; dc <= 2; ++dc) {
            g.Set(row + dr, column + dc, std::max(std::abs(dr), std::abs(dc)) != 1);
        }
    }
}

void FunctionPatterns(Grid &g, int version) {
    const int n = g.size;
    for (int i = 0; i < n; ++i) {
        g.Set(6, i, i % 2 == 0);
        g.Set(i, 6, i % 2 == 0);
    }
    Finder(g, 0, 0);
    Finder(g, 0, n - 7);
    Finder(g, n - 7, 0);
    const AlignmentCentres &centres = kAlignment[version];
    for (int i = 0; i < centres.count; ++i) {
        for (int j = 0; j < centres.count; ++j) {
            // Not over the finder patterns.
            if ((i == 0 && j == 0) || (i == 0 && j == centres.count - 1) ||
                (i == centres.count - 1 && j == 0)) {
                continue;
            }
            Alignment(g, centres.at[i], centres.at[j]);
        }
    }
    // Reserved for the format information, filled once the mask is known.
    for (int i = 0; i < 9; ++i) {
        g.Set(8, i, false);
        g.Set(i, 8, false);
    }
    for (int i = 0; i < 8; ++i) {
        g.Set(8, n - 1 - i, false);
        g.Set(n - 1 - i, 8, false);
    }
    g.Set(6, 8, true);  // the timing pattern's, over the reserved column
    g.Set(8, 6, true);
    if (version >= 7) {
        const uint32_t bits = VersionBits(version);
        for (int i = 0; i < 18; ++i) {
            const bool bit = (bits >> i) & 1u;
            g.Set(i / 3, n - 11 + i % 3, bit);
            g.Set(n - 11 + i % 3, i / 3, bit);
        }
    }
}

// The 15 format bits, bit 14 first: around the upper left finder, and
// split between the other two with the dark module beside them.
void FormatInformation(Grid &g, int level, int mask) {
    const int n = g.size;
    const unsigned bits = FormatBits(level, mask);
    auto bit = [bits](int i) { return ((bits >> i) & 1u) != 0; };
    for (int i = 0; i <= 5; ++i) g.Set(i, 8, bit(i));
    g.Set(7, 8, bit(6));
    g.Set(8, 8, bit(7));
    g.Set(8, 7, bit(8));
    for (int i = 9; i < 15; ++i) g.Set(8, 14 - i, bit(i));
    for (int i = 0; i < 8; ++i) g.Set(8, n - 1 - i, bit(i));
    for (int i = 8; i < 15; ++i) g.Set(n - 15 + i, 8, bit(i));
    g.Set(n - 8, 8, true);  // the dark module
}

// From the lower right, up and down two-module columns right to left,
// stepping over the vertical timing pattern; remainder bits stay light.
void PlaceCodewords(Grid &g, const std::vector<uint8_t> &codewords) {
    const int n = g.size;
    const size_t total = codewords.size() * 8;
    size_t i = 0;
    for (int right = n - 1; right >= 1; right -= 2) {
        if (right == 6) right = 5;
        const bool upward = ((right + 1) & 2) == 0;
        for (int step = 0; step < n; ++step) {
            const int row = upward ? n - 1 - step : step;
            for (int k = 0; k < 2; ++k) {
                const int column = right - k;
                const size_t at = size_t(row) * size_t(n) + size_t(column);
                if (g.function[at]) continue;
                if (i < total) g.dark[at] = (codewords[i >> 3] >> (7 - (i & 7))) & 1u;
                ++i;
            }
        }
    }
}

// ISO/IEC 18004, table 10: the data mask conditions, i the row and j the
// column.
constexpr bool MaskAt(int mask, int i, int j) {
    switch (mask) {
        case 0: return (i + j) % 2 == 0;
        case 1: return i % 2 == 0;
        case 2: return j % 3 == 0;
        case 3: return (i + j) % 3 == 0;
        case 4: return (i / 2 + j / 3) % 2 == 0;
        case 5: return (i * j) % 2 + (i * j) % 3 == 0;
        case 6: return ((i * j) % 2 + (i * j) % 3) % 2 == 0;
        default: return ((i + j) % 2 + (i * j) % 3) % 2 == 0;
    }
}

void ApplyMask(Grid &g, int mask) {
    for (int i = 0; i < g.size; ++i) {
        for (int j = 0; j < g.size; ++j) {
            const size_t at = size_t(i) * size_t(g.size) + size_t(j);
            if (!g.function[at] && MaskAt(mask, i, j)) g.dark[at] ^= 1u;
        }
    }
}

// ISO/IEC 18004, 7.8.3: the weights of the penalty rules.
constexpr int kN1 = 3, kN2 = 3, kN3 = 40, kN4 = 10;

// Rules 1 and 3 along the rows of a size x size field: runs of five or
// more of a colour, and each 1:1:3:1:1 pattern with four light modules
// before or after it, the area beyond the symbol counted as light (one
// penalty for a pattern, light on both sides or one). The last 15 modules
// are kept as bits, the newest lowest. Without branches on the modules,
// which a data area makes unforeseeable.
int RowPenalty(const uint8_t *m, int size) {
    constexpr unsigned kLightThenPattern = 0b00001011101;  // ends at the pattern
    constexpr unsigned kPatternThenLight = 0b10111010000;
    int score = 0;
    for (int i = 0; i < size; ++i) {
        const uint8_t *row = m + size_t(i) * size_t(size);
        unsigned window = row[0];
        int run = 1;
        int patterns = 0;
        // Light both sides counts once: as light before it.
        const auto finderLike = [&window] {
            const unsigned last = window & 0x7FFu;
            return int((last == kLightThenPattern) |
                       ((last == kPatternThenLight) & ((window >> 11) != 0)));
        };
        for (int k = 1; k < size; ++k) {
            const unsigned v = row[k];
            window = ((window << 1) | v) & 0x7FFFu;
            // A run scores 3 at its fifth module and 1 at each after.
            run = v == row[k - 1] ? run + 1 : 1;
            score += (run == 5) * kN1 + (run > 5);
            patterns += finderLike();
        }
        // The light beyond the line.
        for (int k = 0; k < 4; ++k) {
            window = (window << 1) & 0x7FFFu;
            patterns += finderLike();
        }
        score += kN3 * patterns;
    }
    return score;
}

}  // namespace

int Penalty(const uint8_t *m, int size) {
    const size_t n = size_t(size);
    std::vector<uint8_t> columns(n * n);  // the field turned, its rows as columns
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = 0; j < n; ++j) columns[j * n + i] = m[i * n + j];
    }
    int score = RowPenalty(m, size) + RowPenalty(columns.data(), size);
    int dark = 0;
    for (size_t i = 0; i < n; ++i) {
        const uint8_t *row = m + i * n;
        for (size_t j = 0; j < n; ++j) dark += row[j];
        if (i + 1 == n) break;
        const uint8_t *below = row + n;
        int blocks = 0;
        for (size_t j = 0; j + 1 < n; ++j) {
            const unsigned sum = unsigned(row[j]) + row[j + 1] + below[j] + below[j + 1];
            blocks += (sum == 0) | (sum == 4);
        }
        score += kN2 * blocks;
    }
    // Rule 4: ten points for each whole 5% the dark modules are away from half.
    const int total = size * size;
    score += kN4 * (std::abs(dark * 20 - total * 10) / total);
    return score;
}

Matrix Place(const std::vector<uint8_t> &codewords, int version, Level level, int mask) {
    Grid g(SymbolSize(version));
    FunctionPatterns(g, version);
    PlaceCodewords(g, codewords);
    const int l = static_cast<int>(level);
    int chosen = mask;
    if (chosen < 0) {
        // Each module's eight mask bits, worked out once for the eight trials.
        std::vector<uint8_t> masks(g.dark.size());
        for (int i = 0; i < g.size; ++i) {
            for (int j = 0; j < g.size; ++j) {
                const size_t at = size_t(i) * size_t(g.size) + size_t(j);
                if (g.function[at]) continue;
                unsigned bits = 0;
                for (int candidate = 0; candidate < 8; ++candidate)
                    bits |= unsigned(MaskAt(candidate, i, j)) << candidate;
                masks[at] = static_cast<uint8_t>(bits);
            }
        }
        int least = INT_MAX;
        Grid trial = g;
        for (int candidate = 0; candidate < 8; ++candidate) {
            for (size_t at = 0; at < g.dark.size(); ++at)
                trial.dark[at] = g.dark[at] ^ ((masks[at] >> candidate) & 1u);
            FormatInformation(trial, l, candidate);
            const int score = Penalty(trial.dark.data(), trial.size);
            if (score < least) {
                least = score;
                chosen = candidate;
            }
        }
    }
    ApplyMask(g, chosen);
    FormatInformation(g, l, chosen);
    Matrix out;
    out.rows = out.columns = g.size;
    out.modules = std::move(g.dark);
    out.version = version;
    out.mask = chosen;
    return out;
}

}  // namespace qmqrcode
