// The Windows build against the Linux build: the same table of symbols,
// drawn by quillmark.dll under Wine, must give exactly the BarDC calls that
// the Linux build wrote (quillmark_reference; the directory is named by
// QUILLMARK_LINUX_REFERENCE). Any difference is a fault of one build: the
// layout, the encoding and the calls are integer work on the same sources.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "picture_compare.h"
#include "quillmark.h"
#include "reference_cases.h"

namespace {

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
    ASSERT_TRUE(qmref::ReadFile(path, &linux)) << path;
    const std::string windows = qmref::TraceAll(sample);
    EXPECT_EQ(FirstDifference(linux, windows), "");
    // A symbology this build knows must accept its sample, or the comparison
    // proves nothing.
    if (BarCodeName(sample.mask) != nullptr) {
        EXPECT_NE(windows.find("result 1"), std::string::npos)
            << sample.text << " is not drawn as " << BarCodeName(sample.mask);
    }
}

// Black and white are drawn alike by every device; other colours GDI
// dithers on a one-bit bitmap.
bool PureColour(const qmref::Sample &sample) {
    return sample.color == 0x000000 || sample.color == 0xFFFFFF;
}

// The sample through BarToWmf and BarToBmp under Wine, compared with the
// files our Linux platform layer wrote: the same metafile records, and for
// drawings without text (the platforms' fonts differ) the same pixels.
void ComparePictures(const qmref::Sample &sample, bool metafiles, bool bitmaps) {
    const char *directory = std::getenv("QUILLMARK_LINUX_REFERENCE");
    if (directory == nullptr || *directory == '\0')
        GTEST_SKIP() << "no Linux reference (QUILLMARK_LINUX_REFERENCE)";
    char temp[MAX_PATH] = {};
    GetTempPathA(sizeof temp, temp);
    const std::string scratch =
        std::string(temp) + "quillmark-gdi-" + std::to_string(GetCurrentProcessId());
    int differences = 0;
    for (const qmref::Variant &variant : qmref::Variants()) {
        if (differences >= 3) break;
        const std::string stem = qmref::PictureStem(sample, variant);
        SCOPED_TRACE(stem);
        char text[300];
        BarParams params;
        qmref::FillParams(sample, variant, text, &params);
        std::string ours, gdi;
        const bool drawn = qmref::ReadFile(std::string(directory) + "/" + stem + ".wmf", &ours);
        const std::string wmf = scratch + ".wmf";
        DeleteFileA(wmf.c_str());
        ASSERT_EQ(BarToWmf(wmf.c_str(), qmref::kPictureWidth, qmref::kPictureHeight,
                           qmref::kMetafileResolution, &params),
                  drawn ? BAR_OK : BAR_ERR_DRAW);
        if (!drawn) continue;
        ASSERT_TRUE(qmref::ReadFile(wmf, &gdi));
        DeleteFileA(wmf.c_str());
        if (metafiles) {
            const std::string difference =
                qmref::CompareMetafiles(qmref::ReadMetafile(ours), qmref::ReadMetafile(gdi));
            EXPECT_EQ(difference, "");
            differences += difference.empty() ? 0 : 1;
        }
        if (!bitmaps || qmref::DrawsText(sample, variant)) continue;
        ours.clear();
        gdi.clear();
        const std::string bmp = scratch + ".bmp";
        ASSERT_TRUE(qmref::ReadFile(std::string(directory) + "/" + stem + ".bmp", &ours));
        ASSERT_EQ(BarToBmp(bmp.c_str(), qmref::kPictureWidth, qmref::kPictureHeight,
                           qmref::kBitmapResolution, &params),
                  BAR_OK);
        ASSERT_TRUE(qmref::ReadFile(bmp, &gdi));
        DeleteFileA(bmp.c_str());
        const std::string difference = qmref::CompareBitmaps(ours, gdi);
        EXPECT_EQ(difference, "");
        differences += difference.empty() ? 0 : 1;
    }
}

// Where the platform layer and GDI differ, GDI is right.
TEST_P(CrossCheck, PlatformLayerRecordsAndPaintsAsGdiDoes) {
    ComparePictures(GetParam(), true, PureColour(GetParam()));
}

// GDI fills with a solid brush of a colour other than black or white by an
// ordered dither on a one-bit bitmap, and maps such a pen colour by its own
// rule (light grey outlines come out black); our platform layer takes the
// nearer of black and white for both. Enable once it dithers as GDI does.
TEST(CrossCheckColour, DISABLED_ColouredBarsOnTheBitmapAsGdiPaintsThem) {
    for (const qmref::Sample &sample : qmref::kSamples) {
        if (PureColour(sample)) continue;
        SCOPED_TRACE(sample.name);
        ComparePictures(sample, false, true);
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
