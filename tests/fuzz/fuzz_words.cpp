// BarPictureSet on any words for any option, on options in any units, into
// a reason buffer of exactly its size: BAR_OK with no reason and the field
// within a picture, or BAR_ERR_OPTIONS with a reason and the options as
// they were; BarPictureWarning of whatever was set, zero-terminated.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz_support.h"

namespace {

using qmfuzz::Require;

constexpr const char *kNames[] = {"format",      "dpi",         "xdim",       "height",
                                  "size",        "font-height", "bwr",        "quiet-zone",
                                  "quiet-left",  "color",       "background", "mono",
                                  "quiet-marks", "spread-text", "font",       "nothing"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    qmfuzz::FuzzInput in(data, size);
    const auto which = in.Read<uint8_t>();
    const auto units = in.Read<uint8_t>();
    const auto dpi = in.Read<int16_t>();
    const auto reasonSize = static_cast<size_t>(in.Read<uint8_t>());
    size_t length = 0;
    const std::unique_ptr<char[]> value = in.RestAsText(200, &length);
    const char *name = kNames[which % std::size(kNames)];
    const std::string what = std::string(name) + " \"" + value.get() + "\"";

    BarPictureOptions options;
    BarPictureDefaults(&options);
    options.dwFlags = units % 3 == 0 ? 0 : units % 3 == 1 ? BAR_PICTURE_PIXELS : BAR_PICTURE_EXACT;
    options.nResolution = dpi;
    const BarPictureOptions before = options;
    // A buffer of exactly its size, at least one byte, filled with a byte no
    // sentence holds.
    const size_t bytes = reasonSize + 1;
    const auto reason = std::make_unique<char[]>(bytes);
    std::memset(reason.get(), 0x7F, bytes);
    const int result =
        BarPictureSet(&options, name, value.get(), reason.get(), static_cast<int>(bytes));
    Require(result == BAR_OK || result == BAR_ERR_OPTIONS, "words-result",
            std::to_string(result) + "; " + what);
    Require(std::memchr(reason.get(), 0, bytes) != nullptr, "terminated", "reason; " + what);
    if (result == BAR_OK) {
        Require(reason[0] == '\0', "words-result", "a reason beside BAR_OK; " + what);
        for (const int32_t field : {options.nModuleWidth, options.nHeight, options.cxSize,
                                    options.cySize, options.nTextHeight, options.nBarReduction})
            Require(field >= 0 && field <= (1 << 28), "words-range",
                    std::to_string(field) + "; " + what);
    } else {
        Require(reason[0] != '\0' || bytes == 1, "words-result", "no reason; " + what);
        Require(std::memcmp(&options, &before, sizeof options) == 0, "words-unchanged", what);
    }
    char warning[8];
    std::memset(warning, 0x7F, sizeof warning);
    Require(BarPictureWarning(&options, warning, sizeof warning) >= 0 &&
                std::memchr(warning, 0, sizeof warning) != nullptr,
            "terminated", "warning; " + what);
    return 0;
}
