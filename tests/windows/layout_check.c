/*
 * The records of the interface as a C99 host on Windows sees them, with the
 * real <windows.h>. Compiled with the DLL: a layout that drifts from the one
 * hosts were built against stops the build.
 */
#include <quillmark.h>
#include <stddef.h>

#define LAYOUT_CHECK(name, condition) typedef char layout_check_##name[(condition) ? 1 : -1]

LAYOUT_CHECK(params_size, sizeof(BarParams) == 304 && BAR_PARAMS_SIZE == 304);
LAYOUT_CHECK(logfont_size, sizeof(LOGFONTA) == 60);
LAYOUT_CHECK(rect_size, sizeof(RECT) == 16);
LAYOUT_CHECK(params_first, offsetof(BarParams, dwStructSize) == 0);

#if defined(_WIN64)
LAYOUT_CHECK(dc_size, sizeof(BarDC) == 48);
LAYOUT_CHECK(params_text, offsetof(BarParams, lpszText) == 8);
LAYOUT_CHECK(params_mask, offsetof(BarParams, dwTypeMask) == 16);
LAYOUT_CHECK(params_font, offsetof(BarParams, lpLogFont) == 24);
LAYOUT_CHECK(params_narrow, offsetof(BarParams, nNarrow) == 32);
LAYOUT_CHECK(params_addon, offsetof(BarParams, nAddonTextPos) == 64);
/* The tail opens with the two-dimensional symbols' options. */
LAYOUT_CHECK(params_ecc, offsetof(BarParams, nEcc) == 68);
LAYOUT_CHECK(params_eci, offsetof(BarParams, nEci) == 76);
LAYOUT_CHECK(params_reserved, offsetof(BarParams, reserved) == 80);
#else
/* The 32-bit form: thirteen 32-bit fields, then the reserved tail. */
LAYOUT_CHECK(dc_size, sizeof(BarDC) == 24);
LAYOUT_CHECK(params_text, offsetof(BarParams, lpszText) == 4);
LAYOUT_CHECK(params_mask, offsetof(BarParams, dwTypeMask) == 8);
LAYOUT_CHECK(params_font, offsetof(BarParams, lpLogFont) == 12);
LAYOUT_CHECK(params_narrow, offsetof(BarParams, nNarrow) == 16);
LAYOUT_CHECK(params_wide, offsetof(BarParams, nWide) == 20);
LAYOUT_CHECK(params_orientation, offsetof(BarParams, nOrientation) == 24);
LAYOUT_CHECK(params_align, offsetof(BarParams, nAlign) == 28);
LAYOUT_CHECK(params_check, offsetof(BarParams, bAddCheck) == 32);
LAYOUT_CHECK(params_textpos, offsetof(BarParams, nTextPos) == 36);
LAYOUT_CHECK(params_fill, offsetof(BarParams, bFillBackground) == 40);
LAYOUT_CHECK(params_color, offsetof(BarParams, crColor) == 44);
LAYOUT_CHECK(params_addon, offsetof(BarParams, nAddonTextPos) == 48);
LAYOUT_CHECK(params_ecc, offsetof(BarParams, nEcc) == 52);
LAYOUT_CHECK(params_eci, offsetof(BarParams, nEci) == 60);
LAYOUT_CHECK(params_reserved, offsetof(BarParams, reserved) == 64);
#endif

/* The callbacks' slots, in the order hosts fill them. */
LAYOUT_CHECK(dc_user, offsetof(BarDC, lpUser) == 0);
LAYOUT_CHECK(dc_rectangle, offsetof(BarDC, pfnRectangle) == sizeof(void *));
LAYOUT_CHECK(dc_text_height, offsetof(BarDC, pfnGetTextHeight) == 5 * sizeof(void *));
