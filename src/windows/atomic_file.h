// Writing a file so that it is either complete or untouched.
#pragma once

#include <windows.h>

#include <cstdint>

// Writes head and then body to a new temporary file beside path and renames
// it over path once every byte is out. A symbolic link keeps pointing at
// the file it names, which is the one replaced, with its permissions; a
// path naming a device or a pipe is refused. A failure removes the
// temporary file and leaves any existing file as it was. BAR_OK or
// BAR_ERR_FILE.
int WriteFileAtomically(LPCSTR path, const BYTE *head, UINT headSize, const BYTE *body,
                        uint64_t bodySize);
