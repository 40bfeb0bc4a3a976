// zint, an independent encoder, as an oracle for module patterns: the first
// row of the symbol it encodes, as a string of '1' bar and '0' space.
#pragma once

#include <string>

namespace qmtest {

// symbology is zint's BARCODE_... number; option2 as zint's option_2 (for
// most linear symbologies: 1 adds the check character). Empty on error.
std::string ZintModules(int symbology, const std::string &data, int option2 = 0);

}  // namespace qmtest
