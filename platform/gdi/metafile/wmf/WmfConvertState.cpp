// The old-style state records ([MS-WMF] 2.3.5 state record types): the
// mapping, rectangular clipping, the saved states and the drawing
// attributes. The enhanced format has no record that moves an origin or
// scales an extent by a ratio; those become the absolute records of what
// they set, worked out from the mapping the recording keeps, as the player
// will hold it at that point.
#include "platform/gdi/DCState.h"
#include "platform/gdi/DeviceContexts.h"
#include "platform/gdi/metafile/MetaBytes.h"
#include "platform/gdi/metafile/wmf/WmfConvert.h"

namespace ZAV {
namespace Meta {

namespace {

// A call on the metafile DC that the platform would let fail and carry on.
Outcome Tried(bool done)
{
    return done ? Outcome::Converted : Outcome::PassedOver;
}

// META_SETWINDOWORG, META_SETWINDOWEXT, META_SETVIEWPORTORG and
// META_SETVIEWPORTEXT: y, then x. A zero extent is refused as the platform
// refuses it.
Outcome SetPair(WmfConversion& c, const WmfRecord& w)
{
    const int y = GetShort(w.params);
    const int x = GetShort(w.params + 2);
    switch (w.function) {
    case META_SETWINDOWORG:
        return Tried(SetWindowOrgEx(c.dc, x, y, nullptr));
    case META_SETWINDOWEXT:
        return Tried(SetWindowExtEx(c.dc, x, y, nullptr));
    case META_SETVIEWPORTORG:
        return Tried(SetViewportOrgEx(c.dc, x, y, nullptr));
    default:
        return Tried(SetViewportExtEx(c.dc, x, y, nullptr));
    }
}

// META_OFFSETWINDOWORG and META_OFFSETVIEWPORTORG: YOffset, XOffset added
// to the origin.
Outcome OffsetOrigin(WmfConversion& c, const WmfRecord& w)
{
    const bool window = w.function == META_OFFSETWINDOWORG;
    const POINT origin = window ? c.recording->mapping.windowOrg : c.recording->mapping.viewportOrg;
    const int64_t x = int64_t(origin.x) + GetShort(w.params + 2);
    const int64_t y = int64_t(origin.y) + GetShort(w.params);
    if (x < INT32_MIN || x > INT32_MAX || y < INT32_MIN || y > INT32_MAX)
        return Outcome::PassedOver;  // an origin past 32 bits: the platform refuses the call
    return Check(RecordOriginOrExtent(*c.recording, window ? EMR_SETWINDOWORGEX : EMR_SETVIEWPORTORGEX,
                                      static_cast<LONG>(x), static_cast<LONG>(y)));
}

// META_SCALEWINDOWEXT and META_SCALEVIEWPORTEXT: yDenom, yNum, xDenom,
// xNum; each extent becomes extent * num / denom. Only the two scalable
// mapping modes have extents to scale.
Outcome ScaleExtent(WmfConversion& c, const WmfRecord& w)
{
    const MetaMapping& m = c.recording->mapping;
    if (m.mapMode != MM_ISOTROPIC && m.mapMode != MM_ANISOTROPIC)
        return Outcome::PassedOver;
    const int yDenom = GetShort(w.params), yNum = GetShort(w.params + 2);
    const int xDenom = GetShort(w.params + 4), xNum = GetShort(w.params + 6);
    if (xDenom == 0 || yDenom == 0)
        return Outcome::PassedOver;
    const bool window = w.function == META_SCALEWINDOWEXT;
    const SIZE extent = window ? m.windowExt : m.viewportExt;
    const int64_t cx = int64_t(extent.cx) * xNum / xDenom;
    const int64_t cy = int64_t(extent.cy) * yNum / yDenom;
    if (cx == 0 || cy == 0 || cx < INT32_MIN || cx > INT32_MAX || cy < INT32_MIN || cy > INT32_MAX)
        return Outcome::PassedOver;
    return Check(RecordOriginOrExtent(*c.recording, window ? EMR_SETWINDOWEXTEX : EMR_SETVIEWPORTEXTEX,
                                      static_cast<LONG>(cx), static_cast<LONG>(cy)));
}

// A save past the depth ceiling is passed over, as the player passes over
// an EMR_SAVEDC there, and the restores after it count only the saves kept:
// the enhanced records then restore the states the old-style ones name. A
// save the record ceiling refuses fails the conversion.
Outcome SaveState(WmfConversion& c, const WmfRecord&)
{
    if (c.savedColours.Full())
        return Outcome::PassedOver;
    return Check(c.savedColours.Save(c.colours, [&] { return SaveDC(c.dc) != 0; }) != 0);
}

// The colours and the recording's states are saved together, so that the
// level names the same save in both.
Outcome RestoreState(WmfConversion& c, const WmfRecord& w)
{
    const int level = GetShort(w.params);
    if (!c.savedColours.Restore(level, c.colours, [&](int) { return RestoreDC(c.dc, level) != 0; }))
        return Outcome::Failed;  // a level never saved: the states stay as they are
    return Outcome::Converted;
}

Outcome MapMode(WmfConversion& c, const WmfRecord& w)
{
    return Tried(SetMapMode(c.dc, GetWord(w.params)) != 0);
}

Outcome StretchMode(WmfConversion& c, const WmfRecord& w)
{
    return Tried(SetStretchBltMode(c.dc, GetWord(w.params)) != 0);
}

// META_INTERSECTCLIPRECT and META_EXCLUDECLIPRECT: Bottom, Right, Top, Left.
Outcome ClipRect(WmfConversion& c, const WmfRecord& w)
{
    const int bottom = GetShort(w.params), right = GetShort(w.params + 2);
    const int top = GetShort(w.params + 4), left = GetShort(w.params + 6);
    if (w.function == META_INTERSECTCLIPRECT)
        return Check(IntersectClipRect(c.dc, left, top, right, bottom) != ERROR);
    return Check(AppendValues(*c.recording, EMR_EXCLUDECLIPRECT,
                              {static_cast<uint32_t>(left), static_cast<uint32_t>(top), static_cast<uint32_t>(right),
                               static_cast<uint32_t>(bottom)}));
}

// The attribute records of one 16-bit value or a ColorRef: the enhanced
// record of the same attribute holds it as 32 bits.
Outcome Attribute(WmfConversion& c, const WmfRecord& w)
{
    const bool colour = w.function == META_SETBKCOLOR || w.function == META_SETTEXTCOLOR;
    const uint32_t value = colour ? GetDword(w.params) : GetWord(w.params);
    if (w.function == META_SETBKCOLOR)
        c.colours.background = value;
    if (w.function == META_SETTEXTCOLOR)
        c.colours.text = value;
    const uint32_t type = w.function == META_SETBKCOLOR        ? EMR_SETBKCOLOR
                          : w.function == META_SETTEXTCOLOR    ? EMR_SETTEXTCOLOR
                          : w.function == META_SETBKMODE       ? EMR_SETBKMODE
                          : w.function == META_SETPOLYFILLMODE ? EMR_SETPOLYFILLMODE
                          : w.function == META_SETROP2         ? EMR_SETROP2
                                                               : EMR_SETTEXTALIGN;
    return Check(AppendValues(*c.recording, type, {value}));
}

// META_SETLAYOUT and META_SETMAPPERFLAGS: a 32-bit value.
Outcome Flags(WmfConversion& c, const WmfRecord& w)
{
    return Check(AppendValues(*c.recording, w.function == META_SETLAYOUT ? EMR_SETLAYOUT : EMR_SETMAPPERFLAGS,
                              {GetDword(w.params)}));
}

// META_SETTEXTJUSTIFICATION: BreakCount, BreakExtra; the enhanced record
// holds the extra space first.
Outcome Justification(WmfConversion& c, const WmfRecord& w)
{
    return Check(
        AppendValues(*c.recording, EMR_SETTEXTJUSTIFICATION,
                     {static_cast<uint32_t>(GetShort(w.params + 2)), static_cast<uint32_t>(GetShort(w.params))}));
}

}  // namespace

WmfFamily WmfStateConversions()
{
    return {
        {META_SAVEDC, kWmfRecordHead, SaveState},
        {META_RESTOREDC, kWmfRecordHead + 2, RestoreState},
        {META_SETMAPMODE, kWmfRecordHead + 2, MapMode},
        {META_SETSTRETCHBLTMODE, kWmfRecordHead + 2, StretchMode},
        {META_SETWINDOWORG, kWmfRecordHead + 4, SetPair},
        {META_SETWINDOWEXT, kWmfRecordHead + 4, SetPair},
        {META_SETVIEWPORTORG, kWmfRecordHead + 4, SetPair},
        {META_SETVIEWPORTEXT, kWmfRecordHead + 4, SetPair},
        {META_OFFSETWINDOWORG, kWmfRecordHead + 4, OffsetOrigin},
        {META_OFFSETVIEWPORTORG, kWmfRecordHead + 4, OffsetOrigin},
        {META_SCALEWINDOWEXT, kWmfRecordHead + 8, ScaleExtent},
        {META_SCALEVIEWPORTEXT, kWmfRecordHead + 8, ScaleExtent},
        {META_INTERSECTCLIPRECT, kWmfRecordHead + 8, ClipRect},
        {META_EXCLUDECLIPRECT, kWmfRecordHead + 8, ClipRect},
        {META_SETBKCOLOR, kWmfRecordHead + 4, Attribute},
        {META_SETTEXTCOLOR, kWmfRecordHead + 4, Attribute},
        {META_SETBKMODE, kWmfRecordHead + 2, Attribute},
        {META_SETPOLYFILLMODE, kWmfRecordHead + 2, Attribute},
        {META_SETROP2, kWmfRecordHead + 2, Attribute},
        {META_SETTEXTALIGN, kWmfRecordHead + 2, Attribute},
        {META_SETLAYOUT, kWmfRecordHead + 4, Flags},
        {META_SETMAPPERFLAGS, kWmfRecordHead + 4, Flags},
        {META_SETTEXTJUSTIFICATION, kWmfRecordHead + 4, Justification},
    };
}

}  // namespace Meta
}  // namespace ZAV
