// The one layout of a picture: the symbol's own shape, in modules along it
// and device units across, placed with its quiet zones at a module size,
// aligned and turned, as a Picture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/plan.h"
#include "output/picture.h"
#include "quillmark.h"

namespace qmoutput {

// The symbol as its row lays it out at orientation 0: positions along in
// modules from its start, across in device units from its top edge.
struct SymbolShape {
    struct Bar {
        int left, top, right, bottom;
        bool descends = false;  // GS1's long bar: reaches dataEdge and 5X beyond
    };
    struct Label {
        int along, across;
        bool anchorTop;
        std::string text;
        bool onBaseline = false;  // across is the text's baseline
        bool outer = false;       // UPC's first or last digit, small and outside the bars
        bool halfAlong = false;   // half a module beyond along
    };
    uint32_t type = 0;                        // the type bits, as BarCodeType
    int width = 0;                            // modules
    int leadingBlank = 0, trailingBlank = 0;  // modules the row leaves blank
    int quietLeft = 0, quietRight = 0;        // the standard's, in modules (nNarrow to an X)
    BarStandardHeight standard;               // the standard's height of the bars
    // The long bars' side: +1 the digits below, -1 above, 0 none; and the
    // data bars' edge on that side, across.
    int descentSide = 0, dataEdge = 0;
    std::vector<Bar> bars;
    std::vector<Label> labels;
};

// The largest picture side and the most pixels a raster picture may have.
constexpr int kLargestSide = 32767;
constexpr long long kMostPixels = 1ll << 28;
// A vector picture's largest side (and text) in its units: 268 m in
// micrometres, and within the symbol record's heights.
constexpr int kLargestVectorSide = 1 << 28;
// The units of an exact vector picture: micrometres.
constexpr int kMicrometresPerInch = 25400;
constexpr int kLargestResolution = 100000;
constexpr int kLargestQuietZone = 10000;
constexpr int kLargestBearer = 10000;  // hundredths of a millimetre

// The options turned into device units, before the symbol is known.
struct Frame {
    int resolution = 0;   // device units per inch: micrometres' for an exact vector picture
    bool vector = false;  // SVG, EPS or PDF: the vector limits, not the pixels'
    bool exact = false;   // laid out in micrometres (BAR_PICTURE_EXACT)
    int module = 0;       // device units per module; 0 when the picture's size is given
    int along = 0;        // the picture along the symbol, when its size is given
    int across = 0;       // the picture across the symbol
    int textHeight = 0;   // the text's em
    int textBand = 0;     // across the row keeps for a line of text
    int textGap = 0;      // between the bars and the text's ink
    bool textGiven = false;
    // nHeight 0: across follows from the symbology's standard (StandardAcross).
    bool standardAcross = false;
    double exactModule = 0;  // the module asked for, in device units, unrounded
    bool retail = false;     // EAN, UPC and ISBN digits, set on their baselines
    bool quietMarks = false;
    bool spreadText = false;
    int quietLeft = BAR_QUIET_STANDARD, quietRight = BAR_QUIET_STANDARD;
    int orientation = 0;
    int align = BAR_ALIGN_CENTER;
    int bearer = 0;            // bearer bars' thickness in device units; 0: none
    bool bearerFrame = false;  // a frame round the quiet zones, not two bars
    int reduction = 0;         // device units off every bar's width
    // Across the symbol itself, inside the bearer bars.
    int SymbolAcross() const { return across - 2 * bearer; }
    // The quiet zones in modules: the options' or, by default, the standard's.
    int QuietBefore(const SymbolShape &shape) const {
        return quietLeft == BAR_QUIET_STANDARD ? shape.quietLeft : quietLeft;
    }
    int QuietAfter(const SymbolShape &shape) const {
        return quietRight == BAR_QUIET_STANDARD ? shape.quietRight : quietRight;
    }
    // The largest side the picture may have, in its device units.
    int64_t Largest() const { return vector ? kLargestVectorSide : kLargestSide; }
};

// A point of the symbol's frame (u along from the picture's start edge, v
// across from its top edge) in the picture, turned counter-clockwise.
struct Turn {
    int orientation, along, across;
    void Map(int u, int v, int &x, int &y) const {
        switch (orientation) {
            case 900: x = v, y = along - u; break;
            case 1800: x = along - u, y = across - v; break;
            case 2700: x = across - v, y = u; break;
            default: x = u, y = v; break;
        }
    }
};

// The options BarPictureDefaults gives, of the current size.
BarPictureOptions DefaultOptions();

// BAR_OK, or BAR_ERR_OPTIONS when an option is out of its range.
int PlanFrame(const BarPictureOptions &options, const BarParams &params, Frame &frame);

// EAN-8, EAN-13, UPC-A, UPC-E, ISBN, the add-ons alone and the symbols
// with add-ons: the symbologies whose digits GS1 prints in OCR-B.
bool RetailType(uint32_t type);

// The face of those digits when the caller names none.
constexpr const char *kRetailFace = "OCR B";

// The OCR-B digits' ink in thousandths of the em: from 14 below the
// baseline to 773 above it (the face's 0 and 8, overshoot included).
constexpr int kDigitInkBelow = 14;
constexpr int kDigitInkAbove = 773;
// Its advance, every character's (the face is monospaced).
constexpr int kDigitAdvance = 723;

// The text's em and the band the row keeps for it, for the symbol the
// probe records (drawn with any text height); BAR_ERR_OPTIONS when they
// come out beyond the limits.
int SizeText(const SymbolShape &probe, Frame &frame);

// With nHeight 0, the picture's height across: the bars' standard length
// and what the row keeps beyond them, read from the symbol drawn across
// probeAcross with the frame's text band; BAR_ERR_OPTIONS beyond the limits.
int StandardAcross(const SymbolShape &banded, int probeAcross, Frame &frame);

// GS1's figures of EAN/UPC, as every picture draws them: the guard bars,
// and UPC-A's first and last symbol characters, 5X beyond the data bars
// on the digits' side; UPC-A's and UPC-E's margins their quiet zones (9X,
// 7X after UPC-E), their first and last digits small and outside the
// bars; the digits 1X from the bars.
constexpr int kGuardDescentModules = 5;
constexpr int kTextGapModules = 1;
// A small digit is at most four modules wide: its advance.
constexpr int kOuterDigitModules = 4;
// Across a line of text of the other symbologies: the ascent and descent
// of common faces (Liberation Mono's 0.833 and 0.300 em, DejaVu Sans'
// 0.928 and 0.236), in thousandths of the em.
constexpr int kLineThousandths = 1200;

// Texts as the picture shows them: by default the other symbologies'
// texts joined into one centred line, its top the gap below the bars (or
// its bottom the gap above them); the retail digits on their baselines,
// GS1's long bars marked and UPC's margins trimmed, and with
// BAR_PICTURE_QUIET_MARKS the quiet-zone marks.
void ArrangeTexts(const Frame &frame, SymbolShape &shape);

// The middle of the symbol's bars along it, in modules; the shape has bars.
int BarsCentre(const SymbolShape &shape);

// BAR_OK with the picture's geometry filled in (its colours, face and
// resolution are the caller's); BAR_ERR_DRAW when the picture is too short
// for the symbol, BAR_ERR_OPTIONS when it would be too large.
int LayOut(const SymbolShape &shape, const Frame &frame, Picture &picture);

}  // namespace qmoutput
