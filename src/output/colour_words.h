// Colours as users write them (#RGB, #RRGGBB, #RRGGBBAA, CSS's names,
// cmyk(C,M,Y,K), none), and the one rule between RGB colours and inks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qmwords {

struct Colour {
    uint32_t rgba = 0;    // 0xAABBGGRR
    uint32_t inks = 0;    // BAR_CMYK's 0xKKYYMMCC
    bool asInks = false;  // given as cmyk(): rgba is its likeness
};

// The colour `text`: empty, with `colour` set, or the sentence on why
// not, naming the option as `name`. none (and transparent) only where
// `noneAllowed`: transparent white, no ink.
std::string ParseColour(std::string_view name, std::string_view text, bool noneAllowed,
                        Colour &colour);

// Black from the lightest channel, the other inks from what is left of it.
uint32_t InksOfRgb(uint32_t rgb);
// r = 255 (1 - c/255) (1 - k/255), rounded, and so on; no opacity.
uint32_t RgbOfInks(uint32_t inks);

}  // namespace qmwords
