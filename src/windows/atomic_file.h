// Writing a file so that it is either complete or untouched.
#pragma once

#include <windows.h>

#include <cstdint>

// Writes bytes whole to an open file; false when any write fails.
bool WriteAll(HANDLE file, const BYTE *bytes, uint64_t size);

// What writes a file's contents through its handle, with WriteAll: BAR_OK,
// or the result the export fails with.
using FileContents = int (*)(HANDLE file, void *user);

// Writes the contents to a new temporary file beside path and renames it
// over path once every byte is out. A symbolic link keeps pointing at
// the file it names, which is the one replaced, with its permissions; a
// path naming a device or a pipe is refused. A failure removes the
// temporary file and leaves any existing file as it was. BAR_OK,
// BAR_ERR_FILE or what the contents gave.
int WriteFileAtomically(LPCSTR path, FileContents contents, void *user);
