// The file formats the program writes itself, from the library's record of
// a symbol placed on a picture (Drawing), and
// the one way every output file is put in place.
#pragma once

#include <string>

#include "drawing.h"

namespace qm {

struct Style {
    Colour colour;
    Colour background;
    std::string font;  // face; empty: the format's monospaced default
    double dpi = 300;
    bool mono = false;  // PNG: one bit per pixel
};

std::string WriteSvg(const Drawing &drawing, const Style &style);
std::string WriteEps(const Drawing &drawing, const Style &style);

// PNG is built in where libpng and FreeType are (not in the Windows build).
bool PngBuiltIn();
// The font file for the PNG text, found once before any drawing; empty
// with a message when there is none.
std::string FindPngFont(const std::string &face, std::string &message);
// False with a message when the picture cannot be made (no memory, a bad
// font file).
bool WritePng(const Drawing &drawing, const Style &style, const std::string &fontFile,
              std::string &out, std::string &message);

// Writes the bytes to a new file beside the target and renames it over the
// target, so that an existing file is never left half written. "-" is
// standard output. False with a message (errno's words) on failure.
bool PutFile(const std::string &path, const std::string &bytes, std::string &message);

}  // namespace qm
