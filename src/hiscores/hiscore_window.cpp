// SPDX-License-Identifier: GPL-3.0-or-later
#include "hiscores/hiscore_window.h"

#include "engine/mine_counts.h"
#include "widgets/fit_text.h"
#include "widgets/fonts.h"
#include "widgets/named.h"
#include "widgets/without_access_keys.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QShowEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>

#include <utility>

TForm2::TForm2(ErrorReporter& reporter, ScoreStore store, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      store_(std::move(store)),
      reporter_(&reporter) {
    setObjectName("Form2");
    setWindowTitle("Highscore");
    const QFont font = designFont("MS Sans Serif", 11);
    setFont(font);
    move(299, 146);
    setFixedSize(227, 326);

    Label1 = named(new QLabel("Feldgröße, Minen, Name und Zeit", this), "Label1");
    Label1->setGeometry(8, 8, 190, 13);
    QFont bold = font;
    bold.setBold(true);
    Label1->setFont(bold);  // fitted when first shown: measuring loads the face

    Button1 = named(new QPushButton("OK", this), "Button1");
    Button1->setGeometry(24, 296, 75, 25);
    Button2 = named(new QPushButton("Löschen", this), "Button2");
    Button2->setGeometry(112, 296, 75, 25);

    Memo1 = named(new QPlainTextEdit(this), "Memo1");
    Memo1->setGeometry(0, 24, 225, 233);
    Memo1->setReadOnly(true);
    // A caret of its own lets the keys read the list line by line.
    Memo1->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    Memo1->setAccessibleName("Highscores");

    Edit1 = named(new WithoutAccessKeys<QLineEdit>("Gewinner", this), "Edit1");
    Edit1->setGeometry(8, 264, 89, 21);
    Edit1->setAccessibleName("Name des Gewinners");
    Button3 = named(new QPushButton("Name eintragen", this), "Button3");
    Button3->setGeometry(104, 264, 97, 25);
    showWaiting(false);

    setTabOrder(Button1, Button2);
    setTabOrder(Button2, Memo1);
    setTabOrder(Memo1, Edit1);
    setTabOrder(Edit1, Button3);

    connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm2::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm2::Button3Click);
    connect(Edit1, &QLineEdit::returnPressed, this, &TForm2::Button3Click);
    FormCreate();
}

void TForm2::FormCreate() {
    try {
        const ScoreFileAccess access = store_.probe();
        ListScores();  // which writes a missing file anew
        // A file that cannot be written is listed all the same; the box says
        // at once that new entries cannot be saved.
        if (access.state == ScoreFileAccess::State::ReadOnly)
            report(ScoreIoError::fromSystem(access.writeError).during(ScoreIoError::Step::Writing, store_.path()));
    } catch (const ScoreIoError& error) {
        report(error);
    }
}

void TForm2::ListScores() {
    // A file cut short or damaged is listed as far as it holds entries.
    const ScoreFileFlaw flaw = store_.LoadScores(Scores);
    showScores();
    reportFlaw(flaw);
}

void TForm2::showScores() {
    QStringList lines;
    for (int sizeIndex = SmallestSizeIndex; sizeIndex <= LargestSizeIndex; ++sizeIndex)
        for (int mineStep = 0; mineStep < MineSteps; ++mineStep)
            lines << QString::fromStdString(scoreLine(sizeIndex, mineStep, Scores(sizeIndex, mineStep)));
    Memo1->setPlainText(lines.join('\n'));
}

void TForm2::OfferEntry(std::int32_t sizeIndex, std::int32_t mineStep, std::int32_t time) {
    const WonTime won{sizeIndex, mineStep, time};
    try {
        reportFlaw(store_.LoadScores(Scores));
    } catch (const ScoreIoError& error) {
        // The win is judged against what could be read all the same, what
        // could not counting as default entries: a file that cannot be read
        // at all keeps no win from its name. Its store reads the file again
        // and keeps any better time there.
        report(error);
    }
    if (!pending_.beats(Scores, won)) return;
    // A better time in another game must not push out a win still waiting
    // for its name: that one is stored first, by the name in the box.
    if (pending_.othersWait(won)) Button3Click();
    pending_.wait(won);
    showWaiting(true);
    showLineOf(won);
    // What a screen reader says as the name box takes the focus: the win,
    // its time, and what the box is for.
    const int edge = sizeIndex + 1;
    Edit1->setAccessibleDescription(
        QStringLiteral("Gewonnen in %1 Sekunden, die beste Zeit für %2 Minen im Würfel aus %3 × %3 × %3 Feldern. "
                       "Name eingeben, Eingabe trägt ihn ein.")
            .arg(time)
            .arg(mineCountFor(edge, mineStep))
            .arg(edge));
    // The winner types the name at once, over the one the box holds.
    activateWindow();
    Edit1->setFocus();
    Edit1->selectAll();
}

void TForm2::Button1Click() { close(); }

void TForm2::Button2Click() {
    try {
        const ScoreChange change = store_.clearScores(Scores);
        showScores();  // the table holds what the file now holds
        reportUnlocked(change);
    } catch (const ScoreIoError& error) {
        report(error);
    }
}

void TForm2::Button3Click() {
    try {
        storeWaitingTimes();
    } catch (const ScoreIoError& error) {
        report(error);
    }
}

void TForm2::storeWithoutAsking() {
    StandardErrorReporter standardError;
    ErrorReporter* const player = std::exchange(reporter_, &standardError);
    Button3Click();
    reporter_ = player;
}

void TForm2::storeBeforeEnding() {
    for (;;) {
        try {
            storeWaitingTimes();
            return;
        } catch (const ScoreIoError& error) {
            if (!reporter_->offerRetry(error)) return;
        }
    }
}

void TForm2::reportFlaw(ScoreFileFlaw flaw) {
    if (flaw == ScoreFileFlaw::None) return;
    report((flaw == ScoreFileFlaw::CutShort ? ScoreIoError::shortRead() : ScoreIoError::damaged())
               .during(ScoreIoError::Step::Reading, store_.path()));
}

void TForm2::reportUnlocked(const ScoreChange& change) {
    if (change.unlocked) report(ScoreIoError::unlocked().during(ScoreIoError::Step::Writing, store_.path()));
}

void TForm2::report(const ScoreIoError& error) {
    const bool onceOnly = error.kind() == ScoreIoError::Kind::Damaged || error.kind() == ScoreIoError::Kind::Unlocked;
    if (onceOnly && !saidOnce_.insert(error.kind()).second) return;
    reporter_->report(error);
}

void TForm2::storeWaitingTimes() {
    if (!pending_.waiting()) return;
    // Composed first: a name pasted as "o" and a combining diaeresis is the
    // "ö" that Windows-1252 holds.
    const std::string name =
        nameFromText(Edit1->text().normalized(QString::NormalizationForm_C).toStdU32String());
    const std::vector<WonTime> waiting = pending_.times();
    const ScoreChange change = store_.storeEntries(Scores, waiting, name);
    for (const WonTime& won : waiting) pending_.stored(won);
    showWaiting(false);
    showScores();  // the table holds what the file now holds
    showLineOf(waiting.back());
    reportUnlocked(change);
}

void TForm2::showWaiting(bool waiting) {
    if (!waiting) Edit1->setAccessibleDescription(QString());
    Edit1->setVisible(waiting);
    Button3->setVisible(waiting);
    Button1->setEnabled(!waiting);
    Button2->setEnabled(!waiting);
}

void TForm2::showLineOf(const WonTime& won) {
    const int line = static_cast<int>(ScoreTable::recordNumber(won.sizeIndex, won.mineStep));
    Memo1->setTextCursor(QTextCursor(Memo1->document()->findBlockByNumber(line)));
    Memo1->ensureCursorVisible();
}

void TForm2::showEvent(QShowEvent* event) {
    growToFitText(*Label1);
    // Opened to browse, the list starts at its top; a win then shows its line.
    if (!pending_.waiting()) Memo1->verticalScrollBar()->setValue(0);
    QWidget::showEvent(event);
}

void TForm2::keyPressEvent(QKeyEvent* event) {
    // Escape does what OK does; while a name waits, what closing does.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) close();
    else QWidget::keyPressEvent(event);
}

void TForm2::closeEvent(QCloseEvent* event) {
    // While a name is awaited the window offers no way to close it, and the
    // window manager's close must not lose the entry either.
    if (pending_.waiting()) event->ignore();
    else event->accept();
}

#include "moc_hiscore_window.cpp"
