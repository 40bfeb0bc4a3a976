// MSI: every digit is four bits, each a bar and a space of one narrow and
// one wide width together, between a start bit and two stop bits.
#include "symbologies/msi.h"

#include <cstring>

#include "engine/chars.h"
#include "engine/context.h"

namespace {

// Every bar spans the room between the reserves, worked out once for the
// symbol.
struct MsiEdges {
    Across top, bottom;
};

void MsiBits(BarContext *ctx, const MsiEdges &edges, unsigned bits, int count) {
    const int pitch = ctx->nNarrow + ctx->nWide;
    for (int k = count - 1; k >= 0; --k) {
        const int a = ctx->nCursor;
        const int width = ((bits >> k) & 1u) != 0 ? ctx->nWide : ctx->nNarrow;
        BarRect(ctx, a, edges.top, a + width, edges.bottom);
        ctx->nCursor += pitch;
    }
}

}  // namespace

int MsiCheck(const char *text, uint32_t /*type*/, int /*bAddCheck*/) { return BarIsDigits(text); }

// The published modulo 10 rule: the digits in odd positions counted from
// the rightmost one form a number that is doubled, the others are added as
// they are. Anchoring at the left instead gives a digit that readers reject
// for texts of odd length. The digit sum of the doubled number is that of
// its digits doubled one by one, less 9 for every digit of 5 or more (each
// carries one), so it is exact for any length.
void MsiAppendCheck(char *text) {
    const size_t length = std::strlen(text);
    int sum = 0;
    for (size_t i = 0; i < length; ++i) {
        const int digit = BarDigitValue(text[i]);
        const bool doubled = (length - i) % 2 == 1;
        sum += doubled ? 2 * digit - (digit >= 5 ? 9 : 0) : digit;
    }
    text[length] = static_cast<char>('0' + (10 - sum % 10) % 10);
    text[length + 1] = '\0';
}

int MsiDraw(BarContext *ctx, const char *text) {
    if (!BarWideIsWider(ctx)) return 0;
    const MsiEdges edges{ctx->nTopReserve, ctx->nHeight - ctx->nBottomReserve};
    MsiBits(ctx, edges, 1, 1);
    for (const char *digit = text; *digit != '\0'; ++digit) {
        MsiBits(ctx, edges, static_cast<unsigned>(BarDigitValue(*digit)), 4);
    }
    MsiBits(ctx, edges, 0, 2);
    // The symbol ends behind the stop's last narrow bar, not its pitch.
    BarEndSymbol(ctx, ctx->nCursor - ctx->nWide);
    return 1;
}
