// BarToWmf, BarToBmp and BarToClipboard: the files' layouts, what each
// result leaves on disk, and the pictures read back by independent readers.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define QUILLMARK_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define QUILLMARK_LEAK_CHECK 1
#endif
#endif
#ifdef QUILLMARK_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

#include "api/registry.h"
#include "oracles/decoders.h"
#include "platform/fault_injection.h"
#include "quillmark.h"
#include "support/parameter_block.h"
#include "support/picture_files.h"

namespace {

using qmtest::Le16;
using qmtest::Le32;
using qmtest::ReadBytes;
using qmtest::TempDir;

constexpr uint16_t kSetMapMode = 0x0103;
constexpr uint16_t kSetWindowExt = 0x020C;
constexpr uint16_t kSetWindowOrg = 0x020B;
constexpr uint16_t kRectangle = 0x041B;

BarParams Params(const char *text, DWORD mask = BAR_2OF5_INTERLEAVED) {
    return qmtest::ParamsFor(text, mask);
}

using Export = int(WINAPI *)(LPCSTR, int, int, int, BarParams *);

// The worked figure: 50 mm by 20 mm at 1440 units per inch.
TEST(BarToWmf, PlaceableHeaderCarriesTheBoxTheUnitsAndTheChecksum) {
    TempDir dir;
    BarParams p = Params("12345670");
    ASSERT_EQ(BarToWmf(dir.File("a.wmf").c_str(), 5000, 2000, 1440, &p), BAR_OK);
    const std::vector<uint8_t> file = ReadBytes(dir.File("a.wmf"));
    ASSERT_GE(file.size(), 22u + 18u);
    EXPECT_EQ(Le32(file, 0), 0x9AC6CDD7u);
    const uint16_t words[] = {0, 0, 0, 2835, 1134, 1440, 0, 0};
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(Le16(file, 4 + 2 * i), words[i]) << "word " << i;
    EXPECT_EQ(Le16(file, 20), 0x5DCC);
    uint16_t xorOfWords = 0;
    for (size_t i = 0; i < 20; i += 2) xorOfWords ^= Le16(file, i);
    EXPECT_EQ(Le16(file, 20), xorOfWords);

    const qmtest::Metafile mf = qmtest::ParseMetafile(file, 22);
    ASSERT_TRUE(mf.valid);
    EXPECT_EQ(file.size(), 22u + 2u * mf.sizeWords);  // nothing after the metafile
    EXPECT_EQ(mf.version, 0x0300);
    uint32_t largest = 0;
    for (const auto &r : mf.records) largest = std::max(largest, r.size);
    EXPECT_EQ(mf.largestRecord, largest);
    // The picture's own coordinate system comes first: anisotropic, the
    // window the target rectangle (parameters stored last argument first).
    ASSERT_GE(mf.records.size(), 3u);
    EXPECT_EQ(mf.records[0].function, kSetMapMode);
    EXPECT_EQ(mf.records[0].params, std::vector<uint16_t>{MM_ANISOTROPIC});
    EXPECT_EQ(mf.records[1].function, kSetWindowExt);
    EXPECT_EQ(mf.records[1].params, (std::vector<uint16_t>{1134, 2835}));
    EXPECT_EQ(mf.records[2].function, kSetWindowOrg);
    EXPECT_EQ(mf.records[2].params, (std::vector<uint16_t>{0, 0}));
    // 12345670: 4 pairs of 5 bars, 2 start bars, 2 stop bars.
    EXPECT_EQ(mf.Of(kRectangle).size(), 24u);
}

TEST(BarToBmp, HeadersFollowTheWorkedFigure) {
    TempDir dir;
    BarParams p = Params("12345670");
    ASSERT_EQ(BarToBmp(dir.File("a.bmp").c_str(), 5000, 2000, 300, &p), BAR_OK);
    const std::vector<uint8_t> file = ReadBytes(dir.File("a.bmp"));
    const qmtest::BitmapFile bmp = qmtest::ParseBitmap(file);
    ASSERT_TRUE(bmp.valid);
    EXPECT_EQ(file.size(), 17998u);
    EXPECT_EQ(bmp.fileSize, 17998u);
    EXPECT_EQ(Le16(file, 6), 0);
    EXPECT_EQ(Le16(file, 8), 0);
    EXPECT_EQ(bmp.bitsOffset, 62u);
    EXPECT_EQ(bmp.infoSize, 40u);
    EXPECT_EQ(bmp.width, 591);
    EXPECT_EQ(bmp.height, 236);
    EXPECT_EQ(bmp.planes, 1);
    EXPECT_EQ(bmp.bitCount, 1);
    EXPECT_EQ(bmp.compression, 0u);
    EXPECT_EQ(bmp.imageSize, 17936u);  // 76-byte rows
    EXPECT_EQ(bmp.xPelsPerMeter, 11811);
    EXPECT_EQ(bmp.yPelsPerMeter, 11811);
    EXPECT_EQ(bmp.coloursUsed, 2u);
    EXPECT_EQ(bmp.coloursImportant, 2u);
    EXPECT_EQ(bmp.colour0, 0x00000000u);
    EXPECT_EQ(bmp.colour1, 0x00FFFFFFu);
    // Left-aligned, so the first bar starts at the left edge; the right
    // edge beyond the symbol stays white.
    EXPECT_TRUE(bmp.Black(0, 10));
    EXPECT_FALSE(bmp.Black(590, 10));
}

TEST(BarToBmp, RowsArePaddedToThirtyTwoBits) {
    struct Case {
        int width;  // pixels, at 2540 per inch one per hundredth of a millimetre
        int resolution;
        uint32_t stride;
        int32_t pelsPerMetre;
    };
    const Case cases[] = {
        {64, 2540, 8, 100000},  // a multiple of 32: no padding
        {65, 2540, 12, 100000},
        {591, 2540, 76, 100000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.width);
        TempDir dir;
        BarParams p = Params("12");
        ASSERT_EQ(BarToBmp(dir.File("s.bmp").c_str(), c.width, 100, c.resolution, &p), BAR_OK);
        const std::vector<uint8_t> file = ReadBytes(dir.File("s.bmp"));
        const qmtest::BitmapFile bmp = qmtest::ParseBitmap(file);
        ASSERT_TRUE(bmp.valid);
        EXPECT_EQ(bmp.width, c.width);
        EXPECT_EQ(bmp.imageSize, c.stride * 100);
        EXPECT_EQ(file.size(), 62 + c.stride * 100);
        EXPECT_EQ(bmp.xPelsPerMeter, c.pelsPerMetre);
    }
    // 600 per inch: 23622 pixels per metre.
    TempDir dir;
    BarParams p = Params("12");
    ASSERT_EQ(BarToBmp(dir.File("r.bmp").c_str(), 1000, 500, 600, &p), BAR_OK);
    EXPECT_EQ(qmtest::ParseBitmap(ReadBytes(dir.File("r.bmp"))).yPelsPerMeter, 23622);
}

// What each result leaves on disk, for both file exports.
TEST(FileExports, ResultsAndWhatTheyLeaveOnDisk) {
    struct Exporter {
        const char *name;
        Export write;
    };
    const Exporter exporters[] = {{"wmf", BarToWmf}, {"bmp", BarToBmp}};
    const std::vector<uint8_t> old = {'o', 'l', 'd'};
    for (const Exporter &e : exporters) {
        SCOPED_TRACE(e.name);
        {
            // A text nobody accepts: nothing drawn, the existing file untouched.
            TempDir dir;
            ASSERT_TRUE(qmtest::WriteBytes(dir.File("x"), old));
            BarParams p = Params("ABC");
            EXPECT_EQ(e.write(dir.File("x").c_str(), 5000, 2000, 300, &p), BAR_ERR_DRAW);
            EXPECT_EQ(ReadBytes(dir.File("x")), old);
            EXPECT_EQ(dir.Entries(), std::vector<std::string>{"x"});
            EXPECT_EQ(e.write(dir.File("y").c_str(), 5000, 2000, 300, &p), BAR_ERR_DRAW);
            EXPECT_EQ(dir.Entries(), std::vector<std::string>{"x"});
        }
        {
            // Drawn, but the directory does not exist.
            TempDir dir;
            BarParams p = Params("12345670");
            EXPECT_EQ(e.write(dir.File("missing/x").c_str(), 5000, 2000, 300, &p), BAR_ERR_FILE);
            EXPECT_TRUE(dir.Entries().empty());
            EXPECT_EQ(e.write(nullptr, 5000, 2000, 300, &p), BAR_ERR_FILE);
        }
        {
            // The name is taken by a directory: nothing is left behind.
            TempDir dir;
            ASSERT_TRUE(std::filesystem::create_directory(dir.File("d")));
            BarParams p = Params("12345670");
            EXPECT_EQ(e.write(dir.File("d").c_str(), 5000, 2000, 300, &p), BAR_ERR_FILE);
            EXPECT_EQ(dir.Entries(), std::vector<std::string>{"d"});
            EXPECT_TRUE(std::filesystem::is_empty(dir.File("d")));
        }
        {
            // Success replaces an existing file whole and leaves no
            // temporary file.
            TempDir dir;
            ASSERT_TRUE(qmtest::WriteBytes(dir.File("x"), old));
            BarParams p = Params("12345670");
            EXPECT_EQ(e.write(dir.File("x").c_str(), 5000, 2000, 300, &p), BAR_OK);
            EXPECT_EQ(dir.Entries(), std::vector<std::string>{"x"});
            EXPECT_GT(ReadBytes(dir.File("x")).size(), 62u);
        }
    }
}

// A bitmap of more than a band of rows, the last band short: the file holds
// exactly what its header says, and the symbol, upright so that it runs
// across the bands, reads whole. 4000 pixels make 500-byte rows, so a
// band of 1 MiB is 2097 rows and 5000 rows are two bands and 806.
TEST(BarToBmp, ABitmapOfSeveralBandsIsWrittenWhole) {
    TempDir dir;
    BarParams p = Params("12345670");
    p.nOrientation = 900;
    p.nTextPos = BAR_TEXT_NONE;
    ASSERT_EQ(BarToBmp(dir.File("tall.bmp").c_str(), 4000, 5000, 2540, &p), BAR_OK);
    const std::vector<uint8_t> file = ReadBytes(dir.File("tall.bmp"));
    const qmtest::BitmapFile bmp = qmtest::ParseBitmap(file, 40);
    ASSERT_TRUE(bmp.valid);
    EXPECT_EQ(bmp.width, 4000);
    EXPECT_EQ(bmp.height, 5000);
    EXPECT_EQ(bmp.imageSize, 500u * 5000);
    EXPECT_EQ(bmp.fileSize, 62u + 500u * 5000);
    EXPECT_EQ(file.size(), bmp.fileSize);
    const qmtest::Image image{bmp.imageWidth, bmp.imageHeight, bmp.pixels};
    // zbar: ZXing 1.4 stops on an assertion of its own merging the lines of
    // so large a symbol.
    const auto zb = qmtest::DecodeZbar(image, "I2/5");
    ASSERT_EQ(zb.size(), 1u);
    EXPECT_EQ(zb[0].format, "I2/5");
    EXPECT_EQ(zb[0].text, "12345670");
}

// A picture the clipboard does not take is freed with its metafile, at
// whichever step the call fails: the leak checker finds nothing left.
TEST(BarToClipboard, AFailedCallFreesItsMetafile) {
#ifndef QUILLMARK_LEAK_CHECK
    GTEST_SKIP() << "the leak check needs the sanitizer build";
#else
    BarParams p = Params("12345670");
    long points = 0;
    qmplatform::FailAt(LONG_MAX);
    ASSERT_NE(BarToClipboard(3000, 1000, 1440, &p), 0);
    points = qmplatform::FaultPointsPassed();
    qmplatform::FailAt(0);
    ASSERT_EQ(__lsan_do_recoverable_leak_check(), 0) << "leaks before the failed calls";
    for (long k = 1; k <= points; ++k) {
        qmplatform::FailAt(k);
        const int result = BarToClipboard(3000, 1000, 1440, &p);
        const std::string point = qmplatform::FailedPoint() ? qmplatform::FailedPoint() : "";
        qmplatform::FailAt(0);
        SCOPED_TRACE(point);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
    }
#endif
}

// A name without a directory goes to the current one, its temporary file
// too.
TEST(FileExports, ABareNameIsWrittenInTheCurrentDirectory) {
    TempDir dir;
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    BarParams p = Params("12345670");
    const int wmf = BarToWmf("bare.wmf", 5000, 2000, 1440, &p);
    const int bmp = BarToBmp("bare.bmp", 5000, 2000, 300, &p);
    std::filesystem::current_path(before);
    EXPECT_EQ(wmf, BAR_OK);
    EXPECT_EQ(bmp, BAR_OK);
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"bare.bmp", "bare.wmf"}));
}

TEST(BarToBmp, ABitmapThatCannotBeMadeIsAResourceError) {
    TempDir dir;
    BarParams p = Params("12345670");
    // A negative size, and one whose pixel count overflows the multiply-divide.
    EXPECT_EQ(BarToBmp(dir.File("n.bmp").c_str(), -5000, 2000, 300, &p), BAR_ERR_RESOURCE);
    EXPECT_EQ(BarToBmp(dir.File("h.bmp").c_str(), 2000000000, 2000, 2540, &p), BAR_ERR_RESOURCE);
    EXPECT_TRUE(dir.Entries().empty());
}

// A metafile keeps coordinates and extents in 16 signed bits and the
// placeable header its units per inch in 16 unsigned ones: larger pictures
// are refused rather than written wrapped. 60 cm at 1440 units per inch
// would be 34016 units wide.
TEST(BarToWmf, PicturesBeyondSixteenBitsAreRefused) {
    struct Case {
        int cx, cy, resolution;
        int wmf;
    };
    const int widest = 57797;  // 32767 units at 1440 per inch
    ASSERT_EQ(MulDiv(widest, 1440, 2540), 32767);
    const Case cases[] = {
        {60000, 2000, 1440, BAR_ERR_DRAW},
        {2000, 60000, 1440, BAR_ERR_DRAW},
        {widest, 2000, 1440, BAR_OK},
        {widest + 2, 2000, 1440, BAR_ERR_DRAW},
        {100, 100, 65535, BAR_OK},
        {100, 100, 65536, BAR_ERR_DRAW},
        {5000, 2000, 1440, BAR_OK},
        {-5000, -2000, -1440, BAR_ERR_DRAW},  // a rectangle, but no resolution
    };
    BarParams p = Params("12");
    p.nTextPos = BAR_TEXT_NONE;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.cx) + " x " + std::to_string(c.cy) + " at " +
                     std::to_string(c.resolution));
        TempDir dir;
        EXPECT_EQ(BarToWmf(dir.File("w").c_str(), c.cx, c.cy, c.resolution, &p), c.wmf);
        EXPECT_EQ(dir.Entries().size(), c.wmf == BAR_OK ? 1u : 0u);
        // The clipboard refuses the same pictures and is left alone then.
        ASSERT_TRUE(OpenClipboard(nullptr));
        EmptyClipboard();
        CloseClipboard();
        EXPECT_EQ(BarToClipboard(c.cx, c.cy, c.resolution, &p) != 0, c.wmf == BAR_OK);
        ASSERT_TRUE(OpenClipboard(nullptr));
        EXPECT_EQ(GetClipboardData(CF_METAFILEPICT) != nullptr, c.wmf == BAR_OK);
        CloseClipboard();
    }
}

// The clipboard's picture, read back through the clipboard.
struct ClipboardPicture {
    bool present = false;
    METAFILEPICT picture{};
    qmtest::Metafile metafile;
};

ClipboardPicture ReadClipboard() {
    ClipboardPicture out;
    if (!OpenClipboard(nullptr)) return out;
    HANDLE h = GetClipboardData(CF_METAFILEPICT);
    if (auto *pict = h != nullptr ? static_cast<METAFILEPICT *>(GlobalLock(h)) : nullptr) {
        out.present = true;
        out.picture = *pict;
        std::vector<uint8_t> bits(GetMetaFileBitsEx(pict->hMF, 0, nullptr));
        GetMetaFileBitsEx(pict->hMF, static_cast<UINT>(bits.size()), bits.data());
        out.metafile = qmtest::ParseMetafile(bits);
        GlobalUnlock(h);
    }
    CloseClipboard();
    return out;
}

TEST(BarToClipboard, PictureExtentsAreThePhysicalSize) {
    BarParams p = Params("12345670");
    EXPECT_NE(BarToClipboard(5000, 2000, 1440, &p), 0);
    const ClipboardPicture c = ReadClipboard();
    ASSERT_TRUE(c.present);
    EXPECT_EQ(c.picture.mm, MM_ANISOTROPIC);
    EXPECT_EQ(c.picture.xExt, 5000);
    EXPECT_EQ(c.picture.yExt, 2000);
    ASSERT_TRUE(c.metafile.valid);
    ASSERT_EQ(c.metafile.Of(kSetWindowExt).size(), 1u);
    EXPECT_EQ(c.metafile.Of(kSetWindowExt)[0]->params, (std::vector<uint16_t>{1134, 2835}));
    EXPECT_EQ(c.metafile.Of(kRectangle).size(), 24u);
}

TEST(BarToClipboard, AFailedDrawingStillPlacesAnEmptyPicture) {
    BarParams good = Params("12345670");
    ASSERT_NE(BarToClipboard(5000, 2000, 1440, &good), 0);
    BarParams bad = Params("ABC");
    EXPECT_EQ(BarToClipboard(4000, 1000, 1440, &bad), 0);
    const ClipboardPicture c = ReadClipboard();
    ASSERT_TRUE(c.present);
    EXPECT_EQ(c.picture.xExt, 4000);  // the new picture replaced the old
    ASSERT_TRUE(c.metafile.valid);
    EXPECT_TRUE(c.metafile.Of(kRectangle).empty());
}

TEST(BarToClipboard, AClipboardHeldElsewhereIsLeftAlone) {
    BarParams p = Params("12345670");
    ASSERT_NE(BarToClipboard(5000, 2000, 1440, &p), 0);
    std::thread holder;
    std::mutex m;
    std::condition_variable cv;
    bool opened = false, release = false;
    holder = std::thread([&] {
        std::unique_lock<std::mutex> lock(m);
        opened = OpenClipboard(nullptr) != FALSE;
        cv.notify_all();
        cv.wait(lock, [&] { return release; });
        CloseClipboard();
    });
    {
        std::unique_lock<std::mutex> lock(m);
        cv.wait(lock, [&] { return opened; });
    }
    // Drawn, but the picture cannot be placed: not a success.
    EXPECT_EQ(BarToClipboard(3000, 1000, 1440, &p), 0);
    {
        std::lock_guard<std::mutex> lock(m);
        release = true;
    }
    cv.notify_all();
    holder.join();
    const ClipboardPicture c = ReadClipboard();
    ASSERT_TRUE(c.present);
    EXPECT_EQ(c.picture.xExt, 5000);
}

// Every orientation of a symbol as a picture file: the size swaps for the
// upright ones, so that the symbol runs along the long side.
struct Orientation {
    int degrees;
    int cx, cy;
};
constexpr Orientation kOrientations[] = {
    {0, 8000, 3000}, {900, 3000, 8000}, {1800, 8000, 3000}, {2700, 3000, 8000}};

// The bitmaps read by real decoders. Rows for the symbologies that other
// files provide join the table as they are registered: until then
// BarFindSymbology does not know them and the row is skipped.
TEST(BarToBmp, SymbolsDecodeWithRealReadersInEveryOrientation) {
    struct Case {
        const char *text;
        DWORD type;
        int addCheck;
        const char *zxingFormat;
        const char *zbarFormat;
        const char *data;  // what a reader must find
    };
    const Case cases[] = {
        {"12345670", BAR_2OF5_INTERLEAVED, 0, "ITF", "I2/5", "12345670"},
        {"1234567", BAR_2OF5_INTERLEAVED, 1, "ITF", "I2/5", "12345670"},  // check digit 0
        {"4006381333931", BAR_EAN13, 0, "EAN-13", "EAN-13", "4006381333931"},
        {"Quillmark 128", BAR_CODE128, 0, "Code128", "CODE-128", "Quillmark 128"},
    };
    for (const Case &c : cases) {
        if (BarFindSymbology(c.type) == nullptr) {
            std::printf("skipped %s: type 0x%x is not registered yet\n", c.text, c.type);
            continue;
        }
        for (const Orientation &o : kOrientations) {
            SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(o.degrees));
            TempDir dir;
            BarParams p = Params(c.text, c.type);
            p.bAddCheck = c.addCheck;
            p.nOrientation = o.degrees;
            ASSERT_EQ(BarToBmp(dir.File("d.bmp").c_str(), o.cx, o.cy, 300, &p), BAR_OK);
            const qmtest::BitmapFile bmp = qmtest::ParseBitmap(ReadBytes(dir.File("d.bmp")), 40);
            ASSERT_TRUE(bmp.valid);
            const qmtest::Image image{bmp.imageWidth, bmp.imageHeight, bmp.pixels};
            const auto zx = qmtest::DecodeZXing(image, c.zxingFormat);
            ASSERT_EQ(zx.size(), 1u);
            EXPECT_EQ(zx[0].text, c.data);
            const auto zb = qmtest::DecodeZbar(image, c.zbarFormat);
            ASSERT_EQ(zb.size(), 1u);
            EXPECT_EQ(zb[0].format, c.zbarFormat);
            EXPECT_EQ(zb[0].text, c.data);
        }
    }
}

// ImageMagick reads every file we write, at the size we meant.
TEST(FileExports, ImageMagickReadsEveryFile) {
    const std::string identify = qmtest::IdentifyProgram();
    if (identify.empty()) GTEST_SKIP() << "ImageMagick's identify was not found when configuring";
    for (const Orientation &o : kOrientations) {
        SCOPED_TRACE(o.degrees);
        TempDir dir;
        BarParams p = Params("12345670");
        p.nOrientation = o.degrees;
        ASSERT_EQ(BarToBmp(dir.File("i.bmp").c_str(), o.cx, o.cy, 300, &p), BAR_OK);
        ASSERT_EQ(BarToWmf(dir.File("i.wmf").c_str(), o.cx, o.cy, 1440, &p), BAR_OK);
        const int w = MulDiv(o.cx, 300, 2540), h = MulDiv(o.cy, 300, 2540);
        const qmtest::ToolRun bmp = qmtest::RunTool(identify + " -format '%m %w %h' " +
                                                    qmtest::ShellQuoted(dir.File("i.bmp")));
        EXPECT_EQ(bmp.status, 0);
        EXPECT_EQ(bmp.output, "BMP3 " + std::to_string(w) + " " + std::to_string(h));
        const qmtest::ToolRun wmf = qmtest::RunTool(
            identify + " -format '%m' " + qmtest::ShellQuoted(dir.File("i.wmf")) + " 2>&1");
        EXPECT_EQ(wmf.status, 0);
        EXPECT_EQ(wmf.output, "WMF");
    }
}

// libwmf renders the metafiles: every bar becomes one rectangle of the
// SVG, every character of the line one text element.
TEST(BarToWmf, LibwmfRendersTheMetafiles) {
    const std::string svg = qmtest::Wmf2SvgProgram();
    const std::string gd = qmtest::Wmf2GdProgram();
    if (svg.empty() || gd.empty())
        GTEST_SKIP() << "wmf2svg or wmf2gd was not found when configuring";
    for (const Orientation &o : kOrientations) {
        SCOPED_TRACE(o.degrees);
        TempDir dir;
        BarParams p = Params("12345670");
        p.nOrientation = o.degrees;
        ASSERT_EQ(BarToWmf(dir.File("r.wmf").c_str(), o.cx, o.cy, 1440, &p), BAR_OK);
        const qmtest::ToolRun run =
            qmtest::RunTool(svg + " -o " + qmtest::ShellQuoted(dir.File("r.svg")) + " " +
                            qmtest::ShellQuoted(dir.File("r.wmf")));
        ASSERT_EQ(run.status, 0);
        const std::vector<uint8_t> bytes = ReadBytes(dir.File("r.svg"));
        const std::string out(bytes.begin(), bytes.end());
        auto count = [&](const std::string &what) {
            size_t n = 0;
            for (size_t at = out.find(what); at != std::string::npos; at = out.find(what, at + 1))
                ++n;
            return n;
        };
        EXPECT_EQ(count("<rect"), 24u);
        EXPECT_EQ(count("<text"), 8u);
        const qmtest::ToolRun png =
            qmtest::RunTool(gd + " -o " + qmtest::ShellQuoted(dir.File("r.png")) + " " +
                            qmtest::ShellQuoted(dir.File("r.wmf")) + " >/dev/null 2>&1");
        EXPECT_EQ(png.status, 0);
        EXPECT_GT(ReadBytes(dir.File("r.png")).size(), 100u);
    }
}

// The metafiles rendered by ImageMagick (through libwmf) and read by the
// real decoders: the geometry of the records, not only their syntax.
TEST(BarToWmf, RenderedMetafilesDecodeInEveryOrientation) {
    const std::string convert = qmtest::ConvertProgram();
    if (convert.empty()) GTEST_SKIP() << "ImageMagick's convert was not found when configuring";
    for (const Orientation &o : kOrientations) {
        SCOPED_TRACE(o.degrees);
        TempDir dir;
        BarParams p = Params("1234567");
        p.bAddCheck = 1;
        p.nOrientation = o.degrees;
        ASSERT_EQ(BarToWmf(dir.File("d.wmf").c_str(), o.cx, o.cy, 1440, &p), BAR_OK);
        const qmtest::ToolRun run =
            qmtest::RunTool(convert + " -density 200 " + qmtest::ShellQuoted(dir.File("d.wmf")) +
                            " -background white -flatten -bordercolor white -border 40 -depth 8 " +
                            qmtest::ShellQuoted("pgm:" + dir.File("d.pgm")) + " 2>&1");
        ASSERT_EQ(run.status, 0) << run.output;
        const qmtest::GreyFile grey = qmtest::ParsePgm(ReadBytes(dir.File("d.pgm")));
        ASSERT_GT(grey.width, 0);
        const qmtest::Image image{grey.width, grey.height, grey.pixels};
        const auto zx = qmtest::DecodeZXing(image, "ITF");
        ASSERT_EQ(zx.size(), 1u);
        EXPECT_EQ(zx[0].text, "12345670");  // the check digit of 1234567 is 0
        const auto zb = qmtest::DecodeZbar(image, "I2/5");
        ASSERT_EQ(zb.size(), 1u);
        EXPECT_EQ(zb[0].text, "12345670");
    }
}

}  // namespace
