// quillmark serve: the program as an HTTP service of labels.
#pragma once

#include <string>
#include <vector>

namespace qm {

// The command line after "serve"; the program's exit code.
int Serve(const std::vector<std::string> &args);

}  // namespace qm
