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

// The two-dimensional symbologies, which the list leaves out.
std::vector<Symbology> TwoDimensional() {
    std::vector<Symbology> rows;
    for (const DWORD type : {BAR_QRCODE, BAR_DATAMATRIX, BAR_GS1_QRCODE, BAR_GS1_DATAMATRIX})
        rows.push_back({BarCodeAlias(type), type, BarCodeExample(type)});
    return rows;
}

}  // namespace

const std::vector<Symbology> &Symbologies() {
    static const std::vector<Symbology> rows = Listed();
    return rows;
}

const std::vector<Symbology> &TwoDimensionalSymbologies() {
    static const std::vector<Symbology> rows = TwoDimensional();
    return rows;
}

const Symbology *FindByType(DWORD type) {
    for (const auto *list : {&Symbologies(), &TwoDimensionalSymbologies()}) {
        for (const Symbology &s : *list) {
            if (s.type == type) return &s;
        }
    }
    return nullptr;
}

bool IsTwoDimensional(DWORD mask) {
    for (const Symbology &s : TwoDimensionalSymbologies()) {
        if (s.type == mask) return true;
    }
    return false;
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
