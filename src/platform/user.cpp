// User-interface services of the Win32 subset. There is no window system:
// the focus window is always none, the clipboard is one per process, and a
// message box is a line on standard error.
#include <cstdint>
#include <cstdio>
#include <map>
#include <mutex>
#include <new>
#include <thread>

#include "fault.h"
#include "lasting.h"
#include "windows.h"

namespace {

using qmplatform::FaultHere;

struct Clipboard {
    std::mutex lock;
    bool open = false;
    std::thread::id owner;
    std::map<UINT, HANDLE> data;
};

Clipboard &TheClipboard() {
    static qmplatform::Lasting<Clipboard> clipboard;
    return clipboard.value;
}

bool OpenedHere(const Clipboard &c) { return c.open && c.owner == std::this_thread::get_id(); }

// The clipboard owns what is placed on it: a metafile picture together with
// its metafile.
void FreeClipboardData(UINT format, HANDLE h) {
    if (format == CF_METAFILEPICT) {
        if (auto *pict = static_cast<METAFILEPICT *>(GlobalLock(h))) {
            DeleteMetaFile(pict->hMF);
            GlobalUnlock(h);
        }
    }
    GlobalFree(h);
}

}  // namespace

extern "C" {

BOOL WINAPI SetRect(LPRECT lprc, int xLeft, int yTop, int xRight, int yBottom) {
    if (lprc == nullptr) return FALSE;
    *lprc = RECT{xLeft, yTop, xRight, yBottom};
    return TRUE;
}

// As user32 does it: the brush selected, a pattern copy, the previous brush
// back; on a metafile that is what gets recorded.
int WINAPI FillRect(HDC hDC, const RECT *lprc, HBRUSH hbr) {
    if (lprc == nullptr) return 0;
    HGDIOBJ previous = SelectObject(hDC, hbr);
    if (previous == nullptr) return 0;
    // Differences of far-apart corners wrap instead of overflowing.
    const auto extent = [](LONG from, LONG to) {
        return static_cast<int>(static_cast<uint32_t>(to) - static_cast<uint32_t>(from));
    };
    const BOOL painted = PatBlt(hDC, lprc->left, lprc->top, extent(lprc->left, lprc->right),
                                extent(lprc->top, lprc->bottom), PATCOPY);
    const bool restored = SelectObject(hDC, previous) != nullptr;
    return painted && restored ? 1 : 0;
}

HWND WINAPI GetFocus(void) { return nullptr; }

BOOL WINAPI OpenClipboard(HWND /*hWndNewOwner*/) {
    if (FaultHere("the clipboard")) return FALSE;
    Clipboard &c = TheClipboard();
    std::lock_guard<std::mutex> guard(c.lock);
    if (c.open) return OpenedHere(c);
    c.open = true;
    c.owner = std::this_thread::get_id();
    return TRUE;
}

BOOL WINAPI EmptyClipboard(void) {
    Clipboard &c = TheClipboard();
    std::lock_guard<std::mutex> guard(c.lock);
    if (!OpenedHere(c)) return FALSE;
    for (auto &[format, h] : c.data) FreeClipboardData(format, h);
    c.data.clear();
    return TRUE;
}

HANDLE WINAPI SetClipboardData(UINT uFormat, HANDLE hMem) {
    Clipboard &c = TheClipboard();
    std::lock_guard<std::mutex> guard(c.lock);
    if (!OpenedHere(c) || hMem == nullptr) return nullptr;
    auto it = c.data.find(uFormat);
    if (it != c.data.end()) {
        if (it->second != hMem) FreeClipboardData(uFormat, it->second);
        it->second = hMem;
        return hMem;
    }
    try {
        if (FaultHere("a clipboard entry")) throw std::bad_alloc();
        c.data.emplace(uFormat, hMem);
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
    return hMem;
}

HANDLE WINAPI GetClipboardData(UINT uFormat) {
    Clipboard &c = TheClipboard();
    std::lock_guard<std::mutex> guard(c.lock);
    if (!OpenedHere(c)) return nullptr;
    auto it = c.data.find(uFormat);
    return it == c.data.end() ? nullptr : it->second;
}

BOOL WINAPI CloseClipboard(void) {
    Clipboard &c = TheClipboard();
    std::lock_guard<std::mutex> guard(c.lock);
    if (!OpenedHere(c)) return FALSE;
    c.open = false;
    return TRUE;
}

// Nobody can close a box here, so it is shown as one message and closed at
// once with its only button.
int WINAPI MessageBoxA(HWND /*hWnd*/, LPCSTR lpText, LPCSTR lpCaption, UINT /*uType*/) {
    std::fprintf(stderr, "%s: %s\n", lpCaption != nullptr ? lpCaption : "Error",
                 lpText != nullptr ? lpText : "");
    std::fflush(stderr);
    return IDOK;
}

}  // extern "C"
