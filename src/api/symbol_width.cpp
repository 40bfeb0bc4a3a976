// BarSymbolWidth: the width of a symbol in modules, without drawing it.
#include "api/registry.h"
#include "engine/prepare.h"

extern "C" QUILLMARK_API int WINAPI BarSymbolWidth(const BarParams *params) try {
    BarPlan plan;
    return BarPlanParams(params, BarRowOfBlock(params), &plan);
} catch (...) {
    return 0;
}
