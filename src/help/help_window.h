// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The help window.
//
// The names are fixed by the game's design: TForm3 is the help window,
// Memo1 its one text box.

#include <QWidget>

class QPlainTextEdit;

// The help window: a fixed German text in an editable box. Its close box
// hides it; the text and the scroll position stay. Its parent, the main
// window, keeps it above itself.
class TForm3 : public QWidget {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);

    QPlainTextEdit* Memo1;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fitLinesToRows();

    bool followsScreens_ = false;
};
