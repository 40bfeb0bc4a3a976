// Every registered row, driven with random texts and parameters: a text is
// either refused or drawn, and whatever is drawn stays inside the target.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "api/registry.h"
#include "quillmark.h"
#include "support/recording_dc.h"

namespace {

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

TEST(AllRows, RandomTextsAreRefusedOrDrawnInsideTheTarget) {
    std::mt19937 random(20261222);
    const int orientations[] = {0, 900, 1800, 2700};
    int drawn = 0;
    for (int round = 0; round < 20000; ++round) {
        const BarSymbology *row =
            BarRegistryBegin() + std::uniform_int_distribution<long>(
                                     0, BarRegistryEnd() - BarRegistryBegin() - 1)(random);
        const std::string text = RandomText(random);
        BarParams params{};
        params.lpszText = text.c_str();
        params.dwTypeMask = row->dwType;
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
        for (const qmtest::Rect &bar : rec.Bars()) {
            ASSERT_GE(bar.left, rect.left);
            ASSERT_LE(bar.right, rect.right);
            ASSERT_GE(bar.top, rect.top);
            ASSERT_LE(bar.bottom, rect.bottom);
        }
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
        for (const qmtest::Rect &bar : rec.Bars()) {
            ASSERT_GE(bar.left, rect.left);
            ASSERT_LE(bar.right, rect.right);
            ASSERT_GE(bar.top, rect.top);
            ASSERT_LE(bar.bottom, rect.bottom);
        }
    }
    EXPECT_GT(drawn, 400);
}

}  // namespace
