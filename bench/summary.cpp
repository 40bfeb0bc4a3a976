#include "summary.h"

#include <cstdio>
#include <ostream>

namespace qmbench {
namespace {

// "Draw/EAN-13" is the case EAN-13 of kind Draw; "DrawFloor/EAN-13" and
// "DrawZint/EAN-13" are its floor and zint's figure. What the library adds
// behind a second '/' ("iterations:1") is no part of the case.
std::pair<std::string, std::string> Split(const std::string &name) {
    const size_t slash = name.find('/');
    if (slash == std::string::npos) return {name, ""};
    const size_t end = name.find('/', slash + 1);
    return {name.substr(0, slash),
            name.substr(slash + 1, end == std::string::npos ? end : end - slash - 1)};
}

std::string Format(const char *format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string Duration(double seconds) {
    if (seconds <= 0) return "-";
    if (seconds < 10e-6) return Format("%.0f ns", seconds * 1e9);
    if (seconds < 10e-3) return Format("%.1f µs", seconds * 1e6);
    return Format("%.0f ms", seconds * 1e3);
}

std::string Ratio(double over, double under) {
    return over > 0 && under > 0 ? Format("%.1f", over / under) : "-";
}

std::string Count(double value) { return value > 0 ? Format("%.0f", value) : "-"; }

}  // namespace

void SummaryReporter::ReportRuns(const std::vector<Run> &runs) {
    std::vector<Run> shown = runs;
    for (Run &run : shown) {
        const auto [kind, name] = Split(run.benchmark_name());
        if (run.run_type == Run::RT_Aggregate) {
            if (run.aggregate_name == "BigO" && kind.rfind("Code128", 0) == 0) {
                code128Fit_ = Format("%.1f ns", run.GetAdjustedCPUTime()) + " × N";
            }
            continue;
        }
        if (run.error_occurred) continue;
        const double seconds =
            run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        if (const Figure *floor = Find(kind + "Floor", name)) {
            run.counters["floor"] = floor->seconds;
            run.counters["x_floor"] = seconds / floor->seconds;
        }
        const std::string ours = kind.size() > 4 && kind.ends_with("Zint")
                                     ? kind.substr(0, kind.size() - 4)
                                     : std::string();
        if (const Figure *our = ours.empty() ? nullptr : Find(ours, name)) {
            run.counters["zint_over_ours"] = seconds / our->seconds;
        }
        if (figures_[kind].count(name) == 0) order_[kind].push_back(name);
        figures_[kind][name] = Figure{seconds, run.counters};
    }
    ConsoleReporter::ReportRuns(shown);
}

const SummaryReporter::Figure *SummaryReporter::Find(const std::string &kind,
                                                     const std::string &name) const {
    const auto byKind = figures_.find(kind);
    if (byKind == figures_.end()) return nullptr;
    const auto figure = byKind->second.find(name);
    return figure == byKind->second.end() ? nullptr : &figure->second;
}

double SummaryReporter::Counter(const std::string &kind, const std::string &name,
                                const char *counter) const {
    const Figure *figure = Find(kind, name);
    if (figure == nullptr) return 0;
    const auto value = figure->counters.find(counter);
    return value == figure->counters.end() ? 0 : value->second.value;
}

// Heap figures are there only where the counting allocator is built in.
std::string SummaryReporter::Heap(const std::string &kind, const std::string &name) const {
    const Figure *figure = Find(kind, name);
    if (figure == nullptr || figure->counters.count("heap_allocs") == 0) return "-";
    return Format("%.0f", Counter(kind, name, "heap_allocs")) + ", " +
           Format("%.0f", Counter(kind, name, "heap_bytes"));
}

std::string SummaryReporter::HeapPeak(const std::string &kind, const std::string &name) const {
    const Figure *figure = Find(kind, name);
    if (figure == nullptr || figure->counters.count("heap_peak") == 0) return "-";
    const double bytes = Counter(kind, name, "heap_peak");
    return bytes < 1e6 ? Format("%.0f KB", bytes / 1e3) : Format("%.1f MB", bytes / 1e6);
}

void SummaryReporter::Finalize() {
    ConsoleReporter::Finalize();
    std::ostream &out = GetOutputStream();
    PrintDraws(out);
    PrintCode128(out);
    PrintFiles(out);
}

void SummaryReporter::PrintDraws(std::ostream &out) const {
    const auto cases = order_.find("Draw");
    if (cases == order_.end()) return;
    out << "\nBarToBarDC into a surface that does nothing; the floor is as many calls of a\n"
           "do-nothing operation through a function pointer; zint: Create + Encode + Delete.\n\n"
           "| case | BarCodeType, every type | BarToBarDC | zint | zint ÷ ours | calls | floor | "
           "ours ÷ floor | heap: allocations, bytes | zint heap |\n"
           "|---|---|---|---|---|---|---|---|---|---|\n";
    for (const std::string &name : cases->second) {
        const double ours = Find("Draw", name)->seconds;
        const Figure *detect = Find("Detect", name);
        const Figure *floor = Find("DrawFloor", name);
        const Figure *zint = Find("DrawZint", name);
        out << "| " << name << " | " << Duration(detect ? detect->seconds : 0) << " | "
            << Duration(ours) << " | " << Duration(zint ? zint->seconds : 0) << " | "
            << Ratio(zint ? zint->seconds : 0, ours) << " | "
            << Count(Counter("Draw", name, "calls")) << " | "
            << Duration(floor ? floor->seconds : 0) << " | "
            << Ratio(ours, floor ? floor->seconds : 0) << " | " << Heap("Draw", name) << " | "
            << Heap("DrawZint", name) << " |\n";
    }
}

void SummaryReporter::PrintCode128(std::ostream &out) const {
    const auto cases = order_.find("Code128");
    if (cases == order_.end()) return;
    out << "\nCode 128 by the length of a mixed text (fitted: " << code128Fit_
        << "); zint encodes at most 60 symbol characters.\n\n"
           "| characters | BarToBarDC | per character | zint | zint ÷ ours | calls | floor | "
           "ours ÷ floor |\n"
           "|---|---|---|---|---|---|---|---|\n";
    for (const std::string &name : cases->second) {
        const double ours = Find("Code128", name)->seconds;
        const Figure *floor = Find("Code128Floor", name);
        const Figure *zint = Find("Code128Zint", name);
        out << "| " << name << " | " << Duration(ours) << " | " << Duration(ours / std::stod(name))
            << " | " << Duration(zint ? zint->seconds : 0) << " | "
            << Ratio(zint ? zint->seconds : 0, ours) << " | "
            << Count(Counter("Code128", name, "calls")) << " | "
            << Duration(floor ? floor->seconds : 0) << " | "
            << Ratio(ours, floor ? floor->seconds : 0) << " |\n";
    }
}

void SummaryReporter::PrintFiles(std::ostream &out) const {
    const auto cases = order_.find("Bmp");
    if (cases == order_.end()) return;
    out << "\n50 x 20 mm at 300 dpi (591 x 236 pixels), file written and closed; zint: its BMP "
           "writer at about the same pixel size.\n\n"
           "| case | BarToBmp | BarToWmf | BarToClipboard | zint BMP | zint pixels | zint ÷ BMP | "
           "zint ÷ WMF | BMP heap peak |\n"
           "|---|---|---|---|---|---|---|---|---|\n";
    for (const std::string &name : cases->second) {
        const double bmp = Find("Bmp", name)->seconds;
        const Figure *wmf = Find("Wmf", name);
        const Figure *clipboard = Find("Clipboard", name);
        const Figure *zint = Find("BmpZint", name);
        const double zintSeconds = zint ? zint->seconds : 0;
        out << "| " << name << " | " << Duration(bmp) << " | " << Duration(wmf ? wmf->seconds : 0)
            << " | " << Duration(clipboard ? clipboard->seconds : 0) << " | "
            << Duration(zintSeconds) << " | "
            << (zint ? Format("%.0f", Counter("BmpZint", name, "width_px")) + " x " +
                           Format("%.0f", Counter("BmpZint", name, "height_px"))
                     : "-")
            << " | " << Ratio(zintSeconds, bmp) << " | "
            << Ratio(zintSeconds, wmf ? wmf->seconds : 0) << " | " << HeapPeak("Bmp", name)
            << " |\n";
    }
    if (const Figure *large = Find("BmpLarge", "EAN-13")) {
        out << "\nBarToBmp of an EAN-13 of 1000 x 1000 mm at 1200 dpi: " << Duration(large->seconds)
            << ", file " << Format("%.1f MB", Counter("BmpLarge", "EAN-13", "file_bytes") / 1e6)
            << ", heap peak " << HeapPeak("BmpLarge", "EAN-13") << ".\n";
    }
}

}  // namespace qmbench
