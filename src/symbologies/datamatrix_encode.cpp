// The encodation of Data Matrix ECC 200: the six schemes, the search for
// the fewest codewords and the look-ahead test that switch between them,
// their ends of data, and the padding.
#include "symbologies/datamatrix_encode.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "symbologies/datamatrix.h"
#include "symbologies/datamatrix_sizes.h"

namespace qmdatamatrix {
namespace {

// ISO/IEC 16022, 5.2: the codewords that latch from ASCII into each scheme,
// and the other ASCII codewords the encodation writes.
constexpr uint8_t kLatchC40 = 230;
constexpr uint8_t kLatchBase256 = 231;
constexpr uint8_t kFnc1Codeword = 232;
constexpr uint8_t kUpperShift = 235;
constexpr uint8_t kLatchX12 = 238;
constexpr uint8_t kLatchText = 239;
constexpr uint8_t kLatchEdifact = 240;
constexpr uint8_t kUnlatch = 254;  // from C40, Text or X12 back to ASCII
constexpr uint8_t kPad = 129;
constexpr uint8_t kDigitPairs = 130;         // 130 + the pair's value
constexpr uint8_t kEdifactUnlatch = 0x1F;    // the EDIFACT value back to ASCII
constexpr uint8_t kC40ShiftPad = 0;          // Shift 1, which fills a last pair of values
constexpr uint8_t kC40UpperShiftValue = 30;  // in the Shift 2 set
constexpr uint8_t kC40Fnc1Value = 27;        // in the Shift 2 set

enum Scheme : uint8_t { kAscii, kC40, kText, kX12, kEdifact, kBase256, kSchemes };

constexpr bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
constexpr bool IsUpper(unsigned char c) { return c >= 'A' && c <= 'Z'; }
constexpr bool IsLower(unsigned char c) { return c >= 'a' && c <= 'z'; }
constexpr bool IsX12(unsigned char c) {
    return c == '\r' || c == '*' || c == '>' || c == ' ' || IsDigit(c) || IsUpper(c);
}
constexpr bool IsX12Terminator(unsigned char c) { return c == '\r' || c == '*' || c == '>'; }
constexpr bool IsEdifact(unsigned char c) { return c >= 32 && c <= 94; }

// ISO/IEC 16022, tables C.1 and C.2: a character of C40 or Text as its
// shift (0 for the basic set, else 1 to 3) and value, the 7-bit part only.
struct ShiftedValue {
    uint8_t shift, value;
};
constexpr ShiftedValue C40Value(unsigned char c, bool text) {
    if (c == ' ') return {0, 3};
    if (IsDigit(c)) return {0, static_cast<uint8_t>(c - '0' + 4)};
    if (text ? IsLower(c) : IsUpper(c)) return {0, static_cast<uint8_t>((c | 0x20) - 'a' + 14)};
    if (c < 32) return {1, c};
    if (c <= 47) return {2, static_cast<uint8_t>(c - 33)};             // ! to /
    if (c <= 64) return {2, static_cast<uint8_t>(c - 43)};             // : to @
    if (c >= 91 && c <= 95) return {2, static_cast<uint8_t>(c - 69)};  // [ to _
    if (c == 96) return {3, 0};                                        // `
    if (text ? IsUpper(c) : IsLower(c)) return {3, static_cast<uint8_t>((c | 0x20) - 'a' + 1)};
    return {3, static_cast<uint8_t>(c - 96)};  // { | } ~ DEL
}
static_assert(C40Value('A', false).value == 14 && C40Value('a', true).value == 14 &&
                  C40Value('!', false).shift == 2 && C40Value('!', false).value == 0 &&
                  C40Value('@', false).value == 21 && C40Value('[', false).value == 22 &&
                  C40Value('_', false).value == 26 && C40Value('a', false).shift == 3 &&
                  C40Value('a', false).value == 1 && C40Value('{', false).value == 27 &&
                  C40Value(127, false).value == 31,
              "not the C40 and Text sets");

constexpr uint8_t X12Value(unsigned char c) {
    if (c == '\r') return 0;
    if (c == '*') return 1;
    if (c == '>') return 2;
    if (c == ' ') return 3;
    if (IsDigit(c)) return static_cast<uint8_t>(c - '0' + 4);
    return static_cast<uint8_t>(c - 'A' + 14);
}

// Twelfths of a codeword, the look-ahead test's counts in whole numbers.
constexpr int kWhole = 12;
constexpr int RoundUp(int twelfths) { return (twelfths + kWhole - 1) / kWhole * kWhole; }

class Encoder {
public:
    Encoder(std::string_view data, bool gs1, bool lookAhead, const Capacity &capacity)
        : data_(data), gs1_(gs1), lookAhead_(lookAhead), capacity_(capacity) {}

    std::vector<uint8_t> Run();

private:
    unsigned char At(size_t i) const { return static_cast<unsigned char>(data_[i]); }
    bool IsFnc1(unsigned char c) const { return gs1_ && c == kFnc1; }
    bool IsExtended(unsigned char c) const { return c >= 128 && !IsFnc1(c); }
    int Count() const { return static_cast<int>(out_.size()); }
    // Codewords left in the symbol that count codewords would take.
    int Room(int count) const { return capacity_.For(count) - count; }

    // The scheme for the character at `from`, in `current` there: the
    // look-ahead test's, or the plan's.
    Scheme Next(size_t from, Scheme current) const {
        return lookAhead_ ? LookAhead(from, current) : plan_[from];
    }
    Scheme LookAhead(size_t from, Scheme current) const;
    // The schemes of the fewest codewords, for each character.
    void Plan();
    bool X12TerminatorFirst(size_t from) const;
    // The ASCII codewords of the character(s) at pos_, which it passes.
    void Ascii();
    int AsciiLength(size_t from, size_t to) const;
    // Each scheme from its latch to its return to ASCII, at the end of the
    // data or where the look-ahead test leaves it.
    void C40OrText(bool text);
    void X12();
    void Edifact();
    void Base256();
    void WriteTriplets(const std::vector<uint8_t> &values, size_t count);

    std::string_view data_;
    bool gs1_;
    bool lookAhead_;
    const Capacity &capacity_;
    std::vector<Scheme> plan_;  // each character's scheme, without the look-ahead test
    size_t pos_ = 0;
    // Up to where the data is written in ASCII without a test: the
    // characters a scheme gave back at the data's end, or one character
    // after a scheme that could take none, so that every step moves on.
    size_t asciiUntil_ = 0;
    std::vector<uint8_t> out_;
};

// ISO/IEC 16022, annex P: the scheme that encodes the data from `from` in
// fewest codewords, counted in twelfths, with the cost of a latch up front.
Scheme Encoder::LookAhead(size_t from, Scheme current) const {
    std::array<int, kSchemes> n{};
    if (current == kAscii) {
        n = {0, 12, 12, 12, 12, 15};
    } else {
        n = {12, 24, 24, 24, 24, 27};
        n[current] = 0;
    }
    for (size_t p = from;; ++p) {
        if (p == data_.size()) {
            for (int &count : n) count = RoundUp(count);
            // The ties go to ASCII, then C40, X12, Text, EDIFACT, Base 256.
            Scheme best = kC40;
            for (Scheme s : {kX12, kText, kEdifact, kBase256}) {
                if (n[s] < n[best]) best = s;
            }
            return n[kAscii] <= n[best] ? kAscii : best;
        }
        const unsigned char c = At(p);
        const bool fnc1 = IsFnc1(c), extended = IsExtended(c);
        if (IsDigit(c)) {
            n[kAscii] += 6;
        } else {
            n[kAscii] = RoundUp(n[kAscii]) + (extended ? 24 : 12);
        }
        const bool nativeC40 = c == ' ' || IsDigit(c) || IsUpper(c);
        const bool nativeText = c == ' ' || IsDigit(c) || IsLower(c);
        n[kC40] += nativeC40 ? 8 : extended ? 32 : 16;
        n[kText] += nativeText ? 8 : extended ? 32 : 16;
        n[kX12] += IsX12(c) ? 8 : extended ? 52 : 40;
        n[kEdifact] += IsEdifact(c) && !fnc1 ? 9 : extended ? 51 : 39;
        n[kBase256] += fnc1 ? 48 : 12;
        if (p - from + 1 < 4) continue;

        // Whether a scheme's count and a latch beat each of the others'.
        auto beats = [&n](Scheme s, std::initializer_list<Scheme> others) {
            for (Scheme o : others) {
                if (n[s] + kWhole >= n[o]) return false;
            }
            return true;
        };
        if (n[kAscii] + kWhole <= n[kBase256] && n[kAscii] + kWhole <= n[kEdifact] &&
            n[kAscii] + kWhole <= n[kText] && n[kAscii] + kWhole <= n[kX12] &&
            n[kAscii] + kWhole <= n[kC40]) {
            return kAscii;
        }
        if (n[kBase256] + kWhole <= n[kAscii] || beats(kBase256, {kEdifact, kText, kX12, kC40})) {
            return kBase256;
        }
        if (beats(kEdifact, {kAscii, kBase256, kText, kX12, kC40})) return kEdifact;
        if (beats(kText, {kAscii, kBase256, kEdifact, kX12, kC40})) return kText;
        if (beats(kX12, {kAscii, kBase256, kEdifact, kText, kC40})) return kX12;
        if (beats(kC40, {kAscii, kBase256, kEdifact, kText})) {
            if (n[kC40] < n[kX12]) return kC40;
            if (n[kC40] == n[kX12]) return X12TerminatorFirst(p + 1) ? kX12 : kC40;
        }
    }
}

// The fewest codewords, as a shortest path through the data: a state is a
// position between characters in a scheme, at a whole codeword of it; an
// edge encodes the next characters that make whole codewords (a digit pair
// or character of ASCII, a group of C40 or Text values that makes a
// triplet, three X12 characters, four EDIFACT ones, a byte of Base 256) or
// latches and unlatches between ASCII and a scheme. The data's end costs
// what its rules usually come to; the encodation then follows the path.
void Encoder::Plan() {
    constexpr int kNever = 1 << 30;
    const size_t n = data_.size();
    struct State {
        int cost = kNever;
        uint32_t from = 0;  // the previous state's position
        Scheme fromScheme = kAscii;
    };
    std::vector<std::array<State, kSchemes>> states(n + 1);
    auto relax = [&states](size_t to, Scheme toScheme, int cost, size_t from, Scheme fromScheme) {
        State &s = states[to][toScheme];
        if (cost < s.cost) s = {cost, static_cast<uint32_t>(from), fromScheme};
    };
    // The ends of the data: the cost of each, and the state the path left
    // there from, whose scheme takes the characters from there on.
    int endCost = kNever;
    size_t endFrom = 0;
    Scheme endScheme = kAscii;
    auto end = [&](int cost, size_t from, Scheme scheme) {
        if (cost < endCost) {
            endCost = cost;
            endFrom = from;
            endScheme = scheme;
        }
    };
    // Whether count codewords fill their symbol, or leave it at most `left`.
    auto fills = [this](int count, int left = 0) { return capacity_.For(count) - count <= left; };
    states[0][kAscii].cost = gs1_ ? 1 : 0;
    for (size_t i = 0; i <= n; ++i) {
        std::array<State, kSchemes> &here = states[i];
        // Back to ASCII (Base 256 ends by its length), then out of it.
        for (Scheme s : {kC40, kText, kX12, kEdifact}) {
            if (here[s].cost < kNever) relax(i, kAscii, here[s].cost + 1, i, s);
        }
        if (here[kBase256].cost < kNever) relax(i, kAscii, here[kBase256].cost, i, kBase256);
        if (here[kAscii].cost < kNever) {
            for (Scheme s : {kC40, kText, kX12, kEdifact}) {
                relax(i, s, here[kAscii].cost + 1, i, kAscii);
            }
            relax(i, kBase256, here[kAscii].cost + 2, i, kAscii);  // the latch and the length
        }
        if (i == n) {
            // A reader returns to ASCII by itself in a full symbol, and from
            // EDIFACT within its last two codewords. Ending in ASCII wins a
            // tie with a scheme's last group, as the look-ahead test ends.
            if (here[kAscii].cost <= endCost) endCost = kNever;
            end(here[kAscii].cost, n, kAscii);
            end(here[kBase256].cost, n, kBase256);
            for (Scheme s : {kC40, kText, kX12}) {
                if (here[s].cost < kNever && fills(here[s].cost)) end(here[s].cost, n, s);
            }
            if (here[kEdifact].cost < kNever && fills(here[kEdifact].cost, 2)) {
                end(here[kEdifact].cost, n, kEdifact);
            }
            break;
        }
        const unsigned char c = At(i);
        const bool fnc1 = IsFnc1(c);
        if (here[kAscii].cost < kNever) {
            const int cost = here[kAscii].cost;
            if (IsDigit(c) && i + 1 < n && IsDigit(At(i + 1))) {
                relax(i + 2, kAscii, cost + 1, i, kAscii);
            } else {
                relax(i + 1, kAscii, cost + (IsExtended(c) ? 2 : 1), i, kAscii);
            }
        }
        for (Scheme s : {kC40, kText}) {
            if (here[s].cost >= kNever) continue;
            int values = 0;
            size_t j = i;
            do {
                const unsigned char d = At(j);
                if (IsFnc1(d)) {
                    values += 2;
                } else {
                    const unsigned char low = d & 0x7F;
                    values += (d >= 128 ? 2 : 0) + (C40Value(low, s == kText).shift != 0 ? 2 : 1);
                }
                ++j;
            } while (j < n && values % 3 != 0);
            const int whole = here[s].cost + values / 3 * 2;
            if (values % 3 == 0) {
                relax(j, s, whole, i, s);
            } else if (values % 3 == 2) {
                // A Shift 1 fills the last triplet of a full symbol; else the
                // last character goes back to ASCII, mostly one codeword.
                end(fills(whole + 2) ? whole + 2 : whole + 3, i, s);
            } else {
                end(fills(whole + 1) ? whole + 1 : whole + 2, i, s);
            }
        }
        if (here[kX12].cost < kNever && IsX12(c)) {
            const int cost = here[kX12].cost;
            if (i + 3 <= n && IsX12(At(i + 1)) && IsX12(At(i + 2))) {
                relax(i + 3, kX12, cost + 2, i, kX12);
            } else if (i + 3 > n && (i + 1 == n || IsX12(At(i + 1)))) {
                // The last one or two in ASCII, the last codeword without an unlatch.
                const int ascii = AsciiLength(i, n);
                end(ascii == 1 && fills(cost + 1) ? cost + 1 : cost + 1 + ascii, i, kX12);
            }
        }
        if (here[kEdifact].cost < kNever) {
            size_t j = i;
            while (j < n && j < i + 4 && IsEdifact(At(j)) && !IsFnc1(At(j))) ++j;
            if (j == i + 4) {
                relax(j, kEdifact, here[kEdifact].cost + 3, i, kEdifact);
            }
            // Or one to three values and the unlatch, in whole bytes, back
            // to ASCII before the data's end.
            for (size_t k = 1; k <= 3 && i + k <= j && i + k < n; ++k) {
                relax(i + k, kAscii, here[kEdifact].cost + static_cast<int>((6 * (k + 1) + 7) / 8),
                      i, kEdifact);
            }
            if (j < i + 4 && j == n && j > i) {
                // The last characters in ASCII within the last two codewords,
                // else their values and the unlatch in whole bytes.
                const int cost = here[kEdifact].cost;
                const int ascii = AsciiLength(i, n);
                if (ascii <= 2 && fills(cost + ascii, 2 - ascii)) {
                    end(cost + ascii, i, kEdifact);
                } else {
                    end(cost + static_cast<int>((6 * (j - i + 1) + 7) / 8), i, kEdifact);
                }
            }
        }
        if (here[kBase256].cost < kNever && !fnc1) {
            relax(i + 1, kBase256, here[kBase256].cost + 1, i, kBase256);
        }
    }

    plan_.assign(n + 1, kAscii);
    // Back from the cheapest end: each edge that moved on gives its
    // characters its scheme.
    for (size_t p = endFrom; p < n; ++p) plan_[p] = endScheme;
    size_t at = endFrom;
    Scheme scheme = endScheme;
    while (at > 0 || scheme != kAscii) {
        const State &s = states[at][scheme];
        // The scheme the edge left from took its characters: the same as
        // it reached, but for EDIFACT's last values and unlatch.
        for (size_t p = s.from; p < at; ++p) plan_[p] = s.fromScheme;
        at = s.from;
        scheme = s.fromScheme;
    }
}

// Whether one of X12's own three characters comes before any character
// outside X12: the tie between C40 and X12 goes to X12 then.
bool Encoder::X12TerminatorFirst(size_t from) const {
    for (size_t p = from; p < data_.size(); ++p) {
        const unsigned char c = At(p);
        if (IsX12Terminator(c)) return true;
        if (!IsX12(c)) return false;
    }
    return false;
}

void Encoder::Ascii() {
    const unsigned char c = At(pos_);
    if (IsDigit(c) && pos_ + 1 < data_.size() && IsDigit(At(pos_ + 1))) {
        out_.push_back(static_cast<uint8_t>(kDigitPairs + (c - '0') * 10 + (At(pos_ + 1) - '0')));
        pos_ += 2;
        return;
    }
    if (IsFnc1(c)) {
        out_.push_back(kFnc1Codeword);
    } else if (c >= 128) {
        out_.push_back(kUpperShift);
        out_.push_back(static_cast<uint8_t>(c - 128 + 1));
    } else {
        out_.push_back(static_cast<uint8_t>(c + 1));
    }
    ++pos_;
}

int Encoder::AsciiLength(size_t from, size_t to) const {
    int length = 0;
    for (size_t p = from; p < to; ++p) {
        const unsigned char c = At(p);
        if (IsDigit(c) && p + 1 < to && IsDigit(At(p + 1))) {
            ++p;
            ++length;
        } else {
            length += IsExtended(c) ? 2 : 1;
        }
    }
    return length;
}

void Encoder::WriteTriplets(const std::vector<uint8_t> &values, size_t count) {
    for (size_t i = 0; i + 2 < count; i += 3) {
        const int packed = 1600 * values[i] + 40 * values[i + 1] + values[i + 2] + 1;
        out_.push_back(static_cast<uint8_t>(packed >> 8));
        out_.push_back(static_cast<uint8_t>(packed & 0xFF));
    }
}

void Encoder::C40OrText(bool text) {
    const Scheme self = text ? kText : kC40;
    const size_t start = pos_;
    std::vector<uint8_t> values;
    std::vector<size_t> ends;  // values.size() after each character
    while (pos_ < data_.size()) {
        if (pos_ > start && values.size() % 3 == 0 && Next(pos_, self) != self) break;
        unsigned char c = At(pos_);
        if (IsFnc1(c)) {
            values.push_back(1);
            values.push_back(kC40Fnc1Value);
        } else {
            if (c >= 128) {
                values.push_back(1);
                values.push_back(kC40UpperShiftValue);
                c = static_cast<unsigned char>(c - 128);
            }
            const ShiftedValue v = C40Value(c, text);
            if (v.shift != 0) values.push_back(static_cast<uint8_t>(v.shift - 1));
            values.push_back(v.value);
        }
        ends.push_back(values.size());
        ++pos_;
    }
    if (pos_ < data_.size()) {
        // Left at a whole number of triplets for another scheme.
        WriteTriplets(values, values.size());
        out_.push_back(kUnlatch);
        if (pos_ == start) asciiUntil_ = pos_ + 1;
        return;
    }
    // The data's end: the values that do not fill a triplet either fill
    // the symbol's last two codewords with a Shift 1, or their characters
    // go back to ASCII, without an unlatch where they are the symbol's last
    // codeword.
    for (;;) {
        const size_t rest = values.size() % 3;
        const size_t kept = start + ends.size();
        const int count = Count() + static_cast<int>(values.size() / 3 * 2);
        const int room = Room(count);
        if (rest == 2 && Room(count + 2) == 0 && kept == data_.size()) {
            values.push_back(kC40ShiftPad);
            WriteTriplets(values, values.size());
            return;
        }
        if (rest == 0) {
            WriteTriplets(values, values.size());
            const bool lastCodeword = AsciiLength(kept, data_.size()) == 1 && Room(count + 1) == 0;
            if (kept < data_.size() ? !lastCodeword : room > 0) out_.push_back(kUnlatch);
            pos_ = kept;
            asciiUntil_ = data_.size();
            return;
        }
        ends.pop_back();
        values.resize(ends.empty() ? 0 : ends.back());
    }
}

void Encoder::X12() {
    const size_t start = pos_;
    std::vector<uint8_t> values;
    while (pos_ < data_.size()) {
        if (pos_ > start && values.size() % 3 == 0 && Next(pos_, kX12) != kX12) break;
        if (!IsX12(At(pos_))) break;
        values.push_back(X12Value(At(pos_)));
        ++pos_;
    }
    // A triplet left unfilled goes back to ASCII, without an unlatch where
    // its characters are the symbol's last codeword.
    const size_t rest = values.size() % 3;
    pos_ -= rest;
    WriteTriplets(values, values.size() - rest);
    const bool atEnd = pos_ + rest == data_.size();
    const int ascii = AsciiLength(pos_, data_.size());
    if (atEnd && (rest == 0 ? Room(Count()) == 0 : ascii == 1 && Room(Count() + 1) == 0)) {
        asciiUntil_ = data_.size();
        return;
    }
    out_.push_back(kUnlatch);
    if (atEnd) asciiUntil_ = data_.size();
    if (pos_ == start) asciiUntil_ = std::max(asciiUntil_, pos_ + 1);
}

void Encoder::Edifact() {
    const size_t start = pos_;
    std::vector<uint8_t> values;
    while (pos_ < data_.size()) {
        // The look-ahead test leaves at a whole codeword, the plan may
        // before, with the last values and the unlatch.
        if (pos_ > start && (values.size() % 4 == 0 || !lookAhead_) &&
            Next(pos_, kEdifact) != kEdifact) {
            break;
        }
        const unsigned char c = At(pos_);
        if (!IsEdifact(c) || IsFnc1(c)) break;
        values.push_back(c & 0x3F);
        ++pos_;
    }
    const size_t rest = values.size() % 4;
    auto pack = [this](const std::vector<uint8_t> &v, size_t count) {
        uint32_t bits = 0;
        int held = 0;
        for (size_t i = 0; i < count; ++i) {
            bits = (bits << 6) | v[i];
            held += 6;
            while (held >= 8) {
                held -= 8;
                out_.push_back(static_cast<uint8_t>(bits >> held));
                bits &= (1u << held) - 1;
            }
        }
        if (held > 0) out_.push_back(static_cast<uint8_t>(bits << (8 - held)));
    };
    // Within the symbol's last two codewords a reader returns to ASCII by
    // itself, so an unlatch there would read as a character: the last few
    // characters, if they fit there, go as ASCII without one.
    const size_t restStart = pos_ - rest;
    if (data_.size() - restStart <= 4) {
        const int count = Count() + static_cast<int>(values.size() / 4 * 3);
        const int ascii = AsciiLength(restStart, data_.size());
        const int room = Room(count + ascii) + ascii;
        if (room <= 2 && ascii <= room) {
            pack(values, values.size() - rest);
            pos_ = restStart;
            asciiUntil_ = data_.size();
            return;
        }
    }
    values.push_back(kEdifactUnlatch);
    pack(values, values.size());
    if (pos_ == start) asciiUntil_ = pos_ + 1;
}

void Encoder::Base256() {
    const size_t start = out_.size();
    const size_t first = pos_;
    while (pos_ < data_.size()) {
        if (pos_ > first && Next(pos_, kBase256) != kBase256) break;
        if (IsFnc1(At(pos_))) break;
        out_.push_back(At(pos_));
        ++pos_;
    }
    if (pos_ == first) asciiUntil_ = pos_ + 1;
    // The field's length before it, in one byte up to 249, else two.
    const size_t length = out_.size() - start;
    if (length <= 249) {
        out_.insert(out_.begin() + static_cast<std::ptrdiff_t>(start),
                    static_cast<uint8_t>(length));
    } else {
        const uint8_t field[] = {static_cast<uint8_t>(length / 250 + 249),
                                 static_cast<uint8_t>(length % 250)};
        out_.insert(out_.begin() + static_cast<std::ptrdiff_t>(start), field, field + 2);
    }
    // ISO/IEC 16022, annex B.1: the 255-state randomising of each codeword
    // by its position in the data (counted from 1).
    for (size_t i = start; i < out_.size(); ++i) {
        const int position = static_cast<int>(i) + 1;
        const int value = out_[i] + ((149 * position) % 255) + 1;
        out_[i] = static_cast<uint8_t>(value <= 255 ? value : value - 256);
    }
}

std::vector<uint8_t> Encoder::Run() {
    out_.reserve(data_.size() + 8);
    if (gs1_) out_.push_back(kFnc1Codeword);
    if (!lookAhead_) Plan();
    while (pos_ < data_.size()) {
        const bool pair = IsDigit(At(pos_)) && pos_ + 1 < data_.size() && IsDigit(At(pos_ + 1));
        if (pos_ < asciiUntil_ || (lookAhead_ && pair)) {
            Ascii();
            continue;
        }
        Scheme next = Next(pos_, kAscii);
        // The look-ahead test counts the cost of the characters ahead, so it
        // may name a scheme the very next one is not in (FNC1 before Base 256
        // data, where an empty field would read as one to the symbol's end).
        const unsigned char c = At(pos_);
        if ((next == kX12 && !IsX12(c)) || (next == kEdifact && (!IsEdifact(c) || IsFnc1(c))) ||
            (next == kBase256 && IsFnc1(c))) {
            next = kAscii;
        }
        switch (next) {
            case kAscii: Ascii(); break;
            case kC40:
                out_.push_back(kLatchC40);
                C40OrText(false);
                break;
            case kText:
                out_.push_back(kLatchText);
                C40OrText(true);
                break;
            case kX12:
                out_.push_back(kLatchX12);
                X12();
                break;
            case kEdifact:
                out_.push_back(kLatchEdifact);
                Edifact();
                break;
            case kBase256:
                out_.push_back(kLatchBase256);
                Base256();
                break;
            case kSchemes: break;
        }
    }
    return std::move(out_);
}

}  // namespace

int Capacity::For(int count) const {
    if (fixed > 0) return fixed;
    int largest = 0;
    for (int index : kBySize) {
        const SymbolSize &size = kSizes[index];
        if ((size.rectangle && !rectangles) || (size.extended && !extended)) continue;
        if (size.dataCodewords >= count) return size.dataCodewords;
        largest = size.dataCodewords;
    }
    return largest;
}

std::vector<uint8_t> EncodeData(std::string_view data, bool gs1, const Capacity &capacity,
                                bool lookAhead) {
    return Encoder(data, gs1, lookAhead, capacity).Run();
}

void Pad(std::vector<uint8_t> &codewords, int capacity) {
    if (static_cast<int>(codewords.size()) < capacity) codewords.push_back(kPad);
    // ISO/IEC 16022, 5.2.3: the 253-state randomising of the later pads.
    while (static_cast<int>(codewords.size()) < capacity) {
        const int position = static_cast<int>(codewords.size()) + 1;
        const int value = kPad + ((149 * position) % 253) + 1;
        codewords.push_back(static_cast<uint8_t>(value <= 254 ? value : value - 254));
    }
}

}  // namespace qmdatamatrix
