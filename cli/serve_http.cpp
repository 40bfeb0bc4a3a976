// The service's HTTP/1.1 server on Boost.Beast: a pool of threads on one
// io_context, each connection on its own strand, every wait bounded.
#include "serve_http.h"

// Boost 1.74's Asio uses std::exchange without including <utility>.
#include <utility>

#include <boost/asio.hpp>
#include <boost/beast.hpp>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <ctime>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "messages.h"
#include "serve_metrics.h"
#include "serve_request.h"

namespace qm {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;
using Request = http::request<http::string_body>;
using Response = http::response<http::string_body>;

// The Date field, made once a second in each thread.
std::string HttpDate() {
    thread_local std::time_t made = 0;
    thread_local char text[64];
    const std::time_t now = std::time(nullptr);
    if (now != made) {
        std::tm utc{};
        gmtime_r(&now, &utc);
        std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &utc);
        made = now;
    }
    return text;
}

std::string_view View(beast::string_view text) { return {text.data(), text.size()}; }

// A request that is no HTTP: the parser's own errors but those of a
// client that went away.
bool Malformed(beast::error_code error) {
    return error && error.category() == http::make_error_code(http::error::bad_target).category() &&
           error != http::error::end_of_stream && error != http::error::partial_message;
}

// A byte string fit for one line of the log: printable ASCII, the rest as
// \xHH, at most 512 bytes of it.
std::string Loggable(std::string_view text) {
    std::string out;
    for (const char c : text.substr(0, 512)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f && c != '"' && c != '\\') {
            out += c;
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            out += escaped;
        }
    }
    if (text.size() > 512) out += "...";
    return out;
}

// A field's value without the bytes a header may not hold.
std::string FieldValue(std::string_view text) {
    std::string out;
    for (const char c : text) out += static_cast<unsigned char>(c) >= 0x20 && c != 0x7f ? c : ' ';
    return out;
}

class Server;

class Session : public std::enable_shared_from_this<Session> {
public:
    Session(tcp::socket socket, Server &server);
    ~Session();
    void Start();
    // SIGTERM: an idle connection closes, a busy one ends with its answer.
    void Drain();
    beast::tcp_stream::executor_type Executor() { return stream_.get_executor(); }

private:
    enum class State { kIdle, kBusy };

    void WaitForRequest();
    void ReadHeader();
    void OnHeader(beast::error_code error);
    void ReadBody();
    void OnRequest(beast::error_code error);
    // A request that cannot be read: its status and why, and the
    // connection closes after it.
    void Refuse(http::status status, const std::string &why);
    void Answer(Response response, bool close);
    void OnWritten(beast::error_code error);
    void Close();

    Response Route(const Request &request);

    Server &server_;
    beast::tcp_stream stream_;
    asio::steady_timer drain_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    Response response_;
    State state_ = State::kIdle;
    bool closing_ = false;
    bool head_ = false;     // the answer's body is left out
    bool counted_ = false;  // in the in-flight gauge
    std::string peer_;
    std::string requestLine_;
    std::string format_;  // the metrics' format of the request in hand
    Clock::time_point started_;
    std::list<std::weak_ptr<Session>>::iterator entry_;
    bool entered_ = false;
};

class Server {
public:
    explicit Server(const ServeSettings &given)
        : settings(given),
          io_(given.threads),
          listening_(asio::make_strand(io_)),
          acceptor_(listening_),
          signals_(listening_, SIGTERM, SIGINT) {}

    int Run();

    const ServeSettings &settings;
    Metrics metrics;
    std::atomic<bool> draining{false};

    void Log(const std::string &line) const {
        if (!settings.accessLog) return;
        const std::string out = line + "\n";
        // One write a line, so that the threads' lines never mix.
        [[maybe_unused]] const ssize_t written = ::write(2, out.data(), out.size());
    }

    // The sessions, for the drain; each forgets itself as it closes.
    std::list<std::weak_ptr<Session>>::iterator Enter(const std::shared_ptr<Session> &session) {
        const std::lock_guard<std::mutex> lock(mutex_);
        return sessions_.insert(sessions_.end(), session);
    }
    void Leave(std::list<std::weak_ptr<Session>>::iterator at) {
        const std::lock_guard<std::mutex> lock(mutex_);
        sessions_.erase(at);
    }

private:
    void Accept();
    void Admit(tcp::socket socket);
    void OnSignal();

    asio::io_context io_;
    // The acceptor and the signals on one strand: the drain accepts what
    // the system holds between two of the acceptor's own accepts.
    asio::strand<asio::io_context::executor_type> listening_;
    tcp::acceptor acceptor_;
    asio::signal_set signals_;
    std::mutex mutex_;
    std::list<std::weak_ptr<Session>> sessions_;
};

Session::Session(tcp::socket socket, Server &server)
    : server_(server), stream_(std::move(socket)), drain_(stream_.get_executor()) {
    beast::error_code error;
    const tcp::endpoint peer = stream_.socket().remote_endpoint(error);
    peer_ = error ? "-" : peer.address().to_string() + ":" + std::to_string(peer.port());
    ++server_.metrics.connections;
    ++server_.metrics.acceptedConnections;
}

Session::~Session() {
    if (counted_) --server_.metrics.inFlight;
    if (entered_) server_.Leave(entry_);
    --server_.metrics.connections;
}

void Session::Start() {
    entry_ = server_.Enter(shared_from_this());
    entered_ = true;
    WaitForRequest();
}

void Session::Drain() {
    // A request on its way is read and answered, with the last of the
    // client's that come within a moment; then a quiet connection closes.
    drain_.expires_after(std::chrono::milliseconds(500));
    drain_.async_wait([self = shared_from_this()](beast::error_code error) {
        if (error || self->state_ != State::kIdle) return;
        beast::error_code ignored;
        if (self->stream_.socket().available(ignored) > 0) return;
        self->stream_.cancel();
    });
}

// Between requests the idle timeout holds; from a request's first byte,
// the request timeout, which a client sending a byte at a time cannot
// stretch.
void Session::WaitForRequest() {
    state_ = State::kIdle;
    if (buffer_.size() > 0) return ReadHeader();
    // Draining, a client whose last answer kept the connection may be
    // sending its next request already: it has the drain's moment too.
    if (server_.draining) Drain();
    stream_.expires_after(server_.settings.idleTimeout);
    stream_.async_read_some(buffer_.prepare(4096),
                            [self = shared_from_this()](beast::error_code error, size_t read) {
                                if (error) return self->Close();
                                self->buffer_.commit(read);
                                self->ReadHeader();
                            });
}

void Session::ReadHeader() {
    state_ = State::kBusy;
    started_ = Clock::now();
    requestLine_.clear();
    format_.clear();
    parser_.emplace();
    parser_->header_limit(
        static_cast<std::uint32_t>(server_.settings.maxHeader + server_.settings.maxTarget));
    parser_->body_limit(server_.settings.maxBody);
    stream_.expires_after(server_.settings.requestTimeout);
    http::async_read_header(
        stream_, buffer_, *parser_,
        [self = shared_from_this()](beast::error_code error, size_t) { self->OnHeader(error); });
}

void Session::OnHeader(beast::error_code error) {
    if (error == http::error::header_limit) {
        // The request line alone beyond its limit is a long target.
        const std::string_view read(static_cast<const char *>(buffer_.data().data()),
                                    buffer_.size());
        const size_t end = read.find("\r\n");
        const bool longTarget = end == std::string_view::npos
                                    ? read.size() > server_.settings.maxTarget
                                    : end > server_.settings.maxTarget;
        requestLine_ = std::string(read.substr(0, std::min<size_t>(end, 64))) + "...";
        return longTarget ? Refuse(http::status::uri_too_long, "the request's target is too long")
                          : Refuse(http::status::request_header_fields_too_large,
                                   "the request's header fields are too large");
    }
    if (error == http::error::body_limit)
        return Refuse(http::status::payload_too_large, "the request's body is too large");
    if (Malformed(error))
        return Refuse(http::status::bad_request, "the request is not HTTP/1.1: " + error.message());
    // A timeout, a client gone or the drain's cancel.
    if (error) return Close();
    const auto &header = parser_->get();
    requestLine_ = std::string(header.method_string()) + " " + std::string(header.target()) +
                   (header.version() == 10 ? " HTTP/1.0" : " HTTP/1.1");
    ++server_.metrics.inFlight;
    counted_ = true;
    if (header.target().size() > server_.settings.maxTarget)
        return Refuse(http::status::uri_too_long, "the request's target is too long");
    size_t fields = 0;
    for (const auto &field : header)
        fields += field.name_string().size() + field.value().size() + 4;
    if (fields > server_.settings.maxHeader)
        return Refuse(http::status::request_header_fields_too_large,
                      "the request's header fields are too large");
    if (parser_->is_done()) return OnRequest({});
    // A client that waits to send its body is told to go on.
    if (beast::iequals(header[http::field::expect], "100-continue")) {
        static constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
        return asio::async_write(stream_, asio::buffer(kContinue.data(), kContinue.size()),
                                 [self = shared_from_this()](beast::error_code failed, size_t) {
                                     if (failed) return self->Close();
                                     self->ReadBody();
                                 });
    }
    ReadBody();
}

void Session::ReadBody() {
    http::async_read(
        stream_, buffer_, *parser_,
        [self = shared_from_this()](beast::error_code error, size_t) { self->OnRequest(error); });
}

void Session::OnRequest(beast::error_code error) {
    if (error == http::error::body_limit)
        return Refuse(http::status::payload_too_large, "the request's body is too large");
    if (Malformed(error))
        return Refuse(http::status::bad_request, "the request is not HTTP/1.1: " + error.message());
    if (error) return Close();
    const Request request = parser_->release();
    head_ = request.method() == http::verb::head;
    Response response = Route(request);
    response.version(request.version());
    Answer(std::move(response), !request.keep_alive());
}

Response ErrorResponse(http::status status, const std::string &why) {
    Response response{status, 11};
    nlohmann::json body = {{"status", static_cast<int>(status)}, {"error", why}};
    response.set(http::field::content_type, "application/json");
    response.set(http::field::cache_control, "no-store");
    response.body() = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    return response;
}

void Session::Refuse(http::status status, const std::string &why) {
    if (!counted_) {
        ++server_.metrics.inFlight;
        counted_ = true;
    }
    Answer(ErrorResponse(status, why), true);
}

Response Session::Route(const Request &request) {
    const std::string_view target = View(request.target());
    const size_t question = target.find('?');
    const std::string_view path = target.substr(0, question);
    const std::string_view query =
        question == std::string_view::npos ? std::string_view() : target.substr(question + 1);
    const http::verb method = request.method();
    const bool get = method == http::verb::get || method == http::verb::head;
    const auto notAllowed = [](const char *allow) {
        Response response = ErrorResponse(http::status::method_not_allowed,
                                          std::string("the methods allowed here are ") + allow);
        response.set(http::field::allow, allow);
        return response;
    };
    if (path == "/healthz") {
        if (!get) return notAllowed("GET, HEAD");
        Response response{server_.draining ? http::status::service_unavailable : http::status::ok,
                          11};
        response.set(http::field::content_type, "text/plain; charset=utf-8");
        response.set(http::field::cache_control, "no-store");
        response.body() = server_.draining ? "draining\n" : "ok\n";
        return response;
    }
    if (path == "/metrics") {
        if (!get) return notAllowed("GET, HEAD");
        Response response{http::status::ok, 11};
        response.set(http::field::content_type, "text/plain; version=0.0.4; charset=utf-8");
        response.set(http::field::cache_control, "no-store");
        response.body() = server_.metrics.Exposition();
        return response;
    }
    if (path != "/render")
        return ErrorResponse(http::status::not_found, "there is nothing at " + std::string(path) +
                                                          "; ask /render, /healthz or /metrics");
    if (!get && method != http::verb::post) return notAllowed("GET, HEAD, POST");
    const Words words =
        method == http::verb::post ? WordsOfJson(request.body()) : WordsOfQuery(query);
    if (words.refused.empty()) {
        for (const char *known : {"png", "svg", "eps", "pdf", "bmp", "wmf"})
            if (words.format == known) format_ = known;
    }
    const std::string tag = words.refused.empty() ? EntityTag(words) : std::string();
    const auto cached = [&tag](Response &response) {
        response.set(http::field::etag, tag);
        response.set(http::field::cache_control, "public, max-age=31536000, immutable");
    };
    const auto ifNoneMatch = request.find(http::field::if_none_match);
    // "*" matches a picture that exists, which only drawing tells.
    if (!tag.empty() && ifNoneMatch != request.end() && ifNoneMatch->value() != "*" &&
        NoneMatch(View(ifNoneMatch->value()), tag)) {
        Response response{http::status::not_modified, 11};
        cached(response);
        return response;
    }
    Picture picture = Draw(words);
    if (!picture.refused.empty())
        return ErrorResponse(
            picture.requestFault ? http::status::bad_request : http::status::internal_server_error,
            picture.refused);
    if (ifNoneMatch != request.end() && NoneMatch(View(ifNoneMatch->value()), tag)) {
        Response response{http::status::not_modified, 11};
        cached(response);
        return response;
    }
    Response response{http::status::ok, 11};
    response.set(http::field::content_type, MediaType(words.format));
    cached(response);
    if (!picture.notes.empty()) response.set("Quillmark-Note", FieldValue(picture.notes));
    response.body() = std::move(picture.bytes);
    return response;
}

void Session::Answer(Response response, bool close) {
    closing_ = close || server_.draining;
    response_ = std::move(response);
    response_.set(http::field::date, HttpDate());
    response_.keep_alive(!closing_);
    if (response_.result() == http::status::not_modified) {
        response_.content_length(boost::none);
    } else {
        response_.prepare_payload();
        // HEAD: the GET's fields, Content-Length among them, without the body.
        if (head_) response_.body().clear();
    }
    stream_.expires_after(server_.settings.requestTimeout);
    http::async_write(
        stream_, response_,
        [self = shared_from_this()](beast::error_code error, size_t) { self->OnWritten(error); });
}

void Session::OnWritten(beast::error_code error) {
    const double seconds = std::chrono::duration<double>(Clock::now() - started_).count();
    const int status = static_cast<int>(response_.result_int());
    server_.metrics.Answered(error ? 499 : status, format_, seconds);
    if (counted_) {
        --server_.metrics.inFlight;
        counted_ = false;
    }
    if (server_.settings.accessLog) {
        char tail[96];
        std::snprintf(tail, sizeof tail, "\" %d %zu %.3fms%s", status, response_.body().size(),
                      seconds * 1000, error ? " aborted" : "");
        server_.Log(peer_ + " \"" + Loggable(requestLine_) + tail);
    }
    parser_.reset();
    response_ = {};
    head_ = false;
    if (error || closing_) return Close();
    WaitForRequest();
}

void Session::Close() {
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
    stream_.socket().close(ignored);
}

void Server::Accept() {
    acceptor_.async_accept(asio::make_strand(io_),
                           [this](beast::error_code error, tcp::socket socket) {
                               // A connection accepted is served, the drain or not.
                               if (!error) Admit(std::move(socket));
                               if (error == asio::error::operation_aborted || draining) return;
                               Accept();
                           });
}

void Server::Admit(tcp::socket socket) {
    if (metrics.connections.load() >= settings.maxConnections) {
        // Beyond the cap: told so at once and closed, holding nothing.
        ++metrics.refusedConnections;
        static constexpr std::string_view kBusy =
            "HTTP/1.1 503 Service Unavailable\r\nContent-Type: application/json\r\n"
            "Content-Length: 62\r\nConnection: close\r\nRetry-After: 1\r\n\r\n"
            "{\"status\":503,\"error\":\"the service has all the connections it takes\"}";
        beast::error_code ignored;
        socket.non_blocking(true, ignored);
        socket.write_some(asio::buffer(kBusy.data(), kBusy.size()), ignored);
        socket.shutdown(tcp::socket::shutdown_send, ignored);
        return;
    }
    std::make_shared<Session>(std::move(socket), *this)->Start();
}

void Server::OnSignal() {
    draining = true;
    Log("draining: answering the requests in hand, then stopping");
    // Connections the system accepted already are served too.
    beast::error_code error;
    acceptor_.non_blocking(true, error);
    for (;;) {
        tcp::socket socket(asio::make_strand(io_));
        acceptor_.accept(socket, error);
        if (error) break;
        std::make_shared<Session>(std::move(socket), *this)->Start();
    }
    acceptor_.close(error);
    std::vector<std::shared_ptr<Session>> open;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        for (const auto &weak : sessions_)
            if (auto session = weak.lock()) open.push_back(std::move(session));
    }
    for (const auto &session : open)
        asio::post(session->Executor(), [session] { session->Drain(); });
}

int Server::Run() {
    beast::error_code error;
    const auto address = asio::ip::make_address(settings.address, error);
    if (error) {
        Say("cannot listen on " + settings.address + ": it is not an IP address");
        return 64;
    }
    const tcp::endpoint endpoint(address, settings.port);
    acceptor_.open(endpoint.protocol(), error);
    if (!error) acceptor_.set_option(asio::socket_base::reuse_address(true), error);
    if (!error) acceptor_.bind(endpoint, error);
    if (!error) acceptor_.listen(asio::socket_base::max_listen_connections, error);
    if (error) {
        Say("cannot listen on " + settings.address + ":" + std::to_string(settings.port) + ": " +
            error.message());
        return 2;
    }
    const tcp::endpoint bound = acceptor_.local_endpoint(error);
    const std::string shown = bound.address().is_v6() ? "[" + bound.address().to_string() + "]"
                                                      : bound.address().to_string();
    Say("listening on " + shown + ":" + std::to_string(bound.port()) + " with " +
        std::to_string(settings.threads) + (settings.threads == 1 ? " thread" : " threads"));
    signals_.async_wait([this](beast::error_code failed, int) {
        if (!failed) OnSignal();
    });
    Accept();
    std::vector<std::thread> pool;
    for (int i = 1; i < settings.threads; ++i) pool.emplace_back([this] { io_.run(); });
    io_.run();
    for (std::thread &thread : pool) thread.join();
    Say("stopped");
    return 0;
}

}  // namespace

int RunServer(const ServeSettings &settings) {
    try {
        Server server(settings);
        return server.Run();
    } catch (const std::exception &e) {
        Say(std::string("the service failed: ") + e.what());
        return 3;
    }
}

}  // namespace qm
