#include "platform/files/PlacingBatch.h"

#include <cerrno>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// Files in one batch: each holds a descriptor until it is placed, and two
// batches may be open at once.
constexpr size_t kBatchFiles = 128;
// Items in one batch at most, reports included (the log lines of pages
// without pictures behind one picture).
constexpr size_t kBatchItems = 4096;

thread_local CPlacingBatch* t_current = nullptr;

struct Outcome {
    size_t placed;
    int failure;
    std::string failedName;
};

template <class Items>
Outcome Failed(const Items& items, size_t index, int failure)
{
    return {index, failure, items[index].name};
}

// One sync of each file system writes the files' bytes and what finds them
// in one go, where a sync of each file would wait for the disk once a file.
// A failure of any write there since a file was made fails the batch at the
// first file on that file system, unless the files themselves then tell
// whose it was.
template <class Items>
Outcome SyncFileSystems(const Items& items)
{
    std::set<dev_t> synced;
    for (size_t i = 0; i < items.size(); ++i) {
        if (!items[i].file)
            continue;
        const int fd = items[i].file->Descriptor();
        struct stat info;
        if (fstat(fd, &info) != 0)
            return Failed(items, i, errno);
        if (synced.insert(info.st_dev).second && syncfs(fd) != 0)
            return Failed(items, i, errno);
    }
    return {items.size(), 0, std::string()};
}

// The file systems of the folders the files were placed in synced again:
// the names, and what a name changes in its file (its link count), are as
// lasting as the bytes once this is done.
template <class Items>
Outcome SyncNames(const Items& items, size_t placed)
{
    std::set<std::string> folders;
    std::set<dev_t> synced;
    for (size_t i = 0; i < placed; ++i) {
        if (!items[i].file || !folders.insert(FolderOf(items[i].name)).second)
            continue;
        const int folder = open(FolderOf(items[i].name).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder < 0)
            return Failed(items, i, errno);
        struct stat info;
        int failure = fstat(folder, &info) != 0 ? errno : 0;
        if (failure == 0 && synced.insert(info.st_dev).second && syncfs(folder) != 0)
            failure = errno;
        close(folder);
        if (failure)
            return Failed(items, i, failure);
    }
    return {placed, 0, std::string()};
}

// The files' names, once every file is on disk; then the names themselves
// to disk.
template <class Items>
Outcome PlaceAll(Items& items)
{
    const Outcome synced = SyncFileSystems(items);
    size_t end = synced.placed;
    for (size_t i = 0; i < end; ++i)
        if (items[i].file)
            if (const int failure = items[i].file->FinishSynced())
                return Failed(items, i, failure);
    for (size_t i = 0; i < end; ++i)
        if (items[i].file)
            if (const int failure = items[i].file->PlaceReplacing(items[i].name))
                return Failed(items, i, failure);
    const Outcome named = SyncNames(items, end);
    return named.failure ? named : synced;
}

// What can be known of a name before the file is placed fails that file
// alone, at once, as it would without a batch: a folder under the name, a
// name too long, a folder that cannot be searched.
int RefusedName(const std::string& name)
{
    struct stat info;
    if (lstat(name.c_str(), &info) != 0)
        return errno == ENOENT ? 0 : errno;
    return S_ISDIR(info.st_mode) ? EISDIR : 0;
}

}  // namespace

CPlacingBatch::CPlacingBatch() : m_outer(t_current)
{
    t_current = this;
}

CPlacingBatch::~CPlacingBatch()
{
    if (m_going.worker.joinable())
        m_going.worker.join();
    t_current = m_outer;
}

CPlacingBatch* CPlacingBatch::Current()
{
    return t_current;
}

int CPlacingBatch::Place(std::unique_ptr<CNewFileBeside> file, const std::string& name)
{
    if (m_failure)
        return m_failure;
    if (const int refused = RefusedName(name))
        return refused;
    m_filling.push_back({std::move(file), name, nullptr});
    ++m_fillingFiles;
    if (Full())
        SendFilled();
    return m_failure;
}

void CPlacingBatch::Report(std::function<void()> report)
{
    if (!Waiting()) {
        report();
        return;
    }
    m_filling.push_back({nullptr, std::string(), std::move(report)});
    if (Full())
        SendFilled();
}

bool CPlacingBatch::Full() const
{
    return m_fillingFiles >= kBatchFiles || m_filling.size() >= kBatchItems;
}

void CPlacingBatch::SendFilled()
{
    Receive();
    if (m_failure) {
        m_filling.clear();
        m_fillingFiles = 0;
        return;
    }
    m_going.items.reset(new Items);
    m_going.items->swap(m_filling);
    m_fillingFiles = 0;
    Items* items = m_going.items.get();
    m_going.worker = std::thread([this, items] {
        Outcome outcome = PlaceAll(*items);
        m_going.placed = outcome.placed;
        m_going.failure = outcome.failure;
        m_going.failedName = std::move(outcome.failedName);
    });
}

void CPlacingBatch::Receive()
{
    if (!m_going.items)
        return;
    m_going.worker.join();
    // Taken first: a report that throws leaves nothing on its way, and the
    // files it did not reach leave nothing behind.
    std::unique_ptr<Items> items = std::move(m_going.items);
    if (m_going.failure && !m_failure) {
        m_failure = m_going.failure;
        m_failedName = m_going.failedName;
    }
    for (size_t i = 0; i < m_going.placed; ++i)
        if ((*items)[i].report)
            (*items)[i].report();
}

int CPlacingBatch::Flush()
{
    if (!m_filling.empty())
        SendFilled();
    Receive();
    return m_failure;
}

int ReplaceFileInBatch(const std::string& path, const void* bytes, size_t size, mode_t mode, std::string& failedName)
{
    failedName = path;
    CPlacingBatch* batch = CPlacingBatch::Current();
    if (!batch)
        return ReplaceFileAtomically(path, bytes, size, mode);
    std::unique_ptr<CNewFileBeside> file(new CNewFileBeside);
    if (const int failure = file->Create(path, mode))
        return failure;
    if (const int failure = WriteWhole(file->Descriptor(), bytes, size))
        return failure;
    const int failure = batch->Place(std::move(file), path);
    if (failure && batch->Failure())
        failedName = batch->FailedName();
    return failure;
}
