/*
 * Save and restore, the extents and viewport origin, the arc direction and rectangle clipping.
 * Each call goes first to the handle's EMF recording if it has one, and otherwise acts on the
 * ordinary DC. On an ordinary DC the extent and viewport calls only check the handle and report
 * the fixed MM_TEXT values. Saved states are copies of the DC's whole DrawState.
 */
#include "platform/gdi/DCState.h"

#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Regions.h"
#include "platform/gdi/metafile/record/EmfRecording.h"
#include "platform/gdi/metafile/record/MetafileDC.h"

#include <algorithm>
#include <utility>

using namespace ZAV::Gdi;
using namespace ZAV::Meta;

namespace {

BOOL Recorded(bool done)
{
    return done ? TRUE : Refuse(FALSE);
}

template <class T>
void Report(T* old, const T& value)
{
    // The old-value pointer is optional.
    if (old)
        *old = value;
}

}  // namespace

int SaveDC(HDC handle)
{
    if (EmfRecording* recording = RecordingOf(handle))
        return RecordSave(*recording) ? recording->saved.Depth() : Refuse(0);
    DC* dc = FindDC(handle);
    // The cast copies only the DrawState part of the DC, so the surface and device caps are never
    // saved or restored.
    return dc ? dc->savedStates.Save(static_cast<const DrawState&>(*dc)) : 0;
}

BOOL RestoreDC(HDC handle, int level)
{
    if (EmfRecording* recording = RecordingOf(handle))
        return Recorded(RecordRestore(*recording, level));
    DC* dc = FindDC(handle);
    return dc && dc->savedStates.Restore(level, static_cast<DrawState&>(*dc)) ? TRUE : FALSE;
}

int SetArcDirection(HDC handle, int direction)
{
    DC* dc = FindDC(handle);
    if (!dc || (direction != AD_COUNTERCLOCKWISE && direction != AD_CLOCKWISE))
        return 0;
    // After the swap, direction holds the old value, which is returned.
    std::swap(dc->arcDirection, direction);
    return direction;
}

int GetArcDirection(HDC handle)
{
    const DC* dc = FindDC(handle);
    return dc ? dc->arcDirection : 0;
}

BOOL SetWindowExtEx(HDC handle, int x, int y, SIZE* old)
{
    if (EmfRecording* recording = RecordingOf(handle)) {
        // A recording reports the value from before this call.
        Report(old, recording->mapping.windowExt);
        return Recorded(RecordOriginOrExtent(*recording, EMR_SETWINDOWEXTEX, x, y));
    }
    // An ordinary DC reports 1 x 1 and ignores the new extent; TRUE only confirms that the handle
    // is a DC.
    Report(old, SIZE{1, 1});
    return FindDC(handle) ? TRUE : FALSE;
}

BOOL SetViewportExtEx(HDC handle, int x, int y, SIZE* old)
{
    if (EmfRecording* recording = RecordingOf(handle)) {
        Report(old, recording->mapping.viewportExt);
        return Recorded(RecordOriginOrExtent(*recording, EMR_SETVIEWPORTEXTEX, x, y));
    }
    Report(old, SIZE{1, 1});
    return FindDC(handle) ? TRUE : FALSE;
}

BOOL SetViewportOrgEx(HDC handle, int x, int y, POINT* old)
{
    if (EmfRecording* recording = RecordingOf(handle)) {
        Report(old, recording->mapping.viewportOrg);
        return Recorded(RecordOriginOrExtent(*recording, EMR_SETVIEWPORTORGEX, x, y));
    }
    Report(old, POINT{0, 0});
    // Any origin other than (0, 0) fails, though the old origin is still reported.
    return FindDC(handle) && x == 0 && y == 0 ? TRUE : FALSE;
}

int IntersectClipRect(HDC handle, int left, int top, int right, int bottom)
{
    if (EmfRecording* recording = RecordingOf(handle))
        return RecordIntersectClip(*recording, left, top, right, bottom);
    DC* dc = FindDC(handle);
    return dc ? CombineClipRect(*dc, left, top, right, bottom, RGN_AND) : ERROR;
}
