// What a symbology is to the engine: one row of four operations. The rows
// themselves, and BarFindSymbology, are the registry's (src/api/); the
// engine only declares the lookup and the link resolves it, so that the
// engine depends on no symbology.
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
