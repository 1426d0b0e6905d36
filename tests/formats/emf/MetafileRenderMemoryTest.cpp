// A metafile of a few bytes whose frame asks for a picture past the render
// ceiling is drawn at the ceiling's size (about an A4 page at 600 dpi)
// holding the picture once: the bitmap it is played into becomes the image.
// Each file of tests/data/metafiles/large is decoded in a process of its own
// (the MetafileDecodeProbe program), whose peak resident memory must stay
// under 512 MB.
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr long kMostKilobytes = 512 * 1024;

struct Decoded {
    int exitCode = -1;
    long peakKilobytes = 0;
    std::string printed;  // width, height and hash of the rows
};

// The sanitizer keeps freed blocks aside (up to 256 MB) to catch their use
// after the free; the probe runs without that quarantine, so that its peak
// is what the decode holds. Every drawing in it is checked with the
// quarantine elsewhere.
Decoded DecodeAlone(const std::string& file, const ZAVTest::TempDir& dir)
{
    const std::string output = dir.File("printed.txt");
    const pid_t child = fork();
    if (child == 0) {
        const int printed = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(printed, 1), dup2(quiet, 2);
        const char* asan = getenv("ASAN_OPTIONS");
        const std::string options = std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "quarantine_size_mb=0";
        setenv("ASAN_OPTIONS", options.c_str(), 1);
        execl(ZAV_METAFILE_DECODE_PROBE, ZAV_METAFILE_DECODE_PROBE, file.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    Decoded decoded;
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child)
        return decoded;
    decoded.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    decoded.peakKilobytes = usage.ru_maxrss;  // kilobytes on Linux
    decoded.printed = ZAVTest::ReadText(output);
    return decoded;
}

TEST(MetafileRenderMemory, FramesPastTheCeilingDecodeUnder512Megabytes)
{
    const struct {
        const char* file;
        const char* size;  // the picture's, as the probe prints it
    } cases[] = {
        {"placeable-1-unit-per-inch.wmf", "7013 4962 "},
        {"a4-1200dpi.emf", "4960 7016 "},
        {"emf-plus-only-a4-1200dpi.emf", "4960 7016 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const ZAVTest::TempDir dir;
        const Decoded decoded = DecodeAlone(ZAVTest::DataPath(std::string("metafiles/large/") + c.file), dir);
        EXPECT_EQ(0, decoded.exitCode);
        EXPECT_EQ(0u, decoded.printed.rfind(c.size, 0)) << decoded.printed;
        EXPECT_LT(decoded.peakKilobytes, kMostKilobytes);
    }
}

}  // namespace
