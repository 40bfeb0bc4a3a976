/*
 * Lets zint encode the data and copies its module grid out as text, one string for each row. The
 * two postal readers take such rows and turn every bar into one letter. They use a column of one
 * row as an index into the others, so the rows must be equally long, as those from ZintRows are.
 */
#include "oracles/zint_rows.h"

#include <zint.h>

namespace qmtest {

std::vector<std::string> ZintRows(int symbology, const std::string &data, int option2) {
    zint_symbol *symbol = ZBarcode_Create();
    if (symbol == nullptr) return {};
    symbol->symbology = symbology;
    symbol->option_2 = option2;
    symbol->input_mode = DATA_MODE;
    std::vector<std::string> rows;
    const auto *bytes = reinterpret_cast<const unsigned char *>(data.data());
    // Codes below ZINT_ERROR include zint's warnings, which still leave a symbol to read.
    if (ZBarcode_Encode(symbol, bytes, static_cast<int>(data.size())) < ZINT_ERROR) {
        for (int row = 0; row < symbol->rows; ++row) {
            std::string modules;
            for (int col = 0; col < symbol->width; ++col) {
                // Eight modules share a byte, lowest bit first: column 10 is bit 2 of byte 1.
                const bool bar = ((symbol->encoded_data[row][col >> 3] >> (col & 7)) & 1) != 0;
                modules += bar ? '1' : '0';
            }
            rows.push_back(modules);
        }
    }
    ZBarcode_Delete(symbol);
    return rows;
}

std::string ZintPostnetHeights(const std::vector<std::string> &rows) {
    std::string out;
    if (rows.size() != 2) return out;
    for (size_t col = 0; col < rows[1].size(); ++col) {
        // Rows "10001" and "10101" give "FHF".
        if (rows[1][col] == '1') out += rows[0][col] == '1' ? 'F' : 'H';
    }
    return out;
}

std::string ZintRm4sccStates(const std::vector<std::string> &rows) {
    std::string out;
    if (rows.size() != 3) return out;
    for (size_t col = 0; col < rows[1].size(); ++col) {
        if (rows[1][col] != '1') continue;
        const bool up = rows[0][col] == '1', down = rows[2][col] == '1';
        out += up && down ? 'F' : up ? 'A' : down ? 'D' : 'T';
    }
    return out;
}

}  // namespace qmtest
