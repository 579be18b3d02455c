// SPDX-License-Identifier: GPL-3.0-or-later
// One copy of the game among many that store their wins at once:
//   storing_copy <folder> <how> <copy>
// stores three won times of its own, in records 3 * copy to 3 * copy + 2,
// and one in the last record, which all copies share; copy 0 has the best
// time there. Each store is tried again, as a player presses "Name
// eintragen" again, while another copy holds the lock. <how> is what the
// folder allows: "as-it-is", "unopenable" (the folder cannot be opened, as
// an execute-only one) or "lockless" (no locks, as on a network share
// without a lock service). It starts once "<folder>/go" exists.
#include "engine/mine_counts.h"
#include "scores/score_error.h"
#include "scores/score_store.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <string>
#include <thread>

namespace {
class FolderAsTold : public SystemFileSystem {
public:
    explicit FolderAsTold(std::string how) : how_(std::move(how)) {}
    int open(const char* path, int flags, unsigned mode) override {
        if (how_ == "unopenable" && (flags & O_DIRECTORY)) return fail(EACCES);
        return SystemFileSystem::open(path, flags, mode);
    }
    int flock(int fd, int operation) override {
        return how_ == "lockless" ? fail(ENOLCK) : SystemFileSystem::flock(fd, operation);
    }

private:
    static int fail(int error) {
        errno = error;
        return -1;
    }
    std::string how_;
};

WonTime wonIn(std::size_t record, std::int32_t time) {
    return {SmallestSizeIndex + static_cast<int>(record / MineSteps), static_cast<int>(record % MineSteps), time};
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: storing_copy <folder> <how> <copy>\n");
        return 2;
    }
    const std::string folder = argv[1];
    FolderAsTold files(argv[2]);
    const int copy = std::atoi(argv[3]);
    const ScoreStore store(folder + "/" + ScoreFileName, files);
    while (!std::filesystem::exists(folder + "/go")) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    const std::string name = "Kopie " + std::to_string(copy);
    ScoreTable table;
    for (const WonTime& won : {wonIn(3 * copy, 100 + copy), wonIn(3 * copy + 1, 200 + copy),
                               wonIn(3 * copy + 2, 300 + copy), wonIn(RecordCount - 1, 1000 + copy)}) {
        for (;;) {
            try {
                store.storeEntry(table, won, name);
                break;
            } catch (const ScoreIoError& error) {
                if (error.kind() == ScoreIoError::Kind::LockHeld) continue;
                std::fprintf(stderr, "copy %d: %s\n", copy, error.what());
                return 1;
            }
        }
    }
    return 0;
}
