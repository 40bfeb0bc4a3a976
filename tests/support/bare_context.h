// A drawing context as BarToBarDC hands it to a symbology, for calling a
// symbology's width and draw operations directly: the recording surface,
// one device unit per module, the cursor at 0 and everything else zero.
#pragma once

#include "engine/context.h"
#include "support/recording_dc.h"

namespace qmtest {

inline BarContext BareContext(RecordingDC &rec, int height = 50) {
    BarContext ctx{};
    ctx.pDC = rec.dc();
    ctx.nModule = 1;
    ctx.nHeight = height;
    return ctx;
}

}  // namespace qmtest
