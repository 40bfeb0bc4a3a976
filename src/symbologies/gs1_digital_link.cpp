// GS1 Digital Link URIs (GS1 Digital Link Standard: URI Syntax, 1.x): an
// element string's primary key and its qualifiers as the path, its other
// identifiers as query parameters, and back, each checked by the same rules
// as an element string.
#include "symbologies/gs1_digital_link.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <vector>

#include "engine/echo.h"
#include "symbologies/gs1.h"
#include "symbologies/gs1_linters.h"
#include "symbologies/gs1_table.h"

namespace qmgs1 {
namespace {

constexpr std::string_view kDefaultDomain = "https://id.gs1.org";

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool AllDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), IsDigit);
}

// The next item of a list apart by any of seps, taken off its front.
std::string_view Next(std::string_view &list, std::string_view seps) {
    const size_t end = std::min(list.find_first_of(seps), list.size());
    const std::string_view item = list.substr(0, end);
    list.remove_prefix(std::min(end + 1, list.size()));
    return item;
}

// RFC 3986's unreserved characters stand as they are; every other byte is
// percent-encoded.
std::string PercentEncoded(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const bool unreserved = IsDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += c;
            continue;
        }
        const auto byte = static_cast<unsigned char>(c);
        out.append(1, '%').append(1, kHex[byte >> 4]).append(1, kHex[byte & 15]);
    }
    return out;
}

int HexValue(char c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The text with each %XX decoded; false when a '%' lacks its two digits.
bool PercentDecoded(std::string_view text, std::string &out) {
    out.clear();
    for (size_t k = 0; k < text.size(); ++k) {
        if (text[k] != '%') {
            out += text[k];
            continue;
        }
        if (k + 2 >= text.size() || HexValue(text[k + 1]) < 0 || HexValue(text[k + 2]) < 0)
            return false;
        out += static_cast<char>(HexValue(text[k + 1]) * 16 + HexValue(text[k + 2]));
        k += 2;
    }
    return true;
}

// A key's qualifier sequences are its dlpkey: "22,10,21|235".
bool IsQualifierOf(const Entry &key, std::string_view ai) {
    for (std::string_view list = key.dlpkey; !list.empty();)
        if (Next(list, ",|") == ai) return true;
    return false;
}

// The qualifiers given, in order, as a later identifier each of one
// sequence; every qualifier given is one of the sequence when sorted is
// false.
bool FitsSequence(std::string_view sequence, const std::vector<std::string_view> &given,
                  bool sorted) {
    std::string_view rest = sequence;
    for (const std::string_view ai : given) {
        std::string_view from = sorted ? rest : sequence;
        bool found = false;
        while (!from.empty() && !found) found = Next(from, ",") == ai;
        if (!found) return false;
        if (sorted) rest = from;
    }
    return true;
}

// The sequence that holds the qualifiers given, in its order if sorted, or
// empty; a key without qualifiers holds none.
std::string_view SequenceOf(const Entry &key, const std::vector<std::string_view> &given,
                            bool sorted) {
    for (std::string_view list = key.dlpkey; !list.empty();) {
        const std::string_view sequence = Next(list, "|");
        if (FitsSequence(sequence, given, sorted)) return sequence;
    }
    return {};
}

// "(22), (10), (21) or (235)": every qualifier a key takes, for a sentence.
std::string QualifierList(const Entry &key) {
    std::string out;
    std::vector<std::string_view> seen;
    for (std::string_view list = key.dlpkey; !list.empty();) {
        const std::string_view ai = Next(list, ",|");
        if (std::find(seen.begin(), seen.end(), ai) != seen.end()) continue;
        seen.push_back(ai);
    }
    for (size_t k = 0; k < seen.size(); ++k) {
        if (k > 0) out += k + 1 == seen.size() ? " or " : ", ";
        out.append("(").append(seen[k]).append(")");
    }
    return out;
}

// The element string of fields: in parentheses unless a field's data holds
// one, then in square brackets, which GS1 data never holds.
std::string ElementString(const std::vector<Field> &fields) {
    bool parentheses = false;
    for (const Field &field : fields)
        parentheses = parentheses || field.data.find_first_of("()") != std::string::npos;
    std::string out;
    for (const Field &field : fields)
        out.append(parentheses ? "[" : "(")
            .append(field.ai)
            .append(parentheses ? "]" : ")")
            .append(field.data);
    return out;
}

// Each field by its identifier's rules, then the exclusions, as Encode
// says them; an identifier twice has no one place in a link.
std::string FieldsRefusal(const std::vector<Field> &fields) {
    for (size_t k = 0; k < fields.size(); ++k) {
        const Field &field = fields[k];
        if (std::string why = FieldRefusal(field.ai, field.data); !why.empty())
            return Cat({"GS1 (", field.ai, "): ", why});
        for (size_t j = 0; j < k; ++j)
            if (fields[j].ai == field.ai)
                return Cat({"GS1 Digital Link (", field.ai,
                            "): stands twice, and a link holds each identifier once"});
    }
    return Exclusion(fields);
}

std::string Refusal(std::string_view ai, const char *rule) {
    return Cat({"GS1 Digital Link (", BarEchoed(ai), "): ", rule});
}

}  // namespace

std::string ToDigitalLink(std::string_view elements, std::string_view domain, std::string &uri) {
    uri.clear();
    std::vector<Field> fields;
    if (std::string why = Parse(elements, fields); !why.empty()) return why;
    if (std::string why = FieldsRefusal(fields); !why.empty()) return why;
    if (domain.empty()) domain = kDefaultDomain;
    if (domain.rfind("https://", 0) != 0 && domain.rfind("http://", 0) != 0)
        return "GS1 Digital Link: the domain starts with https:// or http://, not " +
               BarEchoed(domain.substr(0, 16));
    while (!domain.empty() && domain.back() == '/') domain.remove_suffix(1);
    if (domain.find_first_of("?#") != std::string_view::npos)
        return "GS1 Digital Link: the domain and its path hold no '?' or '#'";

    // The first identifier that is a primary key is the link's key; the
    // qualifiers present go after it in the order of the sequence that
    // holds them all.
    const Field *key = nullptr;
    for (const Field &field : fields)
        if (key == nullptr && FindEntry(field.ai)->dlpkey != nullptr) key = &field;
    if (key == nullptr)
        return "GS1 Digital Link: the element string holds no primary key, such as (01), (00) "
               "or (414)";
    const Entry &entry = *FindEntry(key->ai);
    std::vector<std::string_view> present;
    for (const Field &field : fields)
        if (&field != key && IsQualifierOf(entry, field.ai)) present.push_back(field.ai);
    std::string_view sequence = SequenceOf(entry, present, false);
    if (!present.empty() && sequence.empty())
        return Cat({Refusal(key->ai, "its qualifiers "), QualifierList(entry),
                    " do not all go together here"});
    std::string path = Cat({"/", key->ai, "/", PercentEncoded(key->data)}), query;
    while (!present.empty() && !sequence.empty()) {
        const std::string_view ai = Next(sequence, ",");
        for (const Field &field : fields)
            if (field.ai == ai)
                path.append("/").append(ai).append("/").append(PercentEncoded(field.data));
    }
    for (const Field &field : fields) {
        if (&field == key || IsQualifierOf(entry, field.ai)) continue;
        if (!FindEntry(field.ai)->dataAttribute)
            return Cat({Refusal(field.ai, "is neither a qualifier of the key ("), key->ai,
                        ") nor a data attribute a link may carry"});
        query.append(query.empty() ? "?" : "&")
            .append(field.ai)
            .append("=")
            .append(PercentEncoded(field.data));
    }
    uri = std::string(domain) + path + query;
    return {};
}

std::string FromDigitalLink(std::string_view uri, std::string &elements) {
    elements.clear();
    size_t rest = 0;
    if (uri.rfind("https://", 0) == 0)
        rest = 8;
    else if (uri.rfind("http://", 0) == 0)
        rest = 7;
    else
        return "GS1 Digital Link: a link starts with https:// or http://";
    uri = uri.substr(0, std::min(uri.find('#'), uri.size()));
    const size_t queryAt = std::min(uri.find('?', rest), uri.size());
    const size_t pathAt = std::min(uri.find('/', rest), queryAt);
    if (pathAt == rest) return "GS1 Digital Link: the link names no host";
    std::vector<std::string_view> segments;
    for (std::string_view path = uri.substr(pathAt, queryAt - pathAt); !path.empty();) {
        path.remove_prefix(1);
        const size_t slash = std::min(path.find('/'), path.size());
        segments.push_back(path.substr(0, slash));
        path.remove_prefix(slash);
    }

    // The key: the first segment that names a primary key, the rest of the
    // path its qualifiers, identifier and value by turns.
    size_t keyAt = 0;
    while (keyAt + 1 < segments.size() &&
           !((segments.size() - keyAt) % 2 == 0 && AllDigits(segments[keyAt]) &&
             FindEntry(segments[keyAt]) != nullptr &&
             FindEntry(segments[keyAt])->dlpkey != nullptr))
        ++keyAt;
    if (keyAt + 1 >= segments.size())
        return "GS1 Digital Link: the path holds no primary key and its value, such as "
               "/01/09506000134352";
    const std::string_view keyAi = segments[keyAt];
    const Entry &key = *FindEntry(keyAi);
    std::vector<Field> fields;
    std::vector<std::string_view> qualifiers;
    for (size_t k = keyAt; k < segments.size(); k += 2) {
        const std::string_view ai = segments[k];
        if (k > keyAt) {
            if (!AllDigits(ai) || !IsQualifierOf(key, ai))
                return Cat({Refusal(keyAi, "/"), BarEchoed(ai), "/ is not one of its qualifiers ",
                            QualifierList(key)});
            qualifiers.push_back(ai);
            if (SequenceOf(key, qualifiers, true).empty())
                return Cat({Refusal(keyAi, "its qualifiers go in the order "), QualifierList(key),
                            ", not (", ai, ") after (", qualifiers[qualifiers.size() - 2], ")"});
        }
        std::string value;
        if (!PercentDecoded(segments[k + 1], value))
            return Cat({"GS1 Digital Link: the value after /", BarEchoed(ai),
                        "/ has a '%' without two hexadecimal digits"});
        if (value.empty())
            return Cat({"GS1 Digital Link: the value after /", BarEchoed(ai), "/ is empty"});
        // A GTIN-8, -12 or -13 stands for the GTIN-14 of leading zeros.
        if (k == keyAt && ai == "01" && AllDigits(value) &&
            (value.size() == 8 || value.size() == 12 || value.size() == 13))
            value.insert(0, 14 - value.size(), '0');
        fields.push_back({std::string(ai), std::move(value)});
    }

    // Query parameters of digits are data attributes; others (linkType and
    // the like) are the resolver's.
    for (std::string_view query = queryAt < uri.size() ? uri.substr(queryAt + 1) : "";
         !query.empty();) {
        std::string_view pair = Next(query, "&");
        const std::string_view name = Next(pair, "=");
        if (!AllDigits(name)) continue;
        const Entry *entry = FindEntry(name);
        if (entry == nullptr)
            return Cat({"GS1: unknown application identifier (", BarEchoed(name), ")"});
        if (!entry->dataAttribute || entry == &key || IsQualifierOf(key, name))
            return Refusal(name, "may not stand in the query as a data attribute");
        std::string value;
        if (!PercentDecoded(pair, value))
            return Cat({"GS1 Digital Link: the value of ", BarEchoed(name),
                        "= has a '%' without two hexadecimal digits"});
        fields.push_back({std::string(name), std::move(value)});
    }
    if (std::string why = FieldsRefusal(fields); !why.empty()) return why;
    elements = ElementString(fields);
    return {};
}

}  // namespace qmgs1
