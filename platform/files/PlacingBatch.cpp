#include "platform/files/PlacingBatch.h"

#include "platform/Visitor.h"

#include <algorithm>
#include <iterator>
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
// Descriptors the job needs besides the batch's files: the document read,
// the store of its pictures, the file being written and the coder's own
// descriptor of it, a plug-in being loaded, the folder synced.
constexpr size_t kJobDescriptors = 12;
// Finished work this old goes to disk, so that files and their lines appear
// while a long command runs, however long its next item takes.
constexpr std::chrono::milliseconds kBatchAge(250);

size_t FreeDescriptors()
{
    struct rlimit limit;
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 0;
    const std::optional<size_t> open = DescriptorsListedIn("/proc/self/fd");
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

}  // namespace

std::optional<size_t> DescriptorsListedIn(const std::string& listing)
{
    DIR* folder = opendir(listing.c_str());
    if (!folder)
        return std::nullopt;
    size_t count = 0;
    while (const dirent* entry = readdir(folder))
        if (entry->d_name[0] != '.')
            ++count;
    closedir(folder);
    // A listing without even its own descriptor is no listing of ours (a
    // file system mounted over it): the count is unknown.
    if (count == 0)
        return std::nullopt;
    return count - 1;
}

CPlacingBatch::CPlacingBatch() : m_batchFiles(BatchFilesFor(FreeDescriptors()))
{
    m_placer = std::thread([this] { RunPlacer(); });
}

CPlacingBatch::~CPlacingBatch()
{
    {
        Lock lock(m_mutex);
        WaitUnlessStopped(lock);
        m_closing = true;
    }
    m_placerWake.notify_all();
    m_placer.join();
    Drop(m_filling, 0);
}

void CPlacingBatch::WaitUnlessStopped(Lock& lock)
{
    // The stop that holds the batch ends the process once what was
    // finished is in place; nothing may be added meanwhile.
    while (m_stopped)
        m_writerWake.wait(lock);
}

int CPlacingBatch::CreateFile(CNewFileBeside& file, const std::string& target, mode_t mode)
{
    return MakingRoom([&] {
        Lock lock(m_mutex);
        WaitUnlessStopped(lock);
        const int failure = file.Create(target, mode);
        if (failure == 0 && !file.IsUnnamed())
            m_namesBeingWritten.insert(file.OpenName());
        return failure;
    });
}

int CPlacingBatch::MakingRoom(const std::function<int()>& attempt)
{
    const int failure = attempt();
    if (!IsOutOfDescriptors(failure))
        return failure;
    if (const int batchFailure = Flush())
        return batchFailure;
    FitToFreeDescriptors();
    return attempt();
}

void CPlacingBatch::FitToFreeDescriptors()
{
    // The limit was lowered while the job ran, or others took what the
    // batch counted on: later batches leave the job the descriptors its own
    // opens need (a plug-in, a picture's store) instead of filling up to the
    // limit again.
    const size_t files = BatchFilesFor(FreeDescriptors());
    Lock lock(m_mutex);
    m_batchFiles = std::min(m_batchFiles, files);
}

int CPlacingBatch::Place(std::unique_ptr<CNewFileBeside> file, const std::string& name, const std::string& failureText)
{
    Lock lock(m_mutex);
    WaitUnlessStopped(lock);
    // From here its name beside the target is the batch's to remove, or, when
    // the file is refused, its own as it goes.
    if (!file->IsUnnamed())
        m_namesBeingWritten.erase(file->OpenName());
    if (m_failure.err)
        return m_failure.err;
    if (const int refused = RefusedName(name))
        return refused;
    Take(NewFile{std::move(file), name, failureText}, true);
    return 0;
}

int CPlacingBatch::Append(CAppendedFile& file, const std::string& bytes, const std::string& name,
                          const std::string& failureText)
{
    Lock lock(m_mutex);
    WaitUnlessStopped(lock);
    if (m_failure.err)
        return m_failure.err;
    if (const int failure = file.AppendNow(bytes))
        return failure;
    // One sync of the file keeps every byte written before it: until a line
    // closes the work, the later length is the one to keep.
    const auto open = m_openAppends.find(&file);
    if (open != m_openAppends.end()) {
        std::get<AppendedBytes>(m_filling[open->second]).length = file.Length();
        return 0;
    }
    m_openAppends[&file] = m_filling.size();
    Take(AppendedBytes{&file, file.Length(), name, failureText}, false);
    return 0;
}

int CPlacingBatch::HoldLine(CHeldLineWriter& writer, const std::string& text)
{
    Lock lock(m_mutex);
    WaitUnlessStopped(lock);
    if (m_failure.err)
        return m_failure.err;
    if (Idle()) {
        std::string failureText;
        if (const int failure = writer.WriteHeldText(text, failureText))
            Fail(failure, "", failureText);
        return m_failure.err;
    }
    Take(HeldLine{&writer, text}, false);
    const bool firstClosed = m_closedItems == 0;
    m_closedItems = m_filling.size();
    m_openAppends.clear();
    if (firstClosed) {
        m_closedSince = std::chrono::steady_clock::now();
        m_placerWake.notify_one();
    }
    if (Full()) {
        // Two batches hold files at most: this one waits until the placer
        // has taken it.
        m_fullAsked = true;
        m_placerWake.notify_one();
        m_writerWake.wait(lock, [&] { return !m_fullAsked || m_failure.err || m_stopped; });
        WaitUnlessStopped(lock);
    }
    return m_failure.err;
}

void CPlacingBatch::Take(Item item, bool isFile)
{
    m_filling.push_back(std::move(item));
    m_fillingFiles += isFile ? 1 : 0;
}

bool CPlacingBatch::Full() const
{
    return m_fillingFiles >= m_batchFiles || m_filling.size() >= kBatchItems;
}

int CPlacingBatch::Flush()
{
    Lock lock(m_mutex);
    WaitUnlessStopped(lock);
    if (Idle())
        return m_failure.err;
    m_flushAsked = true;
    m_placerWake.notify_one();
    m_writerWake.wait(lock, [&] { return !m_flushAsked || m_stopped; });
    WaitUnlessStopped(lock);
    return m_failure.err;
}

void CPlacingBatch::KeepFinished()
{
    Lock lock(m_mutex);
    m_stopped = true;
    m_placerWake.notify_all();
    // The round on its way ends with its sync; the placer then leaves.
    m_writerWake.wait(lock, [&] { return !m_sending; });
    if (!m_failure.err) {
        Items finished = TakeToSend(false);
        m_sending = true;
        PlaceRound(lock, finished);
        m_sending = false;
    }
    Drop(m_filling, 0);
    m_fillingFiles = 0;
    m_closedItems = 0;
    for (const std::string& name : m_namesBeingWritten)
        unlink(name.c_str());
    m_namesBeingWritten.clear();
}

PlacingFailure CPlacingBatch::Failure() const
{
    Lock lock(m_mutex);
    return m_failure;
}

bool CPlacingBatch::SendNow() const
{
    if (m_filling.empty())
        return false;
    if (m_flushAsked || m_fullAsked || m_failure.err)
        return true;
    return m_closedItems > 0 && std::chrono::steady_clock::now() >= NextDue();
}

std::chrono::steady_clock::time_point CPlacingBatch::NextDue() const
{
    return m_closedSince + kBatchAge;
}

void CPlacingBatch::RunPlacer()
{
    Lock lock(m_mutex);
    for (;;) {
        // Each wake looks again: a line that closed the first work of the
        // batch sets the moment it becomes due.
        if (!m_closing && !m_stopped && !SendNow() && !(m_flushAsked && Idle())) {
            if (m_closedItems > 0)
                m_placerWake.wait_until(lock, NextDue());
            else
                m_placerWake.wait(lock);
            continue;
        }
        if (m_closing || m_stopped)
            break;
        if (SendNow()) {
            Items items = TakeToSend(m_flushAsked || m_failure.err);
            m_fullAsked = false;
            m_sending = true;
            m_writerWake.notify_all();
            if (m_failure.err)
                Drop(items, 0);
            else
                PlaceRound(lock, items);
            m_sending = false;
        }
        if (m_flushAsked && m_filling.empty())
            m_flushAsked = false;
        m_writerWake.notify_all();
    }
    m_writerWake.notify_all();
}

CPlacingBatch::Items CPlacingBatch::TakeToSend(bool all)
{
    const size_t count = all ? m_filling.size() : m_closedItems;
    Items items(std::make_move_iterator(m_filling.begin()), std::make_move_iterator(m_filling.begin() + count));
    m_filling.erase(m_filling.begin(), m_filling.begin() + count);
    m_closedItems = 0;
    if (all)
        m_openAppends.clear();
    // A line clears the open appends, so those left stand after the taken.
    for (auto& open : m_openAppends)
        open.second -= count;
    m_fillingFiles = static_cast<size_t>(std::count_if(
        m_filling.begin(), m_filling.end(), [](const Item& item) { return std::holds_alternative<NewFile>(item); }));
    return items;
}

void CPlacingBatch::PlaceRound(Lock& lock, Items& items)
{
    lock.unlock();
    const Synced synced = SyncBytes(items);
    lock.lock();
    const size_t placed = PutUnderNames(items, synced.count);
    if (placed == synced.count && synced.failure.err)
        Fail(synced.failure.err, synced.failure.name, synced.failure.text);
    lock.unlock();
    const int namesFailure = SyncNames(items, placed);
    lock.lock();
    if (namesFailure) {
        // The names made last may not last: nothing is told of them.
        for (const Item& item : items)
            if (const auto* file = std::get_if<NewFile>(&item)) {
                Fail(namesFailure, file->name, file->failureText);
                break;
            }
        Drop(items, 0);
        return;
    }
    WriteLines(items, placed);
    Drop(items, placed);
}

CPlacingBatch::Synced CPlacingBatch::SyncBytes(const Items& items)
{
    // A file appended to page after page stands in a round once a page: its
    // file system and its written-back state are asked once, at its first.
    std::set<const CAppendedFile*> appendedFiles;
    std::vector<int> files;
    for (const Item& item : items) {
        if (const auto* file = std::get_if<NewFile>(&item))
            files.push_back(file->file->Descriptor());
        else if (const auto* appended = std::get_if<AppendedBytes>(&item))
            if (appendedFiles.insert(appended->owner).second)
                files.push_back(appended->owner->Descriptor());
    }
    Synced synced;
    const int failure = SyncFileSystems(files, {});
    appendedFiles.clear();
    for (; synced.count < items.size(); ++synced.count) {
        const Item& item = items[synced.count];
        const auto* file = std::get_if<NewFile>(&item);
        const auto* appended = std::get_if<AppendedBytes>(&item);
        if (!file && !(appended && appendedFiles.insert(appended->owner).second))
            continue;
        // A failed sync of the file system leaves it unknown which bytes
        // are on disk: its first file is the one that failed.
        const int err = failure ? failure
                        : file  ? file->file->FinishSynced()
                                : WrittenBackFailure(appended->owner->Descriptor());
        if (err) {
            synced.failure = file ? PlacingFailure{err, file->name, file->failureText}
                                  : PlacingFailure{err, appended->name, appended->failureText};
            break;
        }
    }
    return synced;
}

size_t CPlacingBatch::PutUnderNames(Items& items, size_t synced)
{
    for (size_t i = 0; i < synced; ++i) {
        bool placed = true;
        std::visit(Visitor{[&](NewFile& file) {
                               // Open still: its file system syncs the name.
                               const int failure = file.file->PutUnderKeepingOpen(file.name);
                               placed = failure == 0;
                               if (!placed)
                                   Fail(failure, file.name, file.failureText);
                           },
                           [&](AppendedBytes& appended) { appended.owner->KeptOnDisk(appended.length); },
                           [&](HeldLine&) {}},
                   items[i]);
        if (!placed)
            return i;
    }
    return synced;
}

int CPlacingBatch::SyncNames(const Items& items, size_t placed) const
{
    std::vector<int> files;
    std::set<std::string> folders;
    for (size_t i = 0; i < placed; ++i) {
        const auto* file = std::get_if<NewFile>(&items[i]);
        if (!file)
            continue;
        if (file->file->Descriptor() >= 0)
            files.push_back(file->file->Descriptor());
        else
            folders.insert(FolderOf(file->name));
    }
    return SyncFileSystems(files, std::vector<std::string>(folders.begin(), folders.end()));
}

void CPlacingBatch::WriteLines(Items& items, size_t upTo)
{
    // The lines of one writer that follow each other go out in one write.
    std::string text;
    CHeldLineWriter* writer = nullptr;
    const auto writeOut = [&] {
        std::string failureText;
        const int failure = writer && !text.empty() ? writer->WriteHeldText(text, failureText) : 0;
        text.clear();
        if (failure)
            Fail(failure, "", failureText);
        return failure == 0;
    };
    for (size_t i = 0; i < upTo; ++i) {
        auto* line = std::get_if<HeldLine>(&items[i]);
        if (!line)
            continue;
        if (writer != line->writer && !writeOut())
            return;
        writer = line->writer;
        text += line->text;
    }
    writeOut();
}

void CPlacingBatch::Drop(Items& items, size_t from)
{
    for (size_t i = from; i < items.size(); ++i)
        if (auto* appended = std::get_if<AppendedBytes>(&items[i]))
            appended->owner->NotKeptOnDisk();
    items.clear();
}

void CPlacingBatch::Fail(int err, const std::string& name, const std::string& text)
{
    if (m_failure.err)
        return;
    m_failure = PlacingFailure{err, name, text};
}

bool IsOutOfDescriptors(int err)
{
    return err == EMFILE || err == ENFILE;
}

int ReplaceFileThrough(CFileOutput* output, const std::string& path, const void* bytes, size_t size, mode_t mode,
                       const std::string& failureText)
{
    if (!output)
        return ReplaceFileAtomically(path, bytes, size, mode);
    std::unique_ptr<CNewFileBeside> file(new CNewFileBeside);
    int failure = output->CreateFile(*file, path, mode);
    if (failure == 0)
        failure = WriteWhole(file->Descriptor(), bytes, size);
    if (failure == 0)
        failure = output->Place(std::move(file), path, failureText);
    return failure;
}
