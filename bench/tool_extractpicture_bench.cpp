// The extractpicture command as a user runs it (whole processes with -o and
// -g -1, the median of the rounds and peak memory) beside pdfimages on the
// same files.
//
// First a generated 200-page document of mixed pictures, about 177 MB, made
// by img2pdf: 100 A4 300-dpi CCITT G4 pages, 50 noisy grey A4 150-dpi pages
// stored as PNG-predicted Flate data and 50 noisy 2400 x 1800 JPEG photos,
// beside pdfimages -all (stored CCITT, JPEG and PNG data mostly written as
// they stand) and pdfimages -png -j -jp2 (the same output kinds as ours:
// every decoded picture a PNG). The input's size and the largest decoded
// picture's size are printed beside the memory figures, as the memory a run
// cannot avoid.
//
// Then documents of many small pages, where the cost per page shows: one
// small Flate-coded grey picture a page, and text only, beside pdfimages
// -all, with the growth of the time from each size to the next. With the
// word "listed", also one page listed 200,000 times in /Kids.
//   tool_extractpicture_bench [rounds [mixed | page count | listed] ...]
//   (default: 3 rounds; mixed, 5000 and 20000)
#include <dirent.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/BenchFiles.h"
#include "bench/PillowTiming.h"
#include "foundation/coding/ZlibCoding.h"
#include "tests/interfaces/PdfFileBuilder.h"

namespace {

using ZAVBench::Shell;

const char kFolder[] = "/tmp/zav_extractpicture_bench";

// Pillow draws the pages, img2pdf binds them; each page differs, so no two
// streams are equal. Noise keeps the grey and JPEG data from compressing to
// nothing, as scanned photos would.
const char kMakeDocument[] = R"(
import os, random, subprocess
from PIL import Image, ImageDraw
os.chdir('/tmp/zav_extractpicture_bench/input')
random.seed(7)
names = []
for i in range(100):
    im = Image.new('1', (2480, 3508), 1)
    d = ImageDraw.Draw(im)
    for line in range(60):
        y = 200 + line * 52
        x = 200
        while x < 2200:
            w = random.randint(20, 90)
            d.rectangle([x, y, x + w, y + 30], fill=0)
            x += w + random.randint(15, 30)
    im.save('bw%03d.tif' % i, compression='group4')
    names.append('bw%03d.tif' % i)
for i in range(50):
    im = Image.linear_gradient('L').resize((1240, 1754)).rotate(i * 7)
    im = Image.blend(im, Image.effect_noise((1240, 1754), 30 + i), 0.5)
    im.save('gray%03d.png' % i)
    names.append('gray%03d.png' % i)
for i in range(50):
    im = Image.radial_gradient('L').resize((2400, 1800)).convert('RGB')
    im = Image.merge('RGB', (im.getchannel(0), im.rotate(i * 5).getchannel(1), Image.effect_noise((2400, 1800), 40 + i)))
    im.save('photo%03d.jpg' % i, quality=90)
    names.append('photo%03d.jpg' % i)
subprocess.run(['img2pdf'] + names + ['-o', '../mixed200.pdf'], check=True, stdout=subprocess.DEVNULL,
               stderr=subprocess.DEVNULL)
)";

uint32_t BigEndian32(const unsigned char* bytes)
{
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
}

// The bytes of the pixel rows a PNG holds, from its header; 0 for a file
// that is not a PNG.
uint64_t PngPixelBytes(const std::string& path)
{
    unsigned char header[26] = {};
    std::ifstream file(path, std::ios::binary);
    if (!file.read(reinterpret_cast<char*>(header), sizeof header) || std::string(header + 12, header + 16) != "IHDR")
        return 0;
    const uint64_t width = BigEndian32(header + 16);
    const uint64_t height = BigEndian32(header + 20);
    const int channels[] = {1, 0, 3, 1, 2, 0, 4};
    const int type = header[25] <= 6 ? channels[header[25]] : 0;
    return (width * header[24] * type + 7) / 8 * height;
}

// The largest decoded picture among the PNG files of a folder, in MiB.
double LargestPngMegabytes(const std::string& folder)
{
    uint64_t largest = 0;
    if (DIR* listing = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(listing)) {
            const std::string name = entry->d_name;
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0)
                largest = std::max(largest, PngPixelBytes(folder + "/" + name));
        }
        closedir(listing);
    }
    return static_cast<double>(largest) / (1024.0 * 1024.0);
}

// Side of the small pictures, in pixels: a 32 x 32 grey picture a page.
constexpr int kSmallSide = 32;
// The listed document names its one page this often in /Kids.
constexpr int kListings = 200000;

std::string Ref(int number)
{
    return std::to_string(number) + " 0 R";
}

// A 32 x 32 grey picture whose samples differ from page to page, Flate-coded.
std::string SmallPicture(int seed)
{
    std::vector<uint8_t> samples(kSmallSide * kSmallSide);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<uint8_t>(i * 7 + seed * 13);
    const std::vector<uint8_t> coded = ZAV::ZlibCompress(samples.data(), samples.size());
    return std::string(coded.begin(), coded.end());
}

// The page tree's root and a page painting one picture, written into pdf.
struct SmallPage {
    int page;
    int picture;
};

SmallPage AddSmallPage(ZAVTest::PdfFileBuilder& pdf, int root, int seed)
{
    const std::string side = std::to_string(kSmallSide);
    SmallPage made;
    made.picture = pdf.AddStream("/Type /XObject /Subtype /Image /Width " + side + " /Height " + side +
                                     " /BitsPerComponent 8 /ColorSpace /DeviceGray /Filter /FlateDecode",
                                 SmallPicture(seed));
    const int content = pdf.AddStream("", "q 72 0 0 72 72 600 cm /Im1 Do Q");
    made.page =
        pdf.Add("<< /Type /Page /Parent " + Ref(root) + " /MediaBox [0 0 612 792] /Resources << /XObject << /Im1 " +
                Ref(made.picture) + " >> >> /Contents " + Ref(content) + " >>");
    return made;
}

// Writes pdf with its catalog and a one-level page tree naming kids.
bool WriteTree(ZAVTest::PdfFileBuilder& pdf, int catalog, int root, const std::string& kids, int count,
               const std::string& path)
{
    pdf.Set(root, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(count) + " >>");
    pdf.Set(catalog, "<< /Type /Catalog /Pages " + Ref(root) + " >>");
    std::ofstream out(path, std::ios::binary);
    return static_cast<bool>(out << pdf.Build(catalog));
}

// pageCount pages, one picture each.
bool WritePictureDocument(const std::string& path, int pageCount)
{
    ZAVTest::PdfFileBuilder pdf;
    const int catalog = pdf.Reserve();
    const int root = pdf.Reserve();
    std::string kids;
    for (int i = 0; i < pageCount; ++i)
        kids += Ref(AddSmallPage(pdf, root, i).page) + " ";
    return WriteTree(pdf, catalog, root, kids, pageCount, path);
}

// One page with one picture, listed kListings times.
bool WriteListedDocument(const std::string& path)
{
    ZAVTest::PdfFileBuilder pdf;
    const int catalog = pdf.Reserve();
    const int root = pdf.Reserve();
    const std::string kid = Ref(AddSmallPage(pdf, root, 0).page) + " ";
    std::string kids;
    kids.reserve(kid.size() * kListings);
    for (int i = 0; i < kListings; ++i)
        kids += kid;
    return WriteTree(pdf, catalog, root, kids, kListings, path);
}

const std::string kOurs = std::string(kFolder) + "/ours";
const std::string kPeer = std::string(kFolder) + "/peer";
// Each run starts from empty output folders.
const std::string kFresh = "rm -rf " + kOurs + " " + kPeer + " && mkdir -p " + kOurs + " " + kPeer + " && ";

// ZAVPdf -x on every page of pdf, with a log.
std::string OurRun(const std::string& program, const std::string& pdf)
{
    return kFresh + program + " -x -f " + pdf + " -z " + kOurs + "/ -g -1 -o " + std::string(kFolder) + "/log.txt";
}

// ZAVPdf -x beside pdfimages -all on one file: both figures, ours first.
std::pair<ZAVBench::ProcessFigures, ZAVBench::ProcessFigures>
CompareOnFile(const std::string& what, const std::string& program, const std::string& pdf, int rounds)
{
    return ZAVBench::PrintSideBySide(what, OurRun(program, pdf), kFresh + "pdfimages -all " + pdf + " " + kPeer + "/p",
                                     rounds);
}

// The generated document of a kind ("pictures", "text" or "listed") and
// page count, written when it is not there yet; "" when it cannot be.
std::string GeneratedDocument(const std::string& kind, int pages)
{
    const std::string path = std::string(kFolder) + "/" + kind + "_" + std::to_string(pages) + ".pdf";
    const bool written = Shell("test -s " + path) || ZAVBench::WriteApart([&] {
                             if (kind == "text") {
                                 ZAVBench::WriteTextDocument(path, pages);
                                 return true;
                             }
                             return kind == "listed" ? WriteListedDocument(path) : WritePictureDocument(path, pages);
                         });
    if (!written)
        std::printf("  cannot write %s\n", path.c_str());
    return written ? path : std::string();
}

// The generated documents of many pages, each kind at each size, with the
// growth of our time and of the peer's from one size to the next.
void CompareManyPages(const std::string& program, const std::vector<int>& counts, int rounds)
{
    for (const char* kind : {"pictures", "text"}) {
        ZAVBench::ProcessFigures previous;
        ZAVBench::ProcessFigures previousPeer;
        int previousPages = 0;
        for (int pages : counts) {
            const std::string path = GeneratedDocument(kind, pages);
            if (path.empty())
                continue;
            const auto figures = CompareOnFile(std::to_string(pages) + " pages, " + kind, program, path, rounds);
            if (previous.ok && previousPeer.ok && figures.first.ok && figures.second.ok)
                std::printf("    growth from %d pages: ours %.2f, peer %.2f (pages %.2f)\n", previousPages,
                            figures.first.seconds / previous.seconds, figures.second.seconds / previousPeer.seconds,
                            static_cast<double>(pages) / previousPages);
            previous = figures.first;
            previousPeer = figures.second;
            previousPages = pages;
        }
    }
}

// One page listed kListings times. pdfimages takes a page listed twice for
// a loop in the tree and reads no page of it, so ours stands alone.
void RunListed(const std::string& program, int rounds)
{
    const std::string path = GeneratedDocument("listed", kListings);
    if (path.empty())
        return;
    const ZAVBench::ProcessFigures figures = ZAVBench::MedianRun(OurRun(program, path), rounds);
    std::printf("  one page listed %d times          ours %8.3f s %7.1f MiB%s\n", kListings, figures.seconds,
                figures.peakMegabytes, figures.ok ? "" : " (failed)");
}

}  // namespace

// The 200-page mixed document beside both pdfimages runs.
int CompareMixed(const std::string& program, int rounds)
{
    const std::string pdf = std::string(kFolder) + "/mixed200.pdf";
    if (!Shell("test -s " + pdf)) {
        std::printf("making the 200-page document with Pillow and img2pdf ...\n");
        std::FILE* script = std::fopen("/tmp/zav_extractpicture_bench.py", "w");
        if (!script || std::fputs(kMakeDocument, script) < 0 || std::fclose(script) != 0)
            return 1;
        if (!Shell(std::string("mkdir -p ") + kFolder + "/input && /usr/bin/python3 /tmp/zav_extractpicture_bench.py"))
            return 1;
    }
    const std::string ourRun = OurRun(program, pdf);
    // One run first: its pictures give the largest decoded one.
    if (!ZAVBench::RunProcess(ourRun).ok) {
        std::printf("ZAVPdf -x failed on %s\n", pdf.c_str());
        return 1;
    }
    const double input = ZAVBench::FileMegabytes(pdf);
    const double largest = LargestPngMegabytes(kOurs);
    std::printf("200 pages (100 G4 A4 300 dpi, 50 grey PNG-predicted, 50 JPEG), %d rounds\n", rounds);
    std::printf("input %.1f MiB, largest decoded picture %.1f MiB, together with 64 MiB %.1f MiB\n", input, largest,
                input + largest + 64.0);
    ZAVBench::PrintSideBySide("ZAVPdf -x / pdfimages -all", ourRun,
                              kFresh + "pdfimages -all " + pdf + " " + kPeer + "/p", rounds);
    ZAVBench::PrintSideBySide("ZAVPdf -x / pdfimages -png -j -jp2", ourRun,
                              kFresh + "pdfimages -png -j -jp2 " + pdf + " " + kPeer + "/p", rounds);
    return 0;
}

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 3;
    std::vector<std::string> sizes(argv + std::min(argc, 2), argv + argc);
    if (sizes.empty())
        sizes = {"mixed", "5000", "20000"};
    const std::string program = ZAVBench::ProgramPath(argv[0]);
    if (std::find(sizes.begin(), sizes.end(), "mixed") != sizes.end() && CompareMixed(program, rounds) != 0)
        return 1;
    std::vector<int> counts;
    for (const std::string& size : sizes)
        if (std::atoi(size.c_str()) > 0)
            counts.push_back(std::atoi(size.c_str()));
    const bool listed = std::find(sizes.begin(), sizes.end(), "listed") != sizes.end();
    if (counts.empty() && !listed)
        return 0;
    if (!Shell(std::string("mkdir -p ") + kFolder))
        return 1;
    std::printf("generated documents, %d rounds\n", rounds);
    CompareManyPages(program, counts, rounds);
    if (listed)
        RunListed(program, rounds);
    return 0;
}
