// SPDX-License-Identifier: GPL-3.0-or-later
#include "score_error.h"
#include "score_store.h"
#include "temp_current_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {
using Bytes = std::vector<unsigned char>;

const Bytes DefaultRecord{0x0F, 0x27, 0, 0, 0x07, 'U', 'n', 'k', 'n', 'o', 'w', 'n', 0, 0, 0, 0, 0, 0, 0, 0};

// A file whose every byte tells its offset, so misplaced bytes show.
Bytes countingBytes(std::size_t size) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>(i * 7 + 3);
    return bytes;
}

Bytes recordOf(const ScoreTable& table, std::size_t n) { return {table.record(n).bytes.begin(), table.record(n).bytes.end()}; }

ScoreIoError::Kind kindOf(int code) {
    return code == 100 ? ScoreIoError::Kind::ShortRead : code == 101 ? ScoreIoError::Kind::ShortWrite : ScoreIoError::Kind::System;
}

template <typename Operation>
void expectFailure(Operation operation, int code) {
    try {
        operation();
        ADD_FAILURE() << "no error, expected code " << code;
    } catch (const ScoreIoError& error) {
        EXPECT_EQ(error.code(), code) << error.what();
        EXPECT_EQ(error.kind(), kindOf(code));
    }
}

// Lets writes beyond `bytes` fail (EFBIG, or a short write) instead of
// killing the process, for as long as it lives.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit saved_{};
    void (*previousHandler_)(int);
};
}  // namespace

using ScoreFile = TempCurrentDirTest;

TEST_F(ScoreFile, AMissingFileIsWrittenWithDefaultEntries) {
    ScoreTable table;
    LoadScores(table);
    Bytes expected;
    for (int n = 0; n < 64; ++n) expected.insert(expected.end(), DefaultRecord.begin(), DefaultRecord.end());
    EXPECT_EQ(fileBytes(ScoreFileName), expected);
    for (std::size_t n = 0; n < RecordCount; ++n) EXPECT_EQ(recordOf(table, n), DefaultRecord);
    EXPECT_EQ(folderEntries(), std::vector<std::string>{ScoreFileName}) << "no temporary file left behind";
}

TEST_F(ScoreFile, RecordsLieInTheOrderOfSizeThenMineCount) {
    ScoreTable table;
    ResetScores(table);
    table(5, 3).setTime(0x01020304);  // edge 6 with 20 mines
    table(5, 3).setName("Jo");
    SaveScores(table);
    const Bytes file = fileBytes(ScoreFileName);
    ASSERT_EQ(file.size(), 1280u);
    // A 2-character name over "Unknown" leaves the rest of the old name behind.
    const Bytes record35{0x04, 0x03, 0x02, 0x01, 0x02, 'J', 'o', 'k', 'n', 'o', 'w', 'n', 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(Bytes(file.begin() + 700, file.begin() + 720), record35);
    EXPECT_EQ(Bytes(file.begin() + 680, file.begin() + 700), DefaultRecord);

    const struct {
        int sizeIndex, mineStep;
        const char* line;
    } lines[] = {{3, 0, "4, 5, Unknown, 9999s"}, {3, 15, "4, 20, Unknown, 9999s"}, {4, 0, "5, 10, Unknown, 9999s"},
                 {5, 3, "6, 20, Jo, 16909060s"}, {6, 15, "7, 42, Unknown, 9999s"}};
    for (const auto& l : lines) EXPECT_EQ(scoreLine(l.sizeIndex, l.mineStep, table(l.sizeIndex, l.mineStep)), l.line);
}

TEST_F(ScoreFile, AShortFileLoadsUpToItsEndAndFailsWithCode100) {
    writeFile(ScoreFileName, countingBytes(1279));
    ScoreTable table;
    for (std::size_t n = 0; n < RecordCount; ++n) table.record(n).bytes.fill(0xAA);
    expectFailure([&] { LoadScores(table); }, 100);
    const Bytes file = countingBytes(1279);
    for (std::size_t n = 0; n < 63; ++n) EXPECT_EQ(recordOf(table, n), Bytes(file.begin() + 20 * n, file.begin() + 20 * n + 20));
    Bytes last(file.begin() + 1260, file.end());
    last.push_back(0xAA);  // the byte the file did not have keeps its old value
    EXPECT_EQ(recordOf(table, 63), last);
    EXPECT_EQ(fileBytes(ScoreFileName), file) << "a failed load changes nothing on disk";
}

TEST_F(ScoreFile, ALongerFileLoadsItsFirst1280BytesAndIsCutOnTheNextSave) {
    const Bytes file = countingBytes(2000);
    writeFile(ScoreFileName, file);
    ScoreTable table;
    LoadScores(table);
    for (std::size_t n = 0; n < RecordCount; ++n) EXPECT_EQ(recordOf(table, n), Bytes(file.begin() + 20 * n, file.begin() + 20 * n + 20));
    SaveScores(table);
    EXPECT_EQ(fileBytes(ScoreFileName), Bytes(file.begin(), file.begin() + 1280)) << "every byte kept as it stands";
}

TEST_F(ScoreFile, ALengthByteAbove13ReadsAs13AndIsKept) {
    Bytes file = countingBytes(1280);
    file[4] = 200;
    writeFile(ScoreFileName, file);
    ScoreTable table;
    LoadScores(table);
    EXPECT_EQ(table.record(0).name().size(), 13u);
    SaveScores(table);
    EXPECT_EQ(fileBytes(ScoreFileName), file);
}

TEST_F(ScoreFile, AFileDeletedWhileRunningIsWrittenAnewWithoutComplaint) {
    ScoreTable table;
    LoadScores(table);
    table(4, 5).setTime(12);
    SaveScores(table);
    ASSERT_EQ(::unlink(ScoreFileName), 0);
    LoadScores(table);
    EXPECT_EQ(table(4, 5).time(), 9999);
    EXPECT_EQ(fileBytes(ScoreFileName).size(), 1280u);
}

TEST_F(ScoreFile, AFolderInTheFilesPlaceFailsWithTheSystemsError) {
    ASSERT_EQ(::mkdir(ScoreFileName, 0755), 0);
    writeFile(std::string(ScoreFileName) + "/keep", {1, 2, 3});
    ScoreTable table;
    expectFailure([&] { LoadScores(table); }, EISDIR);
    EXPECT_EQ(table(3, 0).time(), 9999) << "the load reset the table before the save failed";
    expectFailure([&] { SaveScores(table); }, EISDIR);
    EXPECT_EQ(fileBytes(std::string(ScoreFileName) + "/keep"), (Bytes{1, 2, 3}));
}

TEST_F(ScoreFile, AFailedSaveLeavesTheOldFileAsItWas) {
    const Bytes old = countingBytes(1280);
    const struct {
        rlim_t limit;
        int code;
    } cases[] = {{700, EFBIG}, {710, 101}, {0, EFBIG}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "file size limit " << c.limit);
        writeFile(ScoreFileName, old);
        ScoreTable table;
        for (std::size_t n = 0; n < RecordCount; ++n) table.record(n).setDefault();
        {
            const FileSizeLimit limit(c.limit);
            expectFailure([&] { SaveScores(table); }, c.code);
        }
        EXPECT_EQ(fileBytes(ScoreFileName), old);
        EXPECT_EQ(folderEntries(), std::vector<std::string>{ScoreFileName}) << "the temporary file was removed";
    }
}

TEST_F(ScoreFile, AnExistingFileThatCannotBeOpenedForWritingIsNeverReplaced) {
    // Root may write any file whatever its mode; the immutable flag stops even root.
    const Bytes old = countingBytes(1280);
    writeFile(ScoreFileName, old);
    const int fd = ::open(ScoreFileName, O_RDONLY);
    int flags = 0;
    ASSERT_GE(fd, 0);
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0 || (flags |= FS_IMMUTABLE_FL, ::ioctl(fd, FS_IOC_SETFLAGS, &flags)) != 0) {
        ::close(fd);
        GTEST_SKIP() << "cannot make a file immutable here (needs root on ext4 or the like)";
    }
    ScoreTable table;
    expectFailure([&] { SaveScores(table); }, EPERM);
    expectFailure([&] { LoadScores(table); }, EPERM);  // counts as missing; creating it anew fails
    EXPECT_EQ(table(6, 15).time(), 9999);
    flags &= ~FS_IMMUTABLE_FL;
    ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    ::close(fd);
    EXPECT_EQ(fileBytes(ScoreFileName), old);
    EXPECT_EQ(folderEntries(), std::vector<std::string>{ScoreFileName});
}
