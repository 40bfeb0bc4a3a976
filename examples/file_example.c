/*
 * Writes a barcode into a monochrome bitmap or a placeable metafile.
 *
 *   quillmark-file TEXT OUTPUT.bmp|OUTPUT.wmf [MASK]
 *
 * The symbol is 50 x 20 mm at 300 dots per inch. MASK is a set of type bits
 * in hexadecimal (default: every symbology); the first one that accepts the
 * text is drawn, with its check characters.
 */
#include <quillmark.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int EndsWith(const char *text, const char *suffix) {
    size_t n = strlen(text), m = strlen(suffix);
    return n >= m && strcmp(text + n - m, suffix) == 0;
}

int main(int argc, char **argv) {
    const char *messages[] = {"written", "nothing drawn", "file not written", "out of resources"};
    BarParams *params;
    DWORD mask, type;
    int result;

    if (argc < 3 || !(EndsWith(argv[2], ".bmp") || EndsWith(argv[2], ".wmf"))) {
        fprintf(stderr, "usage: %s TEXT OUTPUT.bmp|OUTPUT.wmf [MASK]\n", argv[0]);
        return 2;
    }
    mask = argc > 3 ? (DWORD)strtoul(argv[3], NULL, 16) : 0xFFFFFFFFu;
    params = BarParamsAlloc();
    if (params == NULL) return 3;
    BarParamsSetString(params, argv[1]);
    BarParamsSetType(params, mask);
    params->bAddCheck = 1;
    params->nAlign = BAR_ALIGN_CENTER;
    type = BarCodeType(params->lpszText, mask, 1);
    if (type == 0) {
        fprintf(stderr, "no allowed symbology accepts \"%s\"\n", argv[1]);
        BarParamsFree(params);
        return 1;
    }
    if (EndsWith(argv[2], ".bmp")) {
        result = BarToBmp(argv[2], 5000, 2000, 300, params);
    } else {
        result = BarToWmf(argv[2], 5000, 2000, 1440, params);
    }
    printf("%s: %s, %s\n", argv[2], BarCodeName(type),
           result >= 0 && result <= 3 ? messages[result] : "failed");
    BarParamsFree(params);
    return result == BAR_OK ? 0 : 1;
}
