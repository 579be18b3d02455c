// SPDX-License-Identifier: GPL-3.0-or-later
#include "hiscore_window.h"

#include "mine_counts.h"
#include "score_file.h"
#include "score_store.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>

TForm2::TForm2(ErrorReporter& reporter)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      reporter_(reporter) {
    setWindowTitle("Highscore");
    QFont font("MS Sans Serif");
    font.setPixelSize(11);
    setFont(font);
    move(299, 146);
    setFixedSize(227, 326);

    Label1 = new QLabel("Feldgröße, Minen, Name und Zeit", this);
    Label1->setGeometry(8, 8, 190, 13);
    QFont bold = font;
    bold.setBold(true);
    Label1->setFont(bold);

    Button1 = new QPushButton("OK", this);
    Button1->setGeometry(24, 296, 75, 25);
    Button2 = new QPushButton("Löschen", this);
    Button2->setGeometry(112, 296, 75, 25);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setGeometry(0, 24, 225, 233);
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);

    Edit1 = new QLineEdit("Gewinner", this);
    Edit1->setGeometry(8, 264, 89, 21);
    Edit1->hide();
    Button3 = new QPushButton("Name eintragen", this);
    Button3->setGeometry(104, 264, 97, 25);
    Button3->hide();

    setTabOrder(Button1, Button2);
    setTabOrder(Button2, Memo1);
    setTabOrder(Memo1, Edit1);
    setTabOrder(Edit1, Button3);

    connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm2::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm2::Button3Click);
    FormCreate();
}

void TForm2::FormCreate() {
    try {
        const ScoreFileAccess access = probeFile(ScoreFileName);
        if (access.state == ScoreFileAccess::State::Missing) ResetScores(Scores);
        ListScores();
        // A file that cannot be written is listed all the same; the box says
        // at once that new entries cannot be saved.
        if (access.state == ScoreFileAccess::State::ReadOnly)
            reporter_.report(ScoreIoError::fromSystem(access.writeError));
    } catch (const ScoreIoError& error) {
        reporter_.report(error);
    }
}

void TForm2::ListScores() {
    LoadScores(Scores);
    QStringList lines;
    for (int sizeIndex = SmallestSizeIndex; sizeIndex <= LargestSizeIndex; ++sizeIndex)
        for (int mineStep = 0; mineStep < MineSteps; ++mineStep)
            lines << QString::fromStdString(scoreLine(sizeIndex, mineStep, Scores(sizeIndex, mineStep)));
    Memo1->setPlainText(lines.join('\n'));
}

void TForm2::OfferEntry(std::int32_t sizeIndex, std::int32_t mineStep, std::int32_t time) {
    LoadScores(Scores);
    // The reload forgot the pending entry's time; a win handled again must
    // still meet it, not the stored time it beat.
    const bool repeated = PendingTime && PendingSize == sizeIndex && PendingStep == mineStep;
    if (time >= (repeated ? *PendingTime : Scores(sizeIndex, mineStep).time())) return;
    // A better time in another game must not push out the win still waiting
    // for its name: that one is stored first, by the name in the box.
    if (PendingTime && !repeated) storePendingEntry();
    Edit1->show();
    Button3->show();
    Button1->setEnabled(false);
    Button2->setEnabled(false);
    Scores(sizeIndex, mineStep).setTime(time);
    PendingStep = mineStep;
    PendingSize = sizeIndex;
    PendingTime = time;
}

void TForm2::Button1Click() { close(); }

void TForm2::Button2Click() {
    try {
        ClearScores(Scores);
        ListScores();
    } catch (const ScoreIoError& error) {
        reporter_.report(error);
    }
}

void TForm2::Button3Click() {
    if (!PendingTime) return;
    try {
        storePendingEntry();
    } catch (const ScoreIoError& error) {
        reporter_.report(error);
    }
}

void TForm2::storePendingEntry() {
    const std::int32_t time = *PendingTime;
    PendingTime.reset();
    Edit1->hide();
    Button3->hide();
    Button1->setEnabled(true);
    Button2->setEnabled(true);
    StoreEntry(Scores, PendingSize, PendingStep, time, nameFromText(Edit1->text().toStdU32String()));
    ListScores();
}

void TForm2::closeEvent(QCloseEvent* event) {
    // While a name is awaited the window offers no way to close it, and the
    // window manager's close must not lose the entry either.
    if (PendingTime) event->ignore();
    else event->accept();
}
