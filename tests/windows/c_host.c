/*
 * A C99 host of the DLL, linked through its import library: it declares
 * nothing itself and calls the plain exports by the header's prototypes,
 * with a drawing surface of its own whose operations are WINAPI.
 */
#include <quillmark.h>
#include <stdio.h>
#include <string.h>

struct Count {
    int bars;
    int rightmost;
};

static int WINAPI CountBar(BarDC *dc, int left, int top, int right, int bottom) {
    struct Count *count = (struct Count *)dc->lpUser;
    (void)top;
    (void)bottom;
    count->bars += 1;
    if (left > count->rightmost) count->rightmost = left;
    if (right > count->rightmost) count->rightmost = right;
    return 1;
}

static unsigned WINAPI KeepAlign(BarDC *dc, unsigned flags) {
    (void)dc;
    return flags;
}

static int WINAPI NoText(BarDC *dc, int x, int y, const char *text, int count) {
    (void)dc;
    (void)x;
    (void)y;
    (void)text;
    (void)count;
    return 1;
}

static int WINAPI NoFill(BarDC *dc, const RECT *rect, HBRUSH brush) {
    (void)dc;
    (void)rect;
    (void)brush;
    return 1;
}

static int WINAPI TextHeight(BarDC *dc) {
    (void)dc;
    return 10;
}

int main(void) {
    struct Count count = {0, 0};
    BarDC dc;
    RECT rect = {0, 0, 45, 60};
    BarParams *params = BarParamsAlloc();
    const char *name = BarCodeName(BAR_2OF5_INTERLEAVED);
    int drawn;
    if (params == NULL) return 1;
    dc.lpUser = &count;
    dc.pfnRectangle = CountBar;
    dc.pfnSetTextAlign = KeepAlign;
    dc.pfnTextOut = NoText;
    dc.pfnFillRect = NoFill;
    dc.pfnGetTextHeight = TextHeight;
    BarParamsSetString(params, "1234");
    BarParamsSetType(params, BAR_2OF5_INTERLEAVED);
    params->nTextPos = BAR_TEXT_NONE;
    drawn = BarToBarDC(&dc, &rect, params);
    BarParamsFree(params);
    /* Interleaved 2 of 5 "1234", narrow 1 and wide 3: start (2 bars, 4
     * modules), two digit pairs (5 bars and 18 modules each), stop (2 bars,
     * 5 modules): 14 bars over 45 modules. */
    if (!drawn || count.bars != 14 || count.rightmost != 45 || name == NULL ||
        strcmp(name, "2 aus 5 interleaved") != 0) {
        printf("drawn %d, %d bars up to %d, name %s\n", drawn, count.bars, count.rightmost,
               name != NULL ? name : "(null)");
        return 1;
    }
    printf("ok\n");
    return 0;
}
