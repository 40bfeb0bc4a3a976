// The Win32 subset on many threads at once: device contexts that do not
// wait for one another, faces read by several threads together, objects
// shared between contexts and deleted while other threads hold them, and
// recorders whose tables a deletion on another thread reaches. Built under
// ThreadSanitizer by scripts/test.d/tsan.sh beside the threads test.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/fault_injection.h"
#include "platform/gdi_internal.h"
#include "quillmark.h"
#include "support/gdi_bitmap.h"
#include "support/parameter_block.h"

namespace {

using qmtest::MemoryBitmap;

// Long enough for any machine, short enough to end a run that waits on a
// lock it should not: the waits below are for another thread to arrive,
// never measurements.
constexpr auto kPatience = std::chrono::seconds(20);

LOGFONTA Font(const char *face, LONG height, LONG weight = FW_NORMAL, LONG escapement = 0) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfEscapement = escapement;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

// A meeting point for a number of threads: each says it has arrived and
// waits, at most kPatience, for the others; false when they did not come.
class Meeting {
public:
    explicit Meeting(int expected) : expected_(expected) {}
    bool ArriveAndWait() {
        std::unique_lock<std::mutex> guard(lock_);
        ++arrived_;
        changed_.notify_all();
        return changed_.wait_for(guard, kPatience, [&] { return arrived_ >= expected_; });
    }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    int arrived_ = 0;
    const int expected_;
};

// A device context's lock holds up no other context: one thread keeps a
// context to itself while another draws a whole symbol, text included, on
// a second one. A lock shared by every call would keep the second waiting.
TEST(PlatformThreads, AContextInUseHoldsUpNoOther) {
    MemoryBitmap held(10, 10), other(600, 200);
    // The face loaded first, so that only drawing is left.
    BarParams params = qmtest::ParamsFor("4006381333931", BAR_EAN13);
    const RECT rect{0, 0, 600, 200};
    ASSERT_NE(BarToHdc(other.dc(), &rect, &params), 0);
    Meeting drawn(2);
    bool otherDrew = false;
    std::thread drawer([&] {
        otherDrew = BarToHdc(other.dc(), &rect, &params) != 0;
        drawn.ArriveAndWait();
    });
    bool met = false;
    {
        const qmplatform::LockedDc keep(held.dc());
        ASSERT_NE(keep.get(), nullptr);
        met = drawn.ArriveAndWait();
    }
    drawer.join();
    EXPECT_TRUE(met) << "drawing on one context waited for another";
    EXPECT_TRUE(otherDrew);
}

// Two threads draw a text in the same face at the same time: each is still
// plotting its first pixel when the other starts. A face held alone for
// the whole text would keep the second out until the first is done.
TEST(PlatformThreads, OneFaceDrawsTextsOnSeveralThreadsAtOnce) {
    const LOGFONTA font = Font("Courier New", -30);
    struct Plot {
        Meeting *meeting;
        bool first = true;
        bool met = false;
        int pixels = 0;
    };
    const auto plot = [](void *user, int, int) {
        auto *p = static_cast<Plot *>(user);
        ++p->pixels;
        if (!p->first) return;
        p->first = false;
        p->met = p->meeting->ArriveAndWait();
    };
    // Its glyphs kept first, as after any first label.
    Meeting alone(1);
    Plot warm{&alone};
    ASSERT_EQ(qmplatform::FontDraw(font, 0, 0, TA_TOP | TA_LEFT, "0123", 4, plot, &warm),
              qmplatform::FaceLookup::Found);
    Meeting both(2);
    Plot plots[2] = {{&both}, {&both}};
    qmplatform::FaceLookup results[2] = {};
    std::vector<std::thread> threads;
    for (int t = 0; t < 2; ++t)
        threads.emplace_back([&, t] {
            results[t] =
                qmplatform::FontDraw(font, 0, 0, TA_TOP | TA_LEFT, "0123", 4, plot, &plots[t]);
        });
    for (std::thread &t : threads) t.join();
    for (int t = 0; t < 2; ++t) {
        EXPECT_EQ(results[t], qmplatform::FaceLookup::Found);
        EXPECT_TRUE(plots[t].met) << "thread " << t << " drew its text alone";
        EXPECT_EQ(plots[t].pixels, warm.pixels);
    }
}

// Everything a thread asks of a font, with the answers it gets alone.
struct FontAnswers {
    std::vector<bool> pixels;
    TEXTMETRICA metrics{};
    int widths[10] = {};
    std::string outline;  // GetGlyphOutlineA's records of '8', hinted
    DWORD fileSize = 0;
    DWORD firstBytes = 0;  // the font file's first four bytes
    bool operator==(const FontAnswers &o) const {
        return pixels == o.pixels && std::memcmp(&metrics, &o.metrics, sizeof metrics) == 0 &&
               std::memcmp(widths, o.widths, sizeof widths) == 0 && outline == o.outline &&
               fileSize == o.fileSize && firstBytes == o.firstBytes;
    }
};

FontAnswers Ask(const LOGFONTA &lf) {
    FontAnswers a;
    MemoryBitmap bm(160, 90);
    HFONT font = CreateFontIndirectA(&lf);
    HGDIOBJ old = SelectObject(bm.dc(), font);
    TextOutA(bm.dc(), 80, 45, "Hg 0189", 7);
    a.pixels = bm.Black();
    GetTextMetricsA(bm.dc(), &a.metrics);
    GetCharWidth32A(bm.dc(), '0', '9', a.widths);
    const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    GLYPHMETRICS gm{};
    const DWORD size = GetGlyphOutlineA(bm.dc(), '8', GGO_NATIVE, &gm, 0, nullptr, &identity);
    if (size != GDI_ERROR && size > 0) {
        a.outline.resize(size);
        GetGlyphOutlineA(bm.dc(), '8', GGO_NATIVE, &gm, size, a.outline.data(), &identity);
    }
    a.fileSize = GetFontData(bm.dc(), 0, 0, nullptr, 0);
    GetFontData(bm.dc(), 0, 0, &a.firstBytes, sizeof a.firstBytes);
    SelectObject(bm.dc(), old);
    DeleteObject(font);
    return a;
}

// More faces than the cache keeps, so that threads evict faces others
// hold: outline faces upright, turned and bold, a bitmap face's strikes,
// OpenType outlines, and names no face has (the fallback face for each).
const std::vector<LOGFONTA> &ManyFonts() {
    static const std::vector<LOGFONTA> fonts = [] {
        std::vector<LOGFONTA> f = {
            Font("Courier New", -28),
            Font("Arial", -22, FW_NORMAL, 900),
            Font("Times New Roman", 30, FW_BOLD),
            Font("Terminus", -16),
            Font("Terminus", 24, FW_BOLD),
            Font("OCR B", -26, FW_NORMAL, 1800),
            Font("Liberation Sans", -18, FW_NORMAL, 2700),
        };
        for (int i = 0; i < 5; ++i) {
            const std::string name = "No Such Face " + std::to_string(i);
            f.push_back(Font(name.c_str(), -20 - i));
        }
        return f;
    }();
    return fonts;
}

// Threads asking after many fonts at once get what one thread gets, from
// a cold cache and while faces are evicted and the whole cache is dropped
// under them.
TEST(PlatformThreads, ManyFacesOnManyThreadsAnswerAsOneThread) {
    const std::vector<LOGFONTA> &fonts = ManyFonts();
    std::vector<FontAnswers> alone;
    for (const LOGFONTA &lf : fonts) alone.push_back(Ask(lf));
    ASSERT_GT(alone[0].fileSize, 0u);
    ASSERT_EQ(alone[3].outline, "");  // a bitmap face has none

    constexpr int kThreads = 8, kRounds = 3;
    qmplatform::ForgetFaces();
    std::vector<std::vector<FontAnswers>> together(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int r = 0; r < kRounds; ++r)
                for (size_t i = 0; i < fonts.size(); ++i)
                    together[t].push_back(Ask(fonts[(i + t) % fonts.size()]));
        });
    std::thread forgetter([] {
        for (int i = 0; i < 20; ++i) {
            qmplatform::ForgetFaces();
            std::this_thread::yield();
        }
    });
    for (std::thread &t : threads) t.join();
    forgetter.join();
    for (int t = 0; t < kThreads; ++t)
        for (size_t k = 0; k < together[t].size(); ++k) {
            const size_t i = (k % fonts.size() + t) % fonts.size();
            EXPECT_TRUE(together[t][k] == alone[i])
                << "thread " << t << ", font " << fonts[i].lfFaceName << " (" << i << ")";
        }
}

// Pens, brushes and a font made once and selected into contexts on many
// threads: each draws as alone, a deletion while others hold them lets
// them draw on, and a deleted object is selected nowhere anew.
TEST(PlatformThreads, ObjectsSharedByContextsOnManyThreads) {
    HPEN pen = CreatePen(PS_SOLID, 0, RGB(0, 0, 0));
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 0));
    const LOGFONTA lf = Font("Courier New", -20);
    HFONT font = CreateFontIndirectA(&lf);
    const auto draw = [&](MemoryBitmap &bm, Meeting *selected, Meeting *deleted) {
        HGDIOBJ oldPen = SelectObject(bm.dc(), pen);
        HGDIOBJ oldBrush = SelectObject(bm.dc(), brush);
        HGDIOBJ oldFont = SelectObject(bm.dc(), font);
        const bool held = oldPen != nullptr && oldBrush != nullptr && oldFont != nullptr;
        if (selected != nullptr) selected->ArriveAndWait();
        if (deleted != nullptr) deleted->ArriveAndWait();
        Rectangle(bm.dc(), 5, 5, 40, 30);
        TextOutA(bm.dc(), 50, 5, "42", 2);
        SelectObject(bm.dc(), oldFont);
        SelectObject(bm.dc(), oldBrush);
        SelectObject(bm.dc(), oldPen);
        return held ? bm.Black() : std::vector<bool>{};
    };
    MemoryBitmap first(100, 40);
    const std::vector<bool> want = draw(first, nullptr, nullptr);
    ASSERT_FALSE(want.empty());

    constexpr int kThreads = 8;
    Meeting selected(kThreads + 1), deleted(kThreads + 1);
    std::vector<std::vector<bool>> got(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            MemoryBitmap bm(100, 40);
            got[t] = draw(bm, &selected, &deleted);
        });
    // Deleted while every thread holds them: freed when the last lets go,
    // so the handles are still good until the threads draw.
    selected.ArriveAndWait();
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_TRUE(DeleteObject(font));
    EXPECT_FALSE(DeleteObject(font)) << "deleted twice";
    {
        MemoryBitmap late(10, 10);
        EXPECT_EQ(SelectObject(late.dc(), brush), nullptr) << "a deleted brush was selected";
    }
    deleted.ArriveAndWait();
    for (std::thread &t : threads) t.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(got[t], want) << "thread " << t;
}

// The META_DELETEOBJECT records of a placeable-less metafile's bits.
int DeleteRecords(const std::vector<uint8_t> &bits) {
    int count = 0;
    for (size_t at = 18; at + 6 <= bits.size();) {
        uint32_t words = 0;
        uint16_t function = 0;
        std::memcpy(&words, &bits[at], 4);
        std::memcpy(&function, &bits[at + 4], 2);
        if (words < 3) break;
        if (function == 0x01F0) ++count;
        at += size_t{words} * 2;
    }
    return count;
}

// A pen deleted on one thread while recorders on others have it in their
// object tables: a recorder that has put it aside records its deletion
// once, one that still has it selected records none, as GDI does; and the
// recorders keep recording meanwhile.
TEST(PlatformThreads, AnObjectDeletedUnderRecordersOnOtherThreads) {
    struct Row {
        bool stillSelected;
        int deleteRecords;
    };
    const Row rows[] = {{false, 1}, {true, 0}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.stillSelected ? "still selected" : "put aside");
        HPEN pen = CreatePen(PS_SOLID, 0, RGB(0, 0, 0));
        constexpr int kThreads = 6;
        Meeting inTables(kThreads + 1), deleted(kThreads + 1);
        std::vector<int> records(kThreads, -1);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&, t] {
                HDC dc = CreateMetaFileA(nullptr);
                HGDIOBJ old = SelectObject(dc, pen);
                if (!row.stillSelected) SelectObject(dc, GetStockObject(BLACK_PEN));
                inTables.ArriveAndWait();
                for (int i = 0; i < 50; ++i) Rectangle(dc, i, i, i + 10, i + 10);
                deleted.ArriveAndWait();
                if (row.stillSelected) SelectObject(dc, old);
                HMETAFILE meta = CloseMetaFile(dc);
                std::vector<uint8_t> bits(GetMetaFileBitsEx(meta, 0, nullptr));
                GetMetaFileBitsEx(meta, static_cast<UINT>(bits.size()), bits.data());
                DeleteMetaFile(meta);
                records[t] = old != nullptr ? DeleteRecords(bits) : -2;
            });
        inTables.ArriveAndWait();
        EXPECT_TRUE(DeleteObject(pen));
        deleted.ArriveAndWait();
        for (std::thread &t : threads) t.join();
        for (int t = 0; t < kThreads; ++t) EXPECT_EQ(records[t], row.deleteRecords) << t;
    }
}

}  // namespace
