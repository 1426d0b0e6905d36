/*
 * Makes a folder refuse writes. As root, a tmpfs of diskBytes is mounted there, and Fill or
 * LeaveFree write a filler file into its space. Otherwise only a byte limit is kept: ShellSetup
 * turns it into a ulimit, and CFullDiskWrites applies it to this process as RLIMIT_FSIZE. The
 * destructors undo the mount, the permissions and the limit.
 */
#include "support/FullDisk.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <cstdint>
#include <string>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "support/TestSupport.h"

namespace ZAVTest {

namespace {

std::string DiskOptions(size_t diskBytes)
{
    // With the default 2 << 20 this gives "size=2097152,mode=0777"; the mode lets any user write
    // in the mounted folder.
    return "size=" + std::to_string(diskBytes) + ",mode=0777";
}

// Writes size zero bytes to the file, unbuffered, so that the last partial
// block is taken too; stops where the disk is full.
void WriteFiller(const std::string& path, size_t size)
{
    std::FILE* filler = std::fopen(path.c_str(), "wb");
    if (!filler)
        return;
    // Unbuffered, each fwrite reaches the disk at once, so the loops stop at the very block the
    // disk refuses.
    std::setvbuf(filler, nullptr, _IONBF, 0);
    const char block[512] = {};
    size_t written = 0;
    // For size 1300 this writes two 512-byte blocks, then 276 single bytes; on a full disk the
    // byte loop takes the room a refused whole block could not.
    while (written + sizeof block <= size && std::fwrite(block, 1, sizeof block, filler) == sizeof block)
        written += sizeof block;
    while (written < size && std::fputc(0, filler) != EOF)
        ++written;
    std::fclose(filler);
}

}  // namespace

CFullDisk::CFullDisk(const std::string& folder, size_t diskBytes) : m_folder(folder), m_options(DiskOptions(diskBytes))
{
    std::filesystem::create_directories(folder);
    // Without root, or when the mount fails, the folder stays ordinary and the file-size limit
    // stands in.
    m_mounted = geteuid() == 0 && mount("tmpfs", folder.c_str(), "tmpfs", 0, m_options.c_str()) == 0;
}

CFullDisk::~CFullDisk()
{
    if (m_mounted)
        umount2(m_folder.c_str(), MNT_DETACH);
    else
        std::filesystem::permissions(m_folder, std::filesystem::perms::owner_all);
}

const char* CFullDisk::Reason() const
{
    return m_mounted ? "There is not enough space on the disk." : "The file would exceed the file size limit.";
}

std::vector<std::string> CFullDisk::Names() const
{
    std::vector<std::string> names;
    for (const std::string& name : FolderNames(m_folder))
        if (name != "filler")
            names.push_back(name);
    return names;
}

void CFullDisk::Fill()
{
    if (m_mounted)
        WriteFiller(File("filler"), SIZE_MAX);
}

void CFullDisk::LeaveFree(size_t freeBytes)
{
    if (!m_mounted) {
        // Only ShellSetup reads this; CFullDiskWrites always applies kLimitBytes.
        m_limitBytes = freeBytes;
        return;
    }
    struct statvfs disk;
    if (statvfs(m_folder.c_str(), &disk) != 0)
        return;
    // For 100 free blocks of 4096 bytes and freeBytes 1000, the filler takes 408600 bytes.
    const size_t available = static_cast<size_t>(disk.f_bavail) * disk.f_frsize;
    if (available > freeBytes)
        WriteFiller(File("filler"), available - freeBytes);
}

void CFullDisk::MakeReadOnly()
{
    if (m_mounted)
        mount(nullptr, m_folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, m_options.c_str());
    else
        std::filesystem::permissions(m_folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
}

std::string CFullDisk::ShellSetup() const
{
    // The default 4096 bytes give ulimit -f 8; a limit under 512 bytes rounds down to 0.
    if (m_mounted)
        return "";
    // dash counts ulimit -f in 512-byte blocks.
    return "trap '' XFSZ && ulimit -f " + std::to_string(m_limitBytes / 512) + " && ";
}

CFullDiskWrites::CFullDiskWrites(const CFullDisk& disk)
{
    if (disk.Mounted())
        return;
    getrlimit(RLIMIT_FSIZE, &m_previous);
    // Ignoring SIGXFSZ makes a write past the limit fail with EFBIG instead of ending the process.
    m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = m_previous;
    // Only the soft limit is lowered, so the destructor may raise it again.
    limit.rlim_cur = CFullDisk::kLimitBytes;
    m_limited = setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

CFullDiskWrites::~CFullDiskWrites()
{
    if (!m_limited)
        return;
    setrlimit(RLIMIT_FSIZE, &m_previous);
    std::signal(SIGXFSZ, m_previousHandler);
}

}  // namespace ZAVTest
