// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/score_codec.h"

#include <algorithm>

// Copies file bytes into table records and back. Decoding copies first and judges afterwards, so a
// record cut short is checked together with the bytes the table already held.
DecodedScores decodeScores(std::span<const std::uint8_t> bytes, ScoreTable& table) {
    // Rounds up so that a partial last record counts: 25 bytes give (25 + 19) / 20 = 2 records,
    // the second with 5 bytes.
    const std::size_t reached = std::min(RecordCount, (bytes.size() + RecordSize - 1) / RecordSize);
    for (std::size_t n = 0; n < reached; ++n) {
        const std::span<const std::uint8_t> record = bytes.subspan(n * RecordSize).first(
            std::min(RecordSize, bytes.size() - n * RecordSize));
        std::copy(record.begin(), record.end(), table.record(n).bytes.begin());
    }
    const bool whole = bytes.size() >= ScoreFileSize;
    const bool allZero =
        whole && std::all_of(bytes.begin(), bytes.begin() + ScoreFileSize, [](std::uint8_t byte) { return byte == 0; });
    bool damaged = false;
    for (std::size_t n = 0; n < reached; ++n) {
        ScoreRecord& record = table.record(n);
        // In an all-zero file no record is spared, whatever its time reads as.
        if (!allZero && record.time() >= 0 && record.time() <= MaxClockSeconds) continue;
        record.bytes.fill(0);
        record.setDefault();
        damaged = true;
    }
    return {whole, damaged};
}

std::array<std::uint8_t, ScoreFileSize> encodeScores(const ScoreTable& table) {
    std::array<std::uint8_t, ScoreFileSize> bytes{};
    for (std::size_t n = 0; n < RecordCount; ++n)
        std::copy(table.record(n).bytes.begin(), table.record(n).bytes.end(), bytes.begin() + n * RecordSize);
    return bytes;
}
