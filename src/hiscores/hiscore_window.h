// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The high-score window.
//
// The names of this window and its controls are fixed by the game's design
// (each control also carries its name as its object name):
//
//   TForm2      the high-score window     Edit1     the winner's name box
//   Label1      the heading               Button3   "Name eintragen"
//   Memo1       the list of 64 entries    Button1   "OK"
//   Scores      the table in memory       Button2   "Löschen"
//   pending_    the won times waiting for a name (scores/pending_entry.h)
//   ListScores  loads and lists the table
//   OfferEntry  a won time, what the main window hands the window

#include "scores/pending_entry.h"
#include "scores/score_store.h"
#include "scores/score_table.h"
#include "widgets/error_reporter.h"

#include <QWidget>

#include <cstdint>
#include <set>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The high-score window: lists the 64 best times, clears them, and takes the
// winner's name when the main window reports a better time. It stays on top
// and has no border icons; OK hides it. Failures of the file are shown by
// the reporter; none leaves the window.
class TForm2 : public QWidget {
    Q_OBJECT
public:
    // The parent, the main window, keeps this one above itself.
    explicit TForm2(ErrorReporter& reporter, ScoreStore store = ScoreStore(), QWidget* parent = nullptr);

    // Loads the table and lists it, and reports a file cut short or
    // damaged. Raises ScoreIoError.
    void ListScores();
    // A won game: if the time beats the stored one, asks for the winner's
    // name, in the name box, which takes the keys at once; Return stores it.
    // A file that cannot be read in full is reported, and the time is
    // judged against what could be read.
    void OfferEntry(std::int32_t sizeIndex, std::int32_t mineStep, std::int32_t time);
    // "Name eintragen": stores the waiting times by the name box's text.
    // Also run when a logout lets the program ask, so no won time is lost
    // that can be stored.
    void Button3Click();
    // The same where nobody can be asked (the program ended by a signal, or
    // by a logout that allows no questions): what fails, and a change saved
    // without a lock, are written to standard error instead of a box.
    void storeWithoutAsking();
    // The program is to end at the player's word: stores the waiting times;
    // while they cannot be stored, the player chooses between trying again
    // and ending without them.
    void storeBeforeEnding();

    const PendingEntry& pending() const { return pending_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormCreate();
    void Button1Click();
    void Button2Click();
    // Lists the table as it is in memory.
    void showScores();
    // Scrolls the list to the line of a won game.
    void showLineOf(const WonTime& won);
    // Stores every waiting time, all in one save under one lock; where that
    // fails, they all keep waiting. Raises ScoreIoError.
    void storeWaitingTimes();
    // Reports a failure; a damaged file once, not at every load until a
    // store mends it, and changes saved without a lock once.
    void report(const ScoreIoError& error);
    // Reports what a load found wrong with the file.
    void reportFlaw(ScoreFileFlaw flaw);
    // Says once that a change was saved without a lock, where it was.
    void reportUnlocked(const ScoreChange& change);
    // The name box and "Name eintragen" while a time waits, OK and
    // "Löschen" while none does.
    void showWaiting(bool waiting);

    QLabel* Label1;
    QPushButton* Button1;  // OK
    QPushButton* Button2;  // Löschen
    QPlainTextEdit* Memo1;
    QLineEdit* Edit1;      // the winner's name
    QPushButton* Button3;  // Name eintragen

    ScoreTable Scores;
    PendingEntry pending_;
    const ScoreStore store_;
    ErrorReporter* reporter_;  // the player's boxes, or standard error for a while
    // What is said once only: a damaged file, changes saved without a lock.
    std::set<ScoreIoError::Kind> saidOnce_;
};
