// Files written under a temporary name and renamed into place.
#include "windows/atomic_file.h"

#include <cerrno>
#include <mutex>
#include <new>
#include <random>
#include <string>

#include "quillmark.h"

namespace {

// Names that another user of the directory cannot guess ahead of us; they
// are created exclusively all the same, so a guess costs only a retry.
constexpr int kNameAttempts = 16;

// A temporary name is a dot, "qm" and 64 random bits in 13 base-32 digits:
// as short as any name the system takes, whatever the target's name, and
// told apart by a file system that ignores case.
constexpr char kNameStem[] = ".qm";
constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuv";
constexpr int kRandomDigits = 13;
static_assert(sizeof kDigits - 1 == 32 && kRandomDigits * 5 >= 64);

// Where a path's directory part ends: Windows takes either slash and a
// drive's colon, other systems the slash alone.
bool IsSeparator(const std::string &path, size_t i) {
#ifdef _WIN32
    return path[i] == '/' || path[i] == '\\' || (path[i] == ':' && i == 1);
#else
    return path[i] == '/';
#endif
}

// The length of the path's directory part, its last separator included;
// 0 for a bare name.
size_t DirectoryLength(const std::string &path) {
    for (size_t i = path.size(); i > 0; --i)
        if (IsSeparator(path, i - 1)) return i;
    return 0;
}

// The system's source of random numbers, opened once a process and kept:
// opening it is a good part of a small file's cost. A source that could not
// be opened is not kept, so a later call tries again.
bool RandomBits(unsigned long long *bits) {
    static std::mutex lock;
    static std::random_device *device = nullptr;
    std::lock_guard<std::mutex> guard(lock);
    try {
        if (device == nullptr) device = new std::random_device;
        *bits = (static_cast<unsigned long long>((*device)()) << 32) ^ (*device)();
        return true;
    } catch (...) {
        return false;
    }
}

// Puts fresh random digits at the end of a temporary name.
bool Randomise(std::string &temporary) {
    unsigned long long random = 0;
    if (!RandomBits(&random)) return false;
    for (size_t i = temporary.size() - kRandomDigits; i < temporary.size(); ++i) {
        temporary[i] = kDigits[random & 31];
        random >>= 5;
    }
    return true;
}

// The path of an open file, links resolved. A buffer too small is answered
// with the size needed, counted with the terminator by Windows and without
// by Wine: a second try with room for one more is enough for both.
bool FinalPath(HANDLE file, std::string &path) {
    DWORD room = MAX_PATH;
    for (int attempt = 0; attempt < 2; ++attempt) {
        path.resize(room);
        const DWORD length = GetFinalPathNameByHandleA(file, path.data(), room, 0);
        if (length == 0) return false;
        if (length < room) {
            path.resize(length);
            return true;
        }
        room = length + 1;
    }
    return false;
}

// What a path names, and where the file to replace is.
enum class Target { kNew, kExisting, kRefused };

struct Examined {
    Target kind = Target::kRefused;
    HANDLE file = nullptr;    // the existing file, open for its attributes
    std::string destination;  // the path the new file is renamed to
    SystemReason why;         // of a refusal
};

// An existing target is opened, through any links, for its kind and the
// path of the file itself; a name under which something stands that cannot
// be opened (a link that leads nowhere) is refused, since writing through
// it would create a file wherever the link says. The open file goes to out
// before anything is allocated, so that it is closed even then.
void Examine(LPCSTR path, Examined &out) {
    HANDLE target = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (target == INVALID_HANDLE_VALUE) {
        out.why.Take();
        const DWORD error = GetLastError();
        if ((error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) &&
            GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES) {
            out.destination = path;
            out.kind = Target::kNew;
        }
        return;
    }
    out.file = target;
    // A device, a pipe or a socket is never replaced by a regular file.
    if (GetFileType(target) != FILE_TYPE_DISK) {
        out.why.Refused(false);
        return;
    }
    if (!FinalPath(target, out.destination)) {
        out.why.Take();
        return;
    }
    // The end of the chain, itself no link: a directory is no file to replace.
    const DWORD attributes = GetFileAttributesA(out.destination.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        out.why.Take();
        return;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        out.why.Refused(true);
        return;
    }
    out.kind = Target::kExisting;
}

struct Bytes {
    const BYTE *bytes;
    uint64_t size;
};

int WriteBytes(HANDLE file, void *user) {
    const auto *b = static_cast<const Bytes *>(user);
    return WriteAll(file, b->bytes, b->size) ? BAR_OK : BAR_ERR_FILE;
}

}  // namespace

bool WriteAll(HANDLE file, const BYTE *bytes, uint64_t size) {
    while (size > 0) {
        const DWORD chunk = size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
        DWORD written = 0;
        if (!WriteFile(file, bytes, chunk, &written, nullptr) || written != chunk) return false;
        bytes += chunk;
        size -= chunk;
    }
    return true;
}

// The temporary file lives in the directory of the file replaced, so that
// the rename never crosses file systems, and it is the only step that makes
// the new contents visible: a process that dies leaves the old file or the
// new one. Where the file system has files without a name (Linux) the new
// file has none until it is whole, so that a process killed while writing
// leaves nothing; a new target then gets its name at once, an existing one
// is replaced through a temporary name, as the link never replaces (a
// process killed between the link and the rename leaves that one, whole;
// where every file has a name, one killed at any time leaves it). Nothing
// is forced to the disk, so a batch of files does not wait on it for each;
// a caller that must outlast a power cut syncs the file system once its
// batch is out.
int WriteFileAtomically(LPCSTR path, FileContents contents, void *user) {
    Examined target;
    if (path == nullptr || *path == '\0') {
        target.why.Missing();
        target.why.Give();
        return BAR_ERR_FILE;
    }
    std::string directory;
    std::string temporary;
    try {
        Examine(path, target);
        if (target.kind != Target::kRefused) {
            const size_t length = DirectoryLength(target.destination);
            directory = length > 0 ? target.destination.substr(0, length) : std::string(1, '.');
            temporary.assign(target.destination, 0, length);
            temporary += kNameStem;
            temporary.append(kRandomDigits, '0');
        }
    } catch (const std::bad_alloc &) {
        if (target.file != nullptr) CloseHandle(target.file);
        return BAR_ERR_RESOURCE;
    }
    if (target.kind == Target::kRefused) {
        if (target.file != nullptr) CloseHandle(target.file);
        target.why.Give();
        return BAR_ERR_FILE;
    }
    SystemReason why;
    // Windows takes a replaced file's permissions from its directory; here
    // the new file gets the old one's.
#ifdef _WIN32
    HANDLE like = nullptr;
    HANDLE file = INVALID_HANDLE_VALUE;
    const bool unnamed = false;
#else
    HANDLE like = target.file;
    HANDLE file = CreateUnnamedFileA(directory.c_str(), like);
    const bool unnamed = file != INVALID_HANDLE_VALUE;
    if (!unnamed && GetLastError() != ERROR_NOT_SUPPORTED) why.Take();
#endif
    for (int attempt = 0; attempt < kNameAttempts && !unnamed && !why.Taken(); ++attempt) {
        if (!Randomise(temporary)) {
            why.Other();
            break;
        }
        file = CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, like);
        if (file != INVALID_HANDLE_VALUE) break;
        if (GetLastError() != ERROR_FILE_EXISTS || attempt + 1 == kNameAttempts) why.Take();
    }
    // Every failed call fails the file, this harmless one too.
    const bool released = target.file == nullptr || CloseHandle(target.file);
    if (!released && !why.Taken()) why.Take();
    if (file == INVALID_HANDLE_VALUE) {
        why.Give();
        return BAR_ERR_FILE;
    }
    int result = released ? contents(file, user) : BAR_ERR_FILE;
    if (result != BAR_OK && !why.Taken()) why.Take();
    // The name the new file has, removed again if it is not to stay.
    const std::string *named = unnamed ? nullptr : &temporary;
#ifndef _WIN32
    if (result == BAR_OK && unnamed) {
        if (target.kind == Target::kNew && LinkFileA(file, target.destination.c_str()))
            named = &target.destination;
        else if (target.kind == Target::kNew && GetLastError() != ERROR_FILE_EXISTS)
            result = BAR_ERR_FILE;
        // Something stands at the name: the new file replaces it as it
        // would replace the old one.
        for (int attempt = 0; attempt < kNameAttempts && result == BAR_OK && named == nullptr;
             ++attempt) {
            if (!Randomise(temporary)) {
                why.Other();
                result = BAR_ERR_FILE;
            } else if (LinkFileA(file, temporary.c_str())) {
                named = &temporary;
            } else if (GetLastError() != ERROR_FILE_EXISTS || attempt + 1 == kNameAttempts) {
                result = BAR_ERR_FILE;
            }
        }
        if (result != BAR_OK && !why.Taken()) why.Take();
    }
#endif
    if (!CloseHandle(file) && result == BAR_OK) {
        why.Take();
        result = BAR_ERR_FILE;
    }
    if (result == BAR_OK && named == &temporary &&
        !MoveFileExA(temporary.c_str(), target.destination.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        why.Take();
        result = BAR_ERR_FILE;
    }
    if (result != BAR_OK) {
        if (named != nullptr) DeleteFileA(named->c_str());
        why.Give();
    }
    return result;
}

int WriteFileAtomically(LPCSTR path, const BYTE *bytes, uint64_t size) {
    Bytes file{bytes, size};
    return WriteFileAtomically(path, WriteBytes, &file);
}
