// One stream written into a document's stream store: an append-only data
// source that every coder can write into as it codes. Small writes gather
// into pieces, each piece goes to the store's file once, and finishing
// gives the span the bytes take there. When the file refuses a write (its
// folder is full), the bytes so far are read back and this stream and all
// later ones are held in memory instead; the coder never sees it.
//
// A sink dropped before it is finished (a coding that failed) gives its
// bytes back: the store ends where it did before the sink was made.
#pragma once

#include <boost/shared_ptr.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/containers/ArraySimple.h"
#include "foundation/datasource/IDataSource.h"
#include "pdf/objects/PDFStreamStore.h"

namespace ZAVPDF {

// A finished stream: a span of the store, or (store null) the bytes
// themselves, held because the store could not take them.
struct CPDFFinishedStream {
    boost::shared_ptr<CPDFStreamStore> store;
    CPDFStoredSpan span;
    ZAV::CArraySimple<unsigned char, 1> held;
};

class CPDFStreamSink final : public ZAV::IDataSource {
public:
    // While one sink of a store is open, a second holds its bytes in memory.
    explicit CPDFStreamSink(const boost::shared_ptr<CPDFStreamStore>& store);
    ~CPDFStreamSink() override;
    CPDFStreamSink(const CPDFStreamSink&) = delete;
    CPDFStreamSink& operator=(const CPDFStreamSink&) = delete;

    // Nothing can be read back from a sink: the reads find the end.
    const unsigned char* ReadBlock(size_t count) override;
    const unsigned char* ReadAvailable(size_t& count) override;
    const unsigned char* ReadByte() override;
    const unsigned char* ReadWord() override;
    const unsigned char* ReadDWord() override;

    // False for bytes past what a stream may hold (the object model counts
    // a stream in an int); "Can't read temporary stream file!" with the
    // system's reason when the bytes in the file can't be read back to move
    // them into memory.
    bool Write(const void* data, size_t count) override;
    // "Stream too large!" where Write gives false.
    void WriteChecked(const void* data, size_t count) override;
    void WriteByte(unsigned char byte) override;

    // The bytes written so far.
    int64_t GetSize() const { return m_flushed + static_cast<int64_t>(m_bytes.size()); }
    // Ends the stream; the sink takes no more bytes.
    CPDFFinishedStream Finish();

private:
    bool InFile() const { return m_start >= 0; }
    // The bytes after the ones in the file; on a refusal the stream moves to
    // memory (false) with them still to be added.
    bool WriteThrough(const unsigned char* bytes, size_t count);
    // The gathered bytes into the file; on a refusal, everything to memory.
    void Flush();
    void MoveToMemory();

    boost::shared_ptr<CPDFStreamStore> m_store;
    // Where the stream begins in the store's file; -1 while held in memory.
    int64_t m_start = -1;
    // The stream's bytes already in the file.
    int64_t m_flushed = 0;
    // Bytes not yet in the file, or the whole stream when held in memory.
    std::vector<unsigned char> m_bytes;
    bool m_finished = false;
};

}  // namespace ZAVPDF
