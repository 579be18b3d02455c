// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The best times in memory: one record as the file lays it out, the table of
// all 64 games, and the list line each shows as.

#include "engine/game_state.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

inline constexpr std::size_t RecordSize = 20;
inline constexpr std::size_t MaxNameLength = 13;
// The size index is the edge length less one, the game's FieldMax.
inline constexpr int SmallestSizeIndex = SmallestFieldMax;
inline constexpr int LargestSizeIndex = LargestFieldMax;
inline constexpr std::size_t RecordCount = 64;
inline constexpr std::size_t ScoreFileSize = RecordCount * RecordSize;  // 1280

// One best time, as the same 20-byte image in memory and in the file:
//   offset 0, 4 bytes: Time in seconds, signed, little-endian
//   offset 4, 1 byte:  length of the name, 0..13
//   offset 5, 13 bytes: the name in Windows-1252; only `length` belong to it
//   offset 18, 2 bytes: reserved
// Bytes behind the name and the reserved ones are never cleared: every byte
// is written back exactly as it was read or last set.
struct ScoreRecord {
    std::array<std::uint8_t, RecordSize> bytes{};

    std::int32_t time() const;
    void setTime(std::int32_t seconds);
    // The name's bytes: `length` of them, but never more than the field holds.
    std::string_view name() const;
    // Sets the length byte and the first name.size() bytes (at most 13).
    void setName(std::string_view windows1252);
    void setDefault();  // 9999 seconds, "Unknown"

    friend bool operator==(const ScoreRecord&, const ScoreRecord&) = default;
};

// The best times of all 64 games: size index 3..6 (edge 4..7) by mine step
// 0..15 (the mine count above the edge's MineBase). Record n of the file is
// (size index - SmallestSizeIndex) * 16 + mine step.
class ScoreTable {
public:
    // Every entry the default one, so that a win can be judged against a
    // table no file could fill.
    ScoreTable() { setAllDefault(); }
    void setAllDefault() {
        for (ScoreRecord& record : records_) record.setDefault();
    }

    ScoreRecord& operator()(int sizeIndex, int mineStep) { return records_[recordNumber(sizeIndex, mineStep)]; }
    const ScoreRecord& operator()(int sizeIndex, int mineStep) const {
        return records_[recordNumber(sizeIndex, mineStep)];
    }
    ScoreRecord& record(std::size_t n) { return records_[n]; }
    const ScoreRecord& record(std::size_t n) const { return records_[n]; }

    friend bool operator==(const ScoreTable&, const ScoreTable&) = default;

    // The record, and the line of the list, that holds a game.
    static std::size_t recordNumber(int sizeIndex, int mineStep);

private:
    std::array<ScoreRecord, RecordCount> records_{};
};

// The list line of one entry, in UTF-8: "edge, mines, name, timesec".
std::string scoreLine(int sizeIndex, int mineStep, const ScoreRecord& record);

// The name box's text as a stored name: its first 13 characters, each in
// Windows-1252, or "?" where the code page has none.
std::string nameFromText(std::u32string_view characters);
