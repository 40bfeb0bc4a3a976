// The service's counters, and their Prometheus text exposition.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace qm {

class Metrics {
public:
    // The upper bounds of the latency histogram's buckets, in seconds.
    static constexpr std::array<double, 13> kBounds = {
        0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025, 0.05, 0.1, 0.25, 0.5, 1, 2.5, 5};

    // A request answered: its status, the picture format asked for ("" for
    // none) and its seconds from the first byte read to the last written.
    void Answered(int status, const std::string &format, double seconds);

    // Requests being answered, connections open.
    std::atomic<int64_t> inFlight{0}, connections{0};
    // Connections served since the start, and refused at the cap.
    std::atomic<uint64_t> acceptedConnections{0}, refusedConnections{0};

    // The text format, version 0.0.4.
    std::string Exposition() const;

private:
    mutable std::mutex mutex_;
    std::map<std::pair<int, std::string>, uint64_t> requests_;
    std::array<uint64_t, kBounds.size()> buckets_{};  // each bucket alone, not yet cumulative
    uint64_t count_ = 0;
    double sum_ = 0;
};

}  // namespace qm
