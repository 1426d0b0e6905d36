// The files -x and -s place a batch at a time, as a user meets them: every
// picture kept however few descriptors the process has (also when the limit
// is lowered under a running command), a log that is a pipe or is renamed
// meanwhile getting every line, a quick picture in place while a slow one
// follows, a run stopped by a signal keeping what it finished, and a disk
// that loses a write ending the command with that file's own text.
#include "ProgramRunner.h"
#include "foundation/coding/ZlibCoding.h"
#include "interfaces/PdfFileBuilder.h"
#include "support/FailingSync.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <regex>
#include <set>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace {

using ZAVTest::ShellQuote;
using ZAVToolTest::Contains;
using ZAVToolTest::NoiseBytes;
using ZAVToolTest::ProgramRunner;
using ZAVToolTest::ReadLines;

// A small colour JPEG of its own for each seed, as Pillow codes it.
std::string SmallJpeg(const ProgramRunner& runner, int seed)
{
    const std::string path = runner.File("small.jpg");
    const ZAVTest::RunResult made =
        ZAVTest::Run("/usr/bin/python3 -c \"from PIL import Image; Image.new('RGB', (16, 12), (" +
                     std::to_string(seed % 256) + ", 80, 160)).save('" + path + "')\" 2>&1");
    EXPECT_EQ(made.exitCode, 0) << made.output;
    return ZAVTest::ReadText(path);
}

size_t OkLines(const std::string& log)
{
    const std::vector<std::string> lines = ReadLines(log);
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.size() >= 3 && line.compare(line.size() - 3, 3, "Ok.") == 0;
    }));
}

// The sanitizer's runtime opens a pipe the first time it checks the type
// of an object, and where no descriptor is left for it it reports a false
// "invalid vptr" and ends the program: a descriptor limit leaves it these
// two on top of what the program itself is given.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kSanitizerDescriptors = 2;
#else
constexpr int kSanitizerDescriptors = 0;
#endif

// Hang guard, not a speed measure: the longest run here takes a few seconds
// in the sanitizer build; a slow, busy two-core machine takes many times
// that and still ends far inside it.
constexpr std::chrono::seconds kHangGuard{300};
constexpr std::chrono::milliseconds kPollPause{10};

using Clock = std::chrono::steady_clock;

// A process started in the background, so that a test can watch it and
// act on it while it runs: SIGINT and SIGTERM at their defaults and none
// blocked, as a user's shell starts a command in the foreground. Killed
// when it outlives the hang guard or the object.
class StartedProcess {
public:
    StartedProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                   const std::string& folder, const std::string& outName, const std::string& errName)
    {
        std::vector<char*> args;
        for (const std::string& arg : argv)
            args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        std::vector<char*> env;
        for (const std::string& entry : environment)
            env.push_back(const_cast<char*>(entry.c_str()));
        env.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, outName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, errName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t stops;
        sigemptyset(&stops);
        sigaddset(&stops, SIGINT);
        sigaddset(&stops, SIGTERM);
        posix_spawnattr_setsigdefault(&attributes, &stops);
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
        const int failure = posix_spawnp(&m_pid, argv[0].c_str(), &actions, &attributes, args.data(), env.data());
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        if (failure != 0)
            m_pid = -1;
        EXPECT_EQ(failure, 0) << argv[0];
    }
    ~StartedProcess()
    {
        if (Running()) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, &m_status, 0);
        }
    }
    StartedProcess(const StartedProcess&) = delete;
    StartedProcess& operator=(const StartedProcess&) = delete;

    pid_t Pid() const { return m_pid; }
    bool Running()
    {
        if (m_pid < 0 || m_ended)
            return false;
        if (waitpid(m_pid, &m_status, WNOHANG) == m_pid)
            m_ended = true;
        return !m_ended;
    }
    // False when it was still running at the hang guard: it is killed then.
    bool Wait()
    {
        const Clock::time_point start = Clock::now();
        while (Running() && Clock::now() - start < kHangGuard)
            std::this_thread::sleep_for(kPollPause);
        if (!Running())
            return m_ended;
        kill(m_pid, SIGKILL);
        waitpid(m_pid, &m_status, 0);
        m_ended = true;
        ADD_FAILURE() << "still running at the hang guard";
        return false;
    }
    // Polls until the condition holds while the process runs: false when
    // the process ended first (or the hang guard passed).
    bool WaitWhileRunning(const std::function<bool()>& condition)
    {
        const Clock::time_point start = Clock::now();
        while (Running() && Clock::now() - start < kHangGuard) {
            if (condition())
                return true;
            std::this_thread::sleep_for(kPollPause);
        }
        return false;
    }
    int ExitCode() const { return m_ended && WIFEXITED(m_status) ? WEXITSTATUS(m_status) : -1; }
    int EndingSignal() const { return m_ended && WIFSIGNALED(m_status) ? WTERMSIG(m_status) : 0; }

private:
    pid_t m_pid = -1;
    int m_status = 0;
    bool m_ended = false;
};

// The environment of the test program, less the variables named.
std::vector<std::string> EnvironmentWithout(const std::set<std::string>& names)
{
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text(*entry);
        if (!names.count(text.substr(0, text.find('='))))
            environment.push_back(text);
    }
    return environment;
}

// The program started in the runner's folder the way the runner starts it
// (a registry of its own, no display), its standard error in err.txt there.
std::unique_ptr<StartedProcess> StartProgram(const ProgramRunner& runner, const std::vector<std::string>& arguments)
{
    std::vector<std::string> argv{ZAVTest::BinPath("ZAVPdf")};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<std::string> environment = EnvironmentWithout({"DISPLAY", "WAYLAND_DISPLAY", "ZAVPDF_REGISTRY"});
    environment.push_back("ZAVPDF_REGISTRY=" + runner.RegistryPath());
    return std::make_unique<StartedProcess>(argv, environment, runner.Dir().Path(), "/dev/null",
                                            runner.File("err.txt"));
}

// The numbers in the lines that match the pattern, its first group the number.
std::set<int> NumbersIn(const std::vector<std::string>& lines, const std::regex& pattern)
{
    std::set<int> numbers;
    std::smatch match;
    for (const std::string& line : lines)
        if (std::regex_match(line, match, pattern))
            numbers.insert(std::stoi(match[1].str()));
    return numbers;
}

// The names in the folder and its subfolders that a file written beside its
// name carries until it is placed.
std::string TemporariesUnder(const std::string& folder)
{
    return ZAVTest::Run("find " + ShellQuote(folder) + " -name '*.tmp-*'").output;
}

// An image XObject: its dictionary's entries without /Length, and its data.
using Picture = std::pair<std::string, std::string>;

// A page for each list of pictures, drawn side by side and named /Im1,
// /Im2 ... in their order.
std::string PagesOfPictures(const std::vector<std::vector<Picture>>& pages)
{
    ZAVTest::PdfFileBuilder pdf;
    const int catalog = pdf.Reserve();
    const int tree = pdf.Reserve();
    std::string kids;
    for (const auto& pictures : pages) {
        std::string names;
        std::string drawing;
        for (size_t i = 0; i < pictures.size(); ++i) {
            const std::string name = "/Im" + std::to_string(i + 1);
            names += name + " " + std::to_string(pdf.AddStream(pictures[i].first, pictures[i].second)) + " 0 R ";
            drawing += "q 40 0 0 40 " + std::to_string(10 + 45 * i) + " 10 cm " + name + " Do Q ";
        }
        const int content = pdf.AddStream("", drawing);
        kids += std::to_string(pdf.Add("<< /Type /Page /Parent " + std::to_string(tree) +
                                       " 0 R /MediaBox [0 0 100 100] /Resources << /XObject << " + names +
                                       ">> >> /Contents " + std::to_string(content) + " 0 R >>")) +
                " 0 R ";
    }
    pdf.Set(catalog, "<< /Type /Catalog /Pages " + std::to_string(tree) + " 0 R >>");
    pdf.Set(tree, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) + " >>");
    return pdf.Build(catalog);
}

// A grey Flate noise picture of the side: noise, so that neither its data
// nor the PNG written of it can be small or quick.
Picture GreyNoisePicture(int side, uint32_t seed)
{
    const std::string samples = NoiseBytes(static_cast<size_t>(side) * side, seed);
    const std::vector<uint8_t> coded =
        ZAV::ZlibCompress(reinterpret_cast<const uint8_t*>(samples.data()), samples.size());
    return {"/Type /XObject /Subtype /Image /Width " + std::to_string(side) + " /Height " + std::to_string(side) +
                " /BitsPerComponent 8 /ColorSpace /DeviceGray /Filter /FlateDecode",
            std::string(coded.begin(), coded.end())};
}

// A stored 16 x 12 colour JPEG, written as it stands (.jpg).
Picture JpegPicture(const std::string& jpeg)
{
    return {"/Type /XObject /Subtype /Image /Width 16 /Height 12 /BitsPerComponent 8 /ColorSpace /DeviceRGB "
            "/Filter /DCTDecode",
            jpeg};
}

// The signals that stop a command, as the shell's kill names them.
struct StopSignal {
    const char* name;
    int number;
};
constexpr StopSignal kStopSignals[] = {{"TERM", SIGTERM}, {"INT", SIGINT}, {"HUP", SIGHUP}};

// The runner's doc.pdf, its path: pages with two pictures each, a Flate
// grey noise picture of the side (written decoded, as .png) and a JPEG
// (written byte for byte, as .jpg).
std::string TwoPictureDocument(const ProgramRunner& runner, int pages, int side)
{
    std::vector<std::string> jpegs;
    for (int seed = 0; seed < 4; ++seed)
        jpegs.push_back(SmallJpeg(runner, 60 * seed));
    std::vector<std::vector<Picture>> pictures;
    for (int i = 0; i < pages; ++i)
        pictures.push_back({GreyNoisePicture(side, 11 + i), JpegPicture(jpegs[i % jpegs.size()])});
    const std::string document = runner.File("doc.pdf");
    ZAVTest::WriteText(document, PagesOfPictures(pictures));
    return document;
}

}  // namespace

// Each picture is kept whatever the descriptor limit and whatever
// descriptors the parent left open: the batch holds no more files than the
// free descriptors allow, and makes room when a file finds none.
TEST(PlacedFiles, EveryPictureIsKeptHoweverFewTheDescriptors)
{
    ProgramRunner runner;
    constexpr int kPages = 40;
    const std::string document = TwoPictureDocument(runner, kPages, 24);
    // bash: a parent that holds descriptors 10 to 55 of 64 as it starts us.
    const std::string holdMost =
        "ulimit -n 64 && bash -c 'for fd in $(seq 10 55); do eval \"exec $fd</dev/null\"; done; exec \"$@\"' holder ";
    const struct {
        const char* name;
        std::string setup;
    } cases[] = {{"ulimit -n 16", "ulimit -n 16 && "}, {"46 of 64 held by the parent", holdMost}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = runner.File("out-" + std::to_string(&c - cases));
        ZAVTest::Run("mkdir -p " + ShellQuote(folder));
        runner.SetShellSetup(c.setup);
        const auto result = runner.Run({"-x", "-f", document, "-z", folder + "/", "-g", "-1", "-o", "log.txt"});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(ZAVTest::FolderNames(folder).size(), size_t(2 * kPages));
        EXPECT_EQ(OkLines(runner.File("log.txt")), size_t(2 * kPages));
        ZAVTest::Run("rm -f " + ShellQuote(runner.File("log.txt")));
    }
}

// SIGTERM, SIGINT or SIGHUP while -x runs: the run stops before its next picture,
// puts every picture it finished in place with its line, and ends by the
// signal. What is kept is whole.
TEST(PlacedFiles, AStoppedRunKeepsThePicturesItFinished)
{
    ProgramRunner runner;
    constexpr int kPages = 1500;
    const std::string document = TwoPictureDocument(runner, kPages, 16);
    const std::string reference = runner.File("ref");
    ZAVTest::Run("mkdir -p " + ShellQuote(reference));
    ASSERT_EQ(runner.Run({"-x", "-f", document, "-z", reference + "/", "-g", "-1"}).exitCode, 0);
    // The stop comes once the log shows the fifth page begun. SIGINT is
    // not ignored, as it would be for a job the shell runs in the
    // background.
    ZAVTest::WriteText(runner.File("stop-when-logged.sh"),
                       "sig=$1; shift\nenv --default-signal=INT \"$@\" & job=$!\n"
                       "while kill -0 $job 2>/dev/null && ! grep -q 'of page 5 ' log.txt 2>/dev/null; do "
                       "sleep 0.01; done\nkill -$sig $job; wait $job\n");
    for (const StopSignal& signal : kStopSignals) {
        SCOPED_TRACE(signal.name);
        const std::string folder = runner.File(std::string("out-") + signal.name);
        ZAVTest::Run("mkdir -p " + ShellQuote(folder) + " && rm -f " + ShellQuote(runner.File("log.txt")));
        runner.SetShellSetup("sh stop-when-logged.sh " + std::string(signal.name) + " ");
        const auto result = runner.Run({"-x", "-f", document, "-z", folder + "/", "-g", "-1", "-o", "log.txt"});
        EXPECT_EQ(result.exitCode, 128 + signal.number) << result.err;
        const size_t kept = ZAVTest::FolderNames(folder).size();
        EXPECT_GE(kept, 8u);
        EXPECT_LT(kept, size_t(2 * kPages));
        // Every picture begun was finished and told of: the run stopped
        // between two pictures.
        const std::vector<std::string> lines = ReadLines(runner.File("log.txt"));
        const size_t begun = static_cast<size_t>(std::count_if(
            lines.begin(), lines.end(), [](const std::string& line) { return line.rfind("Save ", 0) == 0; }));
        EXPECT_EQ(OkLines(runner.File("log.txt")), kept);
        EXPECT_EQ(begun, kept);
        ZAVToolTest::ExpectEveryPictureWhole(folder, reference);
    }
}

// -s onto a disk that loses the page text at write-back: the command fails
// with one line, no page is logged saved, a text file it made is gone and
// an earlier one is back at its earlier length.
TEST(PlacedFiles, PageTextTheDiskLostIsCutBack)
{
    ProgramRunner runner;
    const std::string document = TwoPictureDocument(runner, 3, 8);
    const std::string text = runner.File("doc_Content.txt");
    const char* earlierTexts[] = {nullptr, "earlier text\n"};
    for (const char* earlier : earlierTexts) {
        SCOPED_TRACE(earlier ? "earlier file" : "new file");
        ZAVTest::Run("rm -f " + ShellQuote(text) + " " + ShellQuote(runner.File("log.txt")));
        if (earlier)
            ZAVTest::WriteText(text, earlier);
        const int outcome = ZAVTest::WithFailingSyncs(EIO, [&] {
            const auto result = runner.Run({"-s", "-f", document, "-o", "log.txt"});
            const bool oneLine = std::count(result.err.begin(), result.err.end(), '\n') == 1;
            const bool named = Contains(result.err, "error: Can't write file '" + text +
                                                        "'! The device could not read or write the data.");
            return result.exitCode != 2 ? 1 : !oneLine || !named ? 2 : 0;
        });
        EXPECT_EQ(outcome, 0);
        if (earlier)
            EXPECT_EQ(ZAVTest::ReadText(text), earlier);
        else
            EXPECT_FALSE(ZAVTest::FileExists(text));
        EXPECT_FALSE(Contains(ZAVTest::ReadText(runner.File("log.txt")), "Content of page"));
    }
}

// A log that is a named pipe, read as a user follows a log live: the
// command writes into the pipe its reader holds (it neither replaces the
// pipe nor opens it a second time), ends, and every line reached the reader.
TEST(PlacedFiles, ALogOnANamedPipeReachesItsReader)
{
    ProgramRunner runner;
    constexpr int kPages = 40;
    const std::string document = TwoPictureDocument(runner, kPages, 24);
    const std::string pipe = runner.File("F");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string folder = runner.File("out");
    ZAVTest::Run("mkdir -p " + ShellQuote(folder));
    StartedProcess reader({"cat", pipe}, EnvironmentWithout({}), runner.Dir().Path(), runner.File("got"), "/dev/null");
    const auto program = StartProgram(runner, {"-x", "-f", document, "-z", folder + "/", "-g", "-1", "-o", "F"});
    ASSERT_TRUE(program->Wait());
    // A program that never opened the pipe leaves the reader waiting for a
    // writer: one that comes and goes ends it.
    const int writer = open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0)
        close(writer);
    ASSERT_TRUE(reader.Wait());
    EXPECT_EQ(program->ExitCode(), 0) << ZAVTest::ReadText(runner.File("err.txt"));
    EXPECT_EQ(ZAVTest::FolderNames(folder).size(), size_t(2 * kPages));
    EXPECT_EQ(OkLines(runner.File("got")), size_t(2 * kPages));
    struct stat after = {};
    EXPECT_TRUE(lstat(pipe.c_str(), &after) == 0 && S_ISFIFO(after.st_mode));
}

// What a user or the system does to a running -x from outside: its log
// renamed (as log rotation does) or its descriptor limit lowered. The
// command goes on with the log it opened and keeps every picture: all lines
// land in the file the log is now, the old name stays free, and the command
// ends with every picture in place.
TEST(PlacedFiles, ARunningExtractionKeepsItsLogAndItsPictures)
{
    ASSERT_TRUE(ZAVTest::HaveTool("prlimit"));
    ProgramRunner runner;
    // Enough pages that the run has far more ahead of it when it is met.
    constexpr int kPages = 1500;
    const std::string document = TwoPictureDocument(runner, kPages, 16);
    const std::string log = runner.File("log.txt");
    const std::string moved = runner.File("log-moved.txt");
    const struct {
        const char* name;
        std::function<bool(pid_t)> meet;
        std::string logAfter;
    } cases[] = {
        {"log renamed", [&](pid_t) { return rename(log.c_str(), moved.c_str()) == 0; }, moved},
        {"limit lowered to 16",
         [](pid_t pid) {
             return ZAVTest::Run("prlimit --pid " + std::to_string(pid) + " --nofile=16:16 2>&1").exitCode == 0;
         },
         log},
    };
    int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = runner.File("out" + std::to_string(++run));
        ZAVTest::Run("mkdir -p " + ShellQuote(folder) + " && rm -f " + ShellQuote(log) + " " + ShellQuote(moved));
        const auto program =
            StartProgram(runner, {"-x", "-f", document, "-z", folder + "/", "-g", "-1", "-o", "log.txt"});
        const bool met = program->WaitWhileRunning([&] { return ZAVTest::FileExists(log) && OkLines(log) >= 10; }) &&
                         c.meet(program->Pid());
        const size_t okWhenMet = met ? OkLines(c.logAfter) : 0;
        ASSERT_TRUE(program->Wait());
        ASSERT_TRUE(met);
        EXPECT_LT(okWhenMet, size_t(2 * kPages));
        EXPECT_EQ(program->ExitCode(), 0) << ZAVTest::ReadText(runner.File("err.txt"));
        EXPECT_EQ(ZAVTest::FolderNames(folder).size(), size_t(2 * kPages));
        EXPECT_EQ(OkLines(c.logAfter), size_t(2 * kPages));
        EXPECT_TRUE(c.logAfter == log || !ZAVTest::FileExists(log)) << "a new log took the old name";
    }
}

// -s with next to no descriptors: whatever it manages, the log calls saved
// exactly the pages the text file holds, and a failure is told in one line.
TEST(PlacedFiles, ThePagesLoggedSavedAreThePagesOfTheTextFile)
{
    ProgramRunner runner;
    const std::string document = TwoPictureDocument(runner, 20, 8);
    const std::string text = runner.File("doc_Content.txt");
    const std::string log = runner.File("log.txt");
    const std::regex saved("Content of page (\\d+) saved to '.*'!");
    const std::regex pageHead("Page (\\d+):");
    for (int limit = 5 + kSanitizerDescriptors; limit <= 8 + kSanitizerDescriptors; ++limit) {
        SCOPED_TRACE("ulimit -n " + std::to_string(limit));
        ZAVTest::Run("rm -f " + ShellQuote(text) + " " + ShellQuote(log));
        // The limit set after the runner's shell has opened the outputs:
        // the shell itself needs more descriptors to redirect them. What the
        // test's own parents left open is closed, so that the limit leaves
        // the program the same few descriptors wherever the test runs.
        runner.SetShellSetup(
            "bash -c 'for fd in $(ls /proc/$$/fd); do [ $fd -gt 2 ] && eval \"exec $fd>&-\"; done; ulimit -n " +
            std::to_string(limit) + " && exec \"$@\"' limited ");
        const auto result = runner.Run({"-s", "-f", document, "-o", "log.txt"});
        ASSERT_TRUE(result.exitCode == 0 || result.exitCode == 2) << result.exitCode << ": " << result.err;
        const std::set<int> logged = ZAVTest::FileExists(log) ? NumbersIn(ReadLines(log), saved) : std::set<int>();
        const std::set<int> kept = ZAVTest::FileExists(text) ? NumbersIn(ReadLines(text), pageHead) : std::set<int>();
        EXPECT_EQ(logged, kept);
        if (result.exitCode == 2) {
            EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
            EXPECT_EQ(result.err.rfind("error: ", 0), 0u) << result.err;
        }
    }
}

// A picture that takes seconds after a quick one: the quick one is in place
// and told of while the slow one is under way, and a stop during the slow
// one ends the process by its signal without waiting for it, keeping the
// quick one whole with its line and leaving nothing of the slow one.
TEST(PlacedFiles, AQuickPictureDoesNotWaitForASlowOne)
{
    ProgramRunner runner;
    // Noise that takes seconds to decode and write as PNG in the sanitizer
    // build.
    constexpr int kSlowSide = 6000;
    const std::string document = runner.File("doc.pdf");
    ZAVTest::WriteText(document, PagesOfPictures({{GreyNoisePicture(32, 5)}, {GreyNoisePicture(kSlowSide, 6)}}));
    const std::string quick = "doc_1_1.png";
    const auto quickLogged = [&](const std::string& log) {
        return ZAVTest::FileExists(log) && Contains(ZAVTest::ReadText(log), quick + "' ... Ok.\n");
    };

    // The quick picture is in place with its line while the slow one is
    // still under way: seen while the run goes on, before the slow one.
    const std::string reference = runner.File("ref");
    ZAVTest::Run("mkdir -p " + ShellQuote(reference));
    const auto whole = StartProgram(runner, {"-x", "-f", document, "-z", reference + "/", "-g", "-1", "-o", "ref.txt"});
    const bool seen = whole->WaitWhileRunning(
        [&] { return ZAVTest::FileExists(reference + "/" + quick) && quickLogged(runner.File("ref.txt")); });
    const size_t namesWhenSeen = ZAVTest::FolderNames(reference).size();
    ASSERT_TRUE(whole->Wait());
    ASSERT_EQ(whole->ExitCode(), 0) << ZAVTest::ReadText(runner.File("err.txt"));
    ASSERT_EQ(ZAVTest::FolderNames(reference).size(), 2u);
    EXPECT_TRUE(seen);
    EXPECT_EQ(namesWhenSeen, 1u);

    for (const StopSignal& signal : kStopSignals) {
        SCOPED_TRACE(signal.name);
        const std::string folder = runner.File(std::string("out-") + signal.name);
        const std::string log = runner.File(std::string("log-") + signal.name + ".txt");
        ZAVTest::Run("mkdir -p " + ShellQuote(folder));
        const auto program = StartProgram(runner, {"-x", "-f", document, "-z", folder + "/", "-g", "-1", "-o", log});
        ASSERT_TRUE(program->WaitWhileRunning([&] { return ZAVTest::FileExists(folder + "/" + quick); }));
        // A stop that waited for the slow picture would leave it in place;
        // how soon the stop ends the run is measured in bench/.
        ASSERT_EQ(kill(program->Pid(), signal.number), 0);
        ASSERT_TRUE(program->Wait());
        EXPECT_EQ(program->EndingSignal(), signal.number)
            << "exit " << program->ExitCode() << ": " << ZAVTest::ReadText(runner.File("err.txt"));
        EXPECT_EQ(ZAVTest::FolderNames(folder), std::vector<std::string>{quick});
        ZAVToolTest::ExpectEveryPictureWhole(folder, reference);
        EXPECT_TRUE(quickLogged(log));
        const std::string logged = ZAVTest::ReadText(log);
        EXPECT_TRUE(!logged.empty() && logged.back() == '\n') << logged;
        EXPECT_EQ(TemporariesUnder(runner.Dir().Path()), "");
    }
}

// Every sync failing, on a page of two pictures followed by a slow page:
// the command ends at the first picture with that file's own text and the
// system's reason, in one line, and puts no picture in place. The log ends
// with the line that told of that picture, the failure continuing it, and
// holds nothing of the work after it, however far the slow page got. Stored
// JPEG data is written as it stands, a decoded picture is saved as PNG;
// each fails with the text of its kind.
TEST(PlacedFiles, ASyncThatFailsEndsTheCommandWithItsFilesText)
{
    ProgramRunner runner;
    const std::string document = runner.File("doc.pdf");
    const std::string folder = runner.File("out");
    const Picture jpeg = JpegPicture(SmallJpeg(runner, 0));
    const Picture decoded = GreyNoisePicture(8, 3);
    // Long enough to decode and save that the first picture's failure can
    // be met while it is under way.
    const Picture slow = GreyNoisePicture(1200, 4);
    const std::string reason = " The device could not read or write the data.";
    const std::string jpegName = folder + "/doc_1_1.jpg";
    const std::string pngName = folder + "/doc_1_1.png";
    const struct {
        const char* name;
        std::vector<Picture> pictures;
        std::string opened;
        std::string failure;
    } cases[] = {
        {"stored JPEG first",
         {jpeg, decoded},
         "Save rawpicture 1 of page 1 to '" + jpegName + "' ... ",
         "Error writing file '" + jpegName + "'!" + reason},
        {"decoded first",
         {decoded, jpeg},
         "Save picture 1 of page 1 to '" + pngName + "' ... ",
         "Error saving to file '" + pngName + "';" + reason},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ZAVTest::WriteText(document, PagesOfPictures({c.pictures, {slow}}));
        ZAVTest::Run("rm -rf " + ShellQuote(folder) + " " + ShellQuote(runner.File("log.txt")) + " && mkdir " +
                     ShellQuote(folder));
        const int exitCode = ZAVTest::WithFailingSyncs(EIO, [&] {
            const auto result = runner.Run({"-x", "-f", document, "-z", folder + "/", "-g", "-1", "-o", "log.txt"});
            ZAVTest::WriteText(runner.File("err-seen.txt"), result.err);
            return result.exitCode;
        });
        EXPECT_EQ(exitCode, 2);
        EXPECT_EQ(ZAVTest::ReadText(runner.File("err-seen.txt")), "error: " + c.failure + "\n");
        const std::vector<std::string> lines = ReadLines(runner.File("log.txt"));
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), c.opened + c.failure);
        EXPECT_FALSE(Contains(ZAVTest::ReadText(runner.File("log.txt")), "page 2")) << lines.back();
        EXPECT_EQ(ZAVTest::FolderNames(folder), std::vector<std::string>());
    }
}
