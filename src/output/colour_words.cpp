// Colour words into the options' 0xAABBGGRR and inks: hexadecimal, CSS's
// names, cmyk() in per cent; and the inks of an RGB colour and the
// likeness of inks, which every front end and EPS and PDF share.
#include "output/colour_words.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>

#include "output/words.h"
#include "quillmark.h"

namespace qmwords {

namespace {

struct Named {
    std::string_view name;
    uint8_t r, g, b;
};

// CSS Color Module Level 4, section 6.1 "Named Colors": the 148 names,
// sorted, each with its sRGB value.
constexpr Named kNamed[] = {
    {"aliceblue", 0xF0, 0xF8, 0xFF},
    {"antiquewhite", 0xFA, 0xEB, 0xD7},
    {"aqua", 0x00, 0xFF, 0xFF},
    {"aquamarine", 0x7F, 0xFF, 0xD4},
    {"azure", 0xF0, 0xFF, 0xFF},
    {"beige", 0xF5, 0xF5, 0xDC},
    {"bisque", 0xFF, 0xE4, 0xC4},
    {"black", 0x00, 0x00, 0x00},
    {"blanchedalmond", 0xFF, 0xEB, 0xCD},
    {"blue", 0x00, 0x00, 0xFF},
    {"blueviolet", 0x8A, 0x2B, 0xE2},
    {"brown", 0xA5, 0x2A, 0x2A},
    {"burlywood", 0xDE, 0xB8, 0x87},
    {"cadetblue", 0x5F, 0x9E, 0xA0},
    {"chartreuse", 0x7F, 0xFF, 0x00},
    {"chocolate", 0xD2, 0x69, 0x1E},
    {"coral", 0xFF, 0x7F, 0x50},
    {"cornflowerblue", 0x64, 0x95, 0xED},
    {"cornsilk", 0xFF, 0xF8, 0xDC},
    {"crimson", 0xDC, 0x14, 0x3C},
    {"cyan", 0x00, 0xFF, 0xFF},
    {"darkblue", 0x00, 0x00, 0x8B},
    {"darkcyan", 0x00, 0x8B, 0x8B},
    {"darkgoldenrod", 0xB8, 0x86, 0x0B},
    {"darkgray", 0xA9, 0xA9, 0xA9},
    {"darkgreen", 0x00, 0x64, 0x00},
    {"darkgrey", 0xA9, 0xA9, 0xA9},
    {"darkkhaki", 0xBD, 0xB7, 0x6B},
    {"darkmagenta", 0x8B, 0x00, 0x8B},
    {"darkolivegreen", 0x55, 0x6B, 0x2F},
    {"darkorange", 0xFF, 0x8C, 0x00},
    {"darkorchid", 0x99, 0x32, 0xCC},
    {"darkred", 0x8B, 0x00, 0x00},
    {"darksalmon", 0xE9, 0x96, 0x7A},
    {"darkseagreen", 0x8F, 0xBC, 0x8F},
    {"darkslateblue", 0x48, 0x3D, 0x8B},
    {"darkslategray", 0x2F, 0x4F, 0x4F},
    {"darkslategrey", 0x2F, 0x4F, 0x4F},
    {"darkturquoise", 0x00, 0xCE, 0xD1},
    {"darkviolet", 0x94, 0x00, 0xD3},
    {"deeppink", 0xFF, 0x14, 0x93},
    {"deepskyblue", 0x00, 0xBF, 0xFF},
    {"dimgray", 0x69, 0x69, 0x69},
    {"dimgrey", 0x69, 0x69, 0x69},
    {"dodgerblue", 0x1E, 0x90, 0xFF},
    {"firebrick", 0xB2, 0x22, 0x22},
    {"floralwhite", 0xFF, 0xFA, 0xF0},
    {"forestgreen", 0x22, 0x8B, 0x22},
    {"fuchsia", 0xFF, 0x00, 0xFF},
    {"gainsboro", 0xDC, 0xDC, 0xDC},
    {"ghostwhite", 0xF8, 0xF8, 0xFF},
    {"gold", 0xFF, 0xD7, 0x00},
    {"goldenrod", 0xDA, 0xA5, 0x20},
    {"gray", 0x80, 0x80, 0x80},
    {"green", 0x00, 0x80, 0x00},
    {"greenyellow", 0xAD, 0xFF, 0x2F},
    {"grey", 0x80, 0x80, 0x80},
    {"honeydew", 0xF0, 0xFF, 0xF0},
    {"hotpink", 0xFF, 0x69, 0xB4},
    {"indianred", 0xCD, 0x5C, 0x5C},
    {"indigo", 0x4B, 0x00, 0x82},
    {"ivory", 0xFF, 0xFF, 0xF0},
    {"khaki", 0xF0, 0xE6, 0x8C},
    {"lavender", 0xE6, 0xE6, 0xFA},
    {"lavenderblush", 0xFF, 0xF0, 0xF5},
    {"lawngreen", 0x7C, 0xFC, 0x00},
    {"lemonchiffon", 0xFF, 0xFA, 0xCD},
    {"lightblue", 0xAD, 0xD8, 0xE6},
    {"lightcoral", 0xF0, 0x80, 0x80},
    {"lightcyan", 0xE0, 0xFF, 0xFF},
    {"lightgoldenrodyellow", 0xFA, 0xFA, 0xD2},
    {"lightgray", 0xD3, 0xD3, 0xD3},
    {"lightgreen", 0x90, 0xEE, 0x90},
    {"lightgrey", 0xD3, 0xD3, 0xD3},
    {"lightpink", 0xFF, 0xB6, 0xC1},
    {"lightsalmon", 0xFF, 0xA0, 0x7A},
    {"lightseagreen", 0x20, 0xB2, 0xAA},
    {"lightskyblue", 0x87, 0xCE, 0xFA},
    {"lightslategray", 0x77, 0x88, 0x99},
    {"lightslategrey", 0x77, 0x88, 0x99},
    {"lightsteelblue", 0xB0, 0xC4, 0xDE},
    {"lightyellow", 0xFF, 0xFF, 0xE0},
    {"lime", 0x00, 0xFF, 0x00},
    {"limegreen", 0x32, 0xCD, 0x32},
    {"linen", 0xFA, 0xF0, 0xE6},
    {"magenta", 0xFF, 0x00, 0xFF},
    {"maroon", 0x80, 0x00, 0x00},
    {"mediumaquamarine", 0x66, 0xCD, 0xAA},
    {"mediumblue", 0x00, 0x00, 0xCD},
    {"mediumorchid", 0xBA, 0x55, 0xD3},
    {"mediumpurple", 0x93, 0x70, 0xDB},
    {"mediumseagreen", 0x3C, 0xB3, 0x71},
    {"mediumslateblue", 0x7B, 0x68, 0xEE},
    {"mediumspringgreen", 0x00, 0xFA, 0x9A},
    {"mediumturquoise", 0x48, 0xD1, 0xCC},
    {"mediumvioletred", 0xC7, 0x15, 0x85},
    {"midnightblue", 0x19, 0x19, 0x70},
    {"mintcream", 0xF5, 0xFF, 0xFA},
    {"mistyrose", 0xFF, 0xE4, 0xE1},
    {"moccasin", 0xFF, 0xE4, 0xB5},
    {"navajowhite", 0xFF, 0xDE, 0xAD},
    {"navy", 0x00, 0x00, 0x80},
    {"oldlace", 0xFD, 0xF5, 0xE6},
    {"olive", 0x80, 0x80, 0x00},
    {"olivedrab", 0x6B, 0x8E, 0x23},
    {"orange", 0xFF, 0xA5, 0x00},
    {"orangered", 0xFF, 0x45, 0x00},
    {"orchid", 0xDA, 0x70, 0xD6},
    {"palegoldenrod", 0xEE, 0xE8, 0xAA},
    {"palegreen", 0x98, 0xFB, 0x98},
    {"paleturquoise", 0xAF, 0xEE, 0xEE},
    {"palevioletred", 0xDB, 0x70, 0x93},
    {"papayawhip", 0xFF, 0xEF, 0xD5},
    {"peachpuff", 0xFF, 0xDA, 0xB9},
    {"peru", 0xCD, 0x85, 0x3F},
    {"pink", 0xFF, 0xC0, 0xCB},
    {"plum", 0xDD, 0xA0, 0xDD},
    {"powderblue", 0xB0, 0xE0, 0xE6},
    {"purple", 0x80, 0x00, 0x80},
    {"rebeccapurple", 0x66, 0x33, 0x99},
    {"red", 0xFF, 0x00, 0x00},
    {"rosybrown", 0xBC, 0x8F, 0x8F},
    {"royalblue", 0x41, 0x69, 0xE1},
    {"saddlebrown", 0x8B, 0x45, 0x13},
    {"salmon", 0xFA, 0x80, 0x72},
    {"sandybrown", 0xF4, 0xA4, 0x60},
    {"seagreen", 0x2E, 0x8B, 0x57},
    {"seashell", 0xFF, 0xF5, 0xEE},
    {"sienna", 0xA0, 0x52, 0x2D},
    {"silver", 0xC0, 0xC0, 0xC0},
    {"skyblue", 0x87, 0xCE, 0xEB},
    {"slateblue", 0x6A, 0x5A, 0xCD},
    {"slategray", 0x70, 0x80, 0x90},
    {"slategrey", 0x70, 0x80, 0x90},
    {"snow", 0xFF, 0xFA, 0xFA},
    {"springgreen", 0x00, 0xFF, 0x7F},
    {"steelblue", 0x46, 0x82, 0xB4},
    {"tan", 0xD2, 0xB4, 0x8C},
    {"teal", 0x00, 0x80, 0x80},
    {"thistle", 0xD8, 0xBF, 0xD8},
    {"tomato", 0xFF, 0x63, 0x47},
    {"turquoise", 0x40, 0xE0, 0xD0},
    {"violet", 0xEE, 0x82, 0xEE},
    {"wheat", 0xF5, 0xDE, 0xB3},
    {"white", 0xFF, 0xFF, 0xFF},
    {"whitesmoke", 0xF5, 0xF5, 0xF5},
    {"yellow", 0xFF, 0xFF, 0x00},
    {"yellowgreen", 0x9A, 0xCD, 0x32},
};
static_assert(std::size(kNamed) == 148);
static_assert(std::is_sorted(std::begin(kNamed), std::end(kNamed),
                             [](const Named &a, const Named &b) { return a.name < b.name; }));

uint32_t Rgba(int r, int g, int b, int a) {
    return static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 |
           static_cast<uint32_t>(b) << 16 | static_cast<uint32_t>(a) << 24;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// #RGB, #RRGGBB or #RRGGBBAA, lower-cased.
std::optional<uint32_t> Hexadecimal(std::string_view v) {
    if (v.size() < 2 || v[0] != '#') return std::nullopt;
    int digits[8] = {};
    const size_t count = v.size() - 1;
    if (count != 3 && count != 6 && count != 8) return std::nullopt;
    for (size_t i = 0; i < count; ++i) {
        digits[i] = HexDigit(v[i + 1]);
        if (digits[i] < 0) return std::nullopt;
    }
    if (count == 3) return Rgba(digits[0] * 17, digits[1] * 17, digits[2] * 17, 255);
    const auto pair = [&](int i) { return digits[2 * i] * 16 + digits[2 * i + 1]; };
    return Rgba(pair(0), pair(1), pair(2), count == 8 ? pair(3) : 255);
}

std::string_view Trimmed(std::string_view part) {
    while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
    while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
    return part;
}

// cmyk(C,M,Y,K), lower-cased: four per cents, 0 to 100.
std::optional<Colour> Inks(std::string_view v) {
    if (v.size() < 6 || v.substr(0, 5) != "cmyk(" || v.back() != ')') return std::nullopt;
    std::string_view inside = v.substr(5, v.size() - 6);
    double share[4];
    for (int i = 0; i < 4; ++i) {
        // The last ink runs to the end: anything after it makes it no number.
        const size_t comma = i < 3 ? inside.find(',') : inside.size();
        if (comma == std::string_view::npos) return std::nullopt;
        const std::optional<double> percent = Decimal(Trimmed(inside.substr(0, comma)));
        if (!percent || !(*percent >= 0 && *percent <= 100)) return std::nullopt;
        share[i] = *percent / 100;
        inside.remove_prefix(std::min(comma + 1, inside.size()));
    }
    const auto ink = [](double s) { return static_cast<int>(std::lround(s * 255)); };
    const auto screen = [&](double s) {
        return static_cast<int>(std::lround(255 * (1 - s) * (1 - share[3])));
    };
    Colour colour;
    colour.rgba = Rgba(screen(share[0]), screen(share[1]), screen(share[2]), 255);
    colour.inks = BAR_CMYK(ink(share[0]), ink(share[1]), ink(share[2]), ink(share[3]));
    colour.asInks = true;
    return colour;
}

}  // namespace

uint32_t InksOfRgb(uint32_t rgb) {
    const int r = static_cast<int>(rgb & 0xFF), g = static_cast<int>(rgb >> 8 & 0xFF),
              b = static_cast<int>(rgb >> 16 & 0xFF);
    const int lightest = std::max({r, g, b});
    if (lightest == 0) return BAR_CMYK(0, 0, 0, 255);
    const auto ink = [lightest](int channel) {
        return (255 * (lightest - channel) + lightest / 2) / lightest;
    };
    return BAR_CMYK(ink(r), ink(g), ink(b), 255 - lightest);
}

uint32_t RgbOfInks(uint32_t inks) {
    const int k = static_cast<int>(inks >> 24 & 0xFF);
    const auto screen = [k](uint32_t ink) {
        return static_cast<int>(
            std::lround((255.0 - static_cast<double>(ink & 0xFF)) * (255 - k) / 255));
    };
    return Rgba(screen(inks), screen(inks >> 8), screen(inks >> 16), 0);
}

std::string ParseColour(std::string_view name, std::string_view text, bool noneAllowed,
                        Colour &colour) {
    const std::string v = Lower(text);
    const std::string quoted = Quoted(text);
    if (noneAllowed && (v == "none" || v == "transparent")) {
        colour = {Rgba(255, 255, 255, 0), BAR_CMYK(0, 0, 0, 0), false};
        return {};
    }
    if (v.rfind("cmyk", 0) == 0) {
        const std::optional<Colour> inks = Inks(v);
        if (!inks)
            return std::string(name) +
                   " takes cmyk(C,M,Y,K) with four inks from 0 to 100 per cent, not " + quoted;
        colour = *inks;
        return {};
    }
    std::optional<uint32_t> rgba = Hexadecimal(v);
    if (!rgba) {
        const auto named =
            std::lower_bound(std::begin(kNamed), std::end(kNamed), v,
                             [](const Named &n, const std::string &key) { return n.name < key; });
        if (named != std::end(kNamed) && named->name == v)
            rgba = Rgba(named->r, named->g, named->b, 255);
    }
    if (!rgba)
        return std::string(name) +
               " takes #RGB, #RRGGBB, #RRGGBBAA, cmyk(C,M,Y,K) or a CSS colour name (black, "
               "navy, grey, ...)" +
               (noneAllowed ? " or none" : "") + ", not " + quoted;
    colour = {*rgba, InksOfRgb(*rgba), false};
    return {};
}

}  // namespace qmwords
