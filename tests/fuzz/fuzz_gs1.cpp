// BarGs1Encode on any text, into buffers of exactly the sizes the interface
// states: a result of -1, 0 or the data's length, every buffer terminated,
// and what it accepts a text the EAN 128 row draws.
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
    return 0;
}
