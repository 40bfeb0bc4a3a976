// GS1's pair rules over the fields of one item: the identifiers that may
// not stand together, those an identifier requires beside it, and a
// label's several element strings checked as one item.
#include <string_view>

#include "symbologies/gs1.h"
#include "symbologies/gs1_linters.h"
#include "symbologies/gs1_table.h"

namespace qmgs1 {
namespace {

// An identifier or a pattern, 'n' standing for any digit ("31nn").
bool Matches(std::string_view pattern, std::string_view ai) {
    if (pattern.size() != ai.size()) return false;
    for (size_t k = 0; k < ai.size(); ++k)
        if (pattern[k] != 'n' && pattern[k] != ai[k]) return false;
    return true;
}

bool Present(std::span<const Field> fields, std::string_view pattern) {
    for (const Field &field : fields)
        if (Matches(pattern, field.ai)) return true;
    return false;
}

// Calls take(item) for each item of list apart by sep; stops when it
// returns true, and says so.
template <typename Take>
bool AnyOf(std::string_view list, char sep, Take take) {
    while (!list.empty()) {
        const size_t end = std::min(list.find(sep), list.size());
        if (take(list.substr(0, end))) return true;
        list.remove_prefix(std::min(end + 1, list.size()));
    }
    return false;
}

// "(01), (02) or (8006)", with "(01) with (21)" for an alternative of
// several identifiers.
std::string Alternatives(std::string_view group) {
    std::string out;
    size_t count = 0, total = 0;
    AnyOf(group, ',', [&](std::string_view) { return ++total, false; });
    AnyOf(group, ',', [&](std::string_view alternative) {
        ++count;
        if (count > 1) out += count == total ? " or " : ", ";
        bool first = true;
        AnyOf(alternative, '+', [&](std::string_view ai) {
            out.append(first ? "(" : " with (").append(ai).append(")");
            first = false;
            return false;
        });
        return false;
    });
    return out;
}

}  // namespace

std::string Exclusion(std::span<const Field> fields) {
    for (const Field &field : fields) {
        const Entry &entry = *FindEntry(field.ai);
        std::string why;
        AnyOf(entry.exclusions, ',', [&](std::string_view pattern) {
            for (const Field &other : fields) {
                // An identifier does not exclude itself, even by a pattern.
                if (other.ai == field.ai || !Matches(pattern, other.ai)) continue;
                why = Cat({"GS1 (", field.ai, "): may not be used with (", other.ai, ")"});
                return true;
            }
            return false;
        });
        if (!why.empty()) return why;
    }
    return {};
}

std::string MissingRequisite(std::span<const Field> fields) {
    for (const Field &field : fields) {
        const Entry &entry = *FindEntry(field.ai);
        std::string why;
        AnyOf(entry.requisites, ' ', [&](std::string_view group) {
            const bool met = AnyOf(group, ',', [&](std::string_view alternative) {
                return !AnyOf(alternative, '+',
                              [&](std::string_view ai) { return !Present(fields, ai); });
            });
            if (met) return false;
            why = Cat(
                {"GS1 (", field.ai, "): needs ", Alternatives(group), " beside it on the item"});
            return true;
        });
        if (!why.empty()) return why;
    }
    return {};
}

LabelCheck CheckLabel(std::span<const std::string_view> elementStrings, bool strict) {
    LabelCheck out;
    std::vector<Field> all, fields;
    if (elementStrings.empty()) {
        out.why = "GS1: no element string";
        return out;
    }
    for (const std::string_view text : elementStrings) {
        if (out.why = Parse(text, fields); !out.why.empty()) return out;
        all.insert(all.end(), fields.begin(), fields.end());
    }
    if (out.why = Exclusion(all); !out.why.empty()) return out;
    std::string missing = MissingRequisite(all);
    (strict ? out.why : out.warning) = std::move(missing);
    return out;
}

}  // namespace qmgs1
