/* The layout of the records as this WebAssembly build of the library lays
 * them out, which js/src/api.js checks its own offsets against when it
 * binds, so that a drifted offset fails at load and not in a picture. */
#include <stddef.h>
#include <stdint.h>

#include "quillmark.h"

/* In the order of LAYOUT in js/src/api.js. */
static const int32_t kLayout[] = {
    sizeof(BarParams),
    offsetof(BarParams, dwStructSize),
    offsetof(BarParams, lpszText),
    offsetof(BarParams, dwTypeMask),
    offsetof(BarParams, nOrientation),
    offsetof(BarParams, nAlign),
    offsetof(BarParams, bAddCheck),
    offsetof(BarParams, nTextPos),
    offsetof(BarParams, crColor),
    sizeof(BarPictureOptions),
    offsetof(BarPictureOptions, dwStructSize),
    offsetof(BarPictureOptions, nResolution),
    offsetof(BarPictureOptions, nHeight),
    offsetof(BarPictureOptions, nTextHeight),
    offsetof(BarPictureOptions, dwForeground),
    offsetof(BarPictureOptions, lpszFace),
    offsetof(BarSymbol, dwType),
    offsetof(BarSymbol, nWidth),
    offsetof(BarSymbol, nHeight),
    offsetof(BarSymbol, nTextHeight),
    offsetof(BarSymbol, nLeadingBlank),
    offsetof(BarSymbol, nTrailingBlank),
    offsetof(BarSymbol, nQuietLeft),
    offsetof(BarSymbol, nQuietRight),
    offsetof(BarSymbol, nBarCount),
    offsetof(BarSymbol, nTextCount),
    offsetof(BarSymbol, lpBars),
    offsetof(BarSymbol, lpTexts),
    sizeof(BarSymbolBar),
    offsetof(BarSymbolBar, nTop),
    offsetof(BarSymbolBar, nRight),
    offsetof(BarSymbolBar, nBottom),
    sizeof(BarSymbolText),
    offsetof(BarSymbolText, nAcross),
    offsetof(BarSymbolText, dwAlign),
    offsetof(BarSymbolText, nSide),
    offsetof(BarSymbolText, nPart),
    offsetof(BarSymbolText, lpszText),
    offsetof(BarParams, nEcc),
    offsetof(BarParams, nSymbolSize),
    offsetof(BarParams, nEci),
    offsetof(BarSymbol, nRows),
    offsetof(BarSymbol, nColumns),
    offsetof(BarSymbol, lpModules),
};

/* The entry at index, or -1 past the last. */
int32_t QuillmarkLayout(int32_t index) {
    return index >= 0 && index < (int32_t)(sizeof kLayout / sizeof kLayout[0]) ? kLayout[index]
                                                                               : -1;
}
