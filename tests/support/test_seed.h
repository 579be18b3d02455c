// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

// The seed of a randomised test: fresh each run, or QUADERFELD_SEED to rerun
// a failure. Tests print it when they fail.
inline std::uint32_t testSeed() {
    if (const char* fixed = std::getenv("QUADERFELD_SEED")) return static_cast<std::uint32_t>(std::stoul(fixed));
    return std::random_device{}();
}
