// What converting one old-style record gives, the state the conversion
// keeps between records, and its table of records (MetaRecordTable.h): for
// each function the bytes its fixed fields take, the head included, and the
// step that turns it into enhanced records. Internal to the WMF conversion.
#pragma once

#include "platform/gdi/SavedStateStack.h"
#include "platform/gdi/metafile/MetaBytes.h"
#include "platform/gdi/metafile/MetaDib.h"
#include "platform/gdi/metafile/MetaRecordTable.h"
#include "platform/gdi/metafile/record/EmfRecording.h"
#include "platform/gdi/metafile/wmf/WmfRecords.h"

#include <cstdint>
#include <vector>

namespace ZAV {
namespace Meta {

// Converted: the enhanced records were appended. PassedOver: the record
// draws nothing the player could show, is one the conversion does not
// know, or is a save past the depth ceiling (as the player passes over
// one); the next record is converted. Failed: the record is whole, but the
// call it stands for fails (an object index that holds nothing, a restore
// of a level never saved, a bitmap with fewer bits than its header
// describes); as on the platform, that call alone is lost and the next
// record is converted. Broken: the record is damaged (shorter than its
// fixed fields, a count or offset past its parameters) or would pass the
// layer's ceilings; the conversion fails.
enum class Outcome { Converted, PassedOver, Failed, Broken };

// Converted when the enhanced record was appended, Broken when it was not.
inline Outcome Check(bool converted)
{
    return converted ? Outcome::Converted : Outcome::Broken;
}

// A bitmap in a record that cannot be drawn: one the layer does not play
// is passed over; one whose header, table or bits do not fit the record
// fails its call alone, as the platform's blit or brush fails for it.
inline Outcome OutcomeOfDib(DibCheck check)
{
    return check == DibCheck::Unsupported ? Outcome::PassedOver : Outcome::Failed;
}

// A growing enhanced record body.
struct RecordBody {
    std::vector<uint8_t> bytes;
    RecordWriter w{bytes};
};

// What an old-style object table entry holds. Regions are no objects of the
// enhanced format: their rectangles are kept here and written into the
// records that use them; palettes are remembered for META_SETPALENTRIES.
enum class WmfObjectKind { Free, Pen, Brush, Font, Palette, Region, Other };

struct WmfObject {
    WmfObjectKind kind = WmfObjectKind::Free;
    std::vector<RECTL> rectangles;  // a region's, in logical units
};

// The old-style object table: objects take the lowest free index, and
// index i becomes the enhanced table's i + 1.
struct WmfObjectTable {
    std::vector<WmfObject> entries;
    uint32_t selectedPalette = 0;  // an enhanced index; 0 for the default palette
};

// The text and background colours in force: a monochrome device-dependent
// bitmap takes them when it is blitted ([MS-WMF] 2.2.2.1), so they are
// written into the DIB that carries it.
struct WmfColours {
    COLORREF text = 0;
    COLORREF background = 0xFFFFFF;
};

struct WmfConversion {
    HDC dc = nullptr;
    EmfRecording* recording = nullptr;
    WmfObjectTable objects;
    WmfColours colours;
    // One for each state the recording saved.
    Gdi::SavedStateStack<WmfColours, Gdi::NoSavedPath> savedColours;
    uint64_t regionRectsWritten = 0;  // against kMaxConvertedRegionRects
};

using WmfConverter = Outcome (*)(WmfConversion& conversion, const WmfRecord& record);

using WmfTable = RecordTable<uint16_t, WmfConverter>;
using WmfEntry = WmfTable::Entry;
using WmfFamily = WmfTable::Family;

// The families of records, each defined in its own file.
WmfFamily WmfStateConversions();
WmfFamily WmfDrawingConversions();
WmfFamily WmfTextConversions();
WmfFamily WmfObjectConversions();
WmfFamily WmfRegionConversions();
WmfFamily WmfBitmapConversions();

// The entry of a function; null for one the conversion does not know.
const WmfEntry* FindWmfEntry(uint16_t function);

// Functions that two entries claim (the table keeps the first): a mistake
// of whoever added the second family.
std::vector<uint16_t> WmfFunctionsClaimedTwice();

// Converts one record: looked up, checked against its fixed size, converted.
Outcome ConvertWmfRecord(WmfConversion& conversion, const WmfRecord& record);

// The lowest free index of the old-style table, taken for an object of
// that kind; false when the table is full.
bool TakeWmfObject(WmfObjectTable& table, WmfObjectKind kind, uint32_t& index);

// The entry at an index the file names; null when it holds no object.
WmfObject* FindWmfObject(WmfObjectTable& table, uint32_t index);

// The clip made the region of these logical rectangles, as
// EMR_EXTSELECTCLIPRGN of their device rectangles with RGN_COPY.
Outcome SelectClipRectangles(WmfConversion& conversion, const std::vector<RECTL>& rectangles);

}  // namespace Meta
}  // namespace ZAV
