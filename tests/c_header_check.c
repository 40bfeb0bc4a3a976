/* The public header compiled as C99, linked against the shared library. */
#include <quillmark.h>
#include <stdio.h>
#include <string.h>

int main(void) {
    BarParams *params = BarParamsAlloc();
    int ok;
    if (params == NULL) return 1;
    BarParamsSetString(params, "1234");
    BarParamsSetType(params, BAR_2OF5_INTERLEAVED);
    ok = BarCodeType(params->lpszText, params->dwTypeMask, 0) == BAR_2OF5_INTERLEAVED &&
         params->dwStructSize == BAR_PARAMS_SIZE && sizeof(BarParams) == BAR_PARAMS_SIZE;
    /* The version and a result's meaning, as a C host reports them. */
    ok = ok && strcmp(BarVersion(), QUILLMARK_VERSION) == 0 &&
         strcmp(BarErrorText(BAR_ERR_FILE), "the file cannot be written") == 0;
    {
        /* The record and the refusal, as a C host reads them. */
        BarSymbol *symbol = BarToSymbol(params, 80, 10);
        char why[64];
        ok = ok && symbol != NULL && symbol->dwStructSize == sizeof(BarSymbol) &&
             symbol->nWidth == 45 && symbol->nBarCount == 14 && symbol->lpBars[0].nLeft == 0;
        BarSymbolFree(symbol);
        ok = ok && BarWhyRefused("123", BAR_2OF5_INTERLEAVED, 0, why, (int)sizeof why) > 0 &&
             BarWhyRefused("1234", BAR_2OF5_INTERLEAVED, 0, why, (int)sizeof why) == 0;
    }
    {
        /* A picture in memory, as a C host asks for it. */
        BarPictureOptions options;
        void *data = NULL;
        size_t size = 0;
        BarPictureDefaults(&options);
        options.dwFormat = BAR_PICTURE_SVG;
        ok = ok && options.dwStructSize == sizeof(BarPictureOptions) &&
             BarToPictureMemory(&data, &size, &options, params) == BAR_OK && data != NULL &&
             size > 0 && ((const char *)data)[0] == '<';
        BarFreeMemory(data);
        /* And the reason for options it refuses: white bars on white. */
        options.dwForeground = BAR_OPAQUE(0xFFFFFFu);
        ok = ok && BarToPictureMemory(&data, &size, &options, params) == BAR_ERR_OPTIONS &&
             BarPictureWhyRefused(&options, params, NULL, 0) > 0;
    }
    BarParamsFree(params);
    printf("%s\n", ok ? "ok" : "failed");
    return ok ? 0 : 1;
}
