#include "platform/files/UnnamedFile.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr mode_t kOwnerOnly = 0600;

// File systems and kernels without unnamed files answer O_TMPFILE with
// one of these; any other errno (a missing folder, no room) is the folder's.
bool UnnamedUnsupported(int err)
{
    return err == EOPNOTSUPP || err == EISDIR || err == EINVAL || err == ENOSYS;
}

int CreateNamedThenUnlink(const std::string& folder)
{
    std::string pattern = folder;
    if (pattern.empty() || pattern.back() != '/')
        pattern += '/';
    pattern += "zavXXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0)
        unlink(name.data());
    return fd;
}

}  // namespace

int CreateUnnamedFile(const std::string& folder)
{
    const std::string where = folder.empty() ? std::string(".") : folder;
    const int fd = open(where.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, kOwnerOnly);
    if (fd >= 0 || !UnnamedUnsupported(errno))
        return fd;
    return CreateNamedThenUnlink(where);
}
