// The kernel part of the Win32 subset: the multiply-divide helper, the
// global heap and the file calls, with the results the back-ends rely on.

// Written against Win32 alone: a Windows build runs them against the real
// kernel.
#include <gtest/gtest.h>
#include <windows.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <climits>
#include <cstring>
#include <filesystem>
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

HANDLE CreateNew(const std::string &path, HANDLE like = nullptr) {
    return CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                       like);
}

HANDLE OpenForType(const std::string &path) {
    return CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

TEST(PlatformKernel, FileCallsCreateExclusivelyWriteAndRename) {
    qmtest::TempDir dir;
    HANDLE f = CreateNew(dir.File("f"));
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(f, "abc", 3, &written, nullptr));
    EXPECT_EQ(written, 3u);
    EXPECT_TRUE(CloseHandle(f));
    EXPECT_EQ(qmtest::ReadBytes(dir.File("f")), (std::vector<uint8_t>{'a', 'b', 'c'}));
    // Never over an existing name, and never through a link.
    EXPECT_EQ(CreateNew(dir.File("f")), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
    EXPECT_EQ(CreateNew(dir.File("no/such/dir")), INVALID_HANDLE_VALUE);
#ifndef _WIN32
    // A link planted under the name is not followed, even to a missing file.
    ASSERT_EQ(::symlink(dir.File("planted").c_str(), dir.File("l").c_str()), 0);
    EXPECT_EQ(CreateNew(dir.File("l")), INVALID_HANDLE_VALUE);
    EXPECT_FALSE(std::filesystem::exists(dir.File("planted")));
    ASSERT_TRUE(DeleteFileA(dir.File("l").c_str()));
#endif

    ASSERT_TRUE(qmtest::WriteBytes(dir.File("g"), {'g'}));
    EXPECT_TRUE(
        MoveFileExA(dir.File("g").c_str(), dir.File("f").c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(qmtest::ReadBytes(dir.File("f")), std::vector<uint8_t>{'g'});
    ASSERT_TRUE(qmtest::WriteBytes(dir.File("g"), {'h'}));
    EXPECT_FALSE(MoveFileExA(dir.File("g").c_str(), dir.File("f").c_str(), 0));
    EXPECT_TRUE(DeleteFileA(dir.File("f").c_str()));
    EXPECT_FALSE(DeleteFileA(dir.File("f").c_str()));

    // A file opened without access tells its kind; a directory counts as a
    // disk, as on Windows.
    HANDLE g = OpenForType(dir.File("g"));
    ASSERT_NE(g, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetFileType(g), static_cast<DWORD>(FILE_TYPE_DISK));
    EXPECT_TRUE(CloseHandle(g));
    HANDLE d = OpenForType(dir.path());
    ASSERT_NE(d, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetFileType(d), static_cast<DWORD>(FILE_TYPE_DISK));
    EXPECT_TRUE(CloseHandle(d));
    EXPECT_EQ(OpenForType(dir.File("missing")), INVALID_HANDLE_VALUE);
}

}  // namespace
