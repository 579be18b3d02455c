// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>
#include <string>

// A failure of the high-score file. Short reads and writes have codes of
// their own (100 and 101), kept apart from the operating system's error
// numbers, some of which are 100 and 101 as well.
class ScoreIoError : public std::runtime_error {
public:
    enum class Kind { System, ShortRead, ShortWrite };

    static ScoreIoError fromSystem(int errorNumber);
    static ScoreIoError shortRead();
    static ScoreIoError shortWrite();

    Kind kind() const { return kind_; }
    int code() const { return code_; }

private:
    ScoreIoError(Kind kind, int code, const std::string& message);
    Kind kind_;
    int code_;
};
