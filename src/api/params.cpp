// The parameter block and its allocation functions, for hosts that cannot
// lay the record out themselves.
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

#include "quillmark.h"

// The record layouts are part of the interface; a build that breaks them
// must not link.
static_assert(sizeof(BarParams) == BAR_PARAMS_SIZE);
static_assert(sizeof(LOGFONTA) == 60);
static_assert(offsetof(BarParams, dwStructSize) == 0);
#if UINTPTR_MAX > 0xFFFFFFFFu
static_assert(offsetof(BarParams, lpszText) == 8);
static_assert(offsetof(BarParams, dwTypeMask) == 16);
static_assert(offsetof(BarParams, lpLogFont) == 24);
static_assert(offsetof(BarParams, nNarrow) == 32);
static_assert(offsetof(BarParams, nAddonTextPos) == 64);
static_assert(offsetof(BarParams, nEcc) == 68 && offsetof(BarParams, nEci) == 76);
static_assert(offsetof(BarParams, reserved) == 80);
static_assert(sizeof(BarDC) == 48);
#else
static_assert(offsetof(BarParams, lpszText) == 4);
static_assert(offsetof(BarParams, dwTypeMask) == 8);
static_assert(offsetof(BarParams, lpLogFont) == 12);
static_assert(offsetof(BarParams, nNarrow) == 16);
static_assert(offsetof(BarParams, nWide) == 20);
static_assert(offsetof(BarParams, nOrientation) == 24);
static_assert(offsetof(BarParams, nAlign) == 28);
static_assert(offsetof(BarParams, bAddCheck) == 32);
static_assert(offsetof(BarParams, nTextPos) == 36);
static_assert(offsetof(BarParams, bFillBackground) == 40);
static_assert(offsetof(BarParams, crColor) == 44);
static_assert(offsetof(BarParams, nAddonTextPos) == 48);
static_assert(offsetof(BarParams, nEcc) == 52 && offsetof(BarParams, nEci) == 60);
static_assert(offsetof(BarParams, reserved) == 64);
static_assert(sizeof(BarDC) == 24);
// The 32-bit records as the JavaScript package reads and writes them in
// WebAssembly memory (the tables at the top of js/src/api.js).
static_assert(sizeof(BarPictureOptions) == 84);
static_assert(offsetof(BarPictureOptions, nModuleWidth) == 12);
static_assert(offsetof(BarPictureOptions, nQuietLeft) == 28);
static_assert(offsetof(BarPictureOptions, nTextHeight) == 36);
static_assert(offsetof(BarPictureOptions, dwFlags) == 52);
static_assert(offsetof(BarPictureOptions, lpszFace) == 56);
static_assert(offsetof(BarPictureOptions, lpszHumanReadable) == 60);
static_assert(offsetof(BarPictureOptions, dwBearer) == 68);
static_assert(offsetof(BarPictureOptions, nBarReduction) == 72);
static_assert(offsetof(BarPictureOptions, dwBackgroundCmyk) == 80);
static_assert(offsetof(BarSymbol, dwType) == 4);
static_assert(offsetof(BarSymbol, nQuietRight) == 32);
static_assert(offsetof(BarSymbol, nTextCount) == 40);
static_assert(offsetof(BarSymbol, lpBars) == 48);
static_assert(offsetof(BarSymbol, lpTexts) == 52);
static_assert(offsetof(BarSymbol, nRows) == 56 && offsetof(BarSymbol, lpModules) == 64);
static_assert(sizeof(BarSymbolBar) == 16);
static_assert(sizeof(BarSymbolText) == 28);
static_assert(offsetof(BarSymbolText, lpszText) == 24);
#endif

namespace {

// One allocation holds the block, its LOGFONT and its text buffer, one
// after the other.
constexpr size_t kFontOffset = sizeof(BarParams);
constexpr size_t kTextOffset = kFontOffset + sizeof(LOGFONTA);
constexpr size_t kTextSize = 265;
constexpr size_t kAllocationSize = kTextOffset + kTextSize;
static_assert(kAllocationSize == 629);
static_assert(kFontOffset % alignof(LOGFONTA) == 0);

constexpr size_t kMaxSetString = 254;

void *AllocateZeroed(size_t size) {
#ifdef _WIN32
    return LocalAlloc(LPTR, size);
#else
    return std::calloc(1, size);
#endif
}

void Release(void *block) {
#ifdef _WIN32
    LocalFree(block);
#else
    std::free(block);
#endif
}

}  // namespace

extern "C" QUILLMARK_API BarParams *WINAPI BarParamsAlloc(void) try {
    auto *block = static_cast<unsigned char *>(AllocateZeroed(kAllocationSize));
    if (block == nullptr) return nullptr;
    auto *params = new (block) BarParams{};
    auto *font = new (block + kFontOffset) LOGFONTA{};
    params->dwStructSize = BAR_PARAMS_SIZE;
    params->lpszText = reinterpret_cast<char *>(block + kTextOffset);
    params->lpLogFont = font;
    std::memcpy(font->lfFaceName, "Courier New", sizeof "Courier New");
    return params;
} catch (...) {
    return nullptr;
}

extern "C" QUILLMARK_API void WINAPI BarParamsFree(BarParams *params) try {
    // The block is the first member of its allocation.
    if (params != nullptr) Release(params);
} catch (...) {
}

extern "C" QUILLMARK_API void WINAPI BarParamsSetString(BarParams *params, const char *text) try {
    if (params == nullptr || text == nullptr || params->lpszText == nullptr) return;
    // The text field is const for the drawing functions; the buffer it points
    // to is the host's (or the block's own) writable buffer.
    char *buffer = const_cast<char *>(params->lpszText);
    const size_t length = strnlen(text, kMaxSetString);
    std::memmove(buffer, text, length);
    buffer[length] = '\0';
} catch (...) {
}

extern "C" QUILLMARK_API void WINAPI BarParamsSetType(BarParams *params, DWORD mask) try {
    if (params != nullptr) params->dwTypeMask = mask;
} catch (...) {
}
