// Many threads drawing different symbols at once, each through its own
// surface, into its own files and onto the one clipboard: every result must
// equal what the same call gives alone. Built under ThreadSanitizer by
// scripts/test.d/tsan.sh, which then also proves the calls share no data
// unguarded. Only the public interface is used; the symbol record, the
// refusal sentence and the PNG and SVG pictures are made alongside.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "quillmark.h"

namespace {

namespace fs = std::filesystem;

constexpr int kThreads = 16;
constexpr int kRounds = 4;

struct Case {
    DWORD type;
    int addCheck;
    const char *text;
    int orientation;
    int textPos;
    const char *face;  // faces differ so that threads load them at once
};

// A symbol of each family, in each orientation, with and without text.
constexpr Case kCases[] = {
    {BAR_EAN13 | BAR_EAN5, 0, "4006381333931 54495", 0, 0, "Courier New"},
    {BAR_UPCE, 0, "01234565", 900, 3, "Arial"},
    {BAR_ISBN, 0, "0-8044-2957-X", 1800, 2, "Times New Roman"},
    {BAR_2OF5_INTERLEAVED, 1, "1234567", 2700, 2, "OCR B"},
    {BAR_LEITCODE, 1, "2134812300603", 0, 0, "Courier New"},
    {BAR_CODE39_EXT, 1, "Code 39 ext", 900, 2, "Liberation Serif"},
    {BAR_CODE93, 1, "CODE 93", 1800, 1, "Arial"},
    {BAR_CODE128, 0, "Threads 0123456789 \x01", 0, 3, "Times New Roman"},
    {BAR_CODABAR, 0, "A40156B", 2700, 0, "Courier New"},
    {BAR_CODE11, 1, "123-45", 0, 2, "Liberation Mono"},
    {BAR_MSI, 1, "1234567", 900, 2, "OCR B"},
    {BAR_TELEPEN, 0, "Telepen", 1800, 3, "Arial"},
    {BAR_POSTNET, 1, "12345", 0, 0, "Courier New"},
    {BAR_RM4SCC, 1, "SN34RD1A", 2700, 0, "Courier New"},
    {BAR_PZN, 1, "PZN-123456", 0, 2, "Liberation Sans"},
    {BAR_EAN5, 0, "52495", 900, 3, "Times New Roman"},
};
constexpr int kCaseCount = static_cast<int>(std::size(kCases));

// A surface of the test's own that writes down every call.
struct Recorder {
    BarDC dc{};
    std::string log;
    unsigned align = 0;

    static Recorder &Of(BarDC *dc) { return *static_cast<Recorder *>(dc->lpUser); }
    static int WINAPI Rectangle(BarDC *dc, int l, int t, int r, int b) {
        Of(dc).log += "R " + std::to_string(l) + " " + std::to_string(t) + " " + std::to_string(r) +
                      " " + std::to_string(b) + "\n";
        return 1;
    }
    static unsigned WINAPI SetTextAlign(BarDC *dc, unsigned flags) {
        Of(dc).log += "A " + std::to_string(flags) + "\n";
        const unsigned old = Of(dc).align;
        Of(dc).align = flags;
        return old;
    }
    static int WINAPI TextOut(BarDC *dc, int x, int y, const char *text, int count) {
        Of(dc).log += "T " + std::to_string(x) + " " + std::to_string(y) + " " +
                      std::string(text, static_cast<size_t>(count)) + "\n";
        return 1;
    }
    static int WINAPI FillRect(BarDC *dc, const RECT *rect, HBRUSH) {
        Of(dc).log += "F " + std::to_string(rect->left) + " " + std::to_string(rect->top) + " " +
                      std::to_string(rect->right) + " " + std::to_string(rect->bottom) + "\n";
        return 1;
    }
    static int WINAPI GetTextHeight(BarDC *) { return 12; }

    Recorder() { dc = {this, Rectangle, SetTextAlign, TextOut, FillRect, GetTextHeight}; }
};

std::string ReadFile(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Outcome {
    int drawn = 0;
    std::string calls;
    int bmpResult = -1, wmfResult = -1, clipboardResult = -1;
    std::string bmp, wmf;
    std::string record;  // the symbol record's bars and texts
    std::string why;     // the refusal of the text under the other check flag
    int pngResult = -1, svgResult = -1, pdfResult = -1;
    std::string png, pngFile, svg, pdf;  // the pictures from memory, and the PNG's file
    bool operator==(const Outcome &) const = default;
};

// Everything one case gives, its files written into the directory given.
Outcome Render(const Case &c, const fs::path &dir) {
    LOGFONTA font{};
    std::snprintf(font.lfFaceName, sizeof font.lfFaceName, "%s", c.face);
    BarParams params{};
    params.dwStructSize = BAR_PARAMS_SIZE;
    params.lpszText = c.text;
    params.dwTypeMask = c.type;
    params.lpLogFont = &font;
    params.nOrientation = c.orientation;
    params.nTextPos = c.textPos;
    params.bAddCheck = c.addCheck;
    params.bFillBackground = 1;

    Outcome out;
    Recorder recorder;
    const bool upright = c.orientation == 0 || c.orientation == 1800;
    const RECT rect{0, 0, upright ? 900 : 200, upright ? 200 : 900};
    out.drawn = BarToBarDC(&recorder.dc, &rect, &params);
    out.calls = recorder.log;

    const int cx = upright ? 6000 : 2500, cy = upright ? 2500 : 6000;
    const std::string bmp = (dir / "symbol.bmp").string();
    const std::string wmf = (dir / "symbol.wmf").string();
    out.bmpResult = BarToBmp(bmp.c_str(), cx, cy, 300, &params);
    out.bmp = ReadFile(bmp);
    out.wmfResult = BarToWmf(wmf.c_str(), cx, cy, 1440, &params);
    out.wmf = ReadFile(wmf);
    out.clipboardResult = BarToClipboard(cx, cy, 1440, &params);

    if (BarSymbol *symbol = BarToSymbol(&params, 200, 12)) {
        for (uint32_t i = 0; i < symbol->nBarCount; ++i) {
            const BarSymbolBar &b = symbol->lpBars[i];
            out.record += "R " + std::to_string(b.nLeft) + " " + std::to_string(b.nTop) + " " +
                          std::to_string(b.nRight) + " " + std::to_string(b.nBottom) + "\n";
        }
        for (uint32_t i = 0; i < symbol->nTextCount; ++i) {
            const BarSymbolText &t = symbol->lpTexts[i];
            out.record += "T " + std::to_string(t.nAlong) + " " + std::to_string(t.nAcross) + " " +
                          t.lpszText + "\n";
        }
        BarSymbolFree(symbol);
    }
    char why[512];
    BarWhyRefused(c.text, c.type, c.addCheck != 0 ? 0 : 1, why, sizeof why);
    out.why = why;

    BarPictureOptions picture;
    BarPictureDefaults(&picture);
    void *data = nullptr;
    size_t size = 0;
    out.pngResult = BarToPictureMemory(&data, &size, &picture, &params);
    out.png.assign(static_cast<const char *>(data), size);
    BarFreeMemory(data);
    const std::string png = (dir / "symbol.png").string();
    if (BarToPicture(png.c_str(), &picture, &params) == BAR_OK) out.pngFile = ReadFile(png);
    picture.dwFormat = BAR_PICTURE_SVG;
    out.svgResult = BarToPictureMemory(&data, &size, &picture, &params);
    out.svg.assign(static_cast<const char *>(data), size);
    BarFreeMemory(data);
    // The face's file, advances and metrics, through the same faces.
    picture.dwFormat = BAR_PICTURE_PDF;
    out.pdfResult = BarToPictureMemory(&data, &size, &picture, &params);
    out.pdf.assign(static_cast<const char *>(data), size);
    BarFreeMemory(data);
    return out;
}

struct TempDir {
    fs::path path;
    TempDir() {
        std::string name = (fs::temp_directory_path() / "quillmark-threads-XXXXXX").string();
        if (mkdtemp(name.data()) == nullptr) std::abort();
        path = name;
    }
    ~TempDir() { fs::remove_all(path); }
};

TEST(Threads, DrawAtOnceAsAlone) {
    const TempDir temp;
    // The threads go first, while nothing is cached yet (faces above all);
    // the calls alone come afterwards.
    std::vector<std::vector<Outcome>> together(kThreads, std::vector<Outcome>(kRounds));
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        const fs::path dir = temp.path / ("thread-" + std::to_string(t));
        fs::create_directory(dir);
        threads.emplace_back([t, dir, &together] {
            for (int r = 0; r < kRounds; ++r)
                together[t][r] = Render(kCases[(t + r * 5) % kCaseCount], dir);
        });
    }
    for (std::thread &thread : threads) thread.join();

    const fs::path aloneDir = temp.path / "alone";
    fs::create_directory(aloneDir);
    std::vector<Outcome> alone;
    for (const Case &c : kCases) alone.push_back(Render(c, aloneDir));

    for (int i = 0; i < kCaseCount; ++i) {
        SCOPED_TRACE(kCases[i].text);
        const Outcome &a = alone[i];
        EXPECT_NE(a.drawn, 0);
        EXPECT_EQ(a.bmpResult, BAR_OK);
        EXPECT_EQ(a.wmfResult, BAR_OK);
        EXPECT_NE(a.clipboardResult, 0);
        EXPECT_GT(a.bmp.size(), 62u);
        EXPECT_GT(a.wmf.size(), 22u);
        EXPECT_FALSE(a.record.empty());
        EXPECT_EQ(a.pngResult, BAR_OK);
        EXPECT_TRUE(a.pngFile == a.png) << "the PNG's file differs from its memory block";
        EXPECT_EQ(a.svgResult, BAR_OK);
        EXPECT_EQ(a.pdfResult, BAR_OK);
    }
    for (int t = 0; t < kThreads; ++t) {
        for (int r = 0; r < kRounds; ++r) {
            const int i = (t + r * 5) % kCaseCount;
            const Outcome &got = together[t][r];
            const Outcome &want = alone[i];
            SCOPED_TRACE("thread " + std::to_string(t) + ", round " + std::to_string(r) + ": " +
                         kCases[i].text);
            EXPECT_EQ(got.drawn, want.drawn);
            EXPECT_EQ(got.calls, want.calls);
            EXPECT_EQ(got.bmpResult, want.bmpResult);
            EXPECT_TRUE(got.bmp == want.bmp) << "the bitmaps differ";
            EXPECT_EQ(got.wmfResult, want.wmfResult);
            EXPECT_TRUE(got.wmf == want.wmf) << "the metafiles differ";
            EXPECT_EQ(got.record, want.record);
            EXPECT_EQ(got.why, want.why);
            EXPECT_EQ(got.pngResult, want.pngResult);
            EXPECT_TRUE(got.png == want.png) << "the PNGs differ";
            EXPECT_TRUE(got.pngFile == want.pngFile) << "the PNGs' files differ";
            EXPECT_EQ(got.svgResult, want.svgResult);
            EXPECT_TRUE(got.svg == want.svg) << "the SVGs differ";
            EXPECT_EQ(got.pdfResult, want.pdfResult);
            EXPECT_TRUE(got.pdf == want.pdf) << "the PDFs differ";
            // The clipboard is one for the whole desktop: a thread that finds
            // it held open by another places nothing and gets 0.
            if (got.clipboardResult != 0) {
                EXPECT_EQ(got.clipboardResult, want.clipboardResult);
            }
        }
    }
}

}  // namespace
