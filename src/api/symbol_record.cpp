// BarToSymbol and BarSymbolFree: a symbol as a record, made by recording
// what BarToBarDC draws at one unit per module, so that the record and the
// drawing cannot disagree (a GS1 element string is recorded as the drawing
// of the data it stands for).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "api/descriptions.h"
#include "api/gs1_text.h"
#include "engine/limits.h"
#include "quillmark.h"

// The record's layout is part of the interface, as BarParams' is.
#if UINTPTR_MAX > 0xFFFFFFFFu
static_assert(sizeof(BarSymbol) == 64 && offsetof(BarSymbol, lpBars) == 48);
static_assert(sizeof(BarSymbolText) == 32);
#else
static_assert(sizeof(BarSymbol) == 56 && offsetof(BarSymbol, lpBars) == 48);
static_assert(sizeof(BarSymbolText) == 28);
#endif
static_assert(sizeof(BarSymbolBar) == 16);

namespace {

struct RecordedText {
    int32_t along, across;
    uint32_t align;
    std::string text;
};

// A surface that keeps the bars and texts it is given.
struct Recorder {
    BarDC dc{};
    int32_t textHeight = 0;
    uint32_t align = BAR_ALIGN_TOP_CENTER;
    std::vector<BarSymbolBar> bars;
    std::vector<RecordedText> texts;
};

Recorder &Self(BarDC *dc) { return *static_cast<Recorder *>(dc->lpUser); }

int WINAPI RecordBar(BarDC *dc, int left, int top, int right, int bottom) {
    Self(dc).bars.push_back({std::min(left, right), std::min(top, bottom), std::max(left, right),
                             std::max(top, bottom)});
    return 1;
}

unsigned WINAPI RecordAlign(BarDC *dc, unsigned flags) {
    const unsigned previous = Self(dc).align;
    Self(dc).align = flags;
    return previous;
}

int WINAPI RecordText(BarDC *dc, int x, int y, const char *text, int count) {
    Recorder &self = Self(dc);
    self.texts.push_back(
        {x, y, self.align, std::string(text, static_cast<size_t>(std::max(count, 0)))});
    return 1;
}

int WINAPI IgnoreFill(BarDC * /*dc*/, const RECT * /*rect*/, HBRUSH /*brush*/) { return 1; }

int WINAPI RecordTextHeight(BarDC *dc) { return Self(dc).textHeight; }

bool IsOrientation(int32_t orientation) {
    return orientation == 0 || orientation == 900 || orientation == 1800 || orientation == 2700;
}

// Where a composite's add-on starts: behind the widest space between two
// bars, the gap, wider than any space inside a retail symbol.
int32_t AddonStart(uint32_t type, const std::vector<BarSymbolBar> &bars) {
    const bool composite =
        (type & (BAR_EAN2 | BAR_EAN5)) != 0 && (type & ~(BAR_EAN2 | BAR_EAN5)) != 0;
    if (!composite) return INT32_MAX;
    std::vector<BarSymbolBar> sorted = bars;
    std::sort(sorted.begin(), sorted.end(),
              [](const BarSymbolBar &a, const BarSymbolBar &b) { return a.nLeft < b.nLeft; });
    int32_t start = INT32_MAX, widest = 0, reach = sorted.empty() ? 0 : sorted[0].nRight;
    for (const BarSymbolBar &bar : sorted) {
        if (bar.nLeft - reach > widest) widest = bar.nLeft - reach, start = bar.nLeft;
        reach = std::max(reach, bar.nRight);
    }
    return start;
}

// The standard's quiet zone in modules of the block: a count of narrow
// elements is nNarrow modules each.
int32_t QuietModules(const BarDescription &d, int32_t quiet, int32_t narrow) {
    return d.quietUnit == BarQuietUnit::kNarrow ? quiet * std::max(narrow, 1) : quiet;
}

// The record, its bars, its texts and their characters in one block.
BarSymbol *Pack(const Recorder &recorder, uint32_t type, int32_t narrow, int32_t width,
                int32_t height) {
    size_t characters = 0;
    for (const RecordedText &t : recorder.texts) characters += t.text.size() + 1;
    const size_t barsAt = sizeof(BarSymbol);
    const size_t textsAt = barsAt + recorder.bars.size() * sizeof(BarSymbolBar);
    const size_t charsAt = textsAt + recorder.texts.size() * sizeof(BarSymbolText);
    static_assert(sizeof(BarSymbol) % alignof(BarSymbolText) == 0);
    static_assert(sizeof(BarSymbolBar) % alignof(BarSymbolText) == 0);
    auto *block = static_cast<unsigned char *>(std::calloc(1, charsAt + characters));
    if (block == nullptr) return nullptr;

    auto *symbol = new (block) BarSymbol{};
    auto *bars = reinterpret_cast<BarSymbolBar *>(block + barsAt);
    auto *texts = reinterpret_cast<BarSymbolText *>(block + textsAt);
    char *chars = reinterpret_cast<char *>(block + charsAt);
    std::copy(recorder.bars.begin(), recorder.bars.end(), bars);

    const int32_t addon = AddonStart(type, recorder.bars);
    for (size_t i = 0; i < recorder.texts.size(); ++i) {
        const RecordedText &t = recorder.texts[i];
        std::memcpy(chars, t.text.c_str(), t.text.size() + 1);
        texts[i] = BarSymbolText{t.along,
                                 t.across,
                                 t.align,
                                 t.align == BAR_ALIGN_TOP_CENTER ? BAR_TEXT_ABOVE : BAR_TEXT_BELOW,
                                 t.along >= addon ? BAR_PART_ADDON : BAR_PART_MAIN,
                                 static_cast<int32_t>(t.text.size()),
                                 chars};
        chars += t.text.size() + 1;
    }

    int32_t first = width, last = 0;
    for (const BarSymbolBar &bar : recorder.bars) {
        first = std::min(first, bar.nLeft);
        last = std::max(last, bar.nRight);
    }
    const BarDescription *d = BarDescribe(type);
    symbol->dwStructSize = sizeof(BarSymbol);
    symbol->dwType = type;
    symbol->nWidth = width;
    symbol->nHeight = height;
    symbol->nTextHeight = recorder.textHeight;
    symbol->nLeadingBlank = first;
    symbol->nTrailingBlank = width - last;
    symbol->nQuietLeft = d != nullptr ? QuietModules(*d, d->nQuietLeft, narrow) : 0;
    symbol->nQuietRight = d != nullptr ? QuietModules(*d, d->nQuietRight, narrow) : 0;
    symbol->nBarCount = static_cast<uint32_t>(recorder.bars.size());
    symbol->nTextCount = static_cast<uint32_t>(recorder.texts.size());
    symbol->lpBars = bars;
    symbol->lpTexts = texts;
    return symbol;
}

}  // namespace

extern "C" QUILLMARK_API BarSymbol *WINAPI BarToSymbol(const BarParams *params, int nHeight,
                                                       int nTextHeight) {
    if (params == nullptr || !IsOrientation(params->nOrientation)) return nullptr;
    if (nHeight < 1 || nHeight > kBarMaxCoordinate) return nullptr;
    // An empty text: at most a start and a stop, data no reader reports
    // (BarWhyRefused says so); BarToBarDC draws it as it always has.
    if (params->lpszText != nullptr && params->lpszText[0] == '\0') return nullptr;
    // A GS1 element string: the symbol of the data it stands for, its line
    // the one text.
    BarParams block = *params;
    char data[BAR_GS1_DATA_SIZE], line[BAR_GS1_TEXT_SIZE];
    const bool elements = IsGs1ElementString(params->lpszText, params->dwTypeMask);
    if (elements) {
        if (BarGs1Encode(params->lpszText, data, sizeof data, line, sizeof line, nullptr, 0) <= 0)
            return nullptr;
        block.lpszText = data;
    }
    const int width = BarSymbolWidth(&block);
    if (width <= 0) return nullptr;
    try {
        Recorder recorder;
        recorder.dc = {&recorder, RecordBar, RecordAlign, RecordText, IgnoreFill, RecordTextHeight};
        // A bar and the space behind it take two modules at least, and a row
        // shows a character a text call at most, a few calls besides: room
        // for all of them before the drawing, not growth during it.
        recorder.bars.reserve(static_cast<size_t>(std::min(width / 2 + 2, 4 * BAR_MAX_TEXT)));
        recorder.texts.reserve(std::strlen(block.lpszText) + 8);
        // The text height as the renderer takes pfnGetTextHeight's answer.
        recorder.textHeight = static_cast<int32_t>(
            std::min<int64_t>(std::llabs(int64_t{nTextHeight}), kBarMaxTextHeight));
        BarParams upright = block;
        upright.nOrientation = 0;
        upright.nAlign = BAR_ALIGN_LEFT;
        upright.bFillBackground = 0;
        const RECT rect{0, 0, width, nHeight};
        if (BarToBarDC(&recorder.dc, &rect, &upright) == 0 || recorder.bars.empty()) return nullptr;
        if (elements && !recorder.texts.empty()) {
            // The line centred on the bars, across where the first text is.
            int32_t left = recorder.bars.front().nLeft, right = recorder.bars.front().nRight;
            for (const BarSymbolBar &bar : recorder.bars) {
                left = std::min(left, bar.nLeft);
                right = std::max(right, bar.nRight);
            }
            RecordedText first = recorder.texts.front();
            first.along = (left + right) / 2;
            first.text = line;
            recorder.texts.assign(1, std::move(first));
        }
        return Pack(recorder, BarCodeType(block.lpszText, block.dwTypeMask, block.bAddCheck),
                    block.nNarrow, width, nHeight);
    } catch (...) {
        // Out of memory while recording: no record rather than half of one.
        return nullptr;
    }
}

extern "C" QUILLMARK_API void WINAPI BarSymbolFree(BarSymbol *symbol) {
    // The record is the first member of its block.
    std::free(symbol);
}
