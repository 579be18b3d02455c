// SPDX-License-Identifier: GPL-3.0-or-later
// Copies of the game, processes of their own, store their wins: twenty into
// one file at once, in folders that allow each kind of lock; and copies run
// by other users, into each other's files.
#include "scores/score_store.h"
#include "temp_folder.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <memory>
#include <unistd.h>

namespace {
constexpr int Copies = 20;

struct Folder {
    const char* name;
    const char* how;           // what storing_copy is told of the folder
    bool executeOnlyAsNobody;  // a real one, where the copies run as another user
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
        std::filesystem::copy_file(STORING_COPY, copyOfTheGame, std::filesystem::copy_options::overwrite_existing);
        std::filesystem::permissions(copyOfTheGame, std::filesystem::perms(0755));
        std::filesystem::permissions(inFolder("."), std::filesystem::perms(0711));
        return {"--reuid=nobody", "--regid=nogroup", "--clear-groups", QString::fromStdString(copyOfTheGame)};
    }
};
using OtherUsers = ManyCopies;
}  // namespace

TEST_P(ManyCopies, StoringAtOnceLoseNothingAndTheSharedRecordKeepsTheBestTime) {
    std::string folder = inFolder("scores");
    std::filesystem::create_directory(folder);
    QStringList runAs;
    if (GetParam().executeOnlyAsNobody) {
        runAs = asNobody();
        if (runAs.isEmpty()) GTEST_SKIP() << "needs root and setpriv to act as another user";
        // The copies can neither list the folder nor make files in it: the
        // file is there already, for all to write.
        ScoreTable table;
        ScoreStore(folder + "/" + ScoreFileName).ResetScores(table);
        std::filesystem::permissions(folder + "/" + ScoreFileName, std::filesystem::perms(0666));
        std::filesystem::permissions(folder, std::filesystem::perms(0311));
    }
    std::vector<std::unique_ptr<QProcess>> copies;
    for (int copy = 0; copy < Copies; ++copy) {
        auto process = std::make_unique<QProcess>();
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const QStringList arguments{QString::fromStdString(folder), GetParam().how, QString::number(copy)};
        if (runAs.isEmpty()) process->start(STORING_COPY, arguments);
        else process->start("setpriv", runAs + arguments);
        ASSERT_TRUE(process->waitForStarted());
        copies.push_back(std::move(process));
    }
    QFile go(QString::fromStdString(folder + "/go"));
    ASSERT_TRUE(go.open(QIODevice::WriteOnly));  // all at once
    go.close();
    for (auto& process : copies) {
        ASSERT_TRUE(process->waitForFinished(60000));
        EXPECT_EQ(process->exitCode(), 0);
    }

    ScoreTable table;
    ScoreStore(folder + "/" + ScoreFileName).LoadScores(table);
    int lost = 0;
    for (int copy = 0; copy < Copies; ++copy)
        for (int k = 0; k < 3; ++k) {
            const ScoreRecord& record = table.record(static_cast<std::size_t>(3 * copy + k));
            lost += record.time() != 100 * (k + 1) + copy || record.name() != "Kopie " + std::to_string(copy);
        }
    EXPECT_EQ(lost, 0) << "of " << 3 * Copies << " records";
    EXPECT_EQ(table.record(RecordCount - 1).time(), 1000) << "the best of the shared record's times";
    EXPECT_EQ(std::string(table.record(RecordCount - 1).name()), "Kopie 0");
    for (const auto& entry : std::filesystem::directory_iterator(inFolder(".") + "/scores"))
        EXPECT_TRUE(entry.path().filename() != "qufehisc.dat.locked" &&
                    entry.path().filename().string().find(".tmp-") == std::string::npos)
            << entry.path() << " was left behind";
}

INSTANTIATE_TEST_SUITE_P(Folders, ManyCopies,
                         testing::Values(Folder{"ALockableFolder", "as-it-is", false},
                                         Folder{"AFolderThatCannotBeOpened", "unopenable", false},
                                         Folder{"AFileSystemWithoutLocks", "lockless", false},
                                         Folder{"AnExecuteOnlyFolderOfAnotherUser", "as-it-is", true}),
                         [](const testing::TestParamInfo<Folder>& info) { return std::string(info.param.name); });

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
            copy.start("setpriv", runAs + QStringList{QString::fromStdString(folder), "as-it-is", "0"});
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
