// MSI, a numeric code of four bits per digit.
#pragma once

#include <cstdint>

struct BarContext;

int MsiCheck(const char *text, uint32_t type, int bAddCheck);
void MsiAppendCheck(char *text);
int MsiDraw(BarContext *ctx, const char *text);
