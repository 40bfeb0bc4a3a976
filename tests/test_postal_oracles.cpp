// Postnet and RM4SCC against an independent encoder (zint), which spreads
// their bars over rows; no real decoder reads them.
#include <gtest/gtest.h>

#include <string>

#include "oracles/zint_rows.h"
#include "quillmark.h"
#include "support/postal_bars.h"
#include "support/recording_dc.h"

namespace {

using qmtest::PostnetHeights;
using qmtest::Rm4sccStates;

constexpr int kZintPostnet = 40;
constexpr int kZintRm4scc = 70;

// zint: one row of the full bars over one of every bar, at a pitch of 2.
TEST(Postnet, MatchesAnIndependentEncoder) {
    for (const char *text : {"12345", "555551237", "12345678901", "00000", "98765"}) {
        SCOPED_TRACE(text);
        const auto rows = qmtest::ZintRows(kZintPostnet, text);
        ASSERT_EQ(rows.size(), 2u);
        std::string theirs;
        for (size_t col = 0; col < rows[1].size(); ++col) {
            if (rows[1][col] == '1') theirs += rows[0][col] == '1' ? 'F' : 'H';
        }
        const int width = qmtest::SymbolWidth(text, BAR_POSTNET);
        qmtest::Drawing drawing = qmtest::Draw(text, BAR_POSTNET, width, 40);
        EXPECT_EQ(PostnetHeights(drawing.rec, 0, 40), theirs);
    }
}

// zint: the ascending parts in its first row, the descending parts in its
// third, at a pitch of 2; it always appends the check character.
TEST(Rm4scc, MatchesAnIndependentEncoder) {
    for (const char *text :
         {"SN34RD1A", "0123456789", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "W1A1AA", "Z"}) {
        SCOPED_TRACE(text);
        const auto rows = qmtest::ZintRows(kZintRm4scc, text);
        ASSERT_EQ(rows.size(), 3u);
        std::string theirs;
        for (size_t col = 0; col < rows[1].size(); ++col) {
            if (rows[1][col] != '1') continue;
            const bool up = rows[0][col] == '1', down = rows[2][col] == '1';
            theirs += up && down ? 'F' : up ? 'A' : down ? 'D' : 'T';
        }
        const int width = qmtest::SymbolWidth(text, BAR_RM4SCC, 1);
        EXPECT_EQ(width, static_cast<int>(rows[1].size()));
        qmtest::Drawing drawing = qmtest::Draw(text, BAR_RM4SCC, width, 50, 1);
        EXPECT_EQ(Rm4sccStates(drawing.rec, 0, 10), theirs);
    }
}

}  // namespace
