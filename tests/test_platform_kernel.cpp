// The kernel part of the Win32 subset: the multiply-divide helper, the
// global heap and the file calls, with the results the back-ends rely on.

// Written against Win32 alone: a Windows build runs them against the real
// kernel.
#include <gtest/gtest.h>
#include <windows.h>

#include <climits>
#include <cstring>
#include <set>
#include <string>

#include "support/picture_files.h"

namespace {

TEST(PlatformKernel, MulDivRoundsToNearestLikeWindows) {
    struct Case {
        int a, b, c, expected;
    };
    const Case cases[] = {
        {8, 200, 64, 25},          // the default font height of a 200-unit rectangle
        {8, 100, 64, 13},          // 12.5 rounds away from zero
        {5000, 1440, 2540, 2835},  // 2834.6
        {2000, 1440, 2540, 1134},  // 1133.9
        {300, 10000, 254, 11811},  // 11811.02
        {600, 10000, 254, 23622},
        {-5, 1, 2, -3},  // -2.5 rounds away from zero too
        {5, -1, -2, 3},
        {7, 1, -2, -4},
        {1, 1, 0, -1},                         // zero divisor
        {INT_MAX, 2, 1, -1},                   // overflow
        {INT_MIN, 1, 1, -1},                   // below -INT_MAX
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX},  // the product may exceed 32 bits
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " " + std::to_string(c.b) + " " + std::to_string(c.c));
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected);
    }
}

TEST(PlatformKernel, GlobalBlocksAreZeroedSizedAndLocked) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 1000);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GlobalSize(h), 1000u);
    auto *p = static_cast<unsigned char *>(GlobalLock(h));
    ASSERT_NE(p, nullptr);
    EXPECT_NE(static_cast<void *>(p), h);  // a movable block's handle is not its address
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(p[i], 0) << i;
    std::memset(p, 0xAB, 1000);
    EXPECT_FALSE(GlobalUnlock(h));  // the last lock gone
    EXPECT_EQ(GlobalFree(h), nullptr);

    EXPECT_EQ(GlobalLock(nullptr), nullptr);
    EXPECT_EQ(GlobalSize(nullptr), 0u);
}

TEST(PlatformKernel, FileCallsCreateTruncateWriteAndRename) {
    qmtest::TempDir dir;
    ASSERT_TRUE(qmtest::WriteBytes(dir.File("f"), std::vector<uint8_t>(100, 'x')));
    HFILE f = _lcreat(dir.File("f").c_str(), 0);  // an existing file is truncated
    ASSERT_NE(f, HFILE_ERROR);
    EXPECT_EQ(_lwrite(f, "abc", 3), 3u);
    EXPECT_EQ(_lclose(f), 0);
    EXPECT_EQ(qmtest::ReadBytes(dir.File("f")), (std::vector<uint8_t>{'a', 'b', 'c'}));
    EXPECT_EQ(_lcreat(dir.File("no/such/dir").c_str(), 0), HFILE_ERROR);

    // Temporary names are new files, each one different.
    std::set<std::string> names;
    for (int i = 0; i < 20; ++i) {
        char name[MAX_PATH];
        ASSERT_NE(GetTempFileNameA(dir.path().c_str(), "qmk", 0, name), 0u);
        names.insert(name);
    }
    EXPECT_EQ(names.size(), 20u);
    EXPECT_EQ(dir.Entries().size(), 21u);
    char name[MAX_PATH];
    EXPECT_EQ(GetTempFileNameA(dir.File("missing").c_str(), "qmk", 0, name), 0u);

    EXPECT_TRUE(
        MoveFileExA(names.begin()->c_str(), dir.File("f").c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_TRUE(qmtest::ReadBytes(dir.File("f")).empty());
    EXPECT_FALSE(MoveFileExA(std::next(names.begin())->c_str(), dir.File("f").c_str(), 0));
    EXPECT_TRUE(DeleteFileA(dir.File("f").c_str()));
    EXPECT_FALSE(DeleteFileA(dir.File("f").c_str()));
}

}  // namespace
