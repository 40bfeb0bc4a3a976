/*
 * Draws a barcode as an SVG file through a BarDC of its own.
 *
 *   quillmark-svg TEXT [OUTPUT.svg] [MASK]
 *
 * MASK is a set of type bits in hexadecimal (default: every symbology); the
 * first one that accepts the text is drawn, with its check characters and
 * its human-readable text below.
 */
#include <quillmark.h>
#include <stdio.h>
#include <stdlib.h>

struct Svg {
    FILE *file;
    unsigned align;
};

static int Min(int a, int b) { return a < b ? a : b; }
static int Abs(int a) { return a < 0 ? -a : a; }

static int WINAPI SvgRectangle(BarDC *dc, int left, int top, int right, int bottom) {
    struct Svg *svg = (struct Svg *)dc->lpUser;
    fprintf(svg->file, "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\"/>\n", Min(left, right),
            Min(top, bottom), Abs(right - left), Abs(bottom - top));
    return 1;
}

static unsigned WINAPI SvgSetTextAlign(BarDC *dc, unsigned flags) {
    struct Svg *svg = (struct Svg *)dc->lpUser;
    unsigned previous = svg->align;
    svg->align = flags;
    return previous;
}

static int WINAPI SvgTextOut(BarDC *dc, int x, int y, const char *text, int count) {
    struct Svg *svg = (struct Svg *)dc->lpUser;
    int i;
    /* BAR_ALIGN_TOP_CENTER: the point is the top of the text. */
    const char *baseline = svg->align == BAR_ALIGN_TOP_CENTER ? "hanging" : "text-after-edge";
    fprintf(svg->file, "<text x=\"%d\" y=\"%d\" dominant-baseline=\"%s\">", x, y, baseline);
    for (i = 0; i < count; ++i) {
        char c = text[i];
        if (c == '<')
            fputs("&lt;", svg->file);
        else if (c == '&')
            fputs("&amp;", svg->file);
        else if (c == '>')
            fputs("&gt;", svg->file);
        else
            fputc(c, svg->file);
    }
    fputs("</text>\n", svg->file);
    return 1;
}

static int WINAPI SvgFillRect(BarDC *dc, const RECT *rect, HBRUSH brush) {
    struct Svg *svg = (struct Svg *)dc->lpUser;
    (void)brush;
    fprintf(svg->file, "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"white\"/>\n",
            (int)Min(rect->left, rect->right), (int)Min(rect->top, rect->bottom),
            Abs((int)(rect->right - rect->left)), Abs((int)(rect->bottom - rect->top)));
    return 1;
}

static int WINAPI SvgGetTextHeight(BarDC *dc) {
    (void)dc;
    return 14;
}

int main(int argc, char **argv) {
    const char *output = argc > 2 ? argv[2] : "barcode.svg";
    DWORD mask = argc > 3 ? (DWORD)strtoul(argv[3], NULL, 16) : 0xFFFFFFFFu;
    struct Svg svg = {NULL, 0};
    BarDC dc = {&svg, SvgRectangle, SvgSetTextAlign, SvgTextOut, SvgFillRect, SvgGetTextHeight};
    const int margin = 20, length = 600, height = 150;
    RECT rect;
    BarParams *params;
    DWORD type;
    int drawn;

    if (argc < 2) {
        fprintf(stderr, "usage: %s TEXT [OUTPUT.svg] [MASK]\n", argv[0]);
        return 2;
    }
    params = BarParamsAlloc();
    if (params == NULL) return 3;
    BarParamsSetString(params, argv[1]);
    BarParamsSetType(params, mask);
    params->bAddCheck = 1;
    params->bFillBackground = 1;
    params->nAlign = BAR_ALIGN_CENTER;
    type = BarCodeType(params->lpszText, mask, 1);
    if (type == 0) {
        fprintf(stderr, "no allowed symbology accepts \"%s\"\n", argv[1]);
        BarParamsFree(params);
        return 1;
    }

    svg.file = fopen(output, "w");
    if (svg.file == NULL) {
        perror(output);
        BarParamsFree(params);
        return 1;
    }
    fprintf(svg.file,
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\">\n"
            "<rect width=\"100%%\" height=\"100%%\" fill=\"white\"/>\n"
            "<g font-family=\"monospace\" font-size=\"14\" text-anchor=\"middle\">\n",
            length + 2 * margin, height + 2 * margin);
    rect.left = margin;
    rect.top = margin;
    rect.right = margin + length;
    rect.bottom = margin + height;
    drawn = BarToBarDC(&dc, &rect, params);
    fputs("</g>\n</svg>\n", svg.file);
    if (fclose(svg.file) != 0) drawn = 0;
    printf("%s: %s, %s\n", output, BarCodeName(type), drawn ? "drawn" : "not drawn");
    BarParamsFree(params);
    return drawn ? 0 : 1;
}
