// SPDX-License-Identifier: GPL-3.0-or-later
#include "ratio_report.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {
// Runs a program's registered benchmarks and turns their CPU times into ratios against a baseline
// and an exit code. The reporter is handed to the run, prints the usual console table and keeps
// each repetition's time under its benchmark's name. Only after the run are the goals looked up in
// that map, the medians divided and the ceilings checked.
class CollectingReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, std::vector<double>> cpuTimes;

    // With repetitions the library also reports aggregates such as mean and deviation, under the
    // same function name; only real iterations are kept, or those figures would enter the median.
    // Adjusted times are in the benchmark's own time unit, so a benchmark and its baseline must
    // use the same one.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration)
                cpuTimes[run.run_name.function_name].push_back(run.GetAdjustedCPUTime());
        ConsoleReporter::ReportRuns(runs);
    }
};

// Needs at least one value, which holds here because a map entry is made only when a time is
// pushed. An even count takes the upper middle: of 20 values, index 10, the 11th smallest.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
}  // namespace

int runBenchmarksWithRatios(int argc, char** argv, const std::vector<RatioGoal>& goals) {
    // A ratio is only as good as the two times being taken under the same
    // conditions: by default each benchmark runs in many short repetitions,
    // shuffled among the others', so a busy moment on the machine falls on
    // baseline and subject alike. Options given on the command line win.
    std::vector<char*> arguments{argv[0]};
    std::string defaults[] = {"--benchmark_repetitions=20", "--benchmark_min_time=0.1",
                              "--benchmark_enable_random_interleaving=true"};
    // These strings must outlive the pointers taken here. They come before the caller's options
    // because a later option overrides an earlier one.
    for (std::string& option : defaults) arguments.push_back(option.data());
    bool judge = true;
    for (char** argument = argv + 1; argument != argv + argc; ++argument) {
        // Kept from the library, which would reject it as unrecognized.
        if (std::strcmp(*argument, "--no_verdict") == 0) judge = false;
        else arguments.push_back(*argument);
    }
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    // Initialize has removed the options it knows and lowered count, so what is left is a mistake;
    // 2 tells it apart from a missed goal's 1.
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) return 2;
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nratio: the benchmark's median CPU time over its baseline's, both from this run;\n"
                "goal: the largest ratio accepted (a ceiling)%s\n",
                judge ? "" : "; not judged in this run (--no_verdict)");
    std::printf("%-30s %-24s %8s %8s\n", "benchmark", "baseline", "ratio", "goal");
    std::vector<std::string> missed;
    for (const RatioGoal& goal : goals) {
        const auto measured = reporter.cpuTimes.find(goal.benchmark);
        const auto baseline = reporter.cpuTimes.find(goal.baseline);
        // A benchmark left out by a filter has no times, so its goal is skipped, not missed.
        if (measured == reporter.cpuTimes.end() || baseline == reporter.cpuTimes.end()) continue;
        const double ratio = median(measured->second) / median(baseline->second);
        std::printf("%-30s %-24s %7.2fx", goal.benchmark.c_str(), goal.baseline.c_str(), ratio);
        if (goal.maxRatio) {
            const bool met = ratio <= *goal.maxRatio;
            std::printf(" %7.2fx %s", *goal.maxRatio, !judge ? "" : met ? "met" : "MISSED");
            if (!met) {
                char line[160];
                std::snprintf(line, sizeof line, "goal missed: %s took %.2fx the time of %s, more than %.2fx",
                              goal.benchmark.c_str(), ratio, goal.baseline.c_str(), *goal.maxRatio);
                missed.emplace_back(line);
            }
        }
        std::printf("\n");
    }
    if (!judge || missed.empty()) return 0;
    for (const std::string& line : missed) std::printf("%s\n", line.c_str());
    return 1;
}
