// zint, the open encoder whose figures stand beside ours: the same data
// encoded (and written as a BMP) through its own interface.
#pragma once

#include <string>

#include "quillmark.h"

namespace qmbench {

struct ZintCase {
    DWORD type;        // our row; it names zint's symbology
    std::string data;  // in zint's notation
};

// Whether zint has a symbology for the row.
bool ZintKnows(DWORD type);
// ZBarcode_Create, ZBarcode_Encode, ZBarcode_Delete: true when encoded.
bool ZintEncode(const ZintCase &c);

// The scale and height that bring zint's bitmap nearest a pixel size.
struct ZintBitmap {
    float scale = 1;
    float height = 50;
    int widthPx = 0;  // what zint then draws
    int heightPx = 0;
};
ZintBitmap ZintBitmapNear(const ZintCase &c, int widthPx, int heightPx);
// ZBarcode_Create, ZBarcode_Encode_and_Print into file (a .bmp),
// ZBarcode_Delete: true when written.
bool ZintWriteBmp(const ZintCase &c, const ZintBitmap &size, const std::string &file);
// The same into a .png file, through zint's own PNG writer.
bool ZintWritePng(const ZintCase &c, const ZintBitmap &size, const std::string &file);

}  // namespace qmbench
