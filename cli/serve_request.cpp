// The service's requests turned into the program's command-line words, and
// the program's drawing of them: the service keeps no option rules of its own.
#include "serve_request.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cstdint>
#include <new>

#include "exit_codes.h"

namespace qm {

namespace {

std::string Lower(std::string s) {
    for (char &c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The fields read so far.
struct Fields {
    Words words;
    std::string text;
    bool textGiven = false;

    void Refuse(const std::string &why) {
        if (words.refused.empty()) words.refused = why;
    }

    // One field by name: the text, the format, or one of the program's
    // picture options by its long name. A switch's value is true or false.
    void Add(const std::string &name, const std::string &value, bool isSwitch = false,
             bool switchOn = false) {
        if (value.find('\0') != std::string::npos) return Refuse(name + " holds a NUL character");
        if (name == "text") {
            if (isSwitch) return Refuse("text takes a string or a number");
            if (textGiven) return Refuse("give one text");
            text = value;
            textGiven = true;
            return;
        }
        // "text" is the data, so the program's --text is the text's position.
        const std::string option = name == "symbology"       ? "type"
                                   : name == "text-position" ? "text"
                                                             : name;
        const OptionKind kind = KindOf(option);
        if (!kind.known) return Refuse("unknown field \"" + name + "\"");
        if (!kind.picture) return Refuse("\"" + name + "\" is not a field of the service");
        if (option == "format") words.format = Lower(value);
        if (kind.value) {
            if (isSwitch) return Refuse(name + " takes a value, not true or false");
            words.args.push_back("--" + option);
            words.args.push_back(value);
            return;
        }
        if (!isSwitch) {
            const std::string v = Lower(value);
            if (v.empty() || v == "1" || v == "true" || v == "yes" || v == "on")
                switchOn = true;
            else if (v == "0" || v == "false" || v == "no" || v == "off")
                switchOn = false;
            else
                return Refuse(name + " takes true or false, not \"" + value + "\"");
        }
        if (switchOn) words.args.push_back("--" + option);
    }

    Words Finish() {
        if (words.format.empty()) {
            words.format = "png";
            words.args.insert(words.args.begin(), {"--format", "png"});
        }
        if (textGiven) {
            words.args.push_back("--");
            words.args.push_back(text);
        }
        return words;
    }
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// A form-encoded component: "+" a blank, "%HH" a byte.
bool Decode(std::string_view in, std::string &out) {
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] == '+') {
            out += ' ';
        } else if (in[i] == '%') {
            if (i + 2 >= in.size()) return false;
            const int high = HexDigit(in[i + 1]), low = HexDigit(in[i + 2]);
            if (high < 0 || low < 0) return false;
            out += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            out += in[i];
        }
    }
    return true;
}

// 64-bit FNV-1a over the bytes, from a basis.
uint64_t Fnv(std::string_view bytes, uint64_t hash) {
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

}  // namespace

Words WordsOfQuery(std::string_view query) {
    Fields fields;
    while (!query.empty()) {
        const size_t amp = std::min(query.find('&'), query.size());
        const std::string_view pair = query.substr(0, amp);
        query.remove_prefix(std::min(amp + 1, query.size()));
        if (pair.empty()) continue;
        const size_t equals = std::min(pair.find('='), pair.size());
        std::string name, value;
        if (!Decode(pair.substr(0, equals), name) ||
            !Decode(pair.substr(std::min(equals + 1, pair.size())), value)) {
            fields.Refuse("the query's percent-encoding is malformed");
            break;
        }
        fields.Add(name, value);
    }
    return fields.Finish();
}

Words WordsOfJson(std::string_view body) {
    Fields fields;
    const auto json = nlohmann::ordered_json::parse(body, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        fields.Refuse("the body is not a JSON object");
        return fields.Finish();
    }
    for (const auto &[name, value] : json.items()) {
        if (value.is_string())
            fields.Add(name, value.get<std::string>());
        else if (value.is_boolean())
            fields.Add(name, "", true, value.get<bool>());
        else if (value.is_number())
            fields.Add(name, value.dump());
        else
            fields.Refuse(name + " takes a string, a number or true or false");
    }
    return fields.Finish();
}

std::string EntityTag(const Words &words) {
    uint64_t a = 0xcbf29ce484222325ull, b = 0x84222325cbf29ce4ull;
    const auto add = [&](std::string_view part) {
        a = Fnv(part, a);
        b = Fnv(part, b ^ part.size());
        a = Fnv(std::string_view("\0", 1), a);
    };
    add(BarVersion());
    for (const std::string &arg : words.args) add(arg);
    char tag[40];
    std::snprintf(tag, sizeof tag, "\"%016llx%016llx\"", static_cast<unsigned long long>(a),
                  static_cast<unsigned long long>(b));
    return tag;
}

bool NoneMatch(std::string_view header, const std::string &tag) {
    while (!header.empty()) {
        const size_t comma = std::min(header.find(','), header.size());
        std::string_view item = header.substr(0, comma);
        header.remove_prefix(std::min(comma + 1, header.size()));
        while (!item.empty() && (item.front() == ' ' || item.front() == '\t'))
            item.remove_prefix(1);
        while (!item.empty() && (item.back() == ' ' || item.back() == '\t')) item.remove_suffix(1);
        // If-None-Match compares weakly.
        if (item.substr(0, 2) == "W/") item.remove_prefix(2);
        if (item == "*" || item == tag) return true;
    }
    return false;
}

const char *MediaType(const std::string &format) {
    return format == "svg"   ? "image/svg+xml"
           : format == "eps" ? "application/postscript"
           : format == "pdf" ? "application/pdf"
           : format == "bmp" ? "image/bmp"
           : format == "wmf" ? "image/wmf"
                             : "image/png";
}

Picture Draw(const Words &words) {
    Picture picture;
    if (!words.refused.empty()) {
        picture.refused = words.refused;
        return picture;
    }
    try {
        const Options options = ParseOptions(words.args);
        const Result result = DrawToMemory(options, picture.bytes, picture.notes);
        if (result.exitCode != 0) {
            picture.refused = result.message;
            // The face asked for that is missing is the request's; memory
            // or a face of the library's own, the service's.
            picture.requestFault =
                result.exitCode == kNotEncodable || result.exitCode == kUsage ||
                (!options.layout.font.empty() && result.message.rfind("the face", 0) == 0);
            picture.bytes.clear();
        }
    } catch (const UsageError &e) {
        picture.refused = e.what();
    } catch (const std::bad_alloc &) {
        picture.refused = "out of memory";
        picture.requestFault = false;
    }
    return picture;
}

}  // namespace qm
