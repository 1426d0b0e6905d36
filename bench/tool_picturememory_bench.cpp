// Peak memory of -i as its document grows, as a user runs it: 16 and 64
// noisy A4 pages at 200 dpi of three kinds, grey (LZW pages), palette
// (LZW pages) and 1-bit (CCITT pages: the program runs from a folder of
// its own where the file of the JBIG2 plug-in is a copy of the JPEG 2000
// plug-in, which loads but offers no JBIG2 coding, so a 1-bit picture gets
// the coding it has without that plug-in). Each page's coded picture goes to the document's
// stream store as the page is written, so the peak should stay that of one
// picture whatever the page count; the PDF size is printed beside it.
//
//   tool_picturememory_bench [rounds] [program] [peer program]
//   (default 1 round, the ZAVPdf beside the bench; a peer, such as an older
//   build's ZAVPdf, runs on the same pictures right after each run of the
//   program, and the ratios of the two are printed)
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "BenchFiles.h"

namespace {

const int kCounts[] = {16, 64};

struct Kind {
    const char* name;
    const char* what;
    // Python statements making picture i as im (numpy as np, PIL's Image,
    // the random generator r), indented as the body of the picture loop.
    const char* picture;
};

const Kind kKinds[] = {
    {"grey", "grey", "    im = Image.fromarray(r.normal(128, 40, (H, W)).clip(0, 255).astype(np.uint8), 'L')\n"},
    {"palette", "palette",
     "    im = Image.fromarray(r.integers(0, 256, (H, W), dtype=np.uint8), 'P')\n"
     "    im.putpalette(r.integers(0, 256, 768, dtype=np.uint8).tolist())\n"},
    {"bilevel", "1-bit", "    im = Image.fromarray(r.random((H, W)) > 0.2).convert('1')\n"},
};

bool RunPython(const std::string& path, const std::string& script)
{
    FILE* file = std::fopen(path.c_str(), "w");
    if (!file)
        return false;
    std::fputs(script.c_str(), file);
    std::fclose(file);
    return std::system(("/usr/bin/python3 " + path).c_str()) == 0;
}

// The pictures of the larger count in folder; the smaller count's folder
// links the first ones.
bool MakePictures(const std::string& base, const Kind& kind)
{
    const std::string large = base + "_" + kind.name + "_64";
    const std::string small = base + "_" + kind.name + "_16";
    mkdir(large.c_str(), 0755);
    mkdir(small.c_str(), 0755);
    const std::string script = std::string("import numpy as np\nfrom PIL import Image\nW, H = 1654, 2339\n") +
                               "for i in range(64):\n    r = np.random.default_rng(i)\n" + kind.picture +
                               "    im.save('" + large + "/p%03d.png' % i, dpi=(200, 200))\n" +
                               "    if i < 16:\n        import os; os.symlink('" + large + "/p%03d.png' % i, '" +
                               small + "/p%03d.png' % i)\n";
    return RunPython(base + "_" + kind.name + ".py", script);
}

// The program and the JPEG 2000 plug-in with its codec library in a folder
// of their own; the JBIG2 plug-in's file there is the JPEG 2000 plug-in
// again (the program needs the file, not the coding).
std::string InstallWithoutJbig2(const std::string& program, const std::string& base)
{
    const size_t slash = program.rfind('/');
    const std::string from = slash == std::string::npos ? std::string(".") : program.substr(0, slash);
    const std::string folder = base + "_bin";
    const std::string command = "mkdir -p " + folder + " && cp " + program + " " + folder + "/ZAVPdf && cp " + from +
                                "/ZAVJ2k20.so " + from + "/libkvw_jp2.so " + folder + "/ && cp " + from +
                                "/ZAVJ2k20.so " + folder + "/ZAVJbg20.so";
    return std::system(command.c_str()) == 0 ? folder + "/ZAVPdf" : std::string();
}

// One -i run's figures, printed under who ran; false when it failed.
bool Measure(const char* who, const std::string& program, const std::string& folder, int rounds,
             ZAVBench::ProcessFigures& figures)
{
    const std::string pdf = folder + ".pdf";
    figures = ZAVBench::MedianRun(
        program + " -i -w " + folder + " -m '*.png' -f " + pdf + " -o " + folder + ".log -q 10", rounds, pdf);
    if (figures.ok)
        std::printf("    %-5s %8.2f s  peak %7.1f MiB  PDF %7.1f MiB\n", who, figures.seconds, figures.peakMegabytes,
                    ZAVBench::FileMegabytes(pdf));
    else
        std::printf("    %-5s failed\n", who);
    std::remove(pdf.c_str());
    return figures.ok;
}

int RunKind(const std::string& program, const std::string& peer, const std::string& base, const Kind& kind, int rounds)
{
    if (!MakePictures(base, kind)) {
        std::fprintf(stderr, "error: cannot make the pictures (python3-numpy, python3-pil)\n");
        return 2;
    }
    double peaks[2] = {0, 0};
    for (int c = 0; c < 2; ++c) {
        const std::string folder = base + "_" + kind.name + "_" + std::to_string(kCounts[c]);
        std::printf("  %s, %d pages:\n", kind.what, kCounts[c]);
        ZAVBench::ProcessFigures ours, theirs;
        if (!Measure("ours", program, folder, rounds, ours))
            return 2;
        peaks[c] = ours.peakMegabytes;
        if (!peer.empty() && Measure("peer", peer, folder, rounds, theirs))
            std::printf("    ours / peer: time %.2f, peak %.2f\n", ours.seconds / theirs.seconds,
                        ours.peakMegabytes / theirs.peakMegabytes);
    }
    std::printf("  %s: our peak 64 - 16 pages = %.1f MiB\n", kind.what, peaks[1] - peaks[0]);
    std::fflush(stdout);
    std::system(("rm -rf " + base + "_" + kind.name + "_*").c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const int rounds = std::max(1, argc > 1 ? std::atoi(argv[1]) : 1);
    const std::string base = "/tmp/tool_picturememory_bench_" + std::to_string(getpid());
    const std::string program =
        InstallWithoutJbig2(argc > 2 ? std::string(argv[2]) : ZAVBench::ProgramPath(argv[0]), base);
    const std::string peer = argc > 3 ? InstallWithoutJbig2(argv[3], base + "_peer") : std::string();
    if (program.empty() || (argc > 3 && peer.empty())) {
        std::fprintf(stderr, "error: cannot copy the program and its JPEG 2000 plug-in\n");
        return 2;
    }
    std::printf("-i of noisy A4 pages at 200 dpi, median of %d runs, peak of them\n", rounds);
    int status = 0;
    for (const Kind& kind : kKinds)
        if (status == 0)
            status = RunKind(program, peer, base, kind, rounds);
    std::system(("rm -rf " + base + "_*").c_str());
    return status;
}
