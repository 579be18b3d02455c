// SPDX-License-Identifier: GPL-3.0-or-later
#include "ratio_report.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {
class CollectingReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, std::vector<double>> cpuTimes;

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration)
                cpuTimes[run.run_name.function_name].push_back(run.GetAdjustedCPUTime());
        ConsoleReporter::ReportRuns(runs);
    }
};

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
    for (std::string& option : defaults) arguments.push_back(option.data());
    arguments.insert(arguments.end(), argv + 1, argv + argc);
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\n%-28s %-28s %8s %8s\n", "benchmark", "baseline", "ratio", "goal");
    for (const RatioGoal& goal : goals) {
        const auto measured = reporter.cpuTimes.find(goal.benchmark);
        const auto baseline = reporter.cpuTimes.find(goal.baseline);
        if (measured == reporter.cpuTimes.end() || baseline == reporter.cpuTimes.end()) continue;
        const double ratio = median(measured->second) / median(baseline->second);
        std::printf("%-28s %-28s %7.2fx", goal.benchmark.c_str(), goal.baseline.c_str(), ratio);
        if (goal.maxRatio) std::printf(" %7.2fx %s", *goal.maxRatio, ratio <= *goal.maxRatio ? "met" : "MISSED");
        std::printf("\n");
    }
    return 0;
}
