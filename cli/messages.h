// The program's words to its user: what it quotes of a text, a file name or
// a line is shown with every byte a terminal would obey written as \xHH, so
// that no input can move the cursor, retitle the window or clear the screen.
#pragma once

#include <string>
#include <string_view>

namespace qm {

// The text with the C0 and C1 controls, DEL, the bidirectional overrides
// and every byte that is not part of a well-formed UTF-8 character written
// as \xHH (ESC as \x1B); other characters, backslashes included, as they
// are.
std::string Printable(std::string_view text);

// "quillmark: MESSAGE" and a newline on standard error, the message
// printable; false when standard error takes it not.
bool Say(std::string_view message);

}  // namespace qm
