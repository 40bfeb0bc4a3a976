// The steps of a drawing that come before any surface: the row that
// accepts the text and its working copy. BarToBarDC and BarSymbolWidth share
// them, so that a measured width is the width that would be drawn.
#pragma once

#include "engine/context.h"
#include "engine/symbology.h"

// Fills the context fields that a width operation reads (type, element
// widths, orientation, check flag, module 1) and the working copy (at least
// BAR_WORK_SIZE bytes) with the text and, when asked for, its check
// characters. Null when the parameters are unusable or no allowed
// symbology accepts the text.
const BarSymbology *BarPrepareSymbol(BarContext *ctx, const BarParams *params, char *work);
