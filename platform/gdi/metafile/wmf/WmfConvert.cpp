// SetWinMetaFileBits: old-style records become the enhanced records of a
// metafile DC, looked up once in one table of the families' conversions.
// A record the table does not hold, or one that draws nothing the player
// could show, is passed over as the platform's own conversion passes it; a
// record whose call fails is lost alone; only a damaged record fails the
// conversion.
#include "platform/LastError.h"
#include "platform/gdi/DCState.h"
#include "platform/gdi/DeviceContexts.h"
#include "platform/gdi/Metafiles.h"
#include "platform/gdi/metafile/MetafileLimits.h"
#include "platform/gdi/metafile/record/EmfRecorder.h"
#include "platform/gdi/metafile/record/EmfRecording.h"
#include "platform/gdi/metafile/record/MetafileDC.h"
#include "platform/gdi/metafile/wmf/WmfConvert.h"
#include "platform/gdi/metafile/wmf/WmfEmbeddedEmf.h"
#include "platform/gdi/metafile/wmf/WmfFiles.h"
#include "platform/gdi/metafile/wmf/WmfRecords.h"

#include <algorithm>
#include <cmath>

namespace ZAV {
namespace Meta {

namespace {

const WmfTable& TheTable()
{
    static const WmfTable table{WmfStateConversions,  WmfDrawingConversions, WmfTextConversions,
                                WmfObjectConversions, WmfRegionConversions,  WmfBitmapConversions};
    return table;
}

bool Scalable(const METAFILEPICT* picture)
{
    return picture && (picture->mm == MM_ISOTROPIC || picture->mm == MM_ANISOTROPIC) && picture->xExt > 0 &&
           picture->yExt > 0;
}

// Hundredths of a millimetre as reference-device pixels, at least one and
// at most the coordinates a played record may reach. The product is taken
// in 64 bits: a placeable header at 1 unit per inch asks for extents of
// millions of hundredths, which times the device's pixels pass 32 bits.
int ViewportExtent(HDC dc, LONG hundredths, int resIndex, int sizeIndex)
{
    const double mm = GetDeviceCaps(dc, sizeIndex);
    if (!(mm > 0))
        return 1;
    const double pixels = std::round(double(int64_t(hundredths) * GetDeviceCaps(dc, resIndex)) / (mm * 100));
    return static_cast<int>(std::clamp(pixels, 1.0, kMaxPlayCoordinate));
}

// A scalable picture's window fills its extents: the viewport is the
// frame's size in reference-device pixels.
bool Prologue(HDC dc, const METAFILEPICT& picture)
{
    return SetMapMode(dc, picture.mm) != 0 &&
           SetViewportExtEx(dc, ViewportExtent(dc, picture.xExt, HORZRES, HORZSIZE),
                            ViewportExtent(dc, picture.yExt, VERTRES, VERTSIZE), nullptr);
}

// The old-style records as the enhanced records of a new metafile; null
// with ERROR_INVALID_DATA when a record is damaged.
HENHMETAFILE ConvertRecords(const BYTE* bits, const WmfHeader& header, HDC reference, const METAFILEPICT* picture)
{
    const bool scalable = Scalable(picture);
    const RECT frame{0, 0, scalable ? picture->xExt : 0, scalable ? picture->yExt : 0};
    HDC dc = CreateEnhMetaFileA(reference, nullptr, scalable ? &frame : nullptr, nullptr);
    if (!dc)
        return nullptr;
    WmfConversion conversion;
    conversion.dc = dc;
    conversion.recording = RecordingOf(dc);
    const bool started = !scalable || Prologue(dc, *picture);
    const WmfWalk walked = !started ? WmfWalk::Broken : WalkWmfRecords(bits, header, [&](const WmfRecord& w) {
        return ConvertWmfRecord(conversion, w) != Outcome::Broken;
    });
    HENHMETAFILE metafile = CloseEnhMetaFile(dc);
    if (walked == WmfWalk::Done)
        return metafile;
    DeleteEnhMetaFile(metafile);
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
}

// The enhanced metafile the data carries, unchanged since it was written;
// null when it carries none.
HENHMETAFILE CarriedOriginal(const BYTE* bits, const WmfHeader& header)
{
    std::vector<uint8_t> embedded;
    return FindEmbeddedEmf(bits, header, embedded) ? MakeCarriedEmf(embedded) : nullptr;
}

}  // namespace

const WmfEntry* FindWmfEntry(uint16_t function)
{
    return TheTable().Find(function);
}

std::vector<uint16_t> WmfFunctionsClaimedTwice()
{
    return TheTable().ClaimedTwice();
}

Outcome ConvertWmfRecord(WmfConversion& conversion, const WmfRecord& record)
{
    const WmfEntry* entry = FindWmfEntry(record.function);
    if (!entry)
        return Outcome::PassedOver;
    if (!entry->Fits(record.size))
        return Outcome::Broken;
    return entry->handler(conversion, record);
}

bool TakeWmfObject(WmfObjectTable& t, WmfObjectKind kind, uint32_t& index)
{
    for (index = 0; index < t.entries.size() && t.entries[index].kind != WmfObjectKind::Free; ++index) {
    }
    if (index + 1 >= kMaxMetafileObjects)
        return false;
    if (index == t.entries.size())
        t.entries.emplace_back();
    t.entries[index] = WmfObject{kind, {}};
    return true;
}

WmfObject* FindWmfObject(WmfObjectTable& t, uint32_t index)
{
    return index < t.entries.size() && t.entries[index].kind != WmfObjectKind::Free ? &t.entries[index] : nullptr;
}

}  // namespace Meta
}  // namespace ZAV

HENHMETAFILE SetWinMetaFileBits(UINT size, const BYTE* bits, HDC reference, const METAFILEPICT* picture)
{
    using namespace ZAV::Meta;
    WmfHeader header;
    if (!ReadWmfHeader(bits, size, header)) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    // A metafile that carries the enhanced one it was made from is that
    // enhanced metafile again, unless the copy is damaged: the old-style
    // records then stand, and when they are damaged too, the copy's damage
    // is what its play reports.
    HENHMETAFILE carried = CarriedOriginal(bits, header);
    if (carried && PlaysUndamaged(carried))
        return carried;
    HENHMETAFILE converted = ConvertRecords(bits, header, reference, picture);
    if (!carried)
        return converted;
    if (!converted)
        return carried;
    DeleteEnhMetaFile(carried);
    return converted;
}
