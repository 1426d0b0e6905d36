/*
 * Expands BI_RLE8 and BI_RLE4 codes into a zeroed buffer of 8-bit indices. DecodeRunLength reads
 * two-byte code pairs and passes each pixel, line break or delta to RowWriter. RowWriter keeps the
 * cursor and drops any pixel that falls outside the picture.
 */
#include "platform/gdi/metafile/MetaRle.h"

#include "platform/gdi/DibPixels.h"

namespace ZAV {
namespace Meta {

namespace {

constexpr uint8_t kEndOfLine = 0;
constexpr uint8_t kEndOfPicture = 1;
constexpr uint8_t kDelta = 2;

class RowWriter {
public:
    RowWriter(std::vector<uint8_t>& out, LONG width, LONG rows)
        : m_out(out), m_width(width), m_rows(rows), m_stride(Gdi::DibStride(width, 8))
    {
    }
    void Put(uint8_t index)
    {
        // Pixels past the width or the last row are discarded but still advance the cursor, so a
        // long run cannot write outside out.
        if (m_x < m_width && m_y < m_rows)
            m_out[static_cast<size_t>(m_y) * m_stride + m_x] = index;
        ++m_x;
    }
    void NextLine() { m_x = 0, ++m_y; }
    void Move(uint8_t dx, uint8_t dy) { m_x += dx, m_y += dy; }
    bool Done() const { return m_y >= m_rows; }

private:
    std::vector<uint8_t>& m_out;
    int64_t m_width;
    int64_t m_rows;
    size_t m_stride;
    int64_t m_x = 0;
    int64_t m_y = 0;
};

// The index of pixel i of a run: RLE4 alternates the byte's two nibbles.
uint8_t RunIndex(uint8_t value, bool rle4, unsigned i)
{
    if (!rle4)
        return value;
    // Even pixels take the high nibble: a run value of 0x3A gives 3, A, 3, A and so on.
    return i % 2 == 0 ? value >> 4 : value & 0x0F;
}

}  // namespace

bool DecodeRunLength(const uint8_t* codes, uint64_t size, bool rle4, LONG width, LONG rows, std::vector<uint8_t>& out)
{
    out.assign(Gdi::DibStride(width, 8) * static_cast<size_t>(rows), 0);
    RowWriter writer(out, width, rows);
    uint64_t at = 0;
    // A lone trailing byte is ignored, because each code needs a whole count and value pair.
    while (at + 2 <= size) {
        const uint8_t count = codes[at], value = codes[at + 1];
        at += 2;
        if (count > 0) {
            for (unsigned i = 0; i < count; ++i)
                writer.Put(RunIndex(value, rle4, i));
            continue;
        }
        if (value == kEndOfPicture)
            return true;
        if (value == kEndOfLine) {
            writer.NextLine();
        } else if (value == kDelta) {
            if (at + 2 > size)
                return false;
            writer.Move(codes[at], codes[at + 1]);
            at += 2;
        } else {
            // An absolute run of value pixels, padded to a 16-bit boundary.
            const uint64_t bytes = rle4 ? (value + 1u) / 2 : value;
            if (bytes > size - at)
                return false;
            for (unsigned i = 0; i < value; ++i)
                writer.Put(rle4 ? RunIndex(codes[at + i / 2], true, i) : codes[at + i]);
            // Odd byte counts are padded: 5 RLE4 pixels take 3 bytes, and one pad byte makes at
            // advance by 4.
            at += bytes + (bytes & 1);
        }
        // Stops once a line break or delta moves the cursor past the last row.
        if (writer.Done())
            return true;
    }
    // Some writers end the last line without the end-of-picture escape.
    return true;
}

}  // namespace Meta
}  // namespace ZAV
