// The metafile DC: what it records plays back where it was drawn, its
// header describes the screen stand-in, and the calls it cannot record
// fail with ERROR_NOT_SUPPORTED.
#include "platform/LastError.h"
#include "platform/gdi/Blits.h"
#include "platform/gdi/DCState.h"
#include "platform/gdi/draw/Drawing.h"
#include "platform/gdi/draw/Paths.h"
#include "platform/gdi/draw/Shapes.h"
#include "platform/gdi/Metafiles.h"
#include "platform/gdi/Regions.h"
#include "platform/gdi/metafile/play/EmfPlayer.h"
#include "platform/gdi/metafile/record/EmfRecorder.h"
#include "support/GdiPixels.h"
#include "support/MetafileBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace ZAVTest;

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kGrey = RGB(128, 128, 128);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// 32 x 24 pixels of the screen stand-in (1440 pixels over 381 mm), rounded up.
const RECT kFrame{0, 0, 847, 635};

HDC TestDC(int width, int height)
{
    ZAV::TestDeviceSettings settings;
    settings.width = width;
    settings.height = height;
    return ZAV::CreateTestDC(settings);
}

// Reads the BITMAPINFOHEADER at the start of a packed DIB as the BITMAPINFO that StretchDIBits and
// SetDIBitsToDevice take. The pixel bits come after the header and any palette, so callers add 40
// bytes for a 24-bit DIB and 48 bytes for an 8-bit DIB with two palette entries.
const BITMAPINFO* Info(const MetaBytes& dib)
{
    return reinterpret_cast<const BITMAPINFO*>(dib.data());
}

// Doubles every logical unit, draws a 2 x 2 DIB, a clipped 8-bit DIB inside
// SaveDC/RestoreDC, and two memory-DC blits.
HENHMETAFILE RecordPicture()
{
    HDC dc = CreateEnhMetaFileA(nullptr, nullptr, &kFrame, nullptr);
    EXPECT_NE(nullptr, dc);
    // MM_ANISOTROPIC with a 16 x 12 window over a 32 x 24 viewport makes each logical unit 2
    // device pixels, so every coordinate below lands at twice its value on the 32 x 24 target.
    EXPECT_EQ(MM_TEXT, SetMapMode(dc, MM_ANISOTROPIC));
    EXPECT_TRUE(SetWindowExtEx(dc, 16, 12, nullptr));
    EXPECT_TRUE(SetViewportExtEx(dc, 32, 24, nullptr));
    EXPECT_NE(0, SetStretchBltMode(dc, COLORONCOLOR));
    const MetaBytes four = MakeDib(24, 2, 2, [](int x, int y) { return y ? (x ? 0x0000FFu : 0x00FF00u) : 0xFF0000u; });
    // Logical 0..4 becomes pixels 0..7. The probes expect the top half red, the bottom left green
    // and the bottom right blue.
    EXPECT_EQ(2, StretchDIBits(dc, 0, 0, 4, 4, 0, 0, 2, 2, four.data() + 40, Info(four), DIB_RGB_COLORS, SRCCOPY));
    EXPECT_EQ(1, SaveDC(dc));
    // The clip is logical 4..8 x 0..6, which is pixels 8..15 x 0..11. The 8 x 8 grey DIB drawn
    // next is cut to that box, so pixel 16 and row 12 stay white.
    EXPECT_EQ(SIMPLEREGION, IntersectClipRect(dc, 4, 0, 8, 6));
    const MetaBytes grey = MakeDib(8, 8, 8, [](int, int) { return 1u; }, {0, 0x808080});
    EXPECT_EQ(8, SetDIBitsToDevice(dc, 4, 0, 8, 8, 0, 0, 0, 8, grey.data() + 48, Info(grey), DIB_RGB_COLORS));
    // Popping the save drops the clip again, so the two blits that follow are not cut to it.
    EXPECT_TRUE(RestoreDC(dc, -1));
    MemoryPicture green(4, 4, std::vector<COLORREF>(16, kGreen));
    MemoryPicture blue(1, 1, {kBlue});
    EXPECT_TRUE(BitBlt(dc, 12, 6, 4, 4, green.dc(), 0, 0, SRCCOPY));
    EXPECT_TRUE(StretchBlt(dc, 0, 8, 4, 4, blue.dc(), 0, 0, 1, 1, SRCCOPY));
    return CloseEnhMetaFile(dc);
}

TEST(EmfRecorder, WhatIsRecordedPlaysBackWhereItWasDrawn)
{
    HENHMETAFILE metafile = RecordPicture();
    ASSERT_NE(nullptr, metafile);
    HDC target = TestDC(32, 24);
    MemoryPicture white(1, 1, {kWhite});
    // Fills the target white first, so every pixel that no record touches reads as white.
    StretchBlt(target, 0, 0, 32, 24, white.dc(), 0, 0, 1, 1, SRCCOPY);
    const RECT whole{0, 0, 32, 24};
    ASSERT_TRUE(PlayEnhMetaFile(target, metafile, &whole));
    const struct {
        int x, y;
        COLORREF colour;
    } probes[] = {{0, 0, kRed},    {7, 3, kRed},    {0, 4, kGreen},  {7, 7, kBlue},    {8, 0, kGrey},
                  {15, 11, kGrey}, {16, 0, kWhite}, {8, 12, kWhite}, {24, 12, kGreen}, {31, 19, kGreen},
                  {0, 16, kBlue},  {7, 23, kBlue},  {8, 16, kWhite}, {31, 23, kWhite}};
    for (const auto& p : probes)
        EXPECT_EQ(p.colour, PixelAt(target, p.x, p.y)) << p.x << "," << p.y;
    DeleteDC(target);
    DeleteEnhMetaFile(metafile);
}

TEST(EmfRecorder, TheHeaderDescribesTheFrameTheBoundsAndTheScreen)
{
    HENHMETAFILE metafile = RecordPicture();
    ENHMETAHEADER h{};
    // With a null buffer the call reports the header size. 108 bytes covers the header up to and
    // including szlMicrometers.
    ASSERT_EQ(108u, GetEnhMetaFileHeader(metafile, 0, nullptr));
    ASSERT_EQ(108u, GetEnhMetaFileHeader(metafile, sizeof h, &h));
    EXPECT_EQ(GetEnhMetaFileBits(metafile, 0, nullptr), h.nBytes);
    EXPECT_EQ(13u, h.nRecords);  // header, 11 calls, end
    EXPECT_EQ(0, h.rclBounds.left);
    // rclBounds is in device pixels and inclusive, so the 32 x 24 picture ends at 31 and 23.
    EXPECT_EQ(31, h.rclBounds.right);
    EXPECT_EQ(23, h.rclBounds.bottom);
    // rclFrame keeps the frame passed to CreateEnhMetaFileA, in hundredths of a millimetre.
    EXPECT_EQ(847, h.rclFrame.right);
    EXPECT_EQ(635, h.rclFrame.bottom);
    // The screen stand-in: 96 dpi, so 1440 x 960 pixels are 381 x 254 mm.
    EXPECT_EQ(1440, h.szlDevice.cx);
    EXPECT_EQ(960, h.szlDevice.cy);
    EXPECT_EQ(381, h.szlMillimeters.cx);
    EXPECT_EQ(254, h.szlMillimeters.cy);
    EXPECT_EQ(381000, h.szlMicrometers.cx);
    EXPECT_EQ(254000, h.szlMicrometers.cy);
    DeleteEnhMetaFile(metafile);
}

TEST(EmfRecorder, CallsAMetafileCannotHoldFailWithNotSupported)
{
    MemoryPicture green(2, 2, std::vector<COLORREF>(4, kGreen));
    const MetaBytes rle = MakeDib(
        8, 2, 2, [](int, int) { return 0u; }, {0, 0xFFFFFF}, BI_RLE8);
    HBRUSH brush = CreateSolidBrush(kRed);
    const RECT rect{0, 0, 2, 2};
    RECT textRect{0, 0, 10, 10};
    const struct {
        const char* name;
        std::function<bool(HDC)> call;
    } cases[] = {
        {"Rectangle", [](HDC dc) { return Rectangle(dc, 0, 0, 2, 2) != 0; }},
        {"FillRect", [&](HDC dc) { return FillRect(dc, &rect, brush) != 0; }},
        {"TextOutA", [](HDC dc) { return TextOutA(dc, 0, 0, "a", 1) != 0; }},
        {"DrawTextA", [&](HDC dc) { return DrawTextA(dc, "a", 1, &textRect, 0) != 0; }},
        {"BitBlt SRCAND", [&](HDC dc) { return BitBlt(dc, 0, 0, 2, 2, green.dc(), 0, 0, SRCAND) != 0; }},
        {"StretchDIBits BI_RLE8",
         [&](HDC dc) {
             return StretchDIBits(dc, 0, 0, 2, 2, 0, 0, 2, 2, rle.data() + 48, Info(rle), DIB_RGB_COLORS, SRCCOPY) != 0;
         }},
        {"SetMapMode MM_LOMETRIC", [](HDC dc) { return SetMapMode(dc, 2) != 0; }},
        {"RestoreDC without SaveDC", [](HDC dc) { return RestoreDC(dc, -1) != 0; }},
    };
    // Each case gets a fresh metafile DC. An earlier refusal therefore cannot leave state behind
    // for the next case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HDC dc = CreateEnhMetaFileA(nullptr, nullptr, &kFrame, nullptr);
        // Clearing the error first shows that ERROR_NOT_SUPPORTED was set by this call.
        SetLastError(0);
        EXPECT_FALSE(c.call(dc));
        EXPECT_EQ(ERROR_NOT_SUPPORTED, GetLastError());
        DeleteEnhMetaFile(CloseEnhMetaFile(dc));
    }
    DeleteObject(brush);
    SetLastError(0);
    // A file name is refused, so only metafiles held in memory can be recorded.
    EXPECT_EQ(nullptr, CreateEnhMetaFileA(nullptr, "picture.emf", &kFrame, nullptr));
    EXPECT_EQ(ERROR_NOT_SUPPORTED, GetLastError());
}

TEST(DCState, SaveAndRestorePutBackTheClipAndOriginOfAnOrdinaryDC)
{
    HDC dc = TestDC(8, 8);
    EXPECT_EQ(1, SaveDC(dc));
    SetWindowOrgEx(dc, 2, 2, nullptr);
    EXPECT_EQ(SIMPLEREGION, IntersectClipRect(dc, 2, 2, 4, 4));
    RECT box{};
    GetClipBox(dc, &box);
    EXPECT_EQ(2, box.left);
    EXPECT_EQ(4, box.right);
    EXPECT_EQ(2, SaveDC(dc));
    // Restoring to level 1 also throws away level 2. Afterwards the stack is empty, so the final
    // RestoreDC(-1) fails.
    EXPECT_TRUE(RestoreDC(dc, 1));
    POINT origin{};
    GetWindowOrgEx(dc, &origin);
    EXPECT_EQ(0, origin.x);
    GetClipBox(dc, &box);
    // The clip box is back to the whole 8 x 8 device.
    EXPECT_EQ(8, box.right);
    EXPECT_FALSE(RestoreDC(dc, -1));
    DeleteDC(dc);
}

TEST(DCState, RestoreDCPutsBackEveryDrawingAttributeAtOnce)
{
    HDC dc = TestDC(8, 8);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HGDIOBJ firstPen = GetCurrentObject(dc, OBJ_PEN);
    ASSERT_EQ(1, SaveDC(dc));
    SelectObject(dc, pen);
    SetTextColor(dc, RGB(1, 2, 3));
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_BASELINE);
    EXPECT_EQ(AD_COUNTERCLOCKWISE, SetArcDirection(dc, AD_CLOCKWISE));
    MoveToEx(dc, 5, 6, nullptr);
    ASSERT_TRUE(RestoreDC(dc, -1));
    EXPECT_EQ(firstPen, GetCurrentObject(dc, OBJ_PEN));
    EXPECT_EQ(RGB(0, 0, 0), GetTextColor(dc));
    EXPECT_EQ(OPAQUE, GetBkMode(dc));
    EXPECT_EQ(0u, GetTextAlign(dc));
    EXPECT_EQ(AD_COUNTERCLOCKWISE, GetArcDirection(dc));
    POINT current{-1, -1};
    MoveToEx(dc, 1, 1, &current);
    // MoveToEx reports the old current position. That position is 0, not the (5, 6) set after the
    // save.
    EXPECT_EQ(0, current.x);
    // An arc direction other than AD_COUNTERCLOCKWISE and AD_CLOCKWISE is refused, and the call
    // returns 0.
    EXPECT_EQ(0, SetArcDirection(dc, 3));
    DeleteDC(dc);
    DeleteObject(pen);
}

// The path is part of the state SaveDC keeps: a bracket opened after the
// save is gone after the restore, and one open at the save comes back
// without the shapes added since.
TEST(DCState, RestoreDCPutsBackThePathAsItStoodAtTheSave)
{
    HDC dc = TestDC(20, 20);
    // The null pen means the path can only show as fill. Pixel (4, 4) turns white only if FillPath
    // runs on a path that holds the first rectangle.
    SelectObject(dc, GetStockObject(NULL_PEN));
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    ASSERT_EQ(1, SaveDC(dc));
    ASSERT_TRUE(BeginPath(dc));
    Rectangle(dc, 2, 2, 8, 8);
    ASSERT_TRUE(RestoreDC(dc, -1));
    // The bracket was opened after the save, so the restore closed it. There is no path to end or
    // fill, and the pixel keeps the device's black.
    EXPECT_FALSE(EndPath(dc));
    EXPECT_FALSE(FillPath(dc));
    EXPECT_EQ(RGB(0, 0, 0), PixelAt(dc, 4, 4));

    ASSERT_TRUE(BeginPath(dc));
    Rectangle(dc, 2, 2, 8, 8);
    ASSERT_EQ(1, SaveDC(dc));
    Rectangle(dc, 12, 12, 18, 18);
    ASSERT_TRUE(RestoreDC(dc, -1));
    ASSERT_TRUE(EndPath(dc));
    ASSERT_TRUE(FillPath(dc));
    EXPECT_EQ(RGB(255, 255, 255), PixelAt(dc, 4, 4));
    EXPECT_EQ(RGB(0, 0, 0), PixelAt(dc, 14, 14));
    DeleteDC(dc);
}

}  // namespace
