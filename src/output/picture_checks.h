// The picture options a host may not give, each refused with one English
// sentence on why: malformed or out of range, or a picture that would be
// drawn and that no scanner or reader could read (bars as light as their
// ground, a bearer frame against the bars, text too small to show, a bar
// reduction that rounds to nothing).
#pragma once

#include <string>

#include "output/layout.h"
#include "output/picture.h"
#include "quillmark.h"

namespace qmoutput {

// The least symbol contrast, the difference of the bars' and the ground's
// reflectances, in per cent: ISO/IEC 15416 grades nothing below 20% (grade
// F), and a decoder binarising the picture cannot tell the two apart.
constexpr int kLeastContrastPercent = 20;

// The least text em: in a PNG 6 pixels (a digit's ink is about 0.8 of the
// em, and fewer than 5 pixels draw no digit), in SVG, EPS and PDF 0.5 mm
// (its digits 0.4 mm high, 9 dots of a 600 dpi printer: the smallest print
// a reader makes out with a loupe).
constexpr int kLeastRasterEm = 6;
constexpr int kLeastVectorEmMicrometres = 500;

// A placeable metafile's units per inch: a 16-bit field.
constexpr int kLargestWmfResolution = 0xFFFF;

// The reflectance of a colour on white paper, 0 to 1: its relative
// luminance (ITU-R BT.709 over linear sRGB), a translucent colour first
// laid over white.
double Reflectance(const Colour &colour);

// The options complete (the later fields of an earlier version at their
// defaults) and within their ranges: BAR_OK, or BAR_ERR_OPTIONS with the
// reason. Null options are malformed.
int CompleteOptions(const BarPictureOptions *given, BarPictureOptions &options,
                    std::string &reason);
int CheckRanges(const BarPictureOptions &options, const BarParams &params, std::string &reason);

// What the options alone make unreadable, once the frame is planned: the
// bars' contrast with the ground as the format draws them, and a bar
// reduction that rounds to no unit at the resolution.
int CheckColoursAndReduction(const BarPictureOptions &options, const Frame &frame,
                             std::string &reason);

// What the laid-out picture makes unreadable: a bearer frame inside the
// standard quiet zones, and text too small to draw.
int CheckLaidOut(const Frame &frame, const SymbolShape &shape, const Picture &picture,
                 std::string &reason);

// Why a later step refused (PlanFrame, SizeText, StandardAcross or LayOut
// gave BAR_ERR_OPTIONS): the picture beyond its format's limits, or the
// bar reduction leaving a bar no width.
std::string BeyondLimits(const Frame &frame, bool reductionLeavesNoBar);

}  // namespace qmoutput
