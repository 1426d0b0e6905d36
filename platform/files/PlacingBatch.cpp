#include "platform/files/PlacingBatch.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// Files in one batch. More of them make fewer syncs of the file system,
// each of which also writes out whatever else waits there; but each file
// holds a descriptor until it is placed, and two batches may be open at
// once, so a batch takes at most a third of the descriptors the process
// may open.
constexpr size_t kMinBatchFiles = 16;
constexpr size_t kMaxBatchFiles = 512;
// Items in one batch at most, reports included (the log lines of pages
// without pictures behind one picture).
constexpr size_t kBatchItems = 4096;

thread_local CPlacingBatch* t_current = nullptr;

size_t BatchFiles()
{
    struct rlimit limit;
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return kMinBatchFiles;
    if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur / 3 >= kMaxBatchFiles)
        return kMaxBatchFiles;
    return std::max<size_t>(kMinBatchFiles, limit.rlim_cur / 3);
}

// The file systems that hold the files of the items and the folders of
// the named ones, each once. -1 for a file or folder that cannot be seen.
template <class Items>
std::vector<int> FileSystemsOf(const Items& items, const Items& named, std::vector<int>& ownedFolders)
{
    std::vector<int> descriptors;
    std::set<dev_t> seen;
    auto add = [&](int fd) {
        struct stat info;
        if (fd < 0 || fstat(fd, &info) != 0) {
            descriptors.push_back(-1);
            return;
        }
        if (seen.insert(info.st_dev).second)
            descriptors.push_back(fd);
    };
    std::set<std::string> folders;
    for (const auto& item : named)
        if (item.file && folders.insert(FolderOf(item.name)).second) {
            ownedFolders.push_back(open(FolderOf(item.name).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            add(ownedFolders.back());
        }
    for (const auto& item : items) {
        if (item.file)
            add(item.file->Descriptor());
        if (item.kept)
            add(item.kept->fd);
    }
    return descriptors;
}

// One sync of each file system writes the bytes of every file and the
// names made before in one go, where a sync of each file would wait for
// the disk once a file. 0, or the errno: a failure of any write there
// since the file or folder was opened.
template <class Items>
int SyncFileSystems(const Items& items, const Items& named)
{
    std::vector<int> folders;
    int failure = 0;
    for (const int fd : FileSystemsOf(items, named, folders))
        if (failure == 0 && (fd < 0 || syncfs(fd) != 0))
            failure = fd < 0 ? EIO : errno;
    for (const int folder : folders)
        if (folder >= 0)
            close(folder);
    return failure;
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

CPlacingBatch::CPlacingBatch() : m_batchFiles(BatchFiles()), m_outer(t_current)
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

int CPlacingBatch::KeepOnDisk(int fd, const std::string& name)
{
    if (m_failure)
        return m_failure;
    // One sync of the file in a batch keeps every byte written before the
    // batch goes to disk.
    if (!m_keptInFilling.insert(fd).second)
        return 0;
    const int own = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (own < 0)
        return errno;
    Item item;
    item.name = name;
    item.kept.reset(new Kept(own));
    m_filling.push_back(std::move(item));
    ++m_fillingFiles;
    if (Full())
        SendFilled();
    return m_failure;
}

CPlacingBatch::Kept::~Kept()
{
    close(fd);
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
    return m_fillingFiles >= m_batchFiles || m_filling.size() >= kBatchItems;
}

void CPlacingBatch::SendFilled()
{
    Receive();
    if (m_failure) {
        m_filling.clear();
        m_fillingFiles = 0;
        m_keptInFilling.clear();
        return;
    }
    m_going.items.reset(new Items);
    m_going.items->swap(m_filling);
    m_fillingFiles = 0;
    m_keptInFilling.clear();
    Items* items = m_going.items.get();
    const Items* named = &m_named;
    // The worker reads the named items and syncs; only this thread changes
    // them, after it has joined the worker.
    m_going.worker = std::thread([this, items, named] {
        m_going.synced = items->size();
        m_going.failure = SyncFileSystems(*items, *named);
        if (m_going.failure) {
            m_going.namesFailed = true;
            m_going.synced = 0;
            return;
        }
        for (size_t i = 0; i < items->size(); ++i) {
            const Item& item = (*items)[i];
            const int failure = item.file   ? item.file->FinishSynced()
                                : item.kept ? WrittenBackFailure(item.kept->fd)
                                            : 0;
            if (failure) {
                m_going.failure = failure;
                m_going.failedName = item.name;
                m_going.synced = i;
                return;
            }
        }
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
    const Going outcome = std::move(m_going);
    m_going = Going();
    if (outcome.namesFailed) {
        // The names made last, or else this batch's bytes, are not on disk.
        const std::string& first = FirstFileName(m_named);
        Fail(outcome.failure, first.empty() ? FirstFileName(*items) : first);
        m_named.clear();
        return;
    }
    GiveNamedReports();
    if (outcome.failure)
        Fail(outcome.failure, outcome.failedName);
    PlaceSynced(*items, outcome.synced);
}

void CPlacingBatch::PlaceSynced(Items& items, size_t synced)
{
    for (size_t i = 0; i < synced; ++i) {
        if (items[i].file)
            if (const int failure = items[i].file->PlaceReplacing(items[i].name)) {
                Fail(failure, items[i].name);
                return;
            }
        m_named.push_back(std::move(items[i]));
    }
}

void CPlacingBatch::GiveNamedReports()
{
    Items named;
    named.swap(m_named);
    for (Item& item : named)
        if (item.report)
            item.report();
}

void CPlacingBatch::SyncNamed()
{
    if (m_named.empty())
        return;
    if (const int failure = SyncFileSystems(Items(), m_named)) {
        Fail(failure, FirstFileName(m_named));
        m_named.clear();
        return;
    }
    GiveNamedReports();
}

const std::string& CPlacingBatch::FirstFileName(const Items& items)
{
    for (const Item& item : items)
        if (item.file || item.kept)
            return item.name;
    static const std::string none;
    return none;
}

void CPlacingBatch::Fail(int err, const std::string& name)
{
    if (m_failure)
        return;
    m_failure = err;
    m_failedName = name;
}

int CPlacingBatch::Flush()
{
    if (!m_filling.empty())
        SendFilled();
    Receive();
    SyncNamed();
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
