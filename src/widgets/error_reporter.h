// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scores/score_error.h"

#include <QString>

// Where failures of the high-score file end up. Handlers catch them at their
// edge (no exception may leave a Qt event handler) and hand them here.
class ErrorReporter {
public:
    virtual ~ErrorReporter() = default;
    virtual void report(const ScoreIoError& error) = 0;
    // The program is to end at the player's word while a won time cannot
    // be stored: says why, and lets the player choose between trying again
    // (true) and ending without the entry.
    virtual bool offerRetry(const ScoreIoError& error) = 0;
};

// The program's reporter: a modal critical box captioned "Quaderfeld" with an
// OK button; the program goes on afterwards. Offering a retry, the box has
// "Noch einmal versuchen" (the default) and "Ohne Eintrag beenden".
class MessageBoxReporter : public ErrorReporter {
public:
    void report(const ScoreIoError& error) override;
    bool offerRetry(const ScoreIoError& error) override;
};

// Where nobody can be asked: says the same on standard error, and never
// offers a retry.
class StandardErrorReporter : public ErrorReporter {
public:
    void report(const ScoreIoError& error) override;
    bool offerRetry(const ScoreIoError& error) override;
};

// What the box says: the code and the system's message.
QString errorText(const ScoreIoError& error);
