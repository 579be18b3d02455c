// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scores/file_system.h"
#include "scores/score_store.h"
#include "temp_folder.h"

#include <cerrno>
#include <functional>
#include <string>

#include <fcntl.h>

// The system's file calls, each of which a test may replace: a call left
// alone is the real one.
struct ScriptedFileSystem : SystemFileSystem {
    std::function<int(const char* path, int flags, unsigned mode)> onOpen;
    std::function<std::ptrdiff_t(int fd, void* buffer, std::size_t size)> onRead;
    std::function<std::ptrdiff_t(int fd, const void* buffer, std::size_t size, std::int64_t offset)> onPwrite;
    std::function<int(int fd)> onClose;
    std::function<int(const char* from, const char* to)> onRename;
    std::function<int(int fd, int operation)> onFlock;

    int open(const char* path, int flags, unsigned mode) override {
        return onOpen ? onOpen(path, flags, mode) : SystemFileSystem::open(path, flags, mode);
    }
    std::ptrdiff_t read(int fd, void* buffer, std::size_t size) override {
        return onRead ? onRead(fd, buffer, size) : SystemFileSystem::read(fd, buffer, size);
    }
    std::ptrdiff_t pwrite(int fd, const void* buffer, std::size_t size, std::int64_t offset) override {
        return onPwrite ? onPwrite(fd, buffer, size, offset) : SystemFileSystem::pwrite(fd, buffer, size, offset);
    }
    int close(int fd) override { return onClose ? onClose(fd) : SystemFileSystem::close(fd); }
    int rename(const char* from, const char* to) override {
        return onRename ? onRename(from, to) : SystemFileSystem::rename(from, to);
    }
    int flock(int fd, int operation) override { return onFlock ? onFlock(fd, operation) : SystemFileSystem::flock(fd, operation); }

    // Every call the real one again.
    void restore() { *this = ScriptedFileSystem(); }
};

// Puts every call back when it goes: what one case of a table injects ends
// with it.
class ScopedFaults {
public:
    explicit ScopedFaults(ScriptedFileSystem& files) : files_(files) {}
    ~ScopedFaults() { files_.restore(); }
    ScopedFaults(const ScopedFaults&) = delete;
    ScopedFaults& operator=(const ScopedFaults&) = delete;

private:
    ScriptedFileSystem& files_;
};

// A test of the high-score file in a fresh folder, through a store whose
// file system calls the test may replace through `files`.
class FaultInjectionTest : public TempFolderTest {
protected:
    static int fail(int errorNumber) {
        errno = errorNumber;
        return -1;
    }
    bool isScoreFile(const char* path) const { return path == scorePath; }
    // A folder that can be neither opened nor given a lock file, on a file
    // system without locks: no lock of any kind can be had.
    void refuseEveryLock() {
        files.onOpen = [](const char* path, int flags, unsigned mode) {
            const std::string name = path;
            if ((flags & O_DIRECTORY) || name.ends_with(".lock") || name.ends_with(".locked")) return fail(EACCES);
            return ::open(path, flags, mode);
        };
        files.onFlock = [](int, int) { return fail(ENOLCK); };
    }

    ScriptedFileSystem files;
    const std::string scorePath = inFolder();
    const ScoreStore store{scorePath, files};
};
