// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Tells a screen reader what just happened in play.

#include <QString>
#include <QWidget>

// A screen reader is told through an object with the role of a
// notification, which Orca speaks whatever has the focus. Qt from 6.8 on
// sends the words as an announcement of it. Qt 6.4 has no announcement, and
// the change events it sends for a name carry the object rather than the
// new text, which Orca 43 cannot speak; what Orca does speak at once is a
// notification that appears, so there the words become its name and it is
// shown anew, with no size, so that it shows nothing on the screen.
class Announcer : public QWidget {
    Q_OBJECT
public:
    explicit Announcer(QWidget* parent);

    void tell(const QString& words);
    // The words last told.
    const QString& words() const { return words_; }

signals:
    void told(const QString& words);

private:
    QString words_;
};
