// ISBN printed as an EAN-13 in the 978 range (a 13-digit ISBN in the 978
// or 979 range as itself), with the ISBN line above.
// The conversions BarEanFromIsbn and BarIsbnFromEan are exported through
// quillmark.h.
#pragma once

#include <cstdint>

struct BarContext;

// The ISBN-10 check character ('0' to '9' or 'X') of the first nine
// characters, which must be digits.
char IsbnCheckChar(const char *text);

// A ten-character ISBN with its right check character, hyphens anywhere
// ignored; or a 13-digit ISBN beginning with 978 or 979 with its right
// EAN-13 check digit, hyphens and blanks anywhere ignored.
int IsbnCheck(const char *text, uint32_t type, int bAddCheck);

// The EAN-13 of an ISBN as BarEanFromIsbn takes it: ten characters with
// the right check character, hyphens anywhere; nine digits without it; or a
// 13-digit ISBN as IsbnCheck takes it. True with the 13 digits and a
// terminator in ean; false, ean untouched, for anything else.
bool IsbnEan13(const char *text, char (&ean)[14]);

int IsbnDraw(BarContext *ctx, const char *text);
