// SPDX-License-Identifier: GPL-3.0-or-later
#include "child_named.h"
#include "fault_injection.h"
#include "held_lock.h"
#include "hiscores/hiscore_window.h"
#include "recording_reporter.h"
#include "scores/score_store.h"
#include "typing.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>
#include <sys/stat.h>

namespace {
// Drives a real high-score window against a score file in the test's folder and compares what the
// controls show, what the reporter received and which bytes the file holds. A test typically
// creates the window, offers a win, gives a name and presses the button that stores it. An offer
// names the board by its edge less one and a mine step, so its list row is (first argument - 3) *
// 16 + step, and its record starts at 20 times that row. The window and the test share the file
// and its replaceable system calls, so a fault must be in place before the step meant to meet it.
class HighScoreWindow : public FaultInjectionTest {
protected:
    // The window's controls, found by the names the game's design gives them.
    template <typename Control = QPushButton>
    Control* control(TForm2& form, const char* name) const {
        Control* found = childNamed<Control>(form, name);
        // EXPECT rather than ASSERT, because a fatal assertion returns void and would not compile
        // in a function that returns a pointer. The name is streamed so that a failure tells which
        // control was not found.
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QLineEdit* nameBox(TForm2& form) const { return control<QLineEdit>(form, "Edit1"); }
    QLineEdit* nameBox() const { return nameBox(*window); }
    QPushButton* button(const char* name) const { return control(*window, name); }
    // Splitting an empty text still gives one empty string, so this never returns an empty list.
    // Tests for an empty box therefore ask the text itself with isEmpty().
    QStringList listed() const { return control<QPlainTextEdit>(*window, "Memo1")->toPlainText().split('\n'); }
    // Visibility is asked relative to the window: isVisible() would be false for a control of a
    // window that is not shown, and most tests never show it.
    bool entryPending() const {
        return nameBox()->isVisibleTo(window.get()) && button("Button3")->isVisibleTo(window.get()) &&
               !button("Button1")->isEnabled() && !button("Button2")->isEnabled();
    }
    // Not the plain opposite of entryPending(): both ask for all four controls to agree, so a
    // half-switched window, say with the name box gone but "OK" still disabled, fails both.
    bool browsing() const {
        return !nameBox()->isVisibleTo(window.get()) && !button("Button3")->isVisibleTo(window.get()) &&
               button("Button1")->isEnabled() && button("Button2")->isEnabled();
    }
    // Clears the box first, since it keeps the text of the last entry and typing would otherwise
    // be added to it.
    void enterName(const QString& name) {
        nameBox()->clear();
        typeText(nameBox(), name);
        QTest::mouseClick(button("Button3"), Qt::LeftButton);
    }
    // Called again, it replaces the window: the new one is fully built before the assignment
    // destroys the old one.
    void create() { window = std::make_unique<TForm2>(reporter, store); }
    // Sets the text in one go instead of typing it, for a second window that the fixture does not
    // own.
    void enterName(TForm2& other, const QString& name) {
        nameBox(other)->setText(name);
        QTest::mouseClick(control(other, "Button3"), Qt::LeftButton);
    }
    // Reads the file through the store and not through the window, so a test can tell what was
    // really saved from what the list merely shows.
    ScoreTable storedTable() const {
        ScoreTable table;
        store.LoadScores(table);
        return table;
    }

    // Declared before the window and so destroyed after it, which keeps the reporter alive as long
    // as the window that reports to it.
    RecordingReporter reporter;
    std::unique_ptr<TForm2> window;
};
}  // namespace

TEST_F(HighScoreWindow, StartsHiddenListingANewFileOfDefaults) {
    create();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Highscore");
    EXPECT_EQ(window->size(), QSize(227, 326));
    // Equal limits mean the user cannot resize the window.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
    // The three hints are joined into one mask, so a single one of them being set is enough to
    // fail.
    EXPECT_FALSE(flags & (Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint));
    EXPECT_EQ(control<QLabel>(*window, "Label1")->text(), "Feldgröße, Minen, Name und Zeit");
    EXPECT_EQ(button("Button1")->text(), "OK");
    EXPECT_EQ(button("Button2")->text(), "Löschen");
    EXPECT_EQ(button("Button3")->text(), "Name eintragen");
    EXPECT_FALSE(entryPending());
    EXPECT_TRUE(control<QPlainTextEdit>(*window, "Memo1")->isReadOnly());

    const QStringList lines = listed();
    // Four edges with 16 mine steps each: 4 * 16 = 64 lines.
    ASSERT_EQ(lines.size(), 64);
    EXPECT_EQ(lines.first(), "4, 5, Unknown, 9999s");
    // Row 16 is the first of the second edge, (4 - 3) * 16 + 0. The list shows the edge itself, 5,
    // where the offer says 4.
    EXPECT_EQ(lines[16], "5, 10, Unknown, 9999s");
    EXPECT_EQ(lines.last(), "7, 42, Unknown, 9999s");
    // 64 records of 20 bytes each. Creating the window is enough to write the file; nothing has
    // been offered yet.
    EXPECT_EQ(fileBytes(scorePath).size(), 1280u);
    EXPECT_TRUE(reporter.codes.empty());
}

TEST_F(HighScoreWindow, StartsWithAnEmptyListWhenTheFileCannotBeMade) {
    // A folder with the file's name makes opening it for writing fail with EISDIR, even for root,
    // whom plain file permissions would not stop.
    ASSERT_EQ(::mkdir(scorePath.c_str(), 0755), 0);
    create();
    EXPECT_EQ(reporter.codes, std::vector<int>{EISDIR});
    EXPECT_TRUE(control<QPlainTextEdit>(*window, "Memo1")->toPlainText().isEmpty());
}

TEST_F(HighScoreWindow, ABetterTimeTakesTheWinnersName) {
    create();
    // A new file holds 9999 s in each entry, so 9999 only equals the stored time. An offer has to
    // be strictly lower to be taken.
    window->OfferEntry(5, 3, 9999);
    EXPECT_FALSE(entryPending()) << "an equal time is not offered";

    window->OfferEntry(5, 3, 42);
    ASSERT_TRUE(entryPending());
    EXPECT_EQ(nameBox()->text(), "Gewinner");
    // Row (5 - 3) * 16 + 3 = 35.
    EXPECT_EQ(listed()[35], "6, 20, Unknown, 9999s") << "the list waits for the name";

    enterName("Zoë Müller-Lüdenscheidt");
    EXPECT_FALSE(entryPending());
    // The name is cut to fit its place in the record, counted in characters: "Zoë Müller-Lü" has
    // 13, although its three umlauts would take more bytes in UTF-8.
    EXPECT_EQ(listed()[35], "6, 20, Zoë Müller-Lü, 42s") << "13 characters";
    EXPECT_EQ(storedTable()(5, 3).time(), 42);
    EXPECT_EQ(nameBox()->text(), "Zoë Müller-Lüdenscheidt") << "the box keeps what was typed";

    // "Gewinner" is only the first suggestion. Later offers start from the name entered last,
    // uncut.
    window->OfferEntry(3, 0, 7);
    EXPECT_EQ(nameBox()->text(), "Zoë Müller-Lüdenscheidt");
    // An empty name is accepted and stored as such, which leaves nothing between the two commas of
    // its line.
    enterName("");
    EXPECT_EQ(listed()[0], "4, 5, , 7s");

    window->OfferEntry(3, 1, 8);
    // Characters that the file's one-byte encoding lacks become "?" one for one, while "Ü" and "€"
    // have a place in it and come back unchanged.
    enterName("Ünal 日本 €");
    EXPECT_EQ(listed()[1], "4, 6, Ünal ?? €, 8s");
    EXPECT_TRUE(reporter.codes.empty());
}

TEST_F(HighScoreWindow, TheWinnerTypesTheNameAtOnceAndReturnStoresIt) {
    create();
    window->show();
    // Focus and activation need a window that is really on screen, so this test shows it and waits
    // before it offers the win.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->OfferEntry(4, 1, 77);
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_TRUE(nameBox()->hasFocus());
    EXPECT_EQ(nameBox()->selectedText(), "Gewinner") << "typing replaces it";
    QTest::keyClicks(nameBox(), "Ida");
    // Return in the name box does the same as a click on the button that stores the name.
    QTest::keyClick(nameBox(), Qt::Key_Return);
    EXPECT_TRUE(browsing());
    EXPECT_EQ(std::string(storedTable()(4, 1).name()), "Ida");

    window->OfferEntry(4, 2, 78);
    EXPECT_EQ(nameBox()->selectedText(), "Ida") << "the box keeps the name typed last";
}

TEST_F(HighScoreWindow, ClearingResetsEveryEntryWithoutAQuestion) {
    create();
    // Step 15 of edge index 6 is row 63, the last one, so a reset that stopped early would leave
    // it standing.
    window->OfferEntry(6, 15, 100);
    enterName("Ann");
    QTest::mouseClick(button("Button2"), Qt::LeftButton);
    const QStringList lines = listed();
    // The filter counts lines that contain the default name and time; 64 hits mean that Ann's line
    // was reset too.
    EXPECT_EQ(lines.filter(", Unknown, 9999s").size(), 64);
    // Read from the file, to show that clearing is saved at once and does not just change the
    // list.
    EXPECT_EQ(storedTable()(6, 15).time(), 9999);
}

TEST_F(HighScoreWindow, APendingEntryKeepsItsTimeThroughFurtherOffers) {
    create();
    window->OfferEntry(4, 2, 50);
    window->OfferEntry(4, 2, 50);  // the same win handled again
    window->OfferEntry(3, 0, 9999);  // another game, not better
    ASSERT_TRUE(entryPending());
    // The repeated win was not added a second time, and the offer that was no better neither
    // replaced nor joined the waiting one.
    EXPECT_EQ(window->pending().times(), (std::vector<WonTime>{{4, 2, 50}}));
    enterName("First");
    EXPECT_EQ(storedTable()(4, 2).time(), 50) << "stored with the time that was won";
    EXPECT_EQ(storedTable()(3, 0).time(), 9999);

    window->OfferEntry(4, 3, 60);
    window->OfferEntry(6, 0, 70);  // a better offer elsewhere: the waiting one is stored first
    EXPECT_EQ(storedTable()(4, 3).time(), 60);
    EXPECT_EQ(std::string(storedTable()(4, 3).name()), "First") << "by the name in the box";
    // Row (4 - 3) * 16 + 3 = 19.
    EXPECT_EQ(listed()[19], "5, 13, First, 60s");
    ASSERT_TRUE(entryPending());
    enterName("Second");
    EXPECT_EQ(storedTable()(6, 0).time(), 70);
    EXPECT_EQ(std::string(storedTable()(6, 0).name()), "Second");
}

TEST_F(HighScoreWindow, AFileCutShortStillTakesTheWinAndIsMadeWhole) {
    create();
    // An empty file and one that lacks just its last byte, the two ends of "too short". The same
    // window serves both passes, so the second also shows that it recovered from the first.
    for (const std::size_t size : {std::size_t{0}, std::size_t{1279}}) {
        SCOPED_TRACE(testing::Message() << "a file of " << size << " bytes");
        // Records of 999 seconds by "Alt".
        const unsigned char record[20] = {0xE7, 0x03, 0, 0, 3, 'A', 'l', 't'};
        std::vector<unsigned char> old(size);
        // Repeats the record until the size is reached. 1279 bytes give 63 whole records and 19
        // bytes of the last.
        for (std::size_t i = 0; i < size; ++i) old[i] = record[i % 20];
        writeFile(scorePath, old);
        reporter.codes.clear();
        // 25 s beats both the default that stands in for a missing record and the 999 s of the
        // longer file.
        window->OfferEntry(3, 0, 25);
        EXPECT_EQ(reporter.codes, std::vector<int>{100}) << "the box says the file is short";
        ASSERT_TRUE(entryPending()) << "and the win is offered all the same";
        enterName("Kurt");
        EXPECT_TRUE(browsing());
        const auto file = fileBytes(scorePath);
        ASSERT_EQ(file.size(), 1280u);
        EXPECT_EQ(std::vector<unsigned char>(file.begin(), file.begin() + 9), (std::vector<unsigned char>{25, 0, 0, 0, 4, 'K', 'u', 'r', 't'}));
        // The empty file has no old records, and a range from byte 20 to byte 0 would run
        // backwards. Record 0 is left out of the comparison because Kurt's win replaced it.
        if (size > 20) {
            EXPECT_EQ(std::vector<unsigned char>(file.begin() + 20, file.begin() + size),
                      std::vector<unsigned char>(old.begin() + 20, old.end()))
                << "every record the file had is kept";
        }
        EXPECT_EQ(listed()[0], "4, 5, Kurt, 25s");
    }
}

// Runs one story for three causes: the reason is there before the window is created, the win is
// offered and named in spite of it, and a second press after the cause is gone stores the win.
// Each cause brings its own way to undo it.
TEST_F(HighScoreWindow, AFileThatCannotBeReadKeepsTheWinWaitingUntilItCanBe) {
    const struct {
        const char* name;
        std::function<void()> spoil, mend;
    } causes[] = {
        {"a folder in its place", [&] { std::filesystem::create_directory(scorePath); },
         [&] { std::filesystem::remove(scorePath); }},
        {"a link to itself", [&] { std::filesystem::create_symlink(scorePath, scorePath); },
         [&] { std::filesystem::remove(scorePath); }},
        {"no right to read it",
         [&] {
             // Refuses the score file alone and passes other paths on to the real call, so that
             // other files can still be opened.
             files.open = [this](const char* path, int flags, unsigned mode) {
                 return isScoreFile(path) ? fail(EACCES) : ::open(path, flags, mode);
             };
         },
         [&] { files = FileSystem(); }},
    };
    for (const auto& cause : causes) {
        SCOPED_TRACE(cause.name);
        std::filesystem::remove(scorePath);  // the last cause's win
        cause.spoil();  // from the start
        reporter.codes.clear();
        create();
        window->OfferEntry(4, 5, 33);
        ASSERT_EQ(reporter.codes.size(), 2u) << "the box says why, at the start and at the win";
        ASSERT_TRUE(entryPending()) << "and the win waits for its name all the same";
        enterName("Später");
        // The failed store adds a third report to the two from the start and the offer.
        EXPECT_EQ(reporter.codes.size(), 3u);
        EXPECT_TRUE(entryPending());
        cause.mend();
        // Nothing is typed again: the press uses the name that is still in the box.
        QTest::mouseClick(button("Button3"), Qt::LeftButton);
        EXPECT_TRUE(browsing());
        EXPECT_EQ(storedTable()(4, 5).time(), 33);
    }
}

TEST_F(HighScoreWindow, ADamagedFileIsReportedOnceAndTheWinStoredOverIt) {
    // The length is right, so the damage can be found only in the contents of the records, not by
    // size.
    writeFile(scorePath, std::vector<unsigned char>(1280, 0));  // what a crash may leave
    create();
    EXPECT_EQ(reporter.codes, std::vector<int>{104});
    EXPECT_EQ(listed()[0], "4, 5, Unknown, 9999s") << "an impossible entry counts as an empty one";
    // Row 21. The zero time in the file would beat 33 s if it were taken at face value.
    window->OfferEntry(4, 5, 33);
    EXPECT_EQ(reporter.codes, std::vector<int>{104}) << "said once";
    ASSERT_TRUE(entryPending()) << "judged against the empty entry";
    enterName("Heil");
    EXPECT_TRUE(browsing());
    const auto file = fileBytes(scorePath);
    ASSERT_EQ(file.size(), 1280u);
    // Record 21 starts at byte 20 * 21 = 420; the nine bytes are the time 33, the length 4 and the
    // name.
    EXPECT_EQ(std::vector<unsigned char>(file.begin() + 20 * 21, file.begin() + 20 * 21 + 9),
              (std::vector<unsigned char>{33, 0, 0, 0, 4, 'H', 'e', 'i', 'l'}));
    // Storing one win writes the whole table, so record 0 now holds the default: 0x0F + 0x27 * 256
    // = 9999, then the length 7 and "Unknown".
    EXPECT_EQ(std::vector<unsigned char>(file.begin(), file.begin() + 12),
              (std::vector<unsigned char>{0x0F, 0x27, 0, 0, 7, 'U', 'n', 'k', 'n', 'o', 'w', 'n'}))
        << "the other entries are sound again";
}

TEST_F(HighScoreWindow, AReadThatBreaksOffStillJudgesAWinAgainstImpossibleEntriesAsEmpty) {
    ScoreTable table;
    store.ResetScores(table);
    auto file = fileBytes(scorePath);
    // The bytes FB FF FF FF are -5 as a signed 32-bit number, low byte first. Compared as a plain
    // number it would beat any real time.
    file[0] = 0xFB, file[1] = file[2] = file[3] = 0xFF;  // record 0: -5 s, a time no game has
    writeFile(scorePath, file);
    create();
    // The read of the win's check breaks off after 25 records.
    std::size_t delivered = 0;
    // The first read gives at most 500 bytes, which is 25 records of 20, and the next one fails.
    // Record 0 is thus among those that arrived, and the check has to judge it without having the
    // whole file. The fault is set after create(), so the start reads the file in full.
    files.read = [&](int fd, void* buffer, size_t size) -> ssize_t {
        if (delivered > 0) return fail(EIO);
        const ssize_t n = ::read(fd, buffer, std::min<size_t>(size, 500));
        delivered += static_cast<std::size_t>(n);
        return n;
    };
    window->OfferEntry(3, 0, 30);
    // The real calls come back before the name is entered, so only the check of the offer meets
    // the broken read, not the store.
    files = FileSystem();
    ASSERT_TRUE(entryPending()) << "a 30 s win beats an impossible -5 s";
    enterName("Trotzdem");
    EXPECT_EQ(storedTable()(3, 0).time(), 30);
    EXPECT_EQ(reporter.codes, (std::vector<int>{104, EIO})) << "the damage once, then the failed read";
}

TEST_F(HighScoreWindow, WhereNoLockCanBeHadTheWindowSaysSoOnce) {
    create();
    refuseEveryLock();
    // Two wins in a row, because one alone could not show that the report is not repeated.
    for (const int mineStep : {0, 1}) {
        window->OfferEntry(4, mineStep, 40);
        enterName("Offen");
        EXPECT_TRUE(browsing()) << "stored all the same";
    }
    EXPECT_EQ(reporter.codes, std::vector<int>{105});
    EXPECT_EQ(storedTable()(4, 1).time(), 40);
}

TEST_F(HighScoreWindow, AFailedStoreKeepsTheWinWaitingForASecondPress) {
    create();
    window->OfferEntry(4, 5, 33);
    const auto before = fileBytes(scorePath);
    {
        // A full disk: neither a new file nor the old one in place takes the table.
        const ScopedFaults diskFull(files);
        files.pwrite = [](int, const void*, size_t, off_t) -> ssize_t { return fail(ENOSPC); };
        enterName("Geduld");
        EXPECT_EQ(reporter.codes, std::vector<int>{ENOSPC});
        EXPECT_TRUE(entryPending()) << "the name box and \"Name eintragen\" stay";
        EXPECT_EQ(window->pending().times(), (std::vector<WonTime>{{4, 5, 33}}));
        // The failed attempt must not leave the old file half written, so its bytes are compared
        // with those from before.
        EXPECT_EQ(fileBytes(scorePath), before);
    }
    QTest::mouseClick(button("Button3"), Qt::LeftButton);  // space freed: the second press stores it
    EXPECT_TRUE(browsing());
    EXPECT_FALSE(window->pending().waiting());
    EXPECT_EQ(storedTable()(4, 5).time(), 33);
    EXPECT_EQ(std::string(storedTable()(4, 5).name()), "Geduld");
    EXPECT_EQ(listed()[21], "5, 15, Geduld, 33s");
}

TEST_F(HighScoreWindow, EachBoxFirstSaysWhatBecameOfTheFileAndEndsEverySentence) {
    const QString file = '"' + QString::fromStdString(scorePath) + '"';
    // The file is made and the win offered before the cause comes.
    const auto winAndStoreAfter = [&](const std::function<void()>& cause) {
        create();
        window->OfferEntry(4, 5, 33);
        cause();
        enterName("Ursache");
    };
    struct Case {
        const char* cause;
        std::function<void()> happen;
        QString firstLine;
        QString whatToDo;
    };
    const Case cases[] = {
        {"a folder in the file's place", [&] { ::mkdir(scorePath.c_str(), 0755), create(); },
         "An der Stelle der Highscore-Datei " + file + " steht ein Ordner.",
         "Bitte den Ordner umbenennen oder entfernen; dann legt das Spiel die Datei dort neu an."},
        {"a pipe in the file's place", [&] { ::mkfifo(scorePath.c_str(), 0644), create(); },
         "An der Stelle der Highscore-Datei " + file + " steht eine Sonderdatei (etwa ein Gerät oder eine Pipe).",
         "Bitte die Sonderdatei umbenennen oder entfernen; dann legt das Spiel die Datei dort neu an."},
        {"a read that fails",
         [&] {
             // A file of full length, so that the failing read is the only thing to report.
             writeFile(scorePath, std::vector<unsigned char>(1280, 1));
             files.read = [](int, void*, size_t) -> ssize_t { return fail(EIO); };
             create();
         },
         "Die Highscore-Datei " + file + " kann nicht gelesen werden.", ""},
        {"a write that fails",
         [&] {
             winAndStoreAfter(
                 [&] { files.pwrite = [](int, const void*, size_t, off_t) -> ssize_t { return fail(ENOSPC); }; });
         },
         "In die Highscore-Datei " + file + " kann nicht geschrieben werden.", ""},
        {"a damaged file", [&] { writeFile(scorePath, std::vector<unsigned char>(1280, 0)), create(); },
         "Die Highscore-Datei " + file + " ist beschädigt.", ""},
        {"a lock another copy holds",
         [&] {
             // Declared outside the inner lambda so that the lock lives until the name has been
             // entered. Inside it, the lock would be released before the store began.
             std::optional<ScoreFileLock> otherCopy;
             winAndStoreAfter([&] { otherCopy.emplace(lockHeldByAnotherCopy(scorePath)); });
         },
         "Die Highscore-Datei " + file + " ist gerade gesperrt.", ""},
        {"a folder that allows no lock",
         [&] { winAndStoreAfter([&] { refuseEveryLock(); }); },
         "Die Highscore-Datei " + file + " kann nicht gegen andere Kopien des Spiels gesperrt werden.", ""},
        {"a folder in the lock's place",
         [&] { winAndStoreAfter([&] { ::mkdir((scorePath + ".lock").c_str(), 0755); }); },
         "Die Highscore-Datei kann nicht gesperrt werden: ihre Sperrdatei \"" +
             QString::fromStdString(scorePath) + ".lock\" steht im Weg.",
         "Bitte die Sperrdatei umbenennen oder entfernen; dann sperrt das Spiel die Highscore-Datei wieder selbst."},
        {"another user's link in a folder open to all",
         [&] {
             winAndStoreAfter([&] {
                 std::filesystem::remove(scorePath);
                 std::filesystem::create_symlink(inFolder("elsewhere"), scorePath);
                 // Mode 1777 is that of a shared folder such as /tmp: anyone may create files
                 // there, and the sticky bit keeps others from removing them.
                 std::filesystem::permissions(inFolder("."), std::filesystem::perms(01777));
                 // lchown changes the owner of the link itself; chown would follow it to its
                 // target. Giving a file to another user takes root, so the loop leaves this case
                 // out for other users.
                 ASSERT_EQ(::lchown(scorePath.c_str(), 65534, 65534), 0) << "needs root";
             });
         },
         "Die Highscore-Datei " + file + " ist eine Verknüpfung eines anderen Benutzers; das Spiel folgt ihr nicht "
         "und speichert dort nichts.",
         "Bitte die Verknüpfung entfernen oder das Spiel in einem Ordner starten, in den nur Sie schreiben dürfen."},
        {"a folder that keeps every file made in it",
         [&] {
             winAndStoreAfter([&] {
                 // The lock file can be made but neither renamed nor removed, so it would stay
                 // behind and block later locks.
                 files.rename = [](const char*, const char*) { return fail(EPERM); };
                 files.unlink = [](const char*) { return fail(EPERM); };
             });
         },
         "Die Highscore-Datei kann nicht gesperrt werden: ihre Sperrdatei \"" + QString::fromStdString(scorePath) +
             ".lock\" bliebe liegen.",
         "Bitte dem Ordner das Recht geben, Dateien zu entfernen, und die Sperrdatei entfernen; dann sperrt das Spiel "
         "die Highscore-Datei wieder selbst."},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.cause);
        if (std::string(one.cause).starts_with("another user's") && ::geteuid() != 0) continue;  // needs root
        {
            const ScopedFaults faults(files);
            // The cause runs within the scope of the faults, so calls replaced by one case do not
            // reach the clean-up or the next case.
            one.happen();
        }
        ASSERT_EQ(reporter.texts.size(), 1u);
        const QStringList paragraphs = reporter.texts.front().split("\n\n");
        EXPECT_EQ(paragraphs.front(), one.firstLine);
        // An empty whatToDo means that the case does not check the second paragraph. value(1)
        // gives an empty string where there is none, while [1] would go out of range.
        if (!one.whatToDo.isEmpty()) {
            EXPECT_EQ(paragraphs.value(1), one.whatToDo);
        }
        for (const QString& paragraph : paragraphs) EXPECT_TRUE(paragraph.endsWith('.')) << paragraph.toStdString();
        window.reset();
        reporter.texts.clear();
        // Undoes the open permissions of the link case, then empties the folder, so each case
        // starts without a score file, lock or link from the one before.
        std::filesystem::permissions(inFolder("."), std::filesystem::perms(0700));
        for (const auto& entry : std::filesystem::directory_iterator(inFolder(".")))
            std::filesystem::remove_all(entry.path());
    }
}

TEST_F(HighScoreWindow, ALockHeldByAFrozenCopyNeitherFreezesThisOneNorDropsItsWin) {
    create();
    std::optional<ScoreFileLock> frozenCopy(lockHeldByAnotherCopy(scorePath));
    window->OfferEntry(3, 2, 40);  // the file is read as it stands
    ASSERT_TRUE(entryPending());
    enterName("Warten");
    EXPECT_EQ(reporter.codes, std::vector<int>{103}) << "the box says another copy holds the file";
    EXPECT_TRUE(entryPending());
    // A second win meanwhile, in another game: both wait.
    window->OfferEntry(5, 0, 50);
    // An earlier win is normally stored when a better offer for another game arrives. Here the
    // held lock prevents that, so both stay, in the order they were won.
    EXPECT_EQ(window->pending().times(), (std::vector<WonTime>{{3, 2, 40}, {5, 0, 50}}));
    EXPECT_EQ(storedTable()(3, 2).time(), 9999);

    // Ends the other copy's lock, so the next press can store.
    frozenCopy.reset();
    int saves = 0;
    // A save ends by renaming a new file to the score file's name. Counting only renames onto that
    // path leaves out other renames.
    files.rename = [&](const char* from, const char* to) {
        saves += to == scorePath;
        return ::rename(from, to);
    };
    QTest::mouseClick(button("Button3"), Qt::LeftButton);
    EXPECT_EQ(saves, 1) << "both times in one save, under one lock";
    EXPECT_TRUE(browsing());
    EXPECT_EQ(storedTable()(3, 2).time(), 40);
    EXPECT_EQ(storedTable()(5, 0).time(), 50);
    // Both waiting wins get the one name that is in the box.
    EXPECT_EQ(std::string(storedTable()(5, 0).name()), "Warten");
}

TEST_F(HighScoreWindow, OkHidesTheWindowButNotWhileANameIsAwaited) {
    create();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->OfferEntry(3, 0, 5);
    // close() on a widget normally hides it, so the window has to refuse the request while a name
    // is awaited.
    window->close();
    EXPECT_TRUE(window->isVisible()) << "a pending entry cannot be closed away";
    enterName("Bo");
    QTest::mouseClick(button("Button1"), Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(listed()[0], "4, 5, Bo, 5s") << "hiding keeps the list";
}

TEST_F(HighScoreWindow, TwoCopiesOfTheGameKeepEachOthersEntries) {
    create();
    TForm2 otherCopy(reporter, store);
    window->OfferEntry(3, 0, 50);  // this copy waits for a name ...
    otherCopy.OfferEntry(4, 0, 40);
    enterName(otherCopy, "Bob");   // ... while the other one stores its own
    // This window was created and got its offer before Bob's entry was stored. It has to read the
    // file again when it stores, or it would write back a table without Bob.
    enterName("Ann");
    EXPECT_EQ(listed()[0], "4, 5, Ann, 50s");
    EXPECT_EQ(listed()[16], "5, 10, Bob, 40s") << "Bob's entry was not written over";
    EXPECT_EQ(std::string(storedTable()(4, 0).name()), "Bob");
    EXPECT_TRUE(reporter.codes.empty());
}

TEST_F(HighScoreWindow, AFileThatCanOnlyBeReadIsListedWithTheBoxSayingWhy) {
    ScoreTable table;
    store.ResetScores(table);
    table(3, 0).setTime(12);
    table(3, 0).setName("Eva");
    store.SaveScores(table);
    const auto file = fileBytes(scorePath);
    files.open = [this](const char* path, int flags, unsigned mode) {
        // The access mode is a two-bit field and not a set of flags, so it is masked out and
        // compared. Opening to read passes; opening to write, or to read and write, fails.
        if (isScoreFile(path) && (flags & O_ACCMODE) != O_RDONLY) return fail(EACCES);
        return ::open(path, flags, mode);
    };
    create();
    EXPECT_EQ(reporter.codes, std::vector<int>{EACCES});
    EXPECT_EQ(listed()[0], "4, 5, Eva, 12s");
    // Being refused the right to write must not change the file, and the list still comes from
    // what could be read.
    EXPECT_EQ(fileBytes(scorePath), file);
}

TEST_F(HighScoreWindow, AFifoInTheFilesPlaceDoesNotHangTheStart) {
    // Opening a pipe for reading normally blocks until someone opens it for writing, which nobody
    // does here. A start that waited would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(scorePath.c_str(), 0644), 0);
    create();
    EXPECT_EQ(reporter.codes, std::vector<int>{102});
    EXPECT_TRUE(control<QPlainTextEdit>(*window, "Memo1")->toPlainText().isEmpty());
}

TEST_F(HighScoreWindow, TheWonGamesLineIsInViewWhileItsNameIsAskedForAndAfter) {
    create();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    auto* memo = control<QPlainTextEdit>(*window, "Memo1");
    // Each list line is one text block, counted from 0. cursorRect() is given in viewport
    // coordinates, so it can be compared with the viewport's own rectangle, and a line scrolled
    // out lies outside it.
    const auto inView = [memo](int line) {
        return memo->viewport()->rect().contains(memo->cursorRect(QTextCursor(memo->document()->findBlockByNumber(line))));
    };
    ASSERT_TRUE(inView(0));
    // Without this the later checks would prove nothing, since a line visible from the start needs
    // no scrolling.
    ASSERT_FALSE(inView(21)) << "the list is longer than its box";
    window->OfferEntry(4, 5, 33);  // edge 5 with 15 mines: the 22nd line
    EXPECT_TRUE(inView(21));
    enterName("Eva");
    EXPECT_EQ(listed()[21], "5, 15, Eva, 33s");
    EXPECT_TRUE(inView(21)) << "the new entry";
    window->hide();
    window->show();
    EXPECT_TRUE(inView(0)) << "opened to browse, the list starts at its top";
}

TEST_F(HighScoreWindow, ANamePastedInDecomposedLettersIsStoredComposed) {
    create();
    window->OfferEntry(3, 0, 5);
    nameBox()->setText(QString::fromUtf8("Jo\u0308rg"));  // "o" and a combining diaeresis
    QTest::mouseClick(button("Button3"), Qt::LeftButton);
    // The letter and its separate mark, two code points in the box, end up as the single byte F6
    // for "ö".
    EXPECT_EQ(std::string(storedTable()(3, 0).name()), "J\xF6rg");
    EXPECT_EQ(listed()[0], QString::fromUtf8("4, 5, Jörg, 5s"));
}

TEST_F(HighScoreWindow, ControlCharactersInANameNeverSplitItsLine) {
    create();
    window->OfferEntry(3, 0, 5);
    nameBox()->setText("Al\nBo\tC\x7f");  // pasted, not typed
    QTest::mouseClick(button("Button3"), Qt::LeftButton);
    // The line break, the tab and the delete character are each replaced by one "?", so the name
    // keeps its length of eight.
    EXPECT_EQ(std::string(storedTable()(3, 0).name()), "Al?Bo?C?");

    // A file that holds them already shows "?" but keeps its bytes.
    auto file = fileBytes(scorePath);
    // Record 1 starts at byte 20, and its name after four bytes of time and one of length. These
    // two writes replace the "U" and "n" of "Unknown".
    file[20 + 5] = '\r';
    file[20 + 6] = '\n';
    writeFile(scorePath, file);
    window->ListScores();
    // A raw line break from the file would make 65 lines or more and shift the rows below it.
    EXPECT_EQ(listed().size(), 64);
    EXPECT_EQ(listed()[1], "4, 6, ??known, 9999s");
    EXPECT_EQ(fileBytes(scorePath), file);
}
