/*
 * Opens files that have no name in a folder. OpenUnnamedFile asks the kernel for an O_TMPFILE file
 * and folds the errnos that mean "not supported here" into EOPNOTSUPP. CreateUnnamedFile falls
 * back, on that errno alone, to a mkostemp file whose name is unlinked at once. A process-wide
 * flag makes OpenUnnamedFile answer as if unsupported, so the fallback can be run.
 */
#include "platform/files/UnnamedFile.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr mode_t kOwnerOnly = 0600;

// Atomic, so one thread may set it while another opens a file.
std::atomic<bool> g_unnamedFilesRefused{false};

// File systems and kernels without unnamed files answer O_TMPFILE with one
// of these; any other errno (a missing folder, no room) is the folder's.
bool UnnamedUnsupported(int err)
{
    return err == EOPNOTSUPP || err == EISDIR || err == EINVAL || err == ENOSYS;
}

std::string FolderOrCurrent(const std::string& folder)
{
    return folder.empty() ? std::string(".") : folder;
}

int CreateNamedThenUnlink(const std::string& folder)
{
    std::string pattern = folder;
    // FolderOrCurrent never gives an empty folder here, so back() has a character: "out" becomes
    // "out/zavXXXXXX".
    if (pattern.back() != '/')
        pattern += '/';
    pattern += "zavXXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // mkostemp replaces the six X and creates the file exclusively. After the unlink, only the
    // descriptor reaches it.
    const int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0)
        unlink(name.data());
    return fd;
}

}  // namespace

void SetUnnamedFilesRefused(bool refused)
{
    g_unnamedFilesRefused = refused;
}

int OpenUnnamedFile(const std::string& folder, mode_t mode)
{
    if (g_unnamedFilesRefused) {
        errno = EOPNOTSUPP;
        return -1;
    }
    const int fd = open(FolderOrCurrent(folder).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
    if (fd < 0 && UnnamedUnsupported(errno))
        errno = EOPNOTSUPP;
    return fd;
}

int CreateUnnamedFile(const std::string& folder)
{
    const int fd = OpenUnnamedFile(folder, kOwnerOnly);
    // Any other failure, such as a missing folder, is returned as it is, without the named route.
    if (fd >= 0 || errno != EOPNOTSUPP)
        return fd;
    return CreateNamedThenUnlink(FolderOrCurrent(folder));
}
