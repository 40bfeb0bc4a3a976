// EAN-13 PNG labels drawn to memory through BarToPictureMemory by one
// thread and by several in the same run, with their text and without, and
// how many times one thread's rate the threads reach. The labels and the
// picture options are those of the Python package's render bench.
//   quillmark_thread_bench [COUNT] [THREADS] [ROUNDS]
#include <algorithm>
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

// Seconds for every label in threads threads, each taking the next label;
// negative when a label was refused.
double Run(const std::vector<std::string> &labels, int threads, int textPos) {
    BarPictureOptions options{};
    BarPictureDefaults(&options);
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    auto work = [&] {
        for (size_t i = next++; i < labels.size(); i = next++) {
            BarParams params{};
            params.dwStructSize = BAR_PARAMS_SIZE;
            params.lpszText = labels[i].c_str();
            params.dwTypeMask = BAR_EAN13;
            params.nAlign = BAR_ALIGN_CENTER;
            params.nTextPos = textPos;
            void *data = nullptr;
            size_t size = 0;
            if (BarToPictureMemory(&data, &size, &options, &params) != BAR_OK) failed = true;
            BarFreeMemory(data);
        }
    };
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (std::thread &t : pool) t.join();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return failed ? -1 : seconds;
}

}  // namespace

int main(int argc, char **argv) {
    const long count = argc > 1 ? std::atol(argv[1]) : 20000;
    const int threads = argc > 2 ? std::atoi(argv[2]) : 4;
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 5;
    if (count <= 0 || threads <= 0 || rounds <= 0) {
        std::fprintf(stderr, "usage: quillmark_thread_bench [COUNT] [THREADS] [ROUNDS]\n");
        return 64;
    }
    std::vector<std::string> labels;
    for (long i = 0; i < count; ++i) labels.push_back(Label(i));
    std::printf(
        "%ld EAN-13 PNG labels to memory, best of %d rounds, one and %d threads "
        "taking turns\n",
        count, rounds, threads);
    std::printf("%-6s %8s %10s %10s %9s\n", "text", "threads", "labels/s", "us/label", "speed-up");
    for (const int textPos : {BAR_TEXT_DEFAULT, BAR_TEXT_NONE}) {
        double best[2] = {1e30, 1e30};
        // Interleaved, so that a machine busy for a while slows both alike.
        for (int r = 0; r < rounds; ++r) {
            for (int k = 0; k < 2; ++k) {
                const double s = Run(labels, k == 0 ? 1 : threads, textPos);
                if (s < 0) {
                    std::fprintf(stderr, "quillmark_thread_bench: a label was refused\n");
                    return 1;
                }
                best[k] = std::min(best[k], s);
            }
        }
        for (int k = 0; k < 2; ++k)
            std::printf("%-6s %8d %10.0f %10.2f %9.2f\n",
                        textPos == BAR_TEXT_NONE ? "none" : "text", k == 0 ? 1 : threads,
                        static_cast<double>(count) / best[k], best[k] / count * 1e6,
                        best[0] / best[k]);
    }
    return 0;
}
