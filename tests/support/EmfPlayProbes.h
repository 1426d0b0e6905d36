// Playing a hand-built enhanced metafile on a black 20 x 20 test device,
// one pixel per reference-device pixel, and reading pixels where the
// records' own geometry puts ink.
#pragma once

#include "platform/LastError.h"
#include "platform/gdi/DeviceContexts.h"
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

inline PlayOutcome PlayAndProbe(const MetaBytes& bytes, const std::vector<Probe>& probes)
{
    ZAV::TestDeviceSettings settings;
    settings.width = settings.height = 20;
    HDC dc = ZAV::CreateTestDC(settings);
    HENHMETAFILE metafile = SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
    const RECT whole{0, 0, 20, 20};
    SetLastError(0);
    PlayOutcome out;
    out.played = PlayEnhMetaFile(dc, metafile, &whole);
    out.error = GetLastError();
    out.record = ZAV::GetLastUnplayedRecord();
    out.passedOver = ZAV::GetLastPassedOverRecords();
    for (const Probe& p : probes)
        EXPECT_EQ(p.colour, PixelAt(dc, p.x, p.y)) << "at " << p.x << "," << p.y;
    DeleteEnhMetaFile(metafile);
    DeleteDC(dc);
    return out;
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
