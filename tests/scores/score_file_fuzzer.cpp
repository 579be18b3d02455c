// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds any bytes as the high-score file through a load, the listing, a save
// and a second load: nothing may crash, only a short file may fail (code
// 100), the saved file is whole, and the second load gives the first table.
#include "scores/score_error.h"
#include "scores/score_store.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {
// The file lives in a scratch folder of our own.
std::string scratchFile() {
    const char* base = std::getenv("TMPDIR");
    std::string folder = std::string(base ? base : "/tmp") + "/quaderfeld-fuzz-XXXXXX";
    if (!::mkdtemp(folder.data())) std::abort();
    return folder + "/" + ScoreFileName;
}

long fileSize(const char* path) {
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return -1;
    std::fseek(file, 0, SEEK_END);
    const long size = std::ftell(file);
    std::fclose(file);
    return size;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ScoreStore store(scratchFile());
    const char* path = store.path().c_str();

    std::FILE* file = std::fopen(path, "wb");
    if (!file || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) std::abort();

    ScoreTable first;
    try {
        store.LoadScores(first);
    } catch (const ScoreIoError& error) {
        if (error.code() != 100 || size >= ScoreFileSize) std::abort();
    }
    std::size_t listed = 0;
    for (int sizeIndex = SmallestSizeIndex; sizeIndex <= LargestSizeIndex; ++sizeIndex)
        for (int mineStep = 0; mineStep < 16; ++mineStep) listed += scoreLine(sizeIndex, mineStep, first(sizeIndex, mineStep)).size();
    if (listed == 0) std::abort();

    store.SaveScores(first);
    if (fileSize(path) != static_cast<long>(ScoreFileSize)) std::abort();
    ScoreTable second;
    store.LoadScores(second);
    if (!(first == second)) std::abort();
    return 0;
}
