// Stream bytes kept on disk until the document is written: a document of
// large pictures then holds no coded picture in memory, however many pages
// it has. One file without a name per store takes the streams one after
// another (each written through a CPDFStreamSink); it goes with the last
// object that refers to it, and a process that ends early, however it
// ends, leaves nothing behind.
//
// A temporary folder that can't take the file (missing, full, read-only)
// costs no stream: the store then holds every later stream in memory, and
// the ones already in the file stay there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>

#include "foundation/containers/ArraySimple.h"

namespace ZAVPDF {

// Where one stream's bytes lie in a store.
struct CPDFStoredSpan {
    int64_t offset = 0;
    int64_t size = 0;
};

class CPDFStreamStore {
public:
    // The file is made in the temporary folder.
    CPDFStreamStore();
    explicit CPDFStreamStore(const std::string& folder);
    ~CPDFStreamStore();
    CPDFStreamStore(const CPDFStreamStore&) = delete;
    CPDFStreamStore& operator=(const CPDFStreamStore&) = delete;

    // False once new streams are held in memory: the file could not be made,
    // or it refused a write.
    bool TakesStreams() const { return m_fd >= 0 && !m_refused; }

    // The bytes of a span into the stream, a piece at a time.
    void CopyTo(const CPDFStoredSpan& span, std::ostream& stream) const;
    // The bytes of a span read back whole.
    void ReadInto(const CPDFStoredSpan& span, ZAV::CArraySimple<unsigned char, 1>& bytes) const;

private:
    friend class CPDFStreamSink;

    // The sink's steps: a sink opens at the end, writes after it, and either
    // moves the end past its bytes or gives them back.
    bool OpenSink();
    // 0, or the errno of the write that failed.
    int WriteAt(int64_t offset, const unsigned char* bytes, size_t count);
    // "Can't read temporary stream file!" with the system's reason.
    void ReadAt(int64_t offset, unsigned char* bytes, size_t count) const;
    void CloseSink(int64_t newEnd);
    // From now on new streams are held in memory.
    void Refuse() { m_refused = true; }
    int64_t End() const { return m_end; }

    int m_fd = -1;
    int64_t m_end = 0;
    bool m_refused = false;
    bool m_sinkOpen = false;
};

}  // namespace ZAVPDF
