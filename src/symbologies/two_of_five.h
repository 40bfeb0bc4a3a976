// 2 of 5 interleaved, industrial and matrix.
#pragma once

#include <cstdint>

struct BarContext;

int Interleaved25Check(const char *text, uint32_t type, int bAddCheck);
int Interleaved25Draw(BarContext *ctx, const char *text);
int Industrial25Draw(BarContext *ctx, const char *text);
int Matrix25Draw(BarContext *ctx, const char *text);
void TwoOfFiveAppendCheck(char *text);
