#include "platform/files/PlacingBatch.h"
#include "platform/files/UnnamedFile.h"

#include "support/FailingSync.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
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

}  // namespace

TEST(PlacingBatch, ReportsWaitBehindTheirFilesAndComeInOrder)
{
    ZAVTest::TempDir dir;
    const std::string first = dir.File("a.png");
    const std::string second = dir.File("b.png");
    ZAVTest::WriteText(first, "old a");
    std::vector<std::string> said;
    {
        CPlacingBatch batch;
        EXPECT_EQ(&batch, CPlacingBatch::Current());
        // Nothing waits: the report is given at once.
        batch.Report([&] { said.push_back("start"); });
        EXPECT_EQ(said, std::vector<std::string>{"start"});
        ASSERT_EQ(0, batch.Place(NewFile(first, "new a"), first));
        batch.Report([&] { said.push_back("a: " + ZAVTest::ReadText(first)); });
        ASSERT_EQ(0, batch.Place(NewFile(second, "new b"), second));
        batch.Report([&] { said.push_back("b: " + ZAVTest::ReadText(second)); });
        // Nothing is placed or told before the batch is on disk.
        EXPECT_TRUE(batch.Waiting());
        EXPECT_EQ(said.size(), 1u);
        EXPECT_EQ("old a", ZAVTest::ReadText(first));
        EXPECT_FALSE(std::filesystem::exists(second));
        ASSERT_EQ(0, batch.Flush());
        EXPECT_FALSE(batch.Waiting());
    }
    EXPECT_EQ(said, (std::vector<std::string>{"start", "a: new a", "b: new b"}));
    EXPECT_EQ(nullptr, CPlacingBatch::Current());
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
        bool told = false;
        {
            CPlacingBatch batch;
            ASSERT_EQ(0, batch.Place(NewFile(name, "later"), name));
            batch.Report([&] { told = true; });
        }
        SetUnnamedFilesRefused(false);
        EXPECT_FALSE(told);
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
        bool toldBefore = false;
        bool toldAfter = false;
        batch.Report([&] { toldBefore = true; });
        if (batch.Place(NewFile(first, "later"), first) != 0)
            return 1;
        batch.Report([&] { toldAfter = true; });
        if (batch.Place(NewFile(second, "later"), second) != 0)
            return 2;
        if (batch.Flush() != EIO || batch.FailedName() != first)
            return 3;
        if (!toldBefore || toldAfter)
            return 4;
        return batch.Place(NewFile(second, "last"), second) == EIO ? 0 : 5;
    });
    EXPECT_EQ(0, outcome);
    EXPECT_EQ("earlier", ZAVTest::ReadText(first));
    EXPECT_EQ(ZAVTest::FolderNames(dir.Path()), std::vector<std::string>{"a.png"});
}

// Many more files in a row than the process may open at once go to disk a
// batch at a time on their own, each batch within the descriptors the
// process may open, and every file and report comes out in order.
TEST(PlacingBatch, ManyFilesStayWithinTheDescriptorLimit)
{
    constexpr int kFiles = 1000;
    constexpr rlim_t kOpenAtMost = 192;
    ZAVTest::TempDir dir;
    struct rlimit previous;
    ASSERT_EQ(0, getrlimit(RLIMIT_NOFILE, &previous));
    ASSERT_LT(OpenDescriptors(), kOpenAtMost / 3);
    struct rlimit limited = previous;
    limited.rlim_cur = kOpenAtMost;
    ASSERT_EQ(0, setrlimit(RLIMIT_NOFILE, &limited));
    std::vector<int> told;
    int failure = 0;
    {
        CPlacingBatch batch;
        for (int i = 0; i < kFiles && failure == 0; ++i) {
            const std::string name = dir.File(std::to_string(i) + ".png");
            std::unique_ptr<CNewFileBeside> file = NewFile(name, std::to_string(i));
            failure = file ? batch.Place(std::move(file), name) : errno;
            batch.Report([&told, i] { told.push_back(i); });
        }
        if (failure == 0)
            failure = batch.Flush();
    }
    setrlimit(RLIMIT_NOFILE, &previous);
    ASSERT_EQ(0, failure);
    ASSERT_EQ(told.size(), size_t(kFiles));
    for (int i = 0; i < kFiles; ++i) {
        EXPECT_EQ(told[i], i);
        EXPECT_EQ(ZAVTest::ReadText(dir.File(std::to_string(i) + ".png")), std::to_string(i));
    }
    EXPECT_EQ(ZAVTest::FolderNames(dir.Path()).size(), size_t(kFiles));
}

// Bytes at hand take the name at once without a batch, with the batch
// inside one; a failure the batch met names its own file.
TEST(PlacingBatch, BytesReplaceAFileWithTheBatchOfTheThread)
{
    ZAVTest::TempDir dir;
    const std::string first = dir.File("a.jpg");
    const std::string second = dir.File("b.jpg");
    std::string failedName;
    ASSERT_EQ(0, ReplaceFileInBatch(first, "alone", 5, kNewFileMode, failedName));
    EXPECT_EQ("alone", ZAVTest::ReadText(first));
    {
        CPlacingBatch batch;
        ASSERT_EQ(0, ReplaceFileInBatch(first, "batched", 7, kNewFileMode, failedName));
        EXPECT_EQ("alone", ZAVTest::ReadText(first));
        ASSERT_EQ(0, batch.Flush());
        EXPECT_EQ("batched", ZAVTest::ReadText(first));
    }
    const int outcome = ZAVTest::WithFailingSyncs(EIO, [&] {
        CPlacingBatch batch;
        std::string failed;
        if (ReplaceFileInBatch(first, "lost", 4, kNewFileMode, failed) != 0 || batch.Flush() != EIO)
            return 1;
        return ReplaceFileInBatch(second, "late", 4, kNewFileMode, failed) == EIO && failed == first ? 0 : 2;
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

// A file in place that is appended to: what is reported after its bytes
// waits until they are on disk, and a write the disk lost is reported as
// that file's failure, with nothing told after it.
TEST(PlacingBatch, ReportsWaitForTheBytesOfAKeptFile)
{
    ZAVTest::TempDir dir;
    const std::string name = dir.File("pages.txt");
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    std::vector<std::string> told;
    {
        CPlacingBatch batch;
        ASSERT_EQ(0, WriteWhole(fd, "page 1\n", 7));
        ASSERT_EQ(0, batch.KeepOnDisk(fd, name));
        batch.Report([&] { told.push_back("page 1 saved"); });
        ASSERT_EQ(0, WriteWhole(fd, "page 2\n", 7));
        ASSERT_EQ(0, batch.KeepOnDisk(fd, name));
        batch.Report([&] { told.push_back("page 2 saved"); });
        EXPECT_TRUE(told.empty());
        ASSERT_EQ(0, batch.Flush());
    }
    EXPECT_EQ(told, (std::vector<std::string>{"page 1 saved", "page 2 saved"}));
    const int outcome = ZAVTest::WithFailingSyncs(EIO, [&] {
        CPlacingBatch batch;
        bool toldLost = false;
        if (WriteWhole(fd, "page 3\n", 7) != 0 || batch.KeepOnDisk(fd, name) != 0)
            return 1;
        batch.Report([&] { toldLost = true; });
        if (batch.Flush() != EIO || batch.FailedName() != name)
            return 2;
        return toldLost ? 3 : 0;
    });
    close(fd);
    EXPECT_EQ(0, outcome);
}
