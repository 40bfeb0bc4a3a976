// Kernel services of the Win32 subset: the global heap, the multiply-divide
// helper and the file calls.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "fault.h"
#include "windows.h"

namespace {

using qmplatform::FaultHere;

// A movable global block: the handle is this record, the bytes follow it.
// Windows hands out handles that are not addresses for movable blocks, and
// the back-ends must lock before touching the bytes; keeping the two apart
// here makes a missing lock fail loudly instead of working by accident.
struct alignas(16) GlobalBlock {
    uint32_t magic;
    int32_t locks;
    size_t size;
};

unsigned char *Bytes(GlobalBlock *block) {
    return reinterpret_cast<unsigned char *>(block) + sizeof(GlobalBlock);
}
constexpr uint32_t kGlobalMagic = 0x424c4f47;  // "GOLB"

GlobalBlock *FromHandle(HGLOBAL h) {
    auto *block = static_cast<GlobalBlock *>(h);
    return block != nullptr && block->magic == kGlobalMagic ? block : nullptr;
}

// A handle is a file descriptor plus one, so that descriptor 0 is not the
// null handle.
HANDLE HandleOf(int fd) { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(fd) + 1); }

int DescriptorOf(HANDLE h) {
    const auto value = reinterpret_cast<intptr_t>(h);
    return value > 0 && value - 1 <= INT32_MAX ? static_cast<int>(value - 1) : -1;
}

// The error of the calling thread's last failed file call. Callers tell
// apart only a taken name, a missing file or directory and a file system
// without unnamed files; everything else is one error. The system's own
// reason stays in errno, a failure made by a fault point included.
constexpr DWORD kOtherError = 5;  // ERROR_ACCESS_DENIED
thread_local DWORD lastError = 0;

HANDLE Failed(int error) {
    switch (error) {
        case EEXIST: lastError = ERROR_FILE_EXISTS; break;
        case ENOENT: lastError = ERROR_FILE_NOT_FOUND; break;
        case ENOTDIR: lastError = ERROR_PATH_NOT_FOUND; break;
        default: lastError = kOtherError; break;
    }
    errno = error;
    return INVALID_HANDLE_VALUE;
}

BOOL FailedCall(int error) {
    Failed(error);
    return FALSE;
}

// Gives the new file the owner and group of the one it replaces where the
// process may (a user who is not root keeps a group it belongs to and
// nothing else, which is no failure), and tells whether both were kept.
bool TakeOwner(int fd, const struct stat &like, bool *kept) {
    struct stat now {};
    if (::fstat(fd, &now) != 0) return false;
    *kept = true;
    if (now.st_uid == like.st_uid && now.st_gid == like.st_gid) return true;
    if (::fchown(fd, like.st_uid, like.st_gid) == 0) return true;
    if (errno != EPERM) return false;
    *kept = false;
    return now.st_gid == like.st_gid || ::fchown(fd, static_cast<uid_t>(-1), like.st_gid) == 0 ||
           errno == EPERM;
}

// A new file opened to write, by name or unnamed in a directory, and given
// its mode: that of any new file, 0666 less the umask (and as a directory's
// default ACL says), which the kernel gives it as it is made; or the
// template's, with its owner where the process may give it. Through the
// handle, never by name: the name may have been swapped. The owner before
// the mode, since a change of owner clears the set-user and set-group bits;
// those are kept only with the owner, as they would lend the privileges of
// another.
HANDLE Created(LPCSTR path, int how, HANDLE hTemplateFile) {
    struct stat like {};
    if (hTemplateFile != nullptr && ::fstat(DescriptorOf(hTemplateFile), &like) != 0)
        return Failed(errno);
    if (FaultHere("create a file")) return Failed(ENOSPC);
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC | how, hTemplateFile == nullptr ? 0666 : 0600);
    if (fd < 0) return Failed(errno);
    if (hTemplateFile == nullptr) return HandleOf(fd);
    bool sameOwner = false;
    bool made = !FaultHere("set a file's permissions");
    if (!made) errno = EPERM;
    if (made) made = TakeOwner(fd, like, &sameOwner);
    const mode_t mode = sameOwner ? like.st_mode & 07777 : like.st_mode & 01777;
    if (!made || ::fchmod(fd, mode) != 0) {
        const int error = errno;
        ::close(fd);
        if ((how & O_CREAT) != 0) ::unlink(path);
        return Failed(error);
    }
    return HandleOf(fd);
}

}  // namespace

extern "C" {

HGLOBAL WINAPI GlobalAlloc(UINT uFlags, SIZE_T dwBytes) {
    if (FaultHere("global memory")) return nullptr;
    if (dwBytes > SIZE_MAX - sizeof(GlobalBlock)) return nullptr;
    const size_t total = sizeof(GlobalBlock) + (dwBytes ? dwBytes : 1);
    void *p = (uFlags & GMEM_ZEROINIT) ? std::calloc(1, total) : std::malloc(total);
    if (p == nullptr) return nullptr;
    auto *block = static_cast<GlobalBlock *>(p);
    block->magic = kGlobalMagic;
    block->locks = 0;
    block->size = dwBytes;
    return block;
}

LPVOID WINAPI GlobalLock(HGLOBAL hMem) {
    GlobalBlock *block = FromHandle(hMem);
    if (block == nullptr) return nullptr;
    ++block->locks;
    return Bytes(block);
}

BOOL WINAPI GlobalUnlock(HGLOBAL hMem) {
    GlobalBlock *block = FromHandle(hMem);
    if (block == nullptr || block->locks == 0) return FALSE;
    return --block->locks > 0;
}

SIZE_T WINAPI GlobalSize(HGLOBAL hMem) {
    GlobalBlock *block = FromHandle(hMem);
    return block == nullptr ? 0 : block->size;
}

HGLOBAL WINAPI GlobalFree(HGLOBAL hMem) {
    if (hMem == nullptr) return nullptr;
    GlobalBlock *block = FromHandle(hMem);
    if (block == nullptr) return hMem;
    block->magic = 0;
    std::free(block);
    return nullptr;
}

// Rounds half away from zero, like Windows; -1 for a zero divisor or a
// result outside the 32-bit range.
int WINAPI MulDiv(int nNumber, int nNumerator, int nDenominator) {
    if (nDenominator == 0) return -1;
    int64_t a = nNumber;
    int64_t d = nDenominator;
    if (d < 0) {
        a = -a;
        d = -d;
    }
    const int64_t product = a * nNumerator;
    const int64_t result = product >= 0 ? (product + d / 2) / d : (product - d / 2) / d;
    if (result > INT32_MAX || result < -INT32_MAX) return -1;
    return static_cast<int>(result);
}

int WINAPI lstrlenA(LPCSTR lpString) {
    return lpString == nullptr ? 0 : static_cast<int>(std::strlen(lpString));
}

DWORD WINAPI GetLastError(void) { return lastError; }

HANDLE WINAPI CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD /*dwShareMode*/,
                          LPSECURITY_ATTRIBUTES /*lpSecurityAttributes*/,
                          DWORD dwCreationDisposition, DWORD /*dwFlagsAndAttributes*/,
                          HANDLE hTemplateFile) {
    lastError = 0;
    if (lpFileName == nullptr) return Failed(EINVAL);
    if (dwCreationDisposition == OPEN_EXISTING && dwDesiredAccess == 0) {
        if (FaultHere("open a file")) return Failed(EIO);
        const int fd = ::open(lpFileName, O_PATH | O_CLOEXEC);
        return fd < 0 ? Failed(errno) : HandleOf(fd);
    }
    if (dwCreationDisposition != CREATE_NEW || dwDesiredAccess != GENERIC_WRITE)
        return Failed(EINVAL);
    return Created(lpFileName, O_CREAT | O_EXCL | O_NOFOLLOW, hTemplateFile);
}

HANDLE WINAPI CreateUnnamedFileA(LPCSTR lpDirectory, HANDLE hTemplateFile) {
    lastError = 0;
    if (lpDirectory == nullptr) return Failed(EINVAL);
    if (FaultHere("make an unnamed file")) return Failed(EIO);
    const HANDLE file = qmplatform::UnnamedFilesRefused()
                            ? Failed(EOPNOTSUPP)
                            : Created(lpDirectory, O_TMPFILE, hTemplateFile);
    // A file system without unnamed files says so, and a kernel older
    // than them takes the flags for a directory opened to write.
    if (file == INVALID_HANDLE_VALUE && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL))
        lastError = ERROR_NOT_SUPPORTED;
    return file;
}

BOOL WINAPI LinkFileA(HANDLE hFile, LPCSTR lpFileName) {
    lastError = 0;
    if (lpFileName == nullptr || DescriptorOf(hFile) < 0) return FailedCall(EINVAL);
    if (FaultHere("name a new file")) return FailedCall(EIO);
    // Through /proc, which any user may; with the descriptor itself where
    // /proc is not mounted, which needs a privilege.
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", DescriptorOf(hFile));
    if (::linkat(AT_FDCWD, link, AT_FDCWD, lpFileName, AT_SYMLINK_FOLLOW) == 0) return TRUE;
    if (errno == ENOENT && ::access("/proc/self/fd", F_OK) != 0 &&
        ::linkat(DescriptorOf(hFile), "", AT_FDCWD, lpFileName, AT_EMPTY_PATH) == 0)
        return TRUE;
    return FailedCall(errno);
}

BOOL WINAPI WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite,
                      LPDWORD lpNumberOfBytesWritten, LPOVERLAPPED /*lpOverlapped*/) {
    const auto *bytes = static_cast<const char *>(lpBuffer);
    DWORD done = 0;
    BOOL ok = TRUE;
    while (done < nNumberOfBytesToWrite) {
        if (FaultHere("write a file")) {
            ok = FailedCall(EIO);
            break;
        }
        const ssize_t n = ::write(DescriptorOf(hFile), bytes + done, nNumberOfBytesToWrite - done);
        if (n < 0 && errno == EINTR) continue;
        // A write of nothing, which a regular file never gives, is no
        // progress either.
        if (n <= 0) {
            ok = FailedCall(n < 0 ? errno : EIO);
            break;
        }
        done += static_cast<DWORD>(n);
    }
    if (lpNumberOfBytesWritten != nullptr) *lpNumberOfBytesWritten = done;
    return ok;
}

// A failed close may have lost written bytes (a full disk over the
// network): reported, and the descriptor is gone all the same.
BOOL WINAPI CloseHandle(HANDLE hObject) {
    const int fd = DescriptorOf(hObject);
    if (fd < 0) return FALSE;
    const bool fault = FaultHere("close a file");
    if (::close(fd) != 0) return FailedCall(errno);
    return fault ? FailedCall(EIO) : TRUE;
}

DWORD WINAPI GetFileType(HANDLE hFile) {
    struct stat st {};
    if (::fstat(DescriptorOf(hFile), &st) != 0) return FILE_TYPE_UNKNOWN;
    if (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)) return FILE_TYPE_DISK;
    if (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)) return FILE_TYPE_PIPE;
    return FILE_TYPE_CHAR;
}

// The path the handle's file is known by, symbolic links resolved; the
// size needed, terminator included, when the buffer is too small.
DWORD WINAPI GetFinalPathNameByHandleA(HANDLE hFile, LPSTR lpszFilePath, DWORD cchFilePath,
                                       DWORD /*dwFlags*/) {
    if (FaultHere("name a file")) return FailedCall(EIO);
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", DescriptorOf(hFile));
    char path[MAX_PATH + 1];
    const ssize_t n = ::readlink(link, path, MAX_PATH);
    if (n < 0) return FailedCall(errno);
    // Not a path: a file with no name left, or one of no file system.
    if (n == 0 || path[0] != '/') return FailedCall(ENOENT);
    if (n >= MAX_PATH) return FailedCall(ENAMETOOLONG);
    const auto length = static_cast<DWORD>(n);
    if (lpszFilePath == nullptr || cchFilePath <= length) return length + 1;
    std::memcpy(lpszFilePath, path, length);
    lpszFilePath[length] = '\0';
    return length;
}

DWORD WINAPI GetFileAttributesA(LPCSTR lpFileName) {
    struct stat st {};
    if (lpFileName == nullptr || ::lstat(lpFileName, &st) != 0) {
        Failed(lpFileName == nullptr ? EINVAL : errno);
        return INVALID_FILE_ATTRIBUTES;
    }
    if (S_ISLNK(st.st_mode)) return FILE_ATTRIBUTE_REPARSE_POINT;
    if (S_ISDIR(st.st_mode)) return FILE_ATTRIBUTE_DIRECTORY;
    if (S_ISREG(st.st_mode)) return FILE_ATTRIBUTE_NORMAL;
    return FILE_ATTRIBUTE_DEVICE;
}

BOOL WINAPI MoveFileExA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, DWORD dwFlags) {
    if (lpExistingFileName == nullptr || lpNewFileName == nullptr) return FailedCall(EINVAL);
    if (FaultHere("rename a file")) return FailedCall(EIO);
    if (!(dwFlags & MOVEFILE_REPLACE_EXISTING) && ::access(lpNewFileName, F_OK) == 0)
        return FailedCall(EEXIST);
    return std::rename(lpExistingFileName, lpNewFileName) == 0 || FailedCall(errno);
}

BOOL WINAPI DeleteFileA(LPCSTR lpFileName) {
    if (lpFileName == nullptr) return FailedCall(EINVAL);
    return ::unlink(lpFileName) == 0 || FailedCall(errno);
}

}  // extern "C"
