// The two-dimensional rows: the block's options turned into an encoder's
// request, a GS1 element string into its data, and the matrix planned as
// one operation of bars per row of modules, each row its share of the
// height between the text reserves.
#include "symbologies/matrix_rows.h"

#include <cstring>
#include <string_view>
#include <vector>

#include "engine/context.h"
#include "engine/limits.h"
#include "symbologies/datamatrix.h"
#include "symbologies/gs1.h"
#include "symbologies/gs1_digital_link.h"
#include "symbologies/qrcode.h"

namespace {

bool IsGs1(uint32_t type) { return type == BAR_GS1_QRCODE || type == BAR_GS1_DATAMATRIX; }

// An http or https address, its scheme in any case, as a Digital Link URI
// opens.
bool IsWebAddress(const char *text) {
    const auto opens = [text](std::string_view scheme) {
        for (size_t i = 0; i < scheme.size(); ++i) {
            const char c = text[i];
            if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != scheme[i])
                return false;
        }
        return true;
    };
    return opens("http://") || opens("https://");
}

// The data to encode: the text's bytes, or a GS1 element string's data with
// FNC1 between its fields. Empty with the reason when there is none.
std::string DataOf(const char *text, uint32_t type, std::string &why) {
    if (text == nullptr || text[0] == '\0') {
        why = "the text is empty: a symbol encodes at least one character";
        return {};
    }
    if (!IsGs1(type)) return text;
    // A GS1 Digital Link URI is carried as its element string, checked by
    // the same rules.
    std::string elements;
    if (IsWebAddress(text)) {
        why = qmgs1::FromDigitalLink(text, elements);
        if (!why.empty()) return {};
        text = elements.c_str();
    }
    qmgs1::Encoded encoded = qmgs1::Encode(text, 0);
    why = std::move(encoded.why);
    return why.empty() ? std::move(encoded.data) : std::string();
}

// The QR Code request of the options; false with the reason for one out of
// range.
bool QrRequest(uint32_t type, int32_t ecc, int32_t size, int32_t eci, qmqrcode::Request &request,
               std::string &why) {
    if (ecc < BAR_ECC_DEFAULT || ecc > BAR_ECC_H) {
        why = "QR Code's error correction is L, M, Q or H (nEcc 1 to 4, or 0 for M)";
        return false;
    }
    if (size < 0 || size > 40) {
        why = "a QR Code's version is 1 to 40, or 0 for the smallest that holds the text";
        return false;
    }
    if (eci < 0 || eci > 999999) {
        why = "an ECI is 1 to 999999, or 0 for none";
        return false;
    }
    request.gs1 = IsGs1(type);
    if (request.gs1 && eci != 0) {
        why = "GS1 data takes no ECI";
        return false;
    }
    request.level = ecc == BAR_ECC_DEFAULT ? qmqrcode::Level::kM
                                           : static_cast<qmqrcode::Level>(ecc - BAR_ECC_L);
    request.version = size;
    request.eci = eci;
    return true;
}

bool DataMatrixRequest(uint32_t type, int32_t ecc, int32_t size, int32_t eci,
                       qmdatamatrix::Request &request, std::string &why) {
    if (ecc != BAR_ECC_DEFAULT) {
        why = "Data Matrix has one level of error correction: nEcc is 0";
        return false;
    }
    if (eci != 0) {
        why = "Data Matrix takes no ECI here: its text is Latin-1";
        return false;
    }
    if (size < 0) {
        why = "a Data Matrix size is 1 or more, or 0 for the smallest that holds the text";
        return false;
    }
    request.gs1 = IsGs1(type);
    request.size = size;
    return true;
}

// The matrix of the text for the type, or empty with the reason.
struct Encoded {
    int rows = 0, columns = 0;
    std::vector<uint8_t> modules;
    std::string why;
};

Encoded EncodeMatrix(const char *text, uint32_t type, int32_t ecc, int32_t size, int32_t eci) {
    Encoded out;
    const std::string data = DataOf(text, type, out.why);
    if (!out.why.empty()) return out;
    if (type == BAR_QRCODE || type == BAR_GS1_QRCODE) {
        qmqrcode::Request request;
        if (!QrRequest(type, ecc, size, eci, request, out.why)) return out;
        request.data = data;
        qmqrcode::Matrix m = qmqrcode::Encode(request);
        out = {m.rows, m.columns, std::move(m.modules), std::move(m.why)};
    } else {
        qmdatamatrix::Request request;
        if (!DataMatrixRequest(type, ecc, size, eci, request, out.why)) return out;
        request.data = data;
        qmdatamatrix::Matrix m = qmdatamatrix::Encode(request);
        out = {m.rows, m.columns, std::move(m.modules), std::move(m.why)};
    }
    if (out.why.empty() && (out.rows <= 0 || out.columns <= 0 ||
                            out.modules.size() != size_t(out.rows) * size_t(out.columns))) {
        out.why = "the encoder gave no matrix";
    }
    return out;
}

// Whether the default options take the text: the loosest level, as a check
// knows no block.
int Check(const char *text, uint32_t type) {
    if (text == nullptr || strnlen(text, BAR_MAX_MATRIX_TEXT + 1) > BAR_MAX_MATRIX_TEXT) return 0;
    std::string why;
    const std::string data = DataOf(text, type, why);
    if (!why.empty()) return 0;
    if (type == BAR_QRCODE || type == BAR_GS1_QRCODE) {
        qmqrcode::Request request;
        request.data = data;
        request.gs1 = IsGs1(type);
        request.level = qmqrcode::Level::kL;
        return qmqrcode::WhyNot(request).empty() ? 1 : 0;
    }
    qmdatamatrix::Request request;
    request.data = data;
    request.gs1 = IsGs1(type);
    return qmdatamatrix::Encode(request).why.empty() ? 1 : 0;
}

// The matrix as bars: each row of modules one operation from its top edge
// to the next row's, the dark runs its bars; refused where the rows would
// have no height each.
int Draw(BarContext *ctx, const char *text) {
    const Encoded m = EncodeMatrix(text, ctx->dwType, ctx->nEcc, ctx->nSymbolSize, ctx->nEci);
    if (!m.why.empty()) return 0;
    const Across top = ctx->nTopReserve;
    const Across span = ctx->nHeight - ctx->nBottomReserve - top;
    if (!BarRequireAtLeast(ctx, span, m.rows)) return 0;
    std::vector<Across> edges(size_t(m.rows) + 1);
    // span * r / rows, in parts that stay within range at any height.
    const Across share = span / m.rows, rest = span % m.rows;
    for (int r = 0; r <= m.rows; ++r) edges[size_t(r)] = top + share * r + rest * r / m.rows;
    const int start = ctx->nCursor;
    for (int r = 0; r < m.rows; ++r) {
        const uint8_t *row = m.modules.data() + size_t(r) * size_t(m.columns);
        for (int c = 0; c < m.columns;) {
            if (row[c] == 0) {
                ++c;
                continue;
            }
            int end = c;
            while (end < m.columns && row[end] != 0) ++end;
            BarRect(ctx, start + c, edges[size_t(r)], start + end, edges[size_t(r) + 1]);
            c = end;
        }
    }
    ctx->nCursor = start + m.columns;
    if (ctx->pPlan != nullptr) {
        BarModuleMatrix &matrix = ctx->pPlan->matrix;
        matrix.kind = ctx->dwType;
        matrix.rows = m.rows;
        matrix.columns = m.columns;
        matrix.modules = m.modules;
    }
    return 1;
}

}  // namespace

int QrCodeCheck(const char *text, uint32_t type, int) { return Check(text, type); }
int QrCodeDraw(BarContext *ctx, const char *text) { return Draw(ctx, text); }
int DataMatrixCheck(const char *text, uint32_t type, int) { return Check(text, type); }
int DataMatrixDraw(BarContext *ctx, const char *text) { return Draw(ctx, text); }

std::string MatrixWhyRefused(const char *text, uint32_t type, int32_t ecc, int32_t size,
                             int32_t eci) {
    if (text != nullptr && strnlen(text, BAR_MAX_MATRIX_TEXT + 1) > BAR_MAX_MATRIX_TEXT)
        return "the text has more than " + std::to_string(BAR_MAX_MATRIX_TEXT) +
               " characters, more than a two-dimensional symbol takes";
    return EncodeMatrix(text, type, ecc, size, eci).why;
}
