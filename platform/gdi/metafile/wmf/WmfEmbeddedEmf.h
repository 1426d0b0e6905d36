// The enhanced metafile an old-style one carries in META_ESCAPE records
// ([MS-WMF] 2.3.6.25 META_ESCAPE_ENHANCED_METAFILE), as the platform's own
// enhanced-to-old conversion writes it: the enhanced bytes in consecutive
// MFCOMMENT escapes marked "WMFC", and a checksum that makes the 16-bit
// sum of every word of the old-style metafile zero. Internal to the WMF
// conversion.
#pragma once

#include "platform/gdi/metafile/wmf/WmfRecords.h"

#include <cstdint>
#include <vector>

namespace ZAV {
namespace Meta {

// The enhanced metafile's bytes when the data carries one and is unchanged
// since it was written: the checksum holds, the escapes are complete and
// agree with one another on their count, sizes and remaining bytes, and
// their bytes start with an enhanced metafile's header. False otherwise;
// the old-style records then stand.
bool FindEmbeddedEmf(const uint8_t* data, const WmfHeader& header, std::vector<uint8_t>& emf);

// The carried bytes as an enhanced metafile marked as carried.
HENHMETAFILE MakeCarriedEmf(const std::vector<uint8_t>& emf);

// False when the metafile's play fails as damaged, whatever it is played
// on: a record runs past the data, is shorter than its fixed fields, or
// holds a count or offset that does not fit.
bool PlaysUndamaged(HENHMETAFILE metafile);

}  // namespace Meta
}  // namespace ZAV
