// Code 11: the digits and '-', framed by a start/stop character, with the
// check characters C and K.
#pragma once

#include <cstdint>

struct BarContext;

int Code11Check(const char *text, uint32_t type, int bAddCheck);
void Code11AppendCheck(char *text);
int Code11Draw(BarContext *ctx, const char *text);
