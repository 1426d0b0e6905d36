// The object records ([MS-EMF] object creation and manipulation records):
// pens, brushes and fonts made into the metafile's object table, selected
// (stock objects too) and deleted.
#include "platform/gdi/draw/Drawing.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/PatternBrushes.h"
#include "platform/gdi/draw/Shapes.h"
#include "platform/gdi/metafile/play/EmfPlayBitmapPlace.h"
#include "platform/gdi/metafile/play/EmfPlayTable.h"
#include "platform/gdi/metafile/MetaBytes.h"
#include "platform/gdi/metafile/MetaDib.h"
#include "platform/gdi/metafile/MetafileLimits.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace ZAV {
namespace Meta {

namespace {

// The table entry an index names, grown on demand; null when the index is
// 0 (the metafile itself) or past the ceiling.
HGDIOBJ* Slot(PlayContext& c, uint32_t index)
{
    if (index == 0 || index >= kMaxMetafileObjects)
        return nullptr;
    if (index >= c.objects.size())
        c.objects.resize(index + 1, nullptr);
    return &c.objects[index];
}

// EMR_CREATEPEN: ihPen, then LogPen (PenStyle, Width as a POINTL whose x
// counts, ColorRef).
PlayResult CreatePenRecord(PlayContext& c, const EmfRecord& r)
{
    const uint32_t style = GetDword(r.data + 12);
    const int32_t width = std::max(0, GetLong(r.data + 16));
    if ((style & PS_STYLE_MASK) > PS_INSIDEFRAME)
        return PlayResult::PassedOver;  // user styles need EMR_EXTCREATEPEN's entries
    return StoreObject(c, GetDword(r.data + 8),
                       CreatePen(static_cast<int>(style & PS_STYLE_MASK), width, PlayColour(c, GetDword(r.data + 24))));
}

bool IsPatternStyle(uint32_t brushStyle)
{
    return brushStyle == BS_PATTERN || brushStyle == BS_DIBPATTERN || brushStyle == BS_DIBPATTERNPT;
}

// A geometric pen of a pattern brush, the cells the record's DIB: a
// BS_PATTERN one is a monochrome bitmap drawn in the text and background
// colours when it has one bit a pixel; the DIB styles' colour field is
// their colour usage. Null in object when the DIB is not one the play reads.
PlayResult MakePatternPen(PlayContext& c, const EmfRecord& r, const std::vector<DWORD>& styles, HPEN& object)
{
    const uint8_t* p = r.data + 28;
    const uint32_t brushStyle = GetDword(p + 8);
    DibPlace place;
    place.offInfo = GetDword(r.data + 12), place.cbInfo = GetDword(r.data + 16);
    place.offBits = GetDword(r.data + 20), place.cbBits = GetDword(r.data + 24);
    RecordDib dib;
    const uint32_t usage = brushStyle == BS_PATTERN ? DIB_RGB_COLORS : GetDword(p + 12);
    const DibCheck check = LocateDib(r.data, r.size, place, usage, dib, &PlayPalette(c));
    if (check != DibCheck::Ok)
        return check == DibCheck::Broken ? PlayResult::Damaged : PlayResult::Played;
    const bool mono = brushStyle == BS_PATTERN && dib.Info()->bmiHeader.biBitCount == 1;
    HBRUSH cells = Gdi::CreateDibPatternBrush(dib.Info(), dib.bits, mono);
    object = Gdi::ExtCreatePatternPen(GetDword(p), GetDword(p + 4), cells, DWORD(styles.size()), styles.data());
    DeleteObject(cells);
    return PlayResult::Played;
}

// EMR_EXTCREATEPEN: ihPen, offBmi, cbBmi, offBits, cbBits, then LogPenEx
// (PenStyle, Width, BrushStyle, ColorRef, BrushHatch, NumStyleEntries,
// the style entries). A geometric pen of a hatch or pattern brush strokes
// with its cells; a cosmetic one, or one whose pattern is not read, draws
// in the brush's colour.
PlayResult ExtCreatePenRecord(PlayContext& c, const EmfRecord& r)
{
    const uint8_t* p = r.data + 28;
    const uint32_t entries = GetDword(p + 20);
    if (uint64_t(entries) * 4 > r.size - kExtCreatePenBytes)
        return PlayResult::Damaged;
    const uint32_t style = GetDword(p);
    std::vector<DWORD> styles;
    if ((style & PS_STYLE_MASK) == PS_USERSTYLE)
        for (uint32_t i = 0; i < entries; ++i)
            styles.push_back(GetDword(p + 24 + 4 * i));
    const bool geometric = (style & PS_TYPE_MASK) == PS_GEOMETRIC;
    LOGBRUSH brush{GetDword(p + 8), PlayColour(c, GetDword(p + 12)), GetDword(p + 16)};
    HPEN pen = nullptr;
    if (geometric && IsPatternStyle(brush.lbStyle) && GetDword(r.data + 16) != 0) {
        const PlayResult made = MakePatternPen(c, r, styles, pen);
        if (made != PlayResult::Played)
            return made;
    }
    const bool hatch = geometric && brush.lbStyle == BS_HATCHED && brush.lbHatch <= uintptr_t(HS_DIAGCROSS);
    if (brush.lbStyle != BS_NULL && !hatch)
        brush.lbStyle = BS_SOLID;
    if (!pen)
        pen = ExtCreatePen(style, GetDword(p + 4), &brush, DWORD(styles.size()), styles.data());
    return StoreObject(c, GetDword(r.data + 8), pen);
}

// EMR_CREATEBRUSHINDIRECT: ihBrush, then LogBrush32 (BrushStyle, Color,
// BrushHatch).
PlayResult CreateBrushRecord(PlayContext& c, const EmfRecord& r)
{
    const LOGBRUSH brush{GetDword(r.data + 12), PlayColour(c, GetDword(r.data + 16)), GetDword(r.data + 20)};
    return StoreObject(c, GetDword(r.data + 8), CreateBrushIndirect(&brush));
}

// EMR_EXTCREATEFONTINDIRECTW: ihFont, then a LogFont (or a longer record
// that starts with one): Height, Width, Escapement, Orientation, Weight,
// Italic, Underline, StrikeOut, CharSet, OutPrecision, ClipPrecision,
// Quality, PitchAndFamily, FaceName (32 UTF-16 units).
PlayResult CreateFontRecord(PlayContext& c, const EmfRecord& r)
{
    const uint8_t* p = r.data + 12;
    LOGFONTA f{};
    f.lfHeight = GetLong(p), f.lfWidth = GetLong(p + 4), f.lfEscapement = GetLong(p + 8);
    f.lfOrientation = GetLong(p + 12), f.lfWeight = GetLong(p + 16);
    f.lfItalic = p[20], f.lfUnderline = p[21], f.lfStrikeOut = p[22], f.lfCharSet = p[23];
    f.lfOutPrecision = p[24], f.lfClipPrecision = p[25], f.lfQuality = p[26], f.lfPitchAndFamily = p[27];
    // Face names are ASCII in practice; others fall back as the font lookup decides.
    for (int i = 0; i < LF_FACESIZE - 1; ++i) {
        const uint16_t unit = GetWord(p + 28 + 2 * i);
        if (unit == 0)
            break;
        f.lfFaceName[i] = unit < 0x80 ? char(unit) : '?';
    }
    return StoreObject(c, GetDword(r.data + 8), CreateFontIndirectA(&f));
}

// A stock object's handle, or the table's.
HGDIOBJ Named(PlayContext& c, uint32_t index)
{
    if (index & kStockObjectFlag)
        return GetStockObject(static_cast<int>(index & ~kStockObjectFlag));
    return index < c.objects.size() ? c.objects[index] : nullptr;
}

PlayResult SelectRecord(PlayContext& c, const EmfRecord& r)
{
    const uint32_t index = GetDword(r.data + 8);
    HGDIOBJ object = Named(c, index);
    const Gdi::Object* found = Gdi::Find(object);
    if (!found)
        return PlayResult::PassedOver;  // an object the play did not make
    Gdi::DrawState& d = c.state.draw;
    switch (found->kind) {
    case Gdi::Kind::Pen:
        d.pen = static_cast<HPEN>(object);
        return PlayResult::Played;
    case Gdi::Kind::Brush:
        d.brush = static_cast<HBRUSH>(object);
        return PlayResult::Played;
    case Gdi::Kind::Font:
        d.font = static_cast<HFONT>(object);
        return PlayResult::Played;
    default:
        return PlayResult::PassedOver;
    }
}

PlayResult DeleteRecord(PlayContext& c, const EmfRecord& r)
{
    const uint32_t index = GetDword(r.data + 8);
    if (index & kStockObjectFlag)
        return PlayResult::Played;
    if (index < c.objects.size())
        c.objects[index] = nullptr;  // the object itself lives to the end of the play
    return PlayResult::Played;
}

}  // namespace

PlayResult StoreObject(PlayContext& c, uint32_t index, HGDIOBJ object)
{
    HGDIOBJ* slot = Slot(c, index);
    if (!slot) {
        DeleteObject(object);
        return PlayResult::PassedOver;
    }
    if (!object)
        return PlayResult::PassedOver;
    c.made.push_back(object);
    *slot = object;
    return PlayResult::Played;
}

RecordFamily ObjectRecords()
{
    return {
        {EMR_CREATEPEN, kCreatePenBytes, CreatePenRecord},
        {EMR_EXTCREATEPEN, kExtCreatePenBytes, ExtCreatePenRecord},
        {EMR_CREATEBRUSHINDIRECT, kCreateBrushBytes, CreateBrushRecord},
        {EMR_EXTCREATEFONTINDIRECTW, kValueBytes + kLogFontWBytes, CreateFontRecord},
        {EMR_SELECTOBJECT, kValueBytes, SelectRecord},
        {EMR_DELETEOBJECT, kValueBytes, DeleteRecord},
    };
}

}  // namespace Meta
}  // namespace ZAV
