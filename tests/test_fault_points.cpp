// Every allocation, GDI object and file operation that the exports make on
// the way to a picture, failed one at a time: each failure is reported as
// one, leaves no temporary file, leaves the old target and the caller's
// device context as they were, and is forgotten by the next call. The
// sanitizer build checks that nothing leaks on any of these paths.
#include <gtest/gtest.h>
#include <windows.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/fault_injection.h"
#include "quillmark.h"
#include "support/parameter_block.h"
#include "support/picture_files.h"

namespace {

using qmtest::ReadBytes;
using qmtest::TempDir;

const std::vector<uint8_t> kOld = {'o', 'l', 'd'};

// The points whose failure is the file's rather than a resource's.
const std::set<std::string> kFilePoints = {
    "open a file",  "name a file",   "create a file",           "write a file",
    "close a file", "rename a file", "set a file's permissions"};

BarParams Params(bool text) {
    BarParams p = qmtest::ParamsFor("12", BAR_2OF5_INTERLEAVED);
    p.nTextPos = text ? BAR_TEXT_BELOW : BAR_TEXT_NONE;
    p.bFillBackground = 1;
    return p;
}

// One export drawn into a fresh directory holding an old target: its
// result and what it produced (the file, the clipboard's metafile or the
// device context's pixels).
struct Outcome {
    int result = -1;
    std::vector<uint8_t> picture;
    std::vector<std::string> entries;  // the directory afterwards
    bool contextRestored = true;
};

std::vector<uint8_t> ClipboardBits() {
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

void EmptyTheClipboard() {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
}

// Arms the fault points for the export's own call only, not for the
// fixture around it, and tells what happened inside.
struct Window {
    long k = 0;  // the point to fail; 0: count only
    long passed = 0;
    std::string failed;

    template <typename Call>
    int operator()(Call call) {
        qmplatform::FailAt(k == 0 ? LONG_MAX : k);
        const int result = call();
        passed = qmplatform::FaultPointsPassed();
        const char *point = qmplatform::FailedPoint();
        qmplatform::FailAt(0);
        failed = point != nullptr ? point : "";
        return result;
    }
};

using Run = std::function<Outcome(bool text, Window &window)>;

Outcome ToFile(int(WINAPI *write)(LPCSTR, int, int, int, BarParams *), int resolution, bool text,
               Window &window) {
    TempDir dir;
    qmtest::WriteBytes(dir.File("target"), kOld);
    BarParams p = Params(text);
    Outcome out;
    out.result =
        window([&] { return write(dir.File("target").c_str(), 3000, 1500, resolution, &p); });
    out.picture = ReadBytes(dir.File("target"));
    out.entries = dir.Entries();
    return out;
}

Outcome ToClipboard(bool text, Window &window) {
    EmptyTheClipboard();
    BarParams p = Params(text);
    Outcome out;
    out.result = window([&] { return BarToClipboard(3000, 1500, 1440, &p); });
    out.picture = ClipboardBits();
    return out;
}

// A memory device context of the caller's, with objects of its own
// selected, which must be back after the call.
Outcome ToHdc(bool text, Window &window) {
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
    out.result = window([&] { return BarToHdc(hdc, &rect, &p); });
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
    Run run;
    bool file;
};

const Export kExports[] = {
    {"BarToBmp", [](bool text, Window &w) { return ToFile(BarToBmp, 300, text, w); }, true},
    {"BarToWmf", [](bool text, Window &w) { return ToFile(BarToWmf, 1440, text, w); }, true},
    {"BarToClipboard", ToClipboard, false},
    {"BarToHdc", ToHdc, false},
};

// The outcome with the k-th fault point failing (0: none), and the name of
// the point that failed.
Outcome WithFault(const Export &e, bool text, long k, std::string *failed, long *passed) {
    Window window;
    window.k = k;
    Outcome out = e.run(text, window);
    if (passed != nullptr) *passed = window.passed;
    if (failed != nullptr) *failed = window.failed;
    return out;
}

// For the report: what each point made each export return.
void Print(const std::string &scenario, long points,
           const std::map<std::string, std::set<int>> &seen) {
    std::printf("%s, %ld points:", scenario.c_str(), points);
    for (const auto &[point, results] : seen) {
        std::printf(" [%s ->", point.c_str());
        for (int r : results) std::printf(" %d", r);
        std::printf("]");
    }
    std::printf("\n");
}

void WalkEveryPoint(bool firstCall) {
    for (const Export &e : kExports) {
        for (bool text : {false, true}) {
            const std::string scenario = std::string(e.name) +
                                         (text ? " with text" : " without text") +
                                         (firstCall ? ", first call" : ", later call");
            SCOPED_TRACE(scenario);
            // What the call gives untroubled, the faces loaded.
            const Outcome good = WithFault(e, text, 0, nullptr, nullptr);
            ASSERT_EQ(good.result, e.file ? BAR_OK : 1);
            if (firstCall) qmplatform::ForgetFaces();
            long points = 0;
            const Outcome counted = WithFault(e, text, 0, nullptr, &points);
            EXPECT_EQ(counted.picture, good.picture);
            ASSERT_GT(points, 0);
            std::map<std::string, std::set<int>> seen;
            for (long k = 1; k <= points; ++k) {
                SCOPED_TRACE("fault point " + std::to_string(k));
                if (firstCall) qmplatform::ForgetFaces();
                std::string point;
                const Outcome bad = WithFault(e, text, k, &point, nullptr);
                ASSERT_FALSE(point.empty()) << "fewer points than counted";
                SCOPED_TRACE(point);
                seen[point].insert(bad.result);
                if (e.file) {
                    EXPECT_EQ(bad.result,
                              kFilePoints.count(point) != 0 ? BAR_ERR_FILE : BAR_ERR_RESOURCE);
                    EXPECT_EQ(bad.picture, kOld);
                    EXPECT_EQ(bad.entries, std::vector<std::string>{"target"});
                } else {
                    EXPECT_EQ(bad.result, 0);
                    EXPECT_TRUE(bad.contextRestored);
                }
                // The failure is not remembered: the next call draws the
                // same picture as before.
                const Outcome again = WithFault(e, text, 0, nullptr, nullptr);
                EXPECT_EQ(again.result, good.result);
                EXPECT_EQ(again.picture, good.picture);
            }
            Print(scenario, points, seen);
        }
    }
}

TEST(FaultPoints, EveryPointOfALaterCallFailsTheCallAndIsForgotten) { WalkEveryPoint(false); }

TEST(FaultPoints, EveryPointOfTheFirstCallFailsTheCallAndIsForgotten) { WalkEveryPoint(true); }

// Disarmed, the points cost nothing and count nothing.
TEST(FaultPoints, DisarmedNothingFails) {
    qmplatform::FailAt(0);
    TempDir dir;
    BarParams p = Params(true);
    EXPECT_EQ(BarToBmp(dir.File("x").c_str(), 3000, 1500, 300, &p), BAR_OK);
    EXPECT_EQ(qmplatform::FaultPointsPassed(), 0);
    EXPECT_EQ(qmplatform::FailedPoint(), nullptr);
}

}  // namespace
