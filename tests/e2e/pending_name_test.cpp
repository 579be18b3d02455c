// SPDX-License-Identifier: GPL-3.0-or-later
// A real win in the real program, and what becomes of the winner's name when
// the game is ended before it is stored.
#include "held_lock.h"
#include "won_game.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#include <string>
#include <vector>

using namespace e2e;

namespace {
// Sends a signal to the running game, never to process 0 (which would be
// this test's whole process group) once it has ended.
void sendSignal(RunningGame& game, int number) {
    const qint64 pid = game.process().processId();
    if (pid > 0) ::kill(static_cast<pid_t>(pid), number);
}

}  // namespace

// Each signal a test of its own, so that the three games play side by side.
struct Signal {
    const char* name;
    int number;
};
void PrintTo(const Signal& signal, std::ostream* out) { *out << signal.name; }
class EndingBySignal : public WonGameTest, public testing::WithParamInterface<Signal> {};

TEST_P(EndingBySignal, StoresTheWaitingNameFirst) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(win());
    ASSERT_TRUE(nameAsked()) << "with the name box (\"Gewinner\")";
    sendSignal(*game, GetParam().number);
    ASSERT_TRUE(game->process().waitForFinished(PatienceMs));
    EXPECT_EQ(game->process().exitStatus(), QProcess::NormalExit) << "ended as Alt+X ends it";

    const std::vector<unsigned char> file = fileBytes(scorePath());
    ASSERT_EQ(file.size(), 1280u);
    const std::size_t at = DefaultGameRecord;
    const int time = file[at] | file[at + 1] << 8;
    EXPECT_LT(time, 60) << "the won time, not 9999";
    EXPECT_EQ(std::vector<unsigned char>(file.begin() + at + 2, file.begin() + at + 13),
              (std::vector<unsigned char>{0, 0, 8, 'G', 'e', 'w', 'i', 'n', 'n', 'e', 'r'}));
}

INSTANTIATE_TEST_SUITE_P(PendingName, EndingBySignal,
                         testing::Values(Signal{"SIGTERM", SIGTERM}, Signal{"SIGHUP", SIGHUP}, Signal{"SIGINT", SIGINT}),
                         [](const testing::TestParamInfo<Signal>& info) { return std::string(info.param.name); });

TEST(IgnoredSignal, StaysIgnoredWhenTheGameStartedWithIt) {
    QTemporaryDir folder;
    // As `nohup` starts it: the game is to outlive its terminal.
    RunningGame game(folder.path(), {}, 1, "sh", {"-c", "trap '' HUP; exec \"$0\"", QUADERFELD_EXECUTABLE});
    ASSERT_TRUE(game.started());
    sendSignal(game, SIGHUP);
    EXPECT_FALSE(game.process().waitForFinished(1000)) << "SIGHUP ended the game";
    sendSignal(game, SIGTERM);
    EXPECT_TRUE(game.process().waitForFinished(PatienceMs));
    EXPECT_EQ(game.process().exitStatus(), QProcess::NormalExit);
}

using PendingName = WonGameTest;

TEST_F(PendingName, TheListShowsTheWonGamesLineWhileItsNameIsAskedForAndAfter) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(win());
    ASSERT_TRUE(nameAsked());
    const unsigned long scoresWindow = windowNamed("Highscore");
    QString geometry;
    ASSERT_TRUE(xdotool({"getwindowgeometry", "--shell", QString::number(scoresWindow)}, &geometry));
    const QPoint window(geometry.section("X=", 1).section('\n', 0, 0).toInt(),
                        geometry.section("Y=", 1).section('\n', 0, 0).toInt());
    const auto list = [&] { return screenshot().copy(QRect(window + QPoint(0, 24), QSize(225, 233))); };

    const QImage asked = list();
    xdotool({"type", "Linie"});
    pressKeys("Return");
    ASSERT_TRUE(waitFor([&] { return fileBytes(scorePath())[DefaultGameRecord + 4] == 5; }));
    QImage stored;
    EXPECT_TRUE(waitFor([&] { return (stored = list()) != asked; })) << "the new entry shows";
    // OK, then the list opened from the menu, at its top.
    xdotool({"mousemove", QString::number(window.x() + 60), QString::number(window.y() + 308), "click", "1"});
    ASSERT_TRUE(waitFor([] { return windowNamed("Highscore") == 0; }));
    xdotool({"windowfocus", QString::number(windowNamed("Quaderfeld"))});
    ASSERT_TRUE(chooseFromMenu("h", "h"));
    ASSERT_TRUE(waitFor([] { return windowNamed("Highscore") != 0; }));
    // Once drawn, it shows neither of the two views before.
    QImage top;
    waitFor([&] { return (top = list()) != asked && top != stored; });
    EXPECT_TRUE(asked != top) << "while its name is asked for, the won game's line is in view";
    EXPECT_TRUE(stored != top) << "once stored, the new entry is in view";
}

namespace {
// Waits for the game's message box over its main window, captioned as that
// one is; 0 if none comes.
unsigned long boxOver(unsigned long mainWindow) {
    unsigned long box = 0;
    waitFor([&] { return (box = otherWindowNamed("Quaderfeld", mainWindow)) != 0; });
    return box;
}

// Answers the box with Return, its default button.
bool answerBox(unsigned long mainWindow) {
    const unsigned long box = boxOver(mainWindow);
    return box != 0 && xdotool({"windowfocus", QString::number(box), "key", "Return"}) &&
           waitFor([&] { return otherWindowNamed("Quaderfeld", mainWindow) == 0; });
}

}  // namespace

// The file turns into a folder before the win, then into what a crash
// leaves (zero bytes), then the name is stored over it.
TEST_F(PendingName, AWinWaitsThroughAnUnreadableFileAndIsStoredOverADamagedOne) {
    const QString scores = scorePath();
    ASSERT_NO_FATAL_FAILURE(start());
    const unsigned long mainWindow = windowNamed("Quaderfeld");
    ASSERT_TRUE(QFile::remove(scores) && QDir(folder.path()).mkdir("qufehisc.dat"));

    ASSERT_NO_FATAL_FAILURE(win());
    ASSERT_TRUE(answerBox(mainWindow)) << "the box says the file cannot be read";
    const unsigned long scoresWindow = windowNamed("Highscore");
    ASSERT_NE(scoresWindow, 0u) << "the win asks for its name all the same";
    xdotool({"windowfocus", QString::number(scoresWindow), "type", "Geduld"});
    pressKeys("Return");
    ASSERT_TRUE(answerBox(mainWindow)) << "the store fails, and says so";

    ASSERT_TRUE(QDir(folder.path()).rmdir("qufehisc.dat"));
    QFile zeros(scores);
    ASSERT_TRUE(zeros.open(QIODevice::WriteOnly) && zeros.write(QByteArray(1280, '\0')) == 1280);
    zeros.close();
    xdotool({"windowfocus", QString::number(scoresWindow), "key", "Return"});
    ASSERT_TRUE(waitFor([&] { return defaultGamesRecord(scores).size() == 20 && defaultGamesRecord(scores)[4] == 6; }))
        << "stored once the file can be read";
    const std::vector<unsigned char> record = defaultGamesRecord(scores);
    EXPECT_EQ(std::string(record.begin() + 5, record.begin() + 11), "Geduld");
    const std::vector<unsigned char> file = fileBytes(scores);
    EXPECT_EQ(std::vector<unsigned char>(file.begin(), file.begin() + 12),
              (std::vector<unsigned char>{0x0F, 0x27, 0, 0, 7, 'U', 'n', 'k', 'n', 'o', 'w', 'n'}))
        << "the zero bytes' entries are empty ones now";
}

// Another copy holds the file's lock, frozen; this one ends by Alt+X.
TEST_F(PendingName, ASignalWhileAnotherCopyHoldsTheLockEndsWithoutABoxAndSaysWhyOnStandardError) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(win());
    ASSERT_TRUE(nameAsked());
    const std::vector<unsigned char> before = fileBytes(scorePath());

    std::optional<ScoreFileLock> otherCopy(lockHeldByAnotherCopy(scorePath().toStdString()));
    sendSignal(*game, SIGTERM);
    const bool ended = game->process().waitForFinished(PatienceMs);
    otherCopy.reset();
    ASSERT_TRUE(ended) << "no box waits for an answer nobody can give";
    EXPECT_EQ(game->process().exitStatus(), QProcess::NormalExit);
    const QString said = QString::fromUtf8(game->process().readAllStandardError());
    EXPECT_TRUE(said.contains("quaderfeld: Die Highscore-Datei") && said.contains("ist gerade gesperrt."))
        << said.toStdString();
    EXPECT_EQ(fileBytes(scorePath()), before) << "the other copy's file, untouched";
}

TEST_F(PendingName, EndingWhileAnotherCopyHoldsTheLockLetsThePlayerTryAgain) {
    ASSERT_NO_FATAL_FAILURE(start());
    const unsigned long mainWindow = windowNamed("Quaderfeld");
    ASSERT_NO_FATAL_FAILURE(win());
    ASSERT_TRUE(nameAsked());

    std::optional<ScoreFileLock> otherCopy(lockHeldByAnotherCopy(scorePath().toStdString()));
    pressKeys("alt+x");
    const unsigned long box = boxOver(mainWindow);
    ASSERT_NE(box, 0u) << "the game asks instead of ending without the entry";
    EXPECT_EQ(game->process().state(), QProcess::Running);
    otherCopy.reset();
    xdotool({"windowfocus", QString::number(box), "key", "Return"});  // "Noch einmal versuchen"
    ASSERT_TRUE(game->process().waitForFinished(PatienceMs));
    EXPECT_EQ(defaultGamesRecord(scorePath())[4], 8) << "\"Gewinner\" stored, then the end";
}
