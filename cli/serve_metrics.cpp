// The service's counters, written out in Prometheus's text format.
#include "serve_metrics.h"

#include <cstdio>

namespace qm {

void Metrics::Answered(int status, const std::string &format, double seconds) {
    const std::lock_guard<std::mutex> lock(mutex_);
    ++requests_[{status, format}];
    for (size_t i = 0; i < kBounds.size(); ++i) {
        if (seconds <= kBounds[i]) {
            ++buckets_[i];
            break;
        }
    }
    ++count_;
    sum_ += seconds;
}

std::string Metrics::Exposition() const {
    std::string out;
    char line[512];
    const std::lock_guard<std::mutex> lock(mutex_);
    out +=
        "# HELP quillmark_http_requests_total Requests answered, by status and picture format.\n"
        "# TYPE quillmark_http_requests_total counter\n";
    for (const auto &[key, count] : requests_) {
        std::snprintf(line, sizeof line,
                      "quillmark_http_requests_total{status=\"%d\",format=\"%s\"} %llu\n",
                      key.first, key.second.c_str(), static_cast<unsigned long long>(count));
        out += line;
    }
    out +=
        "# HELP quillmark_http_request_duration_seconds Time from a request's first byte to its "
        "answer's last.\n"
        "# TYPE quillmark_http_request_duration_seconds histogram\n";
    uint64_t cumulative = 0;
    for (size_t i = 0; i < kBounds.size(); ++i) {
        cumulative += buckets_[i];
        std::snprintf(line, sizeof line,
                      "quillmark_http_request_duration_seconds_bucket{le=\"%g\"} %llu\n",
                      kBounds[i], static_cast<unsigned long long>(cumulative));
        out += line;
    }
    std::snprintf(line, sizeof line,
                  "quillmark_http_request_duration_seconds_bucket{le=\"+Inf\"} %llu\n"
                  "quillmark_http_request_duration_seconds_sum %.9g\n"
                  "quillmark_http_request_duration_seconds_count %llu\n",
                  static_cast<unsigned long long>(count_), sum_,
                  static_cast<unsigned long long>(count_));
    out += line;
    std::snprintf(line, sizeof line,
                  "# HELP quillmark_http_requests_in_flight Requests being answered.\n"
                  "# TYPE quillmark_http_requests_in_flight gauge\n"
                  "quillmark_http_requests_in_flight %lld\n"
                  "# HELP quillmark_http_connections_open Connections open.\n"
                  "# TYPE quillmark_http_connections_open gauge\n"
                  "quillmark_http_connections_open %lld\n",
                  static_cast<long long>(inFlight.load()),
                  static_cast<long long>(connections.load()));
    out += line;
    std::snprintf(line, sizeof line,
                  "# HELP quillmark_http_connections_total Connections served.\n"
                  "# TYPE quillmark_http_connections_total counter\n"
                  "quillmark_http_connections_total %llu\n"
                  "# HELP quillmark_http_connections_refused_total Connections closed at the "
                  "cap.\n"
                  "# TYPE quillmark_http_connections_refused_total counter\n"
                  "quillmark_http_connections_refused_total %llu\n",
                  static_cast<unsigned long long>(acceptedConnections.load()),
                  static_cast<unsigned long long>(refusedConnections.load()));
    out += line;
    return out;
}

}  // namespace qm
