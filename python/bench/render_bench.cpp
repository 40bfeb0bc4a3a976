// The C side of render_bench.py: COUNT EAN-13 PNG labels drawn to memory
// through BarToPictureMemory in THREADS threads, with the package's
// defaults (0.33 mm modules at 300 dpi, 20 mm high), the labels of
// render_bench.py; "none" draws them without their text. Prints the
// seconds taken and the bytes made.
//   render_bench_c COUNT THREADS [none]
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "quillmark.h"

namespace {

// The I-th label: 400638100000 + I and its check digit (GS1 mod 10).
std::string Label(long i) {
    std::string text = std::to_string(400638100000L + i);
    int sum = 0;
    for (size_t k = 0; k < text.size(); ++k) sum += (text[k] - '0') * (k % 2 == 0 ? 1 : 3);
    text += static_cast<char>('0' + (10 - sum % 10) % 10);
    return text;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 3 && !(argc == 4 && std::string(argv[3]) == "none")) {
        std::fprintf(stderr, "usage: render_bench_c COUNT THREADS [none]\n");
        return 64;
    }
    const long count = std::atol(argv[1]);
    const int threads = std::atoi(argv[2]);
    const int textPos = argc == 4 ? BAR_TEXT_NONE : BAR_TEXT_DEFAULT;
    std::vector<std::string> labels;
    for (long i = 0; i < count; ++i) labels.push_back(Label(i));

    BarPictureOptions options{};
    BarPictureDefaults(&options);
    std::atomic<long> next{0};
    std::atomic<unsigned long long> bytes{0};
    std::atomic<bool> failed{false};
    auto work = [&] {
        unsigned long long made = 0;
        for (long i = next++; i < count; i = next++) {
            BarParams params{};
            params.dwStructSize = BAR_PARAMS_SIZE;
            params.lpszText = labels[static_cast<size_t>(i)].c_str();
            params.dwTypeMask = BAR_EAN13;
            params.nAlign = BAR_ALIGN_CENTER;
            params.nTextPos = textPos;
            void *data = nullptr;
            size_t size = 0;
            if (BarToPictureMemory(&data, &size, &options, &params) != BAR_OK) failed = true;
            made += size;
            BarFreeMemory(data);
        }
        bytes += made;
    };
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (std::thread &t : pool) t.join();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (failed) {
        std::fprintf(stderr, "render_bench_c: a label was refused\n");
        return 1;
    }
    std::printf("%.6f %llu\n", seconds, static_cast<unsigned long long>(bytes));
    return 0;
}
