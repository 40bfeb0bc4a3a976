// The benchmarks of the public interface: every registry row drawn, the
// files and pictures written, Code 128 by length; zint beside them where
// it is found.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "bench.h"
#include "summary.h"

namespace qmbench {

std::filesystem::path &TempDir() {
    static std::filesystem::path dir;
    return dir;
}

}  // namespace qmbench

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    namespace fs = std::filesystem;
    qmbench::TempDir() =
        fs::temp_directory_path() / ("quillmark-bench-" + std::to_string(getpid()));
    fs::create_directories(qmbench::TempDir());

    qmbench::RegisterDrawBenchmarks();
    qmbench::RegisterFileBenchmarks();
    qmbench::RegisterPictureBenchmarks();
    qmbench::RegisterMatrixBenchmarks();
    qmbench::SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::error_code ignored;
    fs::remove_all(qmbench::TempDir(), ignored);
    return 0;
}
