// How the file exports replace what a path names: a symbolic link keeps
// pointing at its file, which gets the picture and keeps its permissions;
// devices and pipes are never replaced; a directory the caller may not
// write is refused. The temporary file never stays behind.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "quillmark.h"
#include "support/parameter_block.h"
#include "support/picture_files.h"

namespace {

using qmtest::ReadBytes;
using qmtest::TempDir;

const std::vector<uint8_t> kOld = {'o', 'l', 'd'};

using Export = int(WINAPI *)(LPCSTR, int, int, int, BarParams *);
struct Exporter {
    const char *name;
    Export write;
};
const Exporter kExporters[] = {{"wmf", BarToWmf}, {"bmp", BarToBmp}};

int Write(Export write, const std::string &path) {
    BarParams p = qmtest::ParamsFor("12345670", BAR_2OF5_INTERLEAVED);
    return write(path.c_str(), 5000, 2000, 300, &p);
}

mode_t Mode(const std::string &path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

bool IsPicture(const std::vector<uint8_t> &bytes) {
    return bytes.size() > 62 && ((bytes[0] == 'B' && bytes[1] == 'M') || bytes[0] == 0xD7);
}

TEST(FileReplace, ASymbolicLinkKeepsPointingAtTheFileReplaced) {
    for (const Exporter &e : kExporters) {
        SCOPED_TRACE(e.name);
        TempDir dir;
        ASSERT_TRUE(qmtest::WriteBytes(dir.File("real"), kOld));
        std::filesystem::create_symlink("real", dir.File("link"));
        EXPECT_EQ(Write(e.write, dir.File("link")), BAR_OK);
        EXPECT_TRUE(std::filesystem::is_symlink(dir.File("link")));
        EXPECT_EQ(std::filesystem::read_symlink(dir.File("link")), "real");
        EXPECT_TRUE(IsPicture(ReadBytes(dir.File("real"))));
        EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"link", "real"}));
    }
}

// A link into another directory: the temporary file is made beside the
// file replaced, so that the rename stays on its file system.
TEST(FileReplace, ALinkIntoAnotherDirectoryReplacesThereAndLeavesNothingHere) {
    TempDir here, there;
    ASSERT_TRUE(qmtest::WriteBytes(there.File("real"), kOld));
    std::filesystem::create_symlink(there.File("real"), here.File("link"));
    EXPECT_EQ(Write(BarToBmp, here.File("link")), BAR_OK);
    EXPECT_TRUE(std::filesystem::is_symlink(here.File("link")));
    EXPECT_TRUE(IsPicture(ReadBytes(there.File("real"))));
    EXPECT_EQ(here.Entries(), std::vector<std::string>{"link"});
    EXPECT_EQ(there.Entries(), std::vector<std::string>{"real"});
}

TEST(FileReplace, AReplacedFileKeepsItsPermissions) {
    const mode_t modes[] = {0600, 0640, 0444, 0755};
    for (const Exporter &e : kExporters) {
        for (mode_t mode : modes) {
            SCOPED_TRACE(std::string(e.name) + " " + std::to_string(mode));
            TempDir dir;
            ASSERT_TRUE(qmtest::WriteBytes(dir.File("x"), kOld));
            ASSERT_EQ(::chmod(dir.File("x").c_str(), mode), 0);
            EXPECT_EQ(Write(e.write, dir.File("x")), BAR_OK);
            EXPECT_EQ(Mode(dir.File("x")) & 07777, mode);
            EXPECT_TRUE(IsPicture(ReadBytes(dir.File("x"))));
            EXPECT_EQ(dir.Entries(), std::vector<std::string>{"x"});
        }
    }
}

// A pipe and a device are refused, never replaced by a regular file.
TEST(FileReplace, PipesAndDevicesAreNeverReplaced) {
    for (const Exporter &e : kExporters) {
        SCOPED_TRACE(e.name);
        TempDir dir;
        ASSERT_EQ(::mkfifo(dir.File("pipe").c_str(), 0644), 0);
        EXPECT_EQ(Write(e.write, dir.File("pipe")), BAR_ERR_FILE);
        EXPECT_TRUE(S_ISFIFO(Mode(dir.File("pipe"))));
        EXPECT_EQ(dir.Entries(), std::vector<std::string>{"pipe"});

        // /dev/full refuses every byte; a root user could replace the node.
        ASSERT_TRUE(S_ISCHR(Mode("/dev/full")));
        EXPECT_EQ(Write(e.write, "/dev/full"), BAR_ERR_FILE);
        EXPECT_TRUE(S_ISCHR(Mode("/dev/full")));
        std::filesystem::create_symlink("/dev/full", dir.File("full"));
        EXPECT_EQ(Write(e.write, dir.File("full")), BAR_ERR_FILE);
        EXPECT_TRUE(S_ISCHR(Mode("/dev/full")));
        EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"full", "pipe"}));
    }
}

// A directory the caller may not write: the file cannot be made, and the
// old one stays. Run as a user without rights: a child process that gives
// up root when the tests run as root.
TEST(FileReplace, ADirectoryWithoutWriteRightsIsRefused) {
    // Outside the build tree, whose parents the other user may not enter.
    const std::string locked =
        std::filesystem::temp_directory_path() / ("quillmark-locked-" + std::to_string(::getpid()));
    std::filesystem::remove_all(locked);
    ASSERT_TRUE(std::filesystem::create_directory(locked));
    ASSERT_TRUE(qmtest::WriteBytes(locked + "/x", kOld));
    ASSERT_EQ(::chmod((locked + "/x").c_str(), 0666), 0);
    ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        constexpr uid_t kNobody = 65534;
        if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) _exit(77);
        // The directory is readable and enterable, only not writable.
        if (::access(locked.c_str(), W_OK) == 0) _exit(78);
        int worst = BAR_ERR_FILE;
        for (const Exporter &e : kExporters)
            if (Write(e.write, locked + "/x") != BAR_ERR_FILE) worst = -1;
        _exit(worst == BAR_ERR_FILE ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    const std::vector<uint8_t> after = ReadBytes(locked + "/x");
    ::chmod(locked.c_str(), 0755);
    std::vector<std::string> entries;
    for (const auto &entry : std::filesystem::directory_iterator(locked))
        entries.push_back(entry.path().filename().string());
    std::filesystem::remove_all(locked);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "could not give up root to test as nobody";
    ASSERT_NE(WEXITSTATUS(status), 78) << "the user without rights can write the directory";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(after, kOld);
    EXPECT_EQ(entries, std::vector<std::string>{"x"});
}

}  // namespace
