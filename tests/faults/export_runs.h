// The five exports that make pictures, each run once against a fixture of
// its own (a directory holding an old target, the clipboard, a caller's
// device context) and what came of it. The fault walks share them: the
// one over a process's later calls (test_fault_points.cpp) and the one
// over its first call, a process for each fault point (cold_walk.cpp).
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "quillmark.h"
#include "support/parameter_block.h"
#include "support/picture_files.h"

namespace qmfaults {

inline const std::vector<uint8_t> kOld = {'o', 'l', 'd'};

// The points whose failure is the file's rather than a resource's.
inline const std::set<std::string> kFilePoints = {"open a file",
                                                  "name a file",
                                                  "create a file",
                                                  "write a file",
                                                  "close a file",
                                                  "rename a file",
                                                  "set a file's permissions",
                                                  "make an unnamed file",
                                                  "name a new file"};

inline BarParams Params(bool text) {
    BarParams p = qmtest::ParamsFor("12", BAR_2OF5_INTERLEAVED);
    p.nTextPos = text ? BAR_TEXT_BELOW : BAR_TEXT_NONE;
    p.bFillBackground = 1;
    return p;
}

// What an export produced: its result, the file, the clipboard's metafile
// or the device context's pixels, and what else it left.
struct Outcome {
    int result = -1;
    std::vector<uint8_t> picture;
    std::vector<std::string> entries;  // the directory afterwards
    bool contextRestored = true;
};

// Runs the export's own call, and nothing of the fixture around it: where
// a walk arms its fault points.
using Around = std::function<int(const std::function<int()> &call)>;

inline std::vector<uint8_t> ClipboardBits() {
    std::vector<uint8_t> bits;
    if (!OpenClipboard(nullptr)) return bits;
    HANDLE h = GetClipboardData(CF_METAFILEPICT);
    if (auto *pict = h != nullptr ? static_cast<METAFILEPICT *>(GlobalLock(h)) : nullptr) {
        bits.resize(GetMetaFileBitsEx(pict->hMF, 0, nullptr));
        GetMetaFileBitsEx(pict->hMF, static_cast<UINT>(bits.size()), bits.data());
        GlobalUnlock(h);
    }
    CloseClipboard();
    return bits;
}

inline bool EmptyTheClipboard() {
    if (!OpenClipboard(nullptr)) return false;
    EmptyClipboard();
    CloseClipboard();
    return true;
}

inline Outcome ToFile(int(WINAPI *write)(LPCSTR, int, int, int, BarParams *), int resolution,
                      bool text, const Around &around) {
    qmtest::TempDir dir;
    const std::string target = dir.File("target");  // made before the call, not in it
    qmtest::WriteBytes(target, kOld);
    BarParams p = Params(text);
    Outcome out;
    out.result = around([&] { return write(target.c_str(), 3000, 1500, resolution, &p); });
    out.picture = qmtest::ReadBytes(target);
    out.entries = dir.Entries();
    return out;
}

// A PNG through the picture export, into the same fixture as the files:
// its writer holds zlib's state while the picture's bytes grow.
inline Outcome ToPictureFile(bool text, const Around &around) {
    qmtest::TempDir dir;
    const std::string target = dir.File("target");
    qmtest::WriteBytes(target, kOld);
    BarParams p = Params(text);
    BarPictureOptions options;
    BarPictureDefaults(&options);
    Outcome out;
    out.result = around([&] { return BarToPicture(target.c_str(), &options, &p); });
    out.picture = qmtest::ReadBytes(target);
    out.entries = dir.Entries();
    return out;
}

inline Outcome ToClipboard(bool text, const Around &around) {
    Outcome out;
    if (!EmptyTheClipboard()) return out;
    BarParams p = Params(text);
    out.result = around([&] { return BarToClipboard(3000, 1500, 1440, &p); });
    out.picture = ClipboardBits();
    return out;
}

// A memory device context of the caller's, with objects of its own
// selected, which must be back after the call.
inline Outcome ToHdc(bool text, const Around &around) {
    Outcome out;
    HDC hdc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(200, 80, 1, 1, nullptr);
    HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    const RECT rect{0, 0, 200, 80};
    HGDIOBJ oldBitmap = SelectObject(hdc, bitmap);
    FillRect(hdc, &rect, white);
    const HGDIOBJ pen = GetCurrentObject(hdc, OBJ_PEN);
    const HGDIOBJ brush = GetCurrentObject(hdc, OBJ_BRUSH);
    const HGDIOBJ font = GetCurrentObject(hdc, OBJ_FONT);
    const int bkMode = GetBkMode(hdc);
    const COLORREF textColor = GetTextColor(hdc);
    BarParams p = Params(text);
    out.result = around([&] { return BarToHdc(hdc, &rect, &p); });
    out.contextRestored = GetCurrentObject(hdc, OBJ_PEN) == pen &&
                          GetCurrentObject(hdc, OBJ_BRUSH) == brush &&
                          GetCurrentObject(hdc, OBJ_FONT) == font && GetBkMode(hdc) == bkMode &&
                          GetTextColor(hdc) == textColor;
    std::vector<uint8_t> info(sizeof(BITMAPINFOHEADER) + 2 * sizeof(RGBQUAD));
    auto *header = reinterpret_cast<BITMAPINFOHEADER *>(info.data());
    header->biSize = sizeof(BITMAPINFOHEADER);
    header->biWidth = 200;
    header->biHeight = 80;
    header->biPlanes = 1;
    header->biBitCount = 1;
    out.picture.resize(32 * 80);
    GetDIBits(hdc, bitmap, 0, 80, out.picture.data(), reinterpret_cast<BITMAPINFO *>(info.data()),
              DIB_RGB_COLORS);
    SelectObject(hdc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(hdc);
    return out;
}

struct Export {
    const char *name;
    std::function<Outcome(bool text, const Around &around)> run;
    bool file;  // a file export, with its own result codes
};

inline const Export kExports[] = {
    {"BarToBmp", [](bool text, const Around &a) { return ToFile(BarToBmp, 300, text, a); }, true},
    {"BarToWmf", [](bool text, const Around &a) { return ToFile(BarToWmf, 1440, text, a); }, true},
    {"BarToClipboard", ToClipboard, false},
    {"BarToPicture", ToPictureFile, true},
    {"BarToHdc", ToHdc, false},
};

// The result of a drawing untroubled, and of one that failed at the point
// named.
inline int GoodResult(const Export &e) { return e.file ? BAR_OK : 1; }
inline int FailedResult(const Export &e, const std::string &point) {
    if (!e.file) return 0;
    return kFilePoints.count(point) != 0 ? BAR_ERR_FILE : BAR_ERR_RESOURCE;
}

}  // namespace qmfaults
