// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Tells a screen reader what just happened in play.

#include <QString>
#include <QWidget>

// Qt 6.4 has no announcement for assistive tools, and the change events it
// sends for a name or a description carry the object rather than the new
// text, which Orca 43 cannot speak. What a screen reader does speak at once
// is a notification that appears: this is one, with no size, so it shows
// nothing on the screen. Each tell shows it anew with the words as its name.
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
