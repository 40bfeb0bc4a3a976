#include "oracles/zint_oracle.h"

#include "oracles/zint_rows.h"

#include <zint.h>

#include <string>

namespace qmtest {

static_assert(zint::kCode11 == BARCODE_CODE11);
static_assert(zint::kMatrix25 == BARCODE_C25STANDARD);
static_assert(zint::kInterleaved25 == BARCODE_C25INTER);
static_assert(zint::kIndustrial25 == BARCODE_C25IND);
static_assert(zint::kCode39 == BARCODE_CODE39);
static_assert(zint::kExtCode39 == BARCODE_EXCODE39);
static_assert(zint::kEan == BARCODE_EANX);
static_assert(zint::kCodabar == BARCODE_CODABAR);
static_assert(zint::kGs1_128 == BARCODE_GS1_128);
static_assert(zint::kCode128 == BARCODE_CODE128);
static_assert(zint::kLeitcode == BARCODE_DPLEIT);
static_assert(zint::kIdentcode == BARCODE_DPIDENT);
static_assert(zint::kCode93 == BARCODE_CODE93);
static_assert(zint::kTelepen == BARCODE_TELEPEN);
static_assert(zint::kUpcA == BARCODE_UPCA);
static_assert(zint::kUpcE == BARCODE_UPCE);
static_assert(zint::kPostnet == BARCODE_POSTNET);
static_assert(zint::kMsi == BARCODE_MSI_PLESSEY);
static_assert(zint::kPzn == BARCODE_PZN);
static_assert(zint::kIsbn == BARCODE_ISBNX);
static_assert(zint::kRm4scc == BARCODE_RM4SCC);

std::string ZintModules(int symbology, const std::string &data, int option2) {
    const std::vector<std::string> rows = ZintRows(symbology, data, option2);
    return rows.empty() ? std::string() : rows[0];
}

std::string ZintText(int symbology, const std::string &data) {
    zint_symbol *symbol = ZBarcode_Create();
    if (symbol == nullptr) return {};
    symbol->symbology = symbology;
    std::string text;
    const auto *bytes = reinterpret_cast<const unsigned char *>(data.c_str());
    if (ZBarcode_Encode(symbol, bytes, static_cast<int>(data.size())) < ZINT_ERROR)
        text = reinterpret_cast<const char *>(symbol->text);
    ZBarcode_Delete(symbol);
    return text;
}

std::string ZintGs1Complaint(const std::string &elements) {
    zint_symbol *symbol = ZBarcode_Create();
    if (symbol == nullptr) return "zint: out of memory";
    symbol->symbology = BARCODE_GS1_128;
    symbol->input_mode = GS1_MODE;
    const auto *bytes = reinterpret_cast<const unsigned char *>(elements.c_str());
    const int result = ZBarcode_Encode(symbol, bytes, static_cast<int>(elements.size()));
    std::string complaint = result == 0 ? "" : symbol->errtxt;
    if (result != 0 && complaint.empty()) complaint = "zint: " + std::to_string(result);
    ZBarcode_Delete(symbol);
    return complaint;
}

std::vector<std::string> ZintQrCode(const ZintQrRequest &request, std::string *why) {
    std::vector<std::string> rows;
    zint_symbol *symbol = ZBarcode_Create();
    if (symbol == nullptr) {
        *why = "zint: out of memory";
        return rows;
    }
    symbol->symbology = BARCODE_QRCODE;
    symbol->option_1 = request.level;
    symbol->option_2 = request.version;
    if (request.mask >= 0) symbol->option_3 = (request.mask + 1) << 8;
    symbol->eci = request.eci;
    symbol->input_mode = request.gs1 ? GS1_MODE : request.utf8 ? UNICODE_MODE : DATA_MODE;
    const auto *bytes = reinterpret_cast<const unsigned char *>(request.data.data());
    if (ZBarcode_Encode(symbol, bytes, static_cast<int>(request.data.size())) >= ZINT_ERROR) {
        *why = symbol->errtxt;
    } else {
        for (int row = 0; row < symbol->rows; ++row) {
            std::string modules;
            for (int col = 0; col < symbol->width; ++col) {
                modules +=
                    ((symbol->encoded_data[row][col >> 3] >> (col & 7)) & 1) != 0 ? '1' : '0';
            }
            rows.push_back(modules);
        }
    }
    ZBarcode_Delete(symbol);
    return rows;
}

}  // namespace qmtest
