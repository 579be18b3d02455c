// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "widgets/error_reporter.h"

#include <functional>
#include <vector>

// Keeps the reported failures instead of showing a box; offered a retry, it
// answers as the test says, declining unless told.
class RecordingReporter : public ErrorReporter {
public:
    void report(const ScoreIoError& error) override {
        codes.push_back(error.code());
        texts.push_back(errorText(error));
    }
    bool offerRetry(const ScoreIoError& error) override {
        offers.push_back(error.code());
        return retry();
    }
    std::vector<int> codes;
    std::vector<QString> texts;  // what each box would have said
    std::vector<int> offers;
    std::function<bool()> retry = [] { return false; };
};
