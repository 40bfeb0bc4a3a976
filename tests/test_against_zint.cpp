// Random texts of the symbologies that no decoder reads, compared module for
// module with zint, an independent encoder. Our element widths are random;
// zint's symbol is scaled to them run by run (its narrow run to our narrow,
// its wide run to our wide). Every difference by design is named in
// kDifferences and applied only where its condition holds.
//
// The seed and count come from QUILLMARK_ROUNDTRIP_SEED and
// QUILLMARK_ROUNDTRIP_COUNT, as for the decoder round trips.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "oracles/zint_oracle.h"
#include "oracles/zint_rows.h"
#include "quillmark.h"
#include "support/postal_bars.h"
#include "support/random_runs.h"
#include "support/recording_dc.h"

namespace {

namespace zint = qmtest::zint;

using qmtest::Chance;
using qmtest::Digits;
using qmtest::Pick;
using qmtest::Random;

constexpr int kTelepenCharModules = 16;

struct Difference {
    const char *name;
    const char *reason;
};

// Every way our symbols differ from zint's, by design.
constexpr Difference kMatrixGuards{
    "2 of 5 matrix start and stop",
    "ours open with one bar twice the wide width (the wide bar of the start pattern touching "
    "the guard's wide bar); zint's opens with a bar of 4 modules at its 1:3"};
constexpr Difference kCode11StopSpace{
    "Code 11 space after the stop",
    "ours ends every character with its narrow gap, the stop included; zint leaves the last out"};
constexpr Difference kTelepenCheck127{
    "Telepen check character for a sum that is a multiple of 127",
    "ours writes 127, zint 0; both make the sum a multiple of 127"};

// A symbol as bar and space runs, each in modules, bar first.
std::vector<int> RunsOf(const std::string &modules) {
    std::vector<int> runs;
    for (size_t i = 0; i < modules.size();) {
        size_t j = i;
        while (j < modules.size() && modules[j] == modules[i]) ++j;
        runs.push_back(static_cast<int>(j - i));
        i = j;
    }
    return runs;
}

std::string ModulesOf(const std::vector<int> &runs) {
    std::string out;
    for (size_t i = 0; i < runs.size(); ++i)
        out += std::string(static_cast<size_t>(runs[i]), i % 2 == 0 ? '1' : '0');
    return out;
}

// zint's runs with its narrow (1) and wide (zintWide) widths replaced by
// ours; a run of any other width is left as it is, so that it shows.
std::vector<int> Scaled(std::vector<int> runs, int zintWide, int narrow, int wide) {
    for (int &run : runs) run = run == 1 ? narrow : run == zintWide ? wide : run;
    return runs;
}

struct Case {
    std::string text;
    int addCheck;
    int narrow, wide;  // in modules; 0 and 0 are the defaults 1 and 3
};

struct Tally {
    int compared = 0;
    std::map<std::string, int> differences;
};

// What our symbol must be: zint's, scaled, with the differences by design.
using Expectation = std::string (*)(const Case &, Tally &);

int Narrow(const Case &c) { return c.narrow == 0 ? 1 : c.narrow; }
int Wide(const Case &c) { return c.wide == 0 ? 3 : c.wide; }

std::string Industrial25(const Case &c, Tally &) {
    return ModulesOf(Scaled(RunsOf(qmtest::ZintModules(zint::kIndustrial25, c.text, c.addCheck)), 3,
                            Narrow(c), Wide(c)));
}

std::string Matrix25(const Case &c, Tally &tally) {
    const std::vector<int> theirs =
        RunsOf(qmtest::ZintModules(zint::kMatrix25, c.text, c.addCheck));
    if (theirs.size() < 10) return {};
    std::vector<int> runs = Scaled(theirs, 3, Narrow(c), Wide(c));
    // The start's first bar and the stop's first bar, five runs from the end.
    for (size_t at : {size_t{0}, runs.size() - 5}) {
        if (theirs[at] == 4) runs[at] = 2 * Wide(c);
    }
    ++tally.differences[kMatrixGuards.name];
    return ModulesOf(runs);
}

std::string Code11(const Case &c, Tally &tally) {
    // option_2: 0 adds C and K, 2 neither.
    const std::string theirs = qmtest::ZintModules(zint::kCode11, c.text, c.addCheck != 0 ? 0 : 2);
    if (theirs.empty()) return {};
    ++tally.differences[kCode11StopSpace.name];
    std::vector<int> runs = Scaled(RunsOf(theirs), 2, Narrow(c), Wide(c));
    runs.push_back(Narrow(c));
    return ModulesOf(runs);
}

std::string Msi(const Case &c, Tally &) {
    // option_2: 1 adds one modulo 10 digit.
    return ModulesOf(
        Scaled(RunsOf(qmtest::ZintModules(zint::kMsi, c.text, c.addCheck)), 2, Narrow(c), Wide(c)));
}

int TelepenSum(const std::string &text) {
    int sum = 0;
    for (char c : text) sum += static_cast<unsigned char>(c);
    return sum;
}

// Telepen's element widths are fixed. zint always adds the check character,
// 16 modules before the 16 of the stop.
std::string Telepen(const Case &c, Tally &tally) {
    std::string theirs = qmtest::ZintModules(zint::kTelepen, c.text);
    if (theirs.size() < 3 * kTelepenCharModules) return {};
    const size_t check = theirs.size() - 2 * kTelepenCharModules;
    if (c.addCheck == 0) return theirs.erase(check, kTelepenCharModules);
    if (TelepenSum(c.text) % 127 == 0) {
        ++tally.differences[kTelepenCheck127.name];
        // The character 127 as zint draws it as data: after its start.
        const std::string del = qmtest::ZintModules(zint::kTelepen, "\x7F");
        theirs.replace(check, kTelepenCharModules,
                       del.substr(kTelepenCharModules, kTelepenCharModules));
    }
    return theirs;
}

// Telepen texts whose sum is a multiple of 127 come by chance once in 127;
// some are made so on purpose.
std::string TelepenText(Random &random) {
    std::string text = qmtest::SevenBit(random, qmtest::Length(random, 1, 29));
    if (Chance(random, 8)) {
        const int rest = (127 - TelepenSum(text) % 127) % 127;
        if (rest != 0) text += static_cast<char>(rest);
    }
    return text;
}

struct Row {
    const char *name;
    DWORD type;
    std::string (*generate)(Random &);
    Expectation expect;
};

// zint refuses the empty text and takes at most 45 digits of industrial, 80
// of matrix, 121 characters of Code 11, 65 digits of MSI and 30 characters
// of Telepen: the lengths compared.
const Row kModuleRows[] = {
    {"Industrial2of5", BAR_2OF5_INDUSTRIAL,
     [](Random &r) { return Digits(r, qmtest::Length(r, 1, 45)); }, Industrial25},
    {"Matrix2of5", BAR_2OF5_MATRIX, [](Random &r) { return Digits(r, qmtest::Length(r, 1, 80)); },
     Matrix25},
    {"Code11", BAR_CODE11,
     [](Random &r) { return qmtest::FromAlphabet(r, "0123456789-", qmtest::Length(r, 1, 121)); },
     Code11},
    {"Msi", BAR_MSI, [](Random &r) { return Digits(r, qmtest::Length(r, 1, 65)); }, Msi},
    {"Telepen", BAR_TELEPEN, TelepenText, Telepen},
};

// The run's seed, the case's number in it and the case as a table row.
std::string Where(const char *row, int i, const Case &c) {
    return "seed " + std::to_string(qmtest::RunSeed()) + ", text " + std::to_string(i) + ": {\"" +
           row + "\", " + qmtest::Literal(c.text) + ", " + std::to_string(c.addCheck) + ", " +
           std::to_string(c.narrow) + ", " + std::to_string(c.wide) + "}";
}

Case RandomCase(Random &random, std::string text) {
    Case c{std::move(text), Pick(random, 0, 1), 0, 0};
    if (!Chance(random, 8)) {
        c.narrow = Pick(random, 1, 3);
        c.wide = Pick(random, 2 * c.narrow, 3 * c.narrow);
    }
    return c;
}

std::string Summary(const Tally &tally) {
    std::string out = std::to_string(tally.compared) + " compared with zint";
    for (const auto &[name, count] : tally.differences)
        out += ", " + std::to_string(count) + " by design: " + name;
    return out;
}

class AgainstZint : public ::testing::TestWithParam<Row> {};

void PrintTo(const Row &row, std::ostream *out) { *out << row.name; }

TEST_P(AgainstZint, ModulesEqualZintsButWhereNamed) {
    const Row &row = GetParam();
    Random random = qmtest::RowRandom(row.name);
    const int count = qmtest::RunCount(500);
    Tally tally;
    for (int i = 0; i < count; ++i) {
        const Case c = RandomCase(random, row.generate(random));
        const std::string where = Where(row.name, i, c);
        const std::string expected = row.expect(c, tally);
        ASSERT_FALSE(expected.empty()) << "zint refused " << where;
        EXPECT_EQ(qmtest::SymbolModules(c.text.c_str(), row.type, c.addCheck, c.narrow, c.wide),
                  expected)
            << where;
        ++tally.compared;
    }
    std::printf("%s: %s\n", row.name, Summary(tally).c_str());
}

std::string RowName(const ::testing::TestParamInfo<Row> &row) { return row.param.name; }

INSTANTIATE_TEST_SUITE_P(Unreadable, AgainstZint, ::testing::ValuesIn(kModuleRows), RowName);

// Our postal drawings are 40 (Postnet) or 50 (RM4SCC, fifths of 10) units
// high.
TEST(AgainstZint, PostnetBarHeightsEqualZints) {
    Random random = qmtest::RowRandom("Postnet");
    const int count = qmtest::RunCount(200);
    for (int i = 0; i < count; ++i) {
        const int lengths[] = {5, 9, 11};
        const Case c = RandomCase(random, Digits(random, lengths[Pick(random, 0, 2)]));
        SCOPED_TRACE(Where("Postnet", i, c));
        const int width =
            qmtest::SymbolWidth(c.text.c_str(), BAR_POSTNET, c.addCheck, c.narrow, c.wide);
        ASSERT_GT(width, 0);
        qmtest::Drawing drawing = qmtest::Draw(c.text.c_str(), BAR_POSTNET, width, 40, c.addCheck,
                                               BAR_TEXT_NONE, c.narrow, c.wide);
        ASSERT_EQ(drawing.result, 1);
        EXPECT_EQ(qmtest::PostnetHeights(drawing.rec, 0, 40),
                  qmtest::ZintPostnetHeights(qmtest::ZintRows(zint::kPostnet, c.text)));
    }
}

// zint always adds the RM4SCC check character, four bars before the stop.
TEST(AgainstZint, Rm4sccBarStatesEqualZints) {
    Random random = qmtest::RowRandom("Rm4scc");
    const int count = qmtest::RunCount(200);
    for (int i = 0; i < count; ++i) {
        const Case c =
            RandomCase(random, qmtest::FromAlphabet(random, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ",
                                                    qmtest::Length(random, 1, 50)));
        SCOPED_TRACE(Where("Rm4scc", i, c));
        const int width =
            qmtest::SymbolWidth(c.text.c_str(), BAR_RM4SCC, c.addCheck, c.narrow, c.wide);
        ASSERT_GT(width, 0);
        qmtest::Drawing drawing = qmtest::Draw(c.text.c_str(), BAR_RM4SCC, width, 50, c.addCheck,
                                               BAR_TEXT_NONE, c.narrow, c.wide);
        ASSERT_EQ(drawing.result, 1);
        std::string theirs = qmtest::ZintRm4sccStates(qmtest::ZintRows(zint::kRm4scc, c.text));
        ASSERT_GE(theirs.size(), 6u);
        if (c.addCheck == 0) theirs.erase(theirs.size() - 5, 4);
        EXPECT_EQ(qmtest::Rm4sccStates(drawing.rec, 0, 10), theirs);
    }
}

}  // namespace
