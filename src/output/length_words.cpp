// Lengths with their units, in the units of a picture option's field, and
// refused where they round to nothing rather than drawn as the least unit.
#include "output/length_words.h"

#include <cmath>

#include "output/words.h"

namespace qmwords {

namespace {

// Millimetres per unit; px is the resolution's.
struct Unit {
    std::string_view name;
    double millimetres;
};
constexpr Unit kUnits[] = {{"", 1.0}, {"mm", 1.0}, {"cm", 10.0}, {"in", 25.4}, {"pt", 25.4 / 72}};

// The largest side of any picture, in any unit: 2^28.
constexpr double kMostUnits = 268435456.0;

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The least millimetres, to four decimals and rounded up, that come to one
// unit of `share` millimetres once rounded to nearest: half of one.
std::string LeastMillimetres(double share) {
    return Short(std::ceil(share / 2 * 1e4 - 1e-6) / 1e4, 4) + "mm";
}

}  // namespace

std::string LengthUnits(const BarPictureOptions &options, std::string_view name,
                        std::string_view text, FieldUnit unit, int32_t &units) {
    const std::string said(name);
    const std::string quoted = Quoted(text);
    size_t split = text.size();
    while (split > 0 && IsLetter(text[split - 1])) --split;
    if (split == 0) return said + " needs a length, not " + quoted;
    const std::string unitName = Lower(text.substr(split));
    const std::string_view amount = text.substr(0, split);
    const std::optional<double> number = Decimal(amount);
    if (!number) return said + " needs a number, not " + Quoted(amount);
    if (!std::isfinite(*number)) return said + ": " + Quoted(amount) + " is out of range";
    if (*number <= 0) return said + " must be greater than 0, not " + quoted;
    const bool pixels = unitName == "px";
    double millimetres = 0;
    bool known = pixels;
    for (const Unit &u : kUnits)
        if (unitName == u.name) {
            millimetres = *number * u.millimetres;
            known = true;
        }
    if (!known)
        return said + ": unknown unit \"" + unitName + "\" in " + quoted +
               " (mm, cm, in, pt or px)";
    const int dpi = options.nResolution;
    if (dpi < 1 || dpi > 100000)
        return said + " cannot be set at a resolution of " + std::to_string(dpi) +
               " dpi; give a dpi of 10 to 10000 first";
    if (pixels) millimetres = *number * 25.4 / dpi;
    const double perMillimetre = unit == FieldUnit::kMicrometres ? 1000.0 : 100.0;
    const bool inPixels = (options.dwFlags & BAR_PICTURE_PIXELS) != 0;
    const double exact =
        inPixels ? (pixels ? *number : millimetres * dpi / 25.4) : millimetres * perMillimetre;
    if (!(exact <= kMostUnits))
        return said + " comes to " +
               (exact < 1e15 ? std::to_string(std::llround(exact)) : std::string("over 10^15")) +
               (inPixels                          ? " pixels at " + std::to_string(dpi) + " dpi"
                : unit == FieldUnit::kMicrometres ? " micrometres"
                                                  : " hundredths of a millimetre") +
               ", more than any picture has";
    const std::string roundsAway = said + " " + std::string(text) + " rounds to 0 ";
    // A picture on the grid of its resolution draws every length in whole
    // pixels there.
    const bool onGrid = inPixels || (options.dwFlags & BAR_PICTURE_EXACT) == 0;
    if (onGrid && std::lround(inPixels ? exact : millimetres * dpi / 25.4) < 1)
        return roundsAway + "pixels at " + std::to_string(dpi) + " dpi; give at least " +
               LeastMillimetres(25.4 / dpi) + " (half a pixel)";
    if (!inPixels && std::lround(exact) < 1)
        return roundsAway +
               (unit == FieldUnit::kMicrometres ? "micrometres" : "hundredths of a millimetre") +
               ((options.dwFlags & BAR_PICTURE_EXACT) != 0
                    ? ", the unit SVG, EPS and PDF take it in"
                    : ", the unit the options hold it in") +
               "; give at least " + LeastMillimetres(1.0 / perMillimetre);
    units = static_cast<int32_t>(std::lround(exact));
    return {};
}

}  // namespace qmwords
