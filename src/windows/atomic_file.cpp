// Files written under a temporary name and renamed into place.
#include "windows/atomic_file.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <random>

#include "quillmark.h"

namespace {

// Names that another user of the directory cannot guess ahead of us; they
// are created exclusively all the same, so a guess costs only a retry.
constexpr int kNameAttempts = 16;

// Where a path's directory part ends: Windows takes either slash and a
// drive's colon, other systems the slash alone.
bool IsSeparator(LPCSTR path, int i) {
#ifdef _WIN32
    return path[i] == '/' || path[i] == '\\' || (path[i] == ':' && i == 1);
#else
    return path[i] == '/';
#endif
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

// The path with its last part replaced by a random temporary name; false
// when it would not fit.
bool TemporaryName(LPCSTR path, char (&temporary)[MAX_PATH]) {
    const int length = lstrlenA(path);
    int cut = -1;
    for (int i = 0; i < length; ++i)
        if (IsSeparator(path, i)) cut = i;
    unsigned long long random = 0;
    if (!RandomBits(&random)) return false;
    const int n = std::snprintf(temporary, MAX_PATH, "%.*s.qmk%016llx.tmp", cut + 1, path, random);
    return n > 0 && n < MAX_PATH;
}

// An existing target: its kind, and the path of the file itself when the
// target is a symbolic link. Null when there is no such file yet, invalid
// when it cannot be told whether there is.
HANDLE OpenTarget(LPCSTR path, char (&resolved)[MAX_PATH]) {
    HANDLE target = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (target == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
                   ? nullptr
                   : INVALID_HANDLE_VALUE;
    }
    const DWORD n = GetFinalPathNameByHandleA(target, resolved, MAX_PATH, 0);
    if (n == 0 || n >= MAX_PATH) {
        CloseHandle(target);
        return INVALID_HANDLE_VALUE;
    }
    return target;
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
// new one. Nothing is forced to the disk, so a batch of files does not wait
// on it for each.
int WriteFileAtomically(LPCSTR path, FileContents contents, void *user) {
    if (path == nullptr) return BAR_ERR_FILE;
    char resolved[MAX_PATH];
    HANDLE target = OpenTarget(path, resolved);
    if (target == INVALID_HANDLE_VALUE) return BAR_ERR_FILE;
    // A device or a pipe is never replaced by a regular file.
    if (target != nullptr && GetFileType(target) != FILE_TYPE_DISK) {
        CloseHandle(target);
        return BAR_ERR_FILE;
    }
    LPCSTR destination = target != nullptr ? resolved : path;
    // Windows takes a replaced file's permissions from its directory; here
    // the new file gets the old one's.
#ifdef _WIN32
    HANDLE like = nullptr;
#else
    HANDLE like = target;
#endif
    char temporary[MAX_PATH];
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < kNameAttempts && file == INVALID_HANDLE_VALUE; ++attempt) {
        if (!TemporaryName(destination, temporary)) break;
        file = CreateFileA(temporary, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                           like);
        if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) break;
    }
    // Every failed call fails the file, this harmless one too.
    const bool released = target == nullptr || CloseHandle(target);
    if (file == INVALID_HANDLE_VALUE) return BAR_ERR_FILE;
    int result = released ? contents(file, user) : BAR_ERR_FILE;
    if (!CloseHandle(file) && result == BAR_OK) result = BAR_ERR_FILE;
    if (result == BAR_OK && !MoveFileExA(temporary, destination, MOVEFILE_REPLACE_EXISTING))
        result = BAR_ERR_FILE;
    if (result != BAR_OK) DeleteFileA(temporary);
    return result;
}
