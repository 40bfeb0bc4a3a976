// The symbology registry: the constant table of rows, in the order of
// type detection.
#pragma once

#include <cstdint>

#include "engine/symbology.h"

// BarIsDigits in the shape of a check operation, for the rows whose check
// accepts any digit string.
int BarIsDigitsCheck(const char *text, uint32_t type, int bAddCheck);

// The first row within the mask that accepts the text (the row of the type
// BarCodeType gives), or null.
const BarSymbology *BarDetectSymbology(const char *text, uint32_t mask, int bAddCheck);

// The row of a parameter block's text within its mask, or null (for a
// block or text that is not there too).
const BarSymbology *BarRowOfBlock(const BarParams *params);

// The row whose dwType equals the type exactly, or null.
const BarSymbology *BarFindSymbology(uint32_t type);

// The rows in registry order, without the terminator.
const BarSymbology *BarRegistryBegin();
const BarSymbology *BarRegistryEnd();
