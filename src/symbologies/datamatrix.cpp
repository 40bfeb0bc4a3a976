// Data Matrix ECC 200: placeholder until the encoder lands.
#include "symbologies/datamatrix.h"

namespace qmdatamatrix {

Matrix Encode(const Request &) {
    Matrix out;
    out.why = "Data Matrix is not built yet";
    return out;
}

}  // namespace qmdatamatrix
