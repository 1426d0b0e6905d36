// The text file the syntaxcheck command appends each page's content to.
#pragma once

#include <string>
#include <sys/types.h>

#include "platform/files/PlacingBatch.h"

namespace ZAV {

// Opened at the first append, for the whole command, and kept open; a file
// that cannot be opened is tried again at the next append, so each page
// reports its own failure. Each text goes in whole or not at all: a failed
// write (a full disk) cuts the file back to what it held before, and a file
// this command made that holds nothing at the end is removed. Through a
// placing batch, a text is saved only once it is on disk: when the disk
// loses it, the file goes back to the length known to be on disk, and a
// file this command made of which nothing is on disk is removed.
class CPageTextFile : private CAppendedFile {
public:
    explicit CPageTextFile(const std::string& name) : m_name(name) {}
    ~CPageTextFile();
    CPageTextFile(const CPageTextFile&) = delete;
    CPageTextFile& operator=(const CPageTextFile&) = delete;

    // Throws "Cannot open file '%s'!" or "Can't write file '%s'!" with the
    // system's reason (a system write failure for a full disk, an I/O error).
    void Append(const std::string& text);
    // The texts appended from now on are saved once the batch has them on
    // disk; the batch must not outlive the file.
    void KeepThrough(CPlacingBatch& batch) { m_batch = &batch; }
    // Closes the file; false (with the failure noted) when the close failed.
    bool Close();

    // The text of the first failure, "" while every append succeeded.
    const std::string& GetFirstFailure() const { return m_firstFailure; }

private:
    void Open();
    void KeptOnDisk(off_t length) override { m_keptLength = length; }
    void NotKeptOnDisk() override;
    // The failure's text with the system's reason, kept when it is the first.
    std::string NoteFailure(const char* format, int err);
    // The same, thrown (a system write failure for a full disk, an I/O error).
    [[noreturn]] void Fail(const char* format, int err);

    std::string m_name;
    CPlacingBatch* m_batch = nullptr;
    int m_fd = -1;
    bool m_created = false;
    off_t m_length = 0;
    // What the disk is known to hold: all of the file when it was opened.
    off_t m_keptLength = 0;
    std::string m_firstFailure;
};

}  // namespace ZAV
