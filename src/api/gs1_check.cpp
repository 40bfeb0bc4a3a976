// BarGs1Check: a label's GS1 element strings checked together as the
// carriers of one item.
#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "quillmark.h"
#include "symbologies/gs1.h"

namespace {

// As much of the sentence as fits.
void PutCut(const std::string &text, LPSTR buffer, int cch) {
    if (buffer == nullptr || cch < 1) return;
    const size_t length = std::min(text.size(), static_cast<size_t>(cch) - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}

}  // namespace

extern "C" QUILLMARK_API int WINAPI BarGs1Check(const LPCSTR *lpElementStrings, int nCount,
                                                DWORD dwFlags, LPSTR lpszReason, int cchReason) {
    PutCut("", lpszReason, cchReason);
    try {
        if (lpElementStrings == nullptr || nCount < 1) {
            PutCut("GS1: no element string", lpszReason, cchReason);
            return 0;
        }
        if ((dwFlags & ~DWORD{BAR_GS1_STRICT}) != 0) {
            PutCut("GS1: the flags hold bits that no option has (" +
                       std::to_string(dwFlags & ~DWORD{BAR_GS1_STRICT}) + ")",
                   lpszReason, cchReason);
            return 0;
        }
        std::vector<std::string_view> strings;
        for (int k = 0; k < nCount; ++k) {
            if (lpElementStrings[k] == nullptr) {
                PutCut("GS1: element string " + std::to_string(k + 1) + " is null", lpszReason,
                       cchReason);
                return 0;
            }
            strings.emplace_back(lpElementStrings[k]);
        }
        const qmgs1::LabelCheck check = qmgs1::CheckLabel(strings, (dwFlags & BAR_GS1_STRICT) != 0);
        if (!check.why.empty()) {
            PutCut(check.why, lpszReason, cchReason);
            return 0;
        }
        PutCut(check.warning, lpszReason, cchReason);
        return check.warning.empty() ? 1 : 2;
    } catch (...) {
        PutCut("GS1: out of memory", lpszReason, cchReason);
        return -1;
    }
}
