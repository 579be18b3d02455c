// SPDX-License-Identifier: GPL-3.0-or-later
#include "hiscore_window.h"
#include "recording_reporter.h"
#include "score_store.h"
#include "fault_injection.h"
#include "typing.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

namespace {
// Tests the high-score window through its own public controls and the score file on disk. A test
// creates the window, offers a win, enters a name with a click on Button3 and then compares the
// list, the reporter's codes and the stored table. The file is the state that the window, a second
// window and the helper storedTable() share, so what one stores the others find there. An offer's
// list row is (first argument - 3) * 16 + step, and each row has 20 bytes in the file.
class HighScoreWindow : public FaultInjectionTest {
protected:
    QStringList listed() const { return window->Memo1->toPlainText().split('\n'); }
    // Asks for visibility relative to the window, which holds even while the window itself is
    // hidden, as it is in most tests. The box and Button3 must be there and the other two buttons
    // locked.
    bool entryPending() const {
        return window->Edit1->isVisibleTo(window.get()) && window->Button3->isVisibleTo(window.get()) &&
               !window->Button1->isEnabled() && !window->Button2->isEnabled();
    }
    // Empties the box before typing, because it still holds the name entered last.
    void enterName(const QString& name) {
        window->Edit1->clear();
        typeText(window->Edit1, name);
        QTest::mouseClick(window->Button3, Qt::LeftButton);
    }
    void create() { window = std::make_unique<TForm2>(reporter); }
    void enterName(TForm2& other, const QString& name) {
        other.Edit1->setText(name);
        QTest::mouseClick(other.Button3, Qt::LeftButton);
    }

    // Comes before the window so that it is destroyed after it; the window reports to it.
    RecordingReporter reporter;
    std::unique_ptr<TForm2> window;
};

// Loads the table afresh from the file on each call, so that it shows what was saved, independent
// of any window.
ScoreTable storedTable() {
    ScoreTable table;
    LoadScores(table);
    return table;
}
}  // namespace

TEST_F(HighScoreWindow, StartsHiddenListingANewFileOfDefaults) {
    create();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Highscore");
    EXPECT_EQ(window->size(), QSize(227, 326));
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(flags & (Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint));
    EXPECT_EQ(window->Label1->text(), "Feldgröße, Minen, Name und Zeit");
    EXPECT_EQ(window->Button1->text(), "OK");
    EXPECT_EQ(window->Button2->text(), "Löschen");
    EXPECT_EQ(window->Button3->text(), "Name eintragen");
    EXPECT_FALSE(entryPending());
    EXPECT_TRUE(window->Memo1->isReadOnly());

    const QStringList lines = listed();
    // Four edges times 16 mine steps. Row 16 below is thus the first line of the second edge.
    ASSERT_EQ(lines.size(), 64);
    EXPECT_EQ(lines.first(), "4, 5, Unknown, 9999s");
    EXPECT_EQ(lines[16], "5, 10, Unknown, 9999s");
    EXPECT_EQ(lines.last(), "7, 42, Unknown, 9999s");
    // 64 records of 20 bytes, written by the mere creation of the window.
    EXPECT_EQ(fileBytes(ScoreFileName).size(), 1280u);
    EXPECT_TRUE(reporter.codes.empty());
}

TEST_F(HighScoreWindow, StartsWithAnEmptyListWhenTheFileCannotBeMade) {
    // A folder in the file's place cannot be opened for writing, which gives EISDIR.
    ASSERT_EQ(::mkdir(ScoreFileName, 0755), 0);
    create();
    EXPECT_EQ(reporter.codes, std::vector<int>{EISDIR});
    EXPECT_TRUE(window->Memo1->toPlainText().isEmpty());
}

TEST_F(HighScoreWindow, ABetterTimeTakesTheWinnersName) {
    create();
    // The default time is 9999 s, and only a strictly lower time is offered a name.
    window->OfferEntry(5, 3, 9999);
    EXPECT_FALSE(entryPending()) << "an equal time is not offered";

    window->OfferEntry(5, 3, 42);
    ASSERT_TRUE(entryPending());
    EXPECT_EQ(window->Edit1->text(), "Gewinner");
    EXPECT_EQ(listed()[35], "6, 20, Unknown, 9999s") << "the list waits for the name";

    enterName("Zoë Müller-Lüdenscheidt");
    EXPECT_FALSE(entryPending());
    // The stored name is limited to 13 characters here; an umlaut counts as one of them.
    EXPECT_EQ(listed()[35], "6, 20, Zoë Müller-Lü, 42s") << "13 characters";
    EXPECT_EQ(storedTable()(5, 3).time(), 42);
    EXPECT_EQ(window->Edit1->text(), "Zoë Müller-Lüdenscheidt") << "the box keeps what was typed";

    window->OfferEntry(3, 0, 7);
    EXPECT_EQ(window->Edit1->text(), "Zoë Müller-Lüdenscheidt");
    enterName("");
    EXPECT_EQ(listed()[0], "4, 5, , 7s");

    window->OfferEntry(3, 1, 8);
    enterName("Ünal 日本 €");
    // Each of the two characters that cannot be stored turns into one "?", while "€" is kept.
    EXPECT_EQ(listed()[1], "4, 6, Ünal ?? €, 8s");
    EXPECT_TRUE(reporter.codes.empty());
}

TEST_F(HighScoreWindow, ClearingResetsEveryEntryWithoutAQuestion) {
    create();
    window->OfferEntry(6, 15, 100);
    enterName("Ann");
    // The reset takes place on the click itself, without a dialog that the test would have to
    // answer.
    QTest::mouseClick(window->Button2, Qt::LeftButton);
    const QStringList lines = listed();
    EXPECT_EQ(lines.filter(", Unknown, 9999s").size(), 64);
    EXPECT_EQ(storedTable()(6, 15).time(), 9999);
}

TEST_F(HighScoreWindow, APendingEntryKeepsItsTimeThroughFurtherOffers) {
    create();
    window->OfferEntry(4, 2, 50);
    window->OfferEntry(4, 2, 50);  // the same win handled again
    window->OfferEntry(3, 0, 9999);  // another game, not better
    ASSERT_TRUE(entryPending());
    // The pending entry is held as the two arguments of its offer, 4 and 2. The offer for (3, 0)
    // was no better than the stored time and so left them alone.
    EXPECT_EQ(window->PendingSize, 4);
    EXPECT_EQ(window->PendingStep, 2);
    enterName("First");
    EXPECT_EQ(storedTable()(4, 2).time(), 50) << "stored with the time that was won";
    EXPECT_EQ(storedTable()(3, 0).time(), 9999);

    window->OfferEntry(4, 3, 60);
    // Only one entry can wait, so the new offer stores the earlier one first, under the name still
    // in the box.
    window->OfferEntry(6, 0, 70);  // a better offer elsewhere: the waiting one is stored first
    EXPECT_EQ(storedTable()(4, 3).time(), 60);
    EXPECT_EQ(std::string(storedTable()(4, 3).name()), "First") << "by the name in the box";
    EXPECT_EQ(listed()[19], "5, 13, First, 60s");
    ASSERT_TRUE(entryPending());
    enterName("Second");
    EXPECT_EQ(storedTable()(6, 0).time(), 70);
    EXPECT_EQ(std::string(storedTable()(6, 0).name()), "Second");
}

TEST_F(HighScoreWindow, AnOfferThatCannotLoadRaisesAndOffersNothing) {
    create();
    // 100 bytes are five records where 64 are needed, so the load inside the offer fails.
    writeFile(ScoreFileName, std::vector<unsigned char>(100, 0));
    // Written out as try and catch because the code inside the error is checked as well;
    // EXPECT_THROW would check only its type. ADD_FAILURE catches the case that nothing is thrown.
    try {
        window->OfferEntry(3, 0, 1);
        ADD_FAILURE() << "no error";
    } catch (const ScoreIoError& error) {
        EXPECT_EQ(error.code(), 100);
    }
    // The load fails before the window switches to asking for a name, so it stays as it was.
    EXPECT_FALSE(entryPending());
}

TEST_F(HighScoreWindow, OkHidesTheWindowButNotWhileANameIsAwaited) {
    create();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->OfferEntry(3, 0, 5);
    // The window has to turn down the close request here, or the win would vanish from sight
    // without a name.
    window->close();
    EXPECT_TRUE(window->isVisible()) << "a pending entry cannot be closed away";
    enterName("Bo");
    QTest::mouseClick(window->Button1, Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(listed()[0], "4, 5, Bo, 5s") << "hiding keeps the list";
}

TEST_F(HighScoreWindow, TwoCopiesOfTheGameKeepEachOthersEntries) {
    create();
    TForm2 otherCopy(reporter);
    window->OfferEntry(3, 0, 50);  // this copy waits for a name ...
    otherCopy.OfferEntry(4, 0, 40);
    enterName(otherCopy, "Bob");   // ... while the other one stores its own
    // Ann's window read the file before Bob's entry was in it. Storing has to start from the file
    // as it is now, or Bob's line would go back to the default.
    enterName("Ann");
    EXPECT_EQ(listed()[0], "4, 5, Ann, 50s");
    EXPECT_EQ(listed()[16], "5, 10, Bob, 40s") << "Bob's entry was not written over";
    EXPECT_EQ(std::string(storedTable()(4, 0).name()), "Bob");
    EXPECT_TRUE(reporter.codes.empty());
}

TEST_F(HighScoreWindow, AFileThatCanOnlyBeReadIsListedWithTheBoxSayingWhy) {
    ScoreTable table;
    ResetScores(table);
    table(3, 0).setTime(12);
    table(3, 0).setName("Eva");
    SaveScores(table);
    const auto file = fileBytes(ScoreFileName);
    // Keeps a copy of the real function to pass other calls on to. Calling through calls().open
    // here would end in this lambda again and never return.
    calls().open = [real = realSystemCalls().open](const char* path, int flags, mode_t mode) {
        // The access mode is a field and not a single bit, hence the mask. Reading stays possible
        // and anything that includes writing fails.
        if (isScoreFile(path) && (flags & O_ACCMODE) != O_RDONLY) return fail(EACCES);
        return real(path, flags, mode);
    };
    create();
    EXPECT_EQ(reporter.codes, std::vector<int>{EACCES});
    EXPECT_EQ(listed()[0], "4, 5, Eva, 12s");
    EXPECT_EQ(fileBytes(ScoreFileName), file);
}

TEST_F(HighScoreWindow, AFifoInTheFilesPlaceDoesNotHangTheStart) {
    // Opening a pipe to read waits for a writer that never comes, so a careless open would hang
    // the test here.
    ASSERT_EQ(::mkfifo(ScoreFileName, 0644), 0);
    create();
    EXPECT_EQ(reporter.codes, std::vector<int>{102});
    EXPECT_TRUE(window->Memo1->toPlainText().isEmpty());
}

TEST_F(HighScoreWindow, ControlCharactersInANameNeverSplitItsLine) {
    create();
    window->OfferEntry(3, 0, 5);
    // setText() puts the control characters into the box directly, which typing would not do.
    window->Edit1->setText("Al\nBo\tC\x7f");  // pasted, not typed
    QTest::mouseClick(window->Button3, Qt::LeftButton);
    EXPECT_EQ(std::string(storedTable()(3, 0).name()), "Al?Bo?C?");

    // A file that holds them already shows "?" but keeps its bytes.
    auto file = fileBytes(ScoreFileName);
    // Record 1 begins at byte 20 and its name five bytes later, after the time and the length. The
    // two writes hit the first two letters of "Unknown".
    file[20 + 5] = '\r';
    file[20 + 6] = '\n';
    writeFile(ScoreFileName, file);
    // Reads the changed file again. The replacement happens only for display, which is why the
    // bytes compared at the end are unchanged.
    window->ListScores();
    EXPECT_EQ(listed().size(), 64);
    EXPECT_EQ(listed()[1], "4, 6, ??known, 9999s");
    EXPECT_EQ(fileBytes(ScoreFileName), file);
}
