// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/clock.h"

// Wraps one repeating timer that fires once a second; the timer's own active state is the only
// running flag.
Clock::Clock(QObject* parent) : QObject(parent) {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(1000);
    connect(&timer_, &QTimer::timeout, this, &Clock::tick);
}

void Clock::setRunning(bool running) {
    if (running == timer_.isActive()) return;
    if (running) timer_.start();
    else timer_.stop();
}

#include "moc_clock.cpp"
