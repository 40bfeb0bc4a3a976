// Telepen-A, a full-ASCII code of one 16-module pattern per character.
#pragma once

#include <cstdint>

struct BarContext;

int TelepenCheck(const char *text, uint32_t type, int bAddCheck);
void TelepenAppendCheck(char *text);
int TelepenDraw(BarContext *ctx, const char *text);
