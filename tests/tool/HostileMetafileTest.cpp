// createfromimagefiles (-i) on metafiles of a few hundred bytes that once
// cost gigabytes and minutes (a text background and a pen a billion units
// wide, a frame of 635,000 rows), and on an old-style one whose few bytes
// select a region of a million rectangles over and over: each ends, with a
// page or a failed command, never a crash, and neither hangs nor blows up.
// The runs take a few seconds of processor time and a few hundred
// megabytes under the sanitizers; the bounds sit far above both.
#include "support/MetafileBuilder.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Guards against a hang, not speed: a run takes up to 7 s on a busy core.
constexpr double kMostSeconds = 90;
// Guards against a blow-up: a run holds up to 330 MB, ASan's quarantine included.
constexpr long kMostKilobytes = 1024 * 1024;
// A run that goes wrong is stopped well past the limits, before it can take
// the machine's memory.
constexpr int kStopAfterSeconds = 180;
constexpr const char* kStopPastMemory = "hard_rss_limit_mb=2048";

struct Measured {
    int exitCode = -1;
    bool signalled = false;
    double seconds = 0;
    long peakKilobytes = 0;
};

// Starts the program without a shell between, so that the peak memory
// wait4 reports is the program's own.
pid_t StartProgram(const std::vector<std::string>& arguments, const std::string& folder)
{
    const std::string program = ZAVTest::BinPath("ZAVPdf");
    const pid_t child = fork();
    if (child != 0)
        return child;
    if (chdir(folder.c_str()) != 0)
        _exit(127);
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, 1), dup2(quiet, 2);
    const rlimit cpu{kStopAfterSeconds, kStopAfterSeconds};
    setrlimit(RLIMIT_CPU, &cpu);
    const char* asan = getenv("ASAN_OPTIONS");
    const std::string options = std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + kStopPastMemory;
    setenv("ASAN_OPTIONS", options.c_str(), 1);
    setenv("ZAVPDF_REGISTRY", (folder + "/registry").c_str(), 1);
    unsetenv("DISPLAY");
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
}

// An old-style metafile of 4 MB: one region of 31 scans of 32,256
// rectangles each, selected as the clip 40 times (8 bytes each), then a
// rectangle drawn through it.
ZAVTest::MetaBytes RegionSelectedOverAndOver()
{
    constexpr int kScans = 31, kPairs = 32256;
    ZAVTest::MetaBytes region;
    // nextInChain, ObjectType 6, ObjectCount, RegionSize (not read), ScanCount, maxScan, BoundingRectangle.
    for (uint32_t word : {0u, 6u, 0u, 0u, 0u, uint32_t(kScans), uint32_t(2 * kPairs)})
        ZAVTest::Put16(region, word);
    for (int16_t side : {-32000, 0, 32000, 2 * kScans})
        ZAVTest::Put16(region, static_cast<uint16_t>(side));
    for (int scan = 0; scan < kScans; ++scan) {
        ZAVTest::Put16(region, 2 * kPairs), ZAVTest::Put16(region, 2 * scan), ZAVTest::Put16(region, 2 * scan + 1);
        for (int i = 0; i < kPairs; ++i)
            ZAVTest::Put16(region, static_cast<uint16_t>(-32000 + 2 * i)),
                ZAVTest::Put16(region, static_cast<uint16_t>(-32000 + 2 * i + 1));
        ZAVTest::Put16(region, 2 * kPairs);
    }
    ZAVTest::WmfBuilder wmf;
    wmf.Record(ZAV::Meta::META_SETWINDOWEXT, {100, 100}).Record(ZAV::Meta::META_CREATEREGION, {}, region);
    for (int i = 0; i < 40; ++i)
        wmf.Record(ZAV::Meta::META_SELECTCLIPREGION, {0});
    return wmf.Record(ZAV::Meta::META_RECTANGLE, {90, 90, 10, 10}).Finish();
}

TEST(CreateFromImageFiles, HostileMetafilesEndQuicklyInBoundedMemory)
{
    std::vector<std::string> files;
    for (const std::string& name : ZAVTest::FolderNames(ZAVTest::DataPath("metafiles-hostile")))
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".emf") == 0)
            files.push_back(ZAVTest::DataPath("metafiles-hostile/" + name));
    ASSERT_GE(files.size(), 5u);
    const ZAVTest::TempDir made;
    files.push_back(made.File("region_selected_40_times.wmf"));
    ZAVTest::WriteBytes(files.back(), RegionSelectedOverAndOver());
    // All at once, each measured on its own.
    std::vector<std::unique_ptr<ZAVTest::TempDir>> dirs;
    std::map<pid_t, std::string> running;
    for (const std::string& file : files) {
        dirs.push_back(std::make_unique<ZAVTest::TempDir>());
        const ZAVTest::TempDir& dir = *dirs.back();
        const pid_t child = StartProgram({"-i", "-w", file, "-f", dir.File("out.pdf")}, dir.Path());
        ASSERT_GT(child, 0);
        running[child] = file;
    }
    while (!running.empty()) {
        int status = 0;
        rusage usage{};
        const pid_t done = wait4(-1, &status, 0, &usage);
        ASSERT_GT(done, 0);
        if (!running.count(done))
            continue;
        Measured run;
        // The processor time the program took: the runs share a busy machine.
        run.seconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                      double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
        run.peakKilobytes = usage.ru_maxrss;  // kilobytes on Linux
        run.signalled = WIFSIGNALED(status);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        SCOPED_TRACE(running[done]);
        running.erase(done);
        EXPECT_FALSE(run.signalled);
        EXPECT_TRUE(run.exitCode == 0 || run.exitCode == 2) << run.exitCode;
        EXPECT_LT(run.seconds, kMostSeconds);
        EXPECT_LT(run.peakKilobytes, kMostKilobytes) << run.seconds << " s";
    }
}

}  // namespace
