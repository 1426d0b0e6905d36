// Reading and playing enhanced metafiles on the software graphics layer.
// Each record is looked up in the player's table (EmfPlayTable.h) and
// played as the platform's graphics interface plays it; a record the table
// does not hold, or one whose values this layer cannot draw, is passed over
// and the next one played. Only a damaged metafile fails the play: a header
// or record that runs past the data, a record smaller than its fixed
// fields, a count or offset that does not fit its record.
#pragma once

#include "platform/gdi/metafile/MetafileTypes.h"

#include <vector>

// The metafile in the named file, when the file starts with a valid
// EMR_HEADER; null otherwise.
HENHMETAFILE GetEnhMetaFileA(const char* fileName);

// The header (108 bytes; the extensions an older header lacks are zero).
// With a null buffer, the size; 0 when the metafile's header is not valid.
UINT GetEnhMetaFileHeader(HENHMETAFILE metafile, UINT size, ENHMETAHEADER* header);

// Plays the metafile so that its frame fills the rectangle (logical units
// of the DC). FALSE with last error ERROR_INVALID_DATA when the metafile is
// damaged (what was played before the damaged record stays drawn).
BOOL PlayEnhMetaFile(HDC dc, HENHMETAFILE metafile, const RECT* rect);

namespace ZAV {

// The type and offset of the damaged record the last failed
// PlayEnhMetaFile of this thread stopped at: EMR_HEADER at 0 for a damaged
// header, type 0 where the data ends without EMR_EOF.
DWORD GetLastUnplayedRecord();
DWORD GetLastUnplayedRecordOffset();

// The record types the last PlayEnhMetaFile of this thread passed over,
// each once, in ascending order.
std::vector<DWORD> GetLastPassedOverRecords();

}  // namespace ZAV
