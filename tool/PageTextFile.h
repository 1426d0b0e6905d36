// The text file the syntaxcheck command appends each page's content to.
#pragma once

#include <string>
#include <sys/types.h>

#include "platform/files/FileOutput.h"

namespace ZAV {

// Opened at the first append, for the whole command, and kept open; a file
// that cannot be opened is tried again at the next append, so each page
// reports its own failure. Each text goes in whole or not at all: a failed
// write (a full disk) cuts the file back to what it held before, and a file
// this command made that holds nothing at the end is removed. Through an
// output, a text is saved only once it is on disk: when the disk loses it,
// or the command is stopped before it told of it, the file goes back to the
// length known to be on disk, and a file this command made of which nothing
// is on disk is removed.
class CPageTextFile : private CAppendedFile {
public:
    // The output, when given, must not hold the file's text when it goes.
    explicit CPageTextFile(const std::string& name, CFileOutput* output = nullptr);
    ~CPageTextFile();
    CPageTextFile(const CPageTextFile&) = delete;
    CPageTextFile& operator=(const CPageTextFile&) = delete;

    // Throws "Cannot open file '%s'!" or "Can't write file '%s'!" with the
    // system's reason (a system write failure for a full disk, an I/O error).
    void Append(const std::string& text);
    // Closes the file; false (with the failure noted) when the close failed.
    bool Close();

    const std::string& Name() const { return m_name; }
    // The text of the first failure, "" while every append succeeded.
    const std::string& GetFirstFailure() const { return m_firstFailure; }

private:
    void Open();
    int AppendNow(const std::string& bytes) override;
    off_t Length() const override { return m_length; }
    int Descriptor() const override { return m_fd; }
    void KeptOnDisk(off_t length) override { m_keptLength = length; }
    void NotKeptOnDisk() override;
    // The failure's text with the system's reason, kept when it is the first.
    std::string NoteFailure(const char* format, int err);
    // The same, thrown (a system write failure for a full disk, an I/O error).
    [[noreturn]] void Fail(const char* format, int err);

    std::string m_name;
    CFileOutput* m_output;
    // The text an append's failure on its way to disk reads with.
    const std::string m_writeFailureText;
    int m_fd = -1;
    bool m_created = false;
    off_t m_length = 0;
    // What the disk is known to hold: all of the file when it was opened.
    off_t m_keptLength = 0;
    std::string m_firstFailure;
};

}  // namespace ZAV
