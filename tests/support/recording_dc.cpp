/*
 * Records what the engine draws and reads it back as bars and modules. Each callback appends a
 * Call to the RecordingDC found through lpUser, and Of, Bars and DrawingCalls filter that one
 * list. Draw makes a single recording; SymbolWidth repeats it at different lengths to find the
 * width in modules, and SymbolModules draws once more at that width.
 */
#include "support/recording_dc.h"
#include "support/parameter_block.h"

#include <algorithm>
#include <cstring>

namespace qmtest {

RecordingDC::RecordingDC(int height) : textHeight(height) {
    dc_.lpUser = this;
    dc_.pfnRectangle = &RecordingDC::Rectangle;
    dc_.pfnSetTextAlign = &RecordingDC::SetTextAlign;
    dc_.pfnTextOut = &RecordingDC::TextOut;
    dc_.pfnFillRect = &RecordingDC::FillRect;
    dc_.pfnGetTextHeight = &RecordingDC::GetTextHeight;
}

RecordingDC *RecordingDC::Self(BarDC *dc) { return static_cast<RecordingDC *>(dc->lpUser); }

int WINAPI RecordingDC::Rectangle(BarDC *dc, int l, int t, int r, int b) {
    Self(dc)->calls_.push_back({Call::kRectangle, l, t, r, b, {}, nullptr});
    return 1;
}

unsigned WINAPI RecordingDC::SetTextAlign(BarDC *dc, unsigned flags) {
    RecordingDC *self = Self(dc);
    self->calls_.push_back({Call::kSetTextAlign, static_cast<int>(flags), 0, 0, 0, {}, nullptr});
    const unsigned previous = self->align;
    // The old alignment is handed back, as GDI's SetTextAlign does, so that a caller can restore
    // it.
    self->align = flags;
    return previous;
}

int WINAPI RecordingDC::TextOut(BarDC *dc, int x, int y, const char *text, int count) {
    // The text is copied by its count, so it needs no terminating NUL and the record outlives the
    // caller's buffer.
    Self(dc)->calls_.push_back(
        {Call::kTextOut, x, y, count, 0, std::string(text, static_cast<size_t>(count)), nullptr});
    return 1;
}

int WINAPI RecordingDC::FillRect(BarDC *dc, const RECT *rect, HBRUSH brush) {
    Self(dc)->calls_.push_back(
        {Call::kFillRect, rect->left, rect->top, rect->right, rect->bottom, {}, brush});
    return 1;
}

int WINAPI RecordingDC::GetTextHeight(BarDC *dc) {
    Self(dc)->calls_.push_back({Call::kGetTextHeight, 0, 0, 0, 0, {}, nullptr});
    return Self(dc)->textHeight;
}

std::vector<Call> RecordingDC::Of(Call::Kind kind) const {
    std::vector<Call> out;
    std::copy_if(calls_.begin(), calls_.end(), std::back_inserter(out),
                 [kind](const Call &c) { return c.kind == kind; });
    return out;
}

// Bars come in the order drawn, which need not be left to right. Corners 10, 0, 7, 50 become left
// 7, top 0, right 10, bottom 50.
std::vector<Rect> RecordingDC::Bars() const {
    std::vector<Rect> out;
    for (const Call &c : Of(Call::kRectangle)) {
        out.push_back(
            {std::min(c.a, c.c), std::min(c.b, c.d), std::max(c.a, c.c), std::max(c.b, c.d)});
    }
    return out;
}

int RecordingDC::DrawingCalls() const {
    return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [](const Call &c) {
        return c.kind != Call::kGetTextHeight;
    }));
}

std::string ModuleString(const RecordingDC &rec, int width) {
    std::string modules(static_cast<size_t>(std::max(width, 0)), '0');
    for (const Rect &bar : rec.Bars()) {
        // The right edge is excluded: a bar from 3 to 5 marks modules 3 and 4. Parts outside the
        // width are dropped, and overlapping bars merge.
        for (int x = std::max(bar.left, 0); x < bar.right && x < width; ++x) {
            modules[static_cast<size_t>(x)] = '1';
        }
    }
    return modules;
}

Drawing Draw(const char *text, DWORD mask, int width, int height, int addCheck, int textPos,
             int narrow, int wide) {
    Drawing drawing{0, RecordingDC{}};
    BarParams params = ParamsFor(text, mask);
    params.bAddCheck = addCheck;
    params.nTextPos = textPos;
    params.nNarrow = narrow;
    params.nWide = wide;
    const RECT rect{0, 0, width, height};
    drawing.result = BarToBarDC(drawing.rec.dc(), &rect, &params);
    return drawing;
}

int SymbolWidth(const char *text, DWORD mask, int addCheck, int narrow, int wide) {
    // The module size is length / width: the first length that draws at all
    // is the width in modules.
    int low = 1;
    // The longest length tried; a text that does not draw even here counts as undrawable and gives
    // 0.
    int high = 1 << 20;
    if (Draw(text, mask, high, 100, addCheck, BAR_TEXT_NONE, narrow, wide).result == 0) return 0;
    // The search relies on a symbol that draws at one length also drawing at every greater one.
    // high is always a length that drew, and every length below low is taken to fail. mid rounds
    // down and so stays below high, which makes the range shrink at each step until the two meet.
    while (low < high) {
        const int mid = low + (high - low) / 2;
        if (Draw(text, mask, mid, 100, addCheck, BAR_TEXT_NONE, narrow, wide).result != 0) {
            high = mid;
        } else {
            low = mid + 1;
        }
    }
    return low;
}

std::string SymbolModules(const char *text, DWORD mask, int addCheck, int narrow, int wide) {
    const int width = SymbolWidth(text, mask, addCheck, narrow, wide);
    if (width == 0) return {};
    Drawing drawing = Draw(text, mask, width, 100, addCheck, BAR_TEXT_NONE, narrow, wide);
    // At exactly the symbol's width one module is one device unit, so x positions can be read as
    // module indices.
    return ModuleString(drawing.rec, width);
}

// Only widths survive, not colours: "0011" and "1100" both give "2 2". An empty string gives an
// empty result.
std::string Runs(const std::string &modules) {
    std::string out;
    size_t i = 0;
    while (i < modules.size()) {
        size_t j = i;
        while (j < modules.size() && modules[j] == modules[i]) ++j;
        if (!out.empty()) out += ' ';
        out += std::to_string(j - i);
        i = j;
    }
    return out;
}

}  // namespace qmtest
