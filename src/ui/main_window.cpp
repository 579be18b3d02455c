// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main_window.h"

#include "access/announcer.h"
#include "access/spoken_board.h"
#include "artwork/artwork.h"
#include "desktop/window_frame.h"
#include "engine/mine_counts.h"
#include "help/help_window.h"
#include "hiscores/hiscore_window.h"
#include "ui/board_widget.h"
#include "ui/build_settings.h"
#include "ui/menu_shortcuts.h"
#include "ui/menu_style.h"
#include "ui/picture_button.h"
#include "ui/scroll_bar.h"
#include "ui/status_panel.h"
#include "view/geometry.h"
#include "widgets/fit_text.h"
#include "widgets/fonts.h"
#include "widgets/named.h"
#include "widgets/return_presses_buttons.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#ifndef QT_NO_SESSIONMANAGER
#include <QSessionManager>
#endif

#include <chrono>
#include <initializer_list>
#include <optional>

namespace {
constexpr int MineScrollMax = MineSteps - 1;  // the mine bar's top is the most mines

// The clock and mine boxes only display: disabled, on the window's own
// colour, but their numbers in full black rather than greyed out.
QLineEdit* displayBox(QWidget* parent, const QFont& font) {
    auto* box = new QLineEdit(parent);
    box->setFont(font);
    box->setEnabled(false);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Disabled, QPalette::Base, palette.color(QPalette::Button));
    palette.setColor(QPalette::Disabled, QPalette::Text, palette.color(QPalette::Active, QPalette::WindowText));
    box->setPalette(palette);
    return box;
}

QString statusText(StatusText status, const GameState& game) {
    switch (status) {
    case StatusText::NewGame: return QStringLiteral(" Neues Spiel, neues Glück...");
    case StatusText::CellsLeft: return QStringLiteral(" Noch %1 Felder.").arg(game.CellsLeft);
    case StatusText::Lost: return QStringLiteral(" Leider verloren!");
    case StatusText::Won: return QStringLiteral(" GEWONNEN !-)");
    case StatusText::Cheater: return QStringLiteral(" Cheater !-(");
    case StatusText::Undone: return QStringLiteral(" Da war doch jemand nicht ganz ehrlich...");
    case StatusText::Unchanged: break;
    }
    return {};
}

// A box is told only of a number that changed: a screen reader hears
// each change once, not at every refresh.
void showNumber(QLineEdit& box, int number) {
    const QString text = QString::number(number);
    if (box.text() != text) box.setText(text);
}

std::optional<PressKind> pressKindOf(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton: return PressKind::Open;
    case Qt::RightButton:
    case Qt::MiddleButton: return PressKind::Mark;
    default: return std::nullopt;
    }
}

std::uint32_t millisecondsSinceMidnightUtc() {
    using namespace std::chrono;
    const auto sinceEpoch = duration_cast<milliseconds>(system_clock::now().time_since_epoch());
    return static_cast<std::uint32_t>(sinceEpoch.count() % (24 * 60 * 60 * 1000));
}
}  // namespace

TForm1::TForm1(ErrorReporter& reporter, ScoreStore scores)
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                               Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      reporter_(reporter) {
    setWindowTitle("Quaderfeld");
    setFont(designFont("MS Sans Serif", 11));
    move(195, 111);
    buildControls();
    buildMenu();
    setFixedSize(sizeHint());  // the window cannot be resized
    FormCreate();

    // The other two windows come after this one, help first.
    // Each is transient for this one: on Wayland, where a program cannot
    // place its windows, that is what keeps them above it.
    Form3 = std::make_unique<TForm3>(this);
    Form2 = std::make_unique<TForm2>(reporter_, std::move(scores), this);
    setFrameButtons(*this, FrameButtons::MinimiseAndClose);
    setFrameButtons(*Form3, FrameButtons::MinimiseAndClose);
    setFrameButtons(*Form2, FrameButtons::None);
    setTransientFor(*Form3, *this);
    setTransientFor(*Form2, *this);
#ifndef QT_NO_SESSIONMANAGER
    // A desktop that logs out asks first: a waiting name is stored then,
    // with a box only where the session lets the program ask.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& session) {
        if (!session.allowsInteraction()) return Form2->storeWithoutAsking();
        Form2->Button3Click();
        session.release();
    });
#endif
}

TForm1::~TForm1() = default;

void TForm1::buildControls() {
    auto* client = new QWidget(this);
    client->setFixedSize(442, 388);
    setCentralWidget(client);

    Image1 = named(new BoardWidget(client), "Image1");
    Image1->move(8, 8);
    Image1->setAccessibleName("Spielfeld");
    connect(Image1, &BoardWidget::pressed, this, &TForm1::Image1MouseDown);
    connect(Image1, &BoardWidget::cellPlayed, this, &TForm1::playCell);
    // The wheel over the board moves through the layers as Page Up and Page Down do.
    // Several notches at once step as often, then show the board once.
    connect(Image1, &BoardWidget::wheelTurned, this, [this](int notches) {
        const int step = notches > 0 ? +1 : -1;
        Outcome shown;
        for (; notches != 0; notches -= step)
            if (const Outcome moved = stepLayer(Game, step); moved.changed) shown = moved;
        refresh(shown);
    });

    Button1 = named(new QPushButton("/\\", client), "Button1");
    Button1->setGeometry(384, 184, 33, 33);
    Button1->setFont(designFont("MS Sans Serif", 15));
    Button1->setAccessibleName("Eine Ebene nach oben");
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    Button2 = named(new QPushButton("\\/", client), "Button2");
    Button2->setGeometry(384, 240, 33, 33);
    Button2->setFont(designFont("MS Sans Serif", 15));
    Button2->setAccessibleName("Eine Ebene nach unten");
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);

    Label1 = named(new QLabel("Zeit:", client), "Label1");
    Label1->setGeometry(376, 64, 21, 13);
    Edit1 = named(displayBox(client, designFont("MS Sans Serif", 13, true)), "Edit1");
    Edit1->setGeometry(376, 80, 41, 24);
    Label2 = named(new QLabel("Minen:", client), "Label2");
    Label2->setGeometry(376, 120, 32, 13);
    Edit2 = named(displayBox(client, designFont("MS Sans Serif", 13)), "Edit2");
    Edit2->setGeometry(376, 136, 41, 24);
    Edit1->setAccessibleName("Zeit in Sekunden");
    Edit2->setAccessibleName("Minen übrig");
    Label1->setBuddy(Edit1);
    Label2->setBuddy(Edit2);
    // Labels keep their place but may need more room in another face.
    for (QLabel* label : {Label1, Label2}) growToFitText(*label);

    // Scroll bars: range, steps and position (the game's size and mine
    // count) before any change is reported.
    ScrollBar1 = named(new ScrollBar(Qt::Vertical, client), "ScrollBar1");
    ScrollBar1->setGeometry(400, 232, 25, 105);
    ScrollBar1->setRange(0, MineScrollMax);
    ScrollBar1->setSingleStep(1);
    ScrollBar1->setPageStep(5);
    ScrollBar1->setValue(MineScrollMax - chosenMineStep(Game));
    ScrollBar1->setFocusPolicy(Qt::StrongFocus);
    ScrollBar1->setAccessibleName("Anzahl der Minen");
    ScrollBar1->showValuesAs([this](int position) { return mineCountFor(edgeOf(Game), MineScrollMax - position); });
    ScrollBar1->hide();
    connect(ScrollBar1, &QScrollBar::valueChanged, this, &TForm1::chooseFromBars);

    BitBtn1 = named(new PictureButton(neuPicture, " (F2)", client), "BitBtn1");
    BitBtn1->setGeometry(368, 16, 65, 33);
    BitBtn1->setFont(designFont("Arial", 9));
    BitBtn1->setAccessibleName("Neues Spiel (F2)");
    connect(BitBtn1, &QPushButton::clicked, this, &TForm1::Neu1Click);

    ScrollBar2 = named(new ScrollBar(Qt::Horizontal, client), "ScrollBar2");
    ScrollBar2->setGeometry(368, 344, 73, 16);
    ScrollBar2->setRange(0, SizeSteps - 1);
    ScrollBar2->setSingleStep(1);
    ScrollBar2->setPageStep(2);
    ScrollBar2->setValue(chosenSizeStep(Game));
    ScrollBar2->setFocusPolicy(Qt::StrongFocus);
    ScrollBar2->setAccessibleName("Kantenlänge des Würfels");
    ScrollBar2->showValuesAs([](int position) { return fieldMaxOfSizeStep(position) + 1; });
    ScrollBar2->hide();
    connect(ScrollBar2, &QScrollBar::valueChanged, this, &TForm1::chooseFromBars);

    Panel1 = named(new StatusPanel(client), "Panel1");
    Panel1->setGeometry(0, 368, 441, 17);
    Panel1->setFont(designFont("Arial", 11));

    // Tab order; the disabled boxes, hidden bars and the panel take no focus.
    setTabOrder(Button1, Button2);
    setTabOrder(Button2, Edit1);
    setTabOrder(Edit1, Edit2);
    setTabOrder(Edit2, ScrollBar1);
    setTabOrder(ScrollBar1, BitBtn1);
    setTabOrder(BitBtn1, Image1);
    setTabOrder(Image1, ScrollBar2);
    Button1->setFocus();

    announcer_ = new Announcer(client);

    Timer1 = named(new Clock(this), "Timer1");
    connect(Timer1, &Clock::tick, this, &TForm1::Timer1Timer);
}

void TForm1::buildMenu() {
    QMenuBar* bar = menuBar();
    Spiel1 = named(bar->addMenu("&Spiel"), "Spiel1");
    Neu1 = named(Spiel1->addAction("&Neu\tF2", this, &TForm1::Neu1Click), "Neu1");
    Rckgngig1 = named(Spiel1->addAction("&Rückgängig", this, &TForm1::Rckgngig1Click), "Rckgngig1");
    Mineanz = named(Spiel1->addAction("&Einstellungen", this, &TForm1::MineanzClick), "Mineanz");
    Mineanz->setCheckable(true);
    auto* checkMarkOnly = new CheckMarkOnlyStyle;
    checkMarkOnly->setParent(Spiel1);
    Spiel1->setStyle(checkMarkOnly);
    Spiel1->addSeparator();
    Ende1 = named(Spiel1->addAction("&Ende\tAlt+X", this, &TForm1::Ende1Click), "Ende1");

    Hinweis1 = named(bar->addMenu("&Hinweis"), "Hinweis1");
    Highscore1 = named(Hinweis1->addAction("&Highscore", this, &TForm1::Highscore1Click), "Highscore1");
    Hilfe1 = named(Hinweis1->addAction("H&ilfe", this, &TForm1::Hilfe1Click), "Hilfe1");
    Hinweis1->addSeparator();
    Version1 = named(Hinweis1->addAction("&Version", this, &TForm1::Version1Click), "Version1");
    Autor1 = named(Hinweis1->addAction("&Autor", this, &TForm1::Autor1Click), "Autor1");

    Pause1 = named(bar->addAction("&Pause", this, &TForm1::Pause1Click), "Pause1");

    // Never shown: it only carries the two layer shortcuts. It stays out of
    // the menu bar rather than hidden in it, since Qt disables hidden items.
    Moves1 = named(new QMenu("Moves", this), "Moves1");
    Hoch1 = named(Moves1->addAction("Hoch", this, &TForm1::Button1Click), "Hoch1");
    Runter1 = named(Moves1->addAction("Runter", this, &TForm1::Button2Click), "Runter1");

    auto* shortcuts = new MenuShortcuts(this);
    shortcuts->add(QKeyCombination(Qt::Key_F2), Neu1);
    shortcuts->add(QKeyCombination(Qt::AltModifier, Qt::Key_X), Ende1);
    shortcuts->add(QKeyCombination(Qt::Key_PageUp), Hoch1);
    shortcuts->add(QKeyCombination(Qt::Key_PageDown), Runter1);
    qApp->installEventFilter(shortcuts);
    qApp->installEventFilter(new ReturnPressesButtons(this));
}

void TForm1::FormCreate() {
    random_ = makeSeededRandom(millisecondsSinceMidnightUtc());
    Neu1Click();
    Panel1->setText(" Viel Spaß mit Quaderfeld!");
}

void TForm1::refresh(const Outcome& outcome, const QString& happened) {
    if (!outcome.changed) return;
    if (outcome.status != StatusText::Unchanged) Panel1->setText(statusText(outcome.status, Game));
    const bool settings = Game.SettingsMode;
    Mineanz->setChecked(settings);
    // The settings mode's bars take the place of the layer buttons and the clock.
    for (QWidget* inPlay : std::initializer_list<QWidget*>{Button1, Button2, Label1, Edit1})
        inPlay->setVisible(!settings);
    for (QWidget* inSettings : {ScrollBar1, ScrollBar2}) inSettings->setVisible(settings);
    Pause1->setEnabled(Game.PauseAvailable);
    Spiel1->menuAction()->setEnabled(gameMenuAvailable(Game));
    Timer1->setRunning(Game.ClockRunning);
    showClockSeconds();
    showNumber(*Edit2, mineBoxNumber(Game));
    Image1->showGame(Game);
    QStringList told{happened};
    if (outcome.status != StatusText::Unchanged) told << spokenStatus(outcome);
    told.removeAll(QString());
    if (!told.isEmpty()) announcer_->tell(told.join(". "));
}

QString TForm1::spokenStatus(const Outcome& outcome) const {
    const QString text = statusText(outcome.status, Game).trimmed();
    return outcome.won() ? QStringLiteral("%1 in %2 Sekunden").arg(text).arg(Game.ClockSeconds) : text;
}

void TForm1::showClockSeconds() { showNumber(*Edit1, Game.ClockSeconds); }

void TForm1::Neu1Click() { refresh(startNewGame(Game)); }

void TForm1::Image1MouseDown(Qt::MouseButton button, QPoint position) {
    const auto kind = pressKindOf(button);
    const auto cell = CellAt(Game, position.x(), position.y());
    if (kind && cell) playCell(*cell, *kind);
}

void TForm1::playCell(CellPos cell, PressKind kind) {
    const std::int32_t before = fieldAt(Game, cell);
    const Outcome outcome = pressCell(Game, cell, kind, random_);
    // What became of the cell is said before what became of the game.
    refresh(outcome, fieldAt(Game, cell) != before ? cellContents(Game, cell) : QString());
    // The high-score window shows after every win; only a fair one may enter it.
    if (outcome.won()) bringToFront(*Form2);
    if (outcome.status == StatusText::Won) Form2->OfferEntry(Game.FieldMax, chosenMineStep(Game), Game.ClockSeconds);
}

void TForm1::Rckgngig1Click() { refresh(takeBackExplosion(Game)); }

void TForm1::Timer1Timer() {
    // A second changes nothing but the clock box.
    tickClock(Game);
    showClockSeconds();
}

void TForm1::Ende1Click() { close(); }

void TForm1::Button1Click() { refresh(stepLayer(Game, +1)); }
void TForm1::Button2Click() { refresh(stepLayer(Game, -1)); }

void TForm1::Pause1Click() {
    const Outcome outcome = togglePause(Game);
    refresh(outcome, Game.Paused ? describeBoard(Game) : "Weiter: " + describeBoard(Game));
}

void TForm1::Highscore1Click() { bringToFront(*Form2); }

void TForm1::Hilfe1Click() { bringToFront(*Form3); }

void TForm1::Version1Click() { Panel1->setText(" Version " QUADERFELD_VERSION); }

void TForm1::Autor1Click() { Panel1->setText(" Mehr vom Autor gibt es unter " QUADERFELD_AUTHOR_URL); }

void TForm1::MineanzClick() {
    const Outcome outcome = toggleSettingsMode(Game);
    // Leaving starts a new game, which says so itself.
    refresh(outcome, Game.SettingsMode ? "Einstellungen: Kantenlänge und Anzahl der Minen wählen" : QString());
}

void TForm1::chooseFromBars() {
    refresh(chooseSettings(Game, ScrollBar2->value(), MineScrollMax - ScrollBar1->value()));
}

void TForm1::endFromOutside() {
    endingFromOutside_ = true;
    close();
}

void TForm1::closeEvent(QCloseEvent* event) {
    // Closing the main window ends the program, whatever else is open; a
    // won time still waiting for its name is stored first. The player who
    // ends it may try again where that fails; a request from outside cannot
    // wait for an answer.
    if (endingFromOutside_) Form2->storeWithoutAsking();
    else Form2->storeBeforeEnding();
    event->accept();
    Form2->hide();
    Form3->hide();
    QApplication::quit();
}

#include "moc_main_window.cpp"
