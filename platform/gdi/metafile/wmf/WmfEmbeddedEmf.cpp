#include "platform/gdi/metafile/wmf/WmfEmbeddedEmf.h"

#include "platform/LastError.h"
#include "platform/gdi/DeviceContexts.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Metafiles.h"
#include "platform/gdi/metafile/EmfHeader.h"
#include "platform/gdi/metafile/MetaBytes.h"
#include "platform/gdi/metafile/play/EmfPlayer.h"

namespace ZAV {
namespace Meta {

namespace {

constexpr uint16_t kEnhancedMetafileEscape = 0x000F;  // MFCOMMENT ([MS-WMF] 2.1.1.17)
constexpr uint32_t kWmfcIdentifier = 0x43464D57;      // "WMFC"
constexpr uint32_t kEnhancedMetafileComment = 1;      // CommentType
// EscapeFunction, ByteCount, CommentIdentifier, CommentType, Version,
// Checksum, Flags, CommentRecordCount, CurrentRecordSize, RemainingBytes,
// EnhancedMetafileDataSize: the fields before the data.
constexpr size_t kChunkFixedBytes = 38;
// ByteCount counts from CommentIdentifier: the fixed fields after it, then the data.
constexpr uint32_t kChunkCountedBytes = 34;

// One escape's share of the enhanced metafile.
struct Chunk {
    uint32_t records = 0;    // CommentRecordCount: escapes in the whole sequence
    uint32_t remaining = 0;  // RemainingBytes: after this escape's data
    uint32_t total = 0;      // EnhancedMetafileDataSize
    const uint8_t* data = nullptr;
    uint32_t size = 0;  // CurrentRecordSize
};

bool IsEnhancedComment(const WmfRecord& w)
{
    return w.function == META_ESCAPE && w.paramBytes >= 8 && GetWord(w.params) == kEnhancedMetafileEscape &&
           GetDword(w.params + 4) == kWmfcIdentifier;
}

// The escape's fields; false when they do not describe data inside it.
bool ReadChunk(const WmfRecord& w, Chunk& chunk)
{
    if (w.paramBytes < kChunkFixedBytes)
        return false;
    const uint8_t* p = w.params;
    chunk.records = GetDword(p + 22);
    chunk.size = GetDword(p + 26);
    chunk.remaining = GetDword(p + 30);
    chunk.total = GetDword(p + 34);
    chunk.data = p + kChunkFixedBytes;
    return GetDword(p + 8) == kEnhancedMetafileComment && GetDword(p + 18) == 0 &&
           GetWord(p + 2) == uint64_t(kChunkCountedBytes) + chunk.size && chunk.size <= w.paramBytes - kChunkFixedBytes;
}

// The escapes gathered in file order; any disagreement spoils the whole.
class Gathering {
public:
    Gathering(size_t metafileBytes, std::vector<uint8_t>& emf) : m_most(metafileBytes), m_emf(emf) {}

    // False once the escapes cannot be the enhanced metafile: the walk stops.
    bool Visit(const WmfRecord& w)
    {
        if (!IsEnhancedComment(w))
            return !Started() || Complete();  // the escapes are consecutive
        Chunk chunk;
        if (Complete() || !ReadChunk(w, chunk) || !Agrees(chunk))
            return false;
        m_emf.insert(m_emf.end(), chunk.data, chunk.data + chunk.size);
        ++m_seen;
        // The last escape and the last byte come together.
        return (m_seen == m_records) == (m_emf.size() == m_total);
    }

    bool Complete() const { return Started() && m_seen == m_records; }

private:
    bool Started() const { return m_seen > 0; }

    bool Agrees(const Chunk& chunk)
    {
        if (!Started()) {
            // The data lies inside the metafile: no larger total can be true.
            if (chunk.records == 0 || chunk.total == 0 || chunk.total > m_most)
                return false;
            m_records = chunk.records;
            m_total = chunk.total;
            m_emf.clear();
            m_emf.reserve(m_total);
        }
        const uint64_t after = uint64_t(m_emf.size()) + chunk.size;
        return chunk.records == m_records && chunk.total == m_total && after <= m_total &&
               chunk.remaining == m_total - after;
    }

    size_t m_most;
    std::vector<uint8_t>& m_emf;
    uint32_t m_records = 0;
    uint32_t m_total = 0;
    uint32_t m_seen = 0;
};

// The checksum is set so that the words of the whole metafile add up to
// zero (modulo 2^16): any later edit almost surely breaks the sum.
bool WordsSumToZero(const uint8_t* data, size_t bytes)
{
    uint16_t sum = 0;
    for (size_t at = 0; at + 1 < bytes; at += 2)
        sum = static_cast<uint16_t>(sum + GetWord(data + at));
    return sum == 0;
}

}  // namespace

bool FindEmbeddedEmf(const uint8_t* data, const WmfHeader& header, std::vector<uint8_t>& emf)
{
    Gathering gathering(header.bytes, emf);
    const WmfWalk walked =
        WalkWmfRecords(data, header, [&gathering](const WmfRecord& w) { return gathering.Visit(w); });
    ENHMETAHEADER carried{};
    return walked == WmfWalk::Done && gathering.Complete() && WordsSumToZero(data, header.bytes) &&
           ReadEnhHeader(emf.data(), emf.size(), carried);
}

HENHMETAFILE MakeCarriedEmf(const std::vector<uint8_t>& emf)
{
    HENHMETAFILE metafile = SetEnhMetaFileBits(static_cast<UINT>(emf.size()), emf.data());
    if (auto* object = Gdi::FindAs<Gdi::EnhMetaFile>(metafile, Gdi::Kind::EnhMetaFile))
        object->carried = true;
    return metafile;
}

// Played onto a single pixel: damage lies in the data alone, and so little
// a surface costs next to nothing to draw on.
bool PlaysUndamaged(HENHMETAFILE metafile)
{
    HDC scratch = CreateCompatibleDC(nullptr);
    const RECT pixel{0, 0, 1, 1};
    const bool played = PlayEnhMetaFile(scratch, metafile, &pixel) || GetLastError() != ERROR_INVALID_DATA;
    DeleteDC(scratch);
    return played;
}

}  // namespace Meta
}  // namespace ZAV
