// The old-style object records ([MS-WMF] 2.3.4 object record types): pens,
// brushes (solid, hatched, DIB and bitmap pattern), fonts and palettes move to the
// enhanced table one index up; selecting and deleting them, and the palette
// records, follow. Every creating record takes a table index, even one the
// conversion passes over, so that later indexes still name what the file
// means; selecting such an object is passed over as a failed selection is.
#include "platform/gdi/DibPixels.h"
#include "platform/gdi/Palettes.h"
#include "platform/gdi/metafile/MetaBytes.h"
#include "platform/gdi/metafile/MetaDib.h"
#include "platform/gdi/metafile/wmf/WmfBitmap16.h"
#include "platform/gdi/metafile/wmf/WmfConvert.h"
#include "platform/gdi/metafile/wmf/WmfFieldValues.h"

namespace ZAV {
namespace Meta {

namespace {

constexpr size_t kFaceBytes = 32;
constexpr size_t kPaletteEntryBytes = 4;
constexpr size_t kPatternBitsOffset = 32;  // a Bitmap16 of 14 bytes and 18 reserved ones

// The enhanced index of a new object of that kind; Broken when the table is full.
bool Take(WmfConversion& c, WmfObjectKind kind, uint32_t& enhanced)
{
    uint32_t index = 0;
    if (!TakeWmfObject(c.objects, kind, index))
        return false;
    enhanced = index + 1;
    return true;
}

// META_CREATEPENINDIRECT: PenStyle, Width as POINTS, ColorRef.
Outcome CreatePen(WmfConversion& c, const WmfRecord& w)
{
    uint32_t ih = 0;
    if (!Take(c, WmfObjectKind::Pen, ih))
        return Outcome::Broken;
    const uint8_t* p = w.params;
    return Check(AppendValues(*c.recording, EMR_CREATEPEN,
                              {ih, GetWord(p), static_cast<uint32_t>(GetShort(p + 2)), 0, GetDword(p + 6)}));
}

// META_CREATEBRUSHINDIRECT: BrushStyle, ColorRef, BrushHatch.
Outcome CreateBrush(WmfConversion& c, const WmfRecord& w)
{
    uint32_t ih = 0;
    if (!Take(c, WmfObjectKind::Brush, ih))
        return Outcome::Broken;
    const uint8_t* p = w.params;
    return Check(
        AppendValues(*c.recording, EMR_CREATEBRUSHINDIRECT, {ih, GetWord(p), GetDword(p + 2), GetWord(p + 6)}));
}

// META_CREATEFONTINDIRECT: a Font of five 16-bit fields, eight bytes
// (italic to pitch and family), then up to 32 bytes of face name, which
// the enhanced LogFont holds in 32-bit fields and 16-bit characters.
Outcome CreateFont(WmfConversion& c, const WmfRecord& w)
{
    uint32_t ih = 0;
    if (!Take(c, WmfObjectKind::Font, ih))
        return Outcome::Broken;
    const uint8_t* p = w.params;
    RecordBody b;
    b.w.Dword(ih);
    for (int i = 0; i < 5; ++i)
        b.w.Long(GetShort(p + 2 * i));
    b.w.Bytes(p + 10, 8);
    bool ended = false;  // the face ends at its first zero, or at the record's end
    for (size_t i = 0; i < kFaceBytes; ++i) {
        ended = ended || i == kFaceBytes - 1 || 18 + i >= w.paramBytes || p[18 + i] == 0;
        b.w.Word(ended ? 0 : p[18 + i]);
    }
    return Check(AppendRecord(*c.recording, EMR_EXTCREATEFONTINDIRECTW, b.bytes));
}

// A Palette object (Start, NumberOfEntries, then four bytes an entry) at
// the parameters' start; false when its entries run past them.
bool ReadPalette(const WmfRecord& w, uint16_t& start, uint16_t& count)
{
    start = GetWord(w.params);
    count = GetWord(w.params + 2);
    return 4 + uint64_t(count) * kPaletteEntryBytes <= w.paramBytes;
}

// META_CREATEPALETTE: EMR_CREATEPALETTE of a LogPalette (version, count,
// then the same four-byte entries).
Outcome CreatePalette(WmfConversion& c, const WmfRecord& w)
{
    uint16_t start = 0, count = 0;
    uint32_t ih = 0;
    if (!ReadPalette(w, start, count) || !Take(c, WmfObjectKind::Palette, ih))
        return Outcome::Broken;
    RecordBody b;
    b.w.Dword(ih);
    b.w.Word(Gdi::kLogPaletteVersion);
    b.w.Word(count);
    b.w.Bytes(w.params + 4, size_t(count) * kPaletteEntryBytes);
    return Check(AppendRecord(*c.recording, EMR_CREATEPALETTE, b.bytes));
}

// META_SETPALENTRIES: the entries of the selected palette from Start on.
Outcome SetPaletteEntries(WmfConversion& c, const WmfRecord& w)
{
    uint16_t start = 0, count = 0;
    if (!ReadPalette(w, start, count))
        return Outcome::Broken;
    if (c.objects.selectedPalette == 0)
        return Outcome::PassedOver;  // the default palette cannot be changed
    RecordBody b;
    b.w.Dword(c.objects.selectedPalette);
    b.w.Dword(start);
    b.w.Dword(count);
    b.w.Bytes(w.params + 4, size_t(count) * kPaletteEntryBytes);
    return Check(AppendRecord(*c.recording, EMR_SETPALETTEENTRIES, b.bytes));
}

// META_RESIZEPALETTE: the selected palette's new number of entries.
Outcome ResizePalette(WmfConversion& c, const WmfRecord& w)
{
    if (c.objects.selectedPalette == 0)
        return Outcome::PassedOver;
    return Check(AppendValues(*c.recording, EMR_RESIZEPALETTE, {c.objects.selectedPalette, GetWord(w.params)}));
}

// META_SELECTPALETTE: a palette of the table.
Outcome SelectPalette(WmfConversion& c, const WmfRecord& w)
{
    const uint32_t index = GetWord(w.params);
    const WmfObject* object = FindWmfObject(c.objects, index);
    if (!object)
        return Outcome::Failed;
    if (object->kind != WmfObjectKind::Palette)
        return Outcome::PassedOver;
    c.objects.selectedPalette = index + 1;
    return Check(AppendValues(*c.recording, EMR_SELECTPALETTE, {index + 1}));
}

Outcome RealizePalette(WmfConversion& c, const WmfRecord&)
{
    return Check(AppendValues(*c.recording, EMR_REALIZEPALETTE, {}));
}

// EMR_CREATEDIBPATTERNBRUSHPT or EMR_CREATEMONOBRUSH: ihBrush, Usage,
// offBmi, cbBmi, offBits, cbBits, then the DIB's header, colour table and bits.
bool AppendPatternBrush(EmfRecording& r, uint32_t type, uint32_t ih, uint32_t usage, const RecordDib& dib)
{
    const BITMAPINFOHEADER& h = dib.Info()->bmiHeader;
    const uint64_t bitsBytes = Gdi::DibStride(dib.width, h.biBitCount) * uint64_t(dib.rows);
    const uint32_t cbInfo = static_cast<uint32_t>(dib.info.size());
    RecordBody b;
    b.w.Dword(ih), b.w.Dword(usage);
    b.w.Dword(kPatternBrushBytes), b.w.Dword(cbInfo);
    b.w.Dword(kPatternBrushBytes + cbInfo), b.w.Dword(static_cast<uint32_t>(bitsBytes));
    b.w.Dword(h.biSize), b.w.Long(h.biWidth), b.w.Long(h.biHeight), b.w.Word(h.biPlanes), b.w.Word(h.biBitCount);
    b.w.Dword(h.biCompression), b.w.Dword(h.biSizeImage), b.w.Long(h.biXPelsPerMeter), b.w.Long(h.biYPelsPerMeter);
    b.w.Dword(h.biClrUsed), b.w.Dword(h.biClrImportant);
    b.w.Bytes(dib.info.data() + sizeof h, dib.info.size() - sizeof h);
    b.w.Bytes(dib.bits, static_cast<size_t>(bitsBytes));
    return AppendRecord(r, type, b.bytes);
}

// META_DIBCREATEPATTERNBRUSH: Style, ColorUsage, then a packed DIB. A
// BS_PATTERN brush is a monochrome pattern drawn in the text and
// background colours, as EMR_CREATEMONOBRUSH; any other style is a DIB
// pattern. A DIB the layer does not play leaves the index taken and the
// brush passed over.
Outcome CreateDibPatternBrush(WmfConversion& c, const WmfRecord& w)
{
    const uint16_t style = GetWord(w.params);
    const uint16_t usage = style == kBsPattern ? DIB_RGB_COLORS : GetWord(w.params + 2);
    RecordDib dib;
    const DibCheck check = LocatePackedDib(w.params + 4, w.paramBytes - 4, usage, 0, dib);
    const bool mono = style == kBsPattern && check == DibCheck::Ok && dib.Info()->bmiHeader.biBitCount == 1;
    uint32_t ih = 0;
    if (!Take(c, check == DibCheck::Ok ? WmfObjectKind::Brush : WmfObjectKind::Other, ih))
        return Outcome::Broken;
    if (check != DibCheck::Ok)
        return OutcomeOfDib(check);
    return Check(
        AppendPatternBrush(*c.recording, mono ? EMR_CREATEMONOBRUSH : EMR_CREATEDIBPATTERNBRUSHPT, ih, usage, dib));
}

// META_CREATEPATTERNBRUSH ([MS-WMF] 2.3.4.4): a Bitmap16 header whose
// Bits field is ignored, reserved bytes, then the pattern's rows. A
// monochrome pattern draws in the text and background colours where it is
// used, as EMR_CREATEMONOBRUSH of a black and white DIB; a deeper one keeps
// its colours. A depth that cannot be repacked leaves the index taken and
// the brush passed over.
Outcome CreatePatternBrush(WmfConversion& c, const WmfRecord& w)
{
    std::vector<uint8_t> packed;
    RecordDib dib;
    const uint8_t* pattern = w.params + kPatternBitsOffset;
    DibCheck check = PackBitmap16(w.params, pattern, w.paramBytes - kPatternBitsOffset, 0x000000, 0xFFFFFF, packed);
    if (check == DibCheck::Ok)
        check = LocatePackedDib(packed.data(), packed.size(), DIB_RGB_COLORS, 0, dib);
    uint32_t ih = 0;
    if (!Take(c, check == DibCheck::Ok ? WmfObjectKind::Brush : WmfObjectKind::Other, ih))
        return Outcome::Broken;
    if (check != DibCheck::Ok)
        return OutcomeOfDib(check);
    const bool mono = dib.Info()->bmiHeader.biBitCount == 1;
    return Check(AppendPatternBrush(*c.recording, mono ? EMR_CREATEMONOBRUSH : EMR_CREATEDIBPATTERNBRUSHPT, ih,
                                    DIB_RGB_COLORS, dib));
}

// META_SELECTOBJECT: a pen, brush or font of the table; a region becomes
// the clip; a palette or an object passed over selects nothing.
Outcome SelectObject(WmfConversion& c, const WmfRecord& w)
{
    const uint32_t index = GetWord(w.params);
    const WmfObject* object = FindWmfObject(c.objects, index);
    if (!object)
        return Outcome::Failed;
    switch (object->kind) {
    case WmfObjectKind::Region:
        return SelectClipRectangles(c, object->rectangles);
    case WmfObjectKind::Pen:
    case WmfObjectKind::Brush:
    case WmfObjectKind::Font:
        return Check(AppendValues(*c.recording, EMR_SELECTOBJECT, {index + 1}));
    default:
        return Outcome::PassedOver;
    }
}

// META_DELETEOBJECT: frees the index; only objects of the enhanced table
// are deleted there.
Outcome DeleteObject(WmfConversion& c, const WmfRecord& w)
{
    const uint32_t index = GetWord(w.params);
    WmfObject* object = FindWmfObject(c.objects, index);
    if (!object)
        return Outcome::Failed;
    const WmfObjectKind kind = object->kind;
    *object = WmfObject{};
    if (c.objects.selectedPalette == index + 1)
        c.objects.selectedPalette = 0;
    if (kind == WmfObjectKind::Region || kind == WmfObjectKind::Other)
        return Outcome::PassedOver;
    return Check(AppendValues(*c.recording, EMR_DELETEOBJECT, {index + 1}));
}

}  // namespace

WmfFamily WmfObjectConversions()
{
    return {
        {META_CREATEPENINDIRECT, kWmfRecordHead + 10, CreatePen},
        {META_CREATEBRUSHINDIRECT, kWmfRecordHead + 8, CreateBrush},
        {META_CREATEFONTINDIRECT, kWmfRecordHead + 18, CreateFont},
        {META_CREATEPALETTE, kWmfRecordHead + 4, CreatePalette},
        {META_DIBCREATEPATTERNBRUSH, kWmfRecordHead + 4, CreateDibPatternBrush},
        {META_CREATEPATTERNBRUSH, kWmfRecordHead + kPatternBitsOffset, CreatePatternBrush},
        {META_SELECTOBJECT, kWmfRecordHead + 2, SelectObject},
        {META_DELETEOBJECT, kWmfRecordHead + 2, DeleteObject},
        {META_SELECTPALETTE, kWmfRecordHead + 2, SelectPalette},
        {META_REALIZEPALETTE, kWmfRecordHead, RealizePalette},
        {META_SETPALENTRIES, kWmfRecordHead + 4, SetPaletteEntries},
        {META_RESIZEPALETTE, kWmfRecordHead + 2, ResizePalette},
    };
}

}  // namespace Meta
}  // namespace ZAV
