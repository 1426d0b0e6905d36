/*
 * Walks records one at a time from the end of the header to nBytes, checking each record's size
 * before it calls visit. On failure it reports the offending record's type and offset through
 * broken.
 */
#include "platform/gdi/metafile/EmfRecords.h"

#include "platform/gdi/metafile/MetaBytes.h"
#include "platform/gdi/metafile/MetafileLimits.h"

namespace ZAV {
namespace Meta {

WalkResult WalkEnhRecords(const uint8_t* data, const ENHMETAHEADER& header,
                          const std::function<bool(const EmfRecord&)>& visit, RecordPlace& broken)
{
    size_t offset = header.nSize;
    const size_t end = header.nBytes;
    broken = RecordPlace{0, static_cast<uint32_t>(offset)};
    // count starts at 1, so at most kMaxMetafileRecords - 1 records after the header are visited.
    for (uint32_t count = 1; offset < end; ++count) {
        broken.offset = static_cast<uint32_t>(offset);
        // With fewer than 8 bytes left the type cannot be read, so broken.type stays 0.
        if (end - offset < kEnhRecordHead)
            return WalkResult::Broken;
        EmfRecord record{GetDword(data + offset), GetDword(data + offset + 4), data + offset,
                         static_cast<uint32_t>(offset)};
        // end - offset cannot underflow here because offset < end.
        if (record.size < kEnhRecordHead || record.size % 4 != 0 || record.size > end - offset ||
            count >= kMaxMetafileRecords) {
            broken.type = record.type;
            return WalkResult::Broken;
        }
        if (!visit(record))
            return WalkResult::Stopped;
        // EMR_EOF is visited before the walk reports Done.
        if (record.type == EMR_EOF)
            return WalkResult::Done;
        offset += record.size;
    }
    // The data ended without EMR_EOF: a cut-short file.
    broken = RecordPlace{0, static_cast<uint32_t>(offset)};
    return WalkResult::Broken;
}

}  // namespace Meta
}  // namespace ZAV
