/* The public header compiled as C99, linked against the shared library. */
#include <quillmark.h>
#include <stdio.h>

int main(void) {
    BarParams *params = BarParamsAlloc();
    int ok;
    if (params == NULL) return 1;
    BarParamsSetString(params, "1234");
    BarParamsSetType(params, BAR_2OF5_INTERLEAVED);
    ok = BarCodeType(params->lpszText, params->dwTypeMask, 0) == BAR_2OF5_INTERLEAVED &&
         params->dwStructSize == BAR_PARAMS_SIZE && sizeof(BarParams) == BAR_PARAMS_SIZE;
    BarParamsFree(params);
    printf("%s\n", ok ? "ok" : "failed");
    return ok ? 0 : 1;
}
