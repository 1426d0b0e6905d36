// Playing a hand-built enhanced metafile on a black 20 x 20 test device,
// one pixel per reference-device pixel, and reading pixels where the
// records' own geometry puts ink.
#pragma once

#include "platform/LastError.h"
#include "platform/gdi/DeviceContexts.h"
#include "platform/gdi/Regions.h"
#include "platform/gdi/Metafiles.h"
#include "platform/gdi/metafile/play/EmfPlayer.h"
#include "support/GdiPixels.h"
#include "support/MetafileBuilder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace ZAVTest {

constexpr int32_t kProbeFrame = 529;  // 20 x 20 pixels of the screen stand-in
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);

// Stock objects as EMR_SELECTOBJECT names them ([MS-EMF] 2.1.31).
constexpr int32_t kWhiteBrush = int32_t(0x80000000);
constexpr int32_t kNullBrush = int32_t(0x80000005);
constexpr int32_t kWhitePen = int32_t(0x80000006);
constexpr int32_t kNullPen = int32_t(0x80000008);

struct Probe {
    int x, y;
    COLORREF colour;
};

struct PlayOutcome {
    BOOL played = FALSE;
    DWORD error = 0;
    DWORD record = 0;
    std::vector<DWORD> passedOver;
};

// The play on a device whose own clip, when given, the metafile plays
// inside; the probes read the whole device after it.
inline PlayOutcome PlayAndProbe(const MetaBytes& bytes, const std::vector<Probe>& probes, HRGN targetClip = nullptr)
{
    ZAV::TestDeviceSettings settings;
    settings.width = settings.height = 20;
    HDC dc = ZAV::CreateTestDC(settings);
    if (targetClip)
        SelectClipRgn(dc, targetClip);
    HENHMETAFILE metafile = SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
    const RECT whole{0, 0, 20, 20};
    SetLastError(0);
    PlayOutcome out;
    out.played = PlayEnhMetaFile(dc, metafile, &whole);
    out.error = GetLastError();
    out.record = ZAV::GetLastUnplayedRecord();
    out.passedOver = ZAV::GetLastPassedOverRecords();
    SelectClipRgn(dc, nullptr);
    for (const Probe& p : probes)
        EXPECT_EQ(p.colour, PixelAt(dc, p.x, p.y)) << "at " << p.x << "," << p.y;
    DeleteEnhMetaFile(metafile);
    DeleteDC(dc);
    return out;
}

// A 16-bit point as one 32-bit value.
inline int32_t P16(int x, int y)
{
    return int32_t((uint32_t(y) << 16) | (uint32_t(x) & 0xFFFF));
}

// White pen and brush selected first.
inline EmfBuilder White()
{
    EmfBuilder emf(kProbeFrame, kProbeFrame);
    emf.Values(ZAV::Meta::EMR_SELECTOBJECT, {kWhitePen}).Values(ZAV::Meta::EMR_SELECTOBJECT, {kWhiteBrush});
    return emf;
}

// A filled white shape without outline.
inline EmfBuilder Filled()
{
    EmfBuilder emf = White();
    emf.Values(ZAV::Meta::EMR_SELECTOBJECT, {kNullPen});
    return emf;
}

// A 32-bit float's bits, as the transform and angle fields hold them.
inline int32_t FloatBits(float value)
{
    int32_t bits = 0;
    static_assert(sizeof bits == sizeof value, "a float of 32 bits");
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

}  // namespace ZAVTest
