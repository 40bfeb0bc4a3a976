// BarGs1Encode: a GS1 element string as the EAN 128 row's text and the line
// to print under the symbol.
#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "quillmark.h"
#include "symbologies/gs1.h"

namespace {

// The text whole into the buffer, or false with the buffer left empty.
bool Put(const std::string &text, LPSTR buffer, int cch) {
    if (buffer == nullptr || cch < 1) return false;
    if (text.size() >= static_cast<size_t>(cch)) {
        buffer[0] = '\0';
        return false;
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return true;
}

// As much of the sentence as fits.
void PutCut(const std::string &text, LPSTR buffer, int cch) {
    if (buffer == nullptr || cch < 1) return;
    const size_t length = std::min(text.size(), static_cast<size_t>(cch) - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}

void Clear(LPSTR buffer, int cch) {
    if (buffer != nullptr && cch >= 1) buffer[0] = '\0';
}

}  // namespace

extern "C" QUILLMARK_API int WINAPI BarGs1Encode(LPCSTR lpszElements, LPSTR lpszData, int cchData,
                                                 LPSTR lpszHumanReadable, int cchHumanReadable,
                                                 LPSTR lpszReason, int cchReason) {
    Clear(lpszData, cchData);
    Clear(lpszHumanReadable, cchHumanReadable);
    Clear(lpszReason, cchReason);
    try {
        if (lpszElements == nullptr) {
            PutCut("GS1: no element string", lpszReason, cchReason);
            return 0;
        }
        const qmgs1::Encoded encoded = qmgs1::Encode(lpszElements);
        if (!encoded.why.empty()) {
            PutCut(encoded.why, lpszReason, cchReason);
            return 0;
        }
        if (!Put(encoded.data, lpszData, cchData) ||
            !Put(encoded.human, lpszHumanReadable, cchHumanReadable)) {
            Clear(lpszData, cchData);
            Clear(lpszHumanReadable, cchHumanReadable);
            PutCut("GS1: a buffer is too small for the encoded text", lpszReason, cchReason);
            return -1;
        }
        return static_cast<int>(encoded.data.size());
    } catch (...) {
        Clear(lpszData, cchData);
        Clear(lpszHumanReadable, cchHumanReadable);
        PutCut("GS1: out of memory", lpszReason, cchReason);
        return -1;
    }
}
