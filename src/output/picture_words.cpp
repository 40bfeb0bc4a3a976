// BarPictureSet, BarPictureWarning, BarInksOfRgb and BarRgbOfInks: the
// picture options from the words a user types, so that every front end
// takes the same words with the same rules and the same sentences.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <new>
#include <string>
#include <string_view>

#include "output/colour_words.h"
#include "output/length_words.h"
#include "output/words.h"
#include "quillmark.h"

namespace {

using namespace qmwords;

enum class Option {
    kFormat,
    kDpi,
    kModule,
    kHeight,
    kSize,
    kTextHeight,
    kReduction,
    kQuietBoth,
    kQuietLeft,
    kQuietRight,
    kForeground,
    kBackground,
    kFace,
    kMonochrome,
    kQuietMarks,
    kSpreadText,
    kGs1Strict,
};

// Each option by its name, in lower case without "-" and "_", with the
// options' last field it writes (a block of an earlier version lacks it).
struct Name {
    std::string_view name;
    Option option;
    size_t end;
};

#define QM_END(field) (offsetof(BarPictureOptions, field) + sizeof(BarPictureOptions::field))
constexpr Name kNames[] = {
    {"format", Option::kFormat, QM_END(dwFlags)},
    {"dpi", Option::kDpi, QM_END(dwFlags)},
    {"xdim", Option::kModule, QM_END(nModuleWidth)},
    {"height", Option::kHeight, QM_END(nHeight)},
    {"size", Option::kSize, QM_END(cySize)},
    {"fontheight", Option::kTextHeight, QM_END(nTextHeight)},
    {"textheight", Option::kTextHeight, QM_END(nTextHeight)},
    {"bwr", Option::kReduction, QM_END(nBarReduction)},
    {"barreduction", Option::kReduction, QM_END(nBarReduction)},
    {"quietzone", Option::kQuietBoth, QM_END(nQuietRight)},
    {"quietleft", Option::kQuietLeft, QM_END(nQuietLeft)},
    {"quietright", Option::kQuietRight, QM_END(nQuietRight)},
    {"color", Option::kForeground, QM_END(dwForegroundCmyk)},
    {"colour", Option::kForeground, QM_END(dwForegroundCmyk)},
    {"foreground", Option::kForeground, QM_END(dwForegroundCmyk)},
    {"background", Option::kBackground, QM_END(dwBackgroundCmyk)},
    {"font", Option::kFace, QM_END(lpszFace)},
    {"mono", Option::kMonochrome, QM_END(bMonochrome)},
    {"quietmarks", Option::kQuietMarks, QM_END(dwFlags)},
    {"spreadtext", Option::kSpreadText, QM_END(dwFlags)},
    {"gs1strict", Option::kGs1Strict, QM_END(dwFlags)},
};
#undef QM_END

// The name as the table has it: lower case, leading dashes and every "-"
// and "_" left out.
std::string Plain(std::string_view name) {
    while (!name.empty() && name.front() == '-') name.remove_prefix(1);
    std::string plain;
    for (const char c : Lower(name))
        if (c != '-' && c != '_') plain += c;
    return plain;
}

constexpr int kDefaultModule = 330;

std::string Whole(std::string_view name, std::string_view text, int low, int high, int &value) {
    const std::optional<double> number = Decimal(text);
    const bool digitsOnly = !text.empty() && text.find_first_not_of("0123456789") == text.npos;
    if (!number || !digitsOnly || *number < low || *number > high)
        return std::string(name) + " takes a whole number from " + std::to_string(low) + " to " +
               std::to_string(high) + ", not " + Quoted(text);
    value = static_cast<int>(*number);
    return {};
}

std::string Switch(std::string_view name, std::string_view text, bool &on) {
    const std::string v = Lower(text);
    if (v.empty() || v == "on") {
        on = true;
        return {};
    }
    if (v == "off") {
        on = false;
        return {};
    }
    return std::string(name) + " takes on or off, not " + Quoted(text);
}

void SetFlag(BarPictureOptions &o, uint32_t flag, bool on) {
    o.dwFlags = on ? o.dwFlags | flag : o.dwFlags & ~flag;
}

// WIDTHxHEIGHT, the width taking the height's unit when it has none.
std::string Size(BarPictureOptions &o, std::string_view name, std::string_view text) {
    const std::string said(name);
    const size_t x = Lower(text).find('x');
    if (x == std::string::npos)
        return said + " takes WIDTHxHEIGHT, for example 50x20mm, not " + Quoted(text);
    std::string width(text.substr(0, x));
    const std::string_view height = text.substr(x + 1);
    size_t unitAt = height.size();
    while (unitAt > 0 && ((height[unitAt - 1] | 0x20) >= 'a' && (height[unitAt - 1] | 0x20) <= 'z'))
        --unitAt;
    if (!width.empty() && ((width.back() >= '0' && width.back() <= '9') || width.back() == '.'))
        width += height.substr(unitAt);
    if (o.nHeight != 0) return said + " gives the height already; leave out height";
    if (o.nModuleWidth != kDefaultModule) return "give xdim or " + said + ", not both";
    int32_t cx = 0, cy = 0;
    if (std::string why = LengthUnits(o, name, width, FieldUnit::kHundredths, cx); !why.empty())
        return why;
    if (std::string why = LengthUnits(o, name, height, FieldUnit::kHundredths, cy); !why.empty())
        return why;
    o.cxSize = cx;
    o.cySize = cy;
    return {};
}

std::string Set(BarPictureOptions &o, const Name &row, std::string_view name, std::string_view text,
                const char *value) {
    const std::string said(name);
    const std::string v = Lower(text);
    int number = 0;
    bool on = false;
    Colour colour;
    std::string why;
    switch (row.option) {
        case Option::kFormat: {
            // In the order of their codes, BAR_PICTURE_PNG on.
            constexpr std::string_view kFormats[] = {"png", "svg", "eps", "pdf", "bmp", "wmf"};
            for (uint32_t i = 0; i < std::size(kFormats); ++i) {
                if (v != kFormats[i]) continue;
                o.dwFormat = BAR_PICTURE_PNG + i;
                // SVG, EPS and PDF have an exact form; the others are on the
                // grid of their resolution.
                const bool vector = o.dwFormat == BAR_PICTURE_SVG ||
                                    o.dwFormat == BAR_PICTURE_EPS || o.dwFormat == BAR_PICTURE_PDF;
                SetFlag(o, BAR_PICTURE_EXACT, vector && (o.dwFlags & BAR_PICTURE_PIXELS) == 0);
                return {};
            }
            return said + " takes png, svg, eps, pdf, bmp or wmf, not " + Quoted(text);
        }
        case Option::kDpi:
            why = Whole(name, text, 10, 10000, number);
            if (why.empty()) {
                o.nResolution = number;
                SetFlag(o, BAR_PICTURE_EXACT, false);
            }
            return why;
        case Option::kModule:
            if (o.cxSize != 0 || o.cySize != 0) return "give " + said + " or size, not both";
            return LengthUnits(o, name, text, FieldUnit::kMicrometres, o.nModuleWidth);
        case Option::kHeight:
            if (o.cxSize != 0 || o.cySize != 0)
                return "size gives the height already; leave out " + said;
            return LengthUnits(o, name, text, FieldUnit::kHundredths, o.nHeight);
        case Option::kSize: return Size(o, name, text);
        case Option::kTextHeight:
            return LengthUnits(o, name, text, FieldUnit::kHundredths, o.nTextHeight);
        case Option::kReduction:
            return LengthUnits(o, name, text, FieldUnit::kMicrometres, o.nBarReduction);
        case Option::kQuietBoth:
        case Option::kQuietLeft:
        case Option::kQuietRight:
            why = Whole(name, text, 0, 1000, number);
            if (why.empty() && row.option != Option::kQuietRight) o.nQuietLeft = number;
            if (why.empty() && row.option != Option::kQuietLeft) o.nQuietRight = number;
            return why;
        case Option::kForeground:
        case Option::kBackground: {
            const bool ground = row.option == Option::kBackground;
            why = ParseColour(name, text, ground, colour);
            if (!why.empty()) return why;
            (ground ? o.dwBackground : o.dwForeground) = colour.rgba;
            (ground ? o.dwBackgroundCmyk : o.dwForegroundCmyk) = colour.inks;
            if (colour.asInks) o.dwFlags |= BAR_PICTURE_CMYK;
            return {};
        }
        case Option::kFace: o.lpszFace = text.empty() ? nullptr : value; return {};
        case Option::kMonochrome:
            why = Switch(name, text, on);
            if (why.empty()) o.bMonochrome = on ? 1 : 0;
            return why;
        case Option::kQuietMarks:
        case Option::kSpreadText:
            why = Switch(name, text, on);
            if (why.empty())
                SetFlag(o,
                        row.option == Option::kQuietMarks ? BAR_PICTURE_QUIET_MARKS
                                                          : BAR_PICTURE_SPREAD_TEXT,
                        on);
            return why;
        case Option::kGs1Strict:
            why = Switch(name, text, on);
            if (why.empty()) SetFlag(o, BAR_PICTURE_GS1_STRICT, on);
            return why;
    }
    return said + " is no picture option";
}

std::string Reason(BarPictureOptions *options, LPCSTR lpszName, LPCSTR lpszValue) {
    if (options == nullptr) return "no options were given";
    if (lpszName == nullptr) return "no option name was given";
    const std::string_view name = lpszName;
    if (lpszValue == nullptr) return std::string(name) + " was given no value";
    const size_t size = options->dwStructSize;
    if (size != BAR_PICTURE_OPTIONS_SIZE && size != BAR_PICTURE_OPTIONS_SIZE_2 &&
        size != BAR_PICTURE_OPTIONS_SIZE_1)
        return "the options' dwStructSize is " + std::to_string(size) +
               ", none of the three versions' sizes; fill them with BarPictureDefaults first";
    const std::string plain = Plain(name);
    for (const Name &row : kNames) {
        if (plain != row.name) continue;
        if (row.end > size)
            return std::string(name) + " is not in options of an earlier version (" +
                   std::to_string(size) + " bytes)";
        BarPictureOptions changed = *options;
        std::string why = Set(changed, row, name, lpszValue, lpszValue);
        if (why.empty()) *options = changed;
        return why;
    }
    return "no picture option is called \"" + std::string(name) + "\"";
}

// The sentence for a module of a PNG, BMP or WMF that whole pixels move more
// than 5 %.
std::string Warning(const BarPictureOptions &o) {
    const bool grid = o.dwFormat == BAR_PICTURE_PNG || o.dwFormat == BAR_PICTURE_BMP ||
                      o.dwFormat == BAR_PICTURE_WMF;
    if (!grid || (o.dwFlags & BAR_PICTURE_PIXELS) != 0) return {};
    if ((o.cxSize != 0 && o.cySize != 0) || o.nModuleWidth <= 0 || o.nResolution <= 0) return {};
    const int dpi = o.nResolution;
    const double perMm = dpi / 25.4;
    const double asked = o.nModuleWidth / 1000.0;
    const long pixels = std::max(1L, std::lround(asked * perMm));
    const double drawn = static_cast<double>(pixels) / perMm;
    const double change = (drawn - asked) / asked * 100;
    if (std::fabs(change) <= 5) return {};
    // The whole pixels on either side of the module asked for.
    const long below = static_cast<long>(std::floor(asked * perMm));
    const auto exact = [&](long n) {
        return Fixed(static_cast<double>(n) / perMm, 3) + " mm (" + std::to_string(n) + " px)";
    };
    const std::string choices = below >= 1 ? exact(below) + " or " + exact(below + 1) : exact(1);
    return "a " + Short(asked, 3) + " mm module is " + std::to_string(pixels) + " pixel" +
           (pixels == 1 ? "" : "s") + " at " + std::to_string(dpi) + " dpi, " + Fixed(drawn, 3) +
           " mm (" + (change >= 0 ? "+" : "") + Fixed(change, 1) + " %); exact here: " + choices;
}

}  // namespace

extern "C" QUILLMARK_API int WINAPI BarPictureSet(BarPictureOptions *lpOptions, LPCSTR lpszName,
                                                  LPCSTR lpszValue, LPSTR lpszReason,
                                                  int cchReason) {
    if (lpszReason != nullptr && cchReason > 0) lpszReason[0] = '\0';
    try {
        const std::string reason = Reason(lpOptions, lpszName, lpszValue);
        if (reason.empty()) return BAR_OK;
        GiveReason(reason, lpszReason, cchReason);
    } catch (const std::bad_alloc &) {
        GiveReason("out of memory", lpszReason, cchReason);
    }
    return BAR_ERR_OPTIONS;
}

extern "C" QUILLMARK_API int WINAPI BarPictureWarning(const BarPictureOptions *lpOptions,
                                                      LPSTR lpszBuffer, int cchBuffer) {
    if (lpszBuffer != nullptr && cchBuffer > 0) lpszBuffer[0] = '\0';
    if (lpOptions == nullptr) return 0;
    try {
        return GiveReason(Warning(*lpOptions), lpszBuffer, cchBuffer);
    } catch (const std::bad_alloc &) {
        return 0;
    }
}

extern "C" QUILLMARK_API uint32_t WINAPI BarInksOfRgb(uint32_t dwColor) {
    return InksOfRgb(dwColor);
}

extern "C" QUILLMARK_API uint32_t WINAPI BarRgbOfInks(uint32_t dwInks) { return RgbOfInks(dwInks); }
