// Boost.Beast's smallest PNG service: N threads on one io_context, every
// connection a coroutine-free chain of asynchronous reads and writes.
// Boost 1.74's Asio uses std::exchange without including <utility>.
#include <utility>

#include <boost/asio.hpp>
#include <boost/beast.hpp>

#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "picture.h"

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

struct Session : std::enable_shared_from_this<Session> {
    explicit Session(tcp::socket socket) : stream(std::move(socket)) {}
    beast::tcp_stream stream;
    beast::flat_buffer buffer;
    http::request<http::string_body> request;
    http::response<http::string_body> response;

    void Read() {
        request = {};
        http::async_read(stream, buffer, request,
                         [self = shared_from_this()](beast::error_code error, size_t) {
                             if (!error) self->Answer();
                         });
    }
    void Answer() {
        response = {http::status::ok, request.version()};
        response.set(http::field::content_type, "image/png");
        response.body() = Ean13Png();
        response.keep_alive(request.keep_alive());
        response.prepare_payload();
        http::async_write(stream, response,
                          [self = shared_from_this()](beast::error_code error, size_t) {
                              if (!error && self->response.keep_alive()) self->Read();
                          });
    }
};

void Accept(tcp::acceptor &acceptor) {
    acceptor.async_accept([&acceptor](beast::error_code error, tcp::socket socket) {
        if (!error) std::make_shared<Session>(std::move(socket))->Read();
        Accept(acceptor);
    });
}

int main(int argc, char **argv) {
    const auto port = static_cast<unsigned short>(argc > 1 ? std::atoi(argv[1]) : 8082);
    const int threads = argc > 2 ? std::atoi(argv[2]) : 4;
    asio::io_context io(threads);
    tcp::acceptor acceptor(io, {asio::ip::make_address("127.0.0.1"), port});
    Accept(acceptor);
    std::vector<std::thread> pool;
    for (int i = 1; i < threads; ++i) pool.emplace_back([&io] { io.run(); });
    io.run();
    for (std::thread &t : pool) t.join();
}
