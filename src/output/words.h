// What the option words of BarPictureSet share: their numbers, parsed and
// written without the C locale, and the reason sentence handed back.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qmwords {

// A decimal number as a user writes it ("0.33", ".5", "2.", "2.5e-1", "-1"):
// no blanks and no plus; nothing else around it. Null when it is none; an
// amount beyond a double is infinite.
std::optional<double> Decimal(std::string_view text);

// The value with `decimals` places, rounded, in the C locale's form.
std::string Fixed(double value, int decimals);

// The value with at most `decimals` places, trailing zeros left out.
std::string Short(double value, int decimals);

// The text in double quotes, as a sentence names a value.
std::string Quoted(std::string_view text);

// The text lower-cased, ASCII only.
std::string Lower(std::string_view text);

// The sentence into the caller's buffer: zero-terminated when it has room
// for a byte, cut short when too small. Returns the whole length.
int GiveReason(const std::string &reason, char *buffer, int size);

}  // namespace qmwords
