// cpp-httplib's smallest PNG service: a pool of N threads, one a connection.
#include <httplib.h>

#include <cstdlib>

#include "picture.h"

int main(int argc, char **argv) {
    const int port = argc > 1 ? std::atoi(argv[1]) : 8081;
    const size_t threads = argc > 2 ? static_cast<size_t>(std::atoi(argv[2])) : 4;
    httplib::Server server;
    server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    server.Get("/render", [](const httplib::Request &, httplib::Response &response) {
        response.set_content(Ean13Png(), "image/png");
    });
    return server.listen("127.0.0.1", port) ? 0 : 1;
}
