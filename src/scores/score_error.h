// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>
#include <string>

// A failure of the high-score file. Short reads and writes and a file of the
// wrong type have codes of their own (100, 101, 102), kept apart from the
// operating system's error numbers, some of which are 100 and 101 as well.
class ScoreIoError : public std::runtime_error {
public:
    enum class Kind { System, ShortRead, ShortWrite, NotRegularFile };

    static ScoreIoError fromSystem(int errorNumber);
    static ScoreIoError shortRead();
    static ScoreIoError shortWrite();
    // A FIFO, device or socket in the file's place: never read or replaced.
    static ScoreIoError notRegularFile();

    Kind kind() const { return kind_; }
    int code() const { return code_; }

private:
    ScoreIoError(Kind kind, int code, const std::string& message);
    Kind kind_;
    int code_;
};

// The message for an operating system error number: German for the errors a
// player can meet with the high-score file, the system's own text otherwise.
std::string systemErrorMessage(int errorNumber);
