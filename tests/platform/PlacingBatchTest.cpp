#include "platform/files/PlacingBatch.h"
#include "platform/files/UnnamedFile.h"

#include "support/FailingSync.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <thread>
#include <vector>

namespace {

// A new file beside the target holding the text, ready to be placed.
std::unique_ptr<CNewFileBeside> NewFile(const std::string& target, const std::string& text)
{
    std::unique_ptr<CNewFileBeside> file(new CNewFileBeside);
    if (file->Create(target, kNewFileMode) != 0 || WriteWhole(file->Descriptor(), text.data(), text.size()) != 0)
        return nullptr;
    return file;
}

size_t OpenDescriptors()
{
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}));
}

// The lines a batch gives back, each as it is written.
class RecordedLines : public CHeldLineWriter {
public:
    void WriteHeldText(const std::string& text) override { written += text; }
    std::string written;
};

// An appended file that records what the batch tells it.
class RecordedAppends : public CAppendedFile {
public:
    void KeptOnDisk(off_t length) override { kept.push_back(length); }
    void NotKeptOnDisk() override { ++notKept; }
    std::vector<off_t> kept;
    int notKept = 0;
};

// Holds descriptors open until it goes, as a parent that starts the
// program may leave them.
class HeldDescriptors {
public:
    explicit HeldDescriptors(size_t count)
    {
        for (size_t i = 0; i < count; ++i) {
            const int fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
            if (fd < 0)
                break;
            m_fds.push_back(fd);
        }
    }
    ~HeldDescriptors()
    {
        for (const int fd : m_fds)
            close(fd);
    }
    size_t Count() const { return m_fds.size(); }

private:
    std::vector<int> m_fds;
};

// The descriptor limit lowered while it lives.
class LoweredDescriptorLimit {
public:
    explicit LoweredDescriptorLimit(rlim_t most)
    {
        getrlimit(RLIMIT_NOFILE, &m_previous);
        struct rlimit limited = m_previous;
        limited.rlim_cur = most;
        m_set = setrlimit(RLIMIT_NOFILE, &limited) == 0;
    }
    ~LoweredDescriptorLimit() { setrlimit(RLIMIT_NOFILE, &m_previous); }
    bool Set() const { return m_set; }

private:
    struct rlimit m_previous;
    bool m_set = false;
};

}  // namespace

TEST(PlacingBatch, LinesWaitBehindTheirFilesAndComeInOrder)
{
    ZAVTest::TempDir dir;
    const std::string first = dir.File("a.png");
    const std::string second = dir.File("b.png");
    ZAVTest::WriteText(first, "old a");
    RecordedLines log;
    RecordedLines otherLog;
    {
        CPlacingBatch batch;
        // Nothing waits: the line is written at once.
        batch.HoldLine(log, "start\n");
        EXPECT_EQ(log.written, "start\n");
        ASSERT_EQ(0, batch.Place(NewFile(first, "new a"), first));
        batch.HoldLine(log, "a saved\n");
        ASSERT_EQ(0, batch.Place(NewFile(second, "new b"), second));
        batch.HoldLine(otherLog, "b seen\n");
        batch.HoldLine(log, "b saved\n");
        // Nothing is placed or told before the batch is on disk.
        EXPECT_TRUE(batch.Waiting());
        EXPECT_EQ(log.written, "start\n");
        EXPECT_EQ("old a", ZAVTest::ReadText(first));
        EXPECT_FALSE(std::filesystem::exists(second));
        ASSERT_EQ(0, batch.Flush());
        EXPECT_FALSE(batch.Waiting());
    }
    EXPECT_EQ(log.written, "start\na saved\nb saved\n");
    EXPECT_EQ(otherLog.written, "b seen\n");
    EXPECT_EQ("new a", ZAVTest::ReadText(first));
    EXPECT_EQ(ZAVTest::FolderNames(dir.Path()), (std::vector<std::string>{"a.png", "b.png"}));
}

// A batch let go of without a flush (a command that failed) leaves the
// names as they were and no file beside them, named or unnamed.
TEST(PlacingBatch, WhatWaitsIsDroppedWithTheBatch)
{
    for (const bool named : {false, true}) {
        SCOPED_TRACE(named ? "named" : "unnamed");
        SetUnnamedFilesRefused(named);
        ZAVTest::TempDir dir;
        const std::string name = dir.File("a.png");
        ZAVTest::WriteText(name, "earlier");
        RecordedLines log;
        {
            CPlacingBatch batch;
            ASSERT_EQ(0, batch.Place(NewFile(name, "later"), name));
            batch.HoldLine(log, "saved");
        }
        SetUnnamedFilesRefused(false);
        EXPECT_EQ(log.written, "");
        EXPECT_EQ("earlier", ZAVTest::ReadText(name));
        EXPECT_EQ(ZAVTest::FolderNames(dir.Path()), std::vector<std::string>{"a.png"});
    }
}

// A write the disk lost shows at the sync: no file of the batch is placed,
// no report after the first file is given, and every later file is
// refused with the same failure.
TEST(PlacingBatch, ALostWritePlacesNothingAndTellsNothing)
{
    ZAVTest::TempDir dir;
    const std::string first = dir.File("a.png");
    const std::string second = dir.File("b.png");
    ZAVTest::WriteText(first, "earlier");
    const int outcome = ZAVTest::WithFailingSyncs(EIO, [&] {
        CPlacingBatch batch;
        RecordedLines log;
        batch.HoldLine(log, "before ");
        if (batch.Place(NewFile(first, "later"), first) != 0)
            return 1;
        batch.HoldLine(log, "after");
        if (batch.Place(NewFile(second, "later"), second) != 0)
            return 2;
        if (batch.Flush() != EIO || batch.FailedName() != first)
            return 3;
        if (log.written != "before ")
            return 4;
        return batch.Place(NewFile(second, "last"), second) == EIO ? 0 : 5;
    });
    EXPECT_EQ(0, outcome);
    EXPECT_EQ("earlier", ZAVTest::ReadText(first));
    EXPECT_EQ(ZAVTest::FolderNames(dir.Path()), std::vector<std::string>{"a.png"});
}

// Many more files in a row than the process may open at once go to disk a
// batch at a time on their own, each batch within the descriptors still
// free (those a parent left open taken into account), and every file and
// line comes out in order.
TEST(PlacingBatch, ManyFilesStayWithinTheFreeDescriptors)
{
    constexpr int kFiles = 600;
    constexpr rlim_t kOpenAtMost = 192;
    const struct {
        const char* name;
        size_t held;
    } cases[] = {{"none held", 0}, {"most held by the parent", kOpenAtMost - 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ZAVTest::TempDir dir;
        ASSERT_LT(OpenDescriptors(), size_t(32));
        const LoweredDescriptorLimit limit(kOpenAtMost);
        ASSERT_TRUE(limit.Set());
        const HeldDescriptors held(c.held);
        ASSERT_EQ(held.Count(), c.held);
        RecordedLines log;
        std::string expected;
        int failure = 0;
        {
            CPlacingBatch batch;
            EXPECT_LE(2 * batch.BatchFiles(), kOpenAtMost - OpenDescriptors());
            for (int i = 0; i < kFiles && failure == 0; ++i) {
                const std::string name = dir.File(std::to_string(i) + ".png");
                std::unique_ptr<CNewFileBeside> file = NewFile(name, std::to_string(i));
                failure = file ? batch.Place(std::move(file), name) : errno;
                batch.HoldLine(log, std::to_string(i) + "\n");
                expected += std::to_string(i) + "\n";
            }
            if (failure == 0)
                failure = batch.Flush();
        }
        ASSERT_EQ(0, failure);
        EXPECT_EQ(log.written, expected);
        for (int i = 0; i < kFiles; i += 97)
            EXPECT_EQ(ZAVTest::ReadText(dir.File(std::to_string(i) + ".png")), std::to_string(i));
        EXPECT_EQ(ZAVTest::FolderNames(dir.Path()).size(), size_t(kFiles));
    }
}

// A file that cannot be made for want of a descriptor is made once the
// batch has let go of its own: nothing is lost to the limit.
TEST(PlacingBatch, AFileShortOfADescriptorIsMadeOnceTheBatchLetsGo)
{
    ZAVTest::TempDir dir;
    CPlacingBatch batch;
    // One batch to disk first: the sanitizers check the worker's type once,
    // through a pipe, which they could not open with no descriptor left.
    ASSERT_EQ(0, batch.Place(NewFile(dir.File("first.jpg"), "first"), dir.File("first.jpg")));
    ASSERT_EQ(0, batch.Flush());
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i) {
        names.push_back(dir.File(std::to_string(i) + ".jpg"));
        ASSERT_EQ(0, batch.Place(NewFile(names.back(), "held"), names.back()));
    }
    // No descriptor left but those the batch holds.
    const int lowestFree = dup(0);
    ASSERT_GE(lowestFree, 0);
    close(lowestFree);
    bool refusedForWant = false;
    int made = -1;
    CNewFileBeside file;
    {
        const LoweredDescriptorLimit limit(static_cast<rlim_t>(lowestFree));
        ASSERT_TRUE(limit.Set());
        CNewFileBeside refused;
        refusedForWant = IsOutOfDescriptors(refused.Create(dir.File("x.jpg"), kNewFileMode));
        made = MakingRoom(&batch, [&] { return file.Create(dir.File("x.jpg"), kNewFileMode); });
    }
    EXPECT_TRUE(refusedForWant);
    EXPECT_EQ(0, made);
    EXPECT_FALSE(batch.Waiting());
    for (const std::string& name : names)
        EXPECT_EQ("held", ZAVTest::ReadText(name));
}

TEST(PlacingBatch, BytesReplaceAFileWithTheBatchGiven)
{
    ZAVTest::TempDir dir;
    const std::string first = dir.File("a.jpg");
    const std::string second = dir.File("b.jpg");
    std::string failedName;
    ASSERT_EQ(0, ReplaceFileInBatch(nullptr, first, "alone", 5, kNewFileMode, failedName));
    EXPECT_EQ("alone", ZAVTest::ReadText(first));
    {
        CPlacingBatch batch;
        ASSERT_EQ(0, ReplaceFileInBatch(&batch, first, "batched", 7, kNewFileMode, failedName));
        EXPECT_EQ("alone", ZAVTest::ReadText(first));
        ASSERT_EQ(0, batch.Flush());
        EXPECT_EQ("batched", ZAVTest::ReadText(first));
    }
    const int outcome = ZAVTest::WithFailingSyncs(EIO, [&] {
        CPlacingBatch batch;
        std::string failed;
        if (ReplaceFileInBatch(&batch, first, "lost", 4, kNewFileMode, failed) != 0 || batch.Flush() != EIO)
            return 1;
        return ReplaceFileInBatch(&batch, second, "late", 4, kNewFileMode, failed) == EIO && failed == first ? 0 : 2;
    });
    EXPECT_EQ(0, outcome);
    EXPECT_EQ("batched", ZAVTest::ReadText(first));
    EXPECT_EQ(ZAVTest::FolderNames(dir.Path()), std::vector<std::string>{"a.jpg"});
}

// A name a folder holds fails its file at once, as without a batch; the
// batch goes on with the others.
TEST(PlacingBatch, ANameAFolderHoldsFailsItsFileAlone)
{
    ZAVTest::TempDir dir;
    const std::string taken = dir.File("a.png");
    const std::string free = dir.File("b.png");
    std::filesystem::create_directory(taken);
    CPlacingBatch batch;
    EXPECT_EQ(EISDIR, batch.Place(NewFile(taken, "lost"), taken));
    EXPECT_EQ(0, batch.Failure());
    ASSERT_EQ(0, batch.Place(NewFile(free, "kept"), free));
    ASSERT_EQ(0, batch.Flush());
    EXPECT_TRUE(std::filesystem::is_directory(taken));
    EXPECT_EQ("kept", ZAVTest::ReadText(free));
    EXPECT_EQ(ZAVTest::FolderNames(dir.Path()), (std::vector<std::string>{"a.png", "b.png"}));
}

// A file in place that is appended to: the lines after its bytes wait
// until they are on disk, and the file is told how far it is kept. A write
// the disk lost is that file's failure: nothing is told after it, and the
// file is told to go back to what is kept.
TEST(PlacingBatch, LinesWaitForTheBytesOfAnAppendedFile)
{
    ZAVTest::TempDir dir;
    const std::string name = dir.File("pages.txt");
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    RecordedLines log;
    RecordedAppends appended;
    {
        CPlacingBatch batch;
        ASSERT_EQ(0, WriteWhole(fd, "page 1\n", 7));
        ASSERT_EQ(0, batch.KeepAppended(appended, fd, name, 7));
        batch.HoldLine(log, "page 1 saved\n");
        ASSERT_EQ(0, WriteWhole(fd, "page 2\n", 7));
        ASSERT_EQ(0, batch.KeepAppended(appended, fd, name, 14));
        batch.HoldLine(log, "page 2 saved\n");
        EXPECT_EQ(log.written, "");
        ASSERT_EQ(0, batch.Flush());
    }
    EXPECT_EQ(log.written, "page 1 saved\npage 2 saved\n");
    EXPECT_EQ(appended.kept, std::vector<off_t>{14});
    EXPECT_EQ(appended.notKept, 0);
    const int outcome = ZAVTest::WithFailingSyncs(EIO, [&] {
        CPlacingBatch batch;
        RecordedLines lostLog;
        RecordedAppends lost;
        if (WriteWhole(fd, "page 3\n", 7) != 0 || batch.KeepAppended(lost, fd, name, 21) != 0)
            return 1;
        batch.HoldLine(lostLog, "page 3 saved\n");
        if (batch.Flush() != EIO || batch.FailedName() != name)
            return 2;
        if (!lostLog.written.empty() || !lost.kept.empty())
            return 3;
        return lost.notKept == 1 ? 0 : 4;
    });
    close(fd);
    EXPECT_EQ(0, outcome);
}

// A batch goes to disk once it is a moment old, without waiting to be
// full: files and their lines appear while a long job runs.
TEST(PlacingBatch, AnOldBatchGoesToDiskWithoutBeingFull)
{
    ZAVTest::TempDir dir;
    RecordedLines log;
    CPlacingBatch batch;
    ASSERT_GT(batch.BatchFiles(), 2u);
    // Guards against a batch that never goes, not speed: the lines come
    // within a second even on a busy machine.
    constexpr auto kMostWait = std::chrono::seconds(120);
    const auto start = std::chrono::steady_clock::now();
    // Each file arrives as a slow job would give it.
    for (int i = 0; log.written.empty() && std::chrono::steady_clock::now() - start < kMostWait; ++i) {
        const std::string name = dir.File(std::to_string(i) + ".png");
        ASSERT_EQ(0, batch.Place(NewFile(name, "x"), name));
        batch.HoldLine(log, name + "\n");
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_FALSE(log.written.empty());
    ASSERT_EQ(0, batch.Flush());
}
