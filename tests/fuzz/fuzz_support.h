// What the fuzz targets share: reading an input as a sequence of fields,
// the parameter block laid out in those fields (so that the seed writer and
// the targets cannot disagree), and the invariant check.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>

#include "quillmark.h"

namespace qmfuzz {

// An input read front to back; past its end every field reads as zero, so
// that a short input is still a complete case.
class FuzzInput {
public:
    FuzzInput(const uint8_t *data, size_t size) : data_(data), size_(size) {}

    template <class T>
    void operator()(T &field) {
        static_assert(std::is_trivially_copyable_v<T>);
        uint8_t bytes[sizeof(T)] = {};
        const size_t n = size_ - used_ < sizeof(T) ? size_ - used_ : sizeof(T);
        if (n > 0) std::memcpy(bytes, data_ + used_, n);
        used_ += n;
        std::memcpy(&field, bytes, sizeof(T));
    }

    template <class T>
    T Read() {
        T value{};
        (*this)(value);
        return value;
    }

    // The rest of the input up to its first zero byte, at most `limit`
    // bytes, in a heap block of exactly its length and the terminating
    // zero, so that AddressSanitizer sees a read one byte past it.
    std::unique_ptr<char[]> RestAsText(size_t limit, size_t *length) {
        size_t n = 0;
        while (n < limit && used_ + n < size_ && data_[used_ + n] != 0) ++n;
        auto text = std::make_unique<char[]>(n + 1);
        if (n > 0) std::memcpy(text.get(), data_ + used_, n);
        text[n] = '\0';
        used_ = size_;
        *length = n;
        return text;
    }

private:
    const uint8_t *data_;
    size_t size_;
    size_t used_ = 0;
};

// The writing side of FuzzInput, for the seed corpora.
class FuzzOutput {
public:
    template <class T>
    void operator()(const T &field) {
        static_assert(std::is_trivially_copyable_v<T>);
        bytes.append(reinterpret_cast<const char *>(&field), sizeof(T));
    }
    std::string bytes;
};

// Every field of the parameter block but the two pointers, and the font,
// in the order an input holds them. The face is one of a few names (an
// index): any name at all would make each input load a face of its own.
struct DrawFields {
    BarParams params{};
    LOGFONTA font{};
    uint8_t face = 0;
};

inline constexpr const char *kFaces[] = {"Courier New", "Arial", "", "Times New Roman",
                                         "No Such Face"};

template <class Io, class Fields>
void VisitDrawFields(Io &io, Fields &f) {
    auto &p = f.params;
    io(p.dwStructSize);
    io(p.dwTypeMask);
    io(p.nNarrow);
    io(p.nWide);
    io(p.nOrientation);
    io(p.nAlign);
    io(p.bAddCheck);
    io(p.nTextPos);
    io(p.bFillBackground);
    io(p.crColor);
    io(p.nAddonTextPos);
    auto &lf = f.font;
    io(lf.lfHeight);
    io(lf.lfWidth);
    io(lf.lfEscapement);
    io(lf.lfOrientation);
    io(lf.lfWeight);
    io(lf.lfItalic);
    io(lf.lfUnderline);
    io(lf.lfStrikeOut);
    io(lf.lfCharSet);
    io(f.face);
}

// Points the block at its font and gives the font its face.
inline void Connect(DrawFields &f, const char *text) {
    f.params.lpszText = text;
    f.params.lpLogFont = &f.font;
    const char *face = kFaces[f.face % (sizeof kFaces / sizeof kFaces[0])];
    std::memset(f.font.lfFaceName, 0, sizeof f.font.lfFaceName);
    std::memcpy(f.font.lfFaceName, face, std::strlen(face));
}

// A sensible block for a seed: defaults everywhere but the type and the
// check flag.
inline DrawFields SeedFields(DWORD mask, int addCheck) {
    DrawFields f;
    f.params.dwStructSize = BAR_PARAMS_SIZE;
    f.params.dwTypeMask = mask;
    f.params.bAddCheck = addCheck;
    return f;
}

// Breaks off the run (abort, which libFuzzer keeps as a crash) when an
// invariant does not hold, naming it and the case. An invariant listed in
// QUILLMARK_FUZZ_TOLERATE (names separated by commas) is let pass: a known
// fault that would otherwise stop every run at its first input. With
// QUILLMARK_FUZZ_ONLY set, only the invariants it names are checked, so
// that minimizing an input keeps it breaking the same one.
void Require(bool holds, const char *invariant, const std::string &detail);

// Whether Require lets the invariant pass (for a target that has to steer
// around a known fault that no check of its own sees, such as a sanitizer's).
bool IsTolerated(const char *invariant);

// Whether a sentence of the library's is printable ASCII: one that echoes
// a caller's control bytes could drive the terminal that shows it.
inline bool IsPrintableSentence(const char *sentence) {
    for (; *sentence != '\0'; ++sentence) {
        const auto byte = static_cast<unsigned char>(*sentence);
        if (byte < 0x20 || byte >= 0x7F) return false;
    }
    return true;
}

}  // namespace qmfuzz
