// Writing a file so that it is either complete or untouched.
#pragma once

#include <windows.h>

#include <cstdint>

// Writes head and then body to a temporary file beside path and renames it
// over path once every byte is out; a failure removes the temporary file
// and leaves any existing file as it was. BAR_OK or BAR_ERR_FILE.
int WriteFileAtomically(LPCSTR path, const BYTE *head, UINT headSize, const BYTE *body,
                        uint64_t bodySize);
