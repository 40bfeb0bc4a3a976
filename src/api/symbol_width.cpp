// BarSymbolWidth: the width of a symbol in modules, without drawing it.
#include "engine/prepare.h"

extern "C" QUILLMARK_API int WINAPI BarSymbolWidth(const BarParams *params) try {
    BarContext ctx{};
    char work[BAR_WORK_SIZE];
    const BarSymbology *row = BarPrepareSymbol(&ctx, params, work);
    if (row == nullptr) return 0;
    const int width = row->pfnWidth(&ctx, work);
    return width > 0 ? width : 0;
} catch (...) {
    return 0;
}
