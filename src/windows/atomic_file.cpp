// Files written under a temporary name and renamed into place.
#include "windows/atomic_file.h"

#include <cstring>

#include "quillmark.h"

namespace {

bool WriteAll(HFILE file, const BYTE *bytes, uint64_t size) {
    while (size > 0) {
        const UINT chunk = size > 0x40000000u ? 0x40000000u : static_cast<UINT>(size);
        if (_lwrite(file, reinterpret_cast<LPCSTR>(bytes), chunk) != chunk) return false;
        bytes += chunk;
        size -= chunk;
    }
    return true;
}

// Where a path's directory part ends: Windows takes either slash and a
// drive's colon, other systems the slash alone.
bool IsSeparator(LPCSTR path, int i) {
#ifdef _WIN32
    return path[i] == '/' || path[i] == '\\' || (path[i] == ':' && i == 1);
#else
    return path[i] == '/';
#endif
}

}  // namespace

// The temporary file lives in the target's directory, so that the rename
// never crosses file systems.
int WriteFileAtomically(LPCSTR path, const BYTE *head, UINT headSize, const BYTE *body,
                        uint64_t bodySize) {
    if (path == nullptr) return BAR_ERR_FILE;
    const int length = lstrlenA(path);
    int cut = -1;
    for (int i = 0; i < length; ++i)
        if (IsSeparator(path, i)) cut = i;
    char directory[MAX_PATH];
    if (cut < 0) {
        directory[0] = '.';
        directory[1] = '\0';
    } else {
        // Keep a root's separator ("/", "C:\"): it is the directory itself.
        const int keep =
            (cut == 0 || (cut == 2 && path[1] == ':') || path[cut] == ':') ? cut + 1 : cut;
        if (keep >= MAX_PATH) return BAR_ERR_FILE;
        std::memcpy(directory, path, static_cast<size_t>(keep));
        directory[keep] = '\0';
    }
    char temporary[MAX_PATH];
    if (GetTempFileNameA(directory, "qmk", 0, temporary) == 0) return BAR_ERR_FILE;
    HFILE file = _lcreat(temporary, 0);
    if (file == HFILE_ERROR) {
        DeleteFileA(temporary);
        return BAR_ERR_FILE;
    }
    bool written = WriteAll(file, head, headSize) && WriteAll(file, body, bodySize);
    if (_lclose(file) == HFILE_ERROR) written = false;
    if (!written || !MoveFileExA(temporary, path, MOVEFILE_REPLACE_EXISTING)) {
        DeleteFileA(temporary);
        return BAR_ERR_FILE;
    }
    return BAR_OK;
}
