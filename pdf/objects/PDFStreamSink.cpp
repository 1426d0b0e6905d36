#include "pdf/objects/PDFStreamSink.h"

#include <cstring>
#include <utility>

#include "foundation/text/TextException.h"
#include "pdf/PDFLimits.h"

namespace ZAVPDF {

namespace {

// Bytes gathered before they go to the file: few system calls, little
// memory beside a picture.
constexpr size_t kSinkPiece = 1 << 20;

// The code a data source's read past its end carries.
constexpr int32_t kEndOfDataCode = 11;

}  // namespace

CPDFStreamSink::CPDFStreamSink(const boost::shared_ptr<CPDFStreamStore>& store) : m_store(store)
{
    if (m_store && m_store->OpenSink())
        m_start = m_store->End();
}

CPDFStreamSink::~CPDFStreamSink()
{
    // A stream never finished takes no room in the store.
    if (InFile() && !m_finished)
        m_store->CloseSink(m_start);
}

const unsigned char* CPDFStreamSink::ReadBlock(size_t)
{
    throw CTextException(kEndOfDataCode, "End of file reached while decoding.");
}

const unsigned char* CPDFStreamSink::ReadAvailable(size_t& count)
{
    count = 0;
    return nullptr;
}

const unsigned char* CPDFStreamSink::ReadByte()
{
    return nullptr;
}

const unsigned char* CPDFStreamSink::ReadWord()
{
    return nullptr;
}

const unsigned char* CPDFStreamSink::ReadDWord()
{
    return nullptr;
}

bool CPDFStreamSink::Write(const void* data, size_t count)
{
    if (m_finished || static_cast<uint64_t>(GetSize()) + count > static_cast<uint64_t>(kPDFMaxStreamBytes))
        return false;
    const auto* bytes = static_cast<const unsigned char*>(data);
    // A large write goes through as it is, after what was gathered; small
    // ones gather into a whole piece, which goes to the file in one write.
    if (InFile() && count >= kSinkPiece) {
        Flush();
        if (InFile() && WriteThrough(bytes, count))
            return true;
    }
    m_bytes.insert(m_bytes.end(), bytes, bytes + count);
    if (InFile() && m_bytes.size() >= kSinkPiece)
        Flush();
    return true;
}

void CPDFStreamSink::WriteChecked(const void* data, size_t count)
{
    if (!Write(data, count))
        ThrowTextException("Stream too large!");
}

void CPDFStreamSink::WriteByte(unsigned char byte)
{
    WriteChecked(&byte, 1);
}

bool CPDFStreamSink::WriteThrough(const unsigned char* bytes, size_t count)
{
    if (m_store->WriteAt(m_start + m_flushed, bytes, count) != 0) {
        MoveToMemory();
        return false;
    }
    m_flushed += static_cast<int64_t>(count);
    return true;
}

void CPDFStreamSink::Flush()
{
    if (!m_bytes.empty() && WriteThrough(m_bytes.data(), m_bytes.size()))
        m_bytes.clear();
}

void CPDFStreamSink::MoveToMemory()
{
    std::vector<unsigned char> held(static_cast<size_t>(m_flushed));
    m_store->ReadAt(m_start, held.data(), held.size());
    held.insert(held.end(), m_bytes.begin(), m_bytes.end());
    m_bytes = std::move(held);
    m_store->Refuse();
    m_store->CloseSink(m_start);
    m_start = -1;
    m_flushed = 0;
}

CPDFFinishedStream CPDFStreamSink::Finish()
{
    CPDFFinishedStream stream;
    if (InFile())
        Flush();
    m_finished = true;
    if (InFile()) {
        m_store->CloseSink(m_start + m_flushed);
        stream.store = m_store;
        stream.span.offset = m_start;
        stream.span.size = m_flushed;
        return stream;
    }
    if (!m_bytes.empty())
        stream.held.SetData(m_bytes.data(), static_cast<int32_t>(m_bytes.size()));
    std::vector<unsigned char>().swap(m_bytes);
    return stream;
}

}  // namespace ZAVPDF
