// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The names of this window and its controls are fixed by the game's design:
//
//   TForm2      the high-score window     Edit1     the winner's name box
//   Label1      the heading               Button3   "Name eintragen"
//   Memo1       the list of 64 entries    Button1   "OK"
//   Scores      the table in memory       Button2   "Löschen"
//   PendingSize, PendingStep   the entry waiting for a name
//   ListScores, OfferEntry     what the main window asks of it

#include "error_reporter.h"
#include "score_table.h"

#include <QWidget>

#include <cstdint>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The high-score window: lists the 64 best times, clears them, and takes the
// winner's name when the main window reports a better time. It stays on top
// and has no border icons; OK hides it.
class TForm2 : public QWidget {
    Q_OBJECT
public:
    explicit TForm2(ErrorReporter& reporter);

    // Loads the table and lists it. Raises ScoreIoError.
    void ListScores();
    // A won game: if time beats the stored one, asks for the winner's name.
    // Raises ScoreIoError when the table cannot be loaded.
    void OfferEntry(std::int32_t sizeIndex, std::int32_t mineStep, std::int32_t time);
    // "Name eintragen": stores the entry that waits for a name, by the name
    // box's text. Also run when the program ends, so no won time is lost.
    void Button3Click();

    QLabel* Label1;
    QPushButton* Button1;  // OK
    QPushButton* Button2;  // Löschen
    QPlainTextEdit* Memo1;
    QLineEdit* Edit1;      // the winner's name
    QPushButton* Button3;  // Name eintragen

    ScoreTable Scores;
    // The entry that waits for a name, and the time that was won for it: kept
    // apart from the table, which every load replaces.
    std::int32_t PendingSize = 0;
    std::int32_t PendingStep = 0;
    std::optional<std::int32_t> PendingTime;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void Button1Click();
    void Button2Click();
    // Stores the pending entry and goes back to browsing. Raises ScoreIoError.
    void storePendingEntry();

    ErrorReporter& reporter_;
};
