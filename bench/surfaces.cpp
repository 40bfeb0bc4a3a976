// The surfaces of the drawing cases and the floor they are measured against.
#include "bench.h"

namespace qmbench {
namespace {

struct Counts {
    int calls = 0;
};

int WINAPI NothingRectangle(BarDC *, int, int, int, int) { return 1; }
unsigned WINAPI NothingSetTextAlign(BarDC *, unsigned) { return 0; }
int WINAPI NothingTextOut(BarDC *, int, int, const char *, int) { return 1; }
int WINAPI NothingFillRect(BarDC *, const RECT *, HBRUSH) { return 1; }
int WINAPI NothingGetTextHeight(BarDC *) { return 10; }

int &Calls(BarDC *dc) { return static_cast<Counts *>(dc->lpUser)->calls; }
int WINAPI CountRectangle(BarDC *dc, int, int, int, int) {
    ++Calls(dc);
    return 1;
}
unsigned WINAPI CountSetTextAlign(BarDC *dc, unsigned) {
    ++Calls(dc);
    return 0;
}
int WINAPI CountTextOut(BarDC *dc, int, int, const char *, int) {
    ++Calls(dc);
    return 1;
}
int WINAPI CountFillRect(BarDC *dc, const RECT *, HBRUSH) {
    ++Calls(dc);
    return 1;
}
int WINAPI CountGetTextHeight(BarDC *dc) {
    ++Calls(dc);
    return 10;
}

}  // namespace

BarDC NullSurface() {
    return BarDC{nullptr,        NothingRectangle, NothingSetTextAlign,
                 NothingTextOut, NothingFillRect,  NothingGetTextHeight};
}

int CountSurfaceCalls(const RECT &rect, BarParams &params) {
    Counts counts;
    BarDC dc{&counts,      CountRectangle, CountSetTextAlign,
             CountTextOut, CountFillRect,  CountGetTextHeight};
    return BarToBarDC(&dc, &rect, &params) != 0 ? counts.calls : 0;
}

void CallNothing(int calls) {
    BarDC dc = NullSurface();
    // Read anew for every call, so that the calls stay indirect and are made.
    int(WINAPI *volatile rectangle)(BarDC *, int, int, int, int) = NothingRectangle;
    for (int i = 0; i < calls; ++i) rectangle(&dc, i, 0, i + 1, 100);
}

std::string MixedText(size_t length) {
    static const char *const kPieces[] = {"a", "12", "B", "345", "c", "67", "\x01", "8"};
    std::string text;
    for (size_t k = 0; text.size() < length; ++k) text += kPieces[k % 8];
    text.resize(length);
    return text;
}

}  // namespace qmbench
