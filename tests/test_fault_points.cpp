// Every allocation, GDI object and file operation that the exports make on
// the way to a picture, failed one at a time: each failure is reported as
// one, leaves no temporary file, leaves the old target and the caller's
// device context as they were, and is forgotten by the next call. The
// sanitizer build checks that nothing leaks on any of these paths. Here
// the "first call" finds its faces afresh; what a process makes only once
// is walked by faults/cold_walk.cpp, a fresh process for each failure.
#include <gtest/gtest.h>
#include <windows.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "faults/export_runs.h"
#include "platform/fault_injection.h"
#include "quillmark.h"
#include "support/picture_files.h"

namespace {

using qmfaults::Export;
using qmfaults::kExports;
using qmfaults::kOld;
using qmfaults::Outcome;
using qmtest::TempDir;

// Arms the fault points for the export's own call only, not for the
// fixture around it, and tells what happened inside.
struct Window {
    long k = 0;  // the point to fail; 0: count only
    long passed = 0;
    std::string failed;

    int operator()(const std::function<int()> &call) {
        qmplatform::FailAt(k == 0 ? LONG_MAX : k);
        const int result = call();
        passed = qmplatform::FaultPointsPassed();
        const char *point = qmplatform::FailedPoint();
        qmplatform::FailAt(0);
        failed = point != nullptr ? point : "";
        return result;
    }
};

// The outcome with the k-th fault point failing (0: none), and the name of
// the point that failed.
Outcome WithFault(const Export &e, bool text, long k, std::string *failed, long *passed) {
    Window window;
    window.k = k;
    Outcome out = e.run(text, [&](const std::function<int()> &call) { return window(call); });
    if (passed != nullptr) *passed = window.passed;
    if (failed != nullptr) *failed = window.failed;
    return out;
}

// For the report: what each point made each export return.
void Print(const std::string &scenario, long points,
           const std::map<std::string, std::set<int>> &seen) {
    std::printf("%s, %ld points:", scenario.c_str(), points);
    for (const auto &[point, results] : seen) {
        std::printf(" [%s ->", point.c_str());
        for (int r : results) std::printf(" %d", r);
        std::printf("]");
    }
    std::printf("\n");
}

void WalkEveryPoint(bool firstCall) {
    for (const Export &e : kExports) {
        for (bool text : {false, true}) {
            const std::string scenario = std::string(e.name) +
                                         (text ? " with text" : " without text") +
                                         (firstCall ? ", first call" : ", later call");
            SCOPED_TRACE(scenario);
            // What the call gives untroubled, the faces loaded.
            const Outcome good = WithFault(e, text, 0, nullptr, nullptr);
            ASSERT_EQ(good.result, qmfaults::GoodResult(e));
            if (firstCall) qmplatform::ForgetFaces();
            long points = 0;
            const Outcome counted = WithFault(e, text, 0, nullptr, &points);
            EXPECT_EQ(counted.picture, good.picture);
            ASSERT_GT(points, 0);
            std::map<std::string, std::set<int>> seen;
            for (long k = 1; k <= points; ++k) {
                SCOPED_TRACE("fault point " + std::to_string(k));
                if (firstCall) qmplatform::ForgetFaces();
                std::string point;
                const Outcome bad = WithFault(e, text, k, &point, nullptr);
                ASSERT_FALSE(point.empty()) << "fewer points than counted";
                SCOPED_TRACE(point);
                seen[point].insert(bad.result);
                EXPECT_EQ(bad.result, qmfaults::FailedResult(e, point));
                if (e.file) {
                    EXPECT_EQ(bad.picture, kOld);
                    EXPECT_EQ(bad.entries, std::vector<std::string>{"target"});
                } else {
                    EXPECT_TRUE(bad.contextRestored);
                }
                // The failure is not remembered: the next call draws the
                // same picture as before.
                const Outcome again = WithFault(e, text, 0, nullptr, nullptr);
                EXPECT_EQ(again.result, good.result);
                EXPECT_EQ(again.picture, good.picture);
            }
            Print(scenario, points, seen);
        }
    }
}

TEST(FaultPoints, EveryPointOfALaterCallFailsTheCallAndIsForgotten) { WalkEveryPoint(false); }

TEST(FaultPoints, EveryPointOfTheFirstCallFailsTheCallAndIsForgotten) { WalkEveryPoint(true); }

// Disarmed, the points cost nothing and count nothing.
TEST(FaultPoints, DisarmedNothingFails) {
    qmplatform::FailAt(0);
    TempDir dir;
    BarParams p = qmfaults::Params(true);
    EXPECT_EQ(BarToBmp(dir.File("x").c_str(), 3000, 1500, 300, &p), BAR_OK);
    EXPECT_EQ(qmplatform::FaultPointsPassed(), 0);
    EXPECT_EQ(qmplatform::FailedPoint(), nullptr);
}

}  // namespace
