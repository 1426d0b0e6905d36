// Old-style (WMF) metafiles: read from a file, copied out, freed, and
// converted to enhanced metafiles (SetWinMetaFileBits: every drawing,
// object, state and bitmap record the enhanced player has a record for;
// a record without one is passed over, as the platform's conversion
// passes it).
#pragma once

#include "platform/gdi/metafile/MetafileTypes.h"

// The metafile in the named file when it starts with a valid META_HEADER
// (type 1 or 2, a 9-word header, a size inside the file); null otherwise.
// A placeable file is not one: its 22-byte header comes first.
HMETAFILE GetMetaFileA(const char* fileName);

// The bytes copied out (up to size); with a null buffer, the size.
UINT GetMetaFileBitsEx(HMETAFILE metafile, UINT size, void* buffer);

BOOL DeleteMetaFile(HMETAFILE metafile);

// An enhanced metafile of the old-style data, drawn in the picture's
// mapping mode and extents (0.01 mm for MM_ISOTROPIC and MM_ANISOTROPIC);
// the reference DC's device (the screen's for null) sizes it. Data that
// carries the enhanced metafile it was converted from, unchanged since,
// gives that metafile, unless that copy's play would fail as damaged. A record whose call would fail (an object index
// that holds nothing, a restore of a level never saved, a bitmap shorter
// than its header says) is lost alone. Null with ERROR_INVALID_DATA for
// damaged data: a header or record past the data, a record shorter than
// its fixed fields, a count or offset that does not fit, or a picture
// past the layer's ceilings.
HENHMETAFILE SetWinMetaFileBits(UINT size, const BYTE* bits, HDC reference, const METAFILEPICT* picture);

namespace ZAV {

// Whether the metafile is the enhanced original an old-style one carried
// (SetWinMetaFileBits), whose record offsets count from the start of the
// carried bytes, not of the file.
bool IsCarriedEnhMetaFile(HENHMETAFILE metafile);

}  // namespace ZAV
