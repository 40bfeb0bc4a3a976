// The service's HTTP/1.1 server: connections, limits, timeouts, the
// routes and the drain on SIGTERM.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace qm {

struct ServeSettings {
    std::string address = "127.0.0.1";
    unsigned short port = 8080;  // 0: a free one, said on standard error
    int threads = 1;
    size_t maxBody = 64 * 1024;                       // bytes of a request's body; beyond, 413
    size_t maxTarget = 8 * 1024;                      // of its target; beyond, 414
    size_t maxHeader = 16 * 1024;                     // of its header fields; beyond, 431
    std::chrono::milliseconds requestTimeout{10000};  // a request read or an answer written
    std::chrono::milliseconds idleTimeout{5000};      // waiting for a request
    int maxConnections = 1024;
    bool accessLog = true;
};

// Serves until SIGTERM or SIGINT, then answers the requests it has and
// returns 0; non-zero with the reason said when it cannot listen.
int RunServer(const ServeSettings &settings);

}  // namespace qm
