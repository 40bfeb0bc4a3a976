// QR Code's matrix: the function patterns, the codewords placed in their
// two-module columns, the eight data masks scored by the four penalty
// rules, and the format and version information.
#include <algorithm>
#include <array>
#include <bit>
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

// A line of up to 192 modules, module k at bit k % 64 of word k / 64; the
// bits past the line's end are 0, which the rules take for the light area
// beyond the symbol.
struct Line {
    std::array<uint64_t, 3> w{};

    // Bit k holds module k - n (0 before the line's start).
    Line Up(int n) const {
        Line out;
        for (int i = 2; i >= 0; --i) {
            out.w[i] = w[i] << n;
            if (i > 0) out.w[i] |= w[i - 1] >> (64 - n);
        }
        return out;
    }
    // Bit k holds module k + n (0 past the line's end).
    Line Down(int n) const {
        Line out;
        for (int i = 0; i < 3; ++i) {
            out.w[i] = w[i] >> n;
            if (i < 2) out.w[i] |= w[i + 1] << (64 - n);
        }
        return out;
    }
    friend Line operator&(Line a, Line b) {
        for (int i = 0; i < 3; ++i) a.w[i] &= b.w[i];
        return a;
    }
    friend Line operator|(Line a, Line b) {
        for (int i = 0; i < 3; ++i) a.w[i] |= b.w[i];
        return a;
    }
    friend Line operator^(Line a, Line b) {
        for (int i = 0; i < 3; ++i) a.w[i] ^= b.w[i];
        return a;
    }
    Line operator~() const {
        Line out;
        for (int i = 0; i < 3; ++i) out.w[i] = ~w[i];
        return out;
    }
    int Count() const { return std::popcount(w[0]) + std::popcount(w[1]) + std::popcount(w[2]); }
};

// The bits of modules 0 to size - 1.
Line Within(int size) {
    Line out;
    for (int i = 0; i < 3; ++i) {
        const int bits = std::clamp(size - 64 * i, 0, 64);
        out.w[i] = bits == 64 ? ~uint64_t{0} : (uint64_t{1} << bits) - 1;
    }
    return out;
}

// Rules 1 and 3 along one line, 64 modules a step:
// - a run of L >= 5 of a colour scores 3 + (L - 5) = L - 2: one for each
//   module that ends five alike (L - 4 of them) and two more at the first;
// - each 1:1:3:1:1 pattern with four light modules before or after it (the
//   area beyond the symbol light) scores 40, once whichever side.
int LinePenalty(const Line &line, const Line &within) {
    // Module k alike the one before it (k >= 1).
    const Line alike = ~(line ^ line.Up(1)) & within & ~Line{{1, 0, 0}};
    const Line five = alike & alike.Up(1) & alike.Up(2) & alike.Up(3);
    const Line firsts = five & ~five.Up(1);
    int score = five.Count() * 1 + firsts.Count() * (kN1 - 1);
    // The pattern starting at module k: module k + j at bit k for each j.
    const Line at1 = line.Down(1), at2 = line.Down(2), at3 = line.Down(3);
    const Line pattern = line & ~at1 & at2 & at3 & line.Down(4) & ~line.Down(5) & line.Down(6);
    const Line lightBefore = ~(line.Up(1) | line.Up(2) | line.Up(3) | line.Up(4));
    const Line lightAfter = ~(line.Down(7) | line.Down(8) | line.Down(9) | line.Down(10));
    score += kN3 * (pattern & (lightBefore | lightAfter)).Count();
    return score;
}

}  // namespace

int Penalty(const uint8_t *m, int size) {
    const size_t n = size_t(size);
    std::vector<Line> rows(n), columns(n);
    for (size_t i = 0; i < n; ++i) {
        const uint8_t *row = m + i * n;
        for (size_t j = 0; j < n; ++j) {
            const uint64_t dark = row[j];
            rows[i].w[j / 64] |= dark << (j % 64);
            columns[j].w[i / 64] |= dark << (i % 64);
        }
    }
    const Line within = Within(size);
    int score = 0, dark = 0;
    // Rule 2: a 2 x 2 block alike at module k of rows i and i + 1.
    const Line blockStarts = Within(size - 1);
    for (size_t i = 0; i < n; ++i) {
        score += LinePenalty(rows[i], within) + LinePenalty(columns[i], within);
        dark += rows[i].Count();
        if (i + 1 == n) continue;
        const Line across = ~(rows[i] ^ rows[i + 1]);
        const Line along = ~(rows[i] ^ rows[i].Down(1));
        score += kN2 * (across & across.Down(1) & along & blockStarts).Count();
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
