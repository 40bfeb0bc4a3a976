// The symbology registry: one constant row of four operations per symbology.
#pragma once

#include <cstdint>

#include "quillmark.h"

struct BarContext;

// Bit 15 of BarSymbology::dwFlags: the symbology draws its own
// human-readable text, so the renderer leaves out the generic line.
inline constexpr uint32_t BAR_OWN_TEXT = 0x8000;
inline constexpr uint32_t BAR_TEXT_POS_MASK = 0x7FFF;

using BarDrawFn = int (*)(BarContext *ctx, char *text);
using BarCheckFn = int (*)(const char *text, uint32_t type, int bAddCheck);
using BarWidthFn = int (*)(BarContext *ctx, const char *text);
using BarAddCheckFn = void (*)(char *text);

struct BarSymbology {
    uint32_t dwType;
    uint32_t dwFlags;
    const char *lpszName;
    BarDrawFn pfnDraw;
    BarCheckFn pfnCheck;
    BarWidthFn pfnWidth;
    BarAddCheckFn pfnAddCheck;
};

// The row whose dwType equals the type exactly, or null.
const BarSymbology *BarFindSymbology(uint32_t type);

// 1 when the text is empty or holds only the digits 0 to 9.
int BarIsDigits(const char *text);

// BarIsDigits in the shape of a check operation, for the rows whose check
// accepts any digit string.
int BarIsDigitsCheck(const char *text, uint32_t type, int bAddCheck);

// The rows in registry order, without the terminator.
const BarSymbology *BarRegistryBegin();
const BarSymbology *BarRegistryEnd();
