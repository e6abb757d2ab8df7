// talven_bench: runs every benchmark, then prints each figure next to its floor as a ratio.
#include <map>
#include <set>
#include <stdio.h>
#include <string.h>
#include <string>
#include "bench/bench_support.h"
#include "runtime/core/runtime.h"

namespace {

// Keeps each benchmark's real time per iteration, in seconds, as the console shows the runs.
class FloorReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override {
        ConsoleReporter::ReportRuns(runs);
        // With repetitions the median stands for the figure; without, the one run.
        for (const Run &run : runs) {
            // When a benchmark is repeated, its iteration runs may be stored first, each
            // overwriting the last; the median then replaces them, and medians_ keeps a later
            // single run from overwriting it.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration && medians_.count(run.run_name.str()) == 0;
            if ((median || single) && !run.error_occurred && run.iterations > 0) {
                std::string name = run.run_name.str();
                // The library appends these suffixes for UseManualTime and UseRealTime, while the
                // floors are registered under bare names: "present/scale3/real_time" is stored as
                // "present/scale3". Without the cut, the lookups in print_floors would miss.
                for (const char *suffix : {"/manual_time", "/real_time"}) {
                    const size_t at = name.rfind(suffix);
                    if (at != std::string::npos && at + strlen(suffix) == name.size())
                        name.resize(at);
                }
                // The adjusted time is per iteration in the run's own unit, and the multiplier is
                // units per second: 250 us / 1e6 = 0.00025 s. Figures in different units can then
                // be divided.
                seconds_[name] = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
                if (median)
                    medians_.insert(run.run_name.str());
            }
        }
    }

    void print_floors(void) const {
        printf("\n%-34s %12s %12s %8s %6s  %s\n", "figure", "time", "floor", "ratio", "goal", "floor is");
        for (const FloorPair &pair : bench_floors()) {
            const auto figure = seconds_.find(pair.figure);
            double floor = 0;
            bool complete = figure != seconds_.end();
            for (const FloorTerm &term : pair.floor) {
                const auto found = seconds_.find(term.benchmark);
                // Once a name is missing, complete stays false, so the next line never
                // dereferences an end iterator.
                complete = complete && found != seconds_.end();
                floor += complete ? term.sign * found->second : 0;
            }
            // A benchmark that was filtered out or skipped leaves no time, and subtracted terms
            // can bring the floor to zero or below; such rows get dashes instead of a meaningless
            // ratio.
            if (!complete || floor <= 0) {
                printf("%-34s %12s %12s %8s %6s  %s\n", pair.figure.c_str(), "-", "-", "-", "", pair.what.c_str());
                continue;
            }
            char goal[16] = "";
            // A goal of 0 means none is set, and its column stays blank.
            if (pair.goal > 0) {
                snprintf(goal, sizeof goal, "%.2f", pair.goal);
            }
            printf("%-34s %10.2fus %10.2fus %7.2fx %6s  %s\n",
                   pair.figure.c_str(),
                   figure->second * 1e6,
                   floor * 1e6,
                   figure->second / floor,
                   goal,
                   pair.what.c_str());
        }
    }

private:
    std::map<std::string, double> seconds_;
    // Holds full run names, suffix included, unlike the keys of seconds_.
    std::set<std::string> medians_;
};

} // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize has already taken out the library's own flags, so whatever remains is an error.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    printf("sheet copies: %s\n", rt_copy_path_name(rt_copy_path()));
    FloorReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Needs the times gathered during the run, so it comes after it.
    reporter.print_floors();
    benchmark::Shutdown();
    return 0;
}
