// Postnet and RM4SCC, the postal codes whose information lies in the
// heights of evenly spaced bars.
#pragma once

#include <cstdint>

struct BarContext;

int PostnetCheck(const char *text, uint32_t type, int bAddCheck);
void PostnetAppendCheck(char *text);
int PostnetDraw(BarContext *ctx, const char *text);

int Rm4sccCheck(const char *text, uint32_t type, int bAddCheck);
void Rm4sccAppendCheck(char *text);
int Rm4sccDraw(BarContext *ctx, const char *text);
