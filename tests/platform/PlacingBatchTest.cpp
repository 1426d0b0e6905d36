#include "platform/files/PlacingBatch.h"
#include "platform/files/UnnamedFile.h"

#include "support/FailingSync.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <thread>
#include <vector>

namespace {

// Hang guard, not a speed check: a batch puts closed work on disk a quarter
// of a second after it is closed, and even a sanitizer build on a slow busy
// machine does so within a few seconds.
constexpr auto kHangGuard = std::chrono::seconds(120);
// Hang guard of a child process that checks a stop, ended by SIGALRM
// rather than hanging the test program: far above the second or so such a
// child takes in a sanitizer build on a slow, busy machine.
constexpr unsigned kChildHangGuardSeconds = 300;
// How far apart a slow job hands its files: shorter than the batch's
// moment, so that a moment put off by each line would never come, and long
// enough that the batch cannot fill before the moment however slow the
// machine (a full batch of 512 takes almost a minute).
constexpr auto kBetweenFiles = std::chrono::milliseconds(100);
// Long enough for the batch's moment to pass several times over: what is
// still not placed then is not placed by the moment at all.
constexpr auto kSeveralBatchMoments = std::chrono::seconds(1);

// Without a call on any batch: the batch's own thread does the work.
bool Eventually(const std::function<bool()>& condition)
{
    return ZAVTest::Eventually(condition, kHangGuard);
}

// A new file beside the target made through the output and holding the
// text, ready to be placed; null when it could not be made.
std::unique_ptr<CNewFileBeside> NewFile(CFileOutput& output, const std::string& target, const std::string& text)
{
    std::unique_ptr<CNewFileBeside> file(new CNewFileBeside);
    if (output.CreateFile(*file, target, kNewFileMode) != 0 ||
        WriteWhole(file->Descriptor(), text.data(), text.size()) != 0)
        return nullptr;
    return file;
}

// What a name holds, "(none)" when nothing does; never throws, as it runs
// on the placer's thread.
std::string Held(const std::string& name)
{
    try {
        return ZAVTest::FileExists(name) ? ZAVTest::ReadText(name) : "(none)";
    } catch (...) {
        return "(unreadable)";
    }
}

size_t OpenDescriptors()
{
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}));
}

// The lines a batch gives back, each write with what look() saw at the
// moment it was written (the names before it, say). The placer's thread
// writes them, the test reads them.
class RecordedLines : public CHeldLineWriter {
public:
    struct Write {
        std::string text;
        std::string seen;
        bool operator==(const Write& other) const { return text == other.text && seen == other.seen; }
    };
    explicit RecordedLines(std::function<std::string()> look = nullptr) : m_look(std::move(look)) {}

    int WriteHeldText(const std::string& text, std::string& failureText) override
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (m_failure) {
            failureText = m_failureText;
            return m_failure;
        }
        m_writes.push_back(Write{text, m_look ? m_look() : ""});
        return 0;
    }
    // Every later write fails with err.
    void FailWith(int err, const std::string& failureText)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_failure = err;
        m_failureText = failureText;
    }
    std::vector<Write> Writes() const
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_writes;
    }
    std::string Written() const
    {
        std::string text;
        for (const Write& write : Writes())
            text += write.text;
        return text;
    }

private:
    mutable std::mutex m_mutex;
    std::function<std::string()> m_look;
    std::vector<Write> m_writes;
    int m_failure = 0;
    std::string m_failureText;
};

// Lines appended to a file, for a child process whose memory the test
// cannot read.
class LinesFile : public CHeldLineWriter {
public:
    explicit LinesFile(const std::string& path) : m_fd(open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT, 0644)) {}
    ~LinesFile() { close(m_fd); }
    int WriteHeldText(const std::string& text, std::string&) override
    {
        return WriteWhole(m_fd, text.data(), text.size());
    }

private:
    int m_fd;
};

// A file in place appended to through its own descriptor, which records
// what the batch tells it and goes back to the length last kept when told
// its later bytes are not kept, as a writer of such a file does.
class RecordedAppends : public CAppendedFile {
public:
    explicit RecordedAppends(const std::string& path)
        : m_fd(open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644))
    {
        struct stat info;
        m_length = m_keptLength = fstat(m_fd, &info) == 0 ? info.st_size : 0;
    }
    ~RecordedAppends() { close(m_fd); }
    RecordedAppends(const RecordedAppends&) = delete;
    RecordedAppends& operator=(const RecordedAppends&) = delete;

    int AppendNow(const std::string& bytes) override
    {
        if (const int failure = WriteWhole(m_fd, bytes.data(), bytes.size())) {
            if (ftruncate(m_fd, m_length) != 0)
                return errno;
            return failure;
        }
        m_length += static_cast<off_t>(bytes.size());
        return 0;
    }
    off_t Length() const override { return m_length; }
    int Descriptor() const override { return m_fd; }
    void KeptOnDisk(off_t length) override
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_kept.push_back(length);
        m_keptLength = length;
    }
    void NotKeptOnDisk() override
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        ++m_notKept;
        m_length = m_keptLength;
        if (ftruncate(m_fd, m_keptLength) != 0)
            m_length = -1;
    }

    std::vector<off_t> Kept() const
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_kept;
    }
    int NotKept() const
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_notKept;
    }

private:
    int m_fd;
    off_t m_length = 0;
    mutable std::mutex m_mutex;
    off_t m_keptLength = 0;
    std::vector<off_t> m_kept;
    int m_notKept = 0;
};

// Runs the action in a child process and returns what it returned (0 to
// 125), -1 when the child could not be made or died otherwise. A stop
// leaves the batch waiting for the end of the process, which only a child
// can give it.
int InChild(const std::function<int()>& action)
{
    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        alarm(kChildHangGuardSeconds);
        // _exit: the child runs no handlers of the parent's tests, and no
        // destructor of a stopped batch.
        _exit(action());
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// Files made named beside their target (as where the file system refuses
// unnamed files) while it lives.
class UnnamedFilesRefused {
public:
    explicit UnnamedFilesRefused(bool refused) { SetUnnamedFilesRefused(refused); }
    ~UnnamedFilesRefused() { SetUnnamedFilesRefused(false); }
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

// Text is written only once the files handed before it are in place, in
// the order it was handed; text behind no file is written at once, and the
// pieces of one line go out in one write.
TEST(PlacingBatch, LinesWaitBehindTheirFilesAndComeInOrder)
{
    ZAVTest::TempDir dir;
    const std::string first = dir.File("a.png");
    const std::string second = dir.File("b.png");
    ZAVTest::WriteText(first, "old a");
    RecordedLines log([&] { return Held(first) + ", " + Held(second); });
    {
        CPlacingBatch batch(log);
        ASSERT_EQ(0, batch.HoldText("start\n"));
        ASSERT_TRUE(Eventually([&] { return !log.Written().empty(); }));
        ASSERT_EQ(0, batch.HoldText("Save a ... "));
        ASSERT_EQ(0, batch.Place(NewFile(batch, first, "new a"), first, "Cannot save a"));
        ASSERT_EQ(0, batch.HoldText("Ok.\n"));
        ASSERT_EQ(0, batch.HoldText("Save b ... "));
        ASSERT_EQ(0, batch.Place(NewFile(batch, second, "new b"), second, "Cannot save b"));
        ASSERT_EQ(0, batch.HoldText("Ok."));
        ASSERT_EQ(0, batch.HoldText("\n"));
        ASSERT_EQ(0, batch.Flush());
    }
    using Write = RecordedLines::Write;
    const std::vector<Write> writes = log.Writes();
    EXPECT_EQ(log.Written(), "start\nSave a ... Ok.\nSave b ... Ok.\n");
    ASSERT_GE(writes.size(), 2u);
    EXPECT_EQ(writes[0], (Write{"start\n", "old a, (none)"}));
    for (const Write& write : writes) {
        SCOPED_TRACE(write.text);
        EXPECT_EQ(write.text.back(), '\n');
        // b may have gone with a or in a later round.
        if (write.text.find("Save a") != std::string::npos)
            EXPECT_EQ(write.seen.substr(0, 7), "new a, ");
        if (write.text.find("Save b") != std::string::npos)
            EXPECT_EQ(write.seen, "new a, new b");
    }
    EXPECT_EQ(ZAVTest::FolderNames(dir.Path()), (std::vector<std::string>{"a.png", "b.png"}));
}

// A batch let go of without a flush (a command that failed) leaves the
// names as they were and no file beside them, named or unnamed, and an
// appended file back at what is on disk.
TEST(PlacingBatch, WhatWaitsIsDroppedWithTheBatch)
{
    for (const bool named : {false, true}) {
        SCOPED_TRACE(named ? "named" : "unnamed");
        const UnnamedFilesRefused refused(named);
        ZAVTest::TempDir dir;
        const std::string name = dir.File("a.png");
        ZAVTest::WriteText(name, "earlier");
        ZAVTest::WriteText(dir.File("pages.txt"), "page 1\n");
        RecordedAppends pages(dir.File("pages.txt"));
        RecordedLines log;
        {
            CPlacingBatch batch(log);
            // No line after them: nothing closes their work, so the batch
            // never puts them on disk of itself.
            ASSERT_EQ(0, batch.Place(NewFile(batch, name, "later"), name, "Cannot save a"));
            ASSERT_EQ(0, batch.Append(pages, "page 2\n", dir.File("pages.txt"), "Cannot write pages"));
        }
        EXPECT_EQ("earlier", ZAVTest::ReadText(name));
        EXPECT_EQ("page 1\n", ZAVTest::ReadText(dir.File("pages.txt")));
        EXPECT_EQ(pages.NotKept(), 1);
        EXPECT_EQ(ZAVTest::FolderNames(dir.Path()), (std::vector<std::string>{"a.png", "pages.txt"}));
    }
}

// A write the disk lost shows at the sync: no file of the batch is placed,
// every later file is refused with the same failure, and the failure reads
// with the first file's own text. The log holds what came before that file,
// the open line that told of it included, for the failure to end; nothing
// after it.
TEST(PlacingBatch, ALostWritePlacesNothingAndTellsNothing)
{
    ZAVTest::TempDir dir;
    const std::string first = dir.File("a.png");
    const std::string second = dir.File("b.png");
    const std::string logName = dir.File("log.txt");
    ZAVTest::WriteText(first, "earlier");
    const int outcome = ZAVTest::WithFailingSyncs(EIO, [&] {
        LinesFile log(logName);
        CPlacingBatch batch(log);
        if (batch.HoldText("before\nSave a ... ") != 0)
            return 1;
        // Both files and their lines in one round, whether the batch's
        // moment or the flush sends them.
        if (batch.Place(NewFile(batch, first, "later"), first, "Cannot save a") != 0 ||
            batch.HoldText("Ok.\nSave b ... ") != 0 ||
            batch.Place(NewFile(batch, second, "later"), second, "Cannot save b") != 0 || batch.HoldText("Ok.\n") != 0)
            return 2;
        if (batch.Flush() != EIO)
            return 3;
        const PlacingFailure failure = batch.Failure();
        if (failure.err != EIO || failure.text != "Cannot save a")
            return 4;
        if (batch.HoldText("later\n") != EIO)
            return 5;
        return batch.Place(NewFile(batch, second, "last"), second, "Cannot save b") == EIO ? 0 : 6;
    });
    EXPECT_EQ(0, outcome);
    EXPECT_EQ("before\nSave a ... ", ZAVTest::ReadText(logName));
    EXPECT_EQ("earlier", ZAVTest::ReadText(first));
    EXPECT_EQ(ZAVTest::FolderNames(dir.Path()), (std::vector<std::string>{"a.png", "log.txt"}));
}

// Text its log does not take is the batch's failure, with the log's own
// text: whether it stood behind a file or not, nothing after it is written
// and every later call is refused.
TEST(PlacingBatch, ALineTheLogRefusesFailsTheBatch)
{
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "held behind a file" : "behind no file");
        ZAVTest::TempDir dir;
        const std::string picture = dir.File("a.png");
        RecordedLines log;
        log.FailWith(ENOSPC, "Cannot write file 'log.txt'!");
        CPlacingBatch batch(log);
        if (held) {
            ASSERT_EQ(0, batch.Place(NewFile(batch, picture, "a"), picture, "Cannot save a"));
        }
        batch.HoldText("a saved\n");
        EXPECT_EQ(ENOSPC, batch.Flush());
        const PlacingFailure failure = batch.Failure();
        EXPECT_EQ(failure.err, ENOSPC);
        EXPECT_EQ(failure.text, "Cannot write file 'log.txt'!");
        EXPECT_EQ(ENOSPC, batch.HoldText("other\n"));
        EXPECT_EQ(ENOSPC, batch.Place(NewFile(batch, dir.File("b.png"), "b"), dir.File("b.png"), "Cannot save b"));
        EXPECT_EQ(log.Written(), "");
        // The file before the line was on disk and in place already.
        EXPECT_EQ(ZAVTest::FolderNames(dir.Path()),
                  held ? std::vector<std::string>{"a.png"} : std::vector<std::string>{});
    }
}

// Many more files in a row than the process may open at once go to disk a
// batch at a time on their own, each batch within the descriptors still
// free (those a parent left open taken into account), and every file and
// line comes out in order.
TEST(PlacingBatch, ManyFilesStayWithinTheFreeDescriptors)
{
    constexpr int kFiles = 600;
    constexpr rlim_t kOpenAtMost = 192;
    constexpr size_t kLeftToTheJob = 8;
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
        size_t mostOpen = 0;
        {
            CPlacingBatch batch(log);
            for (int i = 0; i < kFiles && failure == 0; ++i) {
                const std::string name = dir.File(std::to_string(i) + ".png");
                std::unique_ptr<CNewFileBeside> file = NewFile(batch, name, std::to_string(i));
                failure = file ? batch.Place(std::move(file), name, "Cannot save " + name) : errno;
                if (failure == 0)
                    failure = batch.HoldText(std::to_string(i) + "\n");
                expected += std::to_string(i) + "\n";
                mostOpen = std::max(mostOpen, OpenDescriptors());
            }
            if (failure == 0)
                failure = batch.Flush();
        }
        ASSERT_EQ(0, failure);
        // The job keeps room for opens of its own (a plug-in, a store).
        EXPECT_LE(mostOpen + kLeftToTheJob, size_t(kOpenAtMost));
        EXPECT_EQ(log.Written(), expected);
        for (int i = 0; i < kFiles; i += 97)
            EXPECT_EQ(ZAVTest::ReadText(dir.File(std::to_string(i) + ".png")), std::to_string(i));
        EXPECT_EQ(ZAVTest::FolderNames(dir.Path()).size(), size_t(kFiles));
    }
}

// A file that cannot be made for want of a descriptor is made once the
// batch has let go of its own, whether made through the batch or opened
// by the writer's own attempt, named beside its target or not: nothing is
// lost to the limit, and later batches stay within it.
TEST(PlacingBatch, AFileShortOfADescriptorIsMadeOnceTheBatchLetsGo)
{
    using Make = std::function<int(CPlacingBatch&, CNewFileBeside&, const std::string&)>;
    const Make throughTheBatch = [](CPlacingBatch& batch, CNewFileBeside& file, const std::string& target) {
        return batch.CreateFile(file, target, kNewFileMode);
    };
    const Make ownAttempt = [](CPlacingBatch& batch, CNewFileBeside& file, const std::string& target) {
        return batch.MakingRoom([&] { return file.Create(target, kNewFileMode); });
    };
    const struct {
        const char* name;
        Make make;
        bool named;
    } cases[] = {{"through the batch", throughTheBatch, false},
                 {"the writer's own attempt", ownAttempt, false},
                 {"through the batch, named", throughTheBatch, true},
                 {"the writer's own attempt, named", ownAttempt, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const UnnamedFilesRefused refused(c.named);
        ZAVTest::TempDir dir;
        RecordedLines log;
        CPlacingBatch batch(log);
        // One batch to disk first, with a line: the sanitizers check the
        // types the batch's thread meets (its own, the log's) once, through a
        // pipe, which they could not open with no descriptor left.
        ASSERT_EQ(0, batch.Place(NewFile(batch, dir.File("first.jpg"), "first"), dir.File("first.jpg"), "first"));
        ASSERT_EQ(0, batch.HoldText("first\n"));
        ASSERT_EQ(0, batch.Flush());
        std::vector<std::string> names;
        for (int i = 0; i < 3; ++i) {
            names.push_back(dir.File(std::to_string(i) + ".jpg"));
            ASSERT_EQ(0, batch.Place(NewFile(batch, names.back(), "held"), names.back(), "held"));
        }
        // No descriptor left but those the batch holds.
        const int lowestFree = dup(0);
        ASSERT_GE(lowestFree, 0);
        close(lowestFree);
        bool refusedForWant = false;
        int made = -1;
        bool roomLeft = false;
        CNewFileBeside file;
        {
            const LoweredDescriptorLimit limit(static_cast<rlim_t>(lowestFree));
            ASSERT_TRUE(limit.Set());
            CNewFileBeside refused;
            refusedForWant = IsOutOfDescriptors(refused.Create(dir.File("x.jpg"), kNewFileMode));
            made = c.make(batch, file, dir.File("x.jpg"));
            // The limit leaves three descriptors besides the file just
            // made: later files go one at a time, so that the job keeps one
            // of its own however quickly they come.
            for (int i = 0; i < 2 && made == 0; ++i) {
                const std::string later = dir.File("later" + std::to_string(i) + ".jpg");
                ASSERT_EQ(0, batch.Place(NewFile(batch, later, "later"), later, "later"));
                ASSERT_EQ(0, batch.HoldText(later + "\n"));
            }
            const int own = open("/dev/null", O_RDONLY | O_CLOEXEC);
            roomLeft = own >= 0;
            if (own >= 0)
                close(own);
        }
        EXPECT_TRUE(refusedForWant);
        EXPECT_EQ(0, made);
        EXPECT_TRUE(roomLeft);
        EXPECT_EQ(0, batch.Failure().err);
        for (const std::string& name : names)
            EXPECT_EQ("held", ZAVTest::ReadText(name));
    }
}

TEST(PlacingBatch, BytesReplaceAFileThroughTheOutputGiven)
{
    ZAVTest::TempDir dir;
    const std::string first = dir.File("a.jpg");
    const std::string second = dir.File("b.jpg");
    ASSERT_EQ(0, ReplaceFileThrough(nullptr, first, "alone", 5, kNewFileMode, "Cannot save a"));
    EXPECT_EQ("alone", ZAVTest::ReadText(first));
    RecordedLines log;
    {
        CPlacingBatch batch(log);
        ASSERT_EQ(0, ReplaceFileThrough(&batch, first, "batched", 7, kNewFileMode, "Cannot save a"));
        EXPECT_EQ("alone", ZAVTest::ReadText(first));
        ASSERT_EQ(0, batch.Flush());
        EXPECT_EQ("batched", ZAVTest::ReadText(first));
    }
    const int outcome = ZAVTest::WithFailingSyncs(EIO, [&] {
        CPlacingBatch batch(log);
        if (ReplaceFileThrough(&batch, first, "lost", 4, kNewFileMode, "Cannot save a") != 0 || batch.Flush() != EIO)
            return 1;
        if (ReplaceFileThrough(&batch, second, "late", 4, kNewFileMode, "Cannot save b") != EIO)
            return 2;
        return batch.Failure().text == "Cannot save a" ? 0 : 3;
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
    RecordedLines log;
    CPlacingBatch batch(log);
    EXPECT_EQ(EISDIR, batch.Place(NewFile(batch, taken, "lost"), taken, "Cannot save a"));
    EXPECT_EQ(0, batch.Failure().err);
    ASSERT_EQ(0, batch.Place(NewFile(batch, free, "kept"), free, "Cannot save b"));
    ASSERT_EQ(0, batch.Flush());
    EXPECT_TRUE(std::filesystem::is_directory(taken));
    EXPECT_EQ("kept", ZAVTest::ReadText(free));
    EXPECT_EQ(ZAVTest::FolderNames(dir.Path()), (std::vector<std::string>{"a.png", "b.png"}));
}

// A file in place that is appended to: a line waits until the bytes before
// it are on disk, and the file is told how far it is kept, also when it is
// appended to again while the batch puts the closed work on disk. A write
// the disk lost is that file's failure: nothing is told after it, and the
// file is told to go back to what is kept.
TEST(PlacingBatch, LinesWaitForTheBytesOfAnAppendedFile)
{
    ZAVTest::TempDir dir;
    const std::string name = dir.File("pages.txt");
    RecordedAppends pages(name);
    RecordedLines log([&] {
        const std::vector<off_t> kept = pages.Kept();
        return kept.empty() ? std::string("nothing kept") : std::to_string(kept.back()) + " kept";
    });
    {
        CPlacingBatch batch(log);
        ASSERT_EQ(0, batch.Append(pages, "page 1\n", name, "Cannot write pages"));
        ASSERT_EQ(0, batch.HoldText("page 1 saved\n"));
        ASSERT_EQ(0, batch.Append(pages, "page 2\n", name, "Cannot write pages"));
        // The batch puts the closed work on disk of itself meanwhile.
        ASSERT_TRUE(Eventually([&] { return !log.Written().empty(); }));
        ASSERT_EQ(0, batch.Append(pages, "page 3\n", name, "Cannot write pages"));
        ASSERT_EQ(0, batch.HoldText("pages 2 and 3 saved\n"));
        ASSERT_EQ(0, batch.Flush());
    }
    using Write = RecordedLines::Write;
    EXPECT_EQ(log.Writes(), (std::vector<Write>{{"page 1 saved\n", "7 kept"}, {"pages 2 and 3 saved\n", "21 kept"}}));
    EXPECT_EQ(pages.Kept(), (std::vector<off_t>{7, 21}));
    EXPECT_EQ(pages.NotKept(), 0);
    EXPECT_EQ(ZAVTest::ReadText(name), "page 1\npage 2\npage 3\n");
    const int outcome = ZAVTest::WithFailingSyncs(EIO, [&] {
        RecordedLines lostLog;
        CPlacingBatch batch(lostLog);
        RecordedAppends lost(name);
        if (batch.Append(lost, "page 4\n", name, "Cannot write pages") != 0 || batch.HoldText("page 4 saved\n") != 0)
            return 1;
        if (batch.Flush() != EIO || batch.Failure().text != "Cannot write pages")
            return 2;
        if (!lostLog.Written().empty() || !lost.Kept().empty())
            return 3;
        return lost.NotKept() == 1 ? 0 : 4;
    });
    EXPECT_EQ(0, outcome);
    EXPECT_EQ(ZAVTest::ReadText(name), "page 1\npage 2\npage 3\n");
}

// Work a line closed goes to disk a moment later on the placer's own
// thread, with no further call on the batch, and its line is written once
// the file is in place. A file no line closed yet is not placed by that
// moment, however long it waits: only a flush places it.
TEST(PlacingBatch, ClosedWorkGoesToDiskOfItselfAndOpenWorkWaitsForTheFlush)
{
    ZAVTest::TempDir dir;
    const std::string closed = dir.File("a.png");
    const std::string open = dir.File("b.png");
    RecordedLines log([&] { return Held(closed) + ", " + Held(open); });
    CPlacingBatch batch(log);
    ASSERT_EQ(0, batch.Place(NewFile(batch, closed, "a"), closed, "Cannot save a"));
    ASSERT_EQ(0, batch.HoldText("a saved\n"));
    ASSERT_EQ(0, batch.Place(NewFile(batch, open, "b"), open, "Cannot save b"));
    ASSERT_TRUE(Eventually([&] { return !log.Written().empty(); }));
    std::this_thread::sleep_for(kSeveralBatchMoments);
    using Write = RecordedLines::Write;
    EXPECT_EQ(log.Writes(), (std::vector<Write>{{"a saved\n", "a, (none)"}}));
    EXPECT_EQ(ZAVTest::FolderNames(dir.Path()), std::vector<std::string>{"a.png"});
    ASSERT_EQ(0, batch.Flush());
    EXPECT_EQ("b", ZAVTest::ReadText(open));
}

// Files that keep coming, each with its line, do not put the batch's
// moment off: the first of them go to disk long before the batch is full.
TEST(PlacingBatch, ABatchGoesToDiskWhileFilesKeepComing)
{
    ZAVTest::TempDir dir;
    RecordedLines log;
    // Far more than a slow job hands before the batch's moment, and far
    // fewer than the descriptors free let a batch take.
    constexpr size_t kLongBeforeFull = 20;
    struct rlimit limit;
    ASSERT_EQ(0, getrlimit(RLIMIT_NOFILE, &limit));
    ASSERT_GT(limit.rlim_cur, 4 * kLongBeforeFull + OpenDescriptors());
    CPlacingBatch batch(log);
    const auto start = std::chrono::steady_clock::now();
    size_t handed = 0;
    // Each file arrives as a slow job would give it.
    while (log.Written().empty() && std::chrono::steady_clock::now() - start < kHangGuard) {
        const std::string name = dir.File(std::to_string(handed++) + ".png");
        ASSERT_EQ(0, batch.Place(NewFile(batch, name, "x"), name, "Cannot save " + name));
        ASSERT_EQ(0, batch.HoldText(name + "\n"));
        std::this_thread::sleep_for(kBetweenFiles);
    }
    EXPECT_EQ(log.Written().substr(0, dir.File("0.png\n").size()), dir.File("0.png\n"));
    EXPECT_LT(handed, kLongBeforeFull);
    ASSERT_EQ(0, batch.Flush());
}

// A stop keeps what the last line closed, on disk and in place with its
// lines, and the work after that line leaves nothing: a file handed after
// it, the open line that told of it, a file still being written beside its
// name, bytes appended after it (cut back to the length the line closed).
// From then on the batch takes nothing more.
TEST(PlacingBatch, AStopKeepsWhatTheLastLineClosedAndNothingAfter)
{
    for (const bool named : {false, true}) {
        SCOPED_TRACE(named ? "named" : "unnamed");
        const UnnamedFilesRefused refused(named);
        ZAVTest::TempDir dir;
        const std::string finished = dir.File("a.png");
        const std::string handed = dir.File("b.png");
        const std::string writing = dir.File("c.png");
        const std::string late = dir.File("d.png");
        const std::string pagesName = dir.File("pages.txt");
        const std::string logName = dir.File("log.txt");
        ZAVTest::WriteText(handed, "earlier b");
        ZAVTest::WriteText(pagesName, "page 0\n");
        const int outcome = InChild([&] {
            // Never destroyed: after a stop the batch waits for the end of
            // the process, which the child's _exit gives it.
            LinesFile& log = *new LinesFile(logName);
            CPlacingBatch& batch = *new CPlacingBatch(log);
            RecordedAppends pages(pagesName);
            if (batch.Append(pages, "page 1\n", pagesName, "Cannot write pages") != 0 ||
                batch.Place(NewFile(batch, finished, "a"), finished, "Cannot save a") != 0 ||
                batch.HoldText("a saved with page 1\n") != 0)
                return 1;
            // Appends after the line lengthen an item of their own, never
            // the one the line closed.
            if (batch.Append(pages, "page 2\n", pagesName, "Cannot write pages") != 0 ||
                batch.HoldText("Save b ... ") != 0 ||
                batch.Place(NewFile(batch, handed, "b"), handed, "Cannot save b") != 0 ||
                batch.Append(pages, "page 3\n", pagesName, "Cannot write pages") != 0)
                return 2;
            CNewFileBeside& beingWritten = *new CNewFileBeside;
            if (batch.CreateFile(beingWritten, writing, kNewFileMode) != 0)
                return 3;
            batch.KeepFinished();
            if (pages.Kept() != std::vector<off_t>{14} || pages.NotKept() != 1)
                return 4;
            // A writer that comes after the stop waits, and its file is
            // never placed.
            std::atomic<bool>& returned = *new std::atomic<bool>(false);
            std::thread([&batch, &returned, late] {
                if (std::unique_ptr<CNewFileBeside> file = NewFile(batch, late, "d"))
                    batch.Place(std::move(file), late, "Cannot save d");
                returned = true;
            }).detach();
            std::this_thread::sleep_for(kSeveralBatchMoments);
            return returned || ZAVTest::FileExists(late) ? 5 : 0;
        });
        EXPECT_EQ(0, outcome);
        EXPECT_EQ("a", ZAVTest::ReadText(finished));
        EXPECT_EQ("earlier b", ZAVTest::ReadText(handed));
        EXPECT_EQ("page 0\npage 1\n", ZAVTest::ReadText(pagesName));
        EXPECT_EQ("a saved with page 1\n", ZAVTest::ReadText(logName));
        EXPECT_EQ(ZAVTest::FolderNames(dir.Path()),
                  (std::vector<std::string>{"a.png", "b.png", "log.txt", "pages.txt"}));
    }
}

// Where files cannot be unnamed, a job that hands files faster than the
// disk takes them never has more than 32 temporaries beside their names
// (files made and not yet placed), so that a kill at any moment leaves at
// most that many; every file still comes in place.
TEST(PlacingBatch, NamedTemporariesStayFew)
{
    constexpr int kFiles = 200;
    constexpr size_t kMostTemporaries = 32;
    const UnnamedFilesRefused refused(true);
    ZAVTest::TempDir dir;
    const auto temporaries = [&] {
        const std::vector<std::string> names = ZAVTest::FolderNames(dir.Path());
        return static_cast<size_t>(std::count_if(names.begin(), names.end(), [](const std::string& name) {
            return name.find(".tmp-") != std::string::npos;
        }));
    };
    RecordedLines log;
    size_t most = 0;
    {
        CPlacingBatch batch(log);
        for (int i = 0; i < kFiles; ++i) {
            const std::string name = dir.File(std::to_string(i) + ".png");
            std::unique_ptr<CNewFileBeside> file = NewFile(batch, name, std::to_string(i));
            ASSERT_TRUE(file);
            most = std::max(most, temporaries());
            ASSERT_EQ(0, batch.Place(std::move(file), name, "Cannot save " + name));
            ASSERT_EQ(0, batch.HoldText(std::to_string(i) + "\n"));
        }
        ASSERT_EQ(0, batch.Flush());
    }
    EXPECT_LE(most, kMostTemporaries);
    EXPECT_EQ(temporaries(), 0u);
    EXPECT_EQ(ZAVTest::FolderNames(dir.Path()).size(), size_t(kFiles));
}

// The batch counts the descriptors the process holds from their listing,
// less the listing's own; a listing that lists nothing (not one of ours) or
// none at all gives no count.
TEST(PlacingBatch, DescriptorsAreCountedFromTheirListing)
{
    ZAVTest::TempDir dir;
    EXPECT_FALSE(DescriptorsListedIn(dir.Path()).has_value());
    EXPECT_FALSE(DescriptorsListedIn(dir.File("missing")).has_value());
    const std::optional<size_t> before = DescriptorsListedIn("/proc/self/fd");
    ASSERT_TRUE(before.has_value());
    EXPECT_EQ(*before + 1, OpenDescriptors());
    const HeldDescriptors held(5);
    ASSERT_EQ(held.Count(), 5u);
    EXPECT_EQ(DescriptorsListedIn("/proc/self/fd").value_or(0), *before + 5);
}
