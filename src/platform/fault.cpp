// The countdown behind the fault points: one process-wide atomic, so that
// arming it from a test is safe whatever thread passes a point.
#include "fault.h"

#include <atomic>

#include "fault_injection.h"

namespace qmplatform {

namespace {

std::atomic<long> countdown{0};
std::atomic<long> passed{0};
std::atomic<const char *> failed{nullptr};
std::atomic<bool> unnamedRefused{false};

}  // namespace

bool FaultHere(const char *what) {
    long left = countdown.load(std::memory_order_relaxed);
    while (left > 0 && !countdown.compare_exchange_weak(left, left - 1)) {
    }
    if (left <= 0) return false;
    passed.fetch_add(1);
    if (left != 1) return false;
    failed.store(what);
    return true;
}

void FailAt(long k) {
    passed.store(0);
    failed.store(nullptr);
    countdown.store(k > 0 ? k : 0);
}

long FaultPointsPassed() { return passed.load(); }

const char *FailedPoint() { return failed.load(); }

void RefuseUnnamedFiles(bool refuse) { unnamedRefused.store(refuse); }

bool UnnamedFilesRefused() { return unnamedRefused.load(std::memory_order_relaxed); }

}  // namespace qmplatform
