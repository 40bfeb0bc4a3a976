// BarToBarDC with every field of the parameter block, the rectangle, the
// host's text heights and a text of up to 300 bytes taken from the input.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_support.h"

namespace {

using qmfuzz::Require;

struct Call {
    enum Kind { kRectangle, kSetTextAlign, kTextOut, kFillRect } kind;
    int64_t a, b, c, d;
    std::string text;
    bool flawed = false;  // a null text or rectangle, a negative count, a brush not white
    bool operator==(const Call &) const = default;
};

// A host surface that records what is drawn. The text height it reports
// runs through a short list, as a host's may when its font changes between
// calls; each drawing starts the list again.
struct Surface {
    BarDC dc{};
    std::vector<Call> calls;
    unsigned align = 0;
    std::vector<unsigned> alignsGiven;  // every alignment handed back
    int heights[4] = {};
    int heightCount = 1;
    int heightCalls = 0;

    static Surface &Of(BarDC *dc) { return *static_cast<Surface *>(dc->lpUser); }

    static int WINAPI Rectangle(BarDC *dc, int l, int t, int r, int b) {
        Of(dc).calls.push_back({Call::kRectangle, l, t, r, b, {}});
        return 1;
    }
    static unsigned WINAPI SetTextAlign(BarDC *dc, unsigned flags) {
        Surface &s = Of(dc);
        s.calls.push_back({Call::kSetTextAlign, flags, 0, 0, 0, {}});
        const unsigned old = s.align;
        s.align = flags;
        s.alignsGiven.push_back(old);
        return old;
    }
    static int WINAPI TextOut(BarDC *dc, int x, int y, const char *text, int count) {
        std::string shown;
        if (text != nullptr && count > 0) shown.assign(text, static_cast<size_t>(count));
        Of(dc).calls.push_back(
            {Call::kTextOut, x, y, count, 0, shown, text == nullptr || count < 0});
        return 1;
    }
    static int WINAPI FillRect(BarDC *dc, const RECT *rect, HBRUSH brush) {
        const bool white = brush == BAR_WHITE_BRUSH;
        if (rect == nullptr) {
            Of(dc).calls.push_back({Call::kFillRect, 0, 0, 0, 0, {}, true});
        } else {
            Of(dc).calls.push_back(
                {Call::kFillRect, rect->left, rect->top, rect->right, rect->bottom, {}, !white});
        }
        return 1;
    }
    static int WINAPI GetTextHeight(BarDC *dc) {
        Surface &s = Of(dc);
        return s.heights[s.heightCalls++ % s.heightCount];
    }

    Surface() { dc = {this, Rectangle, SetTextAlign, TextOut, FillRect, GetTextHeight}; }
};

struct Drawing {
    int result;
    std::vector<Call> calls;
    unsigned finalAlign;
    std::vector<unsigned> alignsGiven;
};

Drawing Draw(const RECT &rect, BarParams &params, const Surface &host) {
    Surface s;
    s.align = host.align;
    std::copy(std::begin(host.heights), std::end(host.heights), s.heights);
    s.heightCount = host.heightCount;
    const RECT target = rect;
    const int result = BarToBarDC(&s.dc, &target, &params);
    return {result, s.calls, s.align, s.alignsGiven};
}

std::string Describe(const BarParams &p, const RECT &r, const Surface &host, size_t length) {
    std::string heights;
    for (int i = 0; i < host.heightCount; ++i) {
        if (i > 0) heights += ' ';
        heights += std::to_string(host.heights[i]);
    }
    const char *name = BarCodeName(BarCodeType(p.lpszText, p.dwTypeMask, p.bAddCheck));
    return std::string(name != nullptr ? name : "no symbology") + " (mask " +
           std::to_string(p.dwTypeMask) + "), check flag " + std::to_string(p.bAddCheck) +
           ", narrow " + std::to_string(p.nNarrow) + ", wide " + std::to_string(p.nWide) +
           ", orientation " + std::to_string(p.nOrientation) + ", text position " +
           std::to_string(p.nTextPos) + ", rectangle (" + std::to_string(r.left) + ", " +
           std::to_string(r.top) + ")-(" + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + "), text of " + std::to_string(length) +
           " bytes, text heights " + heights;
}

bool Inside(const RECT &r, int64_t x, int64_t y) {
    return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

// The device directions of the symbol's length (ax, ay) and of its height,
// down from its top edge (bx, by), by orientation; false for any other.
struct Axes {
    int ax, ay, bx, by;
};
bool SymbolAxes(int32_t orientation, Axes *axes) {
    switch (orientation) {
        case 0: *axes = {1, 0, 0, 1}; return true;
        case 900: *axes = {0, -1, 1, 0}; return true;
        case 1800: *axes = {-1, 0, 0, -1}; return true;
        case 2700: *axes = {0, 1, -1, 0}; return true;
        default: return false;
    }
}

// With QUILLMARK_FUZZ_SHOW set, a replay lists what it drew.
void Show(const Drawing &d) {
    if (std::getenv("QUILLMARK_FUZZ_SHOW") == nullptr) return;
    static constexpr const char *kNames[] = {"Rectangle", "SetTextAlign", "TextOut", "FillRect"};
    std::fprintf(stderr, "result %d, %zu calls\n", d.result, d.calls.size());
    for (const Call &c : d.calls) {
        std::fprintf(stderr, "  %s %lld %lld %lld %lld %s\n", kNames[c.kind],
                     static_cast<long long>(c.a), static_cast<long long>(c.b),
                     static_cast<long long>(c.c), static_cast<long long>(c.d), c.text.c_str());
    }
}

int Sign(int64_t v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    qmfuzz::FuzzInput in(data, size);
    qmfuzz::DrawFields fields;
    qmfuzz::VisitDrawFields(in, fields);
    RECT rect;
    in(rect.left);
    in(rect.top);
    in(rect.right);
    in(rect.bottom);
    Surface host;
    in(host.align);
    host.heightCount = 1 + in.Read<uint8_t>() % 4;
    for (int &h : host.heights) in(h);
    size_t length = 0;
    const std::unique_ptr<char[]> text = in.RestAsText(300, &length);
    qmfuzz::Connect(fields, text.get());
    BarParams &params = fields.params;
    const std::string what = Describe(params, rect, host, length);

    // A host whose text height changes between calls is a case of its own:
    // the invariants of the drawing's geometry are the same, their names
    // tell the two apart.
    bool steady = true;
    for (int i = 1; i < host.heightCount; ++i)
        steady = steady && host.heights[i] == host.heights[0];
    const std::string suffix = steady ? "" : "-varying-height";
    const std::string insideTarget = "inside-target" + suffix;
    const std::string barsUpright = "bars-upright" + suffix;
    const std::string drawsBars = "success-draws-bars" + suffix;

    const Drawing first = Draw(rect, params, host);
    Show(first);
    const Drawing second = Draw(rect, params, host);
    Require(first.result == second.result && first.calls == second.calls, "deterministic",
            "two drawings of one input differ; " + what);

    // The record of the symbol, at one unit per module and the target's
    // height, is made exactly when the upright drawing it records is, but
    // for an empty text, which the rows draw without data and the record
    // refuses; it holds that drawing's bars and texts. An EAN 128 block of
    // a bracketed text is a GS1 element string to the record, which holds
    // the symbol of its encoded data or none, while the drawing takes the
    // text as it stands: the GS1 target proves those records.
    const bool elementString =
        params.dwTypeMask == BAR_EAN128 && (params.lpszText[0] == '(' || params.lpszText[0] == '[');
    if (steady && !elementString) {
        const int64_t across = int64_t{rect.bottom} - rect.top;
        const int height =
            across >= 0 && across <= (int64_t{1} << 28) ? static_cast<int>(across) : 0;
        BarSymbol *symbol = BarToSymbol(&params, height, host.heights[0]);
        BarParams upright = params;
        upright.nOrientation = 0;
        upright.nAlign = BAR_ALIGN_LEFT;
        upright.bFillBackground = 0;
        const RECT symbolRect{0, 0, BarSymbolWidth(&params), height};
        const Drawing drawn = Draw(symbolRect, upright, host);
        Axes ignored{};
        const bool expected = SymbolAxes(params.nOrientation, &ignored) && height >= 1 &&
                              drawn.result != 0 && params.lpszText[0] != '\0';
        Require((symbol != nullptr) == expected, "record-iff-drawn",
                std::string(symbol != nullptr ? "a record" : "no record") + " of the height " +
                    std::to_string(height) + "; " + what);
        if (symbol != nullptr) {
            size_t bars = 0, texts = 0;
            bool same = true;
            for (const Call &c : drawn.calls) {
                if (c.kind == Call::kRectangle && bars < symbol->nBarCount) {
                    const BarSymbolBar &b = symbol->lpBars[bars++];
                    same = same && std::min(c.a, c.c) == b.nLeft &&
                           std::max(c.a, c.c) == b.nRight && std::min(c.b, c.d) == b.nTop &&
                           std::max(c.b, c.d) == b.nBottom;
                } else if (c.kind == Call::kRectangle) {
                    ++bars;
                }
                if (c.kind == Call::kTextOut && texts < symbol->nTextCount) {
                    const BarSymbolText &t = symbol->lpTexts[texts++];
                    same = same && t.nAlong == c.a && t.nAcross == c.b && c.text == t.lpszText;
                } else if (c.kind == Call::kTextOut) {
                    ++texts;
                }
            }
            Require(same && bars == symbol->nBarCount && texts == symbol->nTextCount,
                    "record-is-drawing", "the record differs from its drawing; " + what);
        }
        BarSymbolFree(symbol);
    }

    const DWORD type = BarCodeType(text.get(), params.dwTypeMask, params.bAddCheck);
    Require(first.result == 0 || type != 0, "accepted",
            "drawn although no allowed symbology accepts the text; " + what);

    Axes axes{};
    const bool known = SymbolAxes(params.nOrientation, &axes);
    // Corners come as the symbol's (start, top) and (end, bottom): a bar
    // that points the other way, or has no area, was drawn without room.
    auto upright = [&](const Call &c) {
        return c.kind == Call::kRectangle && known && Sign(c.c - c.a) == axes.ax + axes.bx &&
               Sign(c.d - c.b) == axes.ay + axes.by;
    };
    const bool refused = first.result == 0;
    const auto drawingCalls = std::count_if(first.calls.begin(), first.calls.end(),
                                            [](auto &c) { return c.kind != Call::kSetTextAlign; });
    Require(!refused || drawingCalls == 0, "zero-draws-nothing",
            "result 0 after " + std::to_string(drawingCalls) + " drawing calls; " + what);
    const auto alignCalls = static_cast<long>(first.calls.size()) - drawingCalls;
    Require(!refused || alignCalls == 0, "zero-calls-nothing",
            "result 0 after setting the text alignment " + std::to_string(alignCalls) + " times; " +
                what);
    const bool anyBar = std::any_of(first.calls.begin(), first.calls.end(), upright);
    Require(refused || anyBar, drawsBars.c_str(),
            "result " + std::to_string(first.result) + " without a bar; " + what);
    // A drawing that should not have been made at all (a refusal that drew,
    // a success without a bar) is that fault; its geometry would only say
    // so again.
    if (refused ? !first.calls.empty() : !anyBar) return 0;

    for (const Call &c : first.calls) {
        std::string corners(1, '(');
        corners.append(std::to_string(c.a)).append(", ").append(std::to_string(c.b));
        corners.append(")-(").append(std::to_string(c.c)).append(", ");
        corners.append(std::to_string(c.d)).append(")");
        switch (c.kind) {
            case Call::kRectangle:
                Require(Inside(rect, c.a, c.b) && Inside(rect, c.c, c.d), insideTarget.c_str(),
                        "bar " + corners + " outside the target; " + what);
                Require(upright(c), barsUpright.c_str(),
                        "bar " + corners + " empty or upside down; " + what);
                break;
            case Call::kTextOut:
                Require(Inside(rect, c.a, c.b), insideTarget.c_str(),
                        "text at (" + std::to_string(c.a) + ", " + std::to_string(c.b) +
                            ") outside the target; " + what);
                Require(!c.flawed, "text-valid",
                        "text " + c.text + " of count " + std::to_string(c.c) + "; " + what);
                break;
            case Call::kFillRect:
                Require(!c.flawed && Inside(rect, c.a, c.b) && Inside(rect, c.c, c.d),
                        insideTarget.c_str(),
                        "background " + corners + " outside the target; " + what);
                break;
            case Call::kSetTextAlign: {
                const auto flags = static_cast<unsigned>(c.a);
                const bool given = std::find(first.alignsGiven.begin(), first.alignsGiven.end(),
                                             flags) != first.alignsGiven.end();
                Require(flags == BAR_ALIGN_TOP_CENTER || flags == BAR_ALIGN_BOTTOM_CENTER || given,
                        "alignment", "alignment " + std::to_string(flags) + " set; " + what);
                break;
            }
        }
    }
    Require(first.finalAlign == host.align, "alignment",
            "the host's text alignment " + std::to_string(host.align) + " left as " +
                std::to_string(first.finalAlign) + "; " + what);
    return 0;
}
