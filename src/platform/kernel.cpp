// Kernel services of the Win32 subset: the global heap, the multiply-divide
// helper and the file calls.
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>

#include "windows.h"

namespace {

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

}  // namespace

extern "C" {

HGLOBAL WINAPI GlobalAlloc(UINT uFlags, SIZE_T dwBytes) {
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

HFILE WINAPI _lcreat(LPCSTR lpPathName, int /*iAttribute*/) {
    if (lpPathName == nullptr) return HFILE_ERROR;
    const int fd = ::open(lpPathName, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    return fd < 0 ? HFILE_ERROR : fd;
}

UINT WINAPI _lwrite(HFILE hFile, LPCSTR lpBuffer, UINT uBytes) {
    UINT done = 0;
    while (done < uBytes) {
        const ssize_t n = ::write(hFile, lpBuffer + done, uBytes - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? static_cast<UINT>(HFILE_ERROR) : done;
        done += static_cast<UINT>(n);
    }
    return done;
}

HFILE WINAPI _lclose(HFILE hFile) { return ::close(hFile) == 0 ? 0 : HFILE_ERROR; }

// Creates an empty file of a new name in the directory, as Windows does:
// <path>/<first three letters of the prefix><hex number>.TMP.
UINT WINAPI GetTempFileNameA(LPCSTR lpPathName, LPCSTR lpPrefixString, UINT uUnique,
                             LPSTR lpTempFileName) {
    if (lpPathName == nullptr || lpTempFileName == nullptr) return 0;
    char prefix[4] = {};
    if (lpPrefixString != nullptr) std::strncpy(prefix, lpPrefixString, 3);
    const size_t dirLength = std::strlen(lpPathName);
    const bool slash = dirLength > 0 && lpPathName[dirLength - 1] == '/';
    static std::atomic<unsigned> sequence{0};
    unsigned start = uUnique != 0 ? uUnique
                                  : static_cast<unsigned>(::getpid()) * 2654435761u +
                                        static_cast<unsigned>(std::time(nullptr)) +
                                        sequence.fetch_add(1) * 7919u;
    for (unsigned attempt = 0; attempt < 0x10000; ++attempt) {
        unsigned number = (start + attempt) & 0xFFFF;
        if (number == 0) continue;
        const int n = std::snprintf(lpTempFileName, MAX_PATH, "%s%s%s%X.TMP", lpPathName,
                                    slash || dirLength == 0 ? "" : "/", prefix, number);
        if (n < 0 || n >= MAX_PATH) return 0;
        if (uUnique != 0) return number;
        const int fd = ::open(lpTempFileName, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return number;
        }
        if (errno != EEXIST) return 0;
    }
    return 0;
}

BOOL WINAPI MoveFileExA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, DWORD dwFlags) {
    if (lpExistingFileName == nullptr || lpNewFileName == nullptr) return FALSE;
    if (!(dwFlags & MOVEFILE_REPLACE_EXISTING) && ::access(lpNewFileName, F_OK) == 0) return FALSE;
    return std::rename(lpExistingFileName, lpNewFileName) == 0;
}

BOOL WINAPI DeleteFileA(LPCSTR lpFileName) {
    return lpFileName != nullptr && ::unlink(lpFileName) == 0;
}

}  // extern "C"
