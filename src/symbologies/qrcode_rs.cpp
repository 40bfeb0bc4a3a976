// QR Code's Reed-Solomon error correction over GF(256) with the field's
// polynomial x^8 + x^4 + x^3 + x^2 + 1, and the blocks it is applied to.
#include <array>

#include "symbologies/qrcode_internal.h"
#include "symbologies/qrcode_tables.h"

namespace qmqrcode {
namespace {

struct Field {
    std::array<uint8_t, 512> exp{};
    std::array<uint8_t, 256> log{};
};

// ISO/IEC 18004, 7.5.2: the field of 0x11D, alpha = 2.
constexpr Field kField = [] {
    Field f;
    unsigned x = 1;
    for (int i = 0; i < 255; ++i) {
        f.exp[i] = static_cast<uint8_t>(x);
        f.log[x] = static_cast<uint8_t>(i);
        x <<= 1;
        if (x & 0x100u) x ^= 0x11Du;
    }
    for (int i = 255; i < 512; ++i) f.exp[i] = f.exp[i - 255];
    return f;
}();

constexpr uint8_t Multiply(uint8_t a, uint8_t b) {
    return a == 0 || b == 0 ? 0 : kField.exp[kField.log[a] + kField.log[b]];
}

// The generator of n codewords, (x - alpha^0)...(x - alpha^(n-1)), its
// coefficients from x^(n-1) down, the leading 1 left out.
struct Generator {
    std::array<uint8_t, 30> coefficients{};
};

constexpr Generator MakeGenerator(int n) {
    Generator g;
    std::array<uint8_t, 31> poly{};  // poly[i]: the coefficient of x^i
    poly[0] = 1;
    for (int i = 0; i < n; ++i) {
        const uint8_t root = kField.exp[i];
        for (int j = i + 1; j >= 1; --j) {
            poly[j] = static_cast<uint8_t>(poly[j - 1] ^ Multiply(poly[j], root));
        }
        poly[0] = Multiply(poly[0], root);
    }
    for (int i = 0; i < n; ++i) g.coefficients[i] = poly[n - 1 - i];
    return g;
}

inline constexpr std::array<Generator, 31> kGenerators = [] {
    std::array<Generator, 31> table{};
    for (int n = 7; n <= 30; ++n) table[n] = MakeGenerator(n);
    return table;
}();

// Annex A: the generator of 7 codewords, alpha^0 x^7 + alpha^87 x^6 +
// alpha^229 x^5 + alpha^146 x^4 + alpha^149 x^3 + alpha^238 x^2 +
// alpha^102 x + alpha^21.
static_assert(kField.log[kGenerators[7].coefficients[0]] == 87);
static_assert(kField.log[kGenerators[7].coefficients[3]] == 149);
static_assert(kField.log[kGenerators[7].coefficients[6]] == 21);

}  // namespace

void ReedSolomon(const uint8_t *data, int count, int ecCount, uint8_t *ec) {
    const uint8_t *g = kGenerators[ecCount].coefficients.data();
    std::array<uint8_t, 30> rem{};
    for (int i = 0; i < count; ++i) {
        const uint8_t factor = data[i] ^ rem[0];
        for (int j = 0; j + 1 < ecCount; ++j) {
            rem[j] = static_cast<uint8_t>(rem[j + 1] ^ Multiply(g[j], factor));
        }
        rem[ecCount - 1] = Multiply(g[ecCount - 1], factor);
    }
    for (int j = 0; j < ecCount; ++j) ec[j] = rem[j];
}

std::vector<uint8_t> Interleave(const std::vector<uint8_t> &data, int version, Level level) {
    const int l = static_cast<int>(level);
    const int blocks = kBlocks[l][version];
    const int ecCount = kEcPerBlock[l][version];
    const int total = kCodewords[version];
    const int longBlocks = total % blocks;
    const int shortData = total / blocks - ecCount;

    std::vector<uint8_t> ec(static_cast<size_t>(blocks * ecCount));
    std::vector<int> starts(static_cast<size_t>(blocks) + 1);
    for (int b = 0; b < blocks; ++b) {
        const int length = shortData + (b >= blocks - longBlocks ? 1 : 0);
        starts[b + 1] = starts[b] + length;
        ReedSolomon(data.data() + starts[b], length, ecCount, ec.data() + b * ecCount);
    }

    std::vector<uint8_t> out;
    out.reserve(static_cast<size_t>(total));
    for (int i = 0; i <= shortData; ++i) {
        for (int b = 0; b < blocks; ++b) {
            if (starts[b] + i < starts[b + 1]) out.push_back(data[starts[b] + i]);
        }
    }
    for (int i = 0; i < ecCount; ++i) {
        for (int b = 0; b < blocks; ++b) out.push_back(ec[b * ecCount + i]);
    }
    return out;
}

}  // namespace qmqrcode
