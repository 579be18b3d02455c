// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main window.
//
// The names of the main window, its controls, menu items and handlers are
// fixed by the game's design, in the style of the form designer that first
// laid it out; everything else follows the project's own style. What each is:
//
//   TForm1       the main window          Panel1      the status line
//   Image1       the board picture        Timer1      the one-second clock
//   Edit1        the clock box            Spiel1      menu "Spiel"
//   Edit2        the mine box             Neu1        "Neu" (F2): New
//   Label1/2     "Zeit:" and "Minen:"     Rckgngig1   "Rückgängig": undo
//   BitBtn1      the NEU button           Mineanz     "Einstellungen": settings
//   Button1/2    layer up and down        Ende1       "Ende" (Alt+X)
//   ScrollBar1   mine count (settings)    Hinweis1    menu "Hinweis", with
//   ScrollBar2   cube size (settings)                 Highscore1, Hilfe1,
//   Form2        the high-score window                Version1, Autor1
//   Form3        the help window          Pause1      "Pause"
//   Game         the game state           Moves1      hidden menu holding
//   FormCreate   start-up of the window               Hoch1 (Page Up) and
//                                                     Runter1 (Page Down)
//
// A handler is named after its control and event: Neu1Click, Timer1Timer,
// Image1MouseDown. What only forwards is connected straight to the handler it
// forwards to: BitBtn1 to Neu1Click, Hoch1 to Button1Click, Runter1 to
// Button2Click, and both scroll bars to chooseFromBars.

#include "engine/game_flow.h"
#include "engine/game_state.h"
#include "engine/mines.h"
#include "scores/score_store.h"
#include "ui/clock.h"
#include "widgets/error_reporter.h"

#include <QMainWindow>

#include <memory>

class Announcer;
class BoardWidget;
class PictureButton;
class ScrollBar;
class StatusPanel;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class TForm2;
class TForm3;

// The main window: the board, the clock and mine boxes, the layer buttons,
// the NEU button, the status line, the menu, and in the settings mode two
// scroll bars for the cube's size and mine count. It owns the game state and
// creates the help and high-score windows after itself.
//
// Each handler calls one action of the game's flow (engine/game_flow.h) and
// then shows the game with refresh(); none decides anything about the game.
// The controls carry their fixed names as object names, which is how tests
// and tools find them.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // The high-score window keeps its scores in `scores`.
    explicit TForm1(ErrorReporter& reporter, ScoreStore scores = ScoreStore());
    ~TForm1() override;

    const GameState& game() const { return Game; }
    // Tests script where the mines fall.
    void useRandomSource(RandomSource random) { random_ = std::move(random); }
    // Ends the program at a request from outside (a signal): a waiting name
    // is stored if it can be, without asking the player anything.
    void endFromOutside();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The commands, each named after what triggers it.
    void Neu1Click();
    void Image1MouseDown(Qt::MouseButton button, QPoint position);
    // A cell played by the mouse or the keys.
    void playCell(CellPos cell, PressKind kind);
    void Rckgngig1Click();
    void Timer1Timer();
    void Ende1Click();
    void Button1Click();
    void Button2Click();
    void Pause1Click();
    void Highscore1Click();
    void Hilfe1Click();
    void Version1Click();
    void Autor1Click();
    void MineanzClick();
    // Both scroll bars: the size and mine count they show become the choice.
    void chooseFromBars();

    void buildControls();
    void buildMenu();
    void FormCreate();
    // Shows what an action did: its status text, then the whole game; and
    // tells a screen reader what happened, then the status text.
    void refresh(const Outcome& outcome, const QString& happened = QString());
    void showClockSeconds();
    // What a screen reader says of a status: the status line's words, and
    // the time of a win.
    QString spokenStatus(const Outcome& outcome) const;

    BoardWidget* Image1;
    QLabel* Label1;
    QLineEdit* Edit1;  // the clock box
    QLabel* Label2;
    QLineEdit* Edit2;  // the mine box
    PictureButton* BitBtn1;  // NEU
    QPushButton* Button1;  // layer up
    QPushButton* Button2;  // layer down
    ScrollBar* ScrollBar1;  // mine count: its top is the most mines
    ScrollBar* ScrollBar2;  // cube size
    StatusPanel* Panel1;     // the status line
    Clock* Timer1;
    Announcer* announcer_;

    QMenu* Spiel1;
    QAction* Neu1;
    QAction* Rckgngig1;
    QAction* Mineanz;
    QAction* Ende1;
    QMenu* Hinweis1;
    QAction* Highscore1;
    QAction* Hilfe1;
    QAction* Version1;
    QAction* Autor1;
    QAction* Pause1;
    QMenu* Moves1;
    QAction* Hoch1;
    QAction* Runter1;

    std::unique_ptr<TForm3> Form3;
    std::unique_ptr<TForm2> Form2;

    GameState Game;
    RandomSource random_;
    ErrorReporter& reporter_;
    bool endingFromOutside_ = false;
};
