#include "foundation/files/LogFile.h"

#include "foundation/text/TextException.h"
#include "support/FullDisk.h"
#include "support/ScopedEnv.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <cstdio>
#include <memory>
#include <optional>
#include <unistd.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

using ZAV::CLogFile;
using ZAV::String;

namespace {

const std::string kDashes(51, '-');

// How many of the process's descriptors are open on the file.
size_t DescriptorsOn(const std::string& path)
{
    const std::string target = std::filesystem::canonical(path).string();
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        if (std::filesystem::read_symlink(entry.path(), error).string() == target)
            ++count;
    }
    return count;
}

// The entries a gate was handed.
class RecordedGate : public ZAV::CLogGate {
public:
    void Enter(const std::string& entry) override { entries.push_back(entry); }
    std::vector<std::string> entries;
};

// The gate handed to the logs of the log's name while it lives.
class HandedGate {
public:
    HandedGate(CLogFile& log, ZAV::CLogGate& gate) : m_log(log) { m_log.SendEntriesThrough(&gate); }
    ~HandedGate() { m_log.SendEntriesThrough(nullptr); }
    HandedGate(const HandedGate&) = delete;
    HandedGate& operator=(const HandedGate&) = delete;

private:
    CLogFile& m_log;
};

// The test works in the folder while this lives; the folder it was in
// comes back however the test ends.
class WorkingIn {
public:
    explicit WorkingIn(const std::string& folder) : m_previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~WorkingIn()
    {
        std::error_code ignored;
        std::filesystem::current_path(m_previous, ignored);
    }
    WorkingIn(const WorkingIn&) = delete;
    WorkingIn& operator=(const WorkingIn&) = delete;

private:
    std::filesystem::path m_previous;
};

}  // namespace

TEST(LogFile, HeadAndAppendedLinesByteExact)
{
    ZAVTest::TempDir dir;
    const std::string name = dir.File("log.txt");
    ZAVTest::WriteText(name, "old contents\n");
    CLogFile log(name.c_str());
    log.LogStart(String("ZAVPdf"), String(""), true);
    EXPECT_EQ(ZAVTest::ReadText(name), kDashes + "\nZAVPdf\n" + kDashes + "\n\n");

    log.LogWrite("\tLoading 'a.jpg' ...", false);
    log.LogWrite("ok.", true);
    log.LogWriteString(String("100% done, %s %d %n"), true);
    log.LogWriteEmptyLine();
    CLogFile copy = log;  // copies write to the same file
    copy.LogWrite("last", true);
    EXPECT_EQ(ZAVTest::ReadText(name),
              kDashes + "\nZAVPdf\n" + kDashes + "\n\n" + "\tLoading 'a.jpg' ...ok.\n100% done, %s %d %n\n\nlast\n");

    // Without clearing, the head is appended; titles that are empty are left out.
    log.LogStart(String("One"), String("Two"), false);
    log.LogClear();
    log.LogStart(String(""), String(""), false);
    EXPECT_EQ(ZAVTest::ReadText(name), kDashes + "\n" + kDashes + "\n\n");
}

TEST(LogFile, EmptyNameWritesAndCreatesNothing)
{
    ZAVTest::TempDir dir;
    std::optional<WorkingIn> inDir(dir.Path());
    CLogFile log;
    log.LogStart(String("T"), String("U"), true);
    log.LogWrite("text", true);
    log.LogClear();
    log.LogShow();
    log.SetFileName(String(""));
    log.LogWriteEmptyLine();
    EXPECT_STREQ(log.GetFileName().GetText(), "");
    inDir.reset();
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

TEST(LogFile, UnopenableLogThrows)
{
    ZAVTest::TempDir dir;
    const std::string name = dir.File("missing") + "/log.txt";
    CLogFile log(name.c_str());
    for (int clear = 0; clear < 2; ++clear) {
        try {
            log.LogStart(String("T"), String(""), clear != 0);
            FAIL() << "no exception";
        } catch (const CTextException& e) {
            EXPECT_EQ(std::string(e.GetText()), "Cannot open file '" + name + "'! The file could not be found.");
        }
    }
}

TEST(LogFile, ShowOpensALogThatHoldsSomething)
{
    ZAVTest::TempDir dir;
    const std::string record = dir.File("record");
    const std::string script = dir.File("xdg-open");
    ZAVTest::WriteText(script, "#!/bin/sh\necho \"$1\" > " + ZAVTest::ShellQuote(record) + ".part\nmv " +
                                   ZAVTest::ShellQuote(record) + ".part " + ZAVTest::ShellQuote(record) + "\n");
    chmod(script.c_str(), 0755);
    const char* currentPath = std::getenv("PATH");
    const std::string name = dir.File("log.txt");
    {
        ZAVTest::ScopedEnv path("PATH", dir.Path() + ":" + (currentPath ? currentPath : ""));
        ZAVTest::ScopedEnv display("DISPLAY", ":0");

        CLogFile log(name.c_str());
        log.LogClear();
        log.LogShow();  // empty: nothing to show
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_FALSE(ZAVTest::FileExists(record));

        log.LogWrite("x", true);
        log.LogShow();
        for (int waited = 0; waited < 10000 && !ZAVTest::FileExists(record); waited += 20)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(ZAVTest::FileExists(record));
    EXPECT_EQ(ZAVTest::ReadText(record), name + "\n");
}

TEST(LogFile, LinesThatCannotReachTheDiskAreAFailure)
{
    // /dev/full opens for appending but refuses every byte, as a full disk does.
    CLogFile log("/dev/full");
    try {
        log.LogWrite("lost", true);
        FAIL() << "no exception";
    } catch (const CTextException& e) {
        EXPECT_EQ(std::string(e.GetText()), "Cannot write file '/dev/full'! There is not enough space on the disk.");
    }
}

// An entry stays on its line whatever it carries: a PDF object printed into a
// message may hold CR, LF or CR LF between its parts, and other control bytes.
TEST(LogFile, EveryEntryIsOneLine)
{
    ZAVTest::TempDir dir;
    const std::string name = dir.File("log.txt");
    CLogFile log(name.c_str());
    const struct {
        const char* text;
        const char* logged;
    } cases[] = {
        {"[/Separation /Spot /DeviceRGB <<\r/FunctionType 2\r/Domain [0 1]\r>>]",
         "[/Separation /Spot /DeviceRGB << /FunctionType 2 /Domain [0 1] >>]"},
        {"a\nb\r\nc\n\rd", "a b c  d"},
        {"bell\a, escape\x1b, delete\x7f", "bell , escape , delete "},
        {"\tkept tab\t", "\tkept tab\t"},
        {"line end last\n", "line end last "},
    };
    std::string expected;
    for (const auto& c : cases) {
        log.LogWrite(c.text, true);
        expected += std::string(c.logged) + "\n";
    }
    // A text left open for the rest of its line is made one line as well.
    log.LogWrite("Save picture 1 ... \r\n", false);
    log.LogWrite("Ok.", true);
    expected += "Save picture 1 ...  Ok.\n";
    EXPECT_EQ(ZAVTest::ReadText(name), expected);
}

// Every log of one name, copies and logs named alike however they got
// the name, writes through one descriptor, in the order the entries come;
// the descriptor goes with the last of them.
TEST(LogFile, EveryLogOfANameSharesOneDescriptor)
{
    ZAVTest::TempDir dir;
    const std::string name = dir.File("log.txt");
    {
        CLogFile log(name.c_str());
        CLogFile copy(log);
        CLogFile separate(name.c_str());
        CLogFile renamed;
        renamed.SetFileName(String(name.c_str()));
        CLogFile assigned;
        assigned = separate;
        CLogFile other(dir.File("other.txt").c_str());
        for (CLogFile* each : {&log, &copy, &separate, &renamed, &assigned})
            each->LogWrite("entry", true);
        other.LogWrite("elsewhere", true);
        EXPECT_EQ(ZAVTest::ReadText(name), "entry\nentry\nentry\nentry\nentry\n");
        EXPECT_EQ(DescriptorsOn(name), 1u);
        EXPECT_EQ(DescriptorsOn(dir.File("other.txt")), 1u);
    }
    EXPECT_EQ(DescriptorsOn(name), 0u);
}

// While a gate is handed, the entries of every log of that name go to it,
// also of logs made meanwhile, and none to the file but what the gate
// writes through the log itself; a log of another name writes on its own.
// Once null is handed, entries go to the file again.
TEST(LogFile, EntriesOfEveryLogOfTheNameGoThroughItsGate)
{
    ZAVTest::TempDir dir;
    const std::string name = dir.File("log.txt");
    CLogFile log(name.c_str());
    CLogFile separate(name.c_str());
    CLogFile other(dir.File("other.txt").c_str());
    log.LogWrite("before ", false);
    RecordedGate gate;
    {
        const HandedGate handed(log, gate);
        separate.LogWrite("a\nb", true);
        CLogFile(log).LogWrite("from a copy ", false);
        CLogFile(name.c_str()).LogWriteEmptyLine();
        other.LogWrite("elsewhere", true);
        EXPECT_EQ(gate.entries, (std::vector<std::string>{"a b\n", "from a copy ", "\n"}));
        EXPECT_EQ(ZAVTest::ReadText(name), "before ");
        EXPECT_EQ(ZAVTest::ReadText(dir.File("other.txt")), "elsewhere\n");
        std::string failureText;
        EXPECT_EQ(separate.WriteHeldText("held\n", failureText), 0);
        EXPECT_EQ(ZAVTest::ReadText(name), "before held\n");
    }
    separate.LogWrite("after", true);
    EXPECT_EQ(ZAVTest::ReadText(name), "before held\nafter\n");
    EXPECT_EQ(gate.entries.size(), 3u);
}

// Logs without a name write nothing of themselves, but their entries still
// go to a gate handed to any of them, whose command keeps its lines whole.
TEST(LogFile, EntriesOfUnnamedLogsGoThroughTheirGateToo)
{
    ZAVTest::TempDir dir;
    std::optional<WorkingIn> inDir(dir.Path());
    CLogFile unnamed;
    RecordedGate gate;
    {
        const HandedGate handed(unnamed, gate);
        CLogFile().LogWrite("no name", true);
        unnamed.LogWrite("tab\t", false);
        std::string failureText;
        EXPECT_EQ(unnamed.WriteHeldText("held\n", failureText), 0);
    }
    CLogFile().LogWrite("dropped", true);
    inDir.reset();
    EXPECT_EQ(gate.entries, (std::vector<std::string>{"no name\n", "tab\t"}));
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

// Emptying the file and opening it hold the log's descriptor from then on,
// with no entry written yet: the lines after them go to that file even when
// its name is taken away meanwhile, and no second descriptor is opened.
TEST(LogFile, ClearingOrOpeningKeepsTheDescriptor)
{
    const struct {
        const char* name;
        void (*act)(CLogFile&);
        const char* left;
    } cases[] = {
        {"cleared", [](CLogFile& log) { log.LogClear(); }, ""},
        {"opened", [](CLogFile& log) { log.Open(); }, "old\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ZAVTest::TempDir dir;
        const std::string name = dir.File("log.txt");
        const std::string moved = dir.File("moved.txt");
        ZAVTest::WriteText(name, "old\n");
        CLogFile log(name.c_str());
        EXPECT_EQ(DescriptorsOn(name), 0u);
        c.act(log);
        EXPECT_EQ(DescriptorsOn(name), 1u);
        EXPECT_EQ(ZAVTest::ReadText(name), c.left);
        ASSERT_EQ(rename(name.c_str(), moved.c_str()), 0);
        log.LogWrite("line", true);
        EXPECT_EQ(ZAVTest::ReadText(moved), std::string(c.left) + "line\n");
        EXPECT_FALSE(ZAVTest::FileExists(name));
        EXPECT_EQ(DescriptorsOn(moved), 1u);
    }
}

// A write the disk takes in part (the last blocks of a full disk) is cut
// back to the last line end the disk took, so that the log ends with a
// whole line: one line too long for the room left goes whole, of many lines
// written at once those that fit stay. The write fails with the log's own
// text.
TEST(LogFile, AWriteTheDiskTookInPartIsCutBackToAWholeLine)
{
    const std::string line = std::string(99, 'x') + "\n";
    std::string manyLines;
    for (int i = 0; i < 2000; ++i)
        manyLines += line;
    const struct {
        const char* name;
        std::string text;
        bool someKept;
    } cases[] = {{"one long line", std::string(256 * 1024, 'x') + "\n", false}, {"many lines", manyLines, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ZAVTest::TempDir dir;
        ZAVTest::CFullDisk disk(dir.File("disk"));
        const std::string name = disk.File("log.txt");
        CLogFile log(name.c_str());
        log.LogWrite("first", true);
        disk.LeaveFree(8192);
        std::string failureText;
        int failure = 0;
        {
            const ZAVTest::CFullDiskWrites full(disk);
            failure = log.WriteHeldText(c.text, failureText);
        }
        EXPECT_NE(failure, 0);
        EXPECT_EQ(failureText, "Cannot write file '" + name + "'!");
        const std::string kept = ZAVTest::ReadText(name);
        ASSERT_EQ(kept.substr(0, 6), "first\n");
        EXPECT_EQ(kept.size() > 6, c.someKept) << kept.size();
        EXPECT_EQ(kept.substr(6), c.text.substr(0, kept.size() - 6));
        EXPECT_EQ(kept.back(), '\n');
    }
}

// The log's one descriptor is shared by its writers on any thread: a
// command's output writing from its own thread while the job's empties the
// log meets one descriptor at a time, and the file holds whole lines only.
TEST(LogFile, AWriterOnAnotherThreadAndAClearMeetOneDescriptorAtATime)
{
    constexpr int kRounds = 200;
    ZAVTest::TempDir dir;
    const std::string name = dir.File("log.txt");
    CLogFile log(name.c_str());
    log.Open();
    std::thread writer([&] {
        for (int i = 0; i < kRounds; ++i) {
            std::string failureText;
            log.WriteHeldText("a whole line\n", failureText);
        }
    });
    for (int i = 0; i < kRounds; ++i)
        log.LogClear();
    writer.join();
    const std::string text = ZAVTest::ReadText(name);
    for (size_t at = 0; at < text.size(); at += std::string("a whole line\n").size())
        ASSERT_EQ(text.substr(at, 13), "a whole line\n");
}
