#include "support/FullDisk.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <sys/mount.h>
#include <unistd.h>

namespace ZAVTest {

namespace {

// Room enough for the few small files a test writes before filling it.
const char kDiskOptions[] = "size=2m,mode=0777";

}  // namespace

CFullDisk::CFullDisk(const std::string& folder) : m_folder(folder)
{
    std::filesystem::create_directories(folder);
    m_mounted = geteuid() == 0 && mount("tmpfs", folder.c_str(), "tmpfs", 0, kDiskOptions) == 0;
}

CFullDisk::~CFullDisk()
{
    if (m_mounted)
        umount2(m_folder.c_str(), MNT_DETACH);
    else
        std::filesystem::permissions(m_folder, std::filesystem::perms::owner_all);
}

void CFullDisk::Fill()
{
    if (!m_mounted)
        return;
    std::FILE* filler = std::fopen(File("filler").c_str(), "wb");
    if (!filler)
        return;
    // Unbuffered, so that the last partial block is taken too.
    std::setvbuf(filler, nullptr, _IONBF, 0);
    const char block[512] = {};
    while (std::fwrite(block, 1, sizeof block, filler) == sizeof block) {
    }
    while (std::fputc(0, filler) != EOF) {
    }
    std::fclose(filler);
}

void CFullDisk::MakeReadOnly()
{
    if (m_mounted)
        mount(nullptr, m_folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, kDiskOptions);
    else
        std::filesystem::permissions(m_folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
}

std::string CFullDisk::ShellSetup() const
{
    if (m_mounted)
        return "";
    // dash counts ulimit -f in 512-byte blocks.
    return "trap '' XFSZ && ulimit -f " + std::to_string(kLimitBytes / 512) + " && ";
}

CFullDiskWrites::CFullDiskWrites(const CFullDisk& disk)
{
    if (disk.Mounted())
        return;
    getrlimit(RLIMIT_FSIZE, &m_previous);
    m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = m_previous;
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
