// Codabar: digits and six punctuation characters between a start and a
// stop letter that the caller writes into the text.
#pragma once

#include <cstdint>

struct BarContext;

int CodabarCheck(const char *text, uint32_t type, int bAddCheck);
void CodabarAppendCheck(char *text);
int CodabarDraw(BarContext *ctx, const char *text);
