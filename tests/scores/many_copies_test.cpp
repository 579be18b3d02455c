// SPDX-License-Identifier: GPL-3.0-or-later
// Copies of the game, processes of their own, store their wins into one file
// at once, on each kind of file system and folder, by one user and by two,
// with a lock left behind or standing still; and copies run by other users,
// into each other's files.
#include "faked_clock.h"
#include "held_lock.h"
#include "scores/score_store.h"
#include "temp_folder.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <numeric>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;

// Who runs the copies: this test (root, where it can act as another user),
// the user nobody, or both in turn, root with a umask of 077.
enum class Users { Test, Nobody, RootAndNobody };

struct Folder {
    const char* name;
    const char* how;  // what storing_copy is told of the file system
    Users users = Users::Test;
    // The folder's mode; the file is then made beforehand, for all to write.
    fs::perms mode = fs::perms::none;
    // What lies beside the file when the copies start.
    std::function<void(const std::string& lockFile)> plant = [](const std::string&) {};
    int copies = 8;
    // Every other copy's clock two minutes ahead of the file system's.
    bool clocksApart = false;
};
void PrintTo(const Folder& folder, std::ostream* out) { *out << folder.name; }

class ManyCopies : public TempFolderTest, public testing::WithParamInterface<Folder> {
protected:
    // How to start storing_copy as the user nobody: through setpriv, as a
    // copy beside the test's folder, since the build tree may lie where
    // only its owner may look (a home of mode 0700). Empty where the test
    // cannot act as another user.
    QStringList asNobody() {
        if (::geteuid() != 0 || QStandardPaths::findExecutable("setpriv").isEmpty()) return {};
        const std::string copyOfTheGame = inFolder("storing_copy");
        fs::copy_file(STORING_COPY, copyOfTheGame, fs::copy_options::overwrite_existing);
        fs::permissions(copyOfTheGame, fs::perms(0755));
        fs::permissions(inFolder("."), fs::perms(0711));
        return {"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", QString::fromStdString(copyOfTheGame)};
    }

    struct Ended {
        int status;
        std::string said;  // on standard error
    };
    // Starts copies `first` to `first + count - 1`, lets them go at once and
    // waits for each.
    std::vector<Ended> runCopies(const std::string& folder, const char* how, Users users, int count, int first = 0,
                                 bool clocksApart = false) {
        const QStringList nobody = users == Users::Test ? QStringList() : asNobody();
        const QStringList rootWithUmask{"sh", "-c", "umask 077 && exec \"$0\" \"$@\"", STORING_COPY};
        std::vector<std::unique_ptr<QProcess>> copies;
        for (int copy = first; copy < first + count; ++copy) {
            QStringList command = users == Users::Nobody || (users == Users::RootAndNobody && copy % 2) ? nobody
                                  : users == Users::RootAndNobody ? rootWithUmask
                                                                  : QStringList{STORING_COPY};
            if (clocksApart && copy % 2) {
                const QStringList twoMinutesAhead = fakedClock("+2m");
                EXPECT_FALSE(twoMinutesAhead.isEmpty()) << "needs libfaketime (Debian's faketime package)";
                command = QStringList{"env"} + twoMinutesAhead + command;
            }
            command << QString::fromStdString(folder) << how << QString::number(copy);
            auto process = std::make_unique<QProcess>();
            process->start(command.takeFirst(), command);
            EXPECT_TRUE(process->waitForStarted());
            copies.push_back(std::move(process));
        }
        writeText(folder + "/go", "");  // all at once
        std::vector<Ended> ended;
        for (auto& process : copies) {
            EXPECT_TRUE(process->waitForFinished(60000));
            ended.push_back({process->exitCode(), process->readAllStandardError().toStdString()});
            std::cerr << ended.back().said;
        }
        fs::remove(folder + "/go");
        return ended;
    }

    // The records of the given copies that the file lacks.
    static int lostRecords(const std::string& file, std::vector<int> copies) {
        ScoreTable table;
        ScoreStore(file).LoadScores(table);
        int lost = 0;
        for (const int copy : copies)
            for (int k = 0; k < 3; ++k) {
                const ScoreRecord& record = table.record(static_cast<std::size_t>(3 * copy + k));
                lost += record.time() != 100 * (k + 1) + copy || record.name() != "Kopie " + std::to_string(copy);
            }
        return lost;
    }

    static std::vector<std::string> leftBehind(const std::string& folder) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename() != ScoreFileName) names.push_back(entry.path().filename());
        return names;
    }
};
using OtherUsers = ManyCopies;
}  // namespace

// Each case of the table: every copy stores every record, the shared one
// keeps the best time, and nothing is left beside the file.
TEST_P(ManyCopies, StoringAtOnceLoseNothingAndTheSharedRecordKeepsTheBestTime) {
    const Folder& c = GetParam();
    const std::string folder = inFolder("scores"), file = folder + "/" + ScoreFileName;
    fs::create_directory(folder);
    if (c.users != Users::Test && asNobody().isEmpty()) GTEST_SKIP() << "needs root and setpriv to act as another user";
    if (c.mode != fs::perms::none) {
        ScoreTable table;
        ScoreStore(file).ResetScores(table);
        fs::permissions(file, fs::perms(0666));
        fs::permissions(folder, c.mode);
    }
    if (c.plant) c.plant(file + ".lock");

    for (const Ended& copy : runCopies(folder, c.how, c.users, c.copies, 0, c.clocksApart))
        EXPECT_EQ(copy.status, 0) << copy.said;
    std::vector<int> all(static_cast<std::size_t>(c.copies));
    std::iota(all.begin(), all.end(), 0);
    EXPECT_EQ(lostRecords(file, all), 0) << "of " << 3 * c.copies << " records";
    ScoreTable table;
    ScoreStore(file).LoadScores(table);
    EXPECT_EQ(table.record(RecordCount - 1).time(), 1000) << "the best of the shared record's times";
    EXPECT_EQ(std::string(table.record(RecordCount - 1).name()), "Kopie 0");
    fs::permissions(folder, fs::perms(0755));
    EXPECT_EQ(leftBehind(folder), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Folders, ManyCopies,
    testing::Values(
        Folder{"ALockableFolder", "as-it-is", Users::Test, fs::perms::none, {}, 20},
        Folder{"AFileSystemWithoutLocks", "lockless", Users::Test, fs::perms::none, {}, 20},
        Folder{"AStaleLockFoundByAllAtOnceOnASlowShare", "slow-share", Users::Test, fs::perms::none,
               [](const std::string& lockFile) { writeText(lockFile, lockText(goneProcess())); }},
        Folder{"ALockWithAClockFarAhead", "lockless", Users::Test, fs::perms::none,
               [](const std::string& lockFile) {
                   writeText(lockFile, lockText(::getpid()));
                   setAge(lockFile, -std::chrono::hours(1));
               }},
        Folder{"AStaleLockOfRootThatNobodyMayRead", "lockless", Users::Nobody, fs::perms(0733),
               [](const std::string& lockFile) {
                   writeText(lockFile, lockText(::getpid()));
                   fs::permissions(lockFile, fs::perms::none);
                   setAge(lockFile, std::chrono::hours(1));
               }},
        Folder{"AnExecuteOnlyFolderOfAnotherUser", "as-it-is", Users::Nobody, fs::perms(0311), {}, 20},
        Folder{"RootAndAnotherUserInAFolderNeitherMayList", "as-it-is", Users::RootAndNobody, fs::perms(0733)},
        Folder{"RootAndAnotherUserWhoMayMakeNoFileThere", "as-it-is", Users::RootAndNobody, fs::perms(0311)},
        Folder{"RootAndAnotherUserWithoutNativeLocks", "lockless", Users::RootAndNobody, fs::perms(0733)},
        Folder{"ManyCopiesAtAStaleLockOnASlowShare", "slow-share", Users::Test, fs::perms::none,
               [](const std::string& lockFile) { writeText(lockFile, lockText(goneProcess())); }, 16},
        Folder{"AShareWithoutHardLinks", "linkless-share", Users::Test, fs::perms::none,
               [](const std::string& lockFile) { writeText(lockFile, lockText(goneProcess())); }, 12},
        Folder{"CopiesWhoseClocksAreMinutesApart", "slow-share", Users::Test, fs::perms::none, {}, 8, true}),
    [](const testing::TestParamInfo<Folder>& info) { return std::string(info.param.name); });

// Something in the lock's place that no copy may take or remove: each copy
// says so, naming the lock file, and none stores as if it held the lock.
TEST_F(ManyCopies, WhatStopsTheLockStopsEveryCopyAndEachSaysSo) {
    const std::string folder = inFolder("scores"), file = folder + "/" + ScoreFileName, lockFile = file + ".lock";
    const std::string elsewhere = inFolder("elsewhere");
    const bool asAnotherUser = !asNobody().isEmpty();
    const struct {
        const char* situation;
        std::function<void()> plant;
        Users users;
    } cases[] = {
        {"a folder", [&] { fs::create_directory(lockFile); }, Users::Test},
        {"a link to a path that does not exist yet", [&] { fs::create_symlink(elsewhere, lockFile); }, Users::Test},
        {"root's stale lock in a sticky folder, for another user",
         [&] {
             writeText(lockFile, lockText(goneProcess()));
             setAge(lockFile, std::chrono::hours(1));
             fs::permissions(folder, fs::perms(01777));
         },
         Users::Nobody},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.situation);
        if (c.users == Users::Nobody && !asAnotherUser) continue;  // needs root and setpriv
        fs::create_directory(folder);
        ScoreTable table;
        ScoreStore(file).ResetScores(table);
        fs::permissions(file, fs::perms(0666));
        const std::vector<unsigned char> before = fileBytes(file);
        c.plant();
        for (const Ended& copy : runCopies(folder, "as-it-is", c.users, 4)) {
            EXPECT_EQ(copy.status, 1);
            EXPECT_NE(copy.said.find("(106)"), std::string::npos) << copy.said;
        }
        EXPECT_EQ(fileBytes(file), before);
        EXPECT_FALSE(fs::exists(elsewhere)) << "nothing made through the link";
        fs::remove_all(folder);
    }
}

// A copy stands still with its lock, its new file written, until the lock
// is stale; the others take it over and store. When it goes on, it finds
// its lock gone, saves nothing, and stores its records again after theirs.
TEST_F(ManyCopies, ACopyThatStoodStillLosesNoneOfTheRecordsStoredMeanwhile) {
    const std::string folder = inFolder("scores"), file = folder + "/" + ScoreFileName;
    fs::create_directory(folder);
    QProcess standingStill;
    standingStill.start(STORING_COPY, {QString::fromStdString(folder), "stands-still", "0"});
    ASSERT_TRUE(standingStill.waitForStarted());
    writeText(folder + "/go", "");
    const auto stopped = [&] {
        std::ifstream status("/proc/" + std::to_string(standingStill.processId()) + "/stat");
        std::string pid, name, state;
        status >> pid >> name >> state;
        return state == "T";
    };
    for (int waited = 0; !stopped() && waited < 10000; waited += 10) QThread::msleep(10);
    ASSERT_TRUE(stopped());
    setAge(file + ".lock", ScoreFileLock::StaleAfter + std::chrono::seconds(1));

    for (const Ended& copy : runCopies(folder, "lockless", Users::Test, 4, 1)) EXPECT_EQ(copy.status, 0) << copy.said;
    EXPECT_EQ(lostRecords(file, {1, 2, 3, 4}), 0);
    ::kill(static_cast<pid_t>(standingStill.processId()), SIGCONT);
    ASSERT_TRUE(standingStill.waitForFinished(60000));
    EXPECT_EQ(standingStill.exitCode(), 0) << standingStill.readAllStandardError().toStdString();
    EXPECT_EQ(lostRecords(file, {0, 1, 2, 3, 4}), 0);
    EXPECT_EQ(leftBehind(folder), std::vector<std::string>{});
}

// A save keeps the file as it was: its owner, its group and its mode, which a
// umask would narrow. Where the copy may not give a new file the owner (a
// player storing into another user's file), the old one is written in place.
TEST_F(OtherUsers, AStoreKeepsTheFilesOwnerGroupAndMode) {
    const QStringList runAs = asNobody();
    if (runAs.isEmpty()) GTEST_SKIP() << "needs root and setpriv to act as another user";
    const std::string folder = inFolder("scores");
    std::filesystem::create_directory(folder);
    std::filesystem::permissions(folder, std::filesystem::perms(0777));
    const std::string file = folder + "/" + ScoreFileName;
    const struct {
        const char* name;
        bool byNobody;  // else by this test, as root
        uid_t owner;
        gid_t group;
    } cases[] = {
        {"nobody stores into root's file", true, 0, 0},
        {"root stores into nobody's file", false, 65534, 65534},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(file);
        ScoreTable table;
        ScoreStore(file).ResetScores(table);
        ASSERT_EQ(::chown(file.c_str(), c.owner, c.group), 0);
        ASSERT_EQ(::chmod(file.c_str(), 0646), 0);  // more than the umask lets a new file have
        if (c.byNobody) {
            QFile go(QString::fromStdString(folder + "/go"));
            ASSERT_TRUE(go.open(QIODevice::WriteOnly));
            go.close();
            QProcess copy;
            copy.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            copy.start(runAs.first(), runAs.mid(1) + QStringList{QString::fromStdString(folder), "as-it-is", "0"});
            ASSERT_TRUE(copy.waitForFinished(60000));
            EXPECT_EQ(copy.exitCode(), 0);
            std::filesystem::remove(folder + "/go");
        } else {
            ScoreStore(file).storeEntry(table, {SmallestSizeIndex, 0, 100}, "Kopie 0");
        }
        struct stat status {};
        ASSERT_EQ(::stat(file.c_str(), &status), 0);
        EXPECT_EQ(status.st_uid, c.owner);
        EXPECT_EQ(status.st_gid, c.group);
        EXPECT_EQ(status.st_mode & 07777, 0646u);
        ScoreStore(file).LoadScores(table);
        EXPECT_EQ(table.record(0).time(), 100);
        EXPECT_EQ(std::string(table.record(0).name()), "Kopie 0");
    }
}

// In a folder where everyone may make files (/tmp), the high-score file's
// name may be a link that another user planted, pointing at a file of the
// player's: a copy follows only its own user's links and the folder
// owner's, as the kernel does, and stores nothing through any other.
TEST_F(OtherUsers, ALinkAnotherUserPlantedInAFolderOpenToAllIsNeverFollowed) {
    const QStringList nobody = asNobody();
    if (nobody.isEmpty()) GTEST_SKIP() << "needs root and setpriv to act as another user";
    const std::string folder = inFolder("open to all"), file = folder + "/" + ScoreFileName;
    const std::string target = inFolder("the player's own file");
    const struct {
        const char* name;
        uid_t linkOwner;
        Users users;  // who runs the copies
        bool followed;
    } cases[] = {
        {"another user's link, for root", 65534, Users::Test, false},
        {"root's own link", 0, Users::Test, true},
        {"the folder owner's link, for another user", 0, Users::Nobody, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::create_directory(folder);
        fs::permissions(folder, fs::perms(01777));
        ScoreTable table;
        ScoreStore(target).ResetScores(table);
        fs::permissions(target, c.followed ? fs::perms(0666) : fs::perms(0600));
        const std::vector<unsigned char> before = fileBytes(target);
        fs::create_symlink(target, file);
        ASSERT_EQ(::lchown(file.c_str(), c.linkOwner, c.linkOwner), 0);

        for (const Ended& copy : runCopies(folder, "as-it-is", c.users, 2)) {
            EXPECT_EQ(copy.status, c.followed ? 0 : 1) << copy.said;
            if (!c.followed) {
                EXPECT_NE(copy.said.find("(107)"), std::string::npos) << copy.said;
            }
        }
        if (c.followed) {
            EXPECT_EQ(lostRecords(target, {0, 1}), 0) << "stored into the link's target";
        } else {
            EXPECT_EQ(fileBytes(target), before) << "nothing written through the link";
            EXPECT_TRUE(fs::is_symlink(file)) << "the link stays";
            EXPECT_EQ(leftBehind(folder), std::vector<std::string>{}) << "no lock, no new file";
        }
        fs::remove_all(folder);
        fs::remove(target);
    }
}
