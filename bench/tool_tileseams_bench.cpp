// Colour pictures a little past the JPEG 2000 tile size through -i as a user
// runs it (-q 10 and -q 50, one layer), beside opj_compress coding the same
// pixels as one tile at the same ratio (-r 10, -r 50). For each it prints the
// tiles of the coded picture (opj_dump of what pdfimages takes out of the
// PDF), the PSNR of the 8-pixel bands around the inner tile edges (4 pixels
// each side) and of the rest, the whole picture's PSNR beside opj_compress's,
// and the median wall times of both. A seam band more than 1.5 dB below the
// rest, or a picture more than 0.3 dB below opj_compress's, is MISSED.
//
// The pictures are painted here as a photograph looks: soft gradients,
// shaded discs with soft rims, texture at every scale from 64 pixels to 2,
// weaker the finer, and only a trace of sensor noise, so that a seam shows in
// the figures.
//
//   tool_tileseams_bench [rounds] [program]
//   (default 3 rounds, the ZAVPdf beside the bench; another build's ZAVPdf
//   is measured the same way)
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "BenchFiles.h"

namespace {

// The seam band's PSNR may fall this far below the rest's, the whole picture
// this far below opj_compress's single tile.
constexpr double kMostSeamLoss = 1.5;
constexpr double kMostLossToOneTile = 0.3;
// Pixels on each side of an inner tile edge that make its band.
constexpr uint32_t kHalfBand = 4;

struct Picture {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> rgb;
};

// A value in [-1, 1] for each point of an integer lattice, the same on every run.
double LatticeValue(int64_t x, int64_t y, uint32_t octave)
{
    uint64_t h = uint64_t(x) * 0x9E3779B97F4A7C15u ^ uint64_t(y) * 0xC2B2AE3D27D4EB4Fu ^ octave * 0x165667B19E3779F9u;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9u;
    h ^= h >> 32;
    return double(h & 0xFFFF) / 32767.5 - 1;
}

// Value noise: lattice values cell apart, eased between.
double ValueNoise(double x, double y, double cell, uint32_t octave)
{
    const double fx = x / cell, fy = y / cell;
    const int64_t ix = int64_t(std::floor(fx)), iy = int64_t(std::floor(fy));
    auto ease = [](double t) { return t * t * (3 - 2 * t); };
    const double tx = ease(fx - ix), ty = ease(fy - iy);
    const double top = LatticeValue(ix, iy, octave) * (1 - tx) + LatticeValue(ix + 1, iy, octave) * tx;
    const double bottom = LatticeValue(ix, iy + 1, octave) * (1 - tx) + LatticeValue(ix + 1, iy + 1, octave) * tx;
    return top * (1 - ty) + bottom * ty;
}

// Texture over six octaves from 64 pixels down to 2, each finer one weaker as
// in a photograph's spectrum, stronger in some regions than others (foliage
// or fabric beside sky).
double Texture(double x, double y)
{
    double sum = 0;
    for (uint32_t octave = 0; octave < 6; ++octave) {
        const double cell = 64.0 / (1 << octave);
        sum += 24 * std::pow(cell / 64, 0.7) * ValueNoise(x, y, cell, octave);
    }
    const double strength = 0.3 + (0.5 + 0.5 * std::sin(x / 230.0) * std::cos(y / 170.0));
    return strength * sum;
}

// Discs of flat colour with a little shading, their rims softened over two
// pixels as a lens would, placed by a fixed sequence.
struct Disc {
    double x, y, radius;
    double colour[3];
};

std::vector<Disc> Discs(uint32_t width, uint32_t height)
{
    std::vector<Disc> discs;
    uint32_t state = 977;
    auto next = [&state](double range) {
        state = state * 1664525u + 1013904223u;
        return range * (state >> 8) / double(1 << 24);
    };
    for (int i = 0; i < 24; ++i) {
        const double x = next(width), y = next(height), radius = 20 + next(std::min(width, height) / 6.0);
        discs.push_back({x, y, radius, {next(255), next(255), next(255)}});
    }
    return discs;
}

Picture Paint(uint32_t width, uint32_t height)
{
    Picture picture{width, height, std::vector<uint8_t>(size_t(width) * height * 3)};
    const std::vector<Disc> discs = Discs(width, height);
    uint32_t noise = 12345;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            noise = noise * 1664525u + 1013904223u;
            double value[3] = {70 + 110.0 * x / width, 50 + 130.0 * y / height, 150 - 70.0 * x / width};
            for (const Disc& disc : discs) {
                const double d = std::hypot(x - disc.x, y - disc.y);
                const double cover = std::min(1.0, std::max(0.0, (disc.radius - d) / 2 + 0.5));
                for (uint32_t c = 0; c < 3 && cover > 0; ++c)
                    value[c] += cover * (disc.colour[c] + 20 * std::cos(d / 30.0) - value[c]);
            }
            const double texture = Texture(x, y);
            for (uint32_t c = 0; c < 3; ++c) {
                const double sample = value[c] + texture * (1 - 0.1 * c) + int((noise >> (10 + 4 * c)) & 3) - 1.5;
                picture.rgb[(size_t(y) * width + x) * 3 + c] = uint8_t(std::min(255.0, std::max(0.0, sample)));
            }
        }
    return picture;
}

bool WritePpm(const std::string& path, const Picture& picture)
{
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << picture.width << " " << picture.height << "\n255\n";
    out.write(reinterpret_cast<const char*>(picture.rgb.data()), std::streamsize(picture.rgb.size()));
    return bool(out);
}

// The next number of a PNM header, past blanks and # comments (opj_decompress
// writes its name as one).
uint32_t HeaderNumber(std::istream& in)
{
    while (in && (std::isspace(in.peek()) || in.peek() == '#'))
        if (in.get() == '#')
            in.ignore(1 << 16, '\n');
    uint32_t value = 0;
    return in >> value ? value : 0;
}

// An 8-bit P6 file as opj_decompress writes it; empty when it is not one.
Picture ReadPpm(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    char magic[2] = {};
    Picture picture;
    in.read(magic, 2);
    picture.width = HeaderNumber(in);
    picture.height = HeaderNumber(in);
    if (magic[0] != 'P' || magic[1] != '6' || HeaderNumber(in) != 255)
        return {};
    in.get();
    picture.rgb.resize(size_t(picture.width) * picture.height * 3);
    in.read(reinterpret_cast<char*>(picture.rgb.data()), std::streamsize(picture.rgb.size()));
    return in ? picture : Picture{};
}

std::string Output(const std::string& command)
{
    std::string text;
    FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (!pipe)
        return text;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0;)
        text.append(buffer, n);
    pclose(pipe);
    return text;
}

// opj_decompress's pixels of a coded picture; empty when it fails.
Picture Decode(const std::string& coded, const std::string& ppm)
{
    const std::string command = "opj_decompress -i " + coded + " -o " + ppm + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0 ? ReadPpm(ppm) : Picture{};
}

size_t FileBytes(const std::string& path)
{
    struct stat info = {};
    return stat(path.c_str(), &info) == 0 ? size_t(info.st_size) : 0;
}

// A field of opj_dump's tile description (tdx=1024); 0 when it is missing.
uint32_t DumpedValue(const std::string& dump, const std::string& key)
{
    const size_t at = dump.find(key + "=");
    return at == std::string::npos ? 0 : uint32_t(std::strtoul(dump.c_str() + at + key.size() + 1, nullptr, 10));
}

double Psnr(double squares, double count)
{
    return squares == 0 ? 99 : 10 * std::log10(255.0 * 255.0 * count / squares);
}

// Whether a position lies within the band of an inner tile edge.
bool InBand(uint32_t position, uint32_t tile, uint32_t size)
{
    if (tile == 0 || tile >= size)
        return false;
    const uint32_t edge = (position + kHalfBand) / tile * tile;  // the last edge not past the band
    return edge > 0 && edge < size && position < edge + kHalfBand;
}

struct Quality {
    double band = 0;  // 0: no inner edge
    double rest = 0;
    double whole = 0;
};

Quality Compare(const Picture& source, const Picture& decoded, uint32_t tileWidth, uint32_t tileHeight)
{
    double bandSquares = 0, restSquares = 0, bandCount = 0, restCount = 0;
    for (uint32_t y = 0; y < source.height; ++y)
        for (uint32_t x = 0; x < source.width; ++x) {
            const bool band = InBand(x, tileWidth, source.width) || InBand(y, tileHeight, source.height);
            for (uint32_t c = 0; c < 3; ++c) {
                const size_t i = (size_t(y) * source.width + x) * 3 + c;
                const double d = double(source.rgb[i]) - decoded.rgb[i];
                (band ? bandSquares : restSquares) += d * d;
                (band ? bandCount : restCount) += 1;
            }
        }
    Quality quality;
    quality.band = bandCount > 0 ? Psnr(bandSquares, bandCount) : 0;
    quality.rest = Psnr(restSquares, restCount);
    quality.whole = Psnr(bandSquares + restSquares, bandCount + restCount);
    return quality;
}

// What one ratio gives: our -i run and opj_compress's, and the pixels each
// coded picture decodes to.
struct Coded {
    ZAVBench::ProcessFigures ours, peer;
    Picture mine, theirs, theirs97;  // theirs97: opj_compress -I, the 9/7 wavelet as ours
    uint32_t tileWidth = 0, tileHeight = 0;
    size_t ourBytes = 0, theirBytes = 0;
};

Coded CodeBoth(const std::string& program, const std::string& ppm, const std::string& base, int ratio, int rounds)
{
    Coded coded;
    const std::string pdf = base + ".pdf", jpx = base + "_x-000.jp2", one = base + "_opj.jp2",
                      one97 = base + "_opj97.jp2", r = std::to_string(ratio);
    coded.ours = ZAVBench::MedianRun(program + " -i -w " + ppm + " -f " + pdf + " -q " + r + " -y 1", rounds, pdf);
    coded.peer = ZAVBench::MedianRun("opj_compress -i " + ppm + " -o " + one + " -r " + r, rounds, one);
    if (!coded.ours.ok || !coded.peer.ok || ZAVBench::TimeCommand("pdfimages -all " + pdf + " " + base + "_x") < 0 ||
        ZAVBench::TimeCommand("opj_compress -I -i " + ppm + " -o " + one97 + " -r " + r) < 0)
        return coded;
    const std::string dump = Output("opj_dump -i " + jpx);
    coded.tileWidth = DumpedValue(dump, "tdx");
    coded.tileHeight = DumpedValue(dump, "tdy");
    coded.mine = Decode(jpx, base + ".ppm");
    coded.theirs = Decode(one, base + "_opj.ppm");
    coded.theirs97 = Decode(one97, base + "_opj97.ppm");
    coded.ourBytes = FileBytes(jpx);
    coded.theirBytes = FileBytes(one);
    return coded;
}

// One picture at one ratio; false when a tool failed or a figure missed its bound.
bool RunCase(const std::string& program, const std::string& work, const Picture& picture, const std::string& name,
             int ratio, int rounds)
{
    const Coded c =
        CodeBoth(program, work + "/" + name + ".ppm", work + "/" + name + "_q" + std::to_string(ratio), ratio, rounds);
    std::printf("%u x %u, -q %d / -r %d, median of %d runs\n", picture.width, picture.height, ratio, ratio, rounds);
    const size_t size = picture.rgb.size();
    if (c.mine.rgb.size() != size || c.theirs.rgb.size() != size || c.theirs97.rgb.size() != size || c.tileWidth == 0) {
        std::printf("  failed (ours %s, opj_compress %s)\n", c.ours.ok ? "ok" : "failed", c.peer.ok ? "ok" : "failed");
        return false;
    }
    const Quality q = Compare(picture, c.mine, c.tileWidth, c.tileHeight);
    const Quality single = Compare(picture, c.theirs, 0, 0), single97 = Compare(picture, c.theirs97, 0, 0);
    const bool seamsMet = q.band == 0 || q.band >= q.rest - kMostSeamLoss;
    const bool wholeMet = q.whole >= single.whole - kMostLossToOneTile;
    std::printf("  tiles %u x %u: seam bands %5.2f dB, rest %5.2f dB, difference %5.2f dB (%s)\n", c.tileWidth,
                c.tileHeight, q.band, q.rest, q.rest - q.band, seamsMet ? "met" : "MISSED");
    std::printf("  whole picture: ours %5.2f dB, opj_compress one tile %5.2f dB, difference %+5.2f dB (%s)\n", q.whole,
                single.whole, q.whole - single.whole, wholeMet ? "met" : "MISSED");
    std::printf("  beside opj_compress -I (9/7 wavelet as ours) one tile %5.2f dB: difference %+5.2f dB\n",
                single97.whole, q.whole - single97.whole);
    std::printf("  coded: ours %zu bytes (the PDF's JPX), opj_compress %zu bytes\n", c.ourBytes, c.theirBytes);
    std::printf("  time: ZAVPdf -i %.3f s (peak %.1f MiB), opj_compress %.3f s (peak %.1f MiB), ratio %.2f\n",
                c.ours.seconds, c.ours.peakMegabytes, c.peer.seconds, c.peer.peakMegabytes,
                c.ours.seconds / c.peer.seconds);
    std::fflush(stdout);
    return seamsMet && wholeMet;
}

}  // namespace

int main(int argc, char** argv)
{
    const int rounds = std::max(1, argc > 1 ? std::atoi(argv[1]) : 3);
    const std::string program = argc > 2 ? std::string(argv[2]) : ZAVBench::ProgramPath(argv[0]);
    const std::string work = "/tmp/tool_tileseams_bench_" + std::to_string(getpid());
    std::system(("mkdir -p " + work).c_str());
    const struct {
        uint32_t width, height;
    } sizes[] = {{1025, 1025}, {2049, 1023}, {3000, 2000}};
    bool met = true;
    for (const auto& size : sizes) {
        const Picture picture = Paint(size.width, size.height);
        const std::string name = std::to_string(size.width) + "x" + std::to_string(size.height);
        if (!WritePpm(work + "/" + name + ".ppm", picture)) {
            std::fprintf(stderr, "error: cannot write the pictures in %s\n", work.c_str());
            return 2;
        }
        for (const int ratio : {10, 50})
            met = RunCase(program, work, picture, name, ratio, rounds) && met;
    }
    std::system(("rm -rf " + work).c_str());
    return met ? 0 : 1;
}
