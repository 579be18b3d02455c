// SPDX-License-Identifier: GPL-3.0-or-later
#include "score_error.h"
#include "score_store.h"
#include "fault_injection.h"
#include "score_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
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
    switch (code) {
    case 100: return ScoreIoError::Kind::ShortRead;
    case 101: return ScoreIoError::Kind::ShortWrite;
    case 102: return ScoreIoError::Kind::NotRegularFile;
    default: return ScoreIoError::Kind::System;
    }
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

// A file size limit for as long as it lives. Writing past it raises
// SIGXFSZ, which ends the process unless the file code ignores it.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved_); }

private:
    rlimit saved_{};
};
}  // namespace

using ScoreFile = FaultInjectionTest;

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
    table(3, 0).setTime(77);
    expectFailure([&] { LoadScores(table); }, EISDIR);
    EXPECT_EQ(table(3, 0).time(), 77) << "a folder is no missing file: nothing is reset";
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

TEST_F(ScoreFile, AnExistingFileThatCannotBeOpenedForWritingIsReadButNeverReplaced) {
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
    LoadScores(table);
    EXPECT_EQ(recordOf(table, 63), Bytes(old.begin() + 1260, old.end())) << "the scores show";
    flags &= ~FS_IMMUTABLE_FL;
    ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    ::close(fd);
    EXPECT_EQ(fileBytes(ScoreFileName), old);
    EXPECT_EQ(folderEntries(), std::vector<std::string>{ScoreFileName});
}

TEST_F(ScoreFile, OnlyAMissingFileIsWrittenAnewAndAnInterruptedOpenIsTriedAgain) {
    const Bytes old = countingBytes(1280);
    const struct {
        int error;
        int raised;  // 0: the load succeeds
    } cases[] = {{EMFILE, EMFILE}, {ENFILE, ENFILE}, {EIO, EIO}, {EINTR, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "the first open fails with " << c.error);
        writeFile(ScoreFileName, old);
        bool failed = false;
        calls().open = [&, real = realSystemCalls().open](const char* path, int flags, mode_t mode) {
            if (isScoreFile(path) && !failed) return failed = true, fail(c.error);
            return real(path, flags, mode);
        };
        ScoreTable table;
        if (c.raised) {
            expectFailure([&] { LoadScores(table); }, c.raised);
            EXPECT_EQ(table, ScoreTable()) << "nothing reset";
        } else {
            LoadScores(table);
            EXPECT_EQ(recordOf(table, 1), Bytes(old.begin() + 20, old.begin() + 40));
        }
        EXPECT_EQ(fileBytes(ScoreFileName), old);
    }
}

TEST_F(ScoreFile, AFailedReadOrCloseKeepsWhatWasRead) {
    const Bytes file = countingBytes(1280);
    writeFile(ScoreFileName, file);
    struct {
        const char* call;
        std::size_t recordsRead;
    } const cases[] = {{"read", 25}, {"close", 64}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        int scoreFd = -1;
        calls().open = [&, real = realSystemCalls().open](const char* path, int flags, mode_t mode) {
            const int fd = real(path, flags, mode);
            if (isScoreFile(path)) scoreFd = fd;
            return fd;
        };
        std::size_t delivered = 0;
        calls().read = [&](int fd, void* buffer, size_t size) -> ssize_t {
            if (std::string(c.call) == "read" && delivered > 0) return fail(EIO);
            const ssize_t n = ::read(fd, buffer, std::min<size_t>(size, 500));  // 25 records, then the failure
            delivered += static_cast<std::size_t>(n);
            return n;
        };
        calls().close = [&](int fd) {
            ::close(fd);
            return std::string(c.call) == "close" && fd == scoreFd ? fail(EIO) : 0;
        };
        ScoreTable table;
        for (std::size_t n = 0; n < RecordCount; ++n) table.record(n).bytes.fill(0xAA);
        expectFailure([&] { LoadScores(table); }, EIO);
        for (std::size_t n = 0; n < RecordCount; ++n)
            EXPECT_EQ(recordOf(table, n), n < c.recordsRead ? Bytes(file.begin() + 20 * n, file.begin() + 20 * n + 20) : Bytes(20, 0xAA))
                << "record " << n;
        EXPECT_EQ(fileBytes(ScoreFileName), file);
        systemCalls() = realSystemCalls();
    }
}

TEST_F(ScoreFile, AFifoOrDeviceInTheFilesPlaceIsNeitherReadNorReplaced) {
    ASSERT_EQ(::mkfifo(ScoreFileName, 0644), 0);
    ScoreTable table;
    expectFailure([&] { probeFile(ScoreFileName); }, 102);
    expectFailure([&] { LoadScores(table); }, 102);  // would block for ever on a plain read
    expectFailure([&] { SaveScores(table); }, 102);
    struct stat status {};
    ASSERT_EQ(::lstat(ScoreFileName, &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    EXPECT_EQ(folderEntries(), std::vector<std::string>{ScoreFileName});
}

TEST_F(ScoreFile, WhileTheNewFileIsWrittenItHasNoNameACrashCouldLeaveBehind) {
    writeFile(ScoreFileName, countingBytes(1280));
    const struct {
        bool unnamedFiles;
        std::size_t entriesWhileWriting;
    } cases[] = {{true, 1}, {false, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unnamedFiles ? "unnamed file" : "a file system without unnamed files");
        calls().open = [&, real = realSystemCalls().open](const char* path, int flags, mode_t mode) {
            if ((flags & O_TMPFILE) == O_TMPFILE && !c.unnamedFiles) return fail(EOPNOTSUPP);
            return real(path, flags, mode);
        };
        std::vector<std::size_t> entriesSeen;
        calls().pwrite = [&](int fd, const void* buffer, size_t size, off_t offset) {
            entriesSeen.push_back(folderEntries().size());
            return ::pwrite(fd, buffer, size, offset);
        };
        ScoreTable table;
        ResetScores(table);
        EXPECT_EQ(entriesSeen, std::vector<std::size_t>(RecordCount, c.entriesWhileWriting));
        EXPECT_EQ(folderEntries(), std::vector<std::string>{ScoreFileName});
        const Bytes file = fileBytes(ScoreFileName);
        EXPECT_EQ(Bytes(file.begin(), file.begin() + 20), DefaultRecord);
    }
}

TEST_F(ScoreFile, ASymbolicLinkIsFollowedAndItsTargetReplaced) {
    ASSERT_EQ(::mkdir("elsewhere", 0755), 0);
    writeFile("elsewhere/scores", countingBytes(1280));
    ASSERT_EQ(::symlink("elsewhere/scores", "middle"), 0);
    ASSERT_EQ(::symlink("middle", ScoreFileName), 0);
    ScoreTable table;
    LoadScores(table);
    table(3, 0).setTime(5);
    SaveScores(table);

    struct stat status {};
    ASSERT_EQ(::lstat(ScoreFileName, &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode)) << "the link stays a link";
    Bytes expected = countingBytes(1280);
    expected[0] = 5, expected[1] = expected[2] = expected[3] = 0;
    EXPECT_EQ(fileBytes("elsewhere/scores"), expected);
    EXPECT_EQ(folderEntries(), (std::vector<std::string>{"elsewhere", "middle", ScoreFileName}));

    // A loop of links names no file: an error, and nothing written.
    ASSERT_EQ(::unlink("middle"), 0);
    ASSERT_EQ(::symlink(ScoreFileName, "middle"), 0);
    ASSERT_EQ(::unlink(ScoreFileName), 0);
    ASSERT_EQ(::symlink("middle", ScoreFileName), 0);
    expectFailure([&] { SaveScores(table); }, ELOOP);
    EXPECT_EQ(folderEntries(), (std::vector<std::string>{"elsewhere", "middle", ScoreFileName}));
}

TEST_F(ScoreFile, WhereARenameCannotWorkTheFileIsWrittenInPlace) {
    const struct {
        const char* situation;
        bool hardLink, folderRefusesNewFiles;
    } cases[] = {{"a second hard link", true, false}, {"a folder that takes no new file", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.situation);
        writeFile(ScoreFileName, countingBytes(1500));
        if (c.hardLink) {
            ASSERT_EQ(::link(ScoreFileName, "other-name"), 0);
        }
        if (c.folderRefusesNewFiles)  // root writes any folder: the refusal is injected
            calls().open = [real = realSystemCalls().open](const char* path, int flags, mode_t mode) {
                if (flags & O_CREAT || (flags & O_TMPFILE) == O_TMPFILE) return fail(EACCES);
                return real(path, flags, mode);
            };
        struct stat before {};
        ASSERT_EQ(::stat(ScoreFileName, &before), 0);
        ScoreTable table;
        ResetScores(table);

        Bytes expected;
        for (int n = 0; n < 64; ++n) expected.insert(expected.end(), DefaultRecord.begin(), DefaultRecord.end());
        EXPECT_EQ(fileBytes(ScoreFileName), expected) << "1280 bytes, the longer tail cut";
        if (c.hardLink) {
            EXPECT_EQ(fileBytes("other-name"), expected) << "both names see the new scores";
        }
        struct stat after {};
        ASSERT_EQ(::stat(ScoreFileName, &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino) << "the same file";
        EXPECT_EQ(folderEntries().size(), c.hardLink ? 2u : 1u) << "no temporary file";
        std::filesystem::remove("other-name");
        systemCalls() = realSystemCalls();
    }
}

TEST_F(ScoreFile, AFileThatCanOnlyBeReadIsReadAndKeptAsItIs) {
    const Bytes old = countingBytes(1280);
    writeFile(ScoreFileName, old);
    // Root may write any file: the refusal is injected.
    calls().open = [real = realSystemCalls().open](const char* path, int flags, mode_t mode) {
        if (isScoreFile(path) && (flags & O_ACCMODE) != O_RDONLY) return fail(EROFS);
        return real(path, flags, mode);
    };
    const ScoreFileAccess access = probeFile(ScoreFileName);
    EXPECT_EQ(access.state, ScoreFileAccess::State::ReadOnly);
    EXPECT_EQ(access.writeError, EROFS);
    ScoreTable table;
    LoadScores(table);
    EXPECT_EQ(recordOf(table, 63), Bytes(old.begin() + 1260, old.end()));
    expectFailure([&] { StoreEntry(table, 3, 0, 1, "Ann"); }, EROFS);
    EXPECT_EQ(fileBytes(ScoreFileName), old);
}

TEST_F(ScoreFile, AChangeReadsTheFileAsItIsNowAndHoldsTheLockThroughItsSave) {
    ScoreTable copyA, copyB;
    LoadScores(copyA);  // A loaded long before it stores
    ASSERT_TRUE(StoreEntry(copyB, 4, 0, 40, "Bob"));
    ASSERT_TRUE(StoreEntry(copyA, 3, 0, 50, "Ann"));
    ScoreTable stored;
    LoadScores(stored);
    EXPECT_EQ(stored(4, 0).time(), 40);
    EXPECT_EQ(std::string(stored(4, 0).name()), "Bob") << "A's store kept B's entry";
    EXPECT_EQ(std::string(stored(3, 0).name()), "Ann");
    EXPECT_FALSE(StoreEntry(copyA, 4, 0, 45, "Ann")) << "B's better time stays";
    EXPECT_EQ(std::string(stored(4, 0).name()), "Bob");

    // Another copy trying to lock while A writes has to wait.
    std::vector<int> otherCopysLock;
    calls().pwrite = [&](int fd, const void* buffer, size_t size, off_t offset) {
        const int folder = ::open(".", O_RDONLY | O_DIRECTORY);
        otherCopysLock.push_back(::flock(folder, LOCK_EX | LOCK_NB) == 0 ? 0 : errno);
        ::close(folder);
        return ::pwrite(fd, buffer, size, offset);
    };
    ClearScores(copyA);
    EXPECT_EQ(otherCopysLock, std::vector<int>(RecordCount, EWOULDBLOCK));
    const int folder = ::open(".", O_RDONLY | O_DIRECTORY);
    EXPECT_EQ(::flock(folder, LOCK_EX | LOCK_NB), 0) << "released afterwards";
    ::close(folder);
}

TEST_F(ScoreFile, ClearingCompletesAFileCutShort) {
    writeFile(ScoreFileName, countingBytes(700));
    ScoreTable table;
    expectFailure([&] { LoadScores(table); }, 100);
    ClearScores(table);
    const Bytes file = fileBytes(ScoreFileName);
    ASSERT_EQ(file.size(), 1280u);
    for (std::size_t n = 0; n < RecordCount; ++n)
        EXPECT_EQ(Bytes(file.begin() + 20 * n, file.begin() + 20 * n + 12), Bytes(DefaultRecord.begin(), DefaultRecord.begin() + 12));
}

TEST(ScoreError, TheErrorsAPlayerCanMeetAreSaidInGerman) {
    const struct {
        int code;
        const char* message;
    } cases[] = {{EACCES, "Keine Berechtigung"}, {ENOSPC, "Kein Platz mehr auf dem Gerät"},
                 {EROFS, "Das Dateisystem ist nur lesbar"}, {EISDIR, "Ist ein Verzeichnis"},
                 {EWOULDBLOCK, "Die Datei ist gesperrt: eine andere Kopie des Spiels schreibt sie gerade"}};
    for (const auto& c : cases) EXPECT_EQ(ScoreIoError::fromSystem(c.code).what(), std::string(c.message));
    EXPECT_EQ(ScoreIoError::fromSystem(EPIPE).what(), std::generic_category().message(EPIPE)) << "the rest in the system's words";
    EXPECT_EQ(ScoreIoError::notRegularFile().code(), 102);
}
