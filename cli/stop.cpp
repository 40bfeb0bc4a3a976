#include "stop.h"

#include <atomic>
#include <cerrno>

#ifndef _WIN32
#include <poll.h>
#include <pthread.h>
#endif

namespace qm {

namespace {

// The one piece of state a signal handler may leave: which signal came.
std::atomic<int> stopSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler stores into it");

extern "C" void OnStopSignal(int signal) { stopSignal.store(signal); }

constexpr int kSignals[] = {SIGINT, SIGTERM};

}  // namespace

const char *Stop::Name(int signal) { return signal == SIGINT ? "SIGINT" : "SIGTERM"; }

#ifdef _WIN32

Stop::Stop() {
    for (const int s : kSignals) {
        if (std::signal(s, OnStopSignal) == SIG_IGN) std::signal(s, SIG_IGN);
    }
}

int Stop::Signal() const { return stopSignal.load(); }

bool Stop::Readable(int) const { return Signal() == 0; }

#else

Stop::Stop() {
    sigemptyset(&caught_);
    for (const int s : kSignals) {
        struct sigaction old {};
        // A shell starts a background job with SIGINT ignored; that stays.
        if (sigaction(s, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = OnStopSignal;
        sigemptyset(&action.sa_mask);
        if (sigaction(s, &action, nullptr) == 0) sigaddset(&caught_, s);
    }
    pthread_sigmask(SIG_BLOCK, &caught_, &before_);
}

int Stop::Signal() const {
    if (const int s = stopSignal.load(); s != 0) return s;
    // A signal that came while blocked waits, pending, for the next wait.
    sigset_t pending;
    if (sigpending(&pending) != 0) return 0;
    for (const int s : kSignals) {
        if (sigismember(&caught_, s) == 1 && sigismember(&pending, s) == 1) return s;
    }
    return 0;
}

bool Stop::Readable(int fd) const {
    pollfd wanted{fd, POLLIN, 0};
    for (;;) {
        if (Signal() != 0) return false;
        // The signals are let in only for the wait, atomically with it.
        const int ready = ppoll(&wanted, 1, nullptr, &before_);
        if (ready > 0 || (ready < 0 && errno != EINTR)) return Signal() == 0;
    }
}

#endif

}  // namespace qm
