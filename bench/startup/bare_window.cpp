// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for the game's start-up: a plain Qt 6 window of the same
// shape (menu bar, a 353 x 353 picture, two buttons, a label, a timer, two
// hidden extra windows) that does nothing else. It shows text in the same
// faces the game's first paint needs (11, 13, 13 bold, 15 and 9 pixels, and
// the board's 13 bold without antialiasing), since each costs a font engine
// that no code of the game can save: the ratio then measures the game's own
// cost.
#include "widgets/fonts.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include <utility>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    installFontSubstitutes();
    QApplication::setFont(designFont("MS Sans Serif", 11));
    QMainWindow window;
    window.setWindowTitle("Bare");
    window.move(195, 111);
    window.menuBar()->addMenu("&Spiel")->addAction("&Neu");
    window.menuBar()->addMenu("&Hinweis")->addAction("&Version");
    window.menuBar()->addAction("&Pause");

    auto* client = new QWidget(&window);
    client->setFixedSize(442, 388);
    window.setCentralWidget(client);
    // The same frame and sky as the game's board, so that one probe finds both.
    QImage picture(353, 353, QImage::Format_RGB32);
    picture.fill(QColor(0, 255, 255));
    {
        QPainter painter(&picture);
        painter.drawRect(0, 0, 352, 352);
        QFont board = designFont("MS Sans Serif", 13, true);
        board.setStyleStrategy(QFont::StyleStrategy(board.styleStrategy() | QFont::NoAntialias));
        painter.setFont(board);
        painter.drawText(100, 100, "3");
    }
    auto* image = new QLabel(client);
    image->setPixmap(QPixmap::fromImage(picture));
    image->setGeometry(8, 8, 353, 353);
    for (const auto& [text, y] : {std::pair{"/\\", 184}, std::pair{"\\/", 240}}) {
        auto* button = new QPushButton(text, client);
        button->setGeometry(384, y, 33, 33);
        button->setFont(designFont("MS Sans Serif", 15));
    }
    auto* clock = new QLabel("0", client);
    clock->setGeometry(376, 80, 41, 24);
    clock->setFont(designFont("MS Sans Serif", 13, true));
    auto* mines = new QLabel("15", client);
    mines->setGeometry(376, 136, 41, 24);
    mines->setFont(designFont("MS Sans Serif", 13));
    auto* neu = new QPushButton(" (F2)", client);
    neu->setGeometry(368, 16, 65, 33);
    neu->setFont(designFont("Arial", 9));
    (new QLabel(" Bereit", client))->setGeometry(0, 368, 441, 17);
    QTimer timer;
    timer.setInterval(1000);
    QWidget help, scores;  // created, never shown
    window.setFixedSize(window.sizeHint());
    window.show();
    return QApplication::exec();
}
