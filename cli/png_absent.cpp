// The build without libpng and FreeType (the Windows one): PNG is not built
// in, and the program says so before drawing anything.
#include "writers.h"

namespace qm {

bool PngBuiltIn() { return false; }

std::string FindPngFont(const std::string &, std::string &message) {
    message = "PNG output is not built into this quillmark";
    return {};
}

bool WritePng(const Drawing &, const Style &, const std::string &, std::string &,
              std::string &message) {
    message = "PNG output is not built into this quillmark";
    return false;
}

}  // namespace qm
