// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for the game's start-up: a plain Qt 6 window of the same
// shape (menu bar, a 353 x 353 picture, two buttons, a label, a timer, two
// hidden extra windows) that does nothing else.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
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
    QPainter(&picture).drawRect(0, 0, 352, 352);
    auto* image = new QLabel(client);
    image->setPixmap(QPixmap::fromImage(picture));
    image->setGeometry(8, 8, 353, 353);
    (new QPushButton("/\\", client))->setGeometry(384, 184, 33, 33);
    (new QPushButton("\\/", client))->setGeometry(384, 240, 33, 33);
    (new QLabel(" Bereit", client))->setGeometry(0, 368, 441, 17);
    QTimer timer;
    timer.setInterval(1000);
    QWidget help, scores;  // created, never shown
    window.setFixedSize(window.sizeHint());
    window.show();
    return QApplication::exec();
}
