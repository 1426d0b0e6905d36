// The output of a command that writes many files and tells of each in its
// log, driven directly: the order its lines keep behind the files, what a
// job that fails leaves, and a log that takes no more lines.
#include "tool/CommandOutput.h"

#include "foundation/text/String.h"
#include "foundation/text/TextException.h"
#include "platform/files/FileOutput.h"
#include "support/FailingSync.h"
#include "support/TestSupport.h"
#include "support/ThrownText.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using ZAV::CCommandOutput;
using ZAV::CLogFile;

constexpr mode_t kFileMode = 0644;
// Not a speed measure: a line that came too early is met by the reader
// within it, and one that did not is not held up by it.
constexpr std::chrono::milliseconds kReaderPause{50};
// Long enough for the batch's moment to pass several times over, so that a
// lost write can be met while the job is still at its next item.
constexpr std::chrono::seconds kSeveralBatchMoments{1};
// Hang guard, not a speed measure: the batch meets a failing log within a
// moment, far inside it even in a sanitizer build on a busy machine.
constexpr std::chrono::seconds kHangGuard{120};

// Writes the text to the path through the output, as a command's writer
// does; false when the output did not take it.
bool WriteThrough(CCommandOutput& output, const std::string& path, const std::string& text)
{
    return ReplaceFileThrough(&output.Files(), path, text.data(), text.size(), kFileMode,
                              "Error writing file '" + path + "'!") == 0;
}

}  // namespace

// A line comes only once the files handed over before it are in place,
// whichever log of the name writes it (a document's log made inside the
// job among them), and the lines come whole in the order they were written.
// The log is a named pipe, so that each line is met the moment it comes.
TEST(CommandOutput, ALineComesAfterItsFilesWhicheverLogOfTheNameWritesIt)
{
    ZAVTest::TempDir dir;
    const std::string name = dir.File("log");
    const std::string picture = dir.File("a.png");
    ASSERT_EQ(mkfifo(name.c_str(), 0600), 0);
    // Each line read, with whether a.png was in place when it came.
    std::vector<std::pair<std::string, bool>> lines;
    std::thread reader([&] {
        const int fd = open(name.c_str(), O_RDONLY);
        std::string pending;
        char buffer[256];
        ssize_t got = 0;
        while (fd >= 0 && (got = read(fd, buffer, sizeof buffer)) > 0) {
            pending.append(buffer, static_cast<size_t>(got));
            for (size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
                lines.emplace_back(pending.substr(0, end), ZAVTest::FileExists(picture));
                pending.erase(0, end + 1);
            }
        }
        if (fd >= 0)
            close(fd);
    });
    {
        CLogFile log(name.c_str());
        {
            CCommandOutput output(log);
            output.Run([&] {
                log.LogWrite("Save a ... ", false);
                ASSERT_TRUE(WriteThrough(output, picture, "picture a"));
                log.LogWrite("Ok.", true);
                // Time for the reader to meet the line, were it written
                // before a.png is in place.
                std::this_thread::sleep_for(kReaderPause);
                // Made now, as the document makes its own: it would write
                // at once, ahead of the line waiting for a.png, but for the
                // output.
                CLogFile documentLog(name.c_str());
                documentLog.LogWrite("Loading PDF ... ", false);
                documentLog.LogWrite("ok.", true);
            });
        }
        // Without the output, lines go out at once again.
        log.LogWrite("last", true);
    }
    // A log that never opened the pipe leaves the reader waiting for a
    // writer: one that comes and goes ends it.
    const int writer = open(name.c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0)
        close(writer);
    reader.join();
    EXPECT_EQ(lines, (std::vector<std::pair<std::string, bool>>{
                         {"Save a ... Ok.", true}, {"Loading PDF ... ok.", true}, {"last", true}}));
    EXPECT_EQ(ZAVTest::ReadText(picture), "picture a");
}

// A job that fails passes its own failure on, once what it finished is in
// place with its lines; the line it left open goes out when the output
// goes, so that the failure's text the command logs next ends it.
TEST(CommandOutput, AFailingJobKeepsWhatItFinishedAndItsOpenLine)
{
    ZAVTest::TempDir dir;
    const std::string name = dir.File("log.txt");
    CLogFile log(name.c_str());
    {
        CCommandOutput output(log);
        EXPECT_EQ(ZAVTest::ThrownText([&] {
                      output.Run([&] {
                          log.LogWrite("Save a ... ", false);
                          ASSERT_TRUE(WriteThrough(output, dir.File("a.png"), "picture a"));
                          log.LogWrite("Ok.", true);
                          log.LogWrite("Save b ... ", false);
                          ThrowTextException("Picture b is damaged!");
                      });
                  }),
                  "Picture b is damaged!");
        EXPECT_EQ(ZAVTest::ReadText(dir.File("a.png")), "picture a");
    }
    log.LogWrite("Picture b is damaged!", true);
    EXPECT_EQ(ZAVTest::ReadText(name), "Save a ... Ok.\nSave b ... Picture b is damaged!\n");
    EXPECT_EQ(ZAVTest::FolderNames(dir.Path()), (std::vector<std::string>{"a.png", "log.txt"}));
}

// A log that takes no more lines (its disk full) ends the run with the
// log's own text and the system's reason, whatever the job made of it: a
// log that lost its lines would hide what it is there to tell. The job goes
// on making texts of its own while the failure is met on the batch's
// thread, as a long job does.
TEST(CommandOutput, ALogThatTakesNoMoreLinesEndsTheRun)
{
    ZAVTest::TempDir dir;
    CLogFile log("/dev/full");
    CCommandOutput output(log);
    bool jobWentOn = false;
    const auto guard = std::chrono::steady_clock::now() + kHangGuard;
    const std::string thrown = ZAVTest::ThrownText([&] {
        output.Run([&] {
            // Behind a file, the lines wait for the batch's thread, which
            // meets the full log.
            log.LogWrite("Save a ... ", false);
            if (!WriteThrough(output, dir.File("a.png"), "picture a"))
                return;
            // A job that logs a failing item and goes on, until its log
            // refuses it.
            for (int i = 0; std::chrono::steady_clock::now() < guard; ++i) {
                ZAV::String line;
                line.Format("Save picture %d ... Ok.", i);
                try {
                    log.LogWrite(line.GetText(), true);
                } catch (const CTextException&) {
                    break;
                }
            }
            jobWentOn = true;
        });
    });
    EXPECT_TRUE(jobWentOn);
    EXPECT_EQ(thrown, "Cannot write file '/dev/full'! There is not enough space on the disk.");
}

// A file the disk did not keep ends the log with the line that told of it,
// left open, and the failure, which reads with that file's own text; nothing
// of the work after it stays, whether the failure was met while the job was
// still at its next item or at its end. The command logs the failure as it
// ends, after the output.
TEST(CommandOutput, AFileTheDiskLostEndsTheLogWithItsOwnLine)
{
    for (const bool metMidJob : {true, false}) {
        SCOPED_TRACE(metMidJob ? "met while the next item runs" : "met at the end");
        ZAVTest::TempDir dir;
        const std::string name = dir.File("log.txt");
        const std::string picture = dir.File("a.jpg");
        const std::string failureLine = dir.File("failure.txt");
        const int outcome = ZAVTest::WithFailingSyncs(EIO, [&] {
            CLogFile log(name.c_str());
            std::string thrown;
            {
                CCommandOutput output(log);
                thrown = ZAVTest::ThrownText([&] {
                    output.Run([&] {
                        log.LogWrite("Extracting", true);
                        log.LogWrite("Save a ... ", false);
                        if (!WriteThrough(output, picture, "picture a"))
                            return;
                        log.LogWrite("Ok.", true);
                        log.LogWrite("Decoding b", true);
                        log.LogWrite("Save b ... ", false);
                        if (metMidJob)
                            std::this_thread::sleep_for(kSeveralBatchMoments);
                    });
                });
            }
            log.LogWrite(thrown.c_str(), true);
            ZAVTest::WriteText(failureLine, thrown);
            return 0;
        });
        ASSERT_EQ(0, outcome);
        const std::string thrown = ZAVTest::ReadText(failureLine);
        EXPECT_EQ(thrown.rfind("Error writing file '" + picture + "'! ", 0), 0u) << thrown;
        EXPECT_EQ(ZAVTest::ReadText(name), "Extracting\nSave a ... " + thrown + "\n");
        EXPECT_FALSE(ZAVTest::FileExists(picture));
    }
}
