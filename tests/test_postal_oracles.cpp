// Postnet and RM4SCC against an independent encoder (zint), which spreads
// their bars over rows; no real decoder reads them.
#include <gtest/gtest.h>

#include <string>

#include "oracles/zint_oracle.h"
#include "oracles/zint_rows.h"
#include "quillmark.h"
#include "support/postal_bars.h"
#include "support/recording_dc.h"

namespace {

namespace zint = qmtest::zint;

using qmtest::PostnetHeights;
using qmtest::Rm4sccStates;

// Both sides are reduced to the same string of F and H, one letter per bar, so the row layout of
// the encoder and our rectangles can be compared directly. Drawing at height 40 leaves no odd
// unit: full bars are 40 high and half bars 20.
TEST(Postnet, MatchesAnIndependentEncoder) {
    for (const char *text : {"12345", "555551237", "12345678901", "00000", "98765"}) {
        SCOPED_TRACE(text);
        const auto rows = qmtest::ZintRows(zint::kPostnet, text);
        ASSERT_EQ(rows.size(), 2u);
        const std::string theirs = qmtest::ZintPostnetHeights(rows);
        const int width = qmtest::SymbolWidth(text, BAR_POSTNET);
        qmtest::Drawing drawing = qmtest::Draw(text, BAR_POSTNET, width, 40);
        EXPECT_EQ(PostnetHeights(drawing.rec, 0, 40), theirs);
    }
}

// zint always appends the check character.
TEST(Rm4scc, MatchesAnIndependentEncoder) {
    for (const char *text :
         {"SN34RD1A", "0123456789", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "W1A1AA", "Z"}) {
        SCOPED_TRACE(text);
        const auto rows = qmtest::ZintRows(zint::kRm4scc, text);
        // This has to stop the test on failure, because rows[1] is read below.
        ASSERT_EQ(rows.size(), 3u);
        const std::string theirs = qmtest::ZintRm4sccStates(rows);
        const int width = qmtest::SymbolWidth(text, BAR_RM4SCC, 1);
        // The middle row is the tracker band, which every bar crosses, so its length is the symbol
        // width in modules. For "Z" with its check character that is 2 + 8 * 2 + 1 = 19.
        EXPECT_EQ(width, static_cast<int>(rows[1].size()));
        qmtest::Drawing drawing = qmtest::Draw(text, BAR_RM4SCC, width, 50, 1);
        EXPECT_EQ(Rm4sccStates(drawing.rec, 0, 10), theirs);
    }
}

}  // namespace
