// ISBN printed as an EAN-13 in the 978 range, with the ISBN line above.
// The conversions BarEanFromIsbn and BarIsbnFromEan are exported through
// quillmark.h.
#pragma once

#include <cstdint>

struct BarContext;

// The ISBN-10 check character ('0' to '9' or 'X') of the first nine
// characters, which must be digits.
char IsbnCheckChar(const char *text);

// A ten-character ISBN with its right check character; hyphens anywhere
// are ignored.
int IsbnCheck(const char *text, uint32_t type, int bAddCheck);

int IsbnDraw(BarContext *ctx, const char *text);
