// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

// Our speed figures are ratios against a baseline measured in the same run,
// so they hold on any machine. Each names a benchmark, its baseline and, where
// we have one, the largest ratio we accept (a ceiling).
struct RatioGoal {
    std::string benchmark;
    std::string baseline;
    std::optional<double> maxRatio;
};

// Runs the registered benchmarks, in shuffled short repetitions unless the
// command line says otherwise, then prints each goal's ratio of median CPU
// times. Returns 1, naming each missed goal in a line of its own, where a
// ratio is above its ceiling; else 0. With --no_verdict (a run that only
// shows that each benchmark still works, too short for its figures to mean
// anything) it prints the ratios and returns 0.
int runBenchmarksWithRatios(int argc, char** argv, const std::vector<RatioGoal>& goals);
