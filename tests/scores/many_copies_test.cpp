// SPDX-License-Identifier: GPL-3.0-or-later
// Twenty copies of the game, processes of their own, store their wins into
// one file at once, in folders that allow each kind of lock.
#include "scores/score_store.h"
#include "temp_folder.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <filesystem>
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

class ManyCopies : public TempFolderTest, public testing::WithParamInterface<Folder> {};
}  // namespace

TEST_P(ManyCopies, StoringAtOnceLoseNothingAndTheSharedRecordKeepsTheBestTime) {
    std::string folder = inFolder("scores");
    std::filesystem::create_directory(folder);
    QStringList runAs;
    if (GetParam().executeOnlyAsNobody) {
        const QString setpriv = QStandardPaths::findExecutable("setpriv");
        if (::geteuid() != 0 || setpriv.isEmpty()) GTEST_SKIP() << "needs root and setpriv to act as another user";
        // The copies can neither list the folder nor make files in it: the
        // file is there already, for all to write.
        ScoreTable table;
        ScoreStore(folder + "/" + ScoreFileName).ResetScores(table);
        std::filesystem::permissions(folder + "/" + ScoreFileName, std::filesystem::perms(0666));
        std::filesystem::permissions(folder, std::filesystem::perms(0311));
        std::filesystem::permissions(inFolder("."), std::filesystem::perms(0711));
        // The build tree may lie where only its owner may look (a home of
        // mode 0700): the other user runs a copy beside the folder.
        const std::string copyOfTheGame = inFolder("storing_copy");
        std::filesystem::copy_file(STORING_COPY, copyOfTheGame);
        std::filesystem::permissions(copyOfTheGame, std::filesystem::perms(0755));
        runAs = {"--reuid=nobody", "--regid=nogroup", "--clear-groups", QString::fromStdString(copyOfTheGame)};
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
