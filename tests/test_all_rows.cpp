// Every registered row, driven with random texts and parameters: a text is
// either refused or drawn, and whatever is drawn stays inside the target
// and inside the width the row measures for it.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "api/registry.h"
#include "quillmark.h"
#include "support/parameter_block.h"
#include "support/recording_dc.h"

namespace {

using qmtest::SymbolWidth;

// Texts that each row is likely to accept, so that most draws get past the
// checks: digits, upper-case letters with the usual punctuation, any byte.
std::string RandomText(std::mt19937 &random) {
    static const std::string kAlphabets[] = {
        "0123456789",
        "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%",
        "0123456789-+ ",
        "ABCDabcd0123456789-$:/.+",
    };
    std::uniform_int_distribution<int> pick(0, 4);
    std::uniform_int_distribution<int> length(0, 24);
    const int kind = pick(random);
    std::string text;
    const int n = length(random);
    for (int i = 0; i < n; ++i) {
        if (kind == 4) {
            text += static_cast<char>(std::uniform_int_distribution<int>(1, 255)(random));
        } else {
            const std::string &alphabet = kAlphabets[kind];
            text += alphabet[std::uniform_int_distribution<size_t>(0, alphabet.size() - 1)(random)];
        }
    }
    return text;
}

void ExpectBarsInside(const qmtest::RecordingDC &rec, const RECT &rect) {
    for (const qmtest::Rect &bar : rec.Bars()) {
        ASSERT_GE(bar.left, rect.left);
        ASSERT_LE(bar.right, rect.right);
        ASSERT_GE(bar.top, rect.top);
        ASSERT_LE(bar.bottom, rect.bottom);
    }
}

TEST(AllRows, RandomTextsAreRefusedOrDrawnInsideTheTarget) {
    std::mt19937 random(20261222);
    const int orientations[] = {0, 900, 1800, 2700};
    int drawn = 0;
    for (int round = 0; round < 20000; ++round) {
        const BarSymbology *row =
            BarRegistryBegin() + std::uniform_int_distribution<long>(
                                     0, BarRegistryEnd() - BarRegistryBegin() - 1)(random);
        const std::string text = RandomText(random);
        BarParams params = qmtest::ParamsFor(text.c_str(), row->dwType);
        params.bAddCheck = std::uniform_int_distribution<int>(0, 1)(random);
        params.nOrientation = orientations[round % 4];
        params.nAlign = std::uniform_int_distribution<int>(0, 2)(random);
        params.nTextPos = std::uniform_int_distribution<int>(0, 3)(random);
        params.nAddonTextPos = std::uniform_int_distribution<int>(0, 3)(random);
        params.bFillBackground = std::uniform_int_distribution<int>(0, 1)(random);
        params.nNarrow = std::uniform_int_distribution<int>(0, 3)(random);
        params.nWide = std::uniform_int_distribution<int>(0, 6)(random);
        const int left = std::uniform_int_distribution<int>(-500, 500)(random);
        const int top = std::uniform_int_distribution<int>(-500, 500)(random);
        const RECT rect{left, top, left + std::uniform_int_distribution<int>(0, 3000)(random),
                        top + std::uniform_int_distribution<int>(0, 400)(random)};
        qmtest::RecordingDC rec(std::uniform_int_distribution<int>(-30, 30)(random));

        const int result = BarToBarDC(rec.dc(), &rect, &params);
        if (result != 0) ++drawn;
        SCOPED_TRACE(std::string(row->lpszName) + " \"" + text + "\" at " +
                     std::to_string(params.nOrientation));
        ASSERT_NO_FATAL_FAILURE(ExpectBarsInside(rec, rect));
    }
    // The texts are chosen so that a fair share gets drawn at all.
    EXPECT_GT(drawn, 2000);
}

// A host whose text height grows each time it is asked: 8 units the first
// time, then far more than any target is high. The engine asks once, so the
// room test, the reserves and the bars agree.
struct GrowingDC {
    BarDC dc;  // first, so that the BarDC's address is the host's
    int asked = 0;
};

int WINAPI GrowingTextHeight(BarDC *dc) {
    return reinterpret_cast<GrowingDC *>(dc)->asked++ == 0 ? 8 : 100000;
}

TEST(AllRows, AHostWhoseTextHeightChangesCannotMoveBarsOutOfTheTarget) {
    std::mt19937 random(20261224);
    const int orientations[] = {0, 900, 1800, 2700};
    int drawn = 0;
    for (int round = 0; round < 4000; ++round) {
        const BarSymbology *row =
            BarRegistryBegin() + round % (BarRegistryEnd() - BarRegistryBegin());
        const std::string text = RandomText(random);
        BarParams params{};
        params.lpszText = text.c_str();
        params.dwTypeMask = row->dwType;
        params.bAddCheck = std::uniform_int_distribution<int>(0, 1)(random);
        params.nOrientation = orientations[round % 4];
        params.nTextPos = std::uniform_int_distribution<int>(0, 3)(random);
        params.nAddonTextPos = std::uniform_int_distribution<int>(0, 3)(random);
        const RECT rect{0, 0, 3000, 3000};
        qmtest::RecordingDC rec;
        GrowingDC host{*rec.dc()};
        host.dc.pfnGetTextHeight = GrowingTextHeight;
        const int result = BarToBarDC(&host.dc, &rect, &params);
        if (result != 0) ++drawn;
        SCOPED_TRACE(std::string(row->lpszName) + " \"" + text + "\"");
        EXPECT_LE(host.asked, 1);
        ASSERT_NO_FATAL_FAILURE(ExpectBarsInside(rec, rect));
    }
    EXPECT_GT(drawn, 400);
}

// Random bytes through every row: a text is refused by the check or drawn
// entirely within the width the row reported, and never read or written
// beyond (the sanitizer build watches). The Code 39, Code 93 and Code 128
// rows end on their last bar, so theirs ends exactly at that width; the
// others may end on a space of their own.
TEST(AllRows, AnyTextIsRefusedOrDrawnWithinItsWidth) {
    constexpr DWORD kEndOnTheirLastBar = BAR_CODE39 | BAR_CODE39_EXT | BAR_PZN | BAR_CODE93 |
                                         BAR_CODE93_EXT | BAR_CODE128 | BAR_EAN128;
    std::mt19937 random(39);
    for (int round = 0; round < 400; ++round) {
        std::string text;
        const size_t length = random() % 2 == 0 ? random() % 12 : random() % 255;
        const int range = round % 3 == 0 ? 255 : 127;
        while (text.size() < length) text += static_cast<char>(1 + random() % range);
        for (const BarSymbology *row = BarRegistryBegin(); row != BarRegistryEnd(); ++row) {
            const DWORD type = row->dwType;
            for (int addCheck : {0, 1}) {
                SCOPED_TRACE(std::string(row->lpszName) + " " + ::testing::PrintToString(text));
                const bool accepted = BarCodeType(text.c_str(), type, addCheck) == type;
                const int width = SymbolWidth(text.c_str(), type, addCheck);
                if (!accepted || (text.empty() && (type & (BAR_CODE128 | BAR_EAN128)) != 0)) {
                    EXPECT_EQ(width, 0);
                    continue;
                }
                ASSERT_GT(width, 0);
                qmtest::Drawing drawing =
                    qmtest::Draw(text.c_str(), type, width, 40, addCheck, BAR_TEXT_NONE);
                ASSERT_EQ(drawing.result, 1);
                const auto bars = drawing.rec.Bars();
                ASSERT_FALSE(bars.empty());
                EXPECT_GE(bars.front().left, 0);
                if ((type & kEndOnTheirLastBar) != 0) {
                    EXPECT_EQ(bars.back().right, width);
                } else {
                    EXPECT_LE(bars.back().right, width);
                }
            }
        }
    }
}

// Every row's record against the drawing it records: BarToBarDC on a
// recording surface at several units per module, text and add-on text in
// every position. Bars and texts scaled along by the module are the
// drawing's, in its order; a record is made exactly where a drawing is,
// but for an empty text.
TEST(AllRows, TheSymbolRecordIsTheDrawingAtOneUnitPerModule) {
    std::mt19937 random(20261225);
    int recorded = 0;
    for (int round = 0; round < 12000; ++round) {
        const BarSymbology *row =
            BarRegistryBegin() + round % (BarRegistryEnd() - BarRegistryBegin());
        const std::string text = RandomText(random);
        BarParams params = qmtest::ParamsFor(text.c_str(), row->dwType);
        params.bAddCheck = std::uniform_int_distribution<int>(0, 1)(random);
        params.nTextPos = std::uniform_int_distribution<int>(0, 3)(random);
        params.nAddonTextPos = std::uniform_int_distribution<int>(0, 3)(random);
        params.nNarrow = std::uniform_int_distribution<int>(0, 3)(random);
        params.nWide = std::uniform_int_distribution<int>(0, 6)(random);
        const int height = std::uniform_int_distribution<int>(1, 200)(random);
        const int textHeight = std::uniform_int_distribution<int>(-30, 30)(random);
        const int module = std::uniform_int_distribution<int>(1, 3)(random);
        SCOPED_TRACE(std::string(row->lpszName) + " \"" + text + "\" height " +
                     std::to_string(height) + " text " + std::to_string(textHeight));

        const std::unique_ptr<BarSymbol, decltype(&BarSymbolFree)> symbol(
            BarToSymbol(&params, height, textHeight), BarSymbolFree);
        const int width = BarSymbolWidth(&params);
        qmtest::RecordingDC rec(textHeight);
        const RECT rect{0, 0, width * module, height};
        const int drawn = width > 0 ? BarToBarDC(rec.dc(), &rect, &params) : 0;
        // An empty text is drawn (the rows' start and stop) but not recorded.
        ASSERT_EQ(symbol != nullptr, drawn != 0 && !text.empty());
        if (symbol == nullptr) continue;
        ++recorded;

        EXPECT_EQ(symbol->dwStructSize, sizeof(BarSymbol));
        EXPECT_EQ(symbol->dwType, BarCodeType(text.c_str(), row->dwType, params.bAddCheck));
        EXPECT_EQ(symbol->nWidth, width);
        EXPECT_EQ(symbol->nHeight, height);
        EXPECT_EQ(symbol->nTextHeight, std::abs(textHeight));
        const std::vector<qmtest::Rect> bars = rec.Bars();
        ASSERT_EQ(symbol->nBarCount, bars.size());
        int first = width, last = 0;
        for (size_t i = 0; i < bars.size(); ++i) {
            const BarSymbolBar &bar = symbol->lpBars[i];
            ASSERT_EQ(
                (qmtest::Rect{bar.nLeft * module, bar.nTop, bar.nRight * module, bar.nBottom}),
                bars[i])
                << "bar " << i;
            first = std::min(first, bar.nLeft);
            last = std::max(last, bar.nRight);
        }
        EXPECT_EQ(symbol->nLeadingBlank, first);
        EXPECT_EQ(symbol->nTrailingBlank, width - last);

        // The alignment in force at each text is the last one set before it.
        std::vector<std::pair<qmtest::Call, unsigned>> texts;
        unsigned align = qmtest::RecordingDC().align;  // a fresh surface's
        for (const qmtest::Call &call : rec.calls()) {
            if (call.kind == qmtest::Call::kSetTextAlign) align = static_cast<unsigned>(call.a);
            if (call.kind == qmtest::Call::kTextOut) texts.emplace_back(call, align);
        }
        ASSERT_EQ(symbol->nTextCount, texts.size());
        for (size_t i = 0; i < texts.size(); ++i) {
            const BarSymbolText &t = symbol->lpTexts[i];
            const qmtest::Call &call = texts[i].first;
            EXPECT_EQ(t.nAlong * module, call.a) << "text " << i;
            EXPECT_EQ(t.nAcross, call.b) << "text " << i;
            EXPECT_EQ(t.dwAlign, texts[i].second) << "text " << i;
            EXPECT_EQ(t.nSide, t.dwAlign == BAR_ALIGN_TOP_CENTER ? BAR_TEXT_ABOVE : BAR_TEXT_BELOW);
            EXPECT_EQ(std::string(t.lpszText), call.text) << "text " << i;
            EXPECT_EQ(t.nLength, static_cast<int32_t>(call.text.size()));
        }
    }
    // Empty texts, one in twenty-five, are drawn but not recorded.
    EXPECT_GT(recorded, 1800);
}

}  // namespace
