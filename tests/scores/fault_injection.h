// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scores/score_store.h"
#include "scores/system_calls.h"
#include "temp_folder.h"

#include <cerrno>
#include <string>

// A test of the high-score file in a fresh folder, whose file system calls
// the test may replace through `calls`: each replaced call goes back to the
// real one when the test ends.
class FaultInjectionTest : public TempFolderTest {
protected:
    static int fail(int errorNumber) {
        errno = errorNumber;
        return -1;
    }
    bool isScoreFile(const char* path) const { return path == scorePath; }

    ScopedSystemCalls calls;
    const std::string scorePath = inFolder();
    const ScoreStore store{scorePath};
};
