/*
 * Tests the atomic file helpers: ReplaceFileAtomically swaps a name's whole content,
 * CreateNewFileAtomically takes the first free name a source gives and never replaces one, and
 * CNewFileBeside stages a file that is placed only through Create, Finish and PlaceReplacing, in
 * that order. Most tests count the folder's entries afterwards to show that no staged file is left
 * beside the target. SetUnnamedFilesRefused is a switch shared by every test, so CNamedFilesOnly
 * and the named loops run each rule once with unnamed staged files and once with named ones.
 */
#include "platform/files/AtomicFile.h"
#include "platform/files/UnnamedFile.h"

#include "support/FailingSync.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cerrno>
#include <filesystem>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

TEST(AtomicFile, ReplacesTheWholeContentAndLeavesNoTemporaryFile)
{
    ZAVTest::TempDir dir;
    const std::string name = dir.File("doc.pdf");
    ZAVTest::WriteText(name, "old content that is longer");
    // The old text is longer than "new", so reading back exactly "new" shows that no tail of the
    // old bytes survives.
    ASSERT_EQ(0, ReplaceFileAtomically(name, "new", 0666));
    EXPECT_EQ("new", ZAVTest::ReadText(name));
    // One entry means the staged file did not outlive the replace.
    EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(dir.Path()), {}));
}

TEST(AtomicFile, TheModeIsThatOfTheNewFile)
{
    ZAVTest::TempDir dir;
    const std::string name = dir.File("store");
    ASSERT_EQ(0, ReplaceFileAtomically(name, "x", 0600));
    struct stat info {};
    ASSERT_EQ(0, stat(name.c_str(), &info));
    // Masking with 0777 drops the file-type bits, so only the permission bits are compared.
    EXPECT_EQ(0600u, info.st_mode & 0777u);
}

TEST(AtomicFile, AFailureKeepsWhatTheNameHeld)
{
    ZAVTest::TempDir dir;
    // A folder cannot be replaced by a file: the rename fails after the write.
    const std::string folder = dir.File("taken");
    std::filesystem::create_directory(folder);
    ZAVTest::WriteText(folder + "/inside", "kept");
    EXPECT_NE(0, ReplaceFileAtomically(folder, "lost", 0666));
    EXPECT_EQ("kept", ZAVTest::ReadText(folder + "/inside"));
    // One entry, the folder, shows that the bytes written before the failed rename were removed.
    EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(dir.Path()), {}));
    // A missing folder fails before anything is written.
    EXPECT_EQ(ENOENT, ReplaceFileAtomically(dir.File("missing/doc.pdf"), "x", 0666));
}

namespace {

// The names "doc.pdf", "doc_1.pdf" ... of a folder, none after the count.
std::function<std::string(int)> NumberedNames(const ZAVTest::TempDir& dir, int count)
{
    // The lambda holds dir by reference, so the TempDir must outlive the returned function; an
    // empty string means no names are left, so count 3 gives doc.pdf, doc_1.pdf, doc_2.pdf and
    // then "".
    return [&dir, count](int index) {
        if (index >= count)
            return std::string();
        return dir.File(index == 0 ? "doc.pdf" : "doc_" + std::to_string(index) + ".pdf");
    };
}

std::function<int(int)> Writing(const std::string& text)
{
    // The text is copied into the lambda; it returns 0 only when one write call takes every byte,
    // and otherwise errno.
    return [text](int fd) { return write(fd, text.data(), text.size()) == ssize_t(text.size()) ? 0 : errno; };
}

}  // namespace

TEST(AtomicFile, ANewFileTakesTheFirstNameStillFreeAndReplacesNone)
{
    ZAVTest::TempDir dir;
    const auto names = NumberedNames(dir, 3);
    std::string placed;
    // The folder is empty, so index 0, doc.pdf, is the first free name.
    ASSERT_EQ(0, CreateNewFileAtomically(names, Writing("first"), 0666, placed));
    EXPECT_EQ(placed, dir.File("doc.pdf"));
    // A name taken after it was chosen (another job, the user) is kept.
    ASSERT_EQ(0, CreateNewFileAtomically(names, Writing("second"), 0666, placed));
    EXPECT_EQ(placed, dir.File("doc_1.pdf"));
    std::filesystem::create_directory(dir.File("doc_2.pdf"));
    // doc.pdf and doc_1.pdf are files and doc_2.pdf is a folder, so the source reaches its empty
    // name and the call reports EEXIST without touching any of them.
    EXPECT_EQ(EEXIST, CreateNewFileAtomically(names, Writing("third"), 0666, placed));
    EXPECT_EQ("first", ZAVTest::ReadText(dir.File("doc.pdf")));
    EXPECT_EQ("second", ZAVTest::ReadText(dir.File("doc_1.pdf")));
    // Two files plus the folder.
    EXPECT_EQ(3, std::distance(std::filesystem::directory_iterator(dir.Path()), {}));

    // The target exists, so the rename is refused and doc_1.pdf keeps "second".
    EXPECT_EQ(EEXIST, RenameWithoutReplacing(dir.File("doc.pdf"), dir.File("doc_1.pdf")));
    EXPECT_EQ("second", ZAVTest::ReadText(dir.File("doc_1.pdf")));
    // A failed write and a name source that gives up both leave no file.
    EXPECT_EQ(ENOSPC, CreateNewFileAtomically(
                          NumberedNames(dir, 9), [](int) { return ENOSPC; }, 0666, placed));
    // doc.pdf is taken, so the source is asked for index 1 and throws; the exception leaves the
    // call and the count below shows nothing was left behind.
    EXPECT_THROW(CreateNewFileAtomically(
                     [&dir](int index) {
                         if (index > 0)
                             throw std::runtime_error("no name left");
                         return dir.File("doc.pdf");
                     },
                     Writing("lost"), 0666, placed),
                 std::runtime_error);
    EXPECT_EQ(3, std::distance(std::filesystem::directory_iterator(dir.Path()), {}));
}

TEST(AtomicFile, WritersRacingForOneNameAllKeepTheirFiles)
{
    ZAVTest::TempDir dir;
    constexpr int kWriters = 8;
    // Nine names for eight writers, so running out of names is not what a failure here would show.
    const auto names = NumberedNames(dir, kWriters + 1);
    std::vector<std::string> placed(kWriters);
    // -1 is never a result of the call, so a writer that stored nothing still fails the check.
    std::vector<int> results(kWriters, -1);
    std::atomic<int> ready{0};
    std::vector<std::thread> writers;
    for (int i = 0; i < kWriters; ++i)
        writers.emplace_back([&, i] {
            // Every thread spins until all eight have started, so their calls overlap as closely
            // as possible; ready is atomic, so each spin sees the other threads' increments.
            ++ready;
            while (ready < kWriters) {
            }
            results[i] = CreateNewFileAtomically(names, Writing("writer " + std::to_string(i)), 0666, placed[i]);
        });
    for (std::thread& writer : writers)
        writer.join();
    std::set<std::string> files;
    for (int i = 0; i < kWriters; ++i) {
        ASSERT_EQ(0, results[i]) << i;
        EXPECT_EQ("writer " + std::to_string(i), ZAVTest::ReadText(placed[i]));
        files.insert(placed[i]);
    }
    // Eight distinct names mean no two writers ended up with the same file.
    EXPECT_EQ(files.size(), size_t(kWriters));
    EXPECT_EQ(kWriters, std::distance(std::filesystem::directory_iterator(dir.Path()), {}));
}

namespace {

// Makes new files named, as a file system without unnamed files does,
// while it lives.
class CNamedFilesOnly {
public:
    CNamedFilesOnly() { SetUnnamedFilesRefused(true); }
    // Resets the switch to false, not to what it held before construction.
    ~CNamedFilesOnly() { SetUnnamedFilesRefused(false); }
};

size_t EntriesOf(const ZAVTest::TempDir& dir)
{
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(dir.Path()), {}));
}

}  // namespace

TEST(AtomicFile, ANewFileHasNoNameUntilItIsPlaced)
{
    for (const bool named : {false, true}) {
        SCOPED_TRACE(named ? "named" : "unnamed");
        // The pointer is null on the unnamed pass, so refusal holds only for the named pass and
        // ends with the iteration.
        std::unique_ptr<CNamedFilesOnly> namedOnly(named ? new CNamedFilesOnly : nullptr);
        ZAVTest::TempDir dir;
        const std::string target = dir.File("picture.png");
        ZAVTest::WriteText(target, "old");
        {
            CNewFileBeside file;
            ASSERT_EQ(0, file.Create(target, 0666));
            EXPECT_EQ(file.IsUnnamed(), !named);
            // Only the named kind shows beside the target while it is written.
            EXPECT_EQ(EntriesOf(dir), named ? 2u : 1u);
            // A writer that takes a name (a plug-in) opens it by OpenName.
            const int writer = open(file.OpenName().c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
            ASSERT_GE(writer, 0) << file.OpenName();
            ASSERT_EQ(0, WriteWhole(writer, "new", 3));
            close(writer);
            // Finish comes before PlaceReplacing; both return 0 on success.
            ASSERT_EQ(0, file.Finish());
            ASSERT_EQ(0, file.PlaceReplacing(target));
        }
        EXPECT_EQ("new", ZAVTest::ReadText(target));
        EXPECT_EQ(EntriesOf(dir), 1u);
        {
            // Never placed: nothing is left.
            CNewFileBeside file;
            ASSERT_EQ(0, file.Create(target, 0666));
            // Written but destroyed without being placed: the target keeps "new" and the entry
            // count stays at one.
            ASSERT_EQ(0, WriteWhole(file.Descriptor(), "lost", 4));
        }
        EXPECT_EQ("new", ZAVTest::ReadText(target));
        EXPECT_EQ(EntriesOf(dir), 1u);
    }
}

TEST(AtomicFile, AWriterKilledBeforeThePlacingLeavesNothing)
{
    ZAVTest::TempDir dir;
    // The writer runs in a child, so killing it does not end the test process.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        CNewFileBeside file;
        if (file.Create(dir.File("doc.pdf"), 0666) == 0)
            WriteWhole(file.Descriptor(), "half a document", 15);
        // SIGKILL runs no destructor, so an empty folder afterwards shows the half-written file
        // never held a name in it.
        raise(SIGKILL);
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(EntriesOf(dir), 0u);
}

// The rules of replacing and of new names hold for named files as well.
TEST(AtomicFile, NamedFilesKeepTheRulesWhereUnnamedOnesAreRefused)
{
    // Refusal holds for the whole test and ends with it.
    const CNamedFilesOnly namedOnly;
    ZAVTest::TempDir dir;
    const std::string name = dir.File("doc.pdf");
    ZAVTest::WriteText(name, "old content");
    ASSERT_EQ(0, ReplaceFileAtomically(name, "new", 0666));
    EXPECT_EQ("new", ZAVTest::ReadText(name));
    const auto names = NumberedNames(dir, 2);
    std::string placed;
    ASSERT_EQ(0, CreateNewFileAtomically(names, Writing("second"), 0666, placed));
    EXPECT_EQ(placed, dir.File("doc_1.pdf"));
    EXPECT_EQ(EEXIST, CreateNewFileAtomically(names, Writing("third"), 0666, placed));
    // The failing writer's ENOSPC is returned, and the name keeps "new".
    EXPECT_EQ(ENOSPC, ReplaceFileAtomically(
                          name, [](int) { return ENOSPC; }, 0666));
    EXPECT_EQ("new", ZAVTest::ReadText(name));
    // doc.pdf and doc_1.pdf; the refused third file and the failed replace left nothing.
    EXPECT_EQ(EntriesOf(dir), 2u);
}

// A write the disk took into its cache but lost shows at the sync (EIO):
// the new file is never placed, the name keeps its earlier bytes, and
// nothing is left beside it, named or unnamed; a new name is not taken.
TEST(AtomicFile, AWriteTheDiskLostIsNeverPlaced)
{
    for (const bool named : {false, true}) {
        SCOPED_TRACE(named ? "named" : "unnamed");
        ZAVTest::TempDir dir;
        const std::string name = dir.File("doc.pdf");
        ZAVTest::WriteText(name, "earlier");
        const auto names = NumberedNames(dir, 2);
        // 1 and 2 tell which call did not report EIO; 0 means both did.
        const int outcome = ZAVTest::WithFailingSyncs(EIO, [&] {
            SetUnnamedFilesRefused(named);
            if (ReplaceFileAtomically(name, "later", 0666) != EIO)
                return 1;
            std::string placed;
            return CreateNewFileAtomically(names, Writing("new"), 0666, placed) == EIO ? 0 : 2;
        });
        EXPECT_EQ(0, outcome);
        EXPECT_EQ("earlier", ZAVTest::ReadText(name));
        // One entry: no doc_1.pdf was taken and no staged file was left.
        EXPECT_EQ(EntriesOf(dir), 1u);
    }
}
