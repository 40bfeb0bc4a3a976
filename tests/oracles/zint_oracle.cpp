#include "oracles/zint_oracle.h"

#include <zint.h>

namespace qmtest {

std::string ZintModules(int symbology, const std::string &data, int option2) {
    zint_symbol *symbol = ZBarcode_Create();
    if (symbol == nullptr) return {};
    symbol->symbology = symbology;
    symbol->option_2 = option2;
    symbol->input_mode = DATA_MODE;
    std::string modules;
    const auto *bytes = reinterpret_cast<const unsigned char *>(data.data());
    if (ZBarcode_Encode(symbol, bytes, static_cast<int>(data.size())) < ZINT_ERROR) {
        for (int col = 0; col < symbol->width; ++col) {
            const bool bar = ((symbol->encoded_data[0][col >> 3] >> (col & 7)) & 1) != 0;
            modules += bar ? '1' : '0';
        }
    }
    ZBarcode_Delete(symbol);
    return modules;
}

}  // namespace qmtest
