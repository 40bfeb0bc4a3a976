// The ISO code lists GS1's linters check against: ISO 3166-1 numeric and
// alpha-2 country codes and ISO 4217 numeric currency codes.
// Written by scripts/gs1_tables.py from Debian's iso-codes 4.15.0-1
// (iso_3166-1.json, iso_4217.json); edit the script, not this file.
#include "symbologies/gs1_linters.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace qmgs1 {
namespace {

// ISO 3166-1: the 249 numeric country codes.
constexpr short kIso3166Numeric[] = {
    4,   8,   10,  12,  16,  20,  24,  28,  31,  32,  36,  40,  44,  48,  50,  51,  52,  56,
    60,  64,  68,  70,  72,  74,  76,  84,  86,  90,  92,  96,  100, 104, 108, 112, 116, 120,
    124, 132, 136, 140, 144, 148, 152, 156, 158, 162, 166, 170, 174, 175, 178, 180, 184, 188,
    191, 192, 196, 203, 204, 208, 212, 214, 218, 222, 226, 231, 232, 233, 234, 238, 239, 242,
    246, 248, 250, 254, 258, 260, 262, 266, 268, 270, 275, 276, 288, 292, 296, 300, 304, 308,
    312, 316, 320, 324, 328, 332, 334, 336, 340, 344, 348, 352, 356, 360, 364, 368, 372, 376,
    380, 384, 388, 392, 398, 400, 404, 408, 410, 414, 417, 418, 422, 426, 428, 430, 434, 438,
    440, 442, 446, 450, 454, 458, 462, 466, 470, 474, 478, 480, 484, 492, 496, 498, 499, 500,
    504, 508, 512, 516, 520, 524, 528, 531, 533, 534, 535, 540, 548, 554, 558, 562, 566, 570,
    574, 578, 580, 581, 583, 584, 585, 586, 591, 598, 600, 604, 608, 612, 616, 620, 624, 626,
    630, 634, 638, 642, 643, 646, 652, 654, 659, 660, 662, 663, 666, 670, 674, 678, 682, 686,
    688, 690, 694, 702, 703, 704, 705, 706, 710, 716, 724, 728, 729, 732, 740, 744, 748, 752,
    756, 760, 762, 764, 768, 772, 776, 780, 784, 788, 792, 795, 796, 798, 800, 804, 807, 818,
    826, 831, 832, 833, 834, 840, 850, 854, 858, 860, 862, 876, 882, 887, 894};

// ISO 3166-1: the alpha-2 country codes, two letters each, in order.
constexpr std::string_view kIso3166Alpha2 =
    "ADAEAFAGAIALAMAOAQARASATAUAWAXAZBABBBDBEBFBGBHBIBJBLBMBNBOBQBRBSBTBVBWBYBZCACCCDCFCGCHCICKCLCM"
    "CNCOCRCUCVCWCXCYCZDEDJDKDMDODZECEEEGEHERESETFIFJFKFMFOFRGAGBGDGEGFGGGHGIGLGMGNGPGQGRGSGTGUGWGY"
    "HKHMHNHRHTHUIDIEILIMINIOIQIRISITJEJMJOJPKEKGKHKIKMKNKPKRKWKYKZLALBLCLILKLRLSLTLULVLYMAMCMDMEMF"
    "MGMHMKMLMMMNMOMPMQMRMSMTMUMVMWMXMYMZNANCNENFNGNINLNONPNRNUNZOMPAPEPFPGPHPKPLPMPNPRPSPTPWPYQARE"
    "RORSRURWSASBSCSDSESGSHSISJSKSLSMSNSOSRSSSTSVSXSYSZTCTDTFTGTHTJTKTLTMTNTOTRTTTVTWTZUAUGUMUSUYUZ"
    "VAVCVEVGVIVNVUWFWSYEYTZAZMZW";

// ISO 4217: the 182 numeric currency codes, with 924 (ZWG, Zimbabwe Gold, 2024) from GS1's
// dictionary's changes.
constexpr short kIso4217Numeric[] = {
    8,   12,  32,  36,  44,  48,  50,  51,  52,  60,  64,  68,  72,  84,  90,  96,  104, 108, 116,
    124, 132, 136, 144, 152, 156, 170, 174, 188, 191, 192, 203, 208, 214, 222, 230, 232, 238, 242,
    262, 270, 292, 320, 324, 328, 332, 340, 344, 348, 352, 356, 360, 364, 368, 376, 388, 392, 398,
    400, 404, 408, 410, 414, 417, 418, 422, 426, 430, 434, 446, 454, 458, 462, 480, 484, 496, 498,
    504, 512, 516, 524, 532, 533, 548, 554, 558, 566, 578, 586, 590, 598, 600, 604, 608, 634, 643,
    646, 654, 682, 690, 694, 702, 704, 706, 710, 728, 748, 752, 756, 760, 764, 776, 780, 784, 788,
    800, 807, 818, 826, 834, 840, 858, 860, 882, 886, 901, 924, 925, 926, 927, 928, 929, 930, 931,
    932, 933, 934, 936, 938, 940, 941, 943, 944, 946, 947, 948, 949, 950, 951, 952, 953, 955, 956,
    957, 958, 959, 960, 961, 962, 963, 964, 965, 967, 968, 969, 970, 971, 972, 973, 975, 976, 977,
    978, 979, 980, 981, 984, 985, 986, 990, 994, 997, 999};

static_assert(std::is_sorted(std::begin(kIso3166Numeric), std::end(kIso3166Numeric)) &&
              std::is_sorted(std::begin(kIso4217Numeric), std::end(kIso4217Numeric)) &&
              kIso3166Alpha2.size() % 2 == 0);

}  // namespace

bool IsIso3166Numeric(int code) {
    return std::binary_search(std::begin(kIso3166Numeric), std::end(kIso3166Numeric), code);
}
bool IsIso3166Alpha2(std::string_view code) {
    if (code.size() != 2) return false;
    size_t low = 0, high = kIso3166Alpha2.size() / 2;
    while (low < high) {
        const size_t middle = (low + high) / 2;
        const std::string_view there = kIso3166Alpha2.substr(2 * middle, 2);
        if (there == code) return true;
        if (there < code)
            low = middle + 1;
        else
            high = middle;
    }
    return false;
}
bool IsIso4217Numeric(int code) {
    return std::binary_search(std::begin(kIso4217Numeric), std::end(kIso4217Numeric), code);
}

}  // namespace qmgs1
