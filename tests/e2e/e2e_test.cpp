// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/board.h"
#include "view/colours.h"
#include "view/geometry.h"
#include "view/scene.h"
#include "x_session.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace e2e;

namespace {
// The board of a new game as the program must draw it.
QImage newBoard(int fieldMax, int layer = 0, qreal scale = 1) {
    GameState state;
    state.FieldMax = fieldMax;
    ResetGame(state);
    state.Layer = layer;
    Canvas canvas(PictureSize, PictureSize, scale);
    DrawBoard(canvas, state);
    return canvas.image();
}

QPoint cellCentre(int fieldMax, int layer, int column, int row) {
    GameState state;
    state.FieldMax = fieldMax;
    state.Layer = layer;
    const PixelPos corner = cellTopLeft(state, column, row);
    return {corner.x + 15, corner.y + 15};
}

// The colours inside a cell of the edge-5 board on layer 0.
QSet<QRgb> cellColours(const QImage& board, int column, int row) {
    const QPoint centre = cellCentre(4, 0, column, row);
    QSet<QRgb> colours;
    for (int y = centre.y() - 13; y <= centre.y() + 13; ++y)
        for (int x = centre.x() - 13; x <= centre.x() + 13; ++x) colours.insert(board.pixel(x, y));
    return colours;
}

class EndToEnd : public testing::Test {
protected:
    // One property of a window, as xprop prints it.
    static std::string property(unsigned long window, const char* name) {
        QProcess xprop;
        xprop.start("xprop", {"-id", QString::number(window), name});
        xprop.waitForFinished(5000);
        return QString(xprop.readAllStandardOutput()).trimmed().toStdString();
    }
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }
    bool boardIs(RunningGame& game, const QImage& expected, qreal scale = 1) {
        return waitFor([&] { return game.board(scale) == expected; });
    }
    QTemporaryDir folder;
};
}  // namespace

TEST_F(EndToEnd, StartsWithAnEmptyEdge5CubeAndAHighScoreFile) {
    RunningGame game(folder.path());
    ASSERT_TRUE(game.started());
    EXPECT_TRUE(boardIs(game, newBoard(4)));
    QFile scores(folder.filePath("qufehisc.dat"));
    EXPECT_EQ(scores.size(), 1280);
    EXPECT_NE(windowNamed("Quaderfeld"), 0u);
}

TEST_F(EndToEnd, PressesOpenAndMarkCells) {
    RunningGame game(folder.path());
    ASSERT_TRUE(game.started());
    const QPoint centre = cellCentre(4, 0, 2, 2);
    game.click(centre.x(), centre.y(), 1);
    ASSERT_TRUE(waitFor([&] { return cellColours(game.board(), 2, 2).contains(WindowText); }))
        << "the opened cell shows its count";

    // A cell still hidden is all white: mark it.
    const QImage board = game.board();
    for (int column = 0; column < 5; ++column) {
        for (int row = 0; row < 5; ++row) {
            if (cellColours(board, column, row) != QSet<QRgb>{White}) continue;
            const QPoint hidden = cellCentre(4, 0, column, row);
            game.click(hidden.x(), hidden.y(), 3);
            EXPECT_TRUE(waitFor([&] { return cellColours(game.board(), column, row).contains(LabelRed); }))
                << "the mark at " << column << "," << row;
            // The README shows this moment of a game.
            const QPoint client = game.boardOrigin(screenshot()) - QPoint(8, 8);
            xdotool({"mousemove", QString::number(client.x() + 600), QString::number(client.y() + 600)});
            const QRect window(client - QPoint(0, 18), QSize(442, 388 + 18));
            screenshot().copy(window).save(QUADERFELD_SCREENSHOT);
            return;
        }
    }
    // Only when the first press opened the whole layer is there nothing left to mark.
    SUCCEED() << "no hidden cell left on layer 0";
}

TEST_F(EndToEnd, PageUpShowsTheNextLayerAndPauseCoversIt) {
    RunningGame game(folder.path());
    ASSERT_TRUE(game.started());
    pressKeys("Prior");
    EXPECT_TRUE(boardIs(game, newBoard(4, 1)));
    const QPoint centre = cellCentre(4, 1, 0, 0);
    game.click(centre.x(), centre.y(), 3);  // starts the game with a mark
    ASSERT_TRUE(waitFor([&] { return game.board().pixelColor(centre).rgb() != White; }));
    pressKeys("alt+p");
    EXPECT_TRUE(waitFor([&] { return game.board().pixel(centre) == Purple; })) << "the pause cover";
    pressKeys("alt+p");
    EXPECT_TRUE(waitFor([&] { return game.board().pixel(centre) != Purple; })) << "the game again";
}

TEST_F(EndToEnd, TheWheelOverTheBoardMovesThroughTheLayers) {
    RunningGame game(folder.path());
    ASSERT_TRUE(game.started());
    game.click(150, 150, 4);  // X's button 4: a notch of the wheel away from the player
    EXPECT_TRUE(boardIs(game, newBoard(4, 1))) << "one layer up";
    game.click(150, 150, 4);
    EXPECT_TRUE(boardIs(game, newBoard(4, 2)));
    game.click(150, 150, 5);  // and back towards the player
    EXPECT_TRUE(boardIs(game, newBoard(4, 1))) << "one layer down";
}

TEST_F(EndToEnd, TheSettingsModeChoosesTheSizeAndF2StartsTheGame) {
    RunningGame game(folder.path());
    ASSERT_TRUE(game.started());
    const QPoint client = game.boardOrigin(screenshot()) - QPoint(8, 8);
    const QRect rightColumn(client + QPoint(368, 180), QSize(73, 180));  // layer buttons, later the bars
    const QImage buttons = screenshot().copy(rightColumn);
    // "&Einstellungen" shares its access key with "&Ende": E selects, Return chooses.
    ASSERT_TRUE(chooseFromMenu("s", "e"));
    pressKeys("Return");
    ASSERT_TRUE(waitFor([&] { return screenshot().copy(rightColumn) != buttons; }))
        << "the bars take the layer buttons' place";
    // A click on the size bar's right arrow: edge 6.
    xdotool({"mousemove", QString::number(client.x() + 368 + 73 - 6), QString::number(client.y() + 344 + 8), "click", "1"});
    EXPECT_TRUE(boardIs(game, newBoard(5)));
    pressKeys("F2");
    EXPECT_TRUE(waitFor([&] { return screenshot().copy(rightColumn) == buttons; })) << "the layer buttons are back";
    EXPECT_TRUE(boardIs(game, newBoard(5))) << "a new game at edge 6";
    const QPoint corner = cellCentre(5, 0, 0, 0);
    game.click(corner.x(), corner.y(), 3);
    EXPECT_TRUE(waitFor([&] { return game.board() != newBoard(5); })) << "and it takes presses";
}

TEST_F(EndToEnd, TheHelpWindowOpensFromTheMenu) {
    RunningGame game(folder.path());
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(chooseFromMenu("h", "i"));
    EXPECT_TRUE(waitFor([] { return windowNamed("Hilfe") != 0; }));
}

TEST_F(EndToEnd, AltXEndsTheProgram) {
    RunningGame game(folder.path());
    ASSERT_TRUE(game.started());
    pressKeys("alt+x");
    ASSERT_TRUE(game.process().waitForFinished(PatienceMs));
    EXPECT_EQ(game.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(game.process().exitCode(), 0);
}

TEST_F(EndToEnd, AtDesktopScalesTheBoardIsDrawnAtTheScreensOwnPixels) {
    for (const qreal scale : {1.5, 2.0}) {
        SCOPED_TRACE(testing::Message() << "QT_SCALE_FACTOR=" << scale);
        RunningGame game(folder.path(), {"QT_SCALE_FACTOR=" + QString::number(scale)}, scale);
        ASSERT_TRUE(game.started());
        // Exactly what the canvas draws at that ratio, shown unscaled; its
        // lines are all equally thick (the view's tests hold that).
        QImage expected = newBoard(4, 0, scale);
        expected.setDevicePixelRatio(1);
        EXPECT_TRUE(boardIs(game, expected, scale));
        if (scale == 2) {
            // At 2x every pixel of the 1x picture is a clean 2 x 2 block.
            const QImage doubled = newBoard(4).scaled(2 * PictureSize, 2 * PictureSize, Qt::IgnoreAspectRatio,
                                                      Qt::FastTransformation);
            EXPECT_TRUE(boardIs(game, doubled, scale));
        }
    }
}

TEST_F(EndToEnd, StartedFromTheMenuItKeepsItsScoresInTheDataFolder) {
    RunningGame game(folder.path(), {"XDG_DATA_HOME=" + folder.filePath("data")}, 1, "sh", {QUADERFELD_MENU_LAUNCHER});
    ASSERT_TRUE(game.started());
    EXPECT_EQ(QFile(folder.filePath("data/quaderfeld/qufehisc.dat")).size(), 1280);
    EXPECT_FALSE(QFile::exists(folder.filePath("qufehisc.dat")));
}

TEST_F(EndToEnd, WhereTheDataFolderCannotBeMadeTheMenuStillStartsTheGame) {
    ASSERT_TRUE(QFile(folder.filePath("a-file")).open(QIODevice::WriteOnly));
    ASSERT_TRUE(QDir(folder.path()).mkdir("home"));
    RunningGame game(folder.path(), {"XDG_DATA_HOME=" + folder.filePath("a-file"), "HOME=" + folder.filePath("home")}, 1,
                     "sh", {QUADERFELD_MENU_LAUNCHER});
    ASSERT_TRUE(game.started());
    EXPECT_EQ(QFile(folder.filePath("home/qufehisc.dat")).size(), 1280);
}

TEST_F(EndToEnd, PastingIntoTheHelpTextWithNothingOnTheClipboardDoesNothing) {
    RunningGame game(folder.path());
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(chooseFromMenu("h", "i"));
    unsigned long help = 0;
    ASSERT_TRUE(waitFor([&] { return (help = windowNamed("Hilfe")) != 0; }));
    const QString id = QString::number(help);
    ASSERT_TRUE(xdotool({"windowfocus", id}));
    for (const char* key : {"ctrl+v", "shift+Insert", "ctrl+shift+Insert"}) EXPECT_TRUE(pressKeys(key));
    EXPECT_TRUE(xdotool({"mousemove", "--window", id, "100", "100", "click", "2"}));
    // The game still answers: Page Up in the help window, moved off the
    // board, shows the next layer.
    xdotool({"windowmove", id, "1200", "100"});
    pressKeys("Prior");
    EXPECT_TRUE(boardIs(game, newBoard(4, 1)));
    EXPECT_EQ(game.process().state(), QProcess::Running);
}

TEST_F(EndToEnd, EachWindowTellsTheWindowManagerWhoseItIsAndWhichButtonsItHas) {
    RunningGame game(folder.path());
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(chooseFromMenu("h", "h"));
    ASSERT_TRUE(waitFor([] { return windowNamed("Highscore") != 0; }));
    ASSERT_TRUE(xdotool({"windowfocus", QString::number(windowNamed("Quaderfeld"))}));
    ASSERT_TRUE(chooseFromMenu("h", "i"));
    ASSERT_TRUE(waitFor([] { return windowNamed("Hilfe") != 0; }));
    // The Motif hints: flags (functions and decorations given), functions,
    // decorations. Move, minimise, close; border, title, system menu and
    // minimise box: never maximise, never resize.
    const QString minimiseAndClose = "0x3, 0x2c, 0x3a, 0x0, 0x0";
    const struct {
        const char* window;
        QString hints;
    } windows[] = {{"Quaderfeld", minimiseAndClose}, {"Hilfe", minimiseAndClose},
                   {"Highscore", "0x3, 0x4, 0xa, 0x0, 0x0"}};  // move only; border and title
    const unsigned long main = windowNamed("Quaderfeld");
    for (const auto& w : windows) {
        SCOPED_TRACE(w.window);
        const unsigned long id = windowNamed(w.window);
        EXPECT_EQ(property(id, "_MOTIF_WM_HINTS"), "_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = " + w.hints.toStdString());
        // What docks tie to the menu entry (StartupWMClass) and show.
        EXPECT_EQ(property(id, "WM_CLASS"), "WM_CLASS(STRING) = \"quaderfeld\", \"Quaderfeld\"");
        EXPECT_TRUE(property(id, "_NET_WM_ICON").starts_with("_NET_WM_ICON(CARDINAL) = ")) << "the game's icon";
        // What KWin ties to the menu entry.
        EXPECT_EQ(property(id, "_KDE_NET_WM_DESKTOP_FILE"),
                  "_KDE_NET_WM_DESKTOP_FILE(UTF8_STRING) = \"" QUADERFELD_APP_ID "\"");
        if (id != main) {
            const std::string owner = "WM_TRANSIENT_FOR(WINDOW): window id # 0x" + QString::number(main, 16).toStdString();
            EXPECT_TRUE(waitFor([&] { return property(id, "WM_TRANSIENT_FOR") == owner; }))
                << property(id, "WM_TRANSIENT_FOR");
        }
    }
}
