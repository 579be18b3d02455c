// SPDX-License-Identifier: GPL-3.0-or-later
#include "score_error.h"

#include <system_error>

ScoreIoError::ScoreIoError(Kind kind, int code, const std::string& message)
    : std::runtime_error(message), kind_(kind), code_(code) {}

ScoreIoError ScoreIoError::fromSystem(int errorNumber) {
    return {Kind::System, errorNumber, std::generic_category().message(errorNumber)};
}

ScoreIoError ScoreIoError::shortRead() {
    return {Kind::ShortRead, 100, "Die Datei ist zu kurz: über das Dateiende hinaus gelesen"};
}

ScoreIoError ScoreIoError::shortWrite() {
    return {Kind::ShortWrite, 101, "Nicht alle Daten konnten geschrieben werden"};
}
