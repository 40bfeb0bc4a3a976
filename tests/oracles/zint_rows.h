// zint as an oracle for symbols of more than one row: the height-modulated
// postal codes, whose bars zint spreads over two or three rows.
#pragma once

#include <string>
#include <vector>

namespace qmtest {

// Every row zint encodes for data, each as a string of '1' bar and '0'
// space; empty on error.
std::vector<std::string> ZintRows(int symbology, const std::string &data, int option2 = 0);

}  // namespace qmtest
