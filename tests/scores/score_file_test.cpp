// SPDX-License-Identifier: GPL-3.0-or-later
#include "fault_injection.h"
#include "held_lock.h"
#include "scores/score_error.h"
#include "scores/score_file.h"
#include "scores/score_file_lock.h"
#include "scores/score_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
using Bytes = std::vector<unsigned char>;

const Bytes DefaultRecord{0x0F, 0x27, 0, 0, 0x07, 'U', 'n', 'k', 'n', 'o', 'w', 'n', 0, 0, 0, 0, 0, 0, 0, 0};

// A file whose bytes tell their offsets, so misplaced bytes show; its times
// stay within the 0 to 9999 seconds a game writes.
Bytes countingBytes(std::size_t size) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<unsigned char>(i * 7 + 3);
        if (i % RecordSize == 1) bytes[i] %= 0x27;
        if (i % RecordSize == 2 || i % RecordSize == 3) bytes[i] = 0;
    }
    return bytes;
}

std::int32_t timeAt(const Bytes& bytes, std::size_t at) {
    return static_cast<std::int32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | std::uint32_t{bytes[at + 3]} << 24);
}

std::set<std::size_t> allRecords() {
    std::set<std::size_t> all;
    for (std::size_t n = 0; n < RecordCount; ++n) all.insert(n);
    return all;
}

Bytes recordOf(const ScoreTable& table, std::size_t n) { return {table.record(n).bytes.begin(), table.record(n).bytes.end()}; }

ScoreIoError::Kind kindOf(int code) {
    switch (code) {
    case 100: return ScoreIoError::Kind::ShortRead;
    case 101: return ScoreIoError::Kind::ShortWrite;
    case 102: return ScoreIoError::Kind::NotRegularFile;
    case 103: return ScoreIoError::Kind::LockHeld;
    case 104: return ScoreIoError::Kind::Damaged;
    case 105: return ScoreIoError::Kind::Unlocked;
    case 106: return ScoreIoError::Kind::LockBlocked;
    case 107: return ScoreIoError::Kind::ForeignLink;
    case 108: return ScoreIoError::Kind::FolderKeepsFiles;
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
// SIGXFSZ, which the game's main ignores, as this does.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        std::signal(SIGXFSZ, SIG_IGN);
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
    store.LoadScores(table);
    Bytes expected;
    for (int n = 0; n < 64; ++n) expected.insert(expected.end(), DefaultRecord.begin(), DefaultRecord.end());
    EXPECT_EQ(fileBytes(scorePath), expected);
    for (std::size_t n = 0; n < RecordCount; ++n) EXPECT_EQ(recordOf(table, n), DefaultRecord);
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"qufehisc.dat"}) << "no temporary file left behind";
}

TEST_F(ScoreFile, RecordsLieInTheOrderOfSizeThenMineCount) {
    ScoreTable table;
    store.ResetScores(table);
    table(5, 3).setTime(0x01020304);  // edge 6 with 20 mines
    table(5, 3).setName("Jo");
    store.SaveScores(table);
    const Bytes file = fileBytes(scorePath);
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

TEST_F(ScoreFile, AShortFileLoadsUpToItsEndAndIsSaidToBeCutShort) {
    writeFile(scorePath, countingBytes(1279));
    ScoreTable table;
    for (std::size_t n = 0; n < RecordCount; ++n) table.record(n).bytes.fill(0xAA);
    EXPECT_EQ(store.LoadScores(table), ScoreFileFlaw::CutShort);
    const Bytes file = countingBytes(1279);
    for (std::size_t n = 0; n < 63; ++n) EXPECT_EQ(recordOf(table, n), Bytes(file.begin() + 20 * n, file.begin() + 20 * n + 20));
    Bytes last(file.begin() + 1260, file.end());
    last.push_back(0xAA);  // the byte the file did not have keeps its old value
    EXPECT_EQ(recordOf(table, 63), last);
    EXPECT_EQ(fileBytes(scorePath), file) << "a failed load changes nothing on disk";
}

TEST_F(ScoreFile, ALongerFileLoadsItsFirst1280BytesAndIsCutOnTheNextSave) {
    const Bytes file = countingBytes(2000);
    writeFile(scorePath, file);
    ScoreTable table;
    store.LoadScores(table);
    for (std::size_t n = 0; n < RecordCount; ++n) EXPECT_EQ(recordOf(table, n), Bytes(file.begin() + 20 * n, file.begin() + 20 * n + 20));
    store.SaveScores(table);
    EXPECT_EQ(fileBytes(scorePath), Bytes(file.begin(), file.begin() + 1280)) << "every byte kept as it stands";
}

TEST_F(ScoreFile, ALengthByteAbove13ReadsAs13AndIsKept) {
    Bytes file = countingBytes(1280);
    file[4] = 200;
    writeFile(scorePath, file);
    ScoreTable table;
    store.LoadScores(table);
    EXPECT_EQ(table.record(0).name().size(), 13u);
    store.SaveScores(table);
    EXPECT_EQ(fileBytes(scorePath), file);
}

TEST_F(ScoreFile, AFileDeletedWhileRunningIsWrittenAnewWithoutComplaint) {
    ScoreTable table;
    store.LoadScores(table);
    table(4, 5).setTime(12);
    store.SaveScores(table);
    ASSERT_EQ(::unlink(scorePath.c_str()), 0);
    store.LoadScores(table);
    EXPECT_EQ(table(4, 5).time(), 9999);
    EXPECT_EQ(fileBytes(scorePath).size(), 1280u);
}

TEST_F(ScoreFile, AFolderInTheFilesPlaceFailsWithTheSystemsError) {
    ASSERT_EQ(::mkdir(scorePath.c_str(), 0755), 0);
    writeFile(std::string(scorePath) + "/keep", {1, 2, 3});
    ScoreTable table;
    table(3, 0).setTime(77);
    expectFailure([&] { store.LoadScores(table); }, EISDIR);
    EXPECT_EQ(table(3, 0).time(), 77) << "a folder is no missing file: nothing is reset";
    expectFailure([&] { store.SaveScores(table); }, EISDIR);
    EXPECT_EQ(fileBytes(std::string(scorePath) + "/keep"), (Bytes{1, 2, 3}));
}

TEST_F(ScoreFile, AFailedSaveLeavesTheOldFileAsItWas) {
    const Bytes old = countingBytes(1280);
    const struct {
        rlim_t limit;
        int code;
    } cases[] = {{700, EFBIG}, {710, 101}, {0, EFBIG}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "file size limit " << c.limit);
        writeFile(scorePath, old);
        ScoreTable table;
        for (std::size_t n = 0; n < RecordCount; ++n) table.record(n).setDefault();
        {
            const FileSizeLimit limit(c.limit);
            expectFailure([&] { store.SaveScores(table); }, c.code);
        }
        EXPECT_EQ(fileBytes(scorePath), old);
        EXPECT_EQ(folderEntries(), std::vector<std::string>{"qufehisc.dat"}) << "the temporary file was removed";
    }
}

TEST_F(ScoreFile, AnExistingFileThatCannotBeOpenedForWritingIsReadButNeverReplaced) {
    // Root may write any file whatever its mode; the immutable flag stops even root.
    const Bytes old = countingBytes(1280);
    writeFile(scorePath, old);
    const int fd = ::open(scorePath.c_str(), O_RDONLY);
    int flags = 0;
    ASSERT_GE(fd, 0);
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0 || (flags |= FS_IMMUTABLE_FL, ::ioctl(fd, FS_IOC_SETFLAGS, &flags)) != 0) {
        ::close(fd);
        GTEST_SKIP() << "cannot make a file immutable here (needs root on ext4 or the like)";
    }
    ScoreTable table;
    expectFailure([&] { store.SaveScores(table); }, EPERM);
    store.LoadScores(table);
    EXPECT_EQ(recordOf(table, 63), Bytes(old.begin() + 1260, old.end())) << "the scores show";
    flags &= ~FS_IMMUTABLE_FL;
    ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    ::close(fd);
    EXPECT_EQ(fileBytes(scorePath), old);
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"qufehisc.dat"});
}

TEST_F(ScoreFile, OnlyAMissingFileIsWrittenAnewAndAnInterruptedOpenIsTriedAgain) {
    const Bytes old = countingBytes(1280);
    const struct {
        int error;
        int raised;  // 0: the load succeeds
    } cases[] = {{EMFILE, EMFILE}, {ENFILE, ENFILE}, {EIO, EIO}, {EINTR, 0}};
    for (const auto& c : cases) {
        const ScopedFaults eachCase(files);  // what a case injects ends with it
        SCOPED_TRACE(testing::Message() << "the first open fails with " << c.error);
        writeFile(scorePath, old);
        bool failed = false;
        files.open = [&](const char* path, int flags, unsigned mode) {
            if (isScoreFile(path) && !failed) return failed = true, fail(c.error);
            return ::open(path, flags, mode);
        };
        ScoreTable table;
        if (c.raised) {
            expectFailure([&] { store.LoadScores(table); }, c.raised);
            EXPECT_EQ(table, ScoreTable()) << "nothing reset";
        } else {
            store.LoadScores(table);
            EXPECT_EQ(recordOf(table, 1), Bytes(old.begin() + 20, old.begin() + 40));
        }
        EXPECT_EQ(fileBytes(scorePath), old);
    }
}

TEST_F(ScoreFile, AFailedReadOrCloseKeepsWhatWasRead) {
    const Bytes file = countingBytes(1280);
    writeFile(scorePath, file);
    struct {
        const char* call;
        std::size_t recordsRead;
    } const cases[] = {{"read", 25}, {"close", 64}};
    for (const auto& c : cases) {
        const ScopedFaults eachCase(files);  // what a case injects ends with it
        SCOPED_TRACE(c.call);
        int scoreFd = -1;
        files.open = [&](const char* path, int flags, unsigned mode) {
            const int fd = ::open(path, flags, mode);
            if (isScoreFile(path)) scoreFd = fd;
            return fd;
        };
        std::size_t delivered = 0;
        files.read = [&](int fd, void* buffer, size_t size) -> ssize_t {
            if (std::string(c.call) == "read" && delivered > 0) return fail(EIO);
            const ssize_t n = ::read(fd, buffer, std::min<size_t>(size, 500));  // 25 records, then the failure
            delivered += static_cast<std::size_t>(n);
            return n;
        };
        files.close = [&](int fd) {
            ::close(fd);
            return std::string(c.call) == "close" && fd == scoreFd ? fail(EIO) : 0;
        };
        ScoreTable table;
        for (std::size_t n = 0; n < RecordCount; ++n) table.record(n).bytes.fill(0xAA);
        expectFailure([&] { store.LoadScores(table); }, EIO);
        for (std::size_t n = 0; n < RecordCount; ++n)
            EXPECT_EQ(recordOf(table, n), n < c.recordsRead ? Bytes(file.begin() + 20 * n, file.begin() + 20 * n + 20) : Bytes(20, 0xAA))
                << "record " << n;
        EXPECT_EQ(fileBytes(scorePath), file);
    }
}

TEST_F(ScoreFile, AFifoOrDeviceInTheFilesPlaceIsNeitherReadNorReplaced) {
    ASSERT_EQ(::mkfifo(scorePath.c_str(), 0644), 0);
    ScoreTable table;
    expectFailure([&] { store.probe(); }, 102);
    expectFailure([&] { store.LoadScores(table); }, 102);  // would block for ever on a plain read
    expectFailure([&] { store.SaveScores(table); }, 102);
    struct stat status {};
    ASSERT_EQ(::lstat(scorePath.c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"qufehisc.dat"});
}

TEST_F(ScoreFile, WhileTheNewFileIsWrittenItHasNoNameACrashCouldLeaveBehind) {
    writeFile(scorePath, countingBytes(1280));
    const struct {
        bool unnamedFiles;
        std::size_t entriesWhileWriting;
    } cases[] = {{true, 2}, {false, 3}};  // the file and the lock's, and the named new file
    for (const auto& c : cases) {
        const ScopedFaults eachCase(files);  // what a case injects ends with it
        SCOPED_TRACE(c.unnamedFiles ? "unnamed file" : "a file system without unnamed files");
        files.open = [&](const char* path, int flags, unsigned mode) {
            if ((flags & O_TMPFILE) == O_TMPFILE && !c.unnamedFiles) return fail(EOPNOTSUPP);
            return ::open(path, flags, mode);
        };
        std::vector<std::size_t> entriesSeen;
        files.pwrite = [&](int fd, const void* buffer, size_t size, off_t offset) {
            const bool lockSaysWhoHoldsIt = std::string_view(static_cast<const char*>(buffer), size).ends_with("\n");
            if (!lockSaysWhoHoldsIt) entriesSeen.push_back(folderEntries().size());
            return ::pwrite(fd, buffer, size, offset);
        };
        ScoreTable table;
        store.ResetScores(table);
        EXPECT_EQ(std::set<std::size_t>(entriesSeen.begin(), entriesSeen.end()), std::set<std::size_t>{c.entriesWhileWriting})
            << "every write saw the same names in the folder";
        EXPECT_EQ(folderEntries(), std::vector<std::string>{"qufehisc.dat"});
        const Bytes file = fileBytes(scorePath);
        EXPECT_EQ(Bytes(file.begin(), file.begin() + 20), DefaultRecord);
    }
}

TEST_F(ScoreFile, ASymbolicLinkIsFollowedAndItsTargetReplaced) {
    const std::string elsewhere = inFolder("elsewhere"), middle = inFolder("middle");
    ASSERT_EQ(::mkdir(elsewhere.c_str(), 0755), 0);
    writeFile(elsewhere + "/scores", countingBytes(1280));
    ASSERT_EQ(::symlink("elsewhere/scores", middle.c_str()), 0);  // relative to the link's own folder
    ASSERT_EQ(::symlink("middle", scorePath.c_str()), 0);
    ScoreTable table;
    store.LoadScores(table);
    table(3, 0).setTime(5);
    store.SaveScores(table);

    struct stat status {};
    ASSERT_EQ(::lstat(scorePath.c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode)) << "the link stays a link";
    Bytes expected = countingBytes(1280);
    expected[0] = 5, expected[1] = expected[2] = expected[3] = 0;
    EXPECT_EQ(fileBytes(elsewhere + "/scores"), expected);
    EXPECT_EQ(folderEntries(), (std::vector<std::string>{"elsewhere", "middle", "qufehisc.dat"}));

    // A loop of links names no file: an error, and nothing written.
    ASSERT_EQ(::unlink(middle.c_str()), 0);
    ASSERT_EQ(::symlink("qufehisc.dat", middle.c_str()), 0);
    ASSERT_EQ(::unlink(scorePath.c_str()), 0);
    ASSERT_EQ(::symlink("middle", scorePath.c_str()), 0);
    expectFailure([&] { store.SaveScores(table); }, ELOOP);
    EXPECT_EQ(folderEntries(), (std::vector<std::string>{"elsewhere", "middle", "qufehisc.dat"}));
}

TEST_F(ScoreFile, WhereARenameCannotWorkTheFileIsWrittenInPlace) {
    const struct {
        const char* situation;
        bool hardLink, folderRefusesNewFiles;
    } cases[] = {{"a second hard link", true, false}, {"a folder that takes no new file", false, true}};
    for (const auto& c : cases) {
        const ScopedFaults eachCase(files);  // what a case injects ends with it
        SCOPED_TRACE(c.situation);
        writeFile(scorePath, countingBytes(1500));
        const std::string otherName = inFolder("other-name");
        if (c.hardLink) {
            ASSERT_EQ(::link(scorePath.c_str(), otherName.c_str()), 0);
        }
        if (c.folderRefusesNewFiles)  // root writes any folder: the refusal is injected
            files.open = [](const char* path, int flags, unsigned mode) {
                if (flags & O_CREAT || (flags & O_TMPFILE) == O_TMPFILE) return fail(EACCES);
                return ::open(path, flags, mode);
            };
        struct stat before {};
        ASSERT_EQ(::stat(scorePath.c_str(), &before), 0);
        ScoreTable table;
        store.ResetScores(table);

        Bytes expected;
        for (int n = 0; n < 64; ++n) expected.insert(expected.end(), DefaultRecord.begin(), DefaultRecord.end());
        EXPECT_EQ(fileBytes(scorePath), expected) << "1280 bytes, the longer tail cut";
        if (c.hardLink) {
            EXPECT_EQ(fileBytes(otherName), expected) << "both names see the new scores";
        }
        struct stat after {};
        ASSERT_EQ(::stat(scorePath.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino) << "the same file";
        EXPECT_EQ(folderEntries().size(), c.hardLink ? 2u : 1u) << "no temporary file";
        std::filesystem::remove(otherName);
    }
}

TEST_F(ScoreFile, AFileThatCanOnlyBeReadIsReadAndKeptAsItIs) {
    const Bytes old = countingBytes(1280);
    writeFile(scorePath, old);
    // Root may write any file: the refusal is injected.
    files.open = [this](const char* path, int flags, unsigned mode) {
        if (isScoreFile(path) && (flags & O_ACCMODE) != O_RDONLY) return fail(EROFS);
        return ::open(path, flags, mode);
    };
    const ScoreFileAccess access = store.probe();
    EXPECT_EQ(access.state, ScoreFileAccess::State::ReadOnly);
    EXPECT_EQ(access.writeError, EROFS);
    ScoreTable table;
    store.LoadScores(table);
    EXPECT_EQ(recordOf(table, 63), Bytes(old.begin() + 1260, old.end()));
    expectFailure([&] { store.storeEntry(table, {3, 0, 1}, "Ann"); }, EROFS);
    EXPECT_EQ(fileBytes(scorePath), old);
}

TEST_F(ScoreFile, AChangeReadsTheFileAsItIsNowAndHoldsTheLockThroughItsSave) {
    ScoreTable copyA, copyB;
    store.LoadScores(copyA);  // A loaded long before it stores
    ASSERT_TRUE(store.storeEntry(copyB, {4, 0, 40}, "Bob"));
    ASSERT_TRUE(store.storeEntry(copyA, {3, 0, 50}, "Ann"));
    ScoreTable stored;
    store.LoadScores(stored);
    EXPECT_EQ(stored(4, 0).time(), 40);
    EXPECT_EQ(std::string(stored(4, 0).name()), "Bob") << "A's store kept B's entry";
    EXPECT_EQ(std::string(stored(3, 0).name()), "Ann");
    EXPECT_FALSE(store.storeEntry(copyA, {4, 0, 45}, "Ann")) << "B's better time stays";
    EXPECT_FALSE(store.storeEntry(copyA, {4, 0, 40}, "Ann")) << "an equal time: the one stored first stays";
    store.LoadScores(stored);
    EXPECT_EQ(stored(4, 0).time(), 40);
    EXPECT_EQ(std::string(stored(4, 0).name()), "Bob");

    // Another copy trying to lock while A writes has to wait.
    const auto otherCopyLocks = [&] {
        try {
            return lockHeldByAnotherCopy(scorePath).held();
        } catch (const ScoreIoError& error) {
            EXPECT_EQ(error.code(), 103);
            return false;
        }
    };
    std::set<bool> otherCopyLocked;
    std::set<int> scoreFiles;  // the new file's, or the old one's written in place; not the lock's
    files.open = [&](const char* path, int flags, unsigned mode) {
        const int fd = ::open(path, flags, mode);
        if (std::string(path).find(".lock") == std::string::npos) scoreFiles.insert(fd);
        return fd;
    };
    files.pwrite = [&](int fd, const void* buffer, size_t size, off_t offset) {
        if (scoreFiles.count(fd)) otherCopyLocked.insert(otherCopyLocks());
        return ::pwrite(fd, buffer, size, offset);
    };
    store.clearScores(copyA);
    EXPECT_EQ(otherCopyLocked, std::set<bool>{false});
    EXPECT_TRUE(otherCopyLocks()) << "released afterwards";
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"qufehisc.dat"}) << "and its lock file gone";
}

TEST_F(ScoreFile, ClearingCompletesAFileCutShort) {
    writeFile(scorePath, countingBytes(700));
    ScoreTable table;
    EXPECT_EQ(store.LoadScores(table), ScoreFileFlaw::CutShort);
    store.clearScores(table);
    const Bytes file = fileBytes(scorePath);
    ASSERT_EQ(file.size(), 1280u);
    for (std::size_t n = 0; n < RecordCount; ++n)
        EXPECT_EQ(Bytes(file.begin() + 20 * n, file.begin() + 20 * n + 12), Bytes(DefaultRecord.begin(), DefaultRecord.begin() + 12));
}

TEST_F(ScoreFile, AStoreCompletesAShortFileKeepingEveryRecordItHad) {
    for (const std::size_t size : {std::size_t{0}, std::size_t{1279}}) {
        SCOPED_TRACE(testing::Message() << "a file of " << size << " bytes");
        const Bytes old = countingBytes(size);
        writeFile(scorePath, old);
        ScoreTable table;  // all zero bytes, as at the start of the program
        EXPECT_EQ(store.LoadScores(table), ScoreFileFlaw::CutShort);
        EXPECT_EQ(table(6, 15).time(), size == 0 ? 9999 : timeAt(old, 1260))
            << "what the file lacks counts as a default entry, a record cut short keeps what it has";
        EXPECT_EQ(table(6, 14).time(), size == 0 ? 9999 : timeAt(old, 1240));

        ASSERT_TRUE(store.storeEntry(table, {3, 2, 42}, "Eva"));  // record 2, whose time in the file is positive
        const Bytes file = fileBytes(scorePath);
        ASSERT_EQ(file.size(), 1280u);
        for (std::size_t n = 0; n < RecordCount; ++n) {
            const Bytes record(file.begin() + 20 * n, file.begin() + 20 * n + 20);
            if (n == 2) {
                EXPECT_EQ(Bytes(record.begin(), record.begin() + 8), (Bytes{42, 0, 0, 0, 3, 'E', 'v', 'a'}));
            } else if (20 * n + 20 <= size) {
                EXPECT_EQ(record, Bytes(old.begin() + 20 * n, old.begin() + 20 * n + 20)) << "record " << n;
            } else if (20 * n < size) {
                EXPECT_EQ(Bytes(record.begin(), record.begin() + 19), Bytes(old.begin() + 20 * n, old.end()));
            } else {
                EXPECT_EQ(Bytes(record.begin(), record.begin() + 12), Bytes(DefaultRecord.begin(), DefaultRecord.begin() + 12))
                    << "record " << n;
            }
        }
    }
}

TEST_F(ScoreFile, WhereNoNewFileCanReplaceTheOldOneItIsWrittenInPlace) {
    const struct {
        const char* situation;
        const char* call;  // which call fails for the new file
        int error;
    } cases[] = {{"no inode for a new file", "create", ENOSPC},
                 {"no block for a second copy", "write", ENOSPC},
                 {"a quota that holds no second copy", "write", EDQUOT},
                 {"a sticky folder refusing the rename", "rename", EPERM},
                 {"a rename across devices", "rename", EXDEV},
                 {"a file system refusing the rename", "rename", EBUSY}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.situation);
        const ScopedFaults eachCase(files);
        writeFile(scorePath, countingBytes(1280));
        struct stat before {};
        ASSERT_EQ(::stat(scorePath.c_str(), &before), 0);
        int scoreFd = -1;
        files.open = [&](const char* path, int flags, unsigned mode) {
            const bool creates = flags & O_CREAT || (flags & O_TMPFILE) == O_TMPFILE;
            if (creates && std::string(c.call) == "create") return fail(c.error);
            const int fd = ::open(path, flags, mode);
            if (isScoreFile(path) && (flags & O_ACCMODE) == O_RDWR) scoreFd = fd;
            return fd;
        };
        files.pwrite = [&](int fd, const void* buffer, size_t size, off_t offset) -> ssize_t {
            if (fd != scoreFd && std::string(c.call) == "write") return fail(c.error);
            return ::pwrite(fd, buffer, size, offset);
        };
        files.rename = [&](const char* from, const char* to) {
            return std::string(c.call) == "rename" && isScoreFile(to) ? fail(c.error) : ::rename(from, to);
        };
        ScoreTable table;
        store.ResetScores(table);

        Bytes expected;
        for (int n = 0; n < 64; ++n) expected.insert(expected.end(), DefaultRecord.begin(), DefaultRecord.end());
        EXPECT_EQ(fileBytes(scorePath), expected);
        struct stat after {};
        ASSERT_EQ(::stat(scorePath.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino) << "the same file, written in place";
        EXPECT_EQ(folderEntries(), std::vector<std::string>{"qufehisc.dat"}) << "no temporary file";
    }
}

TEST_F(ScoreFile, WhenWritingInPlaceFailsTooTheOldFileStaysAndTheErrorIsRaised) {
    const Bytes old = countingBytes(1280);
    writeFile(scorePath, old);
    files.pwrite = [](int, const void*, size_t, off_t) -> ssize_t { return fail(ENOSPC); };
    ScoreTable table;
    expectFailure([&] { store.ResetScores(table); }, ENOSPC);
    EXPECT_EQ(fileBytes(scorePath), old);
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"qufehisc.dat"});

    // With no old file, there is nothing to write in place.
    ::unlink(scorePath.c_str());
    expectFailure([&] { store.ResetScores(table); }, ENOSPC);
    EXPECT_TRUE(folderEntries().empty());
}

TEST_F(ScoreFile, ALockAnotherCopyKeepsMakesNoOperationWait) {
    ScoreTable table;
    store.ResetScores(table);
    table(3, 0).setTime(30);
    store.SaveScores(table);
    const Bytes file = fileBytes(scorePath);

    // Another copy, stopped while it holds the lock.
    std::optional<ScoreFileLock> otherCopy(lockHeldByAnotherCopy(scorePath));
    ScoreTable loaded;
    const auto started = std::chrono::steady_clock::now();
    store.LoadScores(loaded);
    EXPECT_EQ(loaded(3, 0).time(), 30) << "read as it stands";
    ScoreIoError::Kind kind{};
    try {
        store.storeEntry(loaded, {3, 1, 20}, "Bo");
    } catch (const ScoreIoError& error) {
        kind = error.kind();
        EXPECT_EQ(error.code(), 103);
    }
    EXPECT_EQ(kind, ScoreIoError::Kind::LockHeld);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2)) << "a moment, not seconds";
    EXPECT_EQ(fileBytes(scorePath), file);

    // A missing file is being made by the copy that holds the lock: this one
    // takes the default entries and writes nothing.
    ::unlink(scorePath.c_str());
    store.LoadScores(loaded);
    EXPECT_EQ(loaded(3, 0).time(), 9999);
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"qufehisc.dat.lock"}) << "the other copy's lock alone";

    otherCopy.reset();
    EXPECT_TRUE(store.storeEntry(loaded, {3, 1, 20}, "Bo")) << "stored once the lock is free";
}

TEST_F(ScoreFile, AMissingFileIsMadeOnlyUnderTheLockAndOnlyIfStillMissing) {
    // Another copy makes the file, with its win, between this copy's look
    // for it and this copy's lock.
    const Bytes othersFile = countingBytes(1280);
    bool madeByOther = false;
    files.link = [&](const char* from, const char* to) {
        if (!madeByOther && std::string(to).ends_with(".lock")) writeFile(scorePath, othersFile), madeByOther = true;
        return ::link(from, to);
    };
    ScoreTable table;
    store.LoadScores(table);
    ASSERT_TRUE(madeByOther);
    EXPECT_EQ(fileBytes(scorePath), othersFile) << "the other copy's file stays";
    EXPECT_EQ(recordOf(table, 63), Bytes(othersFile.begin() + 1260, othersFile.end()));
}

TEST_F(ScoreFile, ABareFileNameIsLockedInTheCurrentFolder) {
    // As the game names it: "qufehisc.dat", no folder.
    struct BackWhenDone {
        std::filesystem::path folder = std::filesystem::current_path();
        ~BackWhenDone() { std::filesystem::current_path(folder); }
    } backWhenDone;
    std::filesystem::current_path(inFolder("."));
    const ScoreStore bare{"qufehisc.dat"};
    std::optional<ScoreFileLock> otherCopy(lockHeldByAnotherCopy(scorePath));
    ScoreTable table;
    expectFailure([&] { bare.storeEntry(table, {3, 0, 20}, "Bo"); }, 103);
    otherCopy.reset();
    EXPECT_TRUE(bare.storeEntry(table, {3, 0, 20}, "Bo"));
    EXPECT_EQ(fileBytes(scorePath).size(), 1280u);
}

TEST_F(ScoreFile, TemporaryFilesAKilledCopyLeftAreRemovedOnlyUnderALock) {
    const std::vector<std::string> leftovers{"qufehisc.dat.tmp-Ab12Cd", "qufehisc.dat.tmp-zzzzzz"};
    const std::vector<std::string> kept{"qufehisc.dat.backup", "qufehisc.dat.tmp-abc", "qufehisc.dat.tmp-abcdefg",
                                        "other.tmp-Ab12Cd", "qufehisc.dat.lock.new-Ab12Cd"};
    const auto plant = [&] {
        for (const auto& name : leftovers) writeFile(inFolder(name), countingBytes(700));
        for (const auto& name : kept) writeFile(inFolder(name), {1, 2, 3});
    };
    std::vector<std::string> afterCleaning = kept;
    afterCleaning.push_back("qufehisc.dat");
    std::sort(afterCleaning.begin(), afterCleaning.end());

    plant();
    ScoreTable table;
    store.ResetScores(table);
    EXPECT_EQ(folderEntries(), afterCleaning);
    for (const auto& name : kept) EXPECT_EQ(fileBytes(inFolder(name)), (Bytes{1, 2, 3})) << name;

    // Where no lock can be had at all, such a file may be another copy's
    // save under way: it stays.
    plant();
    refuseEveryLock();
    store.ResetScores(table);
    for (const auto& name : leftovers) EXPECT_EQ(fileBytes(inFolder(name)), countingBytes(700)) << name;
}

TEST(ScoreError, EveryErrorTheFileCanMeetIsSaidInGermanInWordsOfItsOwn) {
    // What a full disk and a refused folder tell the player, word for word.
    EXPECT_EQ(std::string(ScoreIoError::fromSystem(ENOSPC).what()), "Kein Platz mehr auf dem Gerät");
    EXPECT_EQ(std::string(ScoreIoError::fromSystem(EACCES).what()), "Keine Berechtigung");
    // Any other number is named as such.
    EXPECT_EQ(std::string(ScoreIoError::fromSystem(EPIPE).what()), "Unbekannter Fehler des Betriebssystems (Nummer 32)");

    // Every error the file's calls can report has a text of its own.
    const int errors[] = {ENOENT, EACCES, EPERM, EROFS, ENOSPC, EDQUOT, EFBIG, EISDIR, ENOTDIR, ELOOP, ENXIO,
                          EIO, EMFILE, ENFILE, EBUSY, ETXTBSY, EINTR, ENAMETOOLONG, EXDEV, ESTALE, ENOTCONN,
                          EOPNOTSUPP, ENOLCK, EAGAIN, ECANCELED, EINVAL, ENOMEM, EMLINK, EEXIST, ETIMEDOUT,
                          EHOSTDOWN, ENOBUFS, EOVERFLOW, ENODEV};
    std::set<std::string> texts;
    for (const int error : errors) {
        const std::string text = ScoreIoError::fromSystem(error).what();
        EXPECT_FALSE(text.starts_with("Unbekannter Fehler")) << "errno " << error;
        EXPECT_TRUE(texts.insert(text).second) << "errno " << error << " shares its text: " << text;
    }

    // Our own codes, beside the system's numbers.
    const struct {
        ScoreIoError error;
        int code;
    } own[] = {{ScoreIoError::shortRead(), 100},
               {ScoreIoError::shortWrite(), 101},
               {ScoreIoError::notRegularFile(), 102},
               {ScoreIoError::lockHeld(), 103},
               {ScoreIoError::damaged(), 104},
               {ScoreIoError::unlocked(), 105}};
    for (const auto& o : own) EXPECT_EQ(o.error.code(), o.code);
    EXPECT_NE(std::string(ScoreIoError::lockHeld().what()).find("andere Kopie"), std::string::npos);
    EXPECT_EQ(std::string(ScoreIoError::fromSystem(EWOULDBLOCK).what()).find("andere Kopie"), std::string::npos)
        << "only a lock another copy holds is said to be one";
}

// Entries no game can have written, in files a crash or another program
// may leave: they count as empty, the file is reported as damaged, wins are
// judged against default entries there, and the next store writes a sound
// file that keeps every record a game could have written.
TEST_F(ScoreFile, ImpossibleEntriesCountAsEmptyAndTheNextStoreMendsTheFile) {
    Bytes sound;
    for (std::size_t n = 0; n < RecordCount; ++n) {
        Bytes record = DefaultRecord;
        record[0] = static_cast<unsigned char>(n);  // n seconds: each record its own
        record[1] = 0;
        sound.insert(sound.end(), record.begin(), record.end());
    }
    const auto withTime = [&](std::map<std::size_t, std::int32_t> times) {
        Bytes bytes = sound;
        for (const auto& [n, time] : times)
            for (int i = 0; i < 4; ++i) bytes[n * RecordSize + i] = static_cast<unsigned char>(time >> (8 * i));
        return bytes;
    };
    const struct {
        const char* name;
        Bytes file;
        std::set<std::size_t> impossible;
    } cases[] = {
        {"all zero bytes", Bytes(ScoreFileSize, 0), allRecords()},
        {"all 0xFF bytes (-1 s)", Bytes(ScoreFileSize, 0xFF), allRecords()},
        {"two times out of range", withTime({{3, 10000}, {40, -5}}), {3, 40}},
    };
    constexpr std::size_t Won = 3;  // edge 4 with 8 mines
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(scorePath, c.file);
        ScoreTable table;
        EXPECT_EQ(store.LoadScores(table), ScoreFileFlaw::Damaged);
        for (std::size_t n = 0; n < RecordCount; ++n)
            EXPECT_EQ(recordOf(table, n), c.impossible.count(n) ? DefaultRecord : Bytes(c.file.begin() + n * RecordSize, c.file.begin() + (n + 1) * RecordSize)) << n;

        ASSERT_TRUE(store.storeEntry(table, {3, 3, 500}, "Neu")) << "judged against an empty entry";
        const Bytes file = fileBytes(scorePath);
        ASSERT_EQ(file.size(), ScoreFileSize);
        EXPECT_EQ(timeAt(file, Won * RecordSize), 500);
        for (std::size_t n = 0; n < RecordCount; ++n) {
            if (n == Won) continue;
            const Bytes record(file.begin() + n * RecordSize, file.begin() + (n + 1) * RecordSize);
            EXPECT_EQ(record, c.impossible.count(n) ? DefaultRecord : Bytes(c.file.begin() + n * RecordSize, c.file.begin() + (n + 1) * RecordSize)) << n;
        }
        EXPECT_EQ(store.LoadScores(table), ScoreFileFlaw::None) << "the file is sound again";
    }
    // One record of zero bytes among sound ones could be a win in no time
    // by a nameless player: it stays.
    Bytes oneZeroRecord = sound;
    std::fill_n(oneZeroRecord.begin() + 7 * RecordSize, RecordSize, 0);
    writeFile(scorePath, oneZeroRecord);
    ScoreTable table;
    EXPECT_EQ(store.LoadScores(table), ScoreFileFlaw::None);
    EXPECT_EQ(table.record(7).time(), 0);
}

namespace {
namespace fs = std::filesystem;
}  // namespace

// A lock file says which copy on which machine holds it: one whose copy is
// gone from this machine is taken over at once, any other only when its
// time is far from this machine's clock, either way; until then every
// change waits a moment and gives up with 103, touching nothing.
TEST_F(ScoreFile, AStaleLockIsTakenOverAndAnyOtherWaitedFor) {
    using namespace std::chrono_literals;
    const auto stale = ScoreFileLock::StaleAfter + 1s;
    const struct {
        const char* situation;
        std::string text;
        std::chrono::seconds age;
        bool takenOver;
    } cases[] = {
        {"a copy of this machine that is gone", lockText(goneProcess()), 0s, true},
        {"a copy of this machine that runs", lockText(::getpid()), 0s, false},
        {"a copy of this machine standing still too long", lockText(::getpid()), stale, true},
        {"a copy of another machine", lockText(goneProcess(), "elsewhere"), 0s, false},
        {"a copy of another machine, killed long ago", lockText(goneProcess(), "elsewhere"), stale, true},
        {"a share's clock a little ahead", lockText(::getpid()), -5s, false},
        {"a share's clock far ahead", lockText(::getpid()), -stale, true},
        {"a lock file that says nothing yet", "", 0s, false},
        {"a lock file that says nothing, left long ago", "", stale, true},
        {"a lock file of nonsense", "-1\n\n\n", 0s, false},
        {"a process id past 32 bits, which no process has", lockText(4294967296L), 0s, true},
        {"the largest 32-bit process id", lockText(4294967295L), 0s, true},
        {"the largest process id a lock can say", lockText(9223372036854775807L), 0s, true},
        {"a gone process of another space of process ids (a container)",
         lockText(goneProcess(), systemFileSystem().hostName(), "another boot:4026531836"), 0s, false},
        {"a gone process of a copy that names no space of process ids",
         std::to_string(goneProcess()) + "\nquaderfeld\n" + systemFileSystem().hostName() + "\n", 0s, false},
    };
    const std::string lockFile = scorePath + ".lock";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.situation);
        ScoreTable table;
        store.ResetScores(table);
        const Bytes before = fileBytes(scorePath);
        writeText(lockFile, c.text);
        setAge(lockFile, c.age);
        if (c.takenOver) {
            EXPECT_TRUE(store.storeEntry(table, {3, 0, 20}, "Bo"));
            EXPECT_EQ(folderEntries(), std::vector<std::string>{"qufehisc.dat"}) << "the lock went with the store";
        } else {
            expectFailure([&] { store.storeEntry(table, {3, 0, 20}, "Bo"); }, 103);
            EXPECT_EQ(fileBytes(scorePath), before);
            EXPECT_EQ(fileBytes(lockFile), Bytes(c.text.begin(), c.text.end())) << "the other copy's lock stays";
        }
        fs::remove(lockFile);
    }
}

// Something in the lock's place that is no lock file stops every change
// with a code of its own that names it; nothing is made through a link.
TEST_F(ScoreFile, WhatStandsInTheLocksPlaceAndIsNoLockFileStopsEveryChangeAndIsNamed) {
    const std::string lockFile = scorePath + ".lock", elsewhere = inFolder("elsewhere");
    const struct {
        const char* situation;
        std::function<void()> plant;
    } cases[] = {
        {"a folder", [&] { ::mkdir(lockFile.c_str(), 0755); }},
        {"a link to nothing yet", [&] { fs::create_symlink(elsewhere, lockFile); }},
        {"a link to the file itself", [&] { fs::create_symlink("qufehisc.dat", lockFile); }},
        {"a pipe", [&] { ::mkfifo(lockFile.c_str(), 0644); }},
    };
    ScoreTable table;
    store.ResetScores(table);
    const Bytes before = fileBytes(scorePath);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.situation);
        c.plant();
        setAge(scorePath, std::chrono::hours(1));  // nothing in its place is ever stale enough
        for (const auto& change : std::vector<std::function<void()>>{
                 [&] { store.storeEntry(table, {3, 0, 20}, "Bo"); }, [&] { store.clearScores(table); }}) {
            try {
                change();
                ADD_FAILURE() << "changed without a lock";
            } catch (const ScoreIoError& error) {
                EXPECT_EQ(error.code(), 106);
                EXPECT_EQ(error.kind(), ScoreIoError::Kind::LockBlocked);
                EXPECT_EQ(error.file(), lockFile);
            }
        }
        EXPECT_EQ(fileBytes(scorePath), before);
        EXPECT_FALSE(fs::exists(elsewhere)) << "nothing made through the link";
        struct stat status {};
        EXPECT_EQ(::lstat(lockFile.c_str(), &status), 0) << "what stood there stays";
        fs::remove(lockFile);
    }
}

// A copy whose lock another took over (on a file system without native
// locks, where the lock file alone keeps copies apart) saves nothing, says
// that the file is locked, and leaves the other copy's lock alone when it
// lets go: whether it stood still with its new file written, lost its lock
// just before its rename (its new file removed meanwhile as a leftover by
// the new holder), or was to write the file in place.
TEST_F(ScoreFile, ACopyWhoseLockWasTakenOverNeitherSavesNorRemovesTheNewHoldersLock) {
    using namespace std::chrono_literals;
    const std::string lockFile = scorePath + ".lock";
    std::optional<ScoreFileLock> otherCopy;
    int inPlace = -1;
    const auto takeOver = [&] {
        setAge(lockFile, ScoreFileLock::StaleAfter + 1s);
        otherCopy.emplace(lockHeldByAnotherCopy(scorePath, files));
    };
    const struct {
        const char* moment;
        std::function<void()> inject;
        std::vector<std::string> besideTheFile;
    } cases[] = {
        {"standing still with its new file written",
         [&] {
             files.fsync = [&](int fd) {
                 if (!otherCopy) takeOver();
                 return ::fsync(fd);
             };
         },
         {}},
        {"just before its rename",
         [&] {
             files.rename = [&](const char* from, const char* to) {
                 if (!otherCopy && to == scorePath) takeOver(), ::unlink(from);
                 return ::rename(from, to);
             };
         },
         {}},
        {"about to write in place",
         [&] {
             fs::create_hard_link(scorePath, inFolder("second name"));
             // As it looks at the file it opened to write.
             files.open = [&](const char* path, int flags, unsigned mode) {
                 const int fd = ::open(path, flags, mode);
                 if (isScoreFile(path) && (flags & O_ACCMODE) == O_RDWR) inPlace = fd;
                 return fd;
             };
             files.fstat = [&](int fd, struct stat* status) {
                 if (!otherCopy && fd == inPlace) takeOver();
                 return ::fstat(fd, status);
             };
         },
         {"second name"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moment);
        const ScopedFaults eachCase(files);
        ScoreTable table;
        store.ResetScores(table);
        const Bytes before = fileBytes(scorePath);
        files.flock = [](int, int) { return fail(ENOLCK); };
        c.inject();
        expectFailure([&] { store.storeEntry(table, {3, 0, 20}, "Bo"); }, 103);
        ASSERT_TRUE(otherCopy && otherCopy->held());
        EXPECT_EQ(fileBytes(scorePath), before);
        EXPECT_NO_THROW(otherCopy->confirm()) << "the other copy's lock is in place";
        otherCopy.reset();
        std::vector<std::string> left = c.besideTheFile;
        left.push_back("qufehisc.dat");
        std::sort(left.begin(), left.end());
        EXPECT_EQ(folderEntries(), left);
        for (const auto& name : c.besideTheFile) fs::remove(inFolder(name));
    }
}

// Several copies find the same stale lock: the one that comes second must
// not remove the lock the first has made in its place meanwhile, on a share
// without native locks, with hard links or without.
TEST_F(ScoreFile, AStaleLockFoundByTwoCopiesAtOnceIsReplacedOnlyOnce) {
    const std::string lockFile = scorePath + ".lock";
    for (const bool hardLinks : {true, false}) {
        SCOPED_TRACE(hardLinks ? "with hard links" : "without hard links");
        const ScopedFaults eachCase(files);
        ScoreTable table;
        store.ResetScores(table);
        const Bytes before = fileBytes(scorePath);
        const std::string stale = lockText(goneProcess());
        writeText(lockFile, stale);
        files.flock = [](int, int) { return fail(ENOLCK); };
        if (!hardLinks) files.link = [](const char*, const char*) { return fail(EPERM); };
        std::optional<ScoreFileLock> firstCopy;
        bool firstCopyCame = false;
        files.rename = [&](const char* from, const char* to) {
            // The first copy removes the stale lock and takes its own,
            // between this one's look and its removal.
            if (!firstCopyCame && from == lockFile) {
                firstCopyCame = true;
                ::unlink(from);
                firstCopy.emplace(lockHeldByAnotherCopy(scorePath, files));
            }
            return ::rename(from, to);
        };
        expectFailure([&] { store.storeEntry(table, {3, 0, 20}, "Bo"); }, 103);
        ASSERT_TRUE(firstCopy && firstCopy->held());
        EXPECT_NO_THROW(firstCopy->confirm()) << "the first copy still holds its lock";
        EXPECT_EQ(fileBytes(scorePath), before);
        EXPECT_EQ(folderEntries(), (std::vector<std::string>{"qufehisc.dat", "qufehisc.dat.lock"}));
        firstCopy.reset();
        EXPECT_EQ(folderEntries(), std::vector<std::string>{"qufehisc.dat"}) << "no lock left behind";
    }
}

// A copy that lets go while another looks at its lock moved aside (having
// taken the stale lock it replaced for it) leaves no lock behind that
// nobody would remove.
TEST_F(ScoreFile, ALockLetGoWhileAnotherCopyLooksAtItIsNotLeftBehind) {
    const std::string lockFile = scorePath + ".lock";
    ScoreTable table;
    store.ResetScores(table);
    const std::string stale = lockText(goneProcess());
    writeText(lockFile, stale);
    files.flock = [](int, int) { return fail(ENOLCK); };
    std::optional<ScoreFileLock> holder;
    files.rename = [&](const char* from, const char* to) {
        // The holder's lock comes in the stale one's place, just before this
        // copy moves it aside.
        if (!holder && from == lockFile) ::unlink(from), holder.emplace(lockHeldByAnotherCopy(scorePath, files));
        return ::rename(from, to);
    };
    files.lstat = [&](const char* path, struct stat* status) {
        // Its copy lets go while it lies aside.
        if (holder && holder->held() && std::string(path).find(".lock.old-") != std::string::npos) holder.reset();
        return ::lstat(path, status);
    };
    ASSERT_TRUE(store.storeEntry(table, {3, 0, 20}, "Bo"));
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"qufehisc.dat"}) << "no lock left behind";
}

// A lock has its text from the moment it has its name; where the file
// system makes no hard links, it is written in its place, and a lock whose
// text does not fit on the disk goes at once.
TEST_F(ScoreFile, ALockSaysWhoHoldsItFromItsFirstMomentAndIsNeverLeftEmpty) {
    const std::string lockFile = scorePath + ".lock";
    ScoreTable table;
    store.ResetScores(table);
    std::string placed;
    files.link = [&](const char* from, const char* to) {
        if (to == lockFile) {
            const Bytes text = fileBytes(from);
            placed.assign(text.begin(), text.end());
        }
        return ::link(from, to);
    };
    ASSERT_TRUE(store.storeEntry(table, {3, 0, 20}, "Bo"));
    EXPECT_EQ(placed, lockText(::getpid()));

    files.link = [](const char*, const char*) { return fail(EPERM); };  // FAT, many shares
    std::optional<ScoreFileLock> otherCopy;
    files.rename = [&](const char* from, const char* to) {
        if (!otherCopy) {
            const Bytes text = fileBytes(lockFile);
            placed.assign(text.begin(), text.end());
        }
        return ::rename(from, to);
    };
    ASSERT_TRUE(store.storeEntry(table, {3, 0, 10}, "Bo"));
    EXPECT_EQ(placed, lockText(::getpid())) << "written in its place, before the save";
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"qufehisc.dat"});
    files.rename = [](const char* from, const char* to) { return ::rename(from, to); };

    const Bytes before = fileBytes(scorePath);
    files.pwrite = [&](int fd, const void* buffer, std::size_t size, std::int64_t offset) -> std::ptrdiff_t {
        if (fs::exists(lockFile) && size == lockText(::getpid()).size()) return fail(ENOSPC);
        return ::pwrite(fd, buffer, size, offset);
    };
    expectFailure([&] { store.storeEntry(table, {3, 0, 5}, "Bo"); }, ENOSPC);
    EXPECT_EQ(fileBytes(scorePath), before);
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"qufehisc.dat"}) << "no lock that says nothing";
}

// Under a umask of 077 too, every user may read a lock, so that another
// user's copy can tell once its holder is gone.
TEST_F(ScoreFile, ALockIsReadableByEveryUserWhateverTheUmask) {
    const mode_t umaskBefore = ::umask(077);
    const ScoreFileLock lock = lockHeldByAnotherCopy(scorePath, files);
    ::umask(umaskBefore);
    struct stat status {};
    ASSERT_EQ(::stat((scorePath + ".lock").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0644u);
}

// A lock's age is judged by the file system's clock: a share whose clock is
// minutes from this machine's takes no live lock for a stale one, either way.
TEST_F(ScoreFile, ALocksAgeIsJudgedByTheFileSystemsClock) {
    using namespace std::chrono_literals;
    const std::string lockFile = scorePath + ".lock";
    ScoreTable table;
    store.ResetScores(table);
    const Bytes before = fileBytes(scorePath);
    for (const auto shareAhead : {-2min, 2min}) {
        SCOPED_TRACE(shareAhead.count());
        const ScopedFaults eachCase(files);
        // Every file's time as the share gives it: its own clock.
        const auto onTheShare = [shareAhead](struct stat* status) {
            status->st_mtim.tv_sec += std::chrono::seconds(shareAhead).count();
            return 0;
        };
        files.fstat = [&](int fd, struct stat* status) { return ::fstat(fd, status) != 0 ? -1 : onTheShare(status); };
        files.lstat = [&](const char* path, struct stat* status) {
            return ::lstat(path, status) != 0 ? -1 : onTheShare(status);
        };
        files.flock = [](int, int) { return fail(ENOLCK); };
        const std::string live = lockText(::getpid());
        writeText(lockFile, live);
        expectFailure([&] { store.storeEntry(table, {3, 0, 20}, "Bo"); }, 103);
        EXPECT_EQ(fileBytes(scorePath), before);
        EXPECT_EQ(fileBytes(lockFile), Bytes(live.begin(), live.end())) << "the live lock stays";
        fs::remove(lockFile);
    }
}

// The file put in the lock's place as a link while this copy waits for its
// native lock: the wait ends with the patience, and nothing is written.
TEST_F(ScoreFile, AWaitForTheNativeLockEndsWhateverComesInTheFilesPlace) {
    ScoreTable table;
    store.ResetScores(table);
    const std::string elsewhere = inFolder("elsewhere");
    writeFile(elsewhere, countingBytes(1280));
    files.flock = [&](int fd, int operation) {
        if (!fs::is_symlink(scorePath)) {
            fs::rename(scorePath, inFolder("moved"));
            fs::create_symlink(elsewhere, scorePath);
        }
        return ::flock(fd, operation);
    };
    const auto started = std::chrono::steady_clock::now();
    expectFailure([&] { store.storeEntry(table, {3, 0, 20}, "Bo"); }, 103);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    EXPECT_EQ(fileBytes(elsewhere), countingBytes(1280));
}

// What keeps a stale lock in its place is said as what it is: a live lock
// that has just come in its place is waited for, a folder that lets files be
// made but not removed is named as such, and only another user's lock that
// this one may not move is another user's.
TEST_F(ScoreFile, WhatKeepsAStaleLockIsSaidAsWhatItIs) {
    const std::string lockFile = scorePath + ".lock";
    ScoreTable table;
    store.ResetScores(table);
    const Bytes before = fileBytes(scorePath);
    const auto plantStale = [&] {
        const std::string stale = lockText(goneProcess());
        writeText(lockFile, stale);
    };
    {
        SCOPED_TRACE("a live lock in the stale one's place");
        const ScopedFaults eachCase(files);
        plantStale();
        files.rename = [&](const char* from, const char* to) {
            if (from != lockFile) return ::rename(from, to);
            const std::string live = lockText(::getpid());
            fs::remove(lockFile);
            writeText(lockFile, live);
            return fail(EACCES);
        };
        expectFailure([&] { store.storeEntry(table, {3, 0, 20}, "Bo"); }, 103);
        fs::remove(lockFile);
    }
    {
        SCOPED_TRACE("a folder that keeps every file made in it");
        const ScopedFaults eachCase(files);
        files.rename = [](const char*, const char*) { return fail(EPERM); };
        files.unlink = [](const char*) { return fail(EPERM); };
        for (int change = 0; change < 2; ++change) {
            try {
                store.storeEntry(table, {3, 0, 20}, "Bo");
                ADD_FAILURE() << "stored, leaving a lock that stops every later change";
            } catch (const ScoreIoError& error) {
                EXPECT_EQ(error.code(), 108) << error.what();
                EXPECT_EQ(error.file(), lockFile);
            }
        }
        EXPECT_EQ(fileBytes(scorePath), before);
    }
    for (const auto& name : folderEntries())
        if (name != "qufehisc.dat") fs::remove(inFolder(name));
    {
        SCOPED_TRACE("another user's stale lock in a folder that keeps it");
        const ScopedFaults eachCase(files);
        plantStale();
        files.userId = [] { return ::geteuid() + 1; };
        files.rename = [&](const char* from, const char* to) { return from == lockFile ? fail(EPERM) : ::rename(from, to); };
        expectFailure([&] { store.storeEntry(table, {3, 0, 20}, "Bo"); }, 106);
        fs::remove(lockFile);
    }
    EXPECT_EQ(fileBytes(scorePath), before);
}

// A save tells its failures: a new file the file system could not make
// durable replaces nothing, nor is the old file written in place then; the
// folder is synced after the rename; a write in place looks at the lock
// right before it.
TEST_F(ScoreFile, ASaveThatCannotBeMadeDurableLeavesTheOldFile) {
    const Bytes old = countingBytes(1280);
    for (const int error : {EIO, ENOSPC, EDQUOT}) {
        SCOPED_TRACE(error);
        const ScopedFaults eachCase(files);
        writeFile(scorePath, old);
        // The new file's: a regular file that is not the old one.
        files.fsync = [&](int fd) {
            struct stat status {}, score {};
            ::fstat(fd, &status);
            ::stat(scorePath.c_str(), &score);
            return S_ISREG(status.st_mode) && status.st_ino != score.st_ino ? fail(error) : ::fsync(fd);
        };
        ScoreTable table;
        expectFailure([&] { store.ResetScores(table); }, error);
        EXPECT_EQ(fileBytes(scorePath), old);
        EXPECT_EQ(folderEntries(), std::vector<std::string>{"qufehisc.dat"});
    }
}

TEST_F(ScoreFile, TheFolderIsSyncedAfterTheRename) {
    ScoreTable table;
    store.ResetScores(table);
    bool renamed = false, folderSyncedAfter = false;
    files.rename = [&](const char* from, const char* to) {
        const int result = ::rename(from, to);
        renamed = renamed || (result == 0 && to == scorePath);
        return result;
    };
    files.fsync = [&](int fd) {
        struct stat status {};
        ::fstat(fd, &status);
        folderSyncedAfter = folderSyncedAfter || (renamed && S_ISDIR(status.st_mode));
        return ::fsync(fd);
    };
    ASSERT_TRUE(store.storeEntry(table, {3, 0, 20}, "Bo"));
    EXPECT_TRUE(renamed);
    EXPECT_TRUE(folderSyncedAfter);
}
