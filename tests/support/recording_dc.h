// A BarDC that records every call with its arguments, and helpers that read
// the recording back as module strings.
#pragma once

#include <string>
#include <vector>

#include "quillmark.h"

namespace qmtest {

struct Call {
    enum Kind { kRectangle, kSetTextAlign, kTextOut, kFillRect, kGetTextHeight };
    Kind kind;
    int a = 0, b = 0, c = 0, d = 0;  // rectangle corners, text point, or align flags
    std::string text;                // TextOut only
    HBRUSH brush = nullptr;          // FillRect only
};

struct Rect {
    int left, top, right, bottom;
    bool operator==(const Rect &) const = default;
};

class RecordingDC {
public:
    explicit RecordingDC(int textHeight = 10);

    BarDC *dc() { return &dc_; }
    const std::vector<Call> &calls() const { return calls_; }
    void clear() { calls_.clear(); }

    // Calls of one kind, in order.
    std::vector<Call> Of(Call::Kind kind) const;
    // Bars as rectangles with their corners put in order.
    std::vector<Rect> Bars() const;
    // Number of calls other than GetTextHeight.
    int DrawingCalls() const;

    int textHeight;         // what pfnGetTextHeight reports
    unsigned align = 0x18;  // alignment in force, returned by pfnSetTextAlign

private:
    static RecordingDC *Self(BarDC *dc);
    static int WINAPI Rectangle(BarDC *dc, int l, int t, int r, int b);
    static unsigned WINAPI SetTextAlign(BarDC *dc, unsigned flags);
    static int WINAPI TextOut(BarDC *dc, int x, int y, const char *text, int count);
    static int WINAPI FillRect(BarDC *dc, const RECT *rect, HBRUSH brush);
    static int WINAPI GetTextHeight(BarDC *dc);

    BarDC dc_;
    std::vector<Call> calls_;
};

// The bars of an orientation-0 drawing at one device unit per module with
// the symbol starting at x = 0: '1' for a bar module, '0' for a space, over
// the given width in modules.
std::string ModuleString(const RecordingDC &rec, int width);

// Draws text with the given parameters onto a fresh recording surface in a
// rectangle of width x height units at orientation 0; returns the result.
struct Drawing {
    int result;
    RecordingDC rec;
};
Drawing Draw(const char *text, DWORD mask, int width, int height, int addCheck = 0,
             int textPos = BAR_TEXT_NONE, int narrow = 0, int wide = 0);

// The module string of the symbol for text at one unit per module, or an
// empty string when nothing was drawn. The rectangle is exactly the
// symbol's width, found by BarCodeType and a first measuring pass.
std::string SymbolModules(const char *text, DWORD mask, int addCheck = 0, int narrow = 0,
                          int wide = 0);

// The width in modules of the symbol for text: the smallest rectangle
// length at which it draws.
int SymbolWidth(const char *text, DWORD mask, int addCheck = 0, int narrow = 0, int wide = 0);

// Run-length form of a module string: "1101" -> "2 1 1" style widths,
// handy for comparing with printed bar/space widths.
std::string Runs(const std::string &modules);

}  // namespace qmtest
