// zint as an oracle for symbols of more than one row: the height-modulated
// postal codes, whose bars zint spreads over two or three rows.
#pragma once

#include <string>
#include <vector>

namespace qmtest {

// Every row zint encodes for data, each as a string of '1' bar and '0'
// space; empty on error.
std::vector<std::string> ZintRows(int symbology, const std::string &data, int option2 = 0);

// zint's postal rows read as bar heights, left to right, in the letters of
// support/postal_bars.h: its middle row holds every bar, at a pitch of 2,
// the first row the parts that reach up, and (RM4SCC) the third the parts
// that reach down. Postnet 'F' full and 'H' half; RM4SCC 'F' full, 'A'
// ascender, 'D' descender, 'T' tracker. Empty where the rows are not two
// (Postnet) or three (RM4SCC).
std::string ZintPostnetHeights(const std::vector<std::string> &rows);
std::string ZintRm4sccStates(const std::vector<std::string> &rows);

}  // namespace qmtest
