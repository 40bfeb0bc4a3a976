// The user part of the Win32 subset: the process-wide clipboard, the
// message box on standard error, rectangles and the focus.

// The Win32 subset of builds without Windows; a Windows build links the
// real Win32 instead, which these tests do not describe.
#ifndef _WIN32
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <cstring>
#include <thread>

namespace {

HGLOBAL TextBlock(const char *text) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, std::strlen(text) + 1);
    std::strcpy(static_cast<char *>(GlobalLock(h)), text);
    GlobalUnlock(h);
    return h;
}

// Format numbers the tests use freely; CF_METAFILEPICT is 3.
constexpr UINT kFormat = 0xC123;

TEST(PlatformClipboard, OwnsWhatIsPlacedAndServesOneThreadAtATime) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    ASSERT_TRUE(EmptyClipboard());
    HGLOBAL first = TextBlock("first");
    EXPECT_EQ(SetClipboardData(kFormat, first), first);
    // Replacing data frees the old block (the sanitizer build would see a leak).
    HGLOBAL second = TextBlock("second");
    EXPECT_EQ(SetClipboardData(kFormat, second), second);
    EXPECT_EQ(GetClipboardData(kFormat), second);
    EXPECT_EQ(GetClipboardData(kFormat + 1), nullptr);

    // Another thread can neither open nor read it meanwhile.
    std::atomic<int> opened{-1};
    std::thread other([&] { opened = OpenClipboard(nullptr); });
    other.join();
    EXPECT_EQ(opened, FALSE);
    EXPECT_TRUE(CloseClipboard());

    std::thread reader([&] {
        opened = OpenClipboard(nullptr);
        HANDLE h = GetClipboardData(kFormat);
        const char *text = h != nullptr ? static_cast<const char *>(GlobalLock(h)) : nullptr;
        EXPECT_STREQ(text, "second");
        if (h != nullptr) GlobalUnlock(h);
        CloseClipboard();
    });
    reader.join();
    EXPECT_EQ(opened, TRUE);

    // Closed: nothing can be read or placed.
    EXPECT_EQ(GetClipboardData(kFormat), nullptr);
    HGLOBAL refused = TextBlock("refused");
    EXPECT_EQ(SetClipboardData(kFormat, refused), nullptr);
    GlobalFree(refused);
    EXPECT_FALSE(EmptyClipboard());
    EXPECT_FALSE(CloseClipboard());

    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_TRUE(EmptyClipboard());
    EXPECT_EQ(GetClipboardData(kFormat), nullptr);
    CloseClipboard();
}

TEST(PlatformUser, MessageBoxIsOneLineOnStandardError) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBoxA(nullptr, "line 1\r\nline 2", "Caption", MB_OK | MB_SYSTEMMODAL), IDOK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Caption: line 1\r\nline 2\n");
}

TEST(PlatformUser, RectanglesAreSetAndNoWindowHasTheFocus) {
    RECT r;
    EXPECT_TRUE(SetRect(&r, 1, 2, 3, 4));
    EXPECT_EQ(r.left + r.top * 10 + r.right * 100 + r.bottom * 1000, 4321);
    EXPECT_EQ(GetFocus(), nullptr);
}

}  // namespace

#endif
