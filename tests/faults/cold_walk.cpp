// The first call of a process, each of its failures in turn in a process
// of its own: what the library makes once a process (the text services,
// the stock objects, the lock, the clipboard) is made then, and a failure
// there must be reported like any other, let no exception out, and be
// forgotten by the process's next call.
//
// Two kinds of failure are walked: the fault points of the Win32 stand-in
// (every allocation, object and file operation it makes), and every
// allocation through operator new, library and standard library alike. A
// fault point failed gives the failure of its kind; an allocation failed
// may also be one the call does without, and then the picture must be the
// untroubled one.
//
// Without arguments the program walks: for each export, with text and
// without, and each kind, it runs itself once to count the failures a first
// call can meet and to keep the untroubled picture, then once for each.
// With arguments it is one of those runs: export, text (0 or 1), kind
// ("point" or "new"), the failure to make (0: none, count them) and the
// directory where the counting run leaves the count and the picture.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "faults/export_runs.h"
#include "platform/fault_injection.h"
#include "support/picture_files.h"

extern char **environ;

namespace {

// The allocations through operator new, counted while armed; the k-th of
// them fails.
std::atomic<long> newCountdown{0};
std::atomic<long> newPassed{0};

bool NewFails() {
    if (newCountdown.load(std::memory_order_relaxed) <= 0) return false;
    newPassed.fetch_add(1);
    return newCountdown.fetch_sub(1) == 1;
}

void *Allocate(std::size_t size) { return std::malloc(size != 0 ? size : 1); }

}  // namespace

void *operator new(std::size_t size) {
    void *p = NewFails() ? nullptr : Allocate(size);
    if (p == nullptr) throw std::bad_alloc();
    return p;
}
void *operator new[](std::size_t size) { return operator new(size); }
void *operator new(std::size_t size, const std::nothrow_t &) noexcept {
    return NewFails() ? nullptr : Allocate(size);
}
void *operator new[](std::size_t size, const std::nothrow_t &tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void *p) noexcept { std::free(p); }
void operator delete[](void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }
void operator delete[](void *p, std::size_t) noexcept { std::free(p); }
void operator delete(void *p, const std::nothrow_t &) noexcept { std::free(p); }
void operator delete[](void *p, const std::nothrow_t &) noexcept { std::free(p); }

namespace {

using qmfaults::Export;
using qmfaults::kExports;
using qmfaults::Outcome;

enum class Kind { Point, New };

const char *KindName(Kind kind) { return kind == Kind::Point ? "point" : "new"; }

const Export *Find(const std::string &name) {
    for (const Export &e : kExports)
        if (name == e.name) return &e;
    return nullptr;
}

std::string GoodFile(const std::string &dir) { return dir + "/good"; }
std::string CountFile(const std::string &dir) { return dir + "/count"; }

int Complain(const std::string &what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    return 1;
}

// Fails the k-th failure of its kind within the export's own call (k 0:
// none), and tells how many it passed and which fault point failed.
struct Arming {
    Kind kind;
    long k;
    long passed = 0;
    bool failed = false;
    std::string point;

    int operator()(const std::function<int()> &call) {
        const long countdown = k == 0 ? LONG_MAX : k;
        if (kind == Kind::Point) {
            qmplatform::FailAt(countdown);
        } else {
            newPassed.store(0);
            newCountdown.store(countdown);
        }
        const int result = call();
        if (kind == Kind::Point) {
            passed = qmplatform::FaultPointsPassed();
            const char *name = qmplatform::FailedPoint();
            qmplatform::FailAt(0);
            failed = name != nullptr;
            point = name != nullptr ? name : "";
        } else {
            const long left = newCountdown.exchange(0);
            passed = newPassed.load();
            failed = k != 0 && left <= 0;
            point = "allocation " + std::to_string(k);
        }
        return result;
    }
};

// One run: the process's first call with the k-th failure made, or with
// none made and the failures counted (k 0).
int FirstCall(const Export &e, bool text, Kind kind, long k, const std::string &dir) {
    Arming arming{kind, k, 0, false, {}};
    const Outcome first =
        e.run(text, [&](const std::function<int()> &call) { return arming(call); });
    if (k == 0) {
        if (first.result != qmfaults::GoodResult(e))
            return Complain("an untroubled first call gave " + std::to_string(first.result));
        const std::string count = std::to_string(arming.passed);
        qmtest::WriteBytes(CountFile(dir), std::vector<uint8_t>(count.begin(), count.end()));
        qmtest::WriteBytes(GoodFile(dir), first.picture);
        return 0;
    }
    if (!arming.failed) return Complain("fewer failures than counted");
    const std::vector<uint8_t> good = qmtest::ReadBytes(GoodFile(dir));
    const std::string where = "failing " + arming.point;
    int faults = 0;
    const bool done = first.result == qmfaults::GoodResult(e);
    if (kind == Kind::New && done) {
        // An allocation the call could do without: the picture is whole.
        if (first.picture != good) faults += Complain(where + " drew another picture");
    } else {
        // The picture export learns its symbol from BarToSymbol, whose
        // null stands for a failed allocation as well as a refused block:
        // there BAR_ERR_DRAW is a failure reported, if not its kind.
        const bool picture = std::strcmp(e.name, "BarToPicture") == 0;
        const bool reported = kind == Kind::Point
                                  ? first.result == qmfaults::FailedResult(e, arming.point)
                                  : first.result == qmfaults::FailedResult(e, "") ||
                                        first.result == BAR_ERR_FILE ||
                                        (picture && first.result == BAR_ERR_DRAW);
        if (!reported) faults += Complain(where + " gave " + std::to_string(first.result));
        if (e.file && first.picture != qmfaults::kOld)
            faults += Complain(where + " changed the old target");
        if (e.file && first.entries != std::vector<std::string>{"target"})
            faults += Complain(where + " left other files beside the target");
    }
    if (!first.contextRestored) faults += Complain(where + " left the device context changed");
    // Nothing of the failure is kept: the next call draws the picture of an
    // untroubled first call.
    const Outcome again = e.run(text, [](const std::function<int()> &call) { return call(); });
    if (again.result != qmfaults::GoodResult(e) || again.picture != good)
        faults += Complain("after " + where + " the next call drew another picture");
    return faults == 0 ? 0 : 1;
}

// Runs this program with the arguments given; its exit status, or 128 and
// the signal that ended it.
int RunSelf(const std::string &self, const std::vector<std::string> &args) {
    std::vector<char *> argv{const_cast<char *>(self.c_str())};
    for (const std::string &a : args) argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int Walk(const std::string &self) {
    qmtest::TempDir root;
    int failures = 0;
    long runs = 0;
    for (const Kind kind : {Kind::Point, Kind::New}) {
        for (const Export &e : kExports) {
            for (const bool text : {false, true}) {
                const std::string scenario = std::string(e.name) +
                                             (text ? " with text" : " without text") +
                                             ", failing each " + KindName(kind);
                const std::string dir = root.File(std::to_string(runs));
                std::error_code error;
                if (!std::filesystem::create_directory(dir, error))
                    return Complain(scenario + ": no directory");
                const std::vector<std::string> args{e.name, text ? "1" : "0", KindName(kind)};
                auto run = [&](long k) {
                    std::vector<std::string> all = args;
                    all.push_back(std::to_string(k));
                    all.push_back(dir);
                    ++runs;
                    return RunSelf(self, all);
                };
                if (run(0) != 0) {
                    failures += Complain(scenario + ": the untroubled first call failed");
                    continue;
                }
                const std::vector<uint8_t> count = qmtest::ReadBytes(CountFile(dir));
                const long total = std::atol(std::string(count.begin(), count.end()).c_str());
                if (total <= 0) {
                    failures += Complain(scenario + ": none counted");
                    continue;
                }
                for (long k = 1; k <= total; ++k) {
                    const int status = run(k);
                    if (status == 0) continue;
                    ++failures;
                    std::fprintf(stderr, "%s, number %ld: %s %d\n", scenario.c_str(), k,
                                 status > 128 ? "ended by signal" : "exit status",
                                 status > 128 ? status - 128 : status);
                }
                std::printf("%s: %ld in a first call, each in a process of its own\n",
                            scenario.c_str(), total);
            }
        }
    }
    std::printf("%ld processes, %d failures\n", runs, failures);
    return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc == 1) return Walk("/proc/self/exe");
    if (argc != 6) return Complain("usage: cold_walk [export text kind number directory]");
    const Export *e = Find(argv[1]);
    if (e == nullptr) return Complain(std::string("no export ") + argv[1]);
    const Kind kind = std::strcmp(argv[3], "new") == 0 ? Kind::New : Kind::Point;
    return FirstCall(*e, std::strcmp(argv[2], "1") == 0, kind, std::atol(argv[4]), argv[5]);
}
