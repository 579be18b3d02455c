// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/score_table.h"

#include "engine/mine_counts.h"
#include "scores/windows1252.h"

#include <algorithm>
#include "engine/always_assert.h"

// The first four bytes hold the time low byte first, whatever the machine's byte order: 0F 27 00
// 00 reads as 0x270F, 9999. A top byte of 0x80 or more gives a negative time.
std::int32_t ScoreRecord::time() const {
    const std::uint32_t value = std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 |
                                std::uint32_t{bytes[2]} << 16 | std::uint32_t{bytes[3]} << 24;
    return static_cast<std::int32_t>(value);
}

void ScoreRecord::setTime(std::int32_t seconds) {
    const auto value = static_cast<std::uint32_t>(seconds);
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::string_view ScoreRecord::name() const {
    // The stored length may be any byte value, so it is capped to keep the view inside the name
    // field.
    const std::size_t length = std::min<std::size_t>(bytes[4], MaxNameLength);
    return {reinterpret_cast<const char*>(bytes.data() + 5), length};
}

// Bytes past a shorter new name keep their old content; only the length byte says where the name
// ends.
void ScoreRecord::setName(std::string_view windows1252) {
    ALWAYS_ASSERT(windows1252.size() <= MaxNameLength);
    bytes[4] = static_cast<std::uint8_t>(windows1252.size());
    std::copy(windows1252.begin(), windows1252.end(), bytes.begin() + 5);
}

void ScoreRecord::setDefault() {
    setTime(9999);
    setName("Unknown");
}

// Records run size by size, MineSteps to each: the second size at step 2 is record MineSteps + 2.
std::size_t ScoreTable::recordNumber(int sizeIndex, int mineStep) {
    ALWAYS_ASSERT(sizeIndex >= SmallestSizeIndex && sizeIndex <= LargestSizeIndex);
    ALWAYS_ASSERT(mineStep >= 0 && mineStep < MineSteps);
    return static_cast<std::size_t>((sizeIndex - SmallestSizeIndex) * MineSteps + mineStep);
}

namespace {
// A line break or other control character in a name would split its list
// line; names show and store "?" for each.
bool isControlCharacter(char32_t c) { return c < 0x20 || c == 0x7F; }
}  // namespace

std::string scoreLine(int sizeIndex, int mineStep, const ScoreRecord& record) {
    const int edge = sizeIndex + 1;
    // Works on a copy, so the record keeps its own bytes.
    std::string name(record.name());
    std::replace_if(name.begin(), name.end(), [](char byte) { return isControlCharacter(static_cast<std::uint8_t>(byte)); }, '?');
    return std::to_string(edge) + ", " + std::to_string(MineBase(edge) + mineStep) + ", " + windows1252ToUtf8(name) +
           ", " + std::to_string(record.time()) + "s";
}

// Each character taken adds exactly one byte, so the result always fits what setName asserts.
std::string nameFromText(std::u32string_view characters) {
    std::string name;
    for (char32_t c : characters.substr(0, MaxNameLength))
        name += static_cast<char>(isControlCharacter(c) ? '?' : encodeWindows1252(c));
    return name;
}
