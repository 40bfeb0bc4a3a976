#include "symbologies.h"

namespace qm {

namespace {

// A row of the program's table: the library's short name for the type.
Symbology Row(DWORD type, const char *example) { return {BarCodeAlias(type), type, example}; }

// In the order --list shows them, each with a text it accepts.
const std::vector<Symbology> kSymbologies = {
    Row(BAR_EAN13, "4006381333931"),
    Row(BAR_EAN8, "96385074"),
    Row(BAR_UPCA, "036000291452"),
    Row(BAR_UPCE, "01234565"),
    Row(BAR_ISBN, "3-86680-192-0"),
    Row(BAR_EAN13 | BAR_EAN5, "4006381333931+54495"),
    Row(BAR_EAN13 | BAR_EAN2, "4006381333931+12"),
    Row(BAR_UPCA | BAR_EAN5, "036000291452+54495"),
    Row(BAR_UPCA | BAR_EAN2, "036000291452+12"),
    Row(BAR_EAN8 | BAR_EAN5, "96385074+54495"),
    Row(BAR_EAN8 | BAR_EAN2, "96385074+12"),
    Row(BAR_UPCE | BAR_EAN5, "01234565+54495"),
    Row(BAR_UPCE | BAR_EAN2, "01234565+12"),
    Row(BAR_ISBN | BAR_EAN5, "3-86680-192-0+54495"),
    Row(BAR_EAN5, "54495"),
    Row(BAR_EAN2, "12"),
    Row(BAR_2OF5_INTERLEAVED, "12345670"),
    Row(BAR_2OF5_INDUSTRIAL, "1234567"),
    Row(BAR_2OF5_MATRIX, "1234567"),
    Row(BAR_LEITCODE, "21348075016401"),
    Row(BAR_IDENTCODE, "563102430313"),
    Row(BAR_CODE39, "CODE-39"),
    Row(BAR_CODE39_EXT, "Code 39 ext"),
    Row(BAR_PZN, "PZN-1234562"),
    Row(BAR_CODE93, "CODE 93"),
    Row(BAR_CODE93_EXT, "Code 93 ext"),
    Row(BAR_CODE128, "Hello, world"),
    Row(BAR_EAN128, "(01)01234567890128"),
    Row(BAR_CODABAR, "A40156B"),
    Row(BAR_CODE11, "123-45"),
    Row(BAR_MSI, "1234567"),
    Row(BAR_TELEPEN, "Telepen"),
    Row(BAR_POSTNET, "12345"),
    Row(BAR_RM4SCC, "SN34RD1A"),
};

}  // namespace

const std::vector<Symbology> &Symbologies() { return kSymbologies; }

const Symbology *FindByType(DWORD type) {
    for (const Symbology &s : kSymbologies) {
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
    for (const Symbology &s : kSymbologies) {
        if ((s.type & mask) != s.type) continue;
        if (!out.empty()) out += ", ";
        out += s.alias;
    }
    return out;
}

// RM4SCC (Royal Mail), Telepen, POSTNET (USPS Publication 25) and Code 93
// (AIM USS Code 93, C and K) have no symbol without their check characters.
bool CheckRequired(DWORD type) {
    return type == BAR_RM4SCC || type == BAR_TELEPEN || type == BAR_POSTNET || type == BAR_CODE93 ||
           type == BAR_CODE93_EXT;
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
