// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "widgets/error_reporter.h"

#include <vector>

// Keeps the reported failures instead of showing a box.
class RecordingReporter : public ErrorReporter {
public:
    void report(const ScoreIoError& error) override { codes.push_back(error.code()); }
    std::vector<int> codes;
};
