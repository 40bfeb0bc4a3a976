// Writing a file so that it is either complete or untouched: the one way
// every file the library writes reaches its path.
#pragma once

#include <windows.h>

#include <cerrno>
#include <cstdint>

// Why a file could not be written, as the system tells it: errno, or
// GetLastError() on Windows. Taken from the call that failed and given back
// on return, past the cleanup after it, which may change either (Windows'
// GlobalUnlock clears the last error). A refusal of the writer's own gets
// the code nearest to it: a directory the one opening it to write gives,
// any other file that is no regular one "not supported"; an empty path is
// a missing file, and a failure of the writer's own (no random name) an
// input and output error.
class SystemReason {
public:
#ifdef _WIN32
    using Code = DWORD;
    void Take() { code_ = GetLastError(); }
    void Give() const { SetLastError(code_); }
    void Refused(bool directory) { code_ = directory ? ERROR_ACCESS_DENIED : ERROR_NOT_SUPPORTED; }
    void Missing() { code_ = ERROR_PATH_NOT_FOUND; }
    void Other() { code_ = ERROR_GEN_FAILURE; }
#else
    using Code = int;
    void Take() { code_ = errno; }
    void Give() const { errno = code_; }
    void Refused(bool directory) { code_ = directory ? EISDIR : EOPNOTSUPP; }
    void Missing() { code_ = ENOENT; }
    void Other() { code_ = EIO; }
#endif
    bool Taken() const { return code_ != 0; }

private:
    Code code_ = 0;
};

// Writes bytes whole to an open file; false when any write fails.
bool WriteAll(HANDLE file, const BYTE *bytes, uint64_t size);

// What writes a file's contents through its handle, with WriteAll: BAR_OK,
// or the result the export fails with.
using FileContents = int (*)(HANDLE file, void *user);

// Writes the contents to a new temporary file beside the file path names
// and renames it over that file once every byte is out; BAR_OK, BAR_ERR_FILE
// (with the system's reason, as SystemReason keeps it) or what the
// contents gave.
//
// What the path names decides what is replaced:
// - nothing: a new file, with the mode of any new file;
// - a regular file: replaced, keeping its permissions (and, on systems
//   with owners, its owner where the process may give it);
// - a symbolic link, or a chain of them, to a regular file: the link stays
//   and the file at the end of the chain is replaced, its temporary file
//   made in that file's directory;
// - a directory, a device, a pipe or a socket, a link to one of those, or
//   a link that leads nowhere: refused, nothing written.
// On Linux the new file has no name until it is whole (O_TMPFILE), where
// the file system allows; elsewhere, and for the rename over an existing
// file, the temporary file is created exclusively, without following links,
// under a random name of fixed length (so any name the system takes for the
// file will do). Every failure removes it and leaves the old file as it was.
int WriteFileAtomically(LPCSTR path, FileContents contents, void *user);

// The same for contents held whole in memory.
int WriteFileAtomically(LPCSTR path, const BYTE *bytes, uint64_t size);
