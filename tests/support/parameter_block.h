// A parameter block as a host fills it in: zeroed, as BarParamsAlloc hands
// it out, with its size, a text and a type mask. Each test sets only the
// fields it proves.
#pragma once

#include "quillmark.h"

namespace qmtest {

inline BarParams ParamsFor(const char *text, DWORD mask) {
    BarParams params{};
    params.dwStructSize = BAR_PARAMS_SIZE;
    params.lpszText = text;
    params.dwTypeMask = mask;
    return params;
}

}  // namespace qmtest
