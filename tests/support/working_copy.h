// The engine's working copy of a text, for driving add-check operations
// directly.
#pragma once

#include <cstring>
#include <string>

#include "engine/context.h"

namespace qmtest {

// The text after an add-check operation has rewritten it in a working copy
// of the engine's size.
inline std::string AfterAppendCheck(void (*appendCheck)(char *), const std::string &text) {
    char work[BAR_WORK_SIZE] = {};
    std::memcpy(work, text.data(), text.size());
    appendCheck(work);
    return work;
}

}  // namespace qmtest
