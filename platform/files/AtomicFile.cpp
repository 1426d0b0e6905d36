#include "platform/files/AtomicFile.h"
#include "platform/files/UnnamedFile.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Names tried beside the target before giving up.
constexpr int kTemporaryNameAttempts = 100;

// A name beside the path that no other writer of this process or another
// one is using: the process id and a counter.
std::string NextNameBeside(const std::string& path)
{
    static std::atomic<unsigned> counter{0};
    return path + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
}

// The name under which a descriptor's file opens again and links into a
// folder (open(2) O_TMPFILE, linkat(2) AT_SYMLINK_FOLLOW).
std::string DescriptorName(int fd)
{
    return "/proc/self/fd/" + std::to_string(fd);
}

// An unnamed file in the folder, or -1 when the file system, the kernel or
// a missing /proc refuses one: without the descriptor's name there, the
// file could never be given a name.
int CreateUnnamed(const std::string& folder, mode_t mode)
{
    const int fd = OpenUnnamedFile(folder, mode);
    if (fd < 0)
        return -1;
    struct stat own;
    struct stat linked;
    if (fstat(fd, &own) != 0 || stat(DescriptorName(fd).c_str(), &linked) != 0 || own.st_ino != linked.st_ino ||
        own.st_dev != linked.st_dev) {
        close(fd);
        return -1;
    }
    return fd;
}

int LinkDescriptor(int fd, const std::string& name)
{
    return linkat(AT_FDCWD, DescriptorName(fd).c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
}

// Links the descriptor's file under a fresh name beside the target, then
// renames that over the target: the one moment a kill leaves a file behind
// is between the two.
int LinkReplacing(int fd, const std::string& name)
{
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        const std::string fresh = NextNameBeside(name);
        const int failure = LinkDescriptor(fd, fresh);
        if (failure == EEXIST)
            continue;
        if (failure != 0)
            return failure;
        if (std::rename(fresh.c_str(), name.c_str()) == 0)
            return 0;
        const int renameFailure = errno;
        unlink(fresh.c_str());
        return renameFailure;
    }
    return EEXIST;
}

bool RenameUnsupported(int err)
{
    return err == EINVAL || err == ENOSYS || err == ENOTSUP;
}

bool LinkUnsupported(int err)
{
    return err == EPERM || err == ENOTSUP || err == ENOSYS;
}

// The content in a new file beside path, whole and on disk: 0, else the
// errno of the step that failed (the file then leaves nothing behind).
int WriteBeside(CNewFileBeside& file, const std::string& path, const std::function<int(int fd)>& writeContent,
                mode_t mode)
{
    if (const int failure = file.Create(path, mode))
        return failure;
    if (const int failure = writeContent(file.Descriptor()))
        return failure;
    return file.Finish();
}

}  // namespace

CNewFileBeside::~CNewFileBeside()
{
    CloseDescriptor();
    if (!m_placed && !m_name.empty())
        unlink(m_name.c_str());
}

void CNewFileBeside::CloseDescriptor()
{
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
}

int CNewFileBeside::Create(const std::string& target, mode_t mode)
{
    m_fd = CreateUnnamed(FolderOf(target), mode);
    if (m_fd >= 0) {
        m_openName = DescriptorName(m_fd);
        return 0;
    }
    m_fd = CreateTemporaryBeside(target, mode, m_name);
    if (m_fd < 0) {
        m_name.clear();
        return errno;
    }
    m_openName = m_name;
    return 0;
}

int CNewFileBeside::Finish()
{
    // A write the system took but could not keep (a full disk behind a
    // cache, a network file system) shows at the sync or the close.
    if (fsync(m_fd) != 0)
        return errno;
    return CloseNamed();
}

int CNewFileBeside::FinishSynced()
{
    if (const int failure = WrittenBackFailure(m_fd))
        return failure;
    return CloseNamed();
}

int CNewFileBeside::CloseNamed()
{
    if (IsUnnamed())
        return 0;
    const int closed = close(m_fd);
    m_fd = -1;
    return closed == 0 ? 0 : errno;
}

int CNewFileBeside::PlaceReplacing(const std::string& name)
{
    const int failure = PutUnderKeepingOpen(name);
    if (failure == 0)
        CloseDescriptor();
    return failure;
}

int CNewFileBeside::PutUnderKeepingOpen(const std::string& name)
{
    int failure = 0;
    if (IsUnnamed()) {
        // A free name takes the file at once; a taken one is replaced.
        failure = LinkDescriptor(m_fd, name);
        if (failure == EEXIST)
            failure = LinkReplacing(m_fd, name);
    } else if (std::rename(m_name.c_str(), name.c_str()) != 0) {
        failure = errno;
    }
    m_placed = failure == 0;
    return failure;
}

int CNewFileBeside::PlaceOnDisk(const std::string& name)
{
    // The bytes first: a name must never hold bytes the disk may still lose,
    // least of all in place of a whole earlier file.
    if (const int failure = Finish())
        return failure;
    if (const int failure = PutUnderKeepingOpen(name))
        return failure;
    // An unnamed file was synced without a link; the one its name gave it
    // is written apart from the folder where the file system keeps no
    // journal (ext2), and the file is lost without it.
    const int linked = IsUnnamed() && fsync(m_fd) != 0 ? errno : 0;
    CloseDescriptor();
    return linked ? linked : SyncFolderOf(name);
}

int CNewFileBeside::PlaceNew(const std::string& name)
{
    const int failure = IsUnnamed() ? LinkDescriptor(m_fd, name) : RenameWithoutReplacing(m_name, name);
    m_placed = failure == 0;
    if (m_placed)
        CloseDescriptor();
    return failure;
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

int SyncFolderOf(const std::string& path)
{
    const int folder = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return errno;
    int failure = fsync(folder) == 0 ? 0 : errno;
    close(folder);
    if (failure == EINVAL)
        failure = 0;
    return failure;
}

int WrittenBackFailure(int fd)
{
    // Waiting on the file's pages reports the failure its file recorded,
    // once for each open file.
    const unsigned int waitForAll = SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER;
    return sync_file_range(fd, 0, 0, waitForAll) == 0 ? 0 : errno;
}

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
        // A write that takes nothing would take nothing again.
        if (n == 0)
            return EIO;
        written += static_cast<size_t>(n);
    }
    return 0;
}

int CreateTemporaryBeside(const std::string& path, mode_t mode, std::string& tempName)
{
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        tempName = NextNameBeside(path);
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
    CNewFileBeside file;
    if (const int failure = file.Create(path, mode))
        return failure;
    if (const int failure = writeContent(file.Descriptor()))
        return failure;
    return file.PlaceOnDisk(path);
}

int CreateNewFileAtomically(const std::function<std::string(int index)>& nameAt,
                            const std::function<int(int fd)>& writeContent, mode_t mode, std::string& placedName)
{
    const std::string first = nameAt(0);
    if (first.empty())
        return EEXIST;
    CNewFileBeside file;
    if (const int failure = WriteBeside(file, first, writeContent, mode))
        return failure;
    // The first of the names still free at this moment, so that two writers
    // choosing one name both keep their files.
    int failure = EEXIST;
    for (int index = 0; failure == EEXIST; ++index) {
        const std::string name = index == 0 ? first : nameAt(index);
        if (name.empty())
            break;
        failure = file.PlaceNew(name);
        if (failure == 0)
            placedName = name;
    }
    return failure;
}
