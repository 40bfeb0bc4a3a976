// The Windows build against the Linux build: the same table of symbols,
// drawn by quillmark.dll under Wine, must give exactly the BarDC calls that
// the Linux build wrote (quillmark_reference; the directory is named by
// QUILLMARK_LINUX_REFERENCE). Any difference is a fault of one build: the
// layout, the encoding and the calls are integer work on the same sources.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "quillmark.h"
#include "reference_cases.h"

namespace {

bool ReadFile(const std::string &path, std::string *contents) {
    std::FILE *file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    char chunk[4096];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) contents->append(chunk, n);
    std::fclose(file);
    return true;
}

// The first line where the two traces differ, with its number.
std::string FirstDifference(const std::string &linux, const std::string &windows) {
    std::istringstream a(linux), b(windows);
    std::string lineA, lineB, section;
    for (int number = 1;; ++number) {
        const bool moreA = static_cast<bool>(std::getline(a, lineA));
        const bool moreB = static_cast<bool>(std::getline(b, lineB));
        if (!moreA && !moreB) return "";
        if (lineA.rfind("==", 0) == 0) section = lineA;
        if (!moreA || !moreB || lineA != lineB)
            return "line " + std::to_string(number) + " (" + section + "): Linux \"" +
                   (moreA ? lineA : "<end>") + "\", Windows \"" + (moreB ? lineB : "<end>") + "\"";
    }
}

class CrossCheck : public ::testing::TestWithParam<qmref::Sample> {};

TEST_P(CrossCheck, WindowsDrawsExactlyWhatLinuxDraws) {
    const char *directory = std::getenv("QUILLMARK_LINUX_REFERENCE");
    if (directory == nullptr || *directory == '\0')
        GTEST_SKIP() << "no Linux reference (QUILLMARK_LINUX_REFERENCE)";
    const qmref::Sample &sample = GetParam();
    std::string linux;
    const std::string path = std::string(directory) + "/" + sample.name + ".trace";
    ASSERT_TRUE(ReadFile(path, &linux)) << path;
    const std::string windows = qmref::TraceAll(sample);
    EXPECT_EQ(FirstDifference(linux, windows), "");
    // A symbology this build knows must accept its sample, or the comparison
    // proves nothing.
    if (BarCodeName(sample.mask) != nullptr) {
        EXPECT_NE(windows.find("result 1"), std::string::npos)
            << sample.text << " is not drawn as " << BarCodeName(sample.mask);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CrossCheck, ::testing::ValuesIn(qmref::kSamples),
                         [](const ::testing::TestParamInfo<qmref::Sample> &each) {
                             std::string name = each.param.name;
                             for (char &c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

}  // namespace

namespace qmref {
void PrintTo(const Sample &sample, std::ostream *os) { *os << sample.name; }
}  // namespace qmref
