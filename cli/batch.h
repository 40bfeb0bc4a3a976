// A batch: one symbol per line of a file or of standard input, each line
// drawn as it is read, with a bounded number of lines in hand.
#pragma once

#include <functional>
#include <string>

#include "drawing.h"
#include "stop.h"

namespace qm {

struct BatchJob {
    std::string input;    // a file, or "-" for standard input
    std::string pattern;  // of the output names: %n, %t, %%
    int jobs = 1;         // drawing threads
};

// Draws one text into one file; called from any drawing thread, never
// throws.
using DrawLine = std::function<Result(const std::string &text, const std::string &path)>;

// The batch's exit code: the worst of its lines, 64 for a pattern that
// would put several lines into one file, 3 when a thread cannot be
// started, 128 + N when signal N stopped it.
int Batch(const BatchJob &job, const DrawLine &draw, const Stop &stop);

}  // namespace qm
