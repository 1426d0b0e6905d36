#include "platform/files/PlacingBatch.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// Files in one batch at most. More of them make fewer syncs of the file
// system, each of which also writes out whatever else waits there.
constexpr size_t kMaxBatchFiles = 512;
// Items in one batch at most, lines included (the log lines of pages
// without pictures behind one picture).
constexpr size_t kBatchItems = 4096;
// Descriptors the job needs besides the batch's files: the log, the
// document read, the store of its pictures, the file being written and the
// coder's own descriptor of it, a plug-in being loaded, the folder synced.
constexpr size_t kJobDescriptors = 12;
// A batch this old goes to disk once the one before it has arrived, so that
// files and their lines appear while a long command runs and a stopped one
// has little on its way.
constexpr std::chrono::milliseconds kBatchAge(250);

// Descriptors the process holds now (those it inherited included), or
// nothing when they cannot be counted (no descriptor left to list them).
std::optional<size_t> OpenDescriptors()
{
    DIR* listing = opendir("/proc/self/fd");
    if (!listing)
        return std::nullopt;
    size_t count = 0;
    while (const dirent* entry = readdir(listing))
        if (entry->d_name[0] != '.')
            ++count;
    closedir(listing);
    // Less the listing's own.
    return count > 0 ? count - 1 : 0;
}

size_t FreeDescriptors()
{
    struct rlimit limit;
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 0;
    const std::optional<size_t> open = OpenDescriptors();
    if (!open)
        return 0;
    const rlim_t most = limit.rlim_cur == RLIM_INFINITY ? rlim_t(1) << 20 : limit.rlim_cur;
    return most > *open ? static_cast<size_t>(most - *open) : 0;
}

// Two batches hold files at once (one filling, one on its way to disk), so
// a batch takes at most half of the descriptors the job leaves free; at
// least one file, when none is free the writer's retry still places each.
size_t BatchFilesFor(size_t freeDescriptors)
{
    if (freeDescriptors < kJobDescriptors + 2)
        return 1;
    return std::min(kMaxBatchFiles, (freeDescriptors - kJobDescriptors) / 2);
}

// One sync of each file system writes the bytes of every file and the
// names made before in one go, where a sync of each file would wait for
// the disk once a file. 0, or the errno: a failure of any write there
// since the file or folder was opened. A folder on a file system that a
// file is on is not opened, so that it needs no descriptor of its own.
int SyncFileSystems(const std::vector<int>& files, const std::vector<std::string>& namedFolders)
{
    std::set<dev_t> synced;
    struct stat info;
    for (const int fd : files) {
        if (fstat(fd, &info) != 0)
            return errno;
        if (synced.insert(info.st_dev).second && syncfs(fd) != 0)
            return errno;
    }
    for (const std::string& folder : namedFolders) {
        if (stat(folder.c_str(), &info) != 0)
            return errno;
        if (!synced.insert(info.st_dev).second)
            continue;
        const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return errno;
        const int failure = syncfs(fd) == 0 ? 0 : errno;
        close(fd);
        if (failure)
            return failure;
    }
    return 0;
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

// One handler for each kind of item, for std::visit.
template <class... Handlers>
struct Visitor : Handlers... {
    using Handlers::operator()...;
};
template <class... Handlers>
Visitor(Handlers...) -> Visitor<Handlers...>;

}  // namespace

CPlacingBatch::CPlacingBatch() : m_batchFiles(BatchFilesFor(FreeDescriptors()))
{
}

CPlacingBatch::~CPlacingBatch()
{
    if (m_going.worker.joinable())
        m_going.worker.join();
    if (m_going.items)
        Drop(*m_going.items, 0);
    DropFilling();
}

CPlacingBatch::Descriptor::~Descriptor()
{
    close(fd);
}

int CPlacingBatch::Place(std::unique_ptr<CNewFileBeside> file, const std::string& name)
{
    if (m_failure)
        return m_failure;
    if (const int refused = RefusedName(name))
        return refused;
    Take(NewFile{std::move(file), name}, true);
    return m_failure;
}

int CPlacingBatch::KeepAppended(CAppendedFile& file, int fd, const std::string& name, off_t length)
{
    if (m_failure)
        return m_failure;
    // One sync of the file in a batch keeps every byte written before the
    // batch goes to disk: the later length is the one kept.
    const auto known = m_appendedInFilling.find(&file);
    if (known != m_appendedInFilling.end()) {
        std::get<AppendedBytes>(m_filling[known->second]).length = length;
        return 0;
    }
    const int own = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (own < 0)
        return errno;
    m_appendedInFilling[&file] = m_filling.size();
    Take(AppendedBytes{&file, std::make_unique<Descriptor>(own), name, length}, true);
    return m_failure;
}

void CPlacingBatch::HoldLine(CHeldLineWriter& writer, const std::string& text)
{
    if (!Waiting()) {
        writer.WriteHeldText(text);
        return;
    }
    Take(HeldLine{&writer, text}, false);
}

void CPlacingBatch::Take(Item item, bool isFile)
{
    ReceiveArrived();
    if (m_filling.empty())
        m_fillingSince = std::chrono::steady_clock::now();
    m_filling.push_back(std::move(item));
    m_fillingFiles += isFile ? 1 : 0;
    if (Full() || Due())
        SendFilled();
}

bool CPlacingBatch::Full() const
{
    return m_fillingFiles >= m_batchFiles || m_filling.size() >= kBatchItems;
}

bool CPlacingBatch::Due() const
{
    // Not waited for: an old batch only goes once the disk is free for it.
    return !m_going.items && std::chrono::steady_clock::now() - m_fillingSince >= kBatchAge;
}

void CPlacingBatch::SendFilled()
{
    Receive();
    if (m_failure) {
        DropFilling();
        return;
    }
    m_going.items.reset(new Items);
    m_going.items->swap(m_filling);
    m_fillingFiles = 0;
    m_appendedInFilling.clear();
    m_going.done = false;
    const Items* items = m_going.items.get();
    // The worker reads only what it is given here; only this thread changes
    // the batch, after it has joined the worker.
    m_going.worker = std::thread([this, items, folders = NamedFolders()] {
        m_going.outcome = SyncGoing(*items, folders);
        m_going.done = true;
    });
}

CPlacingBatch::Outcome CPlacingBatch::SyncGoing(const Items& items, const std::vector<std::string>& namedFolders)
{
    std::vector<int> files;
    for (const Item& item : items) {
        if (const auto* file = std::get_if<NewFile>(&item))
            files.push_back(file->file->Descriptor());
        else if (const auto* appended = std::get_if<AppendedBytes>(&item))
            files.push_back(appended->kept->fd);
    }
    Outcome outcome;
    if ((outcome.failure = SyncFileSystems(files, namedFolders))) {
        outcome.namesFailed = true;
        return outcome;
    }
    for (; outcome.synced < items.size(); ++outcome.synced) {
        const Item& item = items[outcome.synced];
        const auto* file = std::get_if<NewFile>(&item);
        const auto* appended = std::get_if<AppendedBytes>(&item);
        outcome.failure = file ? file->file->FinishSynced() : appended ? WrittenBackFailure(appended->kept->fd) : 0;
        if (outcome.failure) {
            outcome.failedName = *FileNameOf(item);
            break;
        }
    }
    return outcome;
}

const std::string* CPlacingBatch::FileNameOf(const Item& item)
{
    if (const auto* file = std::get_if<NewFile>(&item))
        return &file->name;
    if (const auto* appended = std::get_if<AppendedBytes>(&item))
        return &appended->name;
    return nullptr;
}

std::string CPlacingBatch::FirstNamed() const
{
    for (const Settled& settled : m_named)
        if (const auto* placed = std::get_if<PlacedName>(&settled))
            return placed->name;
    return std::string();
}

std::vector<std::string> CPlacingBatch::NamedFolders() const
{
    std::set<std::string> folders;
    for (const Settled& settled : m_named)
        if (const auto* placed = std::get_if<PlacedName>(&settled))
            folders.insert(FolderOf(placed->name));
    return std::vector<std::string>(folders.begin(), folders.end());
}

void CPlacingBatch::ReceiveArrived()
{
    if (m_going.items && m_going.done)
        Receive();
}

void CPlacingBatch::Receive()
{
    if (!m_going.items)
        return;
    m_going.worker.join();
    // Taken first: a line that throws leaves nothing on its way, and the
    // files it did not reach leave nothing behind.
    std::unique_ptr<Items> items = std::move(m_going.items);
    const Outcome outcome = std::exchange(m_going.outcome, Outcome());
    if (outcome.namesFailed) {
        // The names made last, or else this batch's bytes, are not on disk.
        std::string first = FirstNamed();
        for (size_t i = 0; first.empty() && i < items->size(); ++i)
            if (const std::string* name = FileNameOf((*items)[i]))
                first = *name;
        Fail(outcome.failure, first);
        m_named.clear();
        Drop(*items, 0);
        return;
    }
    WriteNamedLines();
    if (outcome.failure)
        Fail(outcome.failure, outcome.failedName);
    SettleSynced(*items, outcome.synced);
}

void CPlacingBatch::SettleSynced(Items& items, size_t synced)
{
    size_t settled = 0;
    bool placed = true;
    for (; settled < synced && placed; ++settled)
        std::visit(Visitor{[&](NewFile& file) {
                               const int failure = file.file->PlaceReplacing(file.name);
                               placed = failure == 0;
                               if (placed)
                                   m_named.push_back(PlacedName{file.name});
                               else
                                   Fail(failure, file.name);
                           },
                           [&](AppendedBytes& appended) { appended.owner->KeptOnDisk(appended.length); },
                           [&](HeldLine& line) { m_named.push_back(std::move(line)); }},
                   items[settled]);
    Drop(items, settled);
}

void CPlacingBatch::Drop(Items& items, size_t from)
{
    for (size_t i = from; i < items.size(); ++i)
        if (auto* appended = std::get_if<AppendedBytes>(&items[i]))
            appended->owner->NotKeptOnDisk();
    items.clear();
}

void CPlacingBatch::DropFilling()
{
    Drop(m_filling, 0);
    m_fillingFiles = 0;
    m_appendedInFilling.clear();
}

void CPlacingBatch::WriteNamedLines()
{
    SettledItems named;
    named.swap(m_named);
    // The lines of one writer that follow each other go out in one write.
    std::string text;
    CHeldLineWriter* writer = nullptr;
    for (Settled& settled : named) {
        auto* line = std::get_if<HeldLine>(&settled);
        if (!line)
            continue;
        if (writer && writer != line->writer) {
            writer->WriteHeldText(text);
            text.clear();
        }
        writer = line->writer;
        text += line->text;
    }
    if (writer)
        writer->WriteHeldText(text);
}

void CPlacingBatch::SyncNamed()
{
    if (m_named.empty())
        return;
    if (const int failure = SyncFileSystems({}, NamedFolders())) {
        Fail(failure, FirstNamed());
        m_named.clear();
        return;
    }
    WriteNamedLines();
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
    DropFilling();
    return m_failure;
}

bool IsOutOfDescriptors(int err)
{
    return err == EMFILE || err == ENFILE;
}

int MakingRoom(CPlacingBatch* batch, const std::function<int()>& attempt)
{
    const int failure = attempt();
    if (!batch || !IsOutOfDescriptors(failure))
        return failure;
    if (const int batchFailure = batch->Flush())
        return batchFailure;
    return attempt();
}

int ReplaceFileInBatch(CPlacingBatch* batch, const std::string& path, const void* bytes, size_t size, mode_t mode,
                       std::string& failedName)
{
    failedName = path;
    if (!batch)
        return ReplaceFileAtomically(path, bytes, size, mode);
    std::unique_ptr<CNewFileBeside> file(new CNewFileBeside);
    int failure = MakingRoom(batch, [&] { return file->Create(path, mode); });
    if (failure == 0)
        failure = WriteWhole(file->Descriptor(), bytes, size);
    if (failure == 0)
        failure = batch->Place(std::move(file), path);
    if (failure && batch->Failure())
        failedName = batch->FailedName();
    return failure;
}
