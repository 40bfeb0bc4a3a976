// GS1 element strings as the symbol record, the pictures and the refusals
// take them: an EAN 128 block whose text opens with a bracket, "(01)..." or
// "[01]...", which GS1 data itself never does (it opens with an
// identifier's digits).
#pragma once

#include "quillmark.h"

inline bool IsGs1ElementString(const char *text, DWORD mask) {
    return mask == BAR_EAN128 && text != nullptr && (text[0] == '(' || text[0] == '[');
}
