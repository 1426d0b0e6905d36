/*
 * Reads an old-style metafile's header, then walks its records in order within the byte count the
 * header settles. ReadWmfHeader must succeed first: WalkWmfRecords takes header.bytes as its end
 * and assumes at least kWmfHeaderBytes lie before it, which a successful read ensures because both
 * Size and the data cover the header. Each record's length comes from its own RecordSize, so one
 * record that is too short or overruns the end stops the walk as Broken.
 */
#include "platform/gdi/metafile/wmf/WmfRecords.h"

#include "platform/gdi/metafile/MetaBytes.h"
#include "platform/gdi/metafile/MetafileLimits.h"

#include <algorithm>

namespace ZAV {
namespace Meta {

namespace {

constexpr uint16_t kVersion1 = 0x0100;
constexpr uint16_t kVersion3 = 0x0300;
// Some writers count the 22-byte placeable header into Size as well.
constexpr uint64_t kPlaceableHeaderSlack = 22;

}  // namespace

bool ReadWmfHeader(const uint8_t* data, size_t size, WmfHeader& header)
{
    if (!data || size < kWmfHeaderBytes)
        return false;
    header.type = GetWord(data);
    header.version = GetWord(data + 4);
    // Size is a 32-bit count of words stored as two 16-bit halves, low first.
    const uint64_t words = GetWord(data + 6) | (uint64_t(GetWord(data + 8)) << 16);
    // Clamped to the data even when Size runs past it, so the walk never reads beyond the buffer:
    // 60 words over 110 bytes give 110, accepted since 120 is within 110 + 22. These fields are
    // filled even when the result is false.
    header.bytes = static_cast<size_t>(std::min<uint64_t>(words * 2, size));
    // The word at offset 2 is HeaderSize, the header's own length in words.
    return (header.type == 1 || header.type == 2) && GetWord(data + 2) == kWmfHeaderWords &&
           (header.version == kVersion1 || header.version == kVersion3) && words * 2 >= kWmfHeaderBytes &&
           words * 2 <= size + kPlaceableHeaderSlack;
}

WmfWalk WalkWmfRecords(const uint8_t* data, const WmfHeader& header, const std::function<bool(const WmfRecord&)>& visit)
{
    size_t offset = kWmfHeaderBytes;
    const size_t end = header.bytes;
    // Offset only grows by sizes already checked against end - offset, so this unsigned difference
    // never wraps.
    for (uint32_t count = 0; end - offset >= kWmfRecordHead; ++count) {
        // RecordSize counts 16-bit words; the 64-bit product keeps a size near 2^32 words from
        // wrapping before it is compared with the bytes left.
        const uint64_t bytes = uint64_t(GetDword(data + offset)) * 2;
        const uint16_t function = GetWord(data + offset + 4);
        if (bytes < kWmfRecordHead || bytes > end - offset || count >= kMaxMetafileRecords)
            return WmfWalk::Broken;
        // Checked after the size, so a META_EOF with a bad RecordSize still gives Broken.
        if (function == META_EOF)
            return WmfWalk::Done;
        const WmfRecord record{function, data + offset + kWmfRecordHead, static_cast<size_t>(bytes) - kWmfRecordHead,
                               static_cast<size_t>(bytes)};
        if (!visit(record))
            return WmfWalk::Stopped;
        offset += static_cast<size_t>(bytes);
    }
    return WmfWalk::Broken;  // no META_EOF before the data ends
}

}  // namespace Meta
}  // namespace ZAV
