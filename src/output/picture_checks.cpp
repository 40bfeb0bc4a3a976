// The refusals of the picture options and their reasons: one check for
// BarToPicture, BarToPictureMemory and BarPictureWhyRefused alike.
#include "output/picture_checks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace qmoutput {

namespace {

constexpr int64_t kThousandthsPerInch = 25400;

std::string N(int64_t value) { return std::to_string(value); }

// Hundredths, as "0.10".
std::string Fixed2(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

int Refuse(std::string &reason, std::string why) {
    reason = std::move(why);
    return BAR_ERR_OPTIONS;
}

double Linear(double encoded) {
    return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}

// A colour as it stands on white: translucent ones laid over it as a
// viewer composites them.
double OverWhite(uint8_t channel, uint8_t alpha) {
    return (channel * alpha + 255.0 * (255 - alpha)) / (255.0 * 255.0);
}

double Luminance(double r, double g, double b) {
    return 0.2126 * Linear(r) + 0.7152 * Linear(g) + 0.0722 * Linear(b);
}

// The inks printed on white: each channel what its ink and the black
// leave of the light.
double InkReflectance(const Cmyk &inks) {
    const double k = 1 - inks.k / 255.0;
    return Luminance((1 - inks.c / 255.0) * k, (1 - inks.m / 255.0) * k, (1 - inks.y / 255.0) * k);
}

int Percent(double share) { return static_cast<int>(std::floor(share * 100 + 1e-9)); }

bool ValidQuiet(int quiet) {
    return quiet == BAR_QUIET_STANDARD || (quiet >= 0 && quiet <= kLargestQuietZone);
}

const char *UnitName(const Frame &frame) {
    return frame.exact ? "micrometres" : frame.vector ? "units" : "pixels";
}

}  // namespace

double Reflectance(const Colour &colour) {
    return Luminance(OverWhite(colour.r, colour.alpha), OverWhite(colour.g, colour.alpha),
                     OverWhite(colour.b, colour.alpha));
}

int CompleteOptions(const BarPictureOptions *given, BarPictureOptions &options,
                    std::string &reason) {
    if (given == nullptr) return Refuse(reason, "no options were given");
    const uint32_t size = given->dwStructSize;
    if (size != BAR_PICTURE_OPTIONS_SIZE && size != BAR_PICTURE_OPTIONS_SIZE_1 &&
        size != BAR_PICTURE_OPTIONS_SIZE_2)
        return Refuse(reason, "the options' dwStructSize is " + N(size) +
                                  ", not the size of a version of them (" +
                                  N(BAR_PICTURE_OPTIONS_SIZE) + ", " +
                                  N(BAR_PICTURE_OPTIONS_SIZE_2) + " or " +
                                  N(BAR_PICTURE_OPTIONS_SIZE_1) + " bytes)");
    options = DefaultOptions();
    std::memcpy(&options, given, size);
    constexpr uint32_t kFlags = BAR_PICTURE_PIXELS | BAR_PICTURE_CMYK | BAR_PICTURE_EXACT |
                                BAR_PICTURE_QUIET_MARKS | BAR_PICTURE_SPREAD_TEXT |
                                BAR_PICTURE_GS1_STRICT;
    if ((options.dwFlags & ~kFlags) != 0)
        return Refuse(
            reason, "dwFlags holds bits that no option has (" + N(options.dwFlags & ~kFlags) + ")");
    if ((options.dwFlags & BAR_PICTURE_EXACT) != 0 && (options.dwFlags & BAR_PICTURE_PIXELS) != 0)
        return Refuse(reason,
                      "exact physical sizes cannot be given in pixels "
                      "(BAR_PICTURE_EXACT with BAR_PICTURE_PIXELS)");
    if (options.dwFormat < BAR_PICTURE_PNG || options.dwFormat > BAR_PICTURE_WMF)
        return Refuse(reason, "the format " + N(options.dwFormat) +
                                  " is none of PNG (1), SVG (2), EPS (3), PDF (4), BMP (5) and "
                                  "WMF (6)");
    return BAR_OK;
}

int CheckRanges(const BarPictureOptions &options, const BarParams &params, std::string &reason) {
    if (options.nResolution < 1 || options.nResolution > kLargestResolution)
        return Refuse(reason, "the resolution is " + N(options.nResolution) +
                                  " per inch; it must be 1 to " + N(kLargestResolution));
    // A placeable metafile states its units per inch in 16 bits.
    if (options.dwFormat == BAR_PICTURE_WMF && options.nResolution > kLargestWmfResolution)
        return Refuse(reason, "the resolution is " + N(options.nResolution) +
                                  " per inch; a WMF states at most " + N(kLargestWmfResolution));
    const int o = params.nOrientation;
    if (o != 0 && o != 900 && o != 1800 && o != 2700)
        return Refuse(reason, "the orientation is " + N(o) + "; it must be 0, 900, 1800 or 2700");
    for (const int quiet : {options.nQuietLeft, options.nQuietRight})
        if (!ValidQuiet(quiet))
            return Refuse(reason, "a quiet zone of " + N(quiet) + " modules; it must be 0 to " +
                                      N(kLargestQuietZone) + " modules, or the standard's");
    if (options.cxSize < 0 || options.cySize < 0)
        return Refuse(reason, "the picture's width and height must not be negative");
    if (options.nTextHeight < 0) return Refuse(reason, "the text height must not be negative");
    if (options.nBarReduction < 0) return Refuse(reason, "the bar reduction must not be negative");
    const bool sized = options.cxSize != 0 || options.cySize != 0;
    if (sized && (options.cxSize == 0 || options.cySize == 0))
        return Refuse(reason, "a picture of a given size needs both its width and its height");
    if (!sized && options.nModuleWidth < 1)
        return Refuse(reason, "the module width must be greater than 0");
    if (!sized && options.nHeight < 0) return Refuse(reason, "the height must not be negative");
    if (options.nBearer < 0 || options.nBearer > kLargestBearer)
        return Refuse(reason, "bearer bars " + N(options.nBearer) + " thick; they must be 0 to " +
                                  N(kLargestBearer) + " hundredths of a millimetre");
    if (options.dwBearer > BAR_BEARER_FRAME)
        return Refuse(reason, "the bearer style " + N(options.dwBearer) +
                                  " is neither bars (0) nor a frame (1)");
    return BAR_OK;
}

int CheckColoursAndReduction(const BarPictureOptions &options, const Frame &frame,
                             std::string &reason) {
    const Colour ink = ColourFrom(options.dwForeground);
    const Colour ground = ColourFrom(options.dwBackground);
    double bars = 0, paper = 0;
    const char *how = "";
    const bool bitmap = options.dwFormat == BAR_PICTURE_PNG || options.dwFormat == BAR_PICTURE_BMP;
    if (bitmap && options.bMonochrome != 0) {
        // As the one-bit PNG and BMP make them: black or white by
        // lightness, a transparent ground white.
        bars = ink.Light() ? 1 : 0;
        paper = ground.alpha == 0 || ground.Light() ? 1 : 0;
        how = options.dwFormat == BAR_PICTURE_BMP
                  ? " (in a monochrome BMP each colour is black or white by its lightness)"
                  : " (in a monochrome PNG each colour is black or white by its lightness)";
    } else if (options.dwFormat == BAR_PICTURE_EPS || options.dwFormat == BAR_PICTURE_PDF ||
               options.dwFormat == BAR_PICTURE_WMF) {
        // Opaque, a wholly transparent ground not drawn at all; a WMF in
        // RGB whatever the inks.
        const bool inks =
            (options.dwFlags & BAR_PICTURE_CMYK) != 0 && options.dwFormat != BAR_PICTURE_WMF;
        Colour opaqueInk = ink, opaqueGround = ground;
        opaqueInk.alpha = 255;
        opaqueGround.alpha = 255;
        bars = inks ? InkReflectance(CmykFrom(options.dwForegroundCmyk)) : Reflectance(opaqueInk);
        paper = ground.alpha == 0 ? 1
                : inks            ? InkReflectance(CmykFrom(options.dwBackgroundCmyk))
                                  : Reflectance(opaqueGround);
        if (inks) how = " (as their CMYK inks print on white)";
    } else {
        bars = Reflectance(ink);
        paper = Reflectance(ground);
        if (!ink.Opaque() || !ground.Opaque()) how = " (laid over white where translucent)";
    }
    const double contrast = std::fabs(paper - bars);
    if (contrast * 100 < kLeastContrastPercent)
        return Refuse(reason,
                      "the bars and the ground are too alike for a scanner: their "
                      "reflectances, " +
                          N(Percent(bars)) + "% and " + N(Percent(paper)) + "%, differ by " +
                          N(Percent(contrast)) + "%" + how + ", and a symbol needs " +
                          N(kLeastContrastPercent) + "% or more");

    if (options.nBarReduction > 0 && frame.reduction == 0) {
        // Scaled rounds half up: the least reduction is half a unit.
        const int64_t least = (kThousandthsPerInch / 2 + frame.resolution - 1) / frame.resolution;
        return Refuse(reason, "a bar reduction of " + N(options.nBarReduction) +
                                  " thousandths of a millimetre comes to 0 " + UnitName(frame) +
                                  " at " + N(frame.resolution) +
                                  " per inch and would change nothing; the least that narrows "
                                  "the bars there is " +
                                  N(least) + " thousandths");
    }
    return BAR_OK;
}

int CheckLaidOut(const Frame &frame, const SymbolShape &shape, const Picture &picture,
                 std::string &reason) {
    if (frame.bearerFrame && frame.bearer > 0) {
        const int before = frame.QuietBefore(shape), after = frame.QuietAfter(shape);
        if (before < shape.quietLeft || after < shape.quietRight)
            return Refuse(reason,
                          "a bearer frame needs the symbology's quiet zones inside "
                          "it, " +
                              N(shape.quietLeft) + " modules before the bars and " +
                              N(shape.quietRight) +
                              " after, or it joins the bars and nothing decodes; "
                              "the quiet zones given are " +
                              N(before) + " and " + N(after));
    }
    if (!picture.texts.empty()) {
        const int em = picture.textHeight;
        if (!frame.vector && em < kLeastRasterEm)
            return Refuse(reason, "a text " + N(em) + (em == 1 ? " pixel" : " pixels") +
                                      " high cannot draw a digit: a PNG's text needs " +
                                      N(kLeastRasterEm) + " pixels or more, or none at all");
        const double micrometres = static_cast<double>(em) * kThousandthsPerInch / frame.resolution;
        if (frame.vector && micrometres < kLeastVectorEmMicrometres - 0.5)
            return Refuse(reason, "a text " + Fixed2(micrometres / 1000) +
                                      " mm high is too small to read: it needs " +
                                      Fixed2(kLeastVectorEmMicrometres / 1000.0) +
                                      " mm or more, or none at all");
    }
    return BAR_OK;
}

std::string BeyondLimits(const Frame &frame, bool reductionLeavesNoBar) {
    if (reductionLeavesNoBar)
        return "a bar reduction of " + N(frame.reduction) + " " + UnitName(frame) +
               " leaves the narrowest bar no width at this module";
    if (!frame.vector)
        return "the picture is beyond the library's limits: at " + N(frame.resolution) +
               " per inch its sides must come to 1 to " + N(kLargestSide) +
               " pixels and it to at most " + N(kMostPixels) +
               " pixels in all, the module, the height (with room for the bearer bars) and the "
               "text height within them";
    return "the picture is beyond the library's limits: its sides must come to 1 to " +
           N(kLargestVectorSide) + " " + UnitName(frame) +
           ", the module, the height (with room for the bearer bars) and the text height within "
           "them";
}

}  // namespace qmoutput
