#include "gs1.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "exit_codes.h"
#include "messages.h"

namespace qm {

namespace {

bool AllDigits(const std::string &text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The GS1 modulo-10 check digit of the digits: weights 3 and 1 from the right.
char CheckDigit(const std::string &digits) {
    int sum = 0, weight = 3;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        sum += weight * (*it - '0');
        weight = 4 - weight;
    }
    return static_cast<char>('0' + (10 - sum % 10) % 10);
}

Result Gtin14(const std::string &text, Prepared &prepared) {
    if (!AllDigits(text) || (text.size() != 13 && text.size() != 14))
        return {kNotEncodable, "cannot encode \"" + text +
                                   "\": ITF-14 takes a GTIN-14 of 13 digits and its check digit "
                                   "is added, or 14 digits"};
    const char right = CheckDigit(text.substr(0, 13));
    if (text.size() == 14 && text[13] != right)
        return {kNotEncodable, "cannot encode \"" + text + "\": ITF-14: the check digit '" +
                                   text.substr(13) + "' is wrong, the right one is '" + right +
                                   "'"};
    prepared.text = text.substr(0, 13) + right;
    prepared.itf14 = true;
    return {};
}

}  // namespace

Result Prepare(const Options &options, const std::string &text, Prepared &prepared) {
    prepared = Prepared{};
    prepared.text = text;
    // -t ean128 takes element strings too when the text starts with one.
    const bool elements = options.mask == BAR_EAN128 &&
                          (options.gs1 || text.rfind('(', 0) == 0 || text.rfind('[', 0) == 0);
    if (options.itf14 && options.mask == BAR_2OF5_INTERLEAVED) return Gtin14(text, prepared);
    // Without -t, a text that opens with a known application identifier in
    // brackets is an element string (the library's detection says so):
    // GS1-128 when it keeps GS1's rules, refused with the rule it breaks
    // otherwise, never Code 128 with the brackets as data. An unknown
    // opening identifier ("(1999) vintage") leaves the text to the detection.
    bool opening = false;
    char reason[256] = "";
    if (options.mask == 0 && !text.empty() && (text[0] == '(' || text[0] == '[')) {
        opening = BarDetect(text.c_str(), 0, reason, sizeof reason) == BAR_EAN128;
        if (!opening && std::string(reason).rfind("GS1", 0) == 0)
            return {kNotEncodable, "cannot encode \"" + text + "\": " + reason +
                                       "; give -t code128 to encode the text as it stands"};
    }
    if (!elements && !opening) return {};
    char data[BAR_GS1_DATA_SIZE], human[BAR_GS1_TEXT_SIZE];
    const int result =
        BarGs1Encode(text.c_str(), data, sizeof data, human, sizeof human, reason, sizeof reason);
    if (result <= 0) return {kNotEncodable, "cannot encode \"" + text + "\": " + reason};
    // The requisites: this symbol may be one of a label's several.
    const LPCSTR strings[] = {text.c_str()};
    const int check =
        BarGs1Check(strings, 1, options.gs1Strict ? BAR_GS1_STRICT : 0, reason, sizeof reason);
    if (check <= 0) return {kNotEncodable, "cannot encode \"" + text + "\": " + reason};
    if (check == 2) prepared.warning = reason;
    prepared.text = data;
    prepared.humanReadable = human;
    prepared.elementString = true;
    return {};
}

int Gs1CheckCommand(const Options &options) {
    std::vector<LPCSTR> strings;
    for (const std::string &text : options.arguments) strings.push_back(text.c_str());
    char reason[512];
    const int result = BarGs1Check(strings.data(), static_cast<int>(strings.size()),
                                   options.gs1Strict ? BAR_GS1_STRICT : 0, reason, sizeof reason);
    if (result < 0) {
        Say("out of memory");
        return kNoResources;
    }
    if (result == 0) {
        Say(reason);
        return kNotEncodable;
    }
    if (result == 2) Say(std::string("warning: ") + reason);
    return kDone;
}

int DigitalLinkCommand(const Options &options) {
    const std::string &text = options.argument;
    const bool toLink = options.command == Command::kToDigitalLink;
    // An answer is at most three bytes a byte of the text, and the domain.
    std::vector<char> answer(3 * text.size() + options.domain.size() + 64);
    char reason[512];
    const int cch = static_cast<int>(answer.size());
    const int result =
        toLink ? BarGs1ToDigitalLink(text.c_str(), options.domain.c_str(), answer.data(), cch,
                                     reason, sizeof reason)
               : BarGs1FromDigitalLink(text.c_str(), answer.data(), cch, reason, sizeof reason);
    if (result < 0) {
        Say(reason);
        return kNoResources;
    }
    if (result == 0) {
        Say(std::string("cannot convert \"") + text + "\": " + reason);
        return kNotEncodable;
    }
    std::printf("%s\n", answer.data());
    return kDone;
}

void ApplyItf14(const Options &options, Layout &layout) {
    // GS1: bearer bars at least twice the narrow bar; the quiet zones are
    // interleaved 2 of 5's own, ten narrow elements.
    if (options.bearer == Options::Bearer::kNone) return;
    layout.bearerModules = 2 * std::max(layout.narrow, 1);
    layout.bearerStyle =
        options.bearer == Options::Bearer::kFrame ? BAR_BEARER_FRAME : BAR_BEARER_BARS;
}

}  // namespace qm
