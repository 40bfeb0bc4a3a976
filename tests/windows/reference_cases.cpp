#include "reference_cases.h"

#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#endif

namespace qmref {
namespace {

// The brush the engine fills backgrounds with: the stock white brush of the
// platform, which is a different handle in each build.
HBRUSH WhiteBrush() { return BAR_WHITE_BRUSH; }

struct Recorder {
    BarDC dc;
    std::string out;
    unsigned align = 0;

    void Line(const char *format, int a, int b, int c, int d) {
        char line[96];
        std::snprintf(line, sizeof line, format, a, b, c, d);
        out += line;
    }
    static Recorder *Self(BarDC *dc) { return static_cast<Recorder *>(dc->lpUser); }
    static int WINAPI Rectangle(BarDC *dc, int l, int t, int r, int b) {
        Self(dc)->Line("rectangle %d %d %d %d\n", l, t, r, b);
        return 1;
    }
    static unsigned WINAPI SetTextAlign(BarDC *dc, unsigned flags) {
        Recorder *self = Self(dc);
        self->Line("align %d\n", static_cast<int>(flags), 0, 0, 0);
        const unsigned previous = self->align;
        self->align = flags;
        return previous;
    }
    static int WINAPI TextOut(BarDC *dc, int x, int y, const char *text, int count) {
        Recorder *self = Self(dc);
        self->Line("text %d %d %d \"", x, y, count, 0);
        for (int i = 0; i < count; ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            if (c < 0x20 || c >= 0x7F || c == '"' || c == '\\')
                self->Line("\\x%02X", c, 0, 0, 0);
            else
                self->out += static_cast<char>(c);
        }
        self->out += "\"\n";
        return 1;
    }
    static int WINAPI FillRect(BarDC *dc, const RECT *rect, HBRUSH brush) {
        Recorder *self = Self(dc);
        self->Line("fill %d %d %d %d", rect->left, rect->top, rect->right, rect->bottom);
        self->out += brush == WhiteBrush() ? " white\n" : " other\n";
        return 1;
    }
    static int WINAPI GetTextHeight(BarDC *dc) {
        Self(dc)->out += "height\n";
        return 12;
    }
};

}  // namespace

std::vector<Variant> Variants() {
    std::vector<Variant> variants;
    for (int orientation : {0, 900, 1800, 2700})
        for (int textPos : {BAR_TEXT_BELOW, BAR_TEXT_ABOVE, BAR_TEXT_NONE})
            for (int fill : {0, 1}) variants.push_back({orientation, textPos, fill});
    return variants;
}

void FillParams(const Sample &sample, const Variant &variant, char *text, BarParams *params) {
    std::strncpy(text, sample.text, 299);
    text[299] = '\0';
    *params = BarParams{};
    params->dwStructSize = BAR_PARAMS_SIZE;
    params->lpszText = text;
    params->dwTypeMask = sample.mask;
    params->bAddCheck = sample.addCheck;
    params->nOrientation = variant.orientation;
    params->nTextPos = variant.textPos;
    params->bFillBackground = variant.fill;
    params->nAlign = BAR_ALIGN_CENTER;
    params->lpLogFont = const_cast<LOGFONTA *>(sample.font);
    params->crColor = sample.color;
}

std::string PictureStem(const Sample &sample, const Variant &variant) {
    return std::string(sample.name) + "-o" + std::to_string(variant.orientation) + "-t" +
           std::to_string(variant.textPos) + "-f" + std::to_string(variant.fill);
}

bool DrawsText(const Sample &sample, const Variant &variant) {
    return Trace(sample, variant).find("\ntext ") != std::string::npos;
}

std::string Trace(const Sample &sample, const Variant &variant) {
    Recorder recorder;
    recorder.dc = BarDC{&recorder,         Recorder::Rectangle, Recorder::SetTextAlign,
                        Recorder::TextOut, Recorder::FillRect,  Recorder::GetTextHeight};
    char text[300] = {};
    BarParams params{};
    FillParams(sample, variant, text, &params);
    const RECT rect{7, 11, 607, 431};
    recorder.Line("== orientation %d text %d fill %d\n", variant.orientation, variant.textPos,
                  variant.fill, 0);
    const int result = BarToBarDC(&recorder.dc, &rect, &params);
    recorder.Line("result %d\n", result, 0, 0, 0);
    return recorder.out;
}

std::string TraceAll(const Sample &sample) {
    std::string all;
    for (const Variant &variant : Variants()) all += Trace(sample, variant);
    return all;
}

}  // namespace qmref
