/*
 * A std::streambuf over a descriptor that gathers output in a 64 KiB put area and writes it
 * through WriteWhole when the area fills, on sync and in the destructor. The first failed write's
 * errno stays in m_failure, and from then on every write and flush fails. Only position queries
 * are answered, from bytes written plus bytes pending.
 */
#include "platform/files/DescriptorStreamBuffer.h"

#include "platform/files/AtomicFile.h"

namespace {

// Small writes are gathered up to this size; larger ones go straight through.
constexpr size_t kBufferSize = 1 << 16;

}  // namespace

CDescriptorStreamBuffer::CDescriptorStreamBuffer(int fd) : m_fd(fd), m_buffer(kBufferSize)
{
    setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
}

CDescriptorStreamBuffer::~CDescriptorStreamBuffer()
{
    FlushBuffer();
}

bool CDescriptorStreamBuffer::WriteAll(const char* data, size_t count)
{
    // A failure sticks, so nothing lands in the file after a lost write.
    if (m_failure != 0)
        return false;
    m_failure = WriteWhole(m_fd, data, count);
    if (m_failure != 0)
        return false;
    m_written += static_cast<off_type>(count);
    return true;
}

bool CDescriptorStreamBuffer::FlushBuffer()
{
    const size_t pending = static_cast<size_t>(pptr() - pbase());
    // The put area is reset before the write, so on failure the pending bytes are discarded, not
    // retried.
    setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
    return WriteAll(m_buffer.data(), pending);
}

CDescriptorStreamBuffer::int_type CDescriptorStreamBuffer::overflow(int_type ch)
{
    if (!FlushBuffer())
        return traits_type::eof();
    if (traits_type::eq_int_type(ch, traits_type::eof()))
        return traits_type::not_eof(ch);
    *pptr() = traits_type::to_char_type(ch);
    pbump(1);
    return ch;
}

std::streamsize CDescriptorStreamBuffer::xsputn(const char* data, std::streamsize count)
{
    if (count <= epptr() - pptr())
        return std::streambuf::xsputn(data, count);
    if (!FlushBuffer())
        return 0;
    // Example: with 40000 bytes pending, 30000 more do not fit, so the 40000 go out and the 30000
    // are buffered. A write of 70000 would go straight through.
    if (static_cast<size_t>(count) < m_buffer.size())
        return std::streambuf::xsputn(data, count);
    return WriteAll(data, static_cast<size_t>(count)) ? count : 0;
}

int CDescriptorStreamBuffer::sync()
{
    return FlushBuffer() ? 0 : -1;
}

CDescriptorStreamBuffer::pos_type CDescriptorStreamBuffer::seekoff(off_type offset, std::ios_base::seekdir way,
                                                                   std::ios_base::openmode which)
{
    // Writing never goes back, so the current position is also the end.
    if (offset != 0 || way == std::ios_base::beg || (which & std::ios_base::out) == 0)
        return pos_type(off_type(-1));
    return pos_type(m_written + (pptr() - pbase()));
}
