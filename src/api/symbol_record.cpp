// BarToSymbol and BarSymbolFree: a symbol as a record, its plan resolved
// at one unit per module as BarToBarDC resolves it for a surface, so that
// the record and the drawing cannot disagree (a GS1 element string is
// recorded as the symbol of the data it stands for).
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
#include "api/registry.h"
#include "api/symbol_plan.h"
#include "engine/limits.h"
#include "engine/prepare.h"
#include "quillmark.h"
#include "symbologies/gs1.h"

// The record's layout is part of the interface, as BarParams' is.
#if UINTPTR_MAX > 0xFFFFFFFFu
static_assert(sizeof(BarSymbol) == 80 && offsetof(BarSymbol, lpBars) == 48);
static_assert(offsetof(BarSymbol, nRows) == 64 && offsetof(BarSymbol, lpModules) == 72);
static_assert(sizeof(BarSymbolText) == 32);
#else
static_assert(sizeof(BarSymbol) == 68 && offsetof(BarSymbol, lpBars) == 48);
static_assert(offsetof(BarSymbol, nRows) == 56 && offsetof(BarSymbol, lpModules) == 64);
static_assert(sizeof(BarSymbolText) == 28);
#endif
static_assert(sizeof(BarSymbolBar) == 16);

namespace {

// A sink that keeps the bars and texts it is given.
class Recorder final : public BarPlanSink {
public:
    explicit Recorder(BarResolvedSymbol &out) : out_(out) {}

    void Bar(int a0, int b0, int a1, int b1) override {
        out_.bars.push_back(
            {std::min(a0, a1), std::min(b0, b1), std::max(a0, a1), std::max(b0, b1)});
    }

    unsigned SetTextAlign(unsigned align) override {
        const unsigned previous = align_;
        align_ = align;
        return previous;
    }

    void Text(int a, int b, const char *text, int count, BarPart part) override {
        out_.texts.push_back(
            {a, b, align_, part, std::string(text, static_cast<size_t>(std::max(count, 0)))});
    }

private:
    BarResolvedSymbol &out_;
    unsigned align_ = BAR_ALIGN_TOP_CENTER;
};

bool IsOrientation(int32_t orientation) {
    return orientation == 0 || orientation == 900 || orientation == 1800 || orientation == 2700;
}

// The standard's quiet zone in modules of the block: a count of narrow
// elements is nNarrow modules each.
int32_t QuietModules(const BarDescription &d, int32_t quiet, int32_t narrow) {
    return d.quietUnit == BarQuietUnit::kNarrow ? quiet * std::max(narrow, 1) : quiet;
}

// The record, its bars, its texts and their characters in one block.
BarSymbol *Pack(const BarResolvedSymbol &resolved, const BarPlan &plan, int32_t height) {
    size_t characters = 0;
    for (const BarResolvedText &t : resolved.texts) characters += t.text.size() + 1;
    const size_t barsAt = sizeof(BarSymbol);
    const size_t textsAt = barsAt + resolved.bars.size() * sizeof(BarSymbolBar);
    const size_t charsAt = textsAt + resolved.texts.size() * sizeof(BarSymbolText);
    // A matrix's modules after the characters.
    const size_t modulesAt = charsAt + characters;
    static_assert(sizeof(BarSymbol) % alignof(BarSymbolText) == 0);
    static_assert(sizeof(BarSymbolBar) % alignof(BarSymbolText) == 0);
    auto *block =
        static_cast<unsigned char *>(std::calloc(1, modulesAt + plan.matrix.modules.size()));
    if (block == nullptr) return nullptr;

    auto *symbol = new (block) BarSymbol{};
    auto *bars = reinterpret_cast<BarSymbolBar *>(block + barsAt);
    auto *texts = reinterpret_cast<BarSymbolText *>(block + textsAt);
    char *chars = reinterpret_cast<char *>(block + charsAt);
    std::copy(resolved.bars.begin(), resolved.bars.end(), bars);

    for (size_t i = 0; i < resolved.texts.size(); ++i) {
        const BarResolvedText &t = resolved.texts[i];
        std::memcpy(chars, t.text.c_str(), t.text.size() + 1);
        texts[i] = BarSymbolText{t.along,
                                 t.across,
                                 t.align,
                                 t.align == BAR_ALIGN_TOP_CENTER ? BAR_TEXT_ABOVE : BAR_TEXT_BELOW,
                                 t.part == BarPart::kAddon ? BAR_PART_ADDON : BAR_PART_MAIN,
                                 static_cast<int32_t>(t.text.size()),
                                 chars};
        chars += t.text.size() + 1;
    }

    const int32_t width = plan.length;
    int32_t first = width, last = 0;
    for (const BarSymbolBar &bar : resolved.bars) {
        first = std::min(first, bar.nLeft);
        last = std::max(last, bar.nRight);
    }
    symbol->dwStructSize = sizeof(BarSymbol);
    symbol->dwType = plan.type;
    symbol->nWidth = width;
    symbol->nHeight = height;
    symbol->nTextHeight = resolved.textHeight;
    symbol->nLeadingBlank = first;
    symbol->nTrailingBlank = width - last;
    symbol->nQuietLeft = plan.quietLeft;
    symbol->nQuietRight = plan.quietRight;
    symbol->nBarCount = static_cast<uint32_t>(resolved.bars.size());
    symbol->nTextCount = static_cast<uint32_t>(resolved.texts.size());
    symbol->lpBars = bars;
    symbol->lpTexts = texts;
    if (!plan.matrix.modules.empty()) {
        std::copy(plan.matrix.modules.begin(), plan.matrix.modules.end(), block + modulesAt);
        symbol->nRows = plan.matrix.rows;
        symbol->nColumns = plan.matrix.columns;
        symbol->lpModules = block + modulesAt;
    }
    return symbol;
}

}  // namespace

bool BarPlanBlock(const BarParams &params, BarSymbolPlan &symbol, bool gs1Strict) {
    if (!IsOrientation(params.nOrientation)) return false;
    // An empty text: at most a start and a stop, data no reader reports
    // (BarWhyRefused says so); BarToBarDC draws it as it always has.
    if (params.lpszText != nullptr && params.lpszText[0] == '\0') return false;
    // A GS1 element string: the symbol of the data it stands for, its line
    // the one text, each within what the record's callers have room for.
    BarParams block = params;
    symbol.elements = IsGs1ElementString(params.lpszText, params.dwTypeMask);
    std::string data;
    if (symbol.elements) {
        qmgs1::Encoded encoded = qmgs1::Encode(params.lpszText, qmgs1::kMostCharacters, gs1Strict);
        if (!encoded.why.empty() || encoded.data.empty()) return false;
        if (encoded.data.size() >= static_cast<size_t>(BAR_GS1_DATA_SIZE) ||
            encoded.human.size() >= static_cast<size_t>(BAR_GS1_TEXT_SIZE))
            return false;
        data = std::move(encoded.data);
        symbol.line = std::move(encoded.human);
        block.lpszText = data.c_str();
    }
    if (BarPlanParams(&block, BarRowOfBlock(&block), &symbol.plan) <= 0) return false;
    const BarDescription *d = BarDescribe(symbol.plan.type);
    const int32_t narrow = block.nNarrow;
    symbol.plan.quietLeft = d != nullptr ? QuietModules(*d, d->nQuietLeft, narrow) : 0;
    symbol.plan.quietRight = d != nullptr ? QuietModules(*d, d->nQuietRight, narrow) : 0;
    symbol.plan.standardHeight = BarStandardHeightOf(symbol.plan);
    return true;
}

bool BarResolveSymbol(const BarSymbolPlan &symbol, int height, int textHeight,
                      BarResolvedSymbol &out) {
    const BarPlan &plan = symbol.plan;
    out = {};
    if (height < 1 || height > kBarMaxCoordinate) return false;
    if (plan.length <= 0 || plan.length > kBarMaxCoordinate) return false;
    // The text height as the renderer takes pfnGetTextHeight's answer.
    out.textHeight =
        static_cast<int32_t>(std::min<int64_t>(std::llabs(int64_t{textHeight}), kBarMaxTextHeight));
    const BarPlanGeometry geometry{height, out.textHeight, plan.length, plan.length};
    std::vector<int32_t> values;
    if (!BarPlanWouldDraw(plan, geometry, values)) return false;
    // Room for every bar the plan may hand over, and its texts, before
    // rather than during the walk.
    out.bars.reserve(plan.runs.size() + plan.ops.size());
    Recorder recorder(out);
    if (!BarRenderPlan(plan, geometry, values, &recorder).drawn || out.bars.empty()) return false;
    if (symbol.elements && !out.texts.empty()) {
        // The line centred on the bars, across where the first text is.
        int32_t left = out.bars.front().nLeft, right = out.bars.front().nRight;
        for (const BarSymbolBar &bar : out.bars) {
            left = std::min(left, bar.nLeft);
            right = std::max(right, bar.nRight);
        }
        BarResolvedText first = out.texts.front();
        first.along = (left + right) / 2;
        first.text = symbol.line;
        out.texts.assign(1, std::move(first));
    }
    return true;
}

extern "C" QUILLMARK_API BarSymbol *WINAPI BarToSymbol(const BarParams *params, int nHeight,
                                                       int nTextHeight) {
    if (params == nullptr) return nullptr;
    try {
        BarSymbolPlan symbol;
        BarResolvedSymbol resolved;
        if (!BarPlanBlock(*params, symbol) ||
            !BarResolveSymbol(symbol, nHeight, nTextHeight, resolved))
            return nullptr;
        return Pack(resolved, symbol.plan, nHeight);
    } catch (...) {
        // Out of memory while planning: no record rather than half of one.
        return nullptr;
    }
}

extern "C" QUILLMARK_API void WINAPI BarSymbolFree(BarSymbol *symbol) {
    // The record is the first member of its block.
    std::free(symbol);
}
