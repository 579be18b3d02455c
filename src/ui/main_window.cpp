// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main_window.h"

#include "engine/actions.h"
#include "engine/cell.h"
#include "engine/mine_counts.h"
#include "help/help_window.h"
#include "scores/hiscore_window.h"
#include "ui/artwork.h"
#include "ui/board_widget.h"
#include "ui/build_settings.h"
#include "ui/menu_shortcuts.h"
#include "ui/menu_style.h"
#include "ui/picture_button.h"
#include "ui/scroll_bar.h"
#include "ui/status_panel.h"
#include "ui/window_frame.h"
#include "view/board.h"
#include "view/fonts.h"
#include "view/geometry.h"
#include "view/scene.h"
#include "widgets/fit_text.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>

#include <chrono>

namespace {
constexpr int MineScrollMax = MineSteps - 1;  // the mine bar's top is the most mines

// The clock and mine boxes only display: disabled, on the window's own
// colour, but their numbers in full black rather than greyed out.
QLineEdit* displayBox(QWidget* parent, const QString& text, const QFont& font) {
    auto* box = new QLineEdit(text, parent);
    box->setFont(font);
    box->setEnabled(false);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Disabled, QPalette::Base, palette.color(QPalette::Button));
    palette.setColor(QPalette::Disabled, QPalette::Text, palette.color(QPalette::Active, QPalette::WindowText));
    box->setPalette(palette);
    return box;
}

// Shows a window above the others, brought back if it was minimised: a
// high score waiting for its name must not wait unseen.
void bringBack(QWidget& window) {
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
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
      canvas_(std::make_shared<Canvas>(PictureSize, PictureSize, devicePixelRatioF())),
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
    // A desktop that logs out asks first: a waiting name is stored then.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this] { Form2->Button3Click(); });
#endif
}

TForm1::~TForm1() = default;

void TForm1::buildControls() {
    auto* client = new QWidget(this);
    client->setFixedSize(442, 388);
    setCentralWidget(client);

    Image1 = new BoardWidget(picture(), client);
    Image1->move(8, 8);
    connect(Image1, &BoardWidget::pressed, this, &TForm1::Image1MouseDown);
    connect(Image1, &BoardWidget::devicePixelRatioChanged, this, &TForm1::drawAtRatio);

    Button1 = new QPushButton("/\\", client);
    Button1->setGeometry(384, 184, 33, 33);
    Button1->setFont(designFont("MS Sans Serif", 15));
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    Button2 = new QPushButton("\\/", client);
    Button2->setGeometry(384, 240, 33, 33);
    Button2->setFont(designFont("MS Sans Serif", 15));
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);

    Label1 = new QLabel("Zeit:", client);
    Label1->setGeometry(376, 64, 21, 13);
    Edit1 = displayBox(client, "0000", designFont("MS Sans Serif", 13, true));
    Edit1->setGeometry(376, 80, 41, 24);
    Label2 = new QLabel("Minen:", client);
    Label2->setGeometry(376, 120, 32, 13);
    Edit2 = displayBox(client, "15", designFont("MS Sans Serif", 13));
    Edit2->setGeometry(376, 136, 41, 24);
    // Labels keep their place but may need more room in another face.
    for (QLabel* label : {Label1, Label2}) growToFitText(*label);

    // Scroll bars: range, steps and position before any change is reported.
    ScrollBar1 = new ScrollBar(Qt::Vertical, client);
    ScrollBar1->setGeometry(400, 232, 25, 105);
    ScrollBar1->setRange(0, MineScrollMax);
    ScrollBar1->setSingleStep(1);
    ScrollBar1->setPageStep(5);
    ScrollBar1->setValue(10);
    ScrollBar1->setFocusPolicy(Qt::StrongFocus);
    ScrollBar1->hide();
    connect(ScrollBar1, &QScrollBar::valueChanged, this, &TForm1::ScrollBar1Change);

    BitBtn1 = new PictureButton(neuPicture, " (F2)", client);
    BitBtn1->setGeometry(368, 16, 65, 33);
    BitBtn1->setFont(designFont("Arial", 9));
    connect(BitBtn1, &QPushButton::clicked, this, &TForm1::BitBtn1Click);

    ScrollBar2 = new ScrollBar(Qt::Horizontal, client);
    ScrollBar2->setGeometry(368, 344, 73, 16);
    ScrollBar2->setRange(0, LargestFieldMax - SmallestFieldMax);
    ScrollBar2->setSingleStep(1);
    ScrollBar2->setPageStep(2);
    ScrollBar2->setValue(1);
    ScrollBar2->setFocusPolicy(Qt::StrongFocus);
    ScrollBar2->hide();
    connect(ScrollBar2, &QScrollBar::valueChanged, this, &TForm1::ScrollBar2Change);

    Panel1 = new StatusPanel(client);
    Panel1->setGeometry(0, 368, 441, 17);
    Panel1->setFont(designFont("Arial", 11));

    // Tab order; the disabled boxes, hidden bars and the panel take no focus.
    setTabOrder(Button1, Button2);
    setTabOrder(Button2, Edit1);
    setTabOrder(Edit1, Edit2);
    setTabOrder(Edit2, ScrollBar1);
    setTabOrder(ScrollBar1, BitBtn1);
    setTabOrder(BitBtn1, ScrollBar2);
    Button1->setFocus();

    Timer1 = new Clock(this);
    connect(Timer1, &Clock::tick, this, &TForm1::Timer1Timer);
}

void TForm1::buildMenu() {
    QMenuBar* bar = menuBar();
    Spiel1 = bar->addMenu("&Spiel");
    Neu1 = Spiel1->addAction("&Neu\tF2", this, &TForm1::Neu1Click);
    Rckgngig1 = Spiel1->addAction("&Rückgängig", this, &TForm1::Rckgngig1Click);
    Mineanz = Spiel1->addAction("&Einstellungen", this, &TForm1::MineanzClick);
    Mineanz->setCheckable(true);
    auto* checkMarkOnly = new CheckMarkOnlyStyle;
    checkMarkOnly->setParent(Spiel1);
    Spiel1->setStyle(checkMarkOnly);
    Spiel1->addSeparator();
    Ende1 = Spiel1->addAction("&Ende\tAlt+X", this, &TForm1::Ende1Click);

    Hinweis1 = bar->addMenu("&Hinweis");
    Highscore1 = Hinweis1->addAction("&Highscore", this, &TForm1::Highscore1Click);
    Hilfe1 = Hinweis1->addAction("H&ilfe", this, &TForm1::Hilfe1Click);
    Hinweis1->addSeparator();
    Version1 = Hinweis1->addAction("&Version", this, &TForm1::Version1Click);
    Autor1 = Hinweis1->addAction("&Autor", this, &TForm1::Autor1Click);

    Pause1 = bar->addAction("&Pause", this, &TForm1::Pause1Click);

    // Never shown: it only carries the two layer shortcuts. It stays out of
    // the menu bar rather than hidden in it, since Qt disables hidden items.
    Moves1 = new QMenu("Moves", this);
    Hoch1 = Moves1->addAction("Hoch", this, &TForm1::Hoch1Click);
    Runter1 = Moves1->addAction("Runter", this, &TForm1::Runter1Click);

    auto* shortcuts = new MenuShortcuts(this);
    shortcuts->add(QKeyCombination(Qt::Key_F2), Neu1);
    shortcuts->add(QKeyCombination(Qt::AltModifier, Qt::Key_X), Ende1);
    shortcuts->add(QKeyCombination(Qt::Key_PageUp), Hoch1);
    shortcuts->add(QKeyCombination(Qt::Key_PageDown), Runter1);
    qApp->installEventFilter(shortcuts);
}

void TForm1::FormCreate() {
    random_ = makeSeededRandom(millisecondsSinceMidnightUtc());
    Game.FieldMax = 4;
    Game.MineCount = 15;
    Game.SettingsMode = false;
    canvas_->setFont(boardFont());
    Neu1Click();
    Panel1->setText(" Viel Spaß mit Quaderfeld!");
}

void TForm1::DrawBoard() {
    Edit2->setText(::DrawBoard(*canvas_, Game));
    Image1->setPicture(picture());
}

void TForm1::DrawPaused() {
    ::DrawPaused(*canvas_, Game);
    Image1->setPicture(picture());
}

std::shared_ptr<const QImage> TForm1::picture() const {
    // Shares the canvas itself: the widget shows the latest drawing without
    // a copy, and keeps the canvas alive for as long as it shows it.
    return {canvas_, &canvas_->image()};
}

void TForm1::drawAtRatio(qreal ratio) {
    auto atRatio = std::make_shared<Canvas>(PictureSize, PictureSize, ratio);
    atRatio->setFont(canvas_->font());
    canvas_ = std::move(atRatio);
    // The same picture again; the mine box keeps what it shows.
    if (Game.Paused) ::DrawPaused(*canvas_, Game);
    else ::DrawBoard(*canvas_, Game);
    Image1->setPicture(picture());
}

void TForm1::Neu1Click() {
    if (Game.SettingsMode) {
        MineanzClick();  // leaving the settings mode ends in New
        return;
    }
    ResetGame(Game);
    setClockSeconds(0);
    Panel1->setText(" Neues Spiel, neues Glück...");
    Timer1->setRunning(false);
    Pause1->setEnabled(false);
    Spiel1->menuAction()->setEnabled(true);
    DrawBoard();
}

void TForm1::BitBtn1Click() { Neu1Click(); }

void TForm1::Image1MouseDown(Qt::MouseButton button, QPoint position) {
    if (button != Qt::LeftButton && button != Qt::RightButton && button != Qt::MiddleButton) return;
    if (!acceptsPresses(Game)) return;
    const auto cell = CellAt(Game, position.x(), position.y());
    if (!cell) return;
    if (Game.FirstClick) {
        PlaceMines(Game, *cell, random_);
        Timer1->setRunning(true);
        Pause1->setEnabled(true);
    }
    if (button != Qt::LeftButton) {
        if (MarkCell(Game, *cell)) DrawBoard();
        return;
    }
    const MoveResult result = OpenCell(Game, *cell);
    Panel1->setText(QString(" Noch %1 Felder.").arg(Game.CellsLeft));
    if (result == MoveResult::Exploded) {
        Panel1->setText(" Leider verloren!");
        Timer1->setRunning(false);
    }
    DrawBoard();
    if (result == MoveResult::Won) handleWin();
}

void TForm1::handleWin() {
    Timer1->setRunning(false);
    bringBack(*Form2);
    if (Game.Cheated) {
        Panel1->setText(" Cheater !-(");
        return;
    }
    Form2->OfferEntry(Game.FieldMax, MineStepOf(edgeOf(Game), Game.MineCount), clockSeconds_);
    Panel1->setText(" GEWONNEN !-)");
    Pause1->setEnabled(false);
}

void TForm1::Rckgngig1Click() {
    if (!UndoExplosion(Game)) return;
    Panel1->setText(" Da war doch jemand nicht ganz ehrlich...");
    DrawBoard();
    Timer1->setRunning(true);
}

void TForm1::Timer1Timer() {
    if (clockSeconds_ < MaxClockSeconds) setClockSeconds(clockSeconds_ + 1);
}

void TForm1::setClockSeconds(int seconds) {
    clockSeconds_ = seconds;
    Edit1->setText(QString::number(seconds));
}

void TForm1::Ende1Click() { close(); }

void TForm1::changeLayer(int step) {
    const int layer = Game.Layer + step;
    if (!InRange(layer, 0, Game.FieldMax) || Game.SettingsMode) return;
    Game.Layer = layer;
    if (Game.Paused) DrawPaused();
    else DrawBoard();
}

void TForm1::Button1Click() { changeLayer(+1); }
void TForm1::Button2Click() { changeLayer(-1); }
void TForm1::Hoch1Click() { Button1Click(); }
void TForm1::Runter1Click() { Button2Click(); }

void TForm1::Pause1Click() {
    if (Game.Paused || !Game.Alive) {
        Game.Paused = false;
        DrawBoard();
        Spiel1->menuAction()->setEnabled(true);
        Timer1->setRunning(Game.Alive);
    } else {
        Game.Paused = true;
        DrawPaused();
        Spiel1->menuAction()->setEnabled(false);
        Timer1->setRunning(false);
    }
}

void TForm1::Highscore1Click() { bringBack(*Form2); }

void TForm1::Hilfe1Click() {
    bringBack(*Form3);
    Form3->activateWindow();
}

void TForm1::Version1Click() { Panel1->setText(" Version " QUADERFELD_VERSION); }

void TForm1::Autor1Click() { Panel1->setText(" Mehr vom Autor gibt es unter " QUADERFELD_AUTHOR_URL); }

void TForm1::showSettingsControls(bool settings) {
    Button1->setVisible(!settings);
    Button2->setVisible(!settings);
    ScrollBar1->setVisible(settings);
    ScrollBar2->setVisible(settings);
    Label1->setVisible(!settings);
    Edit1->setVisible(!settings);
}

void TForm1::MineanzClick() {
    if (!Game.SettingsMode) {
        EnterSettingsMode(Game);
        Mineanz->setChecked(true);
        Pause1->setEnabled(false);
        DrawBoard();
        Edit2->setText(QString::number(Game.MineCount));
        showSettingsControls(true);
    } else {
        Game.SettingsMode = false;
        Mineanz->setChecked(false);
        showSettingsControls(false);
        Neu1Click();
    }
}

void TForm1::ScrollBar2Change() {
    Game.FieldMax = SmallestFieldMax + ScrollBar2->value();
    DrawBoard();
    ScrollBar1Change();
}

void TForm1::ScrollBar1Change() {
    Game.MineCount = MineCountFor(edgeOf(Game), MineScrollMax - ScrollBar1->value());
    Edit2->setText(QString::number(Game.MineCount));
}

void TForm1::closeEvent(QCloseEvent* event) {
    // Closing the main window ends the program, whatever else is open; a
    // won time still waiting for its name is stored first.
    Form2->Button3Click();
    event->accept();
    Form2->hide();
    Form3->hide();
    QApplication::quit();
}
