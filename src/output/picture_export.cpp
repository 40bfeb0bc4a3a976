// BarPictureDefaults, BarToPicture, BarToPictureMemory, BarFreeMemory,
// BarPictureStandardHeight and BarPictureWhyRefused: one symbol as a PNG,
// SVG, EPS, PDF, BMP or WMF picture, laid out from the library's own plan
// of it and written to a file or to memory, its standard height, or the
// reason its options are refused.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "api/symbol_plan.h"
#include "output/layout.h"
#include "output/matrix_layout.h"
#include "output/picture_checks.h"
#include "output/writers.h"
#include "windows/atomic_file.h"

// The options' layout is part of the interface: the first version 56
// bytes with 32-bit pointers, 64 with 64-bit ones, the face pointer last;
// the second adds the line of text and the bearer bars, the third the bar
// reduction and the CMYK colours.
#if UINTPTR_MAX > 0xFFFFFFFFu
static_assert(BAR_PICTURE_OPTIONS_SIZE_1 == 64 && offsetof(BarPictureOptions, lpszFace) == 56 &&
              BAR_PICTURE_OPTIONS_SIZE_2 == 80 && sizeof(BarPictureOptions) == 96);
#else
static_assert(BAR_PICTURE_OPTIONS_SIZE_1 == 60 && offsetof(BarPictureOptions, lpszFace) == 56 &&
              BAR_PICTURE_OPTIONS_SIZE_2 == 72 && sizeof(BarPictureOptions) == 84);
#endif

namespace {

using namespace qmoutput;

// Across the symbol drawn to learn its type, its width and what its row
// keeps beyond its bars: room for any text band the limits allow.
constexpr int kProbeAcross = 1 << 20;

// The symbol's plan resolved at a height across and text band, as its
// shape; BAR_ERR_DRAW when it would not be drawn there.
int ShapeOf(const BarSymbolPlan &symbol, int across, int textBand, SymbolShape &shape) {
    BarResolvedSymbol resolved;
    if (!BarResolveSymbol(symbol, across, textBand, resolved)) return BAR_ERR_DRAW;
    const BarPlan &plan = symbol.plan;
    shape.type = plan.type;
    shape.width = plan.length;
    shape.leadingBlank = plan.length;
    shape.trailingBlank = plan.length;
    shape.quietLeft = plan.quietLeft;
    shape.quietRight = plan.quietRight;
    shape.standard = plan.standardHeight;
    shape.bars.clear();
    shape.bars.reserve(resolved.bars.size());
    for (const BarSymbolBar &b : resolved.bars) {
        shape.bars.push_back({b.nLeft, b.nTop, b.nRight, b.nBottom, false});
        shape.leadingBlank = std::min(shape.leadingBlank, b.nLeft);
        shape.trailingBlank = std::min(shape.trailingBlank, plan.length - b.nRight);
    }
    shape.labels.clear();
    shape.labels.reserve(resolved.texts.size());
    for (BarResolvedText &t : resolved.texts)
        shape.labels.push_back(
            {t.along, t.across, t.align != BAR_ALIGN_BOTTOM_CENTER, std::move(t.text)});
    return BAR_OK;
}

std::string FaceOf(const BarPictureOptions &options, const BarParams &params) {
    if (options.lpszFace != nullptr) return options.lpszFace;
    if (params.lpLogFont != nullptr)
        return std::string(params.lpLogFont->lfFaceName,
                           strnlen(params.lpLogFont->lfFaceName, LF_FACESIZE));
    return {};
}

// The caller's line in place of the symbol's texts, across where the first
// stood.
void ReplaceTexts(SymbolShape &shape, const char *line) {
    if (line == nullptr || shape.labels.empty()) return;
    SymbolShape::Label first = shape.labels.front();
    first.text = line;
    // Centred on the bars: a line longer than the first character's room
    // (GS1's element string under its first symbol character) would
    // otherwise run off the picture's start.
    if (!shape.bars.empty()) first.along = BarsCentre(shape);
    shape.labels.assign(1, first);
}

// The picture's face and colours, the options' and the block's.
int Colour(const BarPictureOptions &options, const BarParams &params, const Frame &frame,
           Picture &picture) {
    picture.face = FaceOf(options, params);
    if (picture.face.empty() && frame.retail) picture.face = kRetailFace;
    picture.foreground = ColourFrom(options.dwForeground);
    picture.background = ColourFrom(options.dwBackground);
    picture.monochrome = options.bMonochrome != 0;
    picture.cmyk = (options.dwFlags & BAR_PICTURE_CMYK) != 0;
    picture.foregroundCmyk = CmykFrom(options.dwForegroundCmyk);
    picture.backgroundCmyk = CmykFrom(options.dwBackgroundCmyk);
    return BAR_OK;
}

// A two-dimensional symbol's picture: its matrix, and the caller's line or
// with a text position asked the text as given.
int PlanMatrix(const BarPictureOptions &options, const BarParams &params,
               const BarSymbolPlan &symbol, const Frame &frame, Picture &picture,
               std::string &reason) {
    std::string line;
    if (options.lpszHumanReadable != nullptr)
        line = options.lpszHumanReadable;
    else if (params.nTextPos == BAR_TEXT_BELOW || params.nTextPos == BAR_TEXT_ABOVE)
        line = params.lpszText;
    const int result = LayOutMatrix(symbol.plan.matrix, symbol.plan.quietLeft, frame, line,
                                    params.nTextPos, picture);
    if (result == BAR_ERR_OPTIONS) reason = BeyondLimits(frame, false);
    if (result != BAR_OK) return result;
    return Colour(options, params, frame, picture);
}

// The options' frame with the symbol's text and, with nHeight 0, its
// standard height worked out, or why the options are refused (a sentence
// with every BAR_ERR_OPTIONS). May throw std::bad_alloc.
int PlanSymbolFrame(const BarPictureOptions &options, BarParams &params, BarSymbolPlan &symbol,
                    Frame &frame, std::string &reason) {
    int result = CheckRanges(options, params, reason);
    if (result != BAR_OK) return result;
    result = PlanFrame(options, params, frame);
    if (result == BAR_ERR_OPTIONS) reason = BeyondLimits(frame, false);
    if (result != BAR_OK) return result;
    result = CheckColoursAndReduction(options, frame, reason);
    if (result != BAR_OK) return result;
    // The symbol planned once; resolved at a probe's height to know which
    // it is, with nHeight 0 once more to know what its row keeps for the
    // text beyond the standard bars, and at the picture's height.
    if (!BarPlanBlock(params, symbol, (options.dwFlags & BAR_PICTURE_GS1_STRICT) != 0))
        return BAR_ERR_DRAW;
    // A matrix has no text to size; its standard height is its rows of
    // square modules.
    if (!symbol.plan.matrix.modules.empty()) {
        if (frame.standardAcross) frame.across = symbol.plan.matrix.rows * frame.module;
        return BAR_OK;
    }
    SymbolShape probe;
    result = ShapeOf(symbol, kProbeAcross, 1, probe);
    if (result != BAR_OK) return result;
    result = SizeText(probe, frame);
    if (result == BAR_OK && frame.standardAcross) {
        SymbolShape banded;
        result = ShapeOf(symbol, kProbeAcross, frame.textBand, banded);
        if (result == BAR_OK) result = StandardAcross(banded, kProbeAcross, frame);
    }
    if (result == BAR_ERR_OPTIONS) reason = BeyondLimits(frame, false);
    return result;
}

// The picture laid out and coloured, or why the options are refused (a
// sentence with every BAR_ERR_OPTIONS). May throw std::bad_alloc.
int Plan(const BarPictureOptions &options, BarParams &params, Picture &picture,
         std::string &reason) {
    BarSymbolPlan symbol;
    Frame frame;
    int result = PlanSymbolFrame(options, params, symbol, frame, reason);
    if (result != BAR_OK) return result;
    if (!symbol.plan.matrix.modules.empty())
        return PlanMatrix(options, params, symbol, frame, picture, reason);
    SymbolShape shape;
    result = ShapeOf(symbol, frame.SymbolAcross(), frame.textBand, shape);
    if (result != BAR_OK) return result;
    ReplaceTexts(shape, options.lpszHumanReadable);
    ArrangeTexts(frame, shape);
    result = LayOut(shape, frame, picture);
    if (result == BAR_ERR_OPTIONS) {
        // Either too large, or the reduction leaves a bar no width: the
        // same layout unreduced tells which.
        Frame unreduced = frame;
        unreduced.reduction = 0;
        Picture whole;
        reason =
            BeyondLimits(frame, frame.reduction > 0 && LayOut(shape, unreduced, whole) == BAR_OK);
    }
    if (result != BAR_OK) return result;
    result = CheckLaidOut(frame, shape, picture, reason);
    if (result != BAR_OK) return result;
    return Colour(options, params, frame, picture);
}

// The picture's bytes, or why there are none. May throw std::bad_alloc.
int Render(const BarPictureOptions &options, BarParams &params, std::string &out) {
    Picture picture;
    std::string reason;
    const int result = Plan(options, params, picture, reason);
    if (result != BAR_OK) return result;
    switch (options.dwFormat) {
        case BAR_PICTURE_SVG: return WriteSvg(picture, out);
        case BAR_PICTURE_EPS: return WriteEps(picture, out);
        case BAR_PICTURE_PDF: return WritePdf(picture, out);
        case BAR_PICTURE_WMF: return WriteWmf(picture, out);
        default: {
            Bilevel raster;
            const int drawn = Rasterise(picture, raster);
            if (drawn != BAR_OK) return drawn;
            return options.dwFormat == BAR_PICTURE_BMP ? WriteBmp(picture, raster, out)
                                                       : WritePng(picture, raster, out);
        }
    }
}

int RenderCaught(const BarPictureOptions *options, BarParams *params, std::string &out) {
    BarPictureOptions complete;
    std::string reason;
    try {
        if (CompleteOptions(options, complete, reason) != BAR_OK || params == nullptr)
            return BAR_ERR_OPTIONS;
        return Render(complete, *params, out);
    } catch (const std::bad_alloc &) {
        return BAR_ERR_RESOURCE;
    } catch (...) {
        return BAR_ERR_RESOURCE;
    }
}

int WriteString(HANDLE file, void *user) {
    const auto *bytes = static_cast<const std::string *>(user);
    return WriteAll(file, reinterpret_cast<const BYTE *>(bytes->data()), bytes->size())
               ? BAR_OK
               : BAR_ERR_FILE;
}

}  // namespace

extern "C" QUILLMARK_API void WINAPI BarPictureDefaults(BarPictureOptions *lpOptions) {
    if (lpOptions == nullptr) return;
    *lpOptions = DefaultOptions();
}

extern "C" QUILLMARK_API int WINAPI BarToPicture(LPCSTR lpszFile,
                                                 const BarPictureOptions *lpOptions,
                                                 BarParams *lpParams) {
    if (lpszFile == nullptr) return BAR_ERR_OPTIONS;
    try {
        int result;
        SystemReason why;
        {
            std::string bytes;
            result = RenderCaught(lpOptions, lpParams, bytes);
            if (result != BAR_OK) return result;
            result = WriteFileAtomically(lpszFile, WriteString, &bytes);
            why.Take();
        }
        // Past the bytes' release.
        why.Give();
        return result;
    } catch (...) {
        return BAR_ERR_RESOURCE;
    }
}

extern "C" QUILLMARK_API int WINAPI BarToPictureMemory(void **lpData, size_t *lpSize,
                                                       const BarPictureOptions *lpOptions,
                                                       BarParams *lpParams) {
    if (lpData == nullptr || lpSize == nullptr) return BAR_ERR_OPTIONS;
    *lpData = nullptr;
    *lpSize = 0;
    try {
        std::string bytes;
        const int result = RenderCaught(lpOptions, lpParams, bytes);
        if (result != BAR_OK) return result;
        void *block = std::malloc(bytes.size());
        if (block == nullptr) return BAR_ERR_RESOURCE;
        std::memcpy(block, bytes.data(), bytes.size());
        *lpData = block;
        *lpSize = bytes.size();
        return BAR_OK;
    } catch (...) {
        return BAR_ERR_RESOURCE;
    }
}

extern "C" QUILLMARK_API void WINAPI BarFreeMemory(void *lpData) { std::free(lpData); }

extern "C" QUILLMARK_API int WINAPI BarPictureStandardHeight(const BarPictureOptions *lpOptions,
                                                             BarParams *lpParams, int *lpnHeight,
                                                             int *lpnTextBand) {
    if (lpnHeight == nullptr || lpnTextBand == nullptr) return BAR_ERR_OPTIONS;
    *lpnHeight = *lpnTextBand = 0;
    try {
        std::string reason;
        BarPictureOptions complete;
        if (CompleteOptions(lpOptions, complete, reason) != BAR_OK || lpParams == nullptr)
            return BAR_ERR_OPTIONS;
        // The standard's height, of a picture laid out at its module; its
        // colours and bar reduction change nothing across it.
        const BarPictureOptions defaults = DefaultOptions();
        complete.nHeight = 0;
        complete.cxSize = complete.cySize = 0;
        complete.dwForeground = defaults.dwForeground;
        complete.dwBackground = defaults.dwBackground;
        complete.dwForegroundCmyk = defaults.dwForegroundCmyk;
        complete.dwBackgroundCmyk = defaults.dwBackgroundCmyk;
        complete.nBarReduction = 0;
        BarSymbolPlan symbol;
        Frame frame;
        const int result = PlanSymbolFrame(complete, *lpParams, symbol, frame, reason);
        if (result != BAR_OK) return result;
        *lpnHeight = frame.SymbolAcross();
        *lpnTextBand = frame.textBand;
        return BAR_OK;
    } catch (const std::bad_alloc &) {
        return BAR_ERR_RESOURCE;
    } catch (...) {
        return BAR_ERR_RESOURCE;
    }
}

extern "C" QUILLMARK_API int WINAPI BarPictureWhyRefused(const BarPictureOptions *lpOptions,
                                                         BarParams *lpParams, LPSTR lpszBuffer,
                                                         int cchBuffer) {
    if (lpszBuffer != nullptr && cchBuffer > 0) lpszBuffer[0] = '\0';
    try {
        std::string reason;
        BarPictureOptions complete;
        if (CompleteOptions(lpOptions, complete, reason) == BAR_OK) {
            if (lpParams == nullptr) {
                reason = "no parameter block was given";
            } else {
                Picture picture;
                if (Plan(complete, *lpParams, picture, reason) != BAR_ERR_OPTIONS) reason.clear();
            }
        }
        if (reason.empty()) return 0;
        if (lpszBuffer != nullptr && cchBuffer > 0) {
            const size_t kept = std::min(reason.size(), static_cast<size_t>(cchBuffer) - 1);
            std::memcpy(lpszBuffer, reason.data(), kept);
            lpszBuffer[kept] = '\0';
        }
        return static_cast<int>(reason.size());
    } catch (...) {
        if (lpszBuffer != nullptr && cchBuffer > 0) lpszBuffer[0] = '\0';
        return -1;
    }
}
