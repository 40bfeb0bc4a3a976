// BarToBarDC: the row of the block's text found here, once, and its plan
// drawn onto the host's surface by the engine.
#include "api/registry.h"
#include "engine/prepare.h"

// Like every export, it lets no exception out: one thrown by a host's
// drawing operation fails the drawing, and so does a plan without memory.
extern "C" QUILLMARK_API int WINAPI BarToBarDC(BarDC *dc, const RECT *rect, BarParams *params) try {
    if (dc == nullptr || rect == nullptr || params == nullptr) return 0;
    return BarDrawParams(dc, rect, params, BarRowOfBlock(params));
} catch (...) {
    return 0;
}
