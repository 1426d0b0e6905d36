// Replacing a file's whole content so that its name never holds half of it:
// the bytes go to a new file beside it, which is put under the name only
// once everything is on disk. Where the file system allows, that new file
// has no name at all until then (O_TMPFILE), so a job killed while writing
// leaves nothing behind; elsewhere it is named beside the target
// (NAME.tmp-PID-N) and removed on every failure the process lives through.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <sys/types.h>

// Permissions of a new file before the umask, as the C library's fopen
// gives them.
constexpr mode_t kNewFileMode = 0666;

// Writes every byte to the descriptor, again after an interruption: 0, or
// the errno of the write that failed.
int WriteWhole(int fd, const void* bytes, size_t size);

// 0 once the name holds the new content on disk, the name itself synced
// with its folder; else the errno of the step that failed (a write the disk
// did not keep shows at the sync as EIO). On failure the name keeps what it
// held before (or, when only the folder's sync failed, the whole new file,
// which is on disk) and no temporary file is left. The new file gets
// the mode (less the umask).
int ReplaceFileAtomically(const std::string& path, const std::string& bytes, mode_t mode);
int ReplaceFileAtomically(const std::string& path, const void* bytes, size_t size, mode_t mode);

// The same for content too large to gather first: writeContent gets the
// new file's descriptor and returns 0 or the errno of its failure. An
// exception from it passes on after the new file is removed.
int ReplaceFileAtomically(const std::string& path, const std::function<int(int fd)>& writeContent, mode_t mode);

// A new file that never replaces one: the bytes go to a file beside the
// first name, which is then put under the first of the names that is still
// free at that moment, so that two writers choosing one name both keep
// their files. nameAt(i) gives the i-th name to try (i from 0), "" when
// none is left; an exception from it passes on after the new file is
// removed. 0 with placedName set, else the errno of the step that failed
// (EEXIST when every name was taken); on failure no file is left.
int CreateNewFileAtomically(const std::function<std::string(int index)>& nameAt,
                            const std::function<int(int fd)>& writeContent, mode_t mode, std::string& placedName);

// Puts the file at from under the name to unless something holds that name
// already (EEXIST, from left as it was). 0 on success, else the errno.
int RenameWithoutReplacing(const std::string& from, const std::string& to);

// A new file beside the path under a name no other writer of this process
// or another one is using (the process id and a counter), created
// exclusively for reading and writing with the mode (less the umask).
// Returns its descriptor and sets tempName, or -1 with errno set.
int CreateTemporaryBeside(const std::string& path, mode_t mode, std::string& tempName);

// The folder part of a path ("." for a bare name), where a new file for it
// is made.
std::string FolderOf(const std::string& path);

// Makes the entries of the folder a path names (its last rename or link) as
// lasting as the files under them: 0, or the errno of the sync. A folder
// that cannot be synced at all (EINVAL) leaves that to its file system.
int SyncFolderOf(const std::string& path);

// After a sync of its file system: the write-back failure the system
// recorded for the descriptor's file since this descriptor last looked
// (waiting on its pages, sync_file_range(2)), 0 when none.
int WrittenBackFailure(int fd);

// A new file in the folder of a target, for reading and writing, to be put
// in place under a name once it is whole. Unnamed where the file system
// allows, else named as CreateTemporaryBeside names it. Until it is placed
// the destructor closes it and leaves no file.
class CNewFileBeside {
public:
    CNewFileBeside() = default;
    ~CNewFileBeside();
    CNewFileBeside(const CNewFileBeside&) = delete;
    CNewFileBeside& operator=(const CNewFileBeside&) = delete;

    // 0, or the errno of the failed creation. The mode is that of the
    // placed file (less the umask).
    int Create(const std::string& target, mode_t mode);

    // Valid from Create until the file is placed or Finish closed it.
    int Descriptor() const { return m_fd; }
    // A name the file opens by while it is open, for a writer that takes a
    // name (its own, or the descriptor's under /proc/self/fd).
    const std::string& OpenName() const { return m_openName; }
    bool IsUnnamed() const { return m_name.empty(); }

    // Every byte written is on disk (fsync), and a named file is closed (a
    // network file system reports a lost write there): 0, or the errno.
    int Finish();
    // Finish for a file whose file system was synced whole (syncfs) after
    // its bytes were written: the write-back failure the sync found for
    // this file, if any, and a named file closed. 0, or the errno.
    int FinishSynced();
    // Puts the file under the name, replacing what it held: 0, or the errno
    // (the name keeps what it held, the file stays unplaced). Finish first
    // unless the writer checked its writes itself.
    int PlaceReplacing(const std::string& name);
    // PlaceReplacing with the descriptor left open, for a sync of its file
    // system that makes the name last.
    int PutUnderKeepingOpen(const std::string& name);
    // Puts the file under the name unless something holds it: 0, or the
    // errno (EEXIST for a taken name; another may be tried).
    int PlaceNew(const std::string& name);
    // Finish, PlaceReplacing and the folder's sync: 0, or the errno of the
    // step that failed. The name never holds bytes that are not on disk:
    // after a failure it holds what it held before, or the whole file when
    // only the folder's sync failed.
    int PlaceOnDisk(const std::string& name);

private:
    void CloseDescriptor();
    // A named file closed, where a network file system reports a lost
    // write: 0, or the errno. An unnamed one stays open until placed.
    int CloseNamed();

    int m_fd = -1;
    std::string m_name;  // of a named file not yet placed; "" when unnamed
    std::string m_openName;
    bool m_placed = false;
};
