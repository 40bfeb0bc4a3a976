// Writes the traces of the reference table (reference_cases.h) into a
// directory, one file per sample, for the Windows tests to compare with.
//
//   quillmark_reference DIRECTORY
#include <cstdio>
#include <string>

#include "reference_cases.h"

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: quillmark_reference DIRECTORY\n");
        return 2;
    }
    for (const qmref::Sample &sample : qmref::kSamples) {
        const std::string path = std::string(argv[1]) + "/" + sample.name + ".trace";
        std::FILE *file = std::fopen(path.c_str(), "wb");
        if (file == nullptr) {
            std::perror(path.c_str());
            return 1;
        }
        const std::string trace = qmref::TraceAll(sample);
        const bool written = std::fwrite(trace.data(), 1, trace.size(), file) == trace.size();
        if (std::fclose(file) != 0 || !written) {
            std::fprintf(stderr, "%s: not written\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
