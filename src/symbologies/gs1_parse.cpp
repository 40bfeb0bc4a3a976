// GS1 element strings read into their fields, each field checked against
// its identifier's components and linters, and encoded as the EAN 128
// row's text and the printed line.
#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <utility>

#include "engine/echo.h"
#include "symbologies/gs1.h"
#include "symbologies/gs1_linters.h"
#include "symbologies/gs1_table.h"

namespace qmgs1 {
namespace {

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// GS1's 82 characters: the invariant ISO 646 set without the blank, '#',
// '$', '@', the brackets and braces, '\', '^', '`', '|' and '~'.
constexpr bool InCset82(char c) {
    if (IsDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    return std::string_view("!\"%&'()*+,-./:;<=>?_").find(c) != std::string_view::npos;
}
constexpr bool InCset39(char c) {
    return IsDigit(c) || (c >= 'A' && c <= 'Z') || c == '#' || c == '-' || c == '/';
}
constexpr bool InCset64(char c) {
    return IsDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || c == '_';
}
static_assert([] {
    int count = 0;
    for (int c = 1; c < 128; ++c) count += InCset82(static_cast<char>(c)) ? 1 : 0;
    return count == 82;
}());

// The lengths an entry's data may have: a run for its mandatory
// components, and one more for each optional one present, which only
// follow the mandatory ones.
struct Lengths {
    std::array<std::pair<size_t, size_t>, 6> runs;
    size_t count = 0;

    bool Has(size_t n) const {
        for (size_t k = 0; k < count; ++k)
            if (n >= runs[k].first && n <= runs[k].second) return true;
        return false;
    }
};

Lengths LengthsOf(const Entry &entry) {
    Lengths out;
    size_t least = 0, most = 0;
    for (const Component &c : ComponentsOf(entry)) {
        if (c.optional) out.runs[out.count++] = {least, most};
        least += c.least;
        most += c.most;
    }
    out.runs[out.count++] = {least, most};
    return out;
}

std::string Count(size_t n, bool numeric) {
    return Cat({std::to_string(n), numeric ? " digit" : " character", n == 1 ? "" : "s"});
}

// "3 digits", "at most 20 characters", "at least 3 characters", or, for a
// length between the least and the most that no components make, the
// lengths one by one: "8, 10 or 12 digits".
std::string LengthRule(const Lengths &lengths, size_t has, bool numeric) {
    const size_t least = lengths.runs[0].first, most = lengths.runs[lengths.count - 1].second;
    if (least == most) return Count(least, numeric);
    if (has < least) return Cat({"at least ", Count(least, numeric)});
    if (has > most) return Cat({"at most ", Count(most, numeric)});
    std::string out;
    for (size_t k = 0; k < lengths.count; ++k) {
        if (k > 0) out += k + 1 == lengths.count ? " or " : ", ";
        const auto [from, to] = lengths.runs[k];
        out += from == to ? std::to_string(from)
                          : Cat({std::to_string(from), " to ", std::to_string(to)});
    }
    return Cat({out, numeric ? " digits" : " characters"});
}

}  // namespace

std::string FieldRefusal(std::string_view ai, std::string_view data) {
    const Entry &entry = *FindEntry(ai);
    bool numeric = true;
    for (const Component &c : ComponentsOf(entry)) numeric = numeric && c.cset == Cset::kNumeric;
    const Lengths lengths = LengthsOf(entry);
    if (!lengths.Has(data.size()))
        return Cat({LengthRule(lengths, data.size(), numeric), ", this has ",
                    std::to_string(data.size())});

    size_t at = 0;
    for (const Component &c : ComponentsOf(entry)) {
        if (at == data.size()) break;
        // A component of variable length takes what is left; the lengths'
        // check above has made sure a fixed one finds its own.
        const size_t length = c.least == c.most ? c.most : data.size() - at;
        const std::string_view part = data.substr(at, length);
        for (size_t i = 0; i < part.size(); ++i) {
            const char ch = part[i];
            const std::string place = Cat({" at ", std::to_string(at + i + 1)});
            if (c.cset == Cset::kNumeric && !IsDigit(ch))
                return Cat({BarQuotedByte(ch), place, " is not a digit"});
            if (c.cset == Cset::kCset82 && !InCset82(ch))
                return Cat({BarQuotedByte(ch), place, " is not one of GS1's 82 characters"});
            if (c.cset == Cset::kCset39 && !InCset39(ch))
                return Cat({BarQuotedByte(ch), place, " is not one of GS1's 39 characters"});
            if (c.cset == Cset::kCset64 && !InCset64(ch)) {
                // '=' pads the end of base64: one or two, to a whole group.
                const size_t pads = part.size() - i;
                const bool padding =
                    pads <= 2 && part.substr(i).find_first_not_of('=') == std::string_view::npos;
                if (!padding || part.size() % 3 != 0)
                    return BarQuotedByte(ch) + place +
                           (ch == '=' ? " is padding out of place (base64)"
                                      : " is not one of GS1's 64 characters");
                break;
            }
        }
        for (const Linter linter : c.linters)
            if (std::string why = Lint(linter, part, at); !why.empty()) return why;
        at += length;
    }
    return {};
}

std::string Parse(std::string_view text, std::vector<Field> &fields) {
    fields.clear();
    if (text.empty()) return "GS1: the element string is empty";
    const char open = text[0];
    if (open != '(' && open != '[')
        return "GS1: an element string starts with an application identifier in brackets, "
               "such as (01)";
    const char close = open == '(' ? ')' : ']';
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find(close, at + 1);
        if (end == std::string_view::npos) {
            fields.clear();
            return std::string("GS1: the application identifier after ") + BarQuotedByte(open) +
                   " has no " + BarQuotedByte(close);
        }
        const std::string_view ai = text.substr(at + 1, end - at - 1);
        const bool digits = !ai.empty() && std::all_of(ai.begin(), ai.end(), IsDigit);
        if (!digits || FindEntry(ai) == nullptr) {
            fields.clear();
            return Cat({"GS1: unknown application identifier (", BarEchoed(ai), ")"});
        }
        // The data runs to the next identifier; in the [..] form its
        // parentheses are data like any other character.
        const size_t next = std::min(text.find(open, end + 1), text.size());
        const std::string_view data = text.substr(end + 1, next - end - 1);
        if (std::string why = FieldRefusal(ai, data); !why.empty()) {
            fields.clear();
            return Cat({"GS1 (", ai, "): ", why});
        }
        fields.push_back({std::string(ai), std::string(data)});
        at = next;
    }
    return {};
}

Encoded Encode(const char *elementString) { return Encode(elementString, kMostCharacters); }

Encoded Encode(const char *elementString, int mostCharacters) {
    return Encode(elementString, mostCharacters, false);
}

Encoded Encode(const char *elementString, int mostCharacters, bool strict) {
    Encoded out;
    std::vector<Field> fields;
    if (out.why = Parse(elementString, fields); !out.why.empty()) return out;
    if (out.why = Exclusion(fields); !out.why.empty()) return out;
    if (std::string missing = MissingRequisite(fields); !missing.empty()) {
        if (strict) {
            out.why = std::move(missing);
            return out;
        }
        out.warning = std::move(missing);
    }
    bool separatorDue = false;
    int characters = 0;
    for (const Field &field : fields) {
        if (separatorDue) {
            out.data += kFnc1;
            ++characters;
        }
        out.data.append(field.ai).append(field.data);
        characters += static_cast<int>(field.ai.size() + field.data.size());
        if (!out.human.empty()) out.human += ' ';
        out.human.append("(").append(field.ai).append(") ").append(field.data);
        // No separator after a field whose length its identifier gives.
        separatorDue = !FindEntry(field.ai)->predefined;
    }
    if (mostCharacters > 0 && characters > mostCharacters) {
        out = {};
        out.why = "GS1: at most " + std::to_string(mostCharacters) +
                  " characters in one symbol, separators included, this has " +
                  std::to_string(characters);
    }
    return out;
}

bool OpensWithIdentifier(const char *text) {
    if (text == nullptr || (text[0] != '(' && text[0] != '[')) return false;
    const std::string_view rest(text + 1);
    const size_t close = rest.find(text[0] == '(' ? ')' : ']');
    if (close == std::string_view::npos) return false;
    const std::string_view ai = rest.substr(0, close);
    if (ai.empty() || !std::all_of(ai.begin(), ai.end(), IsDigit)) return false;
    if (FindEntry(ai) != nullptr) return true;
    // An identifier GS1 may have defined since, or mistyped: the shape of
    // one, with data after it, as GS1 data never opens with a blank.
    const bool shaped = ai.size() >= 2 && ai.size() <= 4;
    return shaped && close + 1 < rest.size() && InCset82(rest[close + 1]);
}

}  // namespace qmgs1
