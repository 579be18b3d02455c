// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM (a desktop logging out, kill), SIGHUP (its terminal closed)
// and SIGINT (Ctrl+C) into `received` on the event loop, so that the game
// can end the way Alt+X ends it, storing a waiting name first. A second such
// signal ends the program at once; one ignored when the game started stays
// ignored. Where the system has no such signals, nothing is received.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

signals:
    void received();

private:
    void onWakeUp();
    QSocketNotifier* notifier_ = nullptr;
};
