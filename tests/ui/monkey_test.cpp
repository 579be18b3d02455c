// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/cell.h"
#include "help/help_window.h"
#include "main_window_fixture.h"
#include "test_seed.h"

#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>

#include <cstdlib>
#include <random>

namespace {
bool isStatusText(const QString& text) {
    static const QStringList fixed{" Viel Spaß mit Quaderfeld!",
                                   " Neues Spiel, neues Glück...",
                                   " Leider verloren!",
                                   " GEWONNEN !-)",
                                   " Cheater !-(",
                                   " Da war doch jemand nicht ganz ehrlich...",
                                   " Version 1.15"};
    static const QRegularExpression cellsLeft("^ Noch (0|[1-9][0-9]*) Felder\\.$");
    return fixed.contains(text) || cellsLeft.match(text).hasMatch() ||
           text.startsWith(" Mehr vom Autor gibt es unter ");
}
}  // namespace

// Plays the real window with random events, as a restless player would, and
// checks the game's invariants and the status line after every one.
// Rerun a failure with QUADERFELD_SEED=<seed>.
TEST_F(MainWindowTest, KeepsItsInvariantsThroughRandomPlay) {
    const std::uint32_t seed = testSeed();
    SCOPED_TRACE(testing::Message() << "seed " << seed << " (rerun with QUADERFELD_SEED=" << seed << ")");
    std::mt19937 random(seed);
    form->useRandomSource(makeSeededRandom(seed));
    const auto chance = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    // A player chooses a menu item only while it and its menu are enabled.
    const auto choose = [](QAction* item, QMenu* menu) {
        if (item->isEnabled() && (!menu || menu->menuAction()->isEnabled())) item->trigger();
    };
    const auto click = [](QAbstractButton* button) {
        if (button->isVisibleTo(button->window()) && button->isEnabled()) QTest::mouseClick(button, Qt::LeftButton);
    };
    const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::LeftButton, Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};
    QWidget* const keyTargets[] = {Button1, ScrollBar1, scoreControl<QLineEdit>("Edit1"), Form3->Memo1};

    // At least this many events, and on until both ends of a game were
    // reached: about one seed in forty wins no game in the first 20,000.
    constexpr int Events = 20'000, MostEvents = 5 * Events;
    int wonEvents = 0, lostEvents = 0, event = 0;
    for (; event < Events || ((wonEvents == 0 || lostEvents == 0) && event < MostEvents); ++event) {
        // Per mille; New and the settings mode are rare, so games get far.
        const int kind = chance(1000);
        if (kind < 100) {
            QTest::mousePress(Image1, buttons[chance(5)], Qt::NoModifier,
                              QPoint(chance(PictureSize), chance(PictureSize)));
        } else if (kind < 300) {
            const Qt::Key keys[] = {Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_F2};
            const Qt::Key key = keys[chance(5)];
            if (key != Qt::Key_F2 || chance(10) == 0) QTest::keyClick(keyTargets[chance(4)], key);
        } else if (kind < 360) {
            tick();
        } else if (kind < 400) {
            click(chance(2) ? Button1 : Button2);
        } else if (kind < 402) {
            click(BitBtn1);
        } else if (kind < 420) {
            choose(Pause1, nullptr);
        } else if (kind < 450) {
            choose(Rckgngig1, Spiel1);
        } else if (kind < 453) {
            choose(Mineanz, Spiel1);
        } else if (kind < 454) {
            choose(Neu1, Spiel1);
        } else if (kind < 480) {
            QScrollBar* bar = chance(2) ? ScrollBar1 : ScrollBar2;
            if (bar->isVisibleTo(form.get())) {
                const QAbstractSlider::SliderAction actions[] = {
                    QAbstractSlider::SliderSingleStepAdd, QAbstractSlider::SliderSingleStepSub,
                    QAbstractSlider::SliderPageStepAdd,   QAbstractSlider::SliderPageStepSub,
                    QAbstractSlider::SliderToMinimum,     QAbstractSlider::SliderToMaximum};
                bar->triggerAction(actions[chance(6)]);
            }
            if (chance(4) == 0) choose(Mineanz, Spiel1);  // and leave again soon
        } else if (kind < 490) {
            QAction* const hints[] = {Highscore1, Hilfe1, Version1, Autor1};
            choose(hints[chance(4)], Hinweis1);
        } else if (kind < 500) {
            click(chance(2) ? scoreControl("Button3") : scoreControl("Button1"));
        } else {
            // Presses inside the grid, mostly left ones, most of them like a
            // player who knows where the mines are, so that games get won too.
            const GameState& g = form->game();
            const auto closedAndFree = [&](int column, int row) {
                const std::int32_t v = g.Field[column][row][g.Layer];
                return !isMine(v) && stateOf(v) != CellState::Open;
            };
            int column = chance(g.FieldMax + 1), row = chance(g.FieldMax + 1);
            bool found = closedAndFree(column, row);
            for (int tries = 0; tries < 30 && !found; ++tries)
                column = chance(g.FieldMax + 1), row = chance(g.FieldMax + 1), found = closedAndFree(column, row);
            if (kind % 4 != 0 && !found && !g.FirstClick) {
                QTest::keyClick(Button1, chance(2) ? Qt::Key_PageUp : Qt::Key_PageDown);  // look elsewhere
            } else {
                const PixelPos corner = cellTopLeft(g, column, row);
                QTest::mousePress(Image1, chance(6) ? Qt::LeftButton : Qt::RightButton, Qt::NoModifier,
                                  QPoint(corner.x + 1 + chance(29), corner.y + 1 + chance(29)));
            }
        }
        const GameState& g = form->game();
        wonEvents += g.Alive && !g.FirstClick && g.CellsLeft == 0 && !g.SettingsMode;
        lostEvents += !g.Alive && !g.SettingsMode;

        if (!game().SettingsMode) {
            const std::string broken = invariantViolations(game());
            ASSERT_EQ(broken, "") << "after event " << event;
        }
        ASSERT_TRUE(isStatusText(status())) << "after event " << event << ": \"" << status().toStdString() << "\"";
        ASSERT_TRUE(reporter.codes.empty()) << "a file error after event " << event;
    }
    // Both ends of a game were reached, so the run saw more than openings.
    EXPECT_GT(lostEvents, 0);
    EXPECT_GT(wonEvents, 0);
    std::printf("[ info ] %d events, %d of them in a won game, %d in a lost one, seed %u\n", event, wonEvents,
                lostEvents, seed);
}
