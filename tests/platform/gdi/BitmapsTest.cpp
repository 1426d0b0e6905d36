/*
 * Checks the bitmap and device-context calls of the GDI layer: a palette DIB turned into a
 * screen-depth bitmap and read back at 24 bits, the rules for selecting and deleting bitmaps,
 * bitmaps drawn onto pixel memory the caller owns, and the values and coordinate mapping of test
 * devices. The GdiKnobs switch bitmapCreation makes creation fail until ResetGdiKnobs clears it.
 * Each test therefore resets it right after the calls it checks, so that creations after those
 * calls succeed again.
 */
#include "platform/gdi/GdiKnobs.h"
#include "platform/gdi/Regions.h"
#include "platform/gdi/draw/Drawing.h"
#include "support/GdiPixels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

TEST(Bitmaps, DibBitmapRoundTripsThroughGetDIBits)
{
    // A 3 x 2 8-bit bottom-up DIB with a four-colour table.
    struct {
        BITMAPINFOHEADER header;
        // RGBQUAD holds blue, green, red, reserved, so entry 1 is red, entry 2 green and entry 3
        // blue.
        RGBQUAD colours[4];
    } info{{sizeof(BITMAPINFOHEADER), 3, 2, 1, 8, BI_RGB, 0, 0, 0, 4, 0},
           {{0, 0, 0, 0}, {0, 0, 255, 0}, {0, 255, 0, 0}, {255, 0, 0, 0}}};
    // Rows of an 8-bit DIB are padded to four bytes, so each 3-pixel row carries one pad byte.
    const uint8_t bits[8] = {1, 2, 3, 0, 3, 3, 1, 0};  // bottom row, then top row
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap =
        CreateDIBitmap(screen, &info.header, CBM_INIT, bits, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
    ASSERT_NE(bitmap, nullptr);
    BITMAP described{};
    ASSERT_EQ(GetObjectA(bitmap, sizeof described, &described), static_cast<int>(sizeof(BITMAP)));
    EXPECT_EQ(described.bmWidth, 3);
    EXPECT_EQ(described.bmHeight, 2);
    // The bitmap takes the screen's depth, not the 8 bits of the DIB it was made from.
    EXPECT_EQ(described.bmBitsPixel, 32);

    BITMAPINFO out{};
    out.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 3, 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    // 24-bit rows are 9 bytes padded to 12, so two rows make the 24 bytes that biSizeImage
    // reports.
    uint8_t rows[2 * 12] = {};
    ASSERT_EQ(GetDIBits(screen, bitmap, 0, 2, rows, &out, DIB_RGB_COLORS), 2);
    EXPECT_EQ(out.bmiHeader.biSizeImage, 24u);
    // Read back bottom-up like the source, each pixel as blue, green, red, so red is 0, 0, 255.
    const uint8_t expected[24] = {0,   0, 255, 0,   255, 0, 255, 0, 0,   0, 0, 0,   // red, green, blue
                                  255, 0, 0,   255, 0,   0, 0,   0, 255, 0, 0, 0};  // blue, blue, red
    EXPECT_EQ(std::memcmp(rows, expected, sizeof rows), 0);
    DeleteObject(bitmap);
    ReleaseDC(nullptr, screen);
}

TEST(Bitmaps, SelectedBitmapsStayAndKnobsMakeCreationFail)
{
    HDC memory = CreateCompatibleDC(nullptr);
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 4, 4);
    ReleaseDC(nullptr, screen);
    // old is the DC's own bitmap, and putting it back is what later lets bitmap be deleted.
    HGDIOBJ old = SelectObject(memory, bitmap);
    ASSERT_NE(old, nullptr);
    EXPECT_FALSE(DeleteObject(bitmap));  // still selected
    HDC other = CreateCompatibleDC(nullptr);
    EXPECT_EQ(SelectObject(other, bitmap), nullptr);  // one DC at a time
    EXPECT_EQ(CreateCompatibleBitmap(memory, 1, 1) != nullptr, true);
    SelectObject(memory, old);
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_FALSE(DeleteObject(bitmap));  // a stale handle is refused, not followed

    // A memory DC still holding its monochrome bitmap makes monochrome bitmaps.
    HBITMAP mono = CreateCompatibleBitmap(memory, 2, 2);
    BITMAP described{};
    GetObjectA(mono, sizeof described, &described);
    EXPECT_EQ(described.bmBitsPixel, 1);
    DeleteObject(mono);

    // With the knob set, both creation calls fail; after the reset, a zero width still fails.
    ZAV::GdiKnobs().bitmapCreation = true;
    EXPECT_EQ(CreateCompatibleBitmap(memory, 2, 2), nullptr);
    EXPECT_EQ(CreateBitmap(2, 2, 1, 1, nullptr), nullptr);
    ZAV::ResetGdiKnobs();
    EXPECT_EQ(CreateCompatibleBitmap(memory, 0, 2), nullptr);
    DeleteDC(other);
    DeleteDC(memory);
}

// A bitmap on lent pixels draws into the caller's memory (red, green, blue,
// 0 a pixel, rows from the top), reads back through GetDIBits like any
// compatible bitmap, and leaves the memory as drawn when it is deleted.
TEST(Bitmaps, CompatibleBitmapsOnLentPixelsDrawIntoTheCallersMemory)
{
    // RGB(1, 2, 3) lies in memory as bytes 1, 2, 3, 0 on a little-endian machine, the red, green,
    // blue, 0 order the bitmap draws in.
    std::vector<COLORREF> lent(4 * 3, RGB(1, 2, 3));
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = ZAV::CreateCompatibleBitmapOnPixels(screen, 4, 3, lent.data());
    ASSERT_NE(bitmap, nullptr);
    BITMAP described{};
    GetObjectA(bitmap, sizeof described, &described);
    EXPECT_EQ(described.bmBitsPixel, 32);
    HGDIOBJ old = SelectObject(memory, bitmap);
    EXPECT_EQ(ZAVTest::PixelAt(memory, 3, 2), RGB(1, 2, 3));  // not cleared
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    // Right and bottom edges are excluded, so only x 1 and 2 of row 1 are filled.
    const RECT box{1, 1, 3, 2};
    FillRect(memory, &box, red);
    EXPECT_EQ(ZAVTest::PixelAt(memory, 2, 1), RGB(255, 0, 0));
    SelectObject(memory, old);
    EXPECT_TRUE(DeleteObject(bitmap));
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(lent.data());
    // Four bytes a pixel and four pixels a row put pixel (2, 1) at index 6, byte 24.
    const size_t at = 4 * (1 * 4 + 2);  // pixel (2, 1)
    EXPECT_EQ(std::vector<uint8_t>(bytes + at, bytes + at + 4), (std::vector<uint8_t>{255, 0, 0, 0}));
    EXPECT_EQ(lent[0], RGB(1, 2, 3));

    ZAV::GdiKnobs().bitmapCreation = true;
    // Lent pixels get no bitmap while the knob is set; after the reset, a zero width or a null
    // buffer is refused.
    EXPECT_EQ(ZAV::CreateCompatibleBitmapOnPixels(screen, 4, 3, lent.data()), nullptr);
    ZAV::ResetGdiKnobs();
    EXPECT_EQ(ZAV::CreateCompatibleBitmapOnPixels(screen, 0, 3, lent.data()), nullptr);
    EXPECT_EQ(ZAV::CreateCompatibleBitmapOnPixels(screen, 4, 3, nullptr), nullptr);
    DeleteObject(red);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

TEST(DeviceContexts, TestDevicesReportTheirValues)
{
    ZAV::TestDeviceSettings settings;
    settings.bitsPixel = 16;
    settings.technology = DT_RASPRINTER;
    settings.rasterCaps = RC_BITBLT;
    settings.logPixelsX = 300;
    settings.logPixelsY = 600;
    HDC dc = ZAV::CreateTestDC(settings);
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 16);
    EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);
    EXPECT_EQ(GetDeviceCaps(dc, RASTERCAPS), RC_BITBLT);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 300);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 600);
    HDC memory = CreateCompatibleDC(dc);
    // A memory DC takes the resolution of the test device it is made from.
    EXPECT_EQ(GetDeviceCaps(memory, LOGPIXELSY), 600);

    POINT points[2] = {{0, 0}, {10, 20}};
    // DPtoLP adds the window origin, so device (10, 20) becomes logical (15, 27).
    SetWindowOrgEx(dc, 5, 7, nullptr);
    ASSERT_TRUE(DPtoLP(dc, points, 2));
    EXPECT_EQ(points[1].x, 15);
    EXPECT_EQ(points[1].y, 27);
    POINT origin{};
    GetWindowOrgEx(dc, &origin);
    EXPECT_EQ(origin.x, 5);
    // SetMapMode returns the previous mode, so this shows the default is MM_TEXT.
    EXPECT_EQ(SetMapMode(dc, MM_TEXT), MM_TEXT);

    HRGN probe = CreateRectRgn(0, 0, 0, 0);
    // GetClipRgn gives 0 while no clip region is selected and 1 once one is.
    EXPECT_EQ(GetClipRgn(dc, probe), 0);
    HRGN clip = CreateRectRgn(1, 2, 3, 4);
    SelectClipRgn(dc, clip);
    ASSERT_EQ(GetClipRgn(dc, probe), 1);
    RECT box{};
    GetClipBox(dc, &box);
    EXPECT_EQ(box.left, 6);  // logical: device 1 + window origin 5
    SelectClipRgn(dc, nullptr);
    EXPECT_EQ(GetClipRgn(dc, probe), 0);
    DeleteObject(probe);
    DeleteObject(clip);
    DeleteDC(memory);
    DeleteDC(dc);
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 0);  // gone
}
