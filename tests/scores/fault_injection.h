// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "system_calls.h"
#include "temp_current_dir.h"

#include <cerrno>
#include <cstring>

// A test in a fresh current folder whose file system calls the test may
// replace: each replaced call goes back to the real one afterwards.
class FaultInjectionTest : public TempCurrentDirTest {
protected:
    void TearDown() override {
        systemCalls() = realSystemCalls();
        TempCurrentDirTest::TearDown();
    }
    static SystemCalls& calls() { return systemCalls(); }
    static int fail(int errorNumber) {
        errno = errorNumber;
        return -1;
    }
    static bool isScoreFile(const char* path) { return std::strcmp(path, "qufehisc.dat") == 0; }
};
