// BarSymbolWidth: the width of a symbol in modules, without drawing it.
#include "engine/prepare.h"

extern "C" QUILLMARK_API int WINAPI BarSymbolWidth(const BarParams *params) try {
    BarPlan plan;
    return BarPlanParams(params, &plan);
} catch (...) {
    return 0;
}
