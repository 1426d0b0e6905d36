/*
 * Loads enhanced metafiles from files into registered handles, hands back their parsed header, and
 * plays them onto a DC. PlayEnhMetaFile clears this thread's reports, finds the metafile and the
 * target DC, and fits the header's frame into the caller's rectangle with PlaceFrame. It then
 * walks the records, giving each to PlayRecord between StartOnTarget and FinishOnTarget. The two
 * thread_local values hold where the last failed play stopped and which record types it passed
 * over, and the ZAV getters read them back.
 */
#include "platform/gdi/metafile/play/EmfPlayer.h"

#include "platform/LastError.h"
#include "platform/gdi/metafile/EmfHeader.h"
#include "platform/gdi/metafile/play/EmfPlayTable.h"
#include "platform/gdi/metafile/MetafileFiles.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>

using namespace ZAV::Gdi;
using namespace ZAV::Meta;

namespace {

// Per thread, so one thread's play never overwrites another's report; each PlayEnhMetaFile resets
// both values before it does anything else.
thread_local RecordPlace g_lastUnplayed;
// A set, so a type passed over many times is listed once and comes out in ascending order.
thread_local std::set<DWORD> g_lastPassedOver;

const EnhMetaFile* FindMetaFile(HENHMETAFILE handle)
{
    return FindAs<EnhMetaFile>(handle, Kind::EnhMetaFile);
}

bool PlaceFrame(PlayContext& c, const RECT& rect)
{
    const ENHMETAHEADER& h = c.header;
    // Reference-device pixels per hundredth of a millimetre. For example, 1920 pixels over 480 mm
    // gives 1920 / 48000 = 0.04.
    const double pixelsX = double(h.szlDevice.cx) / (double(h.szlMillimeters.cx) * 100);
    const double pixelsY = double(h.szlDevice.cy) / (double(h.szlMillimeters.cy) * 100);
    c.frameLeft = h.rclFrame.left * pixelsX;
    c.frameTop = h.rclFrame.top * pixelsY;
    // An empty frame is placed as the single unit of the smallest frame
    // that has one, so that its records land where that frame's would.
    const double width = std::max(double(h.rclFrame.right) - h.rclFrame.left, 1.0) * pixelsX;
    const double height = std::max(double(h.rclFrame.bottom) - h.rclFrame.top, 1.0) * pixelsY;
    // A zero or negative device or millimetre size gives a non-positive extent here, and the
    // header is refused as damaged.
    if (width <= 0 || height <= 0)
        return false;
    // A 4800-unit frame at 0.04 is 192 pixels, so a 96-unit-wide rectangle gives scaleX 0.5. An
    // inverted rectangle gives a negative scale.
    c.scaleX = (double(rect.right) - rect.left) / width;
    c.scaleY = (double(rect.bottom) - rect.top) / height;
    c.originX = rect.left;
    c.originY = rect.top;
    return true;
}

// Records the stop place and the error, and returns FALSE so a caller can return the result
// directly.
BOOL Fail(RecordPlace place, DWORD error)
{
    g_lastUnplayed = place;
    SetLastError(error);
    return FALSE;
}

}  // namespace

namespace ZAV {

DWORD GetLastUnplayedRecord()
{
    return g_lastUnplayed.type;
}

DWORD GetLastUnplayedRecordOffset()
{
    return g_lastUnplayed.offset;
}

// Copies the set into a vector, keeping its ascending order.
std::vector<DWORD> GetLastPassedOverRecords()
{
    return std::vector<DWORD>(g_lastPassedOver.begin(), g_lastPassedOver.end());
}

}  // namespace ZAV

HENHMETAFILE GetEnhMetaFileA(const char* fileName)
{
    std::vector<uint8_t> bytes;
    ENHMETAHEADER header{};
    // A null name or a file that cannot be read returns null without setting an error here.
    if (!fileName || !ReadMetafileFile(fileName, bytes))
        return nullptr;
    if (!ReadEnhHeader(bytes.data(), bytes.size(), header)) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    // Keeps exactly the header's nBytes: trailing data is cut, and a shorter buffer is
    // zero-padded.
    bytes.resize(header.nBytes);
    auto metafile = std::make_unique<EnhMetaFile>();
    metafile->bytes = std::move(bytes);
    return Register(std::move(metafile));
}

UINT GetEnhMetaFileHeader(HENHMETAFILE handle, UINT size, ENHMETAHEADER* out)
{
    // Parses the header again on each call instead of caching it.
    const EnhMetaFile* metafile = FindMetaFile(handle);
    ENHMETAHEADER header{};
    if (!metafile || !ReadEnhHeader(metafile->bytes.data(), metafile->bytes.size(), header))
        return 0;
    // A null buffer is a size query, answered before the caller's size is checked.
    if (!out)
        return kEnhHeaderBytes;
    if (size < kEnhHeaderBytes)
        return 0;
    *out = header;
    return kEnhHeaderBytes;
}

BOOL PlayEnhMetaFile(HDC dc, HENHMETAFILE handle, const RECT* rect)
{
    // Cleared first, so after a successful play the type and offset are 0 and the passed-over list
    // is empty.
    g_lastUnplayed = RecordPlace{};
    g_lastPassedOver.clear();
    const EnhMetaFile* metafile = FindMetaFile(handle);
    PlayContext c;
    c.dc = dc;
    c.target = FindDC(dc);
    // Bad arguments are reported with an empty place, not as a damaged record.
    if (!metafile || !c.target || !rect)
        return Fail(RecordPlace{}, ERROR_INVALID_PARAMETER);
    if (!ReadEnhHeader(metafile->bytes.data(), metafile->bytes.size(), c.header) || !PlaceFrame(c, *rect))
        return Fail(RecordPlace{EMR_HEADER, 0}, ERROR_INVALID_DATA);
    // The target is started before any record is played and finished even when the walk fails, so
    // records played before the damage stay drawn.
    StartOnTarget(c);
    // Metric map modes are resolved against the recording device that the header names, not
    // against the target.
    c.state.mapping.devicePixels = c.header.szlDevice;
    c.state.mapping.deviceMillimetres = c.header.szlMillimeters;
    // Also passed to WalkEnhRecords, which can fill it when the damage is found in the walk itself
    // rather than in a record's play.
    RecordPlace damaged;
    const WalkResult walked = WalkEnhRecords(
        metafile->bytes.data(), c.header,
        [&](const EmfRecord& record) {
            const PlayResult result = PlayRecord(c, record);
            if (result == PlayResult::PassedOver)
                g_lastPassedOver.insert(record.type);
            // Set for every record, so when the walk stops early it holds the record that stopped
            // it.
            damaged = RecordPlace{record.type, record.offset};
            // Returning false stops the walk. A passed-over record lets the walk continue.
            return result != PlayResult::Damaged;
        },
        damaged);
    FinishOnTarget(c);
    return walked == WalkResult::Done ? TRUE : Fail(damaged, ERROR_INVALID_DATA);
}
