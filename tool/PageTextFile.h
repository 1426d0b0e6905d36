// The text file the syntaxcheck command appends each page's content to.
#pragma once

#include <string>
#include <sys/types.h>

namespace ZAV {

// Opened at the first append, for the whole command, and kept open; a file
// that cannot be opened is tried again at the next append, so each page
// reports its own failure. Each text goes in whole or not at all: a failed
// write (a full disk) cuts the file back to what it held before, and a file
// this command made that holds nothing at the end is removed.
class CPageTextFile {
public:
    explicit CPageTextFile(const std::string& name) : m_name(name) {}
    ~CPageTextFile();
    CPageTextFile(const CPageTextFile&) = delete;
    CPageTextFile& operator=(const CPageTextFile&) = delete;

    // Throws "Cannot open file '%s'!" or "Can't write file '%s'!" with the
    // system's reason (a system write failure for a full disk, an I/O error).
    void Append(const std::string& text);
    // Closes the file; false (with the failure noted) when the close failed.
    bool Close();

    // The text of the first failure, "" while every append succeeded.
    const std::string& GetFirstFailure() const { return m_firstFailure; }

private:
    void Open();
    // The failure's text with the system's reason, kept when it is the first.
    std::string NoteFailure(const char* format, int err);
    // The same, thrown (a system write failure for a full disk, an I/O error).
    [[noreturn]] void Fail(const char* format, int err);

    std::string m_name;
    int m_fd = -1;
    bool m_created = false;
    off_t m_length = 0;
    std::string m_firstFailure;
};

}  // namespace ZAV
