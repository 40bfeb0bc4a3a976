// The device-context renderer and the exports built on it, written against
// Win32 alone.
#pragma once

#include <windows.h>

#include <cstdint>

#include "quillmark.h"

// What the renderer's BarDC carries: the device context drawn on and the
// height of the font selected into it, for metafiles, which cannot be
// asked for text metrics.
struct BarHdcUser {
    HDC hdc;
    int32_t nFontHeight;
};

// The renderer's five BarDC operations; lpUser is a BarHdcUser.
int WINAPI HdcRectangle(BarDC *dc, int left, int top, int right, int bottom);
unsigned WINAPI HdcSetTextAlign(BarDC *dc, unsigned flags);
int WINAPI HdcTextOut(BarDC *dc, int x, int y, const char *text, int count);
int WINAPI HdcFillRect(BarDC *dc, const RECT *rect, HBRUSH brush);
int WINAPI HdcGetTextHeight(BarDC *dc);
