// SPDX-License-Identifier: GPL-3.0-or-later
// One copy of the game among many that store their wins at once:
//   storing_copy <folder> <how> <copy>
// stores three won times of its own, in records 3 * copy to 3 * copy + 2,
// and one in the last record, which all copies share; copy 0 has the best
// time there. Each store is tried again, as a player presses "Name
// eintragen" again, while another copy holds the lock, for 20 seconds at
// most. <how> is the file system: "as-it-is"; "lockless" (no native locks,
// as a network share without a lock service); "slow-share" (the same, and
// every rename, removal and link of the lock's files takes 1 to 30 ms, but
// for the one rename that saves: a share as slow as that leaves a copy that
// lost its lock in that one call time to write over another's entry, the
// gap a lock file alone cannot close); "linkless-share" (the same, on a
// file system without hard links, as FAT or many shares); or
// "stands-still" (lockless, and the copy
// stops itself at its first save, its new file written and its lock held,
// until it gets SIGCONT). It starts once "<folder>/go" exists. Exit status: 0 when all are stored; 1 with the reason on
// standard error when a store fails; 3 when the lock stayed held.
#include "engine/mine_counts.h"
#include "scores/score_error.h"
#include "scores/score_store.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <unistd.h>

namespace {
using namespace std::chrono_literals;

void asTold(FileSystem& files, const std::string& how) {
    if (how == "as-it-is") return;
    files.flock = [](int, int) {
        errno = ENOLCK;
        return -1;
    };
    if (how == "slow-share" || how == "linkless-share") {
        static std::mt19937 random{std::random_device{}()};
        const auto slowly = [](auto call) {
            return [call](const char* path, auto... rest) {
                if (std::string_view(path).find(".lock") != std::string_view::npos)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1 + random() % 30));
                return call(path, rest...);
            };
        };
        files.rename = slowly(files.rename);
        files.unlink = slowly(files.unlink);
        files.link = slowly(files.link);
        if (how == "linkless-share")
            files.link = slowly([](const char*, const char*) {
                errno = EPERM;
                return -1;
            });
    } else if (how == "stands-still") {
        files.fsync = [stopped = false](int fd) mutable {
            if (!std::exchange(stopped, true)) ::raise(SIGSTOP);
            return ::fsync(fd);
        };
    }
}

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
    FileSystem files;
    asTold(files, argv[2]);
    const int copy = std::atoi(argv[3]);
    const ScoreStore store(folder + "/" + ScoreFileName, files);
    while (!std::filesystem::exists(folder + "/go")) std::this_thread::sleep_for(1ms);

    const std::string name = "Kopie " + std::to_string(copy);
    ScoreTable table;
    for (const WonTime& won : {wonIn(3 * copy, 100 + copy), wonIn(3 * copy + 1, 200 + copy),
                               wonIn(3 * copy + 2, 300 + copy), wonIn(RecordCount - 1, 1000 + copy)}) {
        for (const auto giveUp = std::chrono::steady_clock::now() + 20s;;) {
            try {
                store.storeEntry(table, won, name);
                break;
            } catch (const ScoreIoError& error) {
                if (error.kind() != ScoreIoError::Kind::LockHeld) {
                    std::fprintf(stderr, "copy %d: %s (%d)\n", copy, error.what(), error.code());
                    return 1;
                }
                if (std::chrono::steady_clock::now() > giveUp) {
                    std::fprintf(stderr, "copy %d: the lock stayed held\n", copy);
                    return 3;
                }
            }
        }
    }
    return 0;
}
