// The DIBs of bitmap records in every form writers use: 16-bit pixels,
// BI_BITFIELDS masks after the header or inside a V5 header, top-down rows,
// core headers with 3-byte colours, and RLE8 and RLE4 runs; each played by
// EMR_STRETCHDIBITS and probed pixel by pixel.
#include "platform/gdi/Metafiles.h"
#include "platform/gdi/metafile/play/EmfPlayer.h"
#include "support/GdiPixels.h"
#include "support/MetafileBuilder.h"

#include <gtest/gtest.h>

#include <string>

using namespace ZAVTest;

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr int32_t kFrame = 529;  // 20 x 20 pixels of the screen stand-in

// A DIB header of size bytes (40, or 124 for a V5 header) and the rest.
MetaBytes Header(uint32_t size, int32_t width, int32_t height, int bits, uint32_t compression, uint32_t colours)
{
    MetaBytes dib;
    Put32(dib, size), Put32(dib, static_cast<uint32_t>(width)), Put32(dib, static_cast<uint32_t>(height));
    Put16(dib, 1), Put16(dib, static_cast<uint32_t>(bits)), Put32(dib, compression);
    Put32(dib, 0), Put32(dib, 3780), Put32(dib, 3780), Put32(dib, colours), Put32(dib, 0);
    dib.resize(size, 0);
    return dib;
}

void Append(MetaBytes& to, std::initializer_list<uint8_t> bytes)
{
    to.insert(to.end(), bytes.begin(), bytes.end());
}

struct Case {
    const char* name;
    MetaBytes dib;
    uint32_t infoBytes;  // header, masks and colour table
    int width;
    int height;
    std::vector<COLORREF> expected;  // the picture's pixels, top row first
};

std::vector<Case> Cases()
{
    std::vector<Case> cases;
    {
        MetaBytes d = Header(40, 2, 1, 16, 0, 0);
        Append(d, {0x00, 0x7C, 0x1F, 0x00});  // 5-5-5: red, blue
        cases.push_back({"16-bit 5-5-5", d, 40, 2, 1, {kRed, kBlue}});
    }
    {
        MetaBytes d = Header(40, 2, 1, 16, 3, 0);
        for (uint32_t mask : {0xF800u, 0x07E0u, 0x001Fu})
            Put32(d, mask);
        Append(d, {0xE0, 0x07, 0x00, 0xF8});  // 5-6-5: green, red
        cases.push_back({"16-bit BI_BITFIELDS 5-6-5", d, 52, 2, 1, {kGreen, kRed}});
    }
    {
        MetaBytes d = Header(124, 1, 1, 32, 3, 0);
        Patch32(d, 40, 0x000000FF), Patch32(d, 44, 0x0000FF00), Patch32(d, 48, 0x00FF0000);
        Append(d, {0xFF, 0x00, 0x00, 0x00});  // red in the lowest byte, as the masks say
        cases.push_back({"32-bit BI_BITFIELDS in a V5 header", d, 124, 1, 1, {kRed}});
    }
    {
        MetaBytes d = Header(40, 1, -2, 24, 0, 0);
        Append(d, {0x00, 0x00, 0xFF, 0, 0xFF, 0x00, 0x00, 0});  // top row red, then blue
        cases.push_back({"top-down 24-bit", d, 40, 1, 2, {kRed, kBlue}});
    }
    {
        MetaBytes d;
        Put32(d, 12), Put16(d, 2), Put16(d, 1), Put16(d, 1), Put16(d, 1);
        Append(d, {0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00});  // blue, green as 3-byte entries
        Append(d, {0x40, 0, 0, 0});                       // pixel 0 index 0, pixel 1 index 1
        cases.push_back({"core header", d, 18, 2, 1, {kBlue, kGreen}});
    }
    {
        MetaBytes d = Header(40, 4, 2, 8, 1, 3);
        for (uint32_t rgb : {0x000000u, 0xFF0000u, 0x0000FFu})
            Put32(d, rgb);
        // Bottom row: a run of four of index 2; end of line; top row: an
        // absolute run 1 2 1 (padded), one more 2, end of picture.
        Append(d, {4, 2, 0, 0, 0, 3, 1, 2, 1, 0, 1, 2, 0, 1});
        cases.push_back({"RLE8", d, 52, 4, 2, {kRed, kBlue, kRed, kBlue, kBlue, kBlue, kBlue, kBlue}});
    }
    {
        MetaBytes d = Header(40, 4, 1, 4, 2, 3);
        for (uint32_t rgb : {0x000000u, 0xFF0000u, 0x0000FFu})
            Put32(d, rgb);
        // A delta of one pixel, then a run of three alternating 1 and 2.
        Append(d, {0, 2, 1, 0, 3, 0x12, 0, 1});
        cases.push_back({"RLE4 with a delta", d, 52, 4, 1, {kBlack, kRed, kBlue, kRed}});
    }
    return cases;
}

TEST(EmfDibPlay, EveryFormOfDibIsDrawnPixelForPixel)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        MetaBytes dib = c.dib;
        dib.resize((dib.size() + 3) / 4 * 4, 0);  // records keep to 4-byte sizes
        EmfBuilder emf(kFrame, kFrame);
        emf.StretchDIBitsOfInfo(0, 0, c.width, c.height, 0, 0, c.width, c.height, dib, c.infoBytes);
        const MetaBytes bytes = emf.Finish();
        ZAV::TestDeviceSettings settings;
        settings.width = settings.height = 20;
        HDC dc = ZAV::CreateTestDC(settings);
        HENHMETAFILE metafile = SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
        const RECT whole{0, 0, 20, 20};
        EXPECT_TRUE(PlayEnhMetaFile(dc, metafile, &whole));
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                EXPECT_EQ(c.expected[static_cast<size_t>(y * c.width + x)], PixelAt(dc, x, y)) << x << "," << y;
        DeleteEnhMetaFile(metafile);
        DeleteDC(dc);
    }
}

}  // namespace
