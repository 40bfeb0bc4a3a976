// The console report of the run, with the floor and zint set beside each
// of our figures as counters, and the tables of the whole run at its end.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace qmbench {

class SummaryReporter : public benchmark::ConsoleReporter {
public:
    SummaryReporter() : ConsoleReporter(OO_None) {}
    void ReportRuns(const std::vector<Run> &runs) override;
    void Finalize() override;

private:
    struct Figure {
        double seconds = 0;  // CPU time of one iteration
        benchmark::UserCounters counters;
    };
    const Figure *Find(const std::string &kind, const std::string &name) const;
    double Counter(const std::string &kind, const std::string &name, const char *counter) const;
    std::string Heap(const std::string &kind, const std::string &name) const;
    std::string HeapPeak(const std::string &kind, const std::string &name) const;
    void PrintDraws(std::ostream &out) const;
    void PrintCode128(std::ostream &out) const;
    void PrintFiles(std::ostream &out) const;

    // By kind (the part of a name before the '/') and case, in run order.
    std::map<std::string, std::map<std::string, Figure>> figures_;
    std::map<std::string, std::vector<std::string>> order_;
    std::string code128Fit_;
};

}  // namespace qmbench
