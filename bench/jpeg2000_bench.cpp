// Saves and loads generated RGB pictures of 3000 x 2000 through the JPEG 2000
// plug-in's memory exports, lossy (compression rate 20) and lossless, and
// runs opj_compress (-r 20, and lossless) and opj_decompress on the same
// pictures with as many threads as our layer gives OpenJPEG (one per core).
// Prints the time per picture and the sizes of both, and our time over
// OpenJPEG's tools'.
//
// With "page", saves one 7016 x 4960 colour picture (A4 at 600 dpi) once
// through the plug-in at compression rate 10 and prints the time, the size and
// how far the save raised the process's peak memory above the picture it was
// given, beside opj_compress -r 10 on the same pixels as its own process.
//
//   jpeg2000_bench [pictures, default 10]
//   jpeg2000_bench page [rate, default 10]
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "formats/FilterInterface.h"
#include "platform/GlobalMem.h"
#include "platform/Loader.h"

namespace {

// Sized for the pictures MakePicture paints and Plugin::Save codes; a 3000 x 2000 RGB picture is
// 18,000,000 bytes.
constexpr int32_t kWidth = 3000;
constexpr int32_t kHeight = 2000;
// main passes " -r 20" to opj_compress as a literal string, so a new rate here must also be
// written there for the two coders to stay comparable.
constexpr double kRate = 20;
// A4 at 600 dpi, used only by RunPage.
constexpr int32_t kPageWidth = 7016;
constexpr int32_t kPageHeight = 4960;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A photograph-like picture: soft gradients, a few discs and rings, fine
// texture and sensor noise, different for every seed.
void PaintPicture(uint32_t seed, int32_t width, int32_t height, uint8_t* rgb)
{
    // A linear congruential step per pixel feeds the noise, so the same seed always gives the same
    // pixels.
    uint32_t noise = seed * 2654435761u + 1;
    // The disc centre stays within 600..2399 by 400..1599 whatever the size; seed 1 gives cx =
    // 973, cy = 611.
    const double cx = 600 + (seed * 373) % 1800, cy = 400 + (seed * 211) % 1200;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            noise = noise * 1664525u + 1013904223u;
            const double d = std::hypot(x - cx, y - cy);
            // The ring period grows with the seed, so each picture's rings differ.
            const double ring = 40 * std::sin(d / (25.0 + seed));
            const double texture = 12 * std::sin(x * 0.31 + seed) * std::cos(y * 0.17);
            const double base[3] = {90 + 100.0 * x / width, 60 + 120.0 * y / height, 140 - 60.0 * x / width};
            for (int c = 0; c < 3; ++c) {
                // Within 300 pixels of the centre the channels get +50, +20 and -10 instead of the
                // ring; the noise takes a 4-bit field per channel (bits 0, 8, 16), giving -8..7.
                const double value =
                    base[c] + (d < 300 ? 50 - c * 30 : ring) + texture + int((noise >> (8 * c)) & 15) - 8;
                // Values are clamped to 0..255 before narrowing, so overshoot saturates instead of
                // wrapping.
                rgb[(size_t(y) * width + x) * 3 + c] = uint8_t(std::min(255.0, std::max(0.0, value)));
            }
        }
}

std::vector<uint8_t> MakePicture(uint32_t seed)
{
    std::vector<uint8_t> rgb(size_t(kWidth) * kHeight * 3);
    PaintPicture(seed, kWidth, kHeight, rgb.data());
    return rgb;
}

void WritePpm(const std::string& path, const uint8_t* rgb, int32_t width, int32_t height)
{
    std::ofstream out(path, std::ios::binary);
    // Binary PPM: the P6 header, then width * height * 3 raw bytes, the input opj_compress reads.
    out << "P6\n" << width << " " << height << "\n255\n";
    out.write(reinterpret_cast<const char*>(rgb), std::streamsize(size_t(width) * height * 3));
}

// The process's peak resident memory so far, in KiB (VmHWM).
long PeakKiB()
{
    // VmHWM reads like "VmHWM:   123456 kB"; atol skips the spaces and stops at " kB". -1 means
    // the line was not found.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, 6, "VmHWM:") == 0)
            return std::atol(line.c_str() + 6);
    return -1;
}

size_t FileSize(const std::string& path)
{
    struct stat info = {};
    // A missing file counts as 0 bytes, so a failed opj_compress adds nothing to the size totals.
    return stat(path.c_str(), &info) == 0 ? size_t(info.st_size) : 0;
}

double TimeCommand(const std::string& command)
{
    const auto start = Clock::now();
    // Output is discarded; a nonzero status (tool missing or failing) gives -1 instead of a time.
    if (std::system((command + " >/dev/null 2>&1").c_str()) != 0)
        return -1;
    return Seconds(start);
}

// Loads the JPEG 2000 plug-in and calls its exports by name; every call needs Loaded() to have
// been true.
class Plugin {
public:
    explicit Plugin(const std::string& path) : m_module(LoadLibraryA(path.c_str())) {}
    ~Plugin()
    {
        if (m_module)
            FreeLibrary(m_module);
    }
    bool Loaded() const { return m_module != nullptr; }

    void Settings(double rate)
    {
        // Only the rate varies here; main passes 0 for the lossless runs.
        Jpeg2000EncoderSettings settings = {{1, 1, 99, 0, 0, 0, 0, 0, 0}, rate, 0, 0, nullptr};
        Export<FilterJPEG2000Settings>("JPEG2000Settings")(settings);
    }

    // rgb must hold a kWidth x kHeight picture, since those sizes are passed on regardless of
    // rgb.size(). The copy into global memory is part of the timed save.
    std::vector<uint8_t> Save(const std::vector<uint8_t>& rgb)
    {
        HGLOBAL pixels = GlobalAlloc(GHND, rgb.size());
        std::memcpy(GlobalLock(pixels), rgb.data(), rgb.size());
        GlobalUnlock(pixels);
        // Room for the raw pixels plus 64 KiB, so even a coded file larger than its input fits;
        // the vector is then cut to the bytes written, empty on failure.
        std::vector<uint8_t> out(rgb.size() + 65536);
        out.resize(SaveBlock(pixels, kWidth, kHeight, out.data(), out.size()));
        GlobalFree(pixels);
        return out;
    }

    // The host's block of width x height RGB pixels, saved into out; the bytes written, 0 on failure.
    size_t SaveBlock(HGLOBAL pixels, int32_t width, int32_t height, uint8_t* out, size_t capacity)
    {
        const FilterImageInfo info = {width, height, 24, 300, 300};
        char error[kFilterTextBufferSize] = {};
        uint32_t written = 0;
        // The pixel byte count is width * height * 3, matching the 24-bit depth in info.
        const int result = Export<FilterSavePictureToMem>("SavePictureToMem")(out, uint32_t(capacity), pixels,
                                                                              uint32_t(size_t(width) * height * 3), 0,
                                                                              nullptr, 0, &info, &written, error);
        if (!result)
            std::fprintf(stderr, "save failed: %s\n", error);
        return result ? written : 0;
    }

    bool Load(const std::vector<uint8_t>& file)
    {
        HGLOBAL pixels = nullptr, palette = nullptr;
        uint32_t pixelBytes = 0, paletteBytes = 0;
        int32_t isDib = 0;
        FilterImageInfo info = {};
        char error[kFilterTextBufferSize] = {};
        const int result = Export<FilterLoadPictureFromMem>("LoadPictureFromMem")(
            file.data(), uint32_t(file.size()), &pixels, &pixelBytes, &isDib, &palette, &paletteBytes, &info, error);
        GlobalFree(pixels);
        GlobalFree(palette);
        if (!result)
            std::fprintf(stderr, "load failed: %s\n", error);
        // Only a result of exactly 1 counts as success; main ignores it and times the call either
        // way.
        return result == 1;
    }

private:
    template <class F>
    F* Export(const char* name)
    {
        return reinterpret_cast<F*>(GetProcAddress(m_module, name));
    }

    HMODULE m_module;
};

// Sums over all pictures of one mode; Report divides by the picture count.
struct Totals {
    double save = 0, load = 0, compress = 0, decompress = 0;
    size_t ours = 0, theirs = 0;
};

std::string BinFolder()
{
    char self[4096] = {};
    // readlink does not terminate the string, so the length n builds it; the fallback "./x" yields
    // ".".
    const ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
    const std::string path = n > 0 ? std::string(self, size_t(n)) : std::string("./x");
    return path.substr(0, path.rfind('/'));
}

void Report(const char* mode, const Totals& t, uint32_t pictures)
{
    std::printf("%s, per picture:\n", mode);
    // Ratios are ours over theirs, so above 1 means slower or larger than OpenJPEG.
    std::printf("  save   ours %7.1f ms   opj_compress   %7.1f ms   ratio %.2f\n", 1000 * t.save / pictures,
                1000 * t.compress / pictures, t.save / t.compress);
    std::printf("  load   ours %7.1f ms   opj_decompress %7.1f ms   ratio %.2f\n", 1000 * t.load / pictures,
                1000 * t.decompress / pictures, t.load / t.decompress);
    std::printf("  size   ours %9zu bytes   opj_compress %9zu bytes   ratio %.3f\n", t.ours / pictures,
                t.theirs / pictures, double(t.ours) / t.theirs);
}

// One A4 page at 600 dpi through the plug-in, then opj_compress on the same
// pixels under /usr/bin/time for its peak memory.
int RunPage(Plugin& plugin, double rate, const std::string& dir)
{
    const size_t bytes = size_t(kPageWidth) * kPageHeight * 3;
    HGLOBAL pixels = GlobalAlloc(GHND, bytes);
    // The picture is painted straight into the global block the save will read, with no second
    // copy.
    PaintPicture(1, kPageWidth, kPageHeight, static_cast<uint8_t*>(GlobalLock(pixels)));
    const std::string ppm = dir + "/page.ppm", jp2 = dir + "/page.jp2", times = dir + "/time.txt";
    WritePpm(ppm, static_cast<const uint8_t*>(GlobalLock(pixels)), kPageWidth, kPageHeight);
    // The block was locked twice (painting and writing the PPM), so it is unlocked twice.
    GlobalUnlock(pixels);
    GlobalUnlock(pixels);
    plugin.Settings(rate);
    // Left uninitialised: only the pages the save writes count.
    const size_t capacity = bytes + 65536;
    std::unique_ptr<uint8_t, void (*)(void*)> out(static_cast<uint8_t*>(std::malloc(capacity)), std::free);
    // The difference between these two high-water marks is what the save added. For example,
    // before 200,000 KiB and after 350,000 KiB print +146 MiB; with a 10 MiB coded file (10,240
    // KiB) the figure beside the coded bytes is (150,000 - 10,240) / 1024 = 136 MiB.
    const long before = PeakKiB();
    const auto start = Clock::now();
    const size_t size = plugin.SaveBlock(pixels, kPageWidth, kPageHeight, out.get(), capacity);
    const double seconds = Seconds(start);
    const long after = PeakKiB();
    GlobalFree(pixels);
    std::printf("%d x %d RGB page (%zu bytes of pixels), rate %g:\n", kPageWidth, kPageHeight, bytes, rate);
    std::printf("  ours          %7.2f s  %10zu bytes  peak memory %ld MiB before the save, %ld MiB after: +%ld MiB, "
                "%ld MiB beside the coded bytes\n",
                seconds, size, before / 1024, after / 1024, (after - before) / 1024,
                (after - before - long(size / 1024)) / 1024);
    // A rate of 0 or less drops -r, so opj_compress codes losslessly, as the plug-in does at rate
    // 0.
    const std::string rateOption = rate > 0 ? " -r " + std::to_string(rate) : "";
    // /usr/bin/time writes the elapsed seconds and the peak resident KiB of opj_compress to the
    // times file, read back below.
    const std::string command = "/usr/bin/time -f '%e %M' -o " + times + " opj_compress -i " + ppm + " -o " + jp2 +
                                rateOption + " -threads " +
                                std::to_string(std::max(1u, std::thread::hardware_concurrency()));
    if (std::system((command + " >/dev/null 2>&1").c_str()) != 0) {
        std::fprintf(stderr, "opj_compress failed\n");
        return 1;
    }
    double theirSeconds = 0;
    long theirKiB = 0;
    // Both figures come from the one line written by /usr/bin/time: seconds first, then KiB.
    std::ifstream in(times);
    in >> theirSeconds >> theirKiB;
    std::printf("  opj_compress  %7.2f s  %10zu bytes  peak memory %ld MiB (whole process)\n", theirSeconds,
                FileSize(jp2), theirKiB / 1024);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // The plug-in is looked up beside the executable, not in the working folder.
    Plugin plugin(BinFolder() + "/ZAVJ2k20.so");
    if (!plugin.Loaded()) {
        std::fprintf(stderr, "cannot load ZAVJ2k20.so beside the bench\n");
        return 1;
    }
    // "page" mode takes an optional rate, 10 by default, and removes its temporary folder before
    // returning RunPage's result.
    if (argc > 1 && std::strcmp(argv[1], "page") == 0) {
        char pattern[] = "/tmp/jpeg2000_bench.XXXXXX";
        const std::string dir = mkdtemp(pattern);
        const int result = RunPage(plugin, argc > 2 ? std::atof(argv[2]) : 10, dir);
        std::system(("rm -rf " + dir).c_str());
        return result;
    }
    const uint32_t pictures = argc > 1 ? uint32_t(std::atoi(argv[1])) : 10;
    // hardware_concurrency may report 0, so at least one thread is passed.
    const std::string threads = std::to_string(std::max(1u, std::thread::hardware_concurrency()));
    char pattern[] = "/tmp/jpeg2000_bench.XXXXXX";
    const std::string dir = mkdtemp(pattern);
    const std::string ppm = dir + "/in.ppm", jp2 = dir + "/out.jp2", decoded = dir + "/out.ppm";
    Totals lossy, lossless;
    for (uint32_t i = 0; i < pictures; ++i) {
        // Seeds start at 1, and each picture is written to the PPM once for both modes.
        const std::vector<uint8_t> rgb = MakePicture(i + 1);
        WritePpm(ppm, rgb.data(), kWidth, kHeight);
        // Lossy first, then lossless, each reusing the same PPM and overwriting out.jp2.
        for (Totals* t : {&lossy, &lossless}) {
            const bool isLossy = t == &lossy;
            plugin.Settings(isLossy ? kRate : 0);
            auto start = Clock::now();
            const std::vector<uint8_t> file = plugin.Save(rgb);
            t->save += Seconds(start);
            t->ours += file.size();
            start = Clock::now();
            plugin.Load(file);
            t->load += Seconds(start);
            const std::string rate = isLossy ? " -r 20" : "";
            // Each tool time covers a whole process, start-up included, whereas ours times only
            // the calls.
            t->compress += TimeCommand("opj_compress -i " + ppm + " -o " + jp2 + rate + " -threads " + threads);
            t->theirs += FileSize(jp2);
            // Decodes the file opj_compress just wrote, so each decompress depends on the compress
            // before it.
            t->decompress += TimeCommand("opj_decompress -i " + jp2 + " -o " + decoded + " -threads " + threads);
        }
    }
    std::system(("rm -rf " + dir).c_str());
    std::printf("%u RGB pictures of %d x %d, %s threads:\n", pictures, kWidth, kHeight, threads.c_str());
    Report("lossy (rate 20)", lossy, pictures);
    Report("lossless", lossless, pictures);
    std::printf("time ours / OpenJPEG's tools: lossy save %.2f, load %.2f; lossless save %.2f, load %.2f\n",
                lossy.save / lossy.compress, lossy.load / lossy.decompress, lossless.save / lossless.compress,
                lossless.load / lossless.decompress);
    return 0;
}
