// One large colour page through -i as a user runs it (the whole program,
// JPEG 2000 at ratio 10), beside opj_compress -r 10 on the same pixels:
// median wall time and peak resident memory of each process, for an A4
// page scanned at 300 dpi (2480 x 3508) and at 600 dpi (7016 x 4960). The
// pages are made by Pillow from a fixed seed, photographic shading with
// blurred shapes and sensor noise, so the coder has real work.
//
//   tool_bigpage_bench [folder] [rounds]   (default: a new folder, 3 rounds)
//
// A folder that already holds a4_300.png and a4_600.png is used as it is,
// so runs on different builds measure the same pixels.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchFiles.h"

namespace {

// Targets for the program's peak memory, in MiB.
constexpr double kLimitA4At300 = 110;
constexpr double kLimitA4At600 = 400;

const char kMakePages[] = R"(
import os, sys
import numpy as np
from PIL import Image, ImageDraw, ImageFilter
def page(width, height, path, seed=57):
    if os.path.exists(path):
        return
    rng = np.random.default_rng(seed)
    y, x = np.mgrid[0:height, 0:width].astype(np.float32)
    x /= width; y /= height
    planes = []
    for c in range(3):
        f = rng.uniform(2, 9, 4); p = rng.uniform(0, 6.3, 4)
        v = (0.35 * np.sin(f[0] * x * 6.28 + p[0]) * np.cos(f[1] * y * 6.28 + p[1])
             + 0.25 * np.sin(f[2] * (x + y) * 6.28 + p[2]) + 0.2 * np.cos(f[3] * np.hypot(x - 0.5, y - 0.4) * 6.28 + p[3]))
        planes.append(((v * 0.5 + 0.5) * 200 + 28).clip(0, 255).astype(np.uint8))
    del x, y
    im = Image.fromarray(np.dstack(planes), 'RGB')
    del planes
    d = ImageDraw.Draw(im)
    r = np.random.default_rng(seed + 1)
    for _ in range(400):
        x0, y0 = int(r.integers(0, width)), int(r.integers(0, height))
        w, h = int(r.integers(width // 80, width // 6)), int(r.integers(height // 80, height // 6))
        d.ellipse([x0, y0, x0 + w, y0 + h], fill=tuple(int(v) for v in r.integers(0, 256, 3)))
    im = im.filter(ImageFilter.GaussianBlur(3))
    noise = rng.normal(0, 6, (height, width, 3)).astype(np.float32)
    a = np.asarray(im).astype(np.float32) + noise
    del noise
    Image.fromarray(a.clip(0, 255).astype(np.uint8), 'RGB').save(path, dpi=(600 if width > 5000 else 300,) * 2)
folder = sys.argv[1]
page(2480, 3508, folder + '/a4_300.png')
page(7016, 4960, folder + '/a4_600.png')
)";

bool MakePages(const std::string& folder)
{
    std::system(("mkdir -p " + folder).c_str());
    const std::string script = folder + "/make_pages.py";
    FILE* file = std::fopen(script.c_str(), "w");
    if (!file)
        return false;
    std::fputs(kMakePages, file);
    std::fclose(file);
    return std::system(("/usr/bin/python3 " + script + " " + folder).c_str()) == 0;
}

// One page size; false when the program failed or passed its memory limit.
bool RunPage(const std::string& program, const std::string& folder, const std::string& work, const char* name,
             const char* what, double limit, int rounds)
{
    const std::string picture = folder + "/" + name + ".png";
    const std::string pdf = work + "/" + name + ".pdf";
    const std::string jp2 = work + "/" + name + ".jp2";
    const ZAVBench::ProcessFigures ours =
        ZAVBench::MedianRun(program + " -i -w " + picture + " -f " + pdf + " -q 10 -y 1", rounds, pdf);
    const ZAVBench::ProcessFigures peer =
        ZAVBench::MedianRun("opj_compress -i " + picture + " -o " + jp2 + " -r 10", rounds, jp2);
    std::printf("%s, median of %d runs\n", what, rounds);
    if (!ours.ok) {
        std::printf("  ours failed\n");
        return false;
    }
    std::printf("  ZAVPdf -i      %8.3f s  peak %7.1f MiB  (limit %.0f MiB: %s)  PDF %6.1f MiB\n", ours.seconds,
                ours.peakMegabytes, limit, ours.peakMegabytes <= limit ? "met" : "MISSED",
                ZAVBench::FileMegabytes(pdf));
    if (peer.ok)
        std::printf("  opj_compress   %8.3f s  peak %7.1f MiB  JP2 %6.1f MiB\n  time ours / opj = %.2f, peak ours / "
                    "opj = %.2f\n",
                    peer.seconds, peer.peakMegabytes, ZAVBench::FileMegabytes(jp2), ours.seconds / peer.seconds,
                    ours.peakMegabytes / peer.peakMegabytes);
    else
        std::printf("  opj_compress not available (libopenjp2-tools)\n");
    std::fflush(stdout);
    return ours.peakMegabytes <= limit;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string work = "/tmp/tool_bigpage_bench_" + std::to_string(getpid());
    const std::string folder = argc > 1 ? argv[1] : work + "/pages";
    const int rounds = std::max(1, argc > 2 ? std::atoi(argv[2]) : 3);
    const std::string program = ZAVBench::ProgramPath(argv[0]);
    std::system(("mkdir -p " + work).c_str());
    if (!MakePages(folder)) {
        std::fprintf(stderr, "error: cannot make the pages (python3-pil, python3-numpy)\n");
        return 2;
    }
    bool met = RunPage(program, folder, work, "a4_300", "A4 at 300 dpi, 2480 x 3508 colour", kLimitA4At300, rounds);
    met = RunPage(program, folder, work, "a4_600", "A4 at 600 dpi, 7016 x 4960 colour", kLimitA4At600, rounds) && met;
    std::system(("rm -rf " + work).c_str());
    return met ? 0 : 1;
}
