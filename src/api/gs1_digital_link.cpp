// BarGs1ToDigitalLink and BarGs1FromDigitalLink: GS1 element strings as GS1
// Digital Link URIs and back.
#include <algorithm>
#include <cstring>
#include <string>

#include "quillmark.h"
#include "symbologies/gs1_digital_link.h"

namespace {

void PutCut(const std::string &text, LPSTR buffer, int cch) {
    if (buffer == nullptr || cch < 1) return;
    const size_t length = std::min(text.size(), static_cast<size_t>(cch) - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}

// The answer whole into its buffer: its length, or -1 with the buffer
// empty and the reason said; 0 with the refusal.
int Answer(const std::string &why, const std::string &answer, LPSTR out, int cchOut, LPSTR reason,
           int cchReason) {
    if (!why.empty()) {
        PutCut(why, reason, cchReason);
        return 0;
    }
    if (out == nullptr || cchOut < 1 || answer.size() >= static_cast<size_t>(cchOut)) {
        PutCut("", out, cchOut);
        PutCut("GS1 Digital Link: the buffer is too small for the " +
                   std::to_string(answer.size()) + " characters of the answer",
               reason, cchReason);
        return -1;
    }
    std::memcpy(out, answer.c_str(), answer.size() + 1);
    return static_cast<int>(answer.size());
}

}  // namespace

extern "C" QUILLMARK_API int WINAPI BarGs1ToDigitalLink(LPCSTR lpszElements, LPCSTR lpszDomain,
                                                        LPSTR lpszUri, int cchUri, LPSTR lpszReason,
                                                        int cchReason) {
    PutCut("", lpszUri, cchUri);
    PutCut("", lpszReason, cchReason);
    try {
        if (lpszElements == nullptr)
            return Answer("GS1: no element string", {}, nullptr, 0, lpszReason, cchReason);
        std::string uri;
        const std::string why =
            qmgs1::ToDigitalLink(lpszElements, lpszDomain != nullptr ? lpszDomain : "", uri);
        return Answer(why, uri, lpszUri, cchUri, lpszReason, cchReason);
    } catch (...) {
        PutCut("", lpszUri, cchUri);
        PutCut("GS1: out of memory", lpszReason, cchReason);
        return -1;
    }
}

extern "C" QUILLMARK_API int WINAPI BarGs1FromDigitalLink(LPCSTR lpszUri, LPSTR lpszElements,
                                                          int cchElements, LPSTR lpszReason,
                                                          int cchReason) {
    PutCut("", lpszElements, cchElements);
    PutCut("", lpszReason, cchReason);
    try {
        if (lpszUri == nullptr)
            return Answer("GS1 Digital Link: no link", {}, nullptr, 0, lpszReason, cchReason);
        std::string elements;
        const std::string why = qmgs1::FromDigitalLink(lpszUri, elements);
        return Answer(why, elements, lpszElements, cchElements, lpszReason, cchReason);
    } catch (...) {
        PutCut("", lpszElements, cchElements);
        PutCut("GS1: out of memory", lpszReason, cchReason);
        return -1;
    }
}
