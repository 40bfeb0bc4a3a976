// The two- and five-digit add-ons, alone and behind a main symbol.
#pragma once

#include <cstdint>

struct BarContext;

int Ean5Check(const char *text, uint32_t type, int bAddCheck);
int Ean2Check(const char *text, uint32_t type, int bAddCheck);
// The bars only, from nCursor, which ends past the add-on's last digit.
int Ean5Draw(BarContext *ctx, const char *text);
int Ean2Draw(BarContext *ctx, const char *text);

int Ean5Checksum(const char *text);
int Ean2Value(const char *text);

// A composite text is the main symbol's text, one blank or plus sign and
// the add-on's digits, 19 characters at most; each part fits 20 bytes.
inline constexpr int kCompositeMaxText = 19;
inline constexpr int kCompositePartSize = kCompositeMaxText + 1;
int CompositeSplit(const char *text, char *mainPart, char *addonPart);

// The operations of the nine composite rows; both get the row's own type,
// whose main and add-on rows check the parts, and the draw plans the main
// symbol and the add-on behind it.
int CompositeCheck(const char *text, uint32_t type, int bAddCheck);
int CompositeDraw(BarContext *ctx, const char *text);
