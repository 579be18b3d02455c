// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds any bytes, as the high-score file's content, to the codec: nothing
// may crash, every entry the table then holds is one a game can have (a
// time of 0 to 9999 seconds), the table lists, and its 1280 bytes give the
// same table back, whole and sound.
#include "scores/score_codec.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ScoreTable first;
    const DecodedScores decoded = decodeScores({data, size}, first);
    if (decoded.whole != (size >= ScoreFileSize)) std::abort();
    for (std::size_t n = 0; n < RecordCount; ++n)
        if (first.record(n).time() < 0 || first.record(n).time() > 9999) std::abort();
    for (int sizeIndex = SmallestSizeIndex; sizeIndex <= LargestSizeIndex; ++sizeIndex)
        for (int mineStep = 0; mineStep < 16; ++mineStep)
            if (scoreLine(sizeIndex, mineStep, first(sizeIndex, mineStep)).empty()) std::abort();

    const auto bytes = encodeScores(first);
    ScoreTable second;
    const DecodedScores again = decodeScores(bytes, second);
    if (!again.whole || again.damaged || !(first == second)) std::abort();
    return 0;
}
