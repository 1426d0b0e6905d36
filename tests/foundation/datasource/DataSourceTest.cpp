/*
 * Checks a data source that reads from and writes to several back ends: a file, a mapped file, a
 * memory block, a table of callbacks, a descriptor and a write-only binary stream. Two
 * parameterized suites run the same reads over four opening kinds and the same writes over five.
 * Each kind's opener puts the bytes into a Backing that must outlive the source, and the write
 * kinds also say how to collect what landed. The single tests after them cover capacity limits,
 * the refusals of the binary stream, error texts of failed opens, reopening, update mode, shared
 * state, closing through callbacks and write failures on a device that takes no bytes.
 */
#include "foundation/datasource/DataSource.h"

#include "foundation/text/TextException.h"
#include "platform/LastError.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using ZAV::CDataSource;
using ZAV::CDataSourceCallbacks;

namespace {

// Ten distinct digits, so the value of each byte read also shows its offset.
const std::string kTen = "0123456789";

// A byte store the callback kind reads from and writes to.
struct CallbackStore {
    // The whole content; reads take from it and writes only ever append to it.
    std::string bytes;
    // Cursor into bytes, kept between zero and bytes.size() by the seek callback.
    size_t position = 0;
    // Set only by a read that returned fewer bytes than asked and cleared by any successful seek,
    // so reaching the last byte exactly does not set it.
    bool atEnd = false;
    // Counts calls to the close callback, so a test can see the source closed its back end once.
    int closes = 0;

    // The lambdas capture nothing, so they reach state only through the user pointer, which must
    // point to a CallbackStore that lives as long as the source.
    static CDataSourceCallbacks Callbacks()
    {
        CDataSourceCallbacks c;
        c.read = [](void* buffer, size_t count, void* user) -> size_t {
            auto* s = static_cast<CallbackStore*>(user);
            // Clamps to what is left: at position 7 of 10, asking for 4 gives n = 3 and sets
            // atEnd.
            size_t n = std::min(count, s->bytes.size() - s->position);
            std::memcpy(buffer, s->bytes.data() + s->position, n);
            s->position += n;
            s->atEnd = n < count;
            return n;
        };
        c.write = [](const void* data, size_t count, void* user) -> size_t {
            auto* s = static_cast<CallbackStore*>(user);
            // Appends whatever the position, so a seek followed by a write never overwrites bytes
            // in this store.
            s->bytes.append(static_cast<const char*>(data), count);
            s->position = s->bytes.size();
            return count;
        };
        c.seek = [](int64_t offset, int origin, void* user) -> bool {
            auto* s = static_cast<CallbackStore*>(user);
            // Origin 0 counts from the start, 1 from the cursor and any other value from the end;
            // at position 10, offset -3 with origin 1 gives 7.
            int64_t base = origin == 0 ? 0 : origin == 1 ? int64_t(s->position) : int64_t(s->bytes.size());
            int64_t target = base + offset;
            // The end itself is allowed but nothing past it, so seeking to 11 in ten bytes fails,
            // which is why this kind's seeksPastEnd is false.
            if (target < 0 || target > int64_t(s->bytes.size()))
                return false;
            s->position = size_t(target);
            s->atEnd = false;
            return true;
        };
        c.tell = [](void* user) -> uint64_t { return static_cast<CallbackStore*>(user)->position; };
        c.length = [](void* user) -> uint64_t { return static_cast<CallbackStore*>(user)->bytes.size(); };
        c.isEof = [](void* user) -> bool { return static_cast<CallbackStore*>(user)->atEnd; };
        c.close = [](void* user) -> bool {
            static_cast<CallbackStore*>(user)->closes++;
            return true;
        };
        return c;
    }
};

// Everything a data source of one kind needs to stay alive while it is read.
struct Backing {
    // Temporary folder for the file kinds; files in it are written before the source opens them.
    ZAVTest::TempDir dir;
    // Descriptor opened by the Descriptor write kind and closed by its own collector after the
    // source is closed.
    int fd = -1;
    // Holds the bytes a memory source points into, so they must stay alive while the source is
    // used.
    std::string memory;
    CallbackStore store;
};

using Opener = std::function<bool(CDataSource&, Backing&, const std::string&)>;

struct ReadKind {
    const char* name;
    Opener open;
    bool seeksPastEnd;  // the C library lets a file position go beyond its end
};

// Each opener first stores the bytes where its kind reads them, then opens the source over them
// and returns whether the open succeeded.
const ReadKind kReadKinds[] = {
    {"File",
     [](CDataSource& ds, Backing& b, const std::string& bytes) {
         ZAVTest::WriteText(b.dir.File("in.bin"), bytes);
         return ds.OpenFile(b.dir.File("in.bin").c_str());
     },
     true},
    {"Mapped",
     [](CDataSource& ds, Backing& b, const std::string& bytes) {
         ZAVTest::WriteText(b.dir.File("in.bin"), bytes);
         return ds.OpenMapped(b.dir.File("in.bin").c_str());
     },
     false},
    {"Memory",
     [](CDataSource& ds, Backing& b, const std::string& bytes) {
         b.memory = bytes;
         return ds.OpenMemory(b.memory.data(), b.memory.size());
     },
     false},
    {"Callbacks",
     [](CDataSource& ds, Backing& b, const std::string& bytes) {
         b.store.bytes = bytes;
         return ds.OpenCallbacks(CallbackStore::Callbacks(), &b.store, false);
     },
     false},
};

// Lets gtest print a parameter as its kind name instead of dumping the struct's bytes.
void PrintTo(const ReadKind& kind, std::ostream* os)
{
    *os << kind.name;
}

class ReadKinds : public ::testing::TestWithParam<ReadKind> {
protected:
    // The source's error text is streamed into the failure message, so a failed open shows its
    // reason.
    void Open(const std::string& bytes) { ASSERT_TRUE(GetParam().open(ds, backing, bytes)) << ds.GetErrorText(); }

    // Declared before ds, so it is destroyed after it and the back end outlives the source.
    Backing backing;
    CDataSource ds;
};

// Builds the string from a pointer and a length, so embedded zero bytes are compared too.
std::string Bytes(const unsigned char* p, size_t n)
{
    return std::string(reinterpret_cast<const char*>(p), n);
}

// Records each fraction passed to OnProgress, so a test can count and compare the reports; the
// other hooks do nothing.
class RecordingProgress : public ZAV::IProgressNotification {
public:
    int OnProgress(double fraction) override
    {
        fractions.push_back(fraction);
        return 1;
    }
    void OnBegin() override {}
    void OnEnd() override {}
    void OnThreadStarted() override {}
    void OnThreadFinished(int) override {}
    void OnImageChanged() override {}
    std::vector<double> fractions;
};

}  // namespace

TEST_P(ReadKinds, BlockReadsReturnBytesInStreamOrder)
{
    // Reads of 1, 2, 4 and 3 bytes take all ten in order, leaving the position and the length both
    // at 10.
    Open(kTen);
    EXPECT_EQ(*ds.ReadByte(), '0');
    EXPECT_EQ(Bytes(ds.ReadWord(), 2), "12");
    EXPECT_EQ(Bytes(ds.ReadDWord(), 4), "3456");
    EXPECT_EQ(Bytes(ds.ReadBlock(3), 3), "789");
    EXPECT_EQ(ds.GetPosition(), 10u);
    EXPECT_EQ(ds.GetLength(), 10u);
}

TEST_P(ReadKinds, ShortBlockReadAtTheEndThrowsCode11)
{
    Open(kTen);
    // From 7 only three bytes are left, so the four-byte block below must throw.
    ASSERT_TRUE(ds.Seek(7, 0));
    try {
        ds.ReadBlock(4);
        FAIL() << "no exception";
    } catch (const CTextException& e) {
        EXPECT_EQ(e.GetCode(), 11);
        EXPECT_STREQ(e.GetText(), "End of file reached while decoding.\n");
    }
}

TEST_P(ReadKinds, HugeBlockReadBeyondTheDataThrowsWithoutAllocatingIt)
{
    Open(kTen);
    try {
        // 2^40 bytes is far past the ten held; the request must fail with the same end-of-file
        // code as a short read.
        ds.ReadBlock(size_t(1) << 40);
        FAIL() << "no exception";
    } catch (const CTextException& e) {
        EXPECT_EQ(e.GetCode(), 11);
    }
}

TEST_P(ReadKinds, ReadAvailableGivesWhatIsLeft)
{
    Open(kTen);
    ASSERT_TRUE(ds.Seek(7, 0));
    size_t count = 4;
    // The count goes in as the request and comes out as what was delivered: 4 asked at 7 gives 3.
    const unsigned char* p = ds.ReadAvailable(count);
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(Bytes(p, count), "789");
    count = 4;
    // At the end the count comes back as 0 instead of throwing.
    ds.ReadAvailable(count);
    EXPECT_EQ(count, 0u);
}

TEST_P(ReadKinds, SeeksAtAndPastTheEnd)
{
    Open(kTen);
    EXPECT_TRUE(ds.Seek(10, 0));  // the end itself is a position
    char c;
    EXPECT_EQ(ds.Read(&c, 1), 0u);
    EXPECT_TRUE(ds.IsEof());
    EXPECT_FALSE(ds.HasMoreData());

    EXPECT_TRUE(ds.Seek(0, 2));
    EXPECT_EQ(ds.GetPosition(), 10u);
    // Ten back from the end of ten bytes lands on the first byte.
    EXPECT_TRUE(ds.Seek(-10, 2));
    EXPECT_EQ(ds.GetPosition(), 0u);
    EXPECT_TRUE(ds.HasMoreData());
    EXPECT_FALSE(ds.Seek(-11, 2));  // before the first byte
    EXPECT_FALSE(ds.Seek(-1, 0));
    EXPECT_TRUE(ds.Seek(4, 0));
    // Relative seek: 4 + 6 = 10, the end.
    EXPECT_TRUE(ds.Seek(6, 1));
    EXPECT_EQ(ds.GetPosition(), 10u);
    EXPECT_TRUE(ds.Seek(-3, 1));
    EXPECT_EQ(Bytes(ds.ReadBlock(3), 3), "789");
    // Only the file kind moves past the end; the other kinds refuse a position beyond their
    // length.
    EXPECT_EQ(ds.Seek(11, 0), GetParam().seeksPastEnd);
}

TEST_P(ReadKinds, SeekOffsetAtTheEndOfTheRangeIsRefusedSafely)
{
    Open(kTen);
    ASSERT_TRUE(ds.Seek(4, 0));
    const int64_t lowest = std::numeric_limits<int64_t>::min();
    // The lowest 64-bit offset relative to the cursor or the end must be refused, and the failed
    // seeks must leave the position at 4.
    EXPECT_FALSE(ds.Seek(lowest, 1));
    EXPECT_FALSE(ds.Seek(lowest, 2));
    EXPECT_EQ(ds.GetPosition(), 4u);
}

TEST_P(ReadKinds, WritingToAReadSourceFails)
{
    Open(kTen);
    // Write reports failure by returning false, while WriteByte throws code 30.
    EXPECT_FALSE(ds.Write("x", 1));
    try {
        ds.WriteByte('x');
        FAIL() << "no exception";
    } catch (const CTextException& e) {
        EXPECT_EQ(e.GetCode(), 30);
        EXPECT_STREQ(e.GetText(), "Error writing to file!");
    }
}

TEST_P(ReadKinds, ProgressAtEachKilobyteOnly)
{
    RecordingProgress progress;
    CDataSource source(&progress);
    // The opener works on a local source built with the progress object, while the fixture's
    // backing still keeps its bytes.
    ASSERT_TRUE(GetParam().open(source, backing, std::string(4096, 'a')));
    for (int i = 0; i < 40; ++i)
        source.ReadBlock(100);  // 4,000 bytes: passes 1,024, 2,048 and 3,072
    ASSERT_EQ(progress.fractions.size(), 3u);
    // Progress is reported after the read that crosses a kilobyte: the 11th read of 100 ends at
    // 1100 and passes 1024, the 31st ends at 3100.
    EXPECT_DOUBLE_EQ(progress.fractions[0], 1100.0 / 4096);
    EXPECT_DOUBLE_EQ(progress.fractions[2], 3100.0 / 4096);
    size_t count = 96;
    source.ReadAvailable(count);  // 4,096: the fourth
    EXPECT_EQ(progress.fractions.size(), 4u);
}

// Byte by byte, as the parsers read: the next byte gives what asking for
// more data and reading one byte gives, with and without progress to report,
// and progress still counts every byte.
TEST_P(ReadKinds, NextByteReadsAsOneByteReadsDo)
{
    // 10 + 2038 = 2048 bytes, exactly two kilobytes, so a full read crosses two progress marks.
    const std::string data = kTen + std::string(2038, 'b');
    for (bool withProgress : {false, true}) {
        RecordingProgress progress[2];
        std::vector<int> bytes[2];
        std::vector<uint64_t> positions[2];
        // Way 0 reads with ReadNextByte and way 1 with a HasMoreData check followed by ReadByte;
        // bytes, positions and progress are recorded for both and must match.
        for (int way = 0; way < 2; ++way) {
            Backing own;
            CDataSource source(withProgress ? &progress[way] : nullptr);
            ASSERT_TRUE(GetParam().open(source, own, data));
            // Five reads, a seek back to 3, then 2045 more reads end exactly on byte 2047, so 2050
            // steps read every byte with none past the end.
            for (int i = 0; i < 2050; ++i) {
                if (i == 5)
                    source.Seek(3, 0);
                int byte = -1;
                if (way == 0)
                    byte = source.ReadNextByte();
                else if (source.HasMoreData())
                    byte = *source.ReadByte();
                bytes[way].push_back(byte);
                positions[way].push_back(source.GetPosition());
            }
        }
        EXPECT_EQ(bytes[1], bytes[0]) << withProgress;
        EXPECT_EQ(positions[1], positions[0]) << withProgress;
        EXPECT_EQ(progress[1].fractions, progress[0].fractions) << withProgress;
        // Two fractions expected, one for each kilobyte crossed.
        if (withProgress && bytes[0].front() >= 0) {
            EXPECT_EQ(2u, progress[0].fractions.size());
        }
    }
}

// Names each instance after its kind, such as DataSource/ReadKinds.SeeksAtAndPastTheEnd/File.
INSTANTIATE_TEST_SUITE_P(DataSource, ReadKinds, ::testing::ValuesIn(kReadKinds),
                         [](const ::testing::TestParamInfo<ReadKind>& info) { return std::string(info.param.name); });

// Writing kinds: a file, a caller's block, callbacks and the output-only stream.
struct WriteKind {
    const char* name;
    // Opens the source for writing on the kind's back end.
    std::function<bool(CDataSource&, Backing&)> open;
    // Finishes the source where needed and returns the bytes that landed in the back end.
    std::function<std::string(CDataSource&, Backing&)> written;
};

const WriteKind kWriteKinds[] = {
    {"File", [](CDataSource& ds, Backing& b) { return ds.OpenFileForWriting(b.dir.File("out.bin").c_str(), false); },
     [](CDataSource& ds, Backing& b) {
         // Closing first pushes the file's buffered bytes to disk before the file is read back.
         ds.Close();
         return ZAVTest::ReadText(b.dir.File("out.bin"));
     }},
    // A file made by its writer and handed over open, as a temporary one
    // is: the writer's descriptor outlives the source.
    {"Descriptor",
     [](CDataSource& ds, Backing& b) {
         const std::string name = b.dir.File("out.bin");
         // O_EXCL makes the file new; the descriptor is stored so the collector can close it.
         b.fd = open(name.c_str(), O_RDWR | O_CREAT | O_EXCL, 0666);
         return ds.OpenDescriptorForWriting(b.fd, name.c_str());
     },
     [](CDataSource& ds, Backing& b) {
         EXPECT_TRUE(ds.Close());
         // Closing the descriptor succeeds only if it is still open, so this shows the source's
         // Close left it open.
         EXPECT_EQ(0, close(b.fd));
         return ZAVTest::ReadText(b.dir.File("out.bin"));
     }},
    {"Memory",
     [](CDataSource& ds, Backing& b) {
         // A 64-byte zeroed block; only the first GetLength() bytes count as written.
         b.memory.assign(64, '\0');
         return ds.OpenMemoryForWriting(&b.memory[0], b.memory.size());
     },
     [](CDataSource& ds, Backing& b) { return b.memory.substr(0, size_t(ds.GetLength())); }},
    {"Callbacks",
     [](CDataSource& ds, Backing& b) { return ds.OpenCallbacks(CallbackStore::Callbacks(), &b.store, true); },
     [](CDataSource&, Backing& b) { return b.store.bytes; }},
    {"BinStream", [](CDataSource& ds, Backing&) { return ds.OpenBinStream(); },
     [](CDataSource& ds, Backing&) {
         ZAV::CArraySimple<unsigned char, 1> bytes;
         // The stream's content is copied out into an array and returned as a string.
         ds.GetBinStream().CopyTo(bytes);
         return Bytes(bytes.GetData(), size_t(bytes.GetSize()));
     }},
};

void PrintTo(const WriteKind& kind, std::ostream* os)
{
    *os << kind.name;
}

class WriteKinds : public ::testing::TestWithParam<WriteKind> {
protected:
    Backing backing;
    CDataSource ds;
};

TEST_P(WriteKinds, WritesLengthAndTextLines)
{
    ASSERT_TRUE(GetParam().open(ds, backing)) << ds.GetErrorText();
    EXPECT_TRUE(ds.Write("ab", 2));
    // Element size 2 and count 2 write four bytes, "cdef", giving "ab" + "cdef" + "!" = 7 bytes,
    // since the empty string adds none.
    EXPECT_TRUE(ds.Write("cdef", 2, 2));
    ds.WriteByte('!');
    ds.WriteString(ZAV::String(""));
    EXPECT_EQ(ds.GetLength(), 7u);
    EXPECT_EQ(ds.GetPosition(), 7u);
    // Lines written through the text writer end in CR LF and follow the seven raw bytes; the
    // expected output shows six decimals for floating values and a leading space before each
    // integer.
    ZAV::Storage::Out& out = ds.GetTextWriter();
    out.WriteLine("LINE");
    out.WriteDouble(1.5);
    out.WriteFloat(-0.25f);
    out.WriteInt(-42);
    out.WriteShort(7);
    EXPECT_EQ(GetParam().written(ds, backing), "abcdef!LINE\r\n1.500000\r\n-0.250000\r\n -42\r\n 7\r\n");
}

INSTANTIATE_TEST_SUITE_P(DataSource, WriteKinds, ::testing::ValuesIn(kWriteKinds),
                         [](const ::testing::TestParamInfo<WriteKind>& info) { return std::string(info.param.name); });

TEST(DataSource, MemoryBlockTakesExactlyItsCapacity)
{
    unsigned char block[8] = {};
    CDataSource ds;
    ASSERT_TRUE(ds.OpenMemoryForWriting(block, sizeof block));
    // Seven bytes then one fill the eight-byte block exactly; a ninth is refused.
    EXPECT_TRUE(ds.Write("1234567", 7));
    EXPECT_TRUE(ds.Write("8", 1));
    EXPECT_FALSE(ds.Write("9", 1));
    EXPECT_EQ(ds.GetLength(), 8u);
    EXPECT_EQ(Bytes(block, 8), "12345678");

    // Seeking back and overwriting keeps the length at the highest position.
    EXPECT_TRUE(ds.Seek(2, 0));
    EXPECT_TRUE(ds.Write("xy", 2));
    EXPECT_EQ(ds.GetLength(), 8u);
    EXPECT_EQ(Bytes(block, 8), "12xy5678");
    // The end of the block is a valid position, but one past it is not, and no write fits there.
    EXPECT_TRUE(ds.Seek(8, 0));
    EXPECT_FALSE(ds.Seek(9, 0));
    EXPECT_FALSE(ds.Write("z", 1));
}

TEST(DataSource, BinStreamRefusesEverythingButWriting)
{
    CDataSource ds;
    ASSERT_TRUE(ds.OpenBinStream());
    // Writing is the one operation this kind takes; length and position both follow the bytes
    // written.
    ASSERT_TRUE(ds.Write("abc", 3));
    EXPECT_EQ(ds.GetLength(), 3u);
    EXPECT_EQ(ds.GetPosition(), 3u);
    EXPECT_FALSE(ds.IsEof());

    char buffer[4];
    size_t count = 2;
    // Each refused operation is paired with the exact text its exception must carry.
    const std::vector<std::pair<std::function<void()>, std::string>> refusals = {
        {[&] { ds.Read(buffer, 1); }, "Reading from eBinStreamIO not supported!"},
        {[&] { ds.ReadBlock(2); }, "Reading from eBinStreamIO not supported!"},
        {[&] { ds.ReadByte(); }, "Reading from eBinStreamIO not supported!"},
        {[&] { ds.ReadAvailable(count); }, "Reading from eBinStreamIO not supported!"},
        {[&] { ds.Seek(0, 0); }, "Seeking from eBinStreamIO not supported!"},
        {[&] { ds.HasMoreData(); }, "HasMoreData from eBinStreamIO not supported!"},
    };
    for (const auto& refusal : refusals) {
        try {
            refusal.first();
            ADD_FAILURE() << "no exception for " << refusal.second;
        } catch (const CTextException& e) {
            // These refusals all throw with code 0.
            EXPECT_EQ(e.GetCode(), 0);
            EXPECT_EQ(std::string(e.GetText()), refusal.second);
        }
    }
    // Opening again starts an empty stream.
    ASSERT_TRUE(ds.OpenBinStream());
    // Opening the stream again drops the three bytes written before.
    EXPECT_EQ(ds.GetLength(), 0u);
}

TEST(DataSource, FailedOpensGiveTheirReasons)
{
    ZAVTest::TempDir dir;
    ZAVTest::WriteText(dir.File("empty"), "");
    const std::string missing = dir.File("missing");
    struct Case {
        const char* what;
        std::function<bool(CDataSource&)> open;
        std::string text;
    };
    // Each case opens a fresh source; file, descriptor and update opens report system texts for
    // platform error codes, while mapped opens use their own texts.
    const Case cases[] = {
        {"file, empty name", [](CDataSource& ds) { return ds.OpenFile(""); }, "Invalid Filename!"},
        {"file, null name", [](CDataSource& ds) { return ds.OpenFile(nullptr); }, "Invalid Filename!"},
        {"file, missing", [&](CDataSource& ds) { return ds.OpenFile(missing.c_str()); },
         GetSystemErrorText(ERROR_FILE_NOT_FOUND)},
        {"file, a folder", [&](CDataSource& ds) { return ds.OpenFile(dir.Path().c_str()); },
         GetSystemErrorText(ERROR_ACCESS_DENIED)},
        {"writing, missing folder",
         [&](CDataSource& ds) { return ds.OpenFileForWriting((missing + "/x").c_str(), false); },
         GetSystemErrorText(ERROR_FILE_NOT_FOUND)},
        {"writing, below a file",
         [&](CDataSource& ds) { return ds.OpenFileForWriting((dir.File("empty") + "/x").c_str(), false); },
         GetSystemErrorText(ERROR_PATH_NOT_FOUND)},
        {"updating, missing file", [&](CDataSource& ds) { return ds.OpenFileForWriting(missing.c_str(), true); },
         GetSystemErrorText(ERROR_FILE_NOT_FOUND)},
        {"mapped, empty name", [](CDataSource& ds) { return ds.OpenMapped(""); }, "Invalid Filename!"},
        {"mapped, empty file", [&](CDataSource& ds) { return ds.OpenMapped(dir.File("empty").c_str()); },
         "Error CreateFileMapping! Maybe the file is empty!"},
        {"mapped, missing", [&](CDataSource& ds) { return ds.OpenMapped(missing.c_str()); }, "File not found!"},
        {"mapped, below a file", [&](CDataSource& ds) { return ds.OpenMapped((dir.File("empty") + "/x").c_str()); },
         "Path not found!"},
        {"mapped, a folder", [&](CDataSource& ds) { return ds.OpenMapped(dir.Path().c_str()); }, "Access denied!"},
        {"memory, null", [](CDataSource& ds) { return ds.OpenMemory(nullptr, 4); }, "Invalid Memory!"},
        {"memory, empty", [](CDataSource& ds) { return ds.OpenMemory("x", 0); }, "Invalid Memory!"},
        {"memory for writing, null", [](CDataSource& ds) { return ds.OpenMemoryForWriting(nullptr, 4); },
         "Invalid Memory!"},
    };
    for (const Case& c : cases) {
        CDataSource ds;
        EXPECT_FALSE(c.open(ds)) << c.what;
        EXPECT_EQ(std::string(ds.GetErrorText()), c.text) << c.what;
        // Also rules out a pass where both the expected and the actual text are empty.
        EXPECT_NE(std::string(ds.GetErrorText()), "") << c.what;
    }
}

TEST(DataSource, KindsNamesAndReopening)
{
    ZAVTest::TempDir dir;
    ZAVTest::WriteText(dir.File("a"), "abc");
    CDataSource ds;
    // A new source has no kind until something is opened.
    EXPECT_EQ(ds.GetKind(), ZAV::eNoDataSource);
    ASSERT_TRUE(ds.OpenFile(dir.File("a").c_str()));
    EXPECT_EQ(ds.GetKind(), ZAV::eFileIO);
    EXPECT_EQ(std::string(ds.GetFileName()), dir.File("a"));
    ASSERT_TRUE(ds.OpenMapped(dir.File("a").c_str()));
    EXPECT_EQ(ds.GetKind(), ZAV::eMappedFileIO);
    EXPECT_EQ(std::string(ds.GetFileName()), dir.File("a"));
    // A mapped source exposes its bytes directly: size 3 and the file's "abc".
    ASSERT_EQ(ds.GetMemorySize(), 3u);
    EXPECT_EQ(Bytes(ds.GetMemory(), 3), "abc");
    // A failed open leaves its reason in the error text.
    EXPECT_FALSE(ds.OpenFile(""));
    EXPECT_STREQ(ds.GetErrorText(), "Invalid Filename!");
    // A later successful open clears both the error text and the file name.
    ASSERT_TRUE(ds.OpenMemory("xy", 2));
    EXPECT_EQ(ds.GetKind(), ZAV::eMemoryIO);
    EXPECT_STREQ(ds.GetErrorText(), "");
    EXPECT_STREQ(ds.GetFileName(), "");
    EXPECT_TRUE(ds.Close());
}

TEST(DataSource, UpdatingAFileKeepsItsBytes)
{
    ZAVTest::TempDir dir;
    ZAVTest::WriteText(dir.File("f"), "0123456789");
    {
        CDataSource ds;
        // Update mode keeps the existing ten bytes, so the length starts at 10.
        ASSERT_TRUE(ds.OpenFileForWriting(dir.File("f").c_str(), true));
        EXPECT_EQ(ds.GetLength(), 10u);
        // Seeking to the end before writing makes the next bytes append.
        ASSERT_TRUE(ds.Seek(0, 2));
        ds.WriteChecked("AB", 2);
        EXPECT_EQ(ds.GetLength(), 12u);
    }
    // The source went out of scope above, so its destruction must have written the two bytes to
    // the file.
    EXPECT_EQ(ZAVTest::ReadText(dir.File("f")), "0123456789AB");
}

TEST(DataSource, SharedStateReadsOneBackEndAndOutlivesEitherOwner)
{
    const std::string bytes = "abcdef";
    auto first = std::make_unique<CDataSource>();
    ASSERT_TRUE(first->OpenMemory(bytes.data(), bytes.size()));
    CDataSource second;
    // After sharing, both sources read one back end through one position.
    second.ShareState(*first);
    EXPECT_EQ(Bytes(first->ReadBlock(2), 2), "ab");
    EXPECT_EQ(Bytes(second.ReadBlock(2), 2), "cd");
    EXPECT_EQ(first->GetPosition(), 4u);
    // Destroys the first source; the bytes string still lives, so the second can go on reading.
    first.reset();
    // The back end went with the first; the second still reads safely.
    EXPECT_EQ(Bytes(second.ReadBlock(2), 2), "ef");
}

TEST(DataSource, CallbackSourceClosesThroughItsCallback)
{
    CallbackStore store;
    store.bytes = "abc";
    {
        CDataSource ds;
        ASSERT_TRUE(ds.OpenCallbacks(CallbackStore::Callbacks(), &store, false));
        EXPECT_EQ(ds.GetKind(), ZAV::eCallbackIO);
        EXPECT_TRUE(ds.HasMoreData());
        EXPECT_TRUE(ds.Close());
    }
    // Close was called explicitly and the source then destroyed, yet the callback ran once.
    EXPECT_EQ(store.closes, 1);

    CDataSource bare;
    // A default-constructed callback table with no user data; every operation then falls back to a
    // failing or zero result.
    ASSERT_TRUE(bare.OpenCallbacks(CDataSourceCallbacks(), nullptr, true));
    char c;
    EXPECT_EQ(bare.Read(&c, 1), 0u);
    EXPECT_FALSE(bare.Write("x", 1));
    EXPECT_FALSE(bare.Seek(0, 0));
    EXPECT_EQ(bare.GetLength(), 0u);
    EXPECT_FALSE(bare.Close());
}

TEST(DataSource, UpdatedFileReadsBackWhatWasJustWritten)
{
    ZAVTest::TempDir dir;
    ZAVTest::WriteText(dir.File("f"), "0123456789");
    CDataSource ds;
    ASSERT_TRUE(ds.OpenFileForWriting(dir.File("f").c_str(), true));
    EXPECT_EQ(Bytes(ds.ReadBlock(2), 2), "01");
    ds.WriteChecked("ab", 2);  // over "23"
    // Reading goes on after the two bytes written, at offset 4.
    EXPECT_EQ(Bytes(ds.ReadBlock(2), 2), "45");
    ASSERT_TRUE(ds.Seek(0, 0));
    EXPECT_EQ(Bytes(ds.ReadBlock(10), 10), "01ab456789");
}

TEST(DataSource, AFileThatLostBytesFailsItsCloseWithTheSystemsReason)
{
    // /dev/full takes every open and refuses every byte, as a full disk does.
    CDataSource ds;
    // A file opened on a device that accepts the open but refuses every byte.
    ASSERT_TRUE(ds.OpenFileForWriting("/dev/full", false));
    // Bytes the C library holds are lost only when it hands them on; the
    // source counts them without asking it to.
    EXPECT_TRUE(ds.Write("abc", 3));
    // The three bytes sit in the source's buffer, counted in the length, with no failure recorded
    // yet.
    EXPECT_EQ(ds.GetLength(), 3u);
    EXPECT_EQ(ds.GetWriteFailure(), 0);
    EXPECT_FALSE(ds.Close());
    // The failed close records ENOSPC and sets the platform's last error to disk full.
    EXPECT_EQ(ds.GetWriteFailure(), ENOSPC);
    EXPECT_EQ(GetLastError(), ERROR_DISK_FULL);

    // Lost at a seek, or at a write larger than the buffer: every later
    // write is refused, so no byte lands behind a hole.
    const std::string large(ZAV::CDataSourceState::kFileWriteBuffer + 1, 'x');
    // Each case loses bytes a different way: a seek flushes the buffer, or a write larger than the
    // buffer goes out at once.
    struct Case {
        const char* name;
        std::function<void(CDataSource&)> lose;
    };
    const Case cases[] = {
        {"seek",
         [](CDataSource& source) {
             EXPECT_TRUE(source.Write("abc", 3));
             EXPECT_FALSE(source.Seek(0, 0));
         }},
        {"write", [&](CDataSource& source) { EXPECT_FALSE(source.Write(large.data(), large.size())); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reopening the same source resets its recorded failure to 0.
        ASSERT_TRUE(ds.OpenFileForWriting("/dev/full", false));
        EXPECT_EQ(ds.GetWriteFailure(), 0);
        c.lose(ds);
        EXPECT_EQ(ds.GetWriteFailure(), ENOSPC);
        // After a loss, every later write fails, returning false or throwing, and so does the
        // close.
        EXPECT_FALSE(ds.Write("d", 1));
        EXPECT_THROW(ds.WriteChecked("d", 1), CTextException);
        EXPECT_FALSE(ds.Close());
    }
}

TEST(DataSource, AFileWrittenToKnowsItsPositionAndLength)
{
    ZAVTest::TempDir dir;
    CDataSource ds;
    ASSERT_TRUE(ds.OpenFileForWriting(dir.File("f").c_str(), false));
    ds.WriteChecked("0123456789", 10);
    // Ten bytes written, then four back puts the position at 6.
    ASSERT_TRUE(ds.Seek(-4, 1));
    // "ab" covers "67", moving the position to 8 while the length stays 10.
    ds.WriteChecked("ab", 2);
    EXPECT_EQ(ds.GetPosition(), 8u);
    EXPECT_EQ(ds.GetLength(), 10u);
    // Two past the end is 12; writing "Z" there leaves bytes 10 and 11 as zeros and makes the
    // length 13.
    ASSERT_TRUE(ds.Seek(2, 2));
    ds.WriteChecked("Z", 1);
    EXPECT_EQ(ds.GetLength(), 13u);
    // Fourteen back from 13 would be -1, so the seek fails and the position stays at 13.
    EXPECT_FALSE(ds.Seek(-14, 2));
    EXPECT_EQ(ds.GetPosition(), 13u);
    ASSERT_TRUE(ds.Seek(1, 0));
    EXPECT_EQ(Bytes(ds.ReadBlock(3), 3), "123");
    EXPECT_EQ(ds.GetPosition(), 4u);
    EXPECT_TRUE(ds.Close());
    // Expected file: the overwritten digits, the two zero bytes of the gap and the final Z.
    EXPECT_EQ(ZAVTest::ReadText(dir.File("f")), std::string("012345ab89\0\0Z", 13));
}
