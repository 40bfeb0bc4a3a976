// How the file exports replace what a path names: a symbolic link keeps
// pointing at its file, which gets the picture and keeps its permissions;
// devices, pipes, sockets, directories and links that lead nowhere are
// never replaced; a directory the caller may not write is refused. The
// temporary file is a fresh one of its own and never stays behind.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/fault_injection.h"
#include "quillmark.h"
#include "support/parameter_block.h"
#include "support/picture_files.h"
#include "windows/atomic_file.h"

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

// A directory the caller may not write: the file cannot be made, for the
// reason the system gives (EACCES), and the old one stays. Run as a user
// without rights: a child process that gives up root when the tests run as
// root.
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
        for (const Exporter &e : kExporters) {
            errno = EDOM;
            if (Write(e.write, locked + "/x") != BAR_ERR_FILE || errno != EACCES) worst = -1;
        }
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

bool IsLink(const std::string &path) { return S_ISLNK(Mode(path)); }

// What a path names before the export, and what must hold afterwards.
struct Kind {
    const char *name;
    // Makes the target in here (a link's file may go to there) and gives
    // the path written.
    std::string (*make)(const TempDir &here, const TempDir &there);
    int result;
    void (*check)(const TempDir &here, const TempDir &there);
};

// New files in this table are made under this umask.
constexpr mode_t kUmask = 027;

std::string Regular(const TempDir &here, mode_t mode) {
    qmtest::WriteBytes(here.File("x"), kOld);
    ::chmod(here.File("x").c_str(), mode);
    return here.File("x");
}

void IsPictureOfMode(const TempDir &here, mode_t mode) {
    EXPECT_TRUE(S_ISREG(Mode(here.File("x"))));
    EXPECT_EQ(Mode(here.File("x")) & 07777, mode);
    EXPECT_TRUE(IsPicture(ReadBytes(here.File("x"))));
    EXPECT_EQ(here.Entries(), std::vector<std::string>{"x"});
}

// A socket bound under a name relative to its directory: a socket's path
// is limited to about a hundred bytes, and the test directory's may not be.
bool BindSocket(const std::string &directory, const char *name) {
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(directory);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, name, sizeof address.sun_path - 1);
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound =
        s >= 0 && ::bind(s, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    if (s >= 0) ::close(s);
    std::filesystem::current_path(before);
    return bound;
}

const Kind kKinds[] = {
    {"nothing yet: a new file with a new file's mode",
     [](const TempDir &here, const TempDir &) { return here.File("x"); }, BAR_OK,
     [](const TempDir &here, const TempDir &) { IsPictureOfMode(here, 0666 & ~kUmask); }},
    {"a regular file of mode 0644",
     [](const TempDir &here, const TempDir &) { return Regular(here, 0644); }, BAR_OK,
     [](const TempDir &here, const TempDir &) { IsPictureOfMode(here, 0644); }},
    {"a regular file of mode 0600",
     [](const TempDir &here, const TempDir &) { return Regular(here, 0600); }, BAR_OK,
     [](const TempDir &here, const TempDir &) { IsPictureOfMode(here, 0600); }},
    {"a FIFO",
     [](const TempDir &here, const TempDir &) {
         ::mkfifo(here.File("x").c_str(), 0644);
         return here.File("x");
     },
     BAR_ERR_FILE,
     [](const TempDir &here, const TempDir &) {
         EXPECT_TRUE(S_ISFIFO(Mode(here.File("x"))));
         EXPECT_EQ(here.Entries(), std::vector<std::string>{"x"});
     }},
    {"a socket",
     [](const TempDir &here, const TempDir &) {
         EXPECT_TRUE(BindSocket(here.path(), "x"));
         return here.File("x");
     },
     BAR_ERR_FILE,
     [](const TempDir &here, const TempDir &) {
         EXPECT_TRUE(S_ISSOCK(Mode(here.File("x"))));
         EXPECT_EQ(here.Entries(), std::vector<std::string>{"x"});
     }},
    {"a directory",
     [](const TempDir &here, const TempDir &) {
         std::filesystem::create_directory(here.File("x"));
         return here.File("x");
     },
     BAR_ERR_FILE,
     [](const TempDir &here, const TempDir &) {
         EXPECT_TRUE(S_ISDIR(Mode(here.File("x"))));
         EXPECT_TRUE(std::filesystem::is_empty(here.File("x")));
         EXPECT_EQ(here.Entries(), std::vector<std::string>{"x"});
     }},
    {"a link to a regular file of mode 0600",
     [](const TempDir &here, const TempDir &) {
         Regular(here, 0600);
         std::filesystem::create_symlink("x", here.File("link"));
         return here.File("link");
     },
     BAR_OK,
     [](const TempDir &here, const TempDir &) {
         EXPECT_EQ(std::filesystem::read_symlink(here.File("link")), "x");
         EXPECT_EQ(Mode(here.File("x")) & 07777, 0600u);
         EXPECT_TRUE(IsPicture(ReadBytes(here.File("x"))));
         EXPECT_EQ(here.Entries(), (std::vector<std::string>{"link", "x"}));
     }},
    {"a chain of links, the last into another directory",
     [](const TempDir &here, const TempDir &there) {
         qmtest::WriteBytes(there.File("x"), kOld);
         std::filesystem::create_symlink(there.File("x"), here.File("b"));
         std::filesystem::create_symlink("b", here.File("a"));
         return here.File("a");
     },
     BAR_OK,
     [](const TempDir &here, const TempDir &there) {
         EXPECT_EQ(std::filesystem::read_symlink(here.File("a")), "b");
         EXPECT_EQ(std::filesystem::read_symlink(here.File("b")), there.File("x"));
         EXPECT_TRUE(IsPicture(ReadBytes(there.File("x"))));
         EXPECT_EQ(here.Entries(), (std::vector<std::string>{"a", "b"}));
         EXPECT_EQ(there.Entries(), std::vector<std::string>{"x"});
     }},
    {"a link to a directory",
     [](const TempDir &here, const TempDir &there) {
         std::filesystem::create_symlink(there.path(), here.File("link"));
         return here.File("link");
     },
     BAR_ERR_FILE,
     [](const TempDir &here, const TempDir &there) {
         EXPECT_TRUE(IsLink(here.File("link")));
         EXPECT_EQ(here.Entries(), std::vector<std::string>{"link"});
         EXPECT_TRUE(there.Entries().empty());
     }},
    // Writing through it would create a file wherever the link says, the
    // way a link planted in a shared directory redirects a write.
    {"a link that leads nowhere",
     [](const TempDir &here, const TempDir &there) {
         std::filesystem::create_symlink(there.File("missing"), here.File("link"));
         return here.File("link");
     },
     BAR_ERR_FILE,
     [](const TempDir &here, const TempDir &there) {
         EXPECT_EQ(std::filesystem::read_symlink(here.File("link")), there.File("missing"));
         EXPECT_EQ(here.Entries(), std::vector<std::string>{"link"});
         EXPECT_TRUE(there.Entries().empty());
     }},
    {"a link to a FIFO",
     [](const TempDir &here, const TempDir &there) {
         ::mkfifo(there.File("fifo").c_str(), 0644);
         std::filesystem::create_symlink(there.File("fifo"), here.File("link"));
         return here.File("link");
     },
     BAR_ERR_FILE,
     [](const TempDir &here, const TempDir &there) {
         EXPECT_TRUE(IsLink(here.File("link")));
         EXPECT_TRUE(S_ISFIFO(Mode(there.File("fifo"))));
         EXPECT_EQ(there.Entries(), std::vector<std::string>{"fifo"});
     }},
    // Root may write /dev, so only the refusal keeps the device a device.
    {"/dev/null", [](const TempDir &, const TempDir &) { return std::string("/dev/null"); },
     BAR_ERR_FILE,
     [](const TempDir &, const TempDir &) { EXPECT_TRUE(S_ISCHR(Mode("/dev/null"))); }},
    {"a link to /dev/null",
     [](const TempDir &here, const TempDir &) {
         std::filesystem::create_symlink("/dev/null", here.File("link"));
         return here.File("link");
     },
     BAR_ERR_FILE,
     [](const TempDir &here, const TempDir &) {
         EXPECT_TRUE(S_ISCHR(Mode("/dev/null")));
         EXPECT_EQ(here.Entries(), std::vector<std::string>{"link"});
     }},
};

TEST(FileReplace, EachKindOfTargetIsReplacedOrRefused) {
    ASSERT_TRUE(S_ISCHR(Mode("/dev/null")));
    const mode_t mask = ::umask(kUmask);
    for (const Exporter &e : kExporters) {
        for (const Kind &kind : kKinds) {
            SCOPED_TRACE(std::string(e.name) + ", " + kind.name);
            TempDir here, there;
            const std::string path = kind.make(here, there);
            EXPECT_EQ(Write(e.write, path), kind.result);
            kind.check(here, there);
        }
    }
    ::umask(mask);
}

// The owner stays where the process may keep it: root gives the new file
// the old one's owner and group, and with them its set-user bit.
TEST(FileReplace, AFileOfAnotherUserKeepsItsOwnerWhenRootReplacesIt) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
    constexpr uid_t kNobody = 65534;
    for (const Exporter &e : kExporters) {
        SCOPED_TRACE(e.name);
        TempDir dir;
        ASSERT_TRUE(qmtest::WriteBytes(dir.File("x"), kOld));
        ASSERT_EQ(::chown(dir.File("x").c_str(), kNobody, kNobody), 0);
        ASSERT_EQ(::chmod(dir.File("x").c_str(), 04750), 0);
        EXPECT_EQ(Write(e.write, dir.File("x")), BAR_OK);
        struct stat st {};
        ASSERT_EQ(::lstat(dir.File("x").c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, kNobody);
        EXPECT_EQ(st.st_gid, kNobody);
        EXPECT_EQ(st.st_mode & 07777, 04750u);
        EXPECT_TRUE(IsPicture(ReadBytes(dir.File("x"))));
    }
}

// The temporary name does not grow with the target's: a name as long as
// the directory takes is written, new or replaced, and one byte more is the
// system's refusal, leaving nothing behind.
TEST(FileReplace, NamesAsLongAsTheSystemTakesAreWritten) {
    for (const Exporter &e : kExporters) {
        SCOPED_TRACE(e.name);
        TempDir dir;
        const long longest = ::pathconf(dir.path().c_str(), _PC_NAME_MAX);
        ASSERT_GE(longest, 255);
        const std::string name(static_cast<size_t>(longest), 'n');
        EXPECT_EQ(Write(e.write, dir.File(name)), BAR_OK);
        EXPECT_TRUE(IsPicture(ReadBytes(dir.File(name))));
        ASSERT_TRUE(qmtest::WriteBytes(dir.File(name), kOld));
        EXPECT_EQ(Write(e.write, dir.File(name)), BAR_OK);
        EXPECT_TRUE(IsPicture(ReadBytes(dir.File(name))));
        EXPECT_EQ(Write(e.write, dir.File(name + "n")), BAR_ERR_FILE);
        EXPECT_EQ(dir.Entries(), std::vector<std::string>{name});
    }
}

// A failed write or rename of the export's own leaves the old file whole
// and no temporary file: the first point of each kind, failed on purpose.
TEST(FileReplace, AFailedWriteOrRenameLeavesTheOldFileAndNothingElse) {
    for (const Exporter &e : kExporters) {
        for (const char *point : {"write a file", "rename a file"}) {
            SCOPED_TRACE(std::string(e.name) + ", " + point);
            bool reached = false;
            for (long k = 1; k < 1000 && !reached; ++k) {
                TempDir dir;
                ASSERT_TRUE(qmtest::WriteBytes(dir.File("x"), kOld));
                qmplatform::FailAt(k);
                const int result = Write(e.write, dir.File("x"));
                const char *failed = qmplatform::FailedPoint();
                qmplatform::FailAt(0);
                ASSERT_NE(failed, nullptr) << "the export passed no point of this kind";
                if (std::strcmp(failed, point) != 0) continue;
                reached = true;
                EXPECT_EQ(result, BAR_ERR_FILE);
                EXPECT_EQ(ReadBytes(dir.File("x")), kOld);
                EXPECT_EQ(dir.Entries(), std::vector<std::string>{"x"});
            }
            EXPECT_TRUE(reached);
        }
    }
}

// Links planted at every name the earlier temporary files took (the prefix
// "qmk", a 16-bit number in hexadecimal, ".TMP") are neither followed nor
// replaced: the victim they point at keeps its bytes.
TEST(FileReplace, LinksAtTheOldPredictableTemporaryNamesAreNotFollowed) {
    TempDir here, there;
    ASSERT_TRUE(qmtest::WriteBytes(there.File("victim"), kOld));
    for (unsigned n = 1; n <= 0xFFFF; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "qmk%X.TMP", n);
        ASSERT_EQ(::symlink(there.File("victim").c_str(), here.File(name).c_str()), 0);
    }
    for (const Exporter &e : kExporters) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(Write(e.write, here.File("x")), BAR_OK);
        EXPECT_TRUE(IsPicture(ReadBytes(here.File("x"))));
    }
    EXPECT_EQ(ReadBytes(there.File("victim")), kOld);
    EXPECT_EQ(there.Entries(), std::vector<std::string>{"victim"});
    const std::vector<std::string> entries = here.Entries();
    EXPECT_EQ(entries.size(), 0xFFFFu + 1);
    for (const std::string &name : entries) {
        if (name != "x") {
            ASSERT_TRUE(IsLink(here.File(name))) << name;
        }
    }
}

// What the contents see of the temporary file while they write it, and what
// a failure of theirs leaves.
struct Seen {
    std::string directory;
    std::vector<std::string> entries;
    std::string named;         // the temporary file's name, if it has one
    std::string open;          // the path the system gives the open file
    struct stat temporary {};  // the file open to write, by its name or not
    int result = BAR_OK;
    bool halfWritten = false;
};

int Observe(HANDLE file, void *user) {
    auto *seen = static_cast<Seen *>(user);
    for (const auto &entry : std::filesystem::directory_iterator(seen->directory)) {
        const std::string name = entry.path().filename().string();
        seen->entries.push_back(name);
        if (name.rfind(".qm", 0) == 0) seen->named = name;
    }
    // The file open to write is the only one of this process in the
    // directory that has no name left, or the named temporary file.
    for (const auto &entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
        const bool unnamed = target.rfind(seen->directory + "/#", 0) == 0;
        if (unnamed || (!seen->named.empty() && target == seen->directory + "/" + seen->named)) {
            seen->open = target;
            ::stat(entry.path().c_str(), &seen->temporary);
        }
    }
    const BYTE half[] = {'h', 'a', 'l', 'f'};
    if (seen->halfWritten && !WriteAll(file, half, sizeof half)) return BAR_ERR_FILE;
    return seen->result;
}

struct Bytes {
    const BYTE *bytes;
    uint64_t size;
};

int WriteHeld(HANDLE file, void *user) {
    const auto *held = static_cast<const Bytes *>(user);
    return WriteAll(file, held->bytes, held->size) ? BAR_OK : BAR_ERR_FILE;
}

// The two ways a file is written: unnamed until whole, and under a named
// temporary file where the file system has no unnamed files.
enum class Way { kUnnamed, kNamed };
const Way kWays[] = {Way::kUnnamed, Way::kNamed};
const char *NameOf(Way way) { return way == Way::kUnnamed ? "unnamed" : "named"; }

int WriteThe(Way way, const std::string &path, FileContents contents, void *user) {
    qmplatform::RefuseUnnamedFiles(way == Way::kNamed);
    const int result = WriteFileAtomically(path.c_str(), contents, user);
    qmplatform::RefuseUnnamedFiles(false);
    return result;
}

// The file written is a regular file of its own, not a link, in the
// directory of the file replaced, owned by this process, and already of
// the final mode. Unnamed, it has no name at all until it is whole; named,
// its name is ".qm" and 13 base-32 digits, new at each call.
TEST(FileReplace, TheTemporaryIsAFreshFileOfItsOwnBesideTheTarget) {
    for (Way way : kWays) {
        SCOPED_TRACE(NameOf(way));
        TempDir dir;
        ASSERT_TRUE(qmtest::WriteBytes(dir.File("x"), kOld));
        ASSERT_EQ(::chmod(dir.File("x").c_str(), 0640), 0);
        std::set<std::string> names;
        for (int call = 0; call < 3; ++call) {
            Seen seen;
            seen.directory = dir.path();
            EXPECT_EQ(WriteThe(way, dir.File("x"), Observe, &seen), BAR_OK);
            if (way == Way::kUnnamed) {
                EXPECT_EQ(seen.entries, std::vector<std::string>{"x"});
                EXPECT_EQ(seen.temporary.st_nlink, 0u);
                // Linux names a file without links by its directory.
                EXPECT_EQ(seen.open.rfind(dir.path() + "/#", 0), 0u) << seen.open;
            } else {
                ASSERT_EQ(seen.entries.size(), 2u);
                EXPECT_EQ(seen.named.size(), 16u) << seen.named;
                EXPECT_EQ(seen.named.find_first_not_of("0123456789abcdefghijklmnopqrstuv", 3),
                          std::string::npos)
                    << seen.named;
                names.insert(seen.named);
                EXPECT_EQ(seen.temporary.st_nlink, 1u);
            }
            EXPECT_TRUE(S_ISREG(seen.temporary.st_mode));
            EXPECT_EQ(seen.temporary.st_uid, ::geteuid());
            EXPECT_EQ(seen.temporary.st_mode & 07777, 0640u);
            EXPECT_TRUE(ReadBytes(dir.File("x")).empty());  // the contents wrote nothing
            EXPECT_EQ(dir.Entries(), std::vector<std::string>{"x"});
        }
        if (way == Way::kNamed) {
            EXPECT_EQ(names.size(), 3u);
        }
    }
}

// A failure of the contents, after some bytes or none, is the call's
// result, and the old file stays as it was with nothing beside it.
TEST(FileReplace, FailingContentsLeaveTheOldFileAndNoTemporary) {
    for (Way way : kWays) {
        for (int result : {BAR_ERR_FILE, BAR_ERR_RESOURCE}) {
            for (bool halfWritten : {false, true}) {
                SCOPED_TRACE(std::string(NameOf(way)) + ", " + std::to_string(result) +
                             (halfWritten ? ", half written" : ""));
                TempDir dir;
                ASSERT_TRUE(qmtest::WriteBytes(dir.File("x"), kOld));
                Seen seen;
                seen.directory = dir.path();
                seen.result = result;
                seen.halfWritten = halfWritten;
                EXPECT_EQ(WriteThe(way, dir.File("x"), Observe, &seen), result);
                EXPECT_EQ(seen.entries.size(), way == Way::kUnnamed ? 1u : 2u);
                EXPECT_FALSE(seen.open.empty());
                EXPECT_EQ(ReadBytes(dir.File("x")), kOld);
                EXPECT_EQ(dir.Entries(), std::vector<std::string>{"x"});
            }
        }
    }
    // Bytes held whole go out the same way.
    TempDir dir;
    const BYTE bytes[] = {'n', 'e', 'w'};
    EXPECT_EQ(WriteFileAtomically(dir.File("x").c_str(), bytes, sizeof bytes), BAR_OK);
    EXPECT_EQ(ReadBytes(dir.File("x")), (std::vector<uint8_t>{'n', 'e', 'w'}));
    EXPECT_EQ(WriteFileAtomically(dir.File("d/x").c_str(), bytes, sizeof bytes), BAR_ERR_FILE);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"x"});
}

// Every writer of files: the metafile, the bitmap and the pictures.
struct Writer {
    const char *name;
    int (*write)(const std::string &path);
};

int WritePicture(const std::string &path, uint32_t format) {
    BarParams p = qmtest::ParamsFor("12345670", BAR_2OF5_INTERLEAVED);
    BarPictureOptions options;
    BarPictureDefaults(&options);
    options.dwFormat = format;
    return BarToPicture(path.c_str(), &options, &p);
}

const Writer kWriters[] = {
    {"wmf", [](const std::string &path) { return Write(BarToWmf, path); }},
    {"bmp", [](const std::string &path) { return Write(BarToBmp, path); }},
    {"png", [](const std::string &path) { return WritePicture(path, BAR_PICTURE_PNG); }},
    {"svg", [](const std::string &path) { return WritePicture(path, BAR_PICTURE_SVG); }},
};

// A value errno never takes from a file export, set before each call so
// that a reason left over from before it does not pass for its own.
constexpr int kUntouched = EDOM;

// Why each writer failed, as errno: the reason the system gave for the
// path's condition, kept past the cleanup after it.
struct Condition {
    const char *name;
    std::string (*make)(const TempDir &dir);  // the path written
    int reason;
};

const Condition kConditions[] = {
    {"a missing directory", [](const TempDir &dir) { return dir.File("missing/x"); }, ENOENT},
    {"a regular file taken for a directory",
     [](const TempDir &dir) {
         qmtest::WriteBytes(dir.File("file"), kOld);
         return dir.File("file/x");
     },
     ENOTDIR},
    {"a directory",
     [](const TempDir &dir) {
         std::filesystem::create_directory(dir.File("x"));
         return dir.File("x");
     },
     EISDIR},
    // Neither is a file to replace; the system has no reason of its own.
    {"a FIFO",
     [](const TempDir &dir) {
         ::mkfifo(dir.File("x").c_str(), 0644);
         return dir.File("x");
     },
     EOPNOTSUPP},
    {"a link to a device",
     [](const TempDir &dir) {
         std::filesystem::create_symlink("/dev/full", dir.File("x"));
         return dir.File("x");
     },
     EOPNOTSUPP},
    {"a link into a missing directory",
     [](const TempDir &dir) {
         std::filesystem::create_symlink(dir.File("missing/x"), dir.File("x"));
         return dir.File("x");
     },
     ENOENT},
    {"a loop of links",
     [](const TempDir &dir) {
         std::filesystem::create_symlink("b", dir.File("a"));
         std::filesystem::create_symlink("a", dir.File("b"));
         return dir.File("a");
     },
     ELOOP},
    {"a name one byte longer than the directory takes",
     [](const TempDir &dir) {
         return dir.File(std::string(::pathconf(dir.path().c_str(), _PC_NAME_MAX) + 1, 'n'));
     },
     ENAMETOOLONG},
    {"a path longer than the system takes",
     [](const TempDir &dir) {
         std::string path = dir.path();
         while (path.size() <= PATH_MAX) path += "/" + std::string(200, 'd');
         return path;
     },
     ENAMETOOLONG},
};

TEST(FileReplace, AFailedFileLeavesTheSystemsReasonInErrno) {
    for (const Writer &w : kWriters) {
        for (const Condition &c : kConditions) {
            SCOPED_TRACE(std::string(w.name) + ", " + c.name);
            TempDir dir;
            const std::string path = c.make(dir);
            const std::vector<std::string> before = dir.Entries();
            errno = kUntouched;
            EXPECT_EQ(w.write(path), BAR_ERR_FILE);
            const int reason = errno;
            EXPECT_EQ(reason, c.reason) << std::strerror(reason);
            EXPECT_EQ(dir.Entries(), before);
        }
    }
}

// What each writer left in errno in a child process given its conditions
// by setup (false when it cannot make them): the reason after a failure,
// 0 after success. Empty when the child failed; unmade when it could not
// make the conditions.
std::vector<int> ReasonsInChild(const std::function<bool()> &setup, const std::string &path,
                                bool &unmade) {
    int channel[2];
    if (::pipe(channel) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        if (!setup()) _exit(77);
        for (const Writer &w : kWriters) {
            errno = kUntouched;
            const int result = w.write(path);
            const int reason = result == BAR_ERR_FILE ? errno : result == BAR_OK ? 0 : -result;
            if (::write(channel[1], &reason, sizeof reason) != sizeof reason) _exit(1);
        }
        _exit(0);
    }
    ::close(channel[1]);
    std::vector<int> reasons;
    int reason = 0;
    while (::read(channel[0], &reason, sizeof reason) == sizeof reason) reasons.push_back(reason);
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    unmade = WIFEXITED(status) && WEXITSTATUS(status) == 77;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    return reasons;
}

// A mount namespace of the child's own, where root mounts a small file
// system over the directory; it goes with the child.
bool MountInChild(const std::string &directory, unsigned long flags, const char *size) {
    return ::unshare(CLONE_NEWNS) == 0 &&
           ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           ::mount("tmpfs", directory.c_str(), "tmpfs", flags, size) == 0;
}

// Fills a file system to its last byte.
bool Fill(const std::string &path) {
    FILE *file = std::fopen(path.c_str(), "w");
    if (file == nullptr) return false;
    const std::vector<char> block(4096, 'f');
    while (std::fwrite(block.data(), 1, block.size(), file) == block.size()) {
    }
    std::fclose(file);
    return errno == ENOSPC;
}

// The conditions only a child can give itself: a file system full or
// mounted read-only (for root, who may mount), a file size limit (for
// anyone). Root is not held back by a directory's permission bits, so the
// read-only directory is a read-only mount; ADirectoryWithoutWriteRightsIsRefused
// tries the bits as a user without rights.
TEST(FileReplace, AFullDiskAReadOnlyMountAndAFileSizeLimitAreTheirOwnReasons) {
    struct Case {
        const char *name;
        std::function<bool(const TempDir &)> setup;
        int reason;
        bool needsRoot;
    };
    const Case cases[] = {
        {"a full file system",
         [](const TempDir &dir) {
             return MountInChild(dir.path(), 0, "size=64k") && Fill(dir.File("filler"));
         },
         ENOSPC, true},
        {"a file system mounted read-only",
         [](const TempDir &dir) { return MountInChild(dir.path(), MS_RDONLY, "size=64k"); }, EROFS,
         true},
        {"a file size limit of 100 bytes",
         [](const TempDir &) {
             const rlimit limit{100, 100};
             return std::signal(SIGXFSZ, SIG_IGN) != SIG_ERR &&
                    ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
         },
         EFBIG, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && ::geteuid() != 0) continue;
        TempDir dir;
        bool unmade = false;
        const std::vector<int> reasons =
            ReasonsInChild([&] { return c.setup(dir); }, dir.File("x"), unmade);
        // Root in a container may be refused a mount namespace.
        if (unmade && c.needsRoot) {
            std::printf("note: %s could not be made here\n", c.name);
            continue;
        }
        ASSERT_EQ(reasons.size(), std::size(kWriters)) << "the child failed or made no condition";
        for (size_t i = 0; i < reasons.size(); ++i)
            EXPECT_EQ(reasons[i], c.reason)
                << kWriters[i].name << ": " << std::strerror(reasons[i]);
        EXPECT_EQ(dir.Entries(), std::vector<std::string>{});
    }
}

std::string Octal(mode_t mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%03o", static_cast<unsigned>(mode));
    return text;
}

// A new file gets the mode open() would give it, 0666 less the umask,
// whichever way it is made.
TEST(FileReplace, ANewFileHasTheModeOfTheUmask) {
    for (const mode_t umask : {mode_t{002}, mode_t{022}, mode_t{077}}) {
        const mode_t saved = ::umask(umask);
        for (const Writer &w : kWriters) {
            SCOPED_TRACE(std::string(w.name) + ", umask " + Octal(umask));
            TempDir dir;
            EXPECT_EQ(w.write(dir.File("x")), BAR_OK);
            EXPECT_EQ(Mode(dir.File("x")) & 07777, 0666 & ~umask);
        }
        for (Way way : kWays) {
            SCOPED_TRACE(std::string(NameOf(way)) + ", umask " + Octal(umask));
            TempDir dir;
            const BYTE bytes[] = {'n', 'e', 'w'};
            Bytes held{bytes, sizeof bytes};
            EXPECT_EQ(WriteThe(way, dir.File("x"), WriteHeld, &held), BAR_OK);
            EXPECT_EQ(Mode(dir.File("x")) & 07777, 0666 & ~umask);
        }
        ::umask(saved);
    }
}

// Contents that write part of the file, tell the parent through the pipe
// and wait to be killed.
int Stall(HANDLE file, void *user) {
    const std::vector<BYTE> part(1 << 16, 'p');
    if (!WriteAll(file, part.data(), part.size())) return BAR_ERR_FILE;
    const int told = *static_cast<int *>(user);
    if (::write(told, "w", 1) != 1) return BAR_ERR_FILE;
    for (;;) ::pause();
}

// A process killed while it writes leaves no file behind, neither the new
// one nor a temporary one, and the old file as it was.
TEST(FileReplace, AProcessKilledWhileWritingLeavesNothingBehind) {
    for (const bool existing : {false, true}) {
        SCOPED_TRACE(existing ? "over an old file" : "a new file");
        TempDir dir;
        if (existing) {
            ASSERT_TRUE(qmtest::WriteBytes(dir.File("x"), kOld));
        }
        int channel[2];
        ASSERT_EQ(::pipe(channel), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(channel[0]);
            WriteFileAtomically(dir.File("x").c_str(), Stall, &channel[1]);
            _exit(1);
        }
        ::close(channel[1]);
        char told = 0;
        EXPECT_EQ(::read(channel[0], &told, 1), 1);
        ::close(channel[0]);
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status));
        if (existing) {
            EXPECT_EQ(dir.Entries(), std::vector<std::string>{"x"});
            EXPECT_EQ(ReadBytes(dir.File("x")), kOld);
        } else {
            EXPECT_EQ(dir.Entries(), std::vector<std::string>{});
        }
    }
}

}  // namespace
