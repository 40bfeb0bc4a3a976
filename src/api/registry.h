// The symbology registry: the constant table of rows, in the order of
// type detection.
#pragma once

#include <cstdint>

#include "engine/symbology.h"

// BarIsDigits in the shape of a check operation, for the rows whose check
// accepts any digit string.
int BarIsDigitsCheck(const char *text, uint32_t type, int bAddCheck);

// The row whose dwType equals the type exactly, or null.
const BarSymbology *BarFindSymbology(uint32_t type);

// The rows in registry order, without the terminator.
const BarSymbology *BarRegistryBegin();
const BarSymbology *BarRegistryEnd();
