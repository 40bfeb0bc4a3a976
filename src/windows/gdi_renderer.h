// The device-context renderer and the exports built on it, written against
// Win32 alone.
#pragma once

#include <windows.h>

#include <cstdint>

#include "quillmark.h"

// What the renderer's BarDC carries: the device context drawn on, the
// height of the font selected into it, for metafiles, which cannot be
// asked for text metrics, and whether a GDI call failed while drawing.
struct BarHdcUser {
    HDC hdc;
    int32_t nFontHeight;
    bool bFailed;
};

// The renderer's five BarDC operations; lpUser is a BarHdcUser.
int WINAPI HdcRectangle(BarDC *dc, int left, int top, int right, int bottom);
unsigned WINAPI HdcSetTextAlign(BarDC *dc, unsigned flags);
int WINAPI HdcTextOut(BarDC *dc, int x, int y, const char *text, int count);
int WINAPI HdcFillRect(BarDC *dc, const RECT *rect, HBRUSH brush);
int WINAPI HdcGetTextHeight(BarDC *dc);

// One drawing on a device context: what the engine returned, and whether
// a pen, brush, font or GDI call was refused on the way, in which case the
// picture is not to be trusted whatever the engine said.
struct HdcDrawing {
    int result;
    bool resourceFailed;
};
HdcDrawing DrawOnHdc(HDC hdc, const RECT *lpRect, BarParams *lpParams);
