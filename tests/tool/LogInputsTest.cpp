// A log (-o) that is one of the command's inputs is refused before anything
// is written: the document of -p, -x and -s, the pictures of -i and -l and
// their side files. Files are told apart by identity, so another spelling
// or a link of the input is refused too, and the input keeps its bytes.
#include "ProgramRunner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ZAVTest::ShellQuote;
using ZAVToolTest::ProgramRunner;

const char kDocumentBytes[] = "%PDF-1.4 not parsed: the log check comes first\n";
const char kPictureBytes[] = "picture bytes, never read";

struct Case {
    std::vector<std::string> arguments;
    std::string log;
    // The input as the command names it, and the file it is.
    std::string input;
    std::string inputFile;
};

TEST(LogInputs, ALogThatIsAnInputIsRefusedAndTheInputKeepsItsBytes)
{
    ProgramRunner runner;
    const std::vector<std::string> inputs = {"a.pdf", "pics/photo.jpg", "pics/photo_Mask.png", "pics/photo.txt"};
    ZAVTest::Run("mkdir " + ShellQuote(runner.File("pics")) + " && ln -s a.pdf " + ShellQuote(runner.File("link.pdf")));
    const Case cases[] = {
        {{"-s", "-f", "a.pdf"}, "a.pdf", "a.pdf", "a.pdf"},
        {{"-s", "-f", "./a.pdf"}, "a.pdf", "./a.pdf", "a.pdf"},
        {{"-x", "-f", "a.pdf", "-z", "out/", "-g", "-1"}, "./a.pdf", "a.pdf", "a.pdf"},
        {{"-p", "-f", "a.pdf", "-z", "copy.pdf"}, "link.pdf", "a.pdf", "a.pdf"},
        {{"-p", "-f", "link.pdf", "-z", "copy.pdf"}, runner.File("a.pdf"), "link.pdf", "a.pdf"},
        {{"-i", "-w", "pics/photo.jpg", "-f", "made.pdf"}, "pics/photo.jpg", "pics/photo.jpg", "pics/photo.jpg"},
        {{"-i", "-w", "pics/photo.jpg", "-f", "made.pdf"},
         "pics/../pics/photo_Mask.png",
         "pics/photo_Mask.png",
         "pics/photo_Mask.png"},
        {{"-l", "-w", "pics", "-m", "*.jpg", "-f", "made.pdf"}, "pics/photo.txt", "pics/photo.txt", "pics/photo.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[0] + " " + c.arguments[2] + " -o " + c.log);
        ZAVTest::WriteText(runner.File("a.pdf"), kDocumentBytes);
        for (size_t i = 1; i < inputs.size(); ++i)
            ZAVTest::WriteText(runner.File(inputs[i]), kPictureBytes + inputs[i]);
        std::vector<std::string> arguments = c.arguments;
        arguments.insert(arguments.end(), {"-o", c.log});
        const auto result = runner.Run(arguments);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.err, "error: Log file '" + c.log + "' is the input file '" + c.input + "'!\n");
        EXPECT_EQ(ZAVTest::ReadText(runner.File("a.pdf")), kDocumentBytes);
        for (size_t i = 1; i < inputs.size(); ++i)
            EXPECT_EQ(ZAVTest::ReadText(runner.File(inputs[i])), kPictureBytes + inputs[i]) << inputs[i];
        // Nothing was made: no output, no folder of pictures.
        for (const char* made : {"made.pdf", "copy.pdf", "out"})
            EXPECT_FALSE(ZAVTest::FileExists(runner.File(made))) << made;
    }
}

// A log beside the input, even of the same bytes, is another file.
TEST(LogInputs, ALogOfTheSameBytesElsewhereIsNoInput)
{
    ProgramRunner runner;
    ZAVTest::WriteText(runner.File("a.pdf"), kDocumentBytes);
    ZAVTest::WriteText(runner.File("log.txt"), kDocumentBytes);
    const auto result = runner.Run({"-s", "-f", "a.pdf", "-o", "log.txt"});
    EXPECT_EQ(result.err.find("is the input file"), std::string::npos) << result.err;
    EXPECT_EQ(ZAVTest::ReadText(runner.File("a.pdf")), kDocumentBytes);
    EXPECT_EQ(ZAVToolTest::ReadLines(runner.File("log.txt")).front(), ZAVToolTest::LogHead().front());
}

}  // namespace

namespace {

// An 8-bit grey picture in the portable grey map format.
void WriteGreyPicture(const std::string& path, char shade)
{
    ZAVTest::WriteText(path, "P5 4 2 255\n" + std::string(8, shade));
}

}  // namespace

// The log a picture command writes into the folder it lists its pictures
// from is no picture of it: neither while the first run makes it nor when a
// second run finds it there. A log that is another name of a picture (a
// link, a second hard link) is still refused, and the picture keeps its bytes.
TEST(LogInputs, ALogInsideThePictureFolderIsNoPicture)
{
    ASSERT_TRUE(ZAVTest::HaveTool("qpdf"));
    ProgramRunner runner;
    ZAVTest::Run("mkdir " + ShellQuote(runner.File("pics")));
    WriteGreyPicture(runner.File("pics/a.pgm"), '\x20');
    WriteGreyPicture(runner.File("pics/b.pgm"), '\x60');
    for (const char* command : {"-i", "-l", "-i"}) {
        SCOPED_TRACE(command);
        ZAVTest::Run("rm -f " + ShellQuote(runner.File("made.pdf")));
        const auto result = runner.Run({command, "-w", "pics/", "-f", "made.pdf", "-o", "pics/log.txt"});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        const std::string log = ZAVTest::ReadText(runner.File("pics/log.txt"));
        EXPECT_EQ(log.find("log.txt'!"), std::string::npos) << log;
        EXPECT_EQ(log.find("Can't process"), std::string::npos) << log;
        const auto pages = ZAVTest::Run("qpdf --show-npages " + ShellQuote(runner.File("made.pdf")));
        EXPECT_EQ(pages.output, std::string(command) == "-i" ? "2\n" : "1\n");
    }

    const std::string picture = ZAVTest::ReadText(runner.File("pics/a.pgm"));
    ZAVTest::Run("cd " + ShellQuote(runner.File("pics")) + " && ln -s a.pgm link.txt && ln a.pgm hard.txt");
    for (const char* log : {"pics/link.txt", "pics/hard.txt"}) {
        SCOPED_TRACE(log);
        const auto result = runner.Run({"-i", "-w", "pics/", "-f", "other.pdf", "-o", log});
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_NE(result.err.find("is the input file"), std::string::npos) << result.err;
        EXPECT_EQ(ZAVTest::ReadText(runner.File("pics/a.pgm")), picture);
        EXPECT_FALSE(ZAVTest::FileExists(runner.File("other.pdf")));
    }
}
