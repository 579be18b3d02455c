// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTimer>

// The game clock's timer. QTimer::start() restarts a running timer; here
// setting the state the clock already has changes nothing, a start begins a
// fresh full second, and a stop drops the part of the second that had run.
class Clock : public QObject {
    Q_OBJECT
public:
    explicit Clock(QObject* parent = nullptr);

    void setRunning(bool running);
    bool isRunning() const { return timer_.isActive(); }

signals:
    void tick();

private:
    QTimer timer_;
};
