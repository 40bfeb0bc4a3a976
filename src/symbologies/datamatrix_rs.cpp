// Reed-Solomon error correction of Data Matrix ECC 200.
#include "symbologies/datamatrix_rs.h"

#include <array>
#include <mutex>

namespace qmdatamatrix {
namespace {

// GF(256) with the field polynomial x^8 + x^5 + x^3 + x^2 + 1 (0x12D) and
// the generator 2: the powers of 2 and their logarithms.
// The powers run on to 2^509, so that the sum of two logarithms needs no
// reduction.
struct Field {
    std::array<uint8_t, 510> exp{};
    std::array<uint8_t, 256> log{};
};

constexpr Field MakeField() {
    Field f;
    unsigned x = 1;
    for (int i = 0; i < 255; ++i) {
        f.exp[i] = f.exp[i + 255] = static_cast<uint8_t>(x);
        f.log[x] = static_cast<uint8_t>(i);
        x <<= 1;
        if (x & 0x100u) x ^= 0x12Du;
    }
    return f;
}
constexpr Field kField = MakeField();
static_assert(kField.exp[8] == 0x2D && kField.exp[254] == 0x96, "not the field of 0x12D");

constexpr uint8_t Multiply(uint8_t a, uint8_t b) {
    if (a == 0 || b == 0) return 0;
    return kField.exp[kField.log[a] + kField.log[b]];
}

// The generator polynomial of n check codewords, (x - 2^1)(x - 2^2)...(x - 2^n),
// its coefficients from x^(n-1) down to x^0 (that of x^n is 1).
struct Generator {
    std::array<uint8_t, 68> coefficients{};
    std::array<uint8_t, 68> logs{};  // of the coefficients, none of which is 0
    int degree = 0;
};

constexpr Generator MakeGenerator(int n) {
    Generator g;
    g.degree = n;
    // poly[i] is the coefficient of x^i, built one root at a time.
    std::array<uint8_t, 69> poly{};
    poly[0] = 1;
    for (int k = 1; k <= n; ++k) {
        const uint8_t root = kField.exp[k];
        for (int i = k; i > 0; --i)
            poly[i] = static_cast<uint8_t>(poly[i - 1] ^ Multiply(poly[i], root));
        poly[0] = Multiply(poly[0], root);
    }
    for (int i = 0; i < n; ++i) {
        g.coefficients[i] = poly[n - 1 - i];
        g.logs[i] = kField.log[g.coefficients[i]];
    }
    return g;
}

// The check codewords per block of every size of the table.
constexpr int kBlockErrorCodewords[] = {5,  7,  10, 11, 12, 14, 15, 18, 20, 22, 24, 27, 28,
                                        32, 34, 36, 38, 41, 42, 46, 48, 50, 56, 62, 68};
constexpr auto MakeGenerators() {
    std::array<Generator, std::size(kBlockErrorCodewords)> out{};
    for (size_t i = 0; i < out.size(); ++i) out[i] = MakeGenerator(kBlockErrorCodewords[i]);
    return out;
}
constexpr auto kGenerators = MakeGenerators();

constexpr bool EveryBlockHasItsGenerator() {
    for (const SymbolSize &s : kSizes) {
        bool found = false;
        for (int n : kBlockErrorCodewords) found = found || n == s.ErrorCodewordsPerBlock();
        if (!found) return false;
    }
    return true;
}
static_assert(EveryBlockHasItsGenerator(), "a size's block has no generator polynomial");
// The generator of five check codewords as printed for the 10x10 symbol:
// x^5 + 62x^4 + 111x^3 + 15x^2 + 48x + 228.
static_assert(kGenerators[0].coefficients[0] == 62 && kGenerators[0].coefficients[1] == 111 &&
                  kGenerators[0].coefficients[2] == 15 && kGenerators[0].coefficients[3] == 48 &&
                  kGenerators[0].coefficients[4] == 228,
              "not the generator of five check codewords");

size_t GeneratorIndex(int n) {
    for (size_t i = 0; i < kGenerators.size(); ++i) {
        if (kGenerators[i].degree == n) return i;
    }
    return kGenerators.size() - 1;  // unreachable: every size's block has one (above)
}

// A generator's coefficients times each factor, so that a step of the
// division is one row XORed into the remainder: made once per generator on
// its first use by any thread.
using Products = std::vector<std::array<uint8_t, 68>>;
const Products &ProductsOf(size_t index) {
    static std::array<std::once_flag, kGenerators.size()> made;
    static std::array<Products, kGenerators.size()> products;
    std::call_once(made[index], [index] {
        const Generator &g = kGenerators[index];
        Products &rows = products[index];
        rows.resize(256);
        for (int factor = 1; factor < 256; ++factor) {
            const int logFactor = kField.log[factor];
            for (int j = 0; j < g.degree; ++j) {
                rows[static_cast<size_t>(factor)][static_cast<size_t>(j)] =
                    kField.exp[logFactor + g.logs[j]];
            }
        }
    });
    return products[index];
}

}  // namespace

void AppendErrorCorrection(const SymbolSize &size, std::vector<uint8_t> &codewords) {
    const int blocks = size.blocks;
    const int n = size.ErrorCodewordsPerBlock();
    const Products &products = ProductsOf(GeneratorIndex(n));
    const int data = size.dataCodewords;
    codewords.resize(static_cast<size_t>(data + size.errorCodewords));
    for (int b = 0; b < blocks; ++b) {
        // The remainder of the block's data (every blocks-th codeword from b)
        // times x^n divided by the generator, by long division in a register.
        std::array<uint8_t, 69> remainder{};
        for (int i = b; i < data; i += blocks) {
            const uint8_t factor = codewords[static_cast<size_t>(i)] ^ remainder[0];
            const std::array<uint8_t, 68> &row = products[factor];
            for (int j = 0; j < n; ++j) remainder[j] = remainder[j + 1] ^ row[j];
        }
        // 144x144's blocks of 155 data codewords (the last two) take the first
        // check places of each round, as the readers in the field expect.
        int place = b;
        if (size.rows == 144) place = (b + 2) % blocks;
        for (int j = 0; j < n; ++j) {
            codewords[static_cast<size_t>(data + j * blocks + place)] = remainder[j];
        }
    }
}

}  // namespace qmdatamatrix
