// Where the writers of a command's files hand them once they are whole, so
// that the command puts them in place and tells of them only once they are
// on disk (platform/files/PlacingBatch.h). A writer sees only this: it makes
// its file through it, writes it, and hands it over with the text its
// failure reads with, should the disk not keep it.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <sys/types.h>

#include "platform/files/AtomicFile.h"

// A file appended to in place whose appended bytes a command keeps on disk.
// The output calls it under its own lock, on the job's thread (AppendNow,
// Length, Descriptor) and on the thread that places the command's files
// (KeptOnDisk, NotKeptOnDisk), so that an append and the cut of a lost one
// never meet.
class CAppendedFile {
public:
    // Appends the bytes whole or not at all (a failed write is cut off): 0,
    // or the errno.
    virtual int AppendNow(const std::string& bytes) = 0;
    // The file's length after its appends, and the descriptor they go
    // through, which stays valid while the output holds any of its bytes.
    virtual off_t Length() const = 0;
    virtual int Descriptor() const = 0;
    // Its first length bytes are on disk.
    virtual void KeptOnDisk(off_t length) = 0;
    // What was appended after the length last kept may be lost, or belongs
    // to work that was stopped: the file goes back to that length.
    virtual void NotKeptOnDisk() = 0;

protected:
    ~CAppendedFile() = default;
};

class CFileOutput {
public:
    // Makes the new file beside target, again once the output let go of
    // the descriptors it holds when the process had none left. 0, or the
    // errno.
    virtual int CreateFile(CNewFileBeside& file, const std::string& target, mode_t mode) = 0;
    // Runs the attempt to open a file (0, or the errno) the same way.
    virtual int MakingRoom(const std::function<int()>& attempt) = 0;
    // Takes a new file, written whole (every writer's own descriptor
    // closed), to be put under name once it is on disk. failureText is
    // what its failure reads, the system's reason behind it. 0, or an
    // errno: of this file when the name cannot take it (a folder holds it:
    // EISDIR), the output going on; else of the output's failure, which
    // ends the command.
    virtual int Place(std::unique_ptr<CNewFileBeside> file, const std::string& name,
                      const std::string& failureText) = 0;
    // Appends the bytes to the file, to be kept on disk before what is told
    // after them. 0, or the errno of the write or of the output's failure.
    virtual int Append(CAppendedFile& file, const std::string& bytes, const std::string& name,
                       const std::string& failureText) = 0;

protected:
    ~CFileOutput() = default;
};

// ReplaceFileAtomically of the bytes, through the output when one is given:
// the name then takes them with the output's other files. 0, or the errno.
int ReplaceFileThrough(CFileOutput* output, const std::string& path, const void* bytes, size_t size, mode_t mode,
                       const std::string& failureText);

// True for the errno of a file that could not be opened for want of a
// descriptor (the process's or the system's).
bool IsOutOfDescriptors(int err);
