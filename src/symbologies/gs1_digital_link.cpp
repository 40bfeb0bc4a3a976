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
#include "symbologies/gs1_table.h"

namespace qmgs1 {
namespace {

constexpr std::string_view kDefaultDomain = "https://id.gs1.org";

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool AllDigits(std::string_view text) {
    return !text.empty() && std::all_of(std::begin(text), std::end(text), IsDigit);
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

// The qualifier sequences of a primary key, each its identifiers in order.
std::vector<std::vector<std::string_view>> Sequences(const Entry &key) {
    std::vector<std::vector<std::string_view>> out;
    std::string_view list = key.dlpkey;
    while (!list.empty()) {
        const size_t bar = std::min(list.find('|'), list.size());
        std::string_view sequence = list.substr(0, bar);
        std::vector<std::string_view> ais;
        while (!sequence.empty()) {
            const size_t comma = std::min(sequence.find(','), sequence.size());
            ais.push_back(sequence.substr(0, comma));
            sequence.remove_prefix(std::min(comma + 1, sequence.size()));
        }
        out.push_back(std::move(ais));
        list.remove_prefix(std::min(bar + 1, list.size()));
    }
    return out;
}

bool IsQualifierOf(const Entry &key, std::string_view ai) {
    for (const auto &sequence : Sequences(key))
        if (std::find(std::begin(sequence), std::end(sequence), ai) != sequence.end()) return true;
    return false;
}

// "(22), (10), (21) or (235)": every qualifier a key takes, for a sentence.
std::string QualifierList(const Entry &key) {
    std::vector<std::string_view> all;
    for (const auto &sequence : Sequences(key))
        for (const std::string_view ai : sequence)
            if (std::find(std::begin(all), std::end(all), ai) == all.end()) all.push_back(ai);
    std::string out;
    for (size_t k = 0; k < all.size(); ++k) {
        if (k > 0) out += k + 1 == all.size() ? " or " : ", ";
        out.append("(").append(all[k]).append(")");
    }
    return out;
}

// Whether the qualifiers, in the order given, follow one of the key's
// sequences: each a later identifier of the same sequence.
bool InOrder(const Entry &key, const std::vector<std::string_view> &given) {
    for (const auto &sequence : Sequences(key)) {
        size_t next = 0;
        bool fits = true;
        for (const std::string_view ai : given) {
            const auto at =
                std::find(sequence.begin() + static_cast<long>(next), sequence.end(), ai);
            if (at == sequence.end()) {
                fits = false;
                break;
            }
            next = static_cast<size_t>(at - sequence.begin()) + 1;
        }
        if (fits) return true;
    }
    return false;
}

// The element string of fields: in parentheses unless a field's data holds
// one, then in square brackets, which GS1 data never holds.
std::string ElementString(const std::vector<Field> &fields) {
    bool parentheses = false;
    for (const Field &field : fields)
        parentheses = parentheses || field.data.find_first_of("()") != std::string::npos;
    const char open = parentheses ? '[' : '(', close = parentheses ? ']' : ')';
    std::string out;
    for (const Field &field : fields)
        out.append(1, open).append(field.ai).append(1, close).append(field.data);
    return out;
}

// Each field by its identifier's rules, then the exclusions, as Encode
// says them; an identifier twice has no one place in a link.
std::string FieldsRefusal(const std::vector<Field> &fields) {
    for (size_t k = 0; k < fields.size(); ++k) {
        const Field &field = fields[k];
        if (std::string why = FieldRefusal(field.ai, field.data); !why.empty())
            return "GS1 (" + field.ai + "): " + why;
        for (size_t j = 0; j < k; ++j)
            if (fields[j].ai == field.ai)
                return "GS1 Digital Link (" + field.ai +
                       "): stands twice, and a link holds each identifier once";
    }
    return Exclusion(fields);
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

    // The first identifier that is a primary key is the link's key.
    const auto keyAt = std::find_if(std::begin(fields), std::end(fields), [](const Field &field) {
        return FindEntry(field.ai)->dlpkey != nullptr;
    });
    if (keyAt == fields.end())
        return "GS1 Digital Link: the element string holds no primary key, such as (01), (00) "
               "or (414)";
    const Entry &key = *FindEntry(keyAt->ai);
    std::string path = "/" + keyAt->ai + "/" + PercentEncoded(keyAt->data);
    // The qualifiers present, in the order of the sequence that holds them
    // all.
    std::vector<std::string_view> present, sequenceOrder;
    for (const Field &field : fields)
        if (&field != &*keyAt && IsQualifierOf(key, field.ai)) present.push_back(field.ai);
    for (const auto &sequence : Sequences(key)) {
        if (!std::all_of(std::begin(present), std::end(present), [&](std::string_view ai) {
                return std::find(std::begin(sequence), std::end(sequence), ai) != sequence.end();
            }))
            continue;
        for (const std::string_view ai : sequence)
            if (std::find(std::begin(present), std::end(present), ai) != present.end())
                sequenceOrder.push_back(ai);
        break;
    }
    if (sequenceOrder.size() != present.size())
        return "GS1 Digital Link (" + keyAt->ai + "): its qualifiers " + QualifierList(key) +
               " do not all go together here";
    for (const std::string_view ai : sequenceOrder) {
        const auto field = std::find_if(std::begin(fields), std::end(fields),
                                        [&](const Field &f) { return f.ai == ai; });
        path.append("/").append(ai).append("/").append(PercentEncoded(field->data));
    }
    std::string query;
    for (const Field &field : fields) {
        if (&field == &*keyAt || std::find(std::begin(sequenceOrder), std::end(sequenceOrder),
                                           field.ai) != sequenceOrder.end())
            continue;
        if (!FindEntry(field.ai)->dataAttribute)
            return "GS1 Digital Link (" + field.ai + "): is neither a qualifier of the key (" +
                   keyAt->ai + ") nor a data attribute a link may carry";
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
    std::vector<Field> fields;
    size_t keyAt = segments.size();
    for (size_t k = 0; k + 1 < segments.size(); ++k) {
        const Entry *entry = AllDigits(segments[k]) ? FindEntry(segments[k]) : nullptr;
        if (entry != nullptr && entry->dlpkey != nullptr && (segments.size() - k) % 2 == 0) {
            keyAt = k;
            break;
        }
    }
    if (keyAt == segments.size())
        return "GS1 Digital Link: the path holds no primary key and its value, such as "
               "/01/09506000134352";
    const Entry &key = *FindEntry(segments[keyAt]);
    std::vector<std::string_view> qualifiers;
    for (size_t k = keyAt; k < segments.size(); k += 2) {
        const std::string_view ai = segments[k];
        std::string value;
        if (!PercentDecoded(segments[k + 1], value))
            return "GS1 Digital Link: the value after /" + BarEchoed(ai) +
                   "/ has a '%' without two hexadecimal digits";
        if (value.empty())
            return "GS1 Digital Link: the value after /" + BarEchoed(ai) + "/ is empty";
        if (k > keyAt) {
            if (!AllDigits(ai) || !IsQualifierOf(key, ai))
                return "GS1 Digital Link (" + std::string(segments[keyAt]) + "): /" +
                       BarEchoed(ai) + "/ is not one of its qualifiers " + QualifierList(key);
            qualifiers.push_back(ai);
            if (!InOrder(key, qualifiers))
                return "GS1 Digital Link (" + std::string(segments[keyAt]) +
                       "): its qualifiers go in the order " + QualifierList(key) + ", not (" +
                       std::string(ai) + ") after (" +
                       std::string(qualifiers[qualifiers.size() - 2]) + ")";
        }
        // A GTIN-8, -12 or -13 stands for the GTIN-14 of leading zeros.
        if (k == keyAt && ai == "01" && AllDigits(value) &&
            (value.size() == 8 || value.size() == 12 || value.size() == 13))
            value.insert(0, 14 - value.size(), '0');
        fields.push_back({std::string(ai), std::move(value)});
    }
    if (key.dlpkey[0] == '\0' && segments.size() - keyAt > 2)
        return "GS1 Digital Link (" + std::string(segments[keyAt]) + "): takes no qualifiers";

    // Query parameters of digits are data attributes; others (linkType and
    // the like) are the resolver's.
    for (std::string_view query = queryAt < uri.size() ? uri.substr(queryAt + 1) : "";
         !query.empty();) {
        const size_t amp = std::min(query.find('&'), query.size());
        const std::string_view pair = query.substr(0, amp);
        query.remove_prefix(std::min(amp + 1, query.size()));
        const size_t eq = std::min(pair.find('='), pair.size());
        const std::string_view name = pair.substr(0, eq);
        if (!AllDigits(name)) continue;
        const Entry *entry = FindEntry(name);
        if (entry == nullptr)
            return "GS1: unknown application identifier (" + BarEchoed(name) + ")";
        if (!entry->dataAttribute || entry == &key || IsQualifierOf(key, name))
            return "GS1 Digital Link (" + std::string(name) +
                   "): may not stand in the query as a data attribute";
        std::string value;
        if (!PercentDecoded(pair.substr(std::min(eq + 1, pair.size())), value))
            return "GS1 Digital Link: the value of " + BarEchoed(name) +
                   "= has a '%' without two hexadecimal digits";
        fields.push_back({std::string(name), std::move(value)});
    }
    if (std::string why = FieldsRefusal(fields); !why.empty()) return why;
    elements = ElementString(fields);
    return {};
}

}  // namespace qmgs1
