// quillmark serve: its command line, read into the server's settings.
#include "serve.h"

#include <charconv>
#include <cstdio>
#include <thread>

#include "exit_codes.h"
#include "messages.h"
#include "serve_http.h"

namespace qm {

namespace {

const char kHelp[] =
    "Usage: quillmark serve [OPTIONS]\n"
    "\n"
    "Answers HTTP/1.1 requests for labels:\n"
    "  GET  /render?text=TEXT&symbology=NAME&format=png|svg|eps|pdf|bmp|wmf&...\n"
    "  POST /render with a JSON object of the same fields\n"
    "  GET  /healthz, GET /metrics (Prometheus text)\n"
    "The fields are the picture options of quillmark --help by their long names\n"
    "(xdim=0.5mm, rotate=90, mono=true); symbology is -t, text-position is --text.\n"
    "\n"
    "Options:\n"
    "  --listen ADDR:PORT      the address to listen on (default 127.0.0.1:8080;\n"
    "                          port 0 takes a free one, said on standard error)\n"
    "  -j, --jobs N            threads answering requests, 1 to 256 (default: one\n"
    "                          a processor)\n"
    "  --max-connections N     connections open at once (default 1024); beyond, 503\n"
    "  --max-body BYTES        of a request's body (default 65536); beyond, 413\n"
    "  --max-target BYTES      of a request's target (default 8192); beyond, 414\n"
    "  --max-header BYTES      of its header fields (default 16384); beyond, 431\n"
    "  --request-timeout MS    to read a request or write an answer (default 10000)\n"
    "  --idle-timeout MS       a connection waits for its next request (default 5000)\n"
    "  --no-access-log         no line on standard error per request\n"
    "  -h, --help              this help\n"
    "\n"
    "SIGTERM or SIGINT: no new connections, the requests in hand answered, exit 0.\n";

struct UsageFault {
    std::string why;
};

long long Number(const std::string &option, const std::string &text, long long low,
                 long long high) {
    long long value = 0;
    const char *end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end || value < low || value > high)
        throw UsageFault{option + " takes a whole number from " + std::to_string(low) + " to " +
                         std::to_string(high) + ", not \"" + text + "\""};
    return value;
}

void Listen(ServeSettings &settings, const std::string &value) {
    const size_t colon = value.rfind(':');
    if (colon == std::string::npos || colon == 0)
        throw UsageFault{"--listen takes ADDR:PORT, for example 127.0.0.1:8080"};
    std::string address = value.substr(0, colon);
    if (address.size() >= 2 && address.front() == '[' && address.back() == ']')
        address = address.substr(1, address.size() - 2);
    settings.address = address;
    settings.port =
        static_cast<unsigned short>(Number("--listen's port", value.substr(colon + 1), 0, 65535));
}

ServeSettings Read(const std::vector<std::string> &args, bool &help) {
    ServeSettings settings;
    settings.threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    for (size_t i = 0; i < args.size(); ++i) {
        std::string option = args[i], value;
        bool inlineValue = false;
        if (option.rfind("--", 0) == 0 && option.find('=') != std::string::npos) {
            value = option.substr(option.find('=') + 1);
            option = option.substr(0, option.find('='));
            inlineValue = true;
        } else if (option.size() > 2 && option.rfind("-j", 0) == 0) {
            value = option.substr(2);
            option = "-j";
            inlineValue = true;
        }
        if (option == "-h" || option == "--help") {
            help = true;
            return settings;
        }
        if (option == "--no-access-log") {
            if (inlineValue) throw UsageFault{option + " takes no value"};
            settings.accessLog = false;
            continue;
        }
        const bool known = option == "--listen" || option == "-j" || option == "--jobs" ||
                           option == "--max-connections" || option == "--max-body" ||
                           option == "--max-target" || option == "--max-header" ||
                           option == "--request-timeout" || option == "--idle-timeout";
        if (!known) throw UsageFault{"unknown option " + option + " of quillmark serve"};
        if (!inlineValue) {
            if (i + 1 >= args.size()) throw UsageFault{option + " needs a value"};
            value = args[++i];
        }
        if (option == "--listen")
            Listen(settings, value);
        else if (option == "-j" || option == "--jobs")
            settings.threads = static_cast<int>(Number(option, value, 1, 256));
        else if (option == "--max-connections")
            settings.maxConnections = static_cast<int>(Number(option, value, 1, 1000000));
        else if (option == "--max-body")
            settings.maxBody = static_cast<size_t>(Number(option, value, 0, 1 << 30));
        else if (option == "--max-target")
            settings.maxTarget = static_cast<size_t>(Number(option, value, 64, 1 << 20));
        else if (option == "--max-header")
            settings.maxHeader = static_cast<size_t>(Number(option, value, 256, 1 << 20));
        else if (option == "--request-timeout")
            settings.requestTimeout = std::chrono::milliseconds(Number(option, value, 1, 3600000));
        else
            settings.idleTimeout = std::chrono::milliseconds(Number(option, value, 1, 3600000));
    }
    return settings;
}

}  // namespace

int Serve(const std::vector<std::string> &args) {
    bool help = false;
    ServeSettings settings;
    try {
        settings = Read(args, help);
    } catch (const UsageFault &fault) {
        Say(fault.why);
        std::fputs("Try 'quillmark serve --help'.\n", stderr);
        return kUsage;
    }
    if (help) {
        std::fputs(kHelp, stdout);
        return kDone;
    }
    return RunServer(settings);
}

}  // namespace qm
