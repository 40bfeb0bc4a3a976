// BarGs1Encode on any text, into buffers of exactly the sizes the interface
// states: a result of -1, 0 or the data's length, every buffer terminated,
// and what it accepts a text the EAN 128 row draws; BarGs1Check takes what
// it takes, refusing it when strict exactly where it warns otherwise, with
// the same sentence; and a Digital Link it makes of it reads back into an
// element string whose link is the same.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz_support.h"

namespace {

using qmfuzz::Require;

// A buffer of exactly the stated size, filled with a byte no result holds.
std::unique_ptr<char[]> Buffer(size_t size) {
    auto buffer = std::make_unique<char[]>(size);
    std::memset(buffer.get(), 0x7F, size);
    return buffer;
}

bool IsTerminated(const char *buffer, size_t size) { return std::memchr(buffer, 0, size); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    qmfuzz::FuzzInput in(data, size);
    size_t length = 0;
    const std::unique_ptr<char[]> text = in.RestAsText(300, &length);
    const std::string what = "text " + std::string(text.get(), length < 40 ? length : 40);
    const auto encoded = Buffer(BAR_GS1_DATA_SIZE);
    const auto line = Buffer(BAR_GS1_TEXT_SIZE);
    const auto reason = Buffer(256);
    const int result = BarGs1Encode(text.get(), encoded.get(), BAR_GS1_DATA_SIZE, line.get(),
                                    BAR_GS1_TEXT_SIZE, reason.get(), 256);
    Require(IsTerminated(encoded.get(), BAR_GS1_DATA_SIZE) &&
                IsTerminated(line.get(), BAR_GS1_TEXT_SIZE) && IsTerminated(reason.get(), 256),
            "terminated", what);
    // The stated sizes always suffice: no string is refused for its buffers.
    Require(result >= 0, "result", std::to_string(result) + "; " + what);
    if (result == 0) {
        Require(std::strncmp(reason.get(), "GS1", 3) == 0 && encoded.get()[0] == '\0' &&
                    line.get()[0] == '\0',
                "refusal", std::string(reason.get()) + "; " + what);
        Require(qmfuzz::IsPrintableSentence(reason.get()), "refusal-printable", what);
        return 0;
    }
    Require(static_cast<size_t>(result) == std::strlen(encoded.get()) && reason.get()[0] == '\0',
            "result", std::to_string(result) + "; " + what);
    Require(BarCodeType(encoded.get(), BAR_EAN128, 0) == BAR_EAN128, "drawable", what);
    Require(line.get()[0] == '(', "line", std::string(line.get()) + "; " + what);

    const LPCSTR strings[] = {text.get()};
    char warning[256], refusal[256];
    const int lenient = BarGs1Check(strings, 1, 0, warning, sizeof warning);
    const int strict = BarGs1Check(strings, 1, BAR_GS1_STRICT, refusal, sizeof refusal);
    Require(lenient == 1 || lenient == 2, "check", std::to_string(lenient) + "; " + what);
    Require(strict == (lenient == 1 ? 1 : 0) && std::strcmp(warning, refusal) == 0, "strict",
            std::string(warning) + " / " + refusal + "; " + what);

    char uri[1024], back[1024], again[1024], why[256];
    if (BarGs1ToDigitalLink(text.get(), nullptr, uri, sizeof uri, why, sizeof why) <= 0) return 0;
    Require(BarGs1FromDigitalLink(uri, back, sizeof back, why, sizeof why) > 0, "link-back",
            std::string(uri) + ": " + why + "; " + what);
    Require(BarGs1ToDigitalLink(back, nullptr, again, sizeof again, why, sizeof why) > 0 &&
                std::strcmp(uri, again) == 0,
            "link-again", std::string(uri) + " / " + again + "; " + what);
    return 0;
}
