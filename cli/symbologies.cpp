#include "symbologies.h"

namespace qm {

namespace {

// The library's list, in its order, with its short names and examples.
std::vector<Symbology> Listed() {
    std::vector<Symbology> rows;
    for (int i = 0; BarCodeListed(i) != 0; ++i) {
        const DWORD type = BarCodeListed(i);
        rows.push_back({BarCodeAlias(type), type, BarCodeExample(type)});
    }
    return rows;
}

}  // namespace

const std::vector<Symbology> &Symbologies() {
    static const std::vector<Symbology> rows = Listed();
    return rows;
}

const Symbology *FindByType(DWORD type) {
    for (const Symbology &s : Symbologies()) {
        if (s.type == type) return &s;
    }
    return nullptr;
}

const Symbology *FindByName(std::string_view name) {
    return FindByType(BarCodeTypeFromName(std::string(name).c_str()));
}

DWORD Detect(const std::string &text, DWORD mask, int addCheck, std::string &reason) {
    reason.clear();
    if (mask != 0) return BarCodeType(text.c_str(), mask, addCheck);
    char sentence[512] = {};
    const DWORD type =
        BarDetect(text.c_str(), addCheck, sentence, static_cast<int>(sizeof sentence));
    reason = sentence;
    return type;
}

std::string TriedList(DWORD mask) {
    std::string out;
    for (const Symbology &s : Symbologies()) {
        if ((s.type & mask) != s.type) continue;
        if (!out.empty()) out += ", ";
        out += s.alias;
    }
    return out;
}

const char *EnglishName(DWORD type) {
    const char *name = BarCodeEnglishName(type);
    return name != nullptr ? name : "?";
}

std::string WhyRefused(const Symbology &s, const std::string &text, int addCheck) {
    const int length = BarWhyRefused(text.c_str(), s.type, addCheck, nullptr, 0);
    if (length <= 0) return EnglishName(s.type) + std::string(" refuses this text");
    std::string sentence(static_cast<size_t>(length) + 1, '\0');
    BarWhyRefused(text.c_str(), s.type, addCheck, sentence.data(), length + 1);
    sentence.resize(static_cast<size_t>(length));
    return sentence;
}

}  // namespace qm
