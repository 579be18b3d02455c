// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scores/file_system.h"
#include "scores/score_store.h"
#include "temp_folder.h"

#include <cerrno>
#include <functional>
#include <string>

#include <fcntl.h>

// Puts every call back when it goes: what one case of a table injects ends
// with it.
class ScopedFaults {
public:
    explicit ScopedFaults(FileSystem& files) : files_(files) {}
    ~ScopedFaults() { files_ = FileSystem(); }
    ScopedFaults(const ScopedFaults&) = delete;
    ScopedFaults& operator=(const ScopedFaults&) = delete;

private:
    FileSystem& files_;
};

// A test of the high-score file in a fresh folder, through a store whose
// system calls the test may replace through `files`.
class FaultInjectionTest : public TempFolderTest {
protected:
    static int fail(int errorNumber) {
        errno = errorNumber;
        return -1;
    }
    bool isScoreFile(const char* path) const { return path == scorePath; }
    // A folder that takes no lock file, on a file system without native
    // locks: no lock can be had.
    void refuseEveryLock() {
        files.open = [](const char* path, int flags, unsigned mode) {
            if (std::string(path).find(".lock") != std::string::npos) return fail(EACCES);
            return ::open(path, flags, mode);
        };
        files.flock = [](int, int) { return fail(ENOLCK); };
    }

    // The system's calls, each of which a test may replace.
    FileSystem files;
    const std::string scorePath = inFolder();
    const ScoreStore store{scorePath, files};
};
