// The library's version and the meanings of the file and picture exports'
// results, for hosts that report them.
#include "quillmark.h"

extern "C" {

const char *WINAPI BarVersion(void) { return QUILLMARK_VERSION; }

const char *WINAPI BarErrorText(int nResult) {
    switch (nResult) {
        case BAR_OK: return "success";
        case BAR_ERR_DRAW:
            return "the symbol cannot be drawn: no allowed symbology takes the text, or the size "
                   "leaves no room for it";
        case BAR_ERR_FILE: return "the file cannot be written";
        case BAR_ERR_RESOURCE: return "memory, a font or another resource ran out";
        case BAR_ERR_OPTIONS: return "the picture's options are malformed or out of their limits";
        case BAR_ERR_FONT:
            return "the text's face is not installed, or is a bitmap face a vector format cannot "
                   "draw";
        default: return "an unknown result";
    }
}

}  // extern "C"
