// Every built-in encoder saving onto a full disk: the save fails with the
// system's reason, the file saved there earlier keeps its bytes, and no
// temporary file is left. The C library may take the bytes into its buffer
// and lose them only when it hands them on, after the encoder is done.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "image/object/ZAVImg.h"
#include "support/FullDisk.h"
#include "support/TestSupport.h"
#include "support/ThrownText.h"

using namespace ZAV;
using namespace ZAVTest;

namespace {

// Noise, so that no format codes it smaller than the file-size limit.
constexpr int kSide = 256;

// 24 bits a pixel, or 1 (the only depth JBIG takes).
void MakeNoise(CZAVImg& image, int bits = 24)
{
    ASSERT_EQ(image.Create(kSide, kSide, bits), 1);
    // A compression the PDF coding of TIFF data accepts.
    image.m_tiffCompression = 5;
    uint32_t state = 12345;
    for (int y = 0; y < kSide; ++y) {
        BYTE* row = static_cast<BYTE*>(image.GetImageData()) + size_t(y) * image.GetBytesPerLine();
        for (int x = 0; x < kSide; ++x) {
            state = state * 1103515245u + 12345u;
            if (bits == 24)
                image.SetPixel24(x, y, RGB(state >> 24, state >> 16, state >> 8));
            else if (x % 8 == 0)
                row[x / 8] = static_cast<BYTE>(state >> 24);
        }
    }
}

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

TEST(FullDiskSave, EveryEncoderFailsAndKeepsTheEarlierFile)
{
    const struct {
        int format;
        const char* file;
        int bits;
    } cases[] = {
        {1, "a.bmp", 24},  {3, "a.pcx", 24},  {4, "a.jpg", 24},   {5, "a.tif", 24},  {6, "a.png", 24},
        {7, "a.tga", 24},  {10, "a.psd", 24}, {11, "a.pdf", 24},  {12, "a.pbm", 24}, {13, "a.pgm", 24},
        {14, "a.ppm", 24}, {15, "a.gif", 24}, {16, "a.wbmp", 24}, {17, "a.dcx", 24}, {94, "a.jbg", 1},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        CFullDisk disk(dir.File(std::to_string(c.format)));
        const std::string path = disk.File(c.file);
        CZAVImg image;
        MakeNoise(image, c.bits);
        ASSERT_EQ(ThrownText([&] { image.SaveToFile(path.c_str(), c.format, nullptr); }), "(nothing thrown)");
        const std::vector<uint8_t> earlier = ReadBytes(path);
        disk.Fill();
        MakeNoise(image, c.bits);
        std::string failure;
        bool systemFailure = false;
        {
            CFullDiskWrites full(disk);
            try {
                image.SaveToFile(path.c_str(), c.format, nullptr);
            } catch (const CTextException& e) {
                failure = e.GetText();
                systemFailure = e.IsSystemWriteFailure();
            }
        }
        EXPECT_TRUE(EndsWith(failure, disk.Reason())) << failure;
        // No fault of the picture: a job saving many of them ends here.
        EXPECT_TRUE(systemFailure) << failure;
        EXPECT_EQ(ReadBytes(path), earlier);
        for (const auto& entry : std::filesystem::directory_iterator(disk.Path()))
            EXPECT_TRUE(entry.path() == path || entry.path().filename() == "filler") << entry.path();
    }
}

TEST(FullDiskSave, MultipageSaveFailsAndKeepsTheEarlierFile)
{
    TempDir dir;
    CFullDisk disk(dir.File("disk"));
    const std::string path = disk.File("pages.tif");
    CZAVImg first;
    CZAVImg second;
    MakeNoise(first);
    MakeNoise(second);
    CZAVImg* pages[] = {&first, &second};
    ASSERT_EQ(ThrownText([&] { first.SaveMultipageToFile(path.c_str(), pages, 2, 5, 0, nullptr); }),
              "(nothing thrown)");
    const std::vector<uint8_t> earlier = ReadBytes(path);
    disk.Fill();
    std::string failure;
    {
        CFullDiskWrites full(disk);
        failure = ThrownText([&] { first.SaveMultipageToFile(path.c_str(), pages, 2, 5, 0, nullptr); });
    }
    EXPECT_TRUE(EndsWith(failure, disk.Reason())) << failure;
    EXPECT_EQ(ReadBytes(path), earlier);
    // The earlier file is still a whole TIFF of two pages.
    ASSERT_TRUE(HaveTool("tiffinfo"));
    const RunResult info = ZAVTest::Run("tiffinfo " + ShellQuote(path) + " 2>&1");
    EXPECT_EQ(info.exitCode, 0) << info.output;
    EXPECT_NE(info.output.find("TIFF Directory at offset"), info.output.rfind("TIFF Directory at offset"));
}
