// BarCodeType, BarCodeName, BarCodeTypeFromName, BarWhyRefused and
// BarDetect with any mask, check flag, type and text, and BarToSymbol for
// GS1 element strings.
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_support.h"

using qmfuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    qmfuzz::FuzzInput in(data, size);
    const auto mask = in.Read<DWORD>();
    const auto addCheck = in.Read<int32_t>();
    const auto named = in.Read<DWORD>();
    size_t length = 0;
    const std::unique_ptr<char[]> text = in.RestAsText(300, &length);
    const std::string what = "mask " + std::to_string(mask) + ", check flag " +
                             std::to_string(addCheck) + ", text of " + std::to_string(length) +
                             " bytes";

    const DWORD type = BarCodeType(text.get(), mask, addCheck);
    Require(type == BarCodeType(text.get(), mask, addCheck), "deterministic", what);
    Require((type & ~mask) == 0, "inside-mask",
            "type " + std::to_string(type) + " outside the mask; " + what);
    if (type != 0) {
        // The result is a row of its own, and that row alone accepts the text.
        Require(BarCodeName(type) != nullptr, "named",
                "type " + std::to_string(type) + " has no name; " + what);
        Require(BarCodeType(text.get(), type, addCheck) == type, "own-row-accepts",
                "type " + std::to_string(type) + " refuses the text on its own; " + what);
    }

    // A name belongs to one row: one type bit, or a main symbol's and an
    // add-on's; that row takes its own type as a mask without complaint.
    const char *name = BarCodeName(named);
    if (name != nullptr) {
        Require(std::popcount(named) == 1 || std::popcount(named) == 2, "named",
                "a name for " + std::to_string(named));
        Require(std::strlen(name) > 0 && std::strlen(name) < 64, "named",
                "name of " + std::to_string(std::strlen(name)) + " bytes");
        Require((BarCodeType(text.get(), named, addCheck) & ~named) == 0, "inside-mask",
                "a row outside its own type; " + what);
    }
    Require(BarCodeName(0) == nullptr, "named", "a name for type 0");
    if (name != nullptr)
        Require(BarCodeTypeFromName(name) == named, "named", "a name that leads elsewhere");

    // A sentence exactly for the texts that would not be recorded (an empty
    // one is not, though the rows draw it), whole in a buffer of its length,
    // cut and terminated in a smaller one; printable ASCII whatever the text.
    BarParams params{};
    params.lpszText = text.get();
    params.dwTypeMask = mask;
    params.bAddCheck = addCheck;
    // An EAN 128 text opening with a bracket is a GS1 element string, drawn
    // as the data it stands for when it keeps GS1's rules.
    const bool elements = mask == BAR_EAN128 && length > 0 && (text[0] == '(' || text[0] == '[');
    bool drawn = BarSymbolWidth(&params) > 0 && text[0] != '\0';
    if (elements) {
        BarSymbol *symbol = BarToSymbol(&params, 100, 10);
        drawn = symbol != nullptr;
        BarSymbolFree(symbol);
    }
    const int sentence = BarWhyRefused(text.get(), mask, addCheck, nullptr, 0);
    Require((sentence == 0) == drawn, "refusal-iff-not-drawn",
            "sentence of " + std::to_string(sentence) + " bytes; " + what);
    std::string buffer(static_cast<size_t>(sentence > 0 ? sentence : 0) + 2, 'x');
    Require(BarWhyRefused(text.get(), mask, addCheck, buffer.data(), sentence + 1) == sentence &&
                std::strlen(buffer.c_str()) == static_cast<size_t>(sentence) &&
                buffer[static_cast<size_t>(sentence) + 1] == 'x',
            "refusal-in-buffer", what);
    // The detail leaves the sentence out: it would drive the terminal too.
    Require(qmfuzz::IsPrintableSentence(buffer.c_str()), "refusal-printable", what);
    if (sentence > 4) {
        std::string small(6, 'x');
        Require(BarWhyRefused(text.get(), mask, addCheck, small.data(), 4) == sentence &&
                    std::strlen(small.c_str()) == 3 && small[4] == 'x',
                "refusal-cut", what);
    }

    // The detection without a mask: a type that accepts the text and no
    // reason, or 0 and a reason, always within its buffer.
    std::string reason(66, 'x');
    const DWORD detected = BarDetect(text.get(), addCheck, reason.data(), 64);
    const size_t reasonLength = std::strlen(reason.c_str());
    Require(reasonLength < 64 && reason[64] == 'x', "detect-in-buffer", what);
    Require((detected == 0) == (reasonLength > 0), "detect-reason-iff-refused", what);
    Require(qmfuzz::IsPrintableSentence(reason.c_str()), "detect-printable", what);
    if (detected != 0)
        Require(BarCodeType(text.get(), detected, addCheck) == detected && detected != BAR_EAN5 &&
                    detected != BAR_EAN2,
                "detect-accepted", "type " + std::to_string(detected) + "; " + what);
    return 0;
}
