#include "platform/files/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Names tried beside the target before giving up.
constexpr int kTemporaryNameAttempts = 100;

// The content in a new file beside path, on disk and closed: 0 with
// tempName set, else the errno of the step that failed (no file left).
int WriteTemporaryBeside(const std::string& path, const std::function<int(int fd)>& writeContent, mode_t mode,
                         std::string& tempName)
{
    const int fd = CreateTemporaryBeside(path, mode, tempName);
    if (fd < 0)
        return errno;
    int failure = 0;
    try {
        failure = writeContent(fd);
    } catch (...) {
        close(fd);
        unlink(tempName.c_str());
        throw;
    }
    // A write the system took but could not keep (a full disk behind a
    // cache, a network file system) shows at the sync or the close.
    if (!failure && fsync(fd) != 0)
        failure = errno;
    if (close(fd) != 0 && !failure)
        failure = errno;
    if (failure)
        unlink(tempName.c_str());
    return failure;
}

bool RenameUnsupported(int err)
{
    return err == EINVAL || err == ENOSYS || err == ENOTSUP;
}

bool LinkUnsupported(int err)
{
    return err == EPERM || err == ENOTSUP || err == ENOSYS;
}

// Places the temporary file under the first free name; removes it unless
// placed. 0 with placedName set, else the errno (EEXIST: all names taken).
int PlaceUnderFreeName(const std::string& tempName, const std::function<std::string(int index)>& nameAt,
                       std::string& placedName)
{
    int failure = EEXIST;
    try {
        for (int index = 0; failure == EEXIST; ++index) {
            const std::string name = nameAt(index);
            if (name.empty())
                break;
            failure = RenameWithoutReplacing(tempName, name);
            if (failure == 0)
                placedName = name;
        }
    } catch (...) {
        unlink(tempName.c_str());
        throw;
    }
    if (failure != 0)
        unlink(tempName.c_str());
    return failure;
}

}  // namespace

int WriteWhole(int fd, const void* bytes, size_t size)
{
    size_t written = 0;
    while (written < size) {
        const ssize_t n = write(fd, static_cast<const char*>(bytes) + written, size - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        written += static_cast<size_t>(n);
    }
    return 0;
}

int CreateTemporaryBeside(const std::string& path, mode_t mode, std::string& tempName)
{
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        tempName = path + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
        // Read and write: a writer may read back what it wrote.
        const int fd = open(tempName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

int RenameWithoutReplacing(const std::string& from, const std::string& to)
{
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (!RenameUnsupported(errno))
        return errno;
    // A file system that cannot rename without replacing: a second name made
    // by link() is refused on a taken name just the same.
    if (link(from.c_str(), to.c_str()) == 0) {
        unlink(from.c_str());
        return 0;
    }
    if (!LinkUnsupported(errno))
        return errno;
    // One with neither (FAT): a last look at the name, then the rename. Only
    // a writer between the two can still lose its file there.
    struct stat info;
    if (lstat(to.c_str(), &info) == 0)
        return EEXIST;
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int ReplaceFileAtomically(const std::string& path, const std::string& bytes, mode_t mode)
{
    return ReplaceFileAtomically(path, bytes.data(), bytes.size(), mode);
}

int ReplaceFileAtomically(const std::string& path, const void* bytes, size_t size, mode_t mode)
{
    return ReplaceFileAtomically(
        path, [bytes, size](int fd) { return WriteWhole(fd, bytes, size); }, mode);
}

int ReplaceFileAtomically(const std::string& path, const std::function<int(int fd)>& writeContent, mode_t mode)
{
    std::string tempName;
    int failure = WriteTemporaryBeside(path, writeContent, mode, tempName);
    if (!failure && std::rename(tempName.c_str(), path.c_str()) != 0) {
        failure = errno;
        unlink(tempName.c_str());
    }
    return failure;
}

int CreateNewFileAtomically(const std::function<std::string(int index)>& nameAt,
                            const std::function<int(int fd)>& writeContent, mode_t mode, std::string& placedName)
{
    const std::string first = nameAt(0);
    if (first.empty())
        return EEXIST;
    std::string tempName;
    const int failure = WriteTemporaryBeside(first, writeContent, mode, tempName);
    return failure ? failure : PlaceUnderFreeName(tempName, nameAt, placedName);
}
