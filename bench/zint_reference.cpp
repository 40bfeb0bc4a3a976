#include "zint_reference.h"

#include <zint.h>

#include <algorithm>
#include <cmath>

namespace qmbench {
namespace {

struct ZintRow {
    DWORD type;
    int symbology;
    int option2;  // MSI: the modulo 10 check digit, as our row appends it
};

// Composite rows are zint's main symbology with the add-on behind a '+'.
constexpr ZintRow kZintRows[] = {
    {BAR_EAN13, BARCODE_EANX, 0},
    {BAR_EAN8, BARCODE_EANX, 0},
    {BAR_UPCA, BARCODE_UPCA, 0},
    {BAR_UPCE, BARCODE_UPCE, 0},
    {BAR_ISBN, BARCODE_ISBNX, 0},
    {BAR_2OF5_INTERLEAVED, BARCODE_C25INTER, 0},
    {BAR_2OF5_INDUSTRIAL, BARCODE_C25IND, 0},
    {BAR_2OF5_MATRIX, BARCODE_C25STANDARD, 0},
    {BAR_CODABAR, BARCODE_CODABAR, 0},
    {BAR_PZN, BARCODE_PZN, 0},
    {BAR_CODE39, BARCODE_CODE39, 0},
    {BAR_CODE39_EXT, BARCODE_EXCODE39, 0},
    {BAR_CODE93, BARCODE_CODE93, 0},
    {BAR_CODE93_EXT, BARCODE_CODE93, 0},
    {BAR_CODE128, BARCODE_CODE128, 0},
    {BAR_EAN128, BARCODE_GS1_128, 0},
    {BAR_RM4SCC, BARCODE_RM4SCC, 0},
    {BAR_POSTNET, BARCODE_POSTNET, 0},
    {BAR_MSI, BARCODE_MSI_PLESSEY, 1},
    {BAR_EAN13 | BAR_EAN5, BARCODE_EANX, 0},
    {BAR_EAN13 | BAR_EAN2, BARCODE_EANX, 0},
    {BAR_UPCA | BAR_EAN5, BARCODE_UPCA, 0},
    {BAR_UPCA | BAR_EAN2, BARCODE_UPCA, 0},
    {BAR_EAN8 | BAR_EAN5, BARCODE_EANX, 0},
    {BAR_EAN8 | BAR_EAN2, BARCODE_EANX, 0},
    {BAR_UPCE | BAR_EAN5, BARCODE_UPCE, 0},
    {BAR_UPCE | BAR_EAN2, BARCODE_UPCE, 0},
    {BAR_ISBN | BAR_EAN5, BARCODE_ISBNX, 0},
    {BAR_EAN2, BARCODE_EANX, 0},
    {BAR_EAN5, BARCODE_EANX, 0},
    {BAR_IDENTCODE, BARCODE_DPIDENT, 0},
    {BAR_LEITCODE, BARCODE_DPLEIT, 0},
    {BAR_CODE11, BARCODE_CODE11, 0},
    {BAR_TELEPEN, BARCODE_TELEPEN, 0},
};

const ZintRow *RowOf(DWORD type) {
    for (const ZintRow &row : kZintRows) {
        if (row.type == type) return &row;
    }
    return nullptr;
}

zint_symbol *Prepared(const ZintRow &row) {
    zint_symbol *symbol = ZBarcode_Create();
    if (symbol == nullptr) return nullptr;
    symbol->symbology = row.symbology;
    symbol->option_2 = row.option2;
    return symbol;
}

const unsigned char *Bytes(const std::string &data) {
    return reinterpret_cast<const unsigned char *>(data.c_str());
}

}  // namespace

bool ZintKnows(DWORD type) { return RowOf(type) != nullptr; }

bool ZintEncode(const ZintCase &c) {
    zint_symbol *symbol = Prepared(*RowOf(c.type));
    if (symbol == nullptr) return false;
    const int result = ZBarcode_Encode(symbol, Bytes(c.data), static_cast<int>(c.data.size()));
    ZBarcode_Delete(symbol);
    return result < ZINT_ERROR;
}

// zint draws a module as a whole number of pixels, two per unit of scale,
// so the scale is set from the bitmap of scale 1 and the height follows.
ZintBitmap ZintBitmapNear(const ZintCase &c, int widthPx, int heightPx) {
    ZintBitmap size;
    for (int pass = 0; pass < 2; ++pass) {
        zint_symbol *symbol = Prepared(*RowOf(c.type));
        if (symbol == nullptr) return {};
        symbol->scale = size.scale;
        symbol->height = size.height;
        const int data = static_cast<int>(c.data.size());
        if (ZBarcode_Encode(symbol, Bytes(c.data), data) >= ZINT_ERROR ||
            ZBarcode_Buffer(symbol, 0) >= ZINT_ERROR) {
            ZBarcode_Delete(symbol);
            return {};
        }
        if (pass == 0) {
            size.scale = std::max(0.5f, std::round(2.0f * static_cast<float>(widthPx) /
                                                   static_cast<float>(symbol->bitmap_width)) /
                                            2.0f);
            size.height = size.height * static_cast<float>(heightPx) /
                          static_cast<float>(symbol->bitmap_height) / size.scale;
        } else {
            size.widthPx = symbol->bitmap_width;
            size.heightPx = symbol->bitmap_height;
        }
        ZBarcode_Delete(symbol);
    }
    return size;
}

namespace {

// zint chooses the format by the file's extension.
bool ZintPrint(const ZintCase &c, const ZintBitmap &size, const std::string &file) {
    zint_symbol *symbol = Prepared(*RowOf(c.type));
    if (symbol == nullptr) return false;
    symbol->scale = size.scale;
    symbol->height = size.height;
    symbol->outfile[file.copy(symbol->outfile, sizeof symbol->outfile - 1)] = '\0';
    const int result =
        ZBarcode_Encode_and_Print(symbol, Bytes(c.data), static_cast<int>(c.data.size()), 0);
    ZBarcode_Delete(symbol);
    return result < ZINT_ERROR;
}

}  // namespace

bool ZintWriteBmp(const ZintCase &c, const ZintBitmap &size, const std::string &file) {
    return ZintPrint(c, size, file);
}

bool ZintWritePng(const ZintCase &c, const ZintBitmap &size, const std::string &file) {
    return ZintPrint(c, size, file);
}

}  // namespace qmbench
