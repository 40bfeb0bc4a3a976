/* Draws an EAN-8 through a surface of its own and counts its bars: 22 in
 * every EAN-8 (3 guards of 2, 1 and 2 bars and 2 bars per digit). */
#include <quillmark.h>
#include <stdio.h>

static int bars;

static int WINAPI Bar(BarDC *dc, int l, int t, int r, int b) {
    (void)dc, (void)l, (void)t, (void)r, (void)b;
    ++bars;
    return 1;
}
static unsigned WINAPI Align(BarDC *dc, unsigned flags) {
    (void)dc;
    return flags;
}
static int WINAPI Text(BarDC *dc, int x, int y, const char *s, int n) {
    (void)dc, (void)x, (void)y, (void)s, (void)n;
    return 1;
}
static int WINAPI Fill(BarDC *dc, const RECT *r, HBRUSH brush) {
    (void)dc, (void)r, (void)brush;
    return 1;
}
static int WINAPI TextHeight(BarDC *dc) {
    (void)dc;
    return 10;
}

int main(void) {
    BarDC dc = {NULL, Bar, Align, Text, Fill, TextHeight};
    BarParams *p = BarParamsAlloc();
    RECT rect = {0, 0, 0, 60};
    int width;
    if (p == NULL) return 1;
    BarParamsSetString(p, "96385074");
    BarParamsSetType(p, BAR_EAN8);
    width = BarSymbolWidth(p);
    rect.right = 2 * width;
    if (width != 67 || !BarToBarDC(&dc, &rect, p) || bars != 22) {
        printf("EAN-8: width %d, %d bars\n", width, bars);
        return 1;
    }
    BarParamsFree(p);
    printf("EAN-8: 67 modules, 22 bars\n");
    return 0;
}
