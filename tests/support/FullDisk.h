// A folder where writing fails as it does on a full disk, for the tests of
// what a failed write must leave behind.
//
// Run as root (as CI runs), a small tmpfs is mounted on the folder, and
// Fill() takes the space left, so every later write fails with ENOSPC.
// Otherwise the folder is an ordinary one and writes are cut by a file-size
// limit instead (RLIMIT_FSIZE with SIGXFSZ ignored, so writes fail with
// EFBIG): in this process while a CFullDiskWrites lives, in a command run
// through the shell when ShellSetup() comes first. Under the limit a file
// may still grow to kLimitBytes, so the tests write more than that.
#pragma once

#include <sys/resource.h>

#include <cstddef>

#include <string>
#include <vector>

namespace ZAVTest {

class CFullDisk {
public:
    // Bytes a file may still take under the file-size limit.
    static constexpr rlim_t kLimitBytes = 4096;

    // Makes the folder and mounts the small disk (of diskBytes) on it when
    // it can.
    explicit CFullDisk(const std::string& folder, size_t diskBytes = kDiskBytes);
    ~CFullDisk();
    CFullDisk(const CFullDisk&) = delete;
    CFullDisk& operator=(const CFullDisk&) = delete;

    const std::string& Path() const { return m_folder; }
    // The system's reason a write there fails with: the full disk when one
    // was mounted, else the file-size limit standing in for it.
    const char* Reason() const;
    std::string File(const std::string& name) const { return m_folder + "/" + name; }
    bool Mounted() const { return m_mounted; }
    // The names in the folder, sorted, other than the filler that takes
    // the room.
    std::vector<std::string> Names() const;
    // From now on nothing more fits.
    void Fill();
    // From now on about freeBytes fit: on the mounted disk its free room,
    // else the file-size limit of ShellSetup (so one file of that size).
    void LeaveFree(size_t freeBytes);
    // From now on nothing can be made or written there (read-only remount;
    // without a mount, the folder's write permission taken away).
    void MakeReadOnly();
    // Shell commands that, run before a command in the same shell, make its
    // writes fail ("" on the filled disk, where they fail anyway); with
    // "&&" after them.
    std::string ShellSetup() const;

private:
    static constexpr size_t kDiskBytes = 2 << 20;

    std::string m_folder;
    std::string m_options;
    bool m_mounted = false;
    rlim_t m_limitBytes = kLimitBytes;
};

// While it lives, writes of this process fail as on the filled disk (the
// file-size limit when no disk was mounted; nothing to do otherwise).
class CFullDiskWrites {
public:
    explicit CFullDiskWrites(const CFullDisk& disk);
    ~CFullDiskWrites();
    CFullDiskWrites(const CFullDiskWrites&) = delete;
    CFullDiskWrites& operator=(const CFullDiskWrites&) = delete;

private:
    bool m_limited = false;
    struct rlimit m_previous = {};
    void (*m_previousHandler)(int) = nullptr;
};

}  // namespace ZAVTest
