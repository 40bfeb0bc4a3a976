// SIGINT and SIGTERM as a request to stop, asked about between one drawing
// and the next, so that a stopped program leaves no file half written.
#pragma once

#include <csignal>

namespace qm {

class Stop {
public:
    // Catches both signals, unless the program was started with them
    // ignored, and on POSIX blocks them in this thread and every thread it
    // starts afterwards: they arrive only while Readable waits, never in
    // the middle of a write. One at a time.
    Stop();
    Stop(const Stop &) = delete;
    Stop &operator=(const Stop &) = delete;

    // The signal that asked to stop, or 0.
    int Signal() const;

    // Waits until the file descriptor can be read (or has an error or its
    // end); false when a signal asks to stop first.
    bool Readable(int fd) const;

    // "SIGINT" or "SIGTERM".
    static const char *Name(int signal);

private:
#ifndef _WIN32
    sigset_t caught_;  // the signals this catches
    sigset_t before_;  // the thread's mask before, open while waiting
#endif
};

}  // namespace qm
