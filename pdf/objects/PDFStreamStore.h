// Stream bytes kept on disk until the document is written: a document of
// large pictures then holds no coded picture in memory, however many pages
// it has. One unlinked temporary file per store takes the streams one after
// another; it goes with the last object that refers to it, and a process
// that ends early leaves nothing behind.
#pragma once

#include <cstdint>
#include <ostream>

#include "foundation/containers/ArraySimple.h"

namespace ZAVPDF {

// Where one stream's bytes lie in a store.
struct CPDFStoredSpan {
    int64_t offset = 0;
    int64_t size = 0;
};

class CPDFStreamStore {
public:
    // "Can't create temporary stream file!" with the system's reason.
    CPDFStreamStore();
    ~CPDFStreamStore();
    CPDFStreamStore(const CPDFStreamStore&) = delete;
    CPDFStreamStore& operator=(const CPDFStreamStore&) = delete;

    // Appends the whole content of the file at path. A stream the object
    // model can't count in an int is refused before any byte is kept.
    CPDFStoredSpan AppendFile(const char* path);
    // The bytes of a span into the stream, a piece at a time.
    void CopyTo(const CPDFStoredSpan& span, std::ostream& stream) const;
    // The bytes of a span read back whole.
    void ReadInto(const CPDFStoredSpan& span, ZAV::CArraySimple<unsigned char, 1>& bytes) const;

private:
    int m_fd = -1;
    int64_t m_end = 0;
};

}  // namespace ZAVPDF
