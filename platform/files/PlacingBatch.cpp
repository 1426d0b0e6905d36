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
// Files named beside their target in one batch at most, where the file
// system has no unnamed files: two batches at once (one filling, one on its
// way to disk) then leave at most twice this many temporaries beside their
// names when the job is killed.
constexpr size_t kMaxNamedFiles = 16;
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

CPlacingBatch::CPlacingBatch(CHeldLineWriter& lines) : m_lines(lines), m_batchFiles(BatchFilesFor(FreeDescriptors()))
{
    m_placer = std::thread([this] { RunPlacer(); });
}

CPlacingBatch::~CPlacingBatch()
{
    {
        Lock lock(m_mutex);
        WaitForTheEndIfStopped(lock);
        m_finishAsked = true;
    }
    m_placerWake.notify_all();
    m_placer.join();
    Drop(m_filling, 0);
}

void CPlacingBatch::WaitForTheEndIfStopped(Lock& lock)
{
    if (m_stopAsked)
        m_writerWake.wait(lock, [] { return false; });
}

int CPlacingBatch::CreateFile(CNewFileBeside& file, const std::string& target, mode_t mode)
{
    return MakingRoom([&] {
        // Under the lock: a stop removes the files being written, and one
        // made after it is never made.
        Lock lock(m_mutex);
        WaitForTheEndIfStopped(lock);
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
    WaitForTheEndIfStopped(lock);
    // From here its name beside the target is the batch's to remove, or, when
    // the file is refused, its own as it goes.
    if (!file->IsUnnamed())
        m_namesBeingWritten.erase(file->OpenName());
    if (m_failure.err)
        return m_failure.err;
    if (const int refused = RefusedName(name))
        return refused;
    Take(NewFile{std::move(file), name, failureText});
    return 0;
}

int CPlacingBatch::Append(CAppendedFile& file, const std::string& bytes, const std::string&,
                          const std::string& failureText)
{
    Lock lock(m_mutex);
    WaitForTheEndIfStopped(lock);
    if (m_failure.err)
        return m_failure.err;
    // Under the lock: the batch's thread cuts back what the disk lost.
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
    Take(AppendedBytes{&file, file.Descriptor(), file.Length(), failureText});
    return 0;
}

int CPlacingBatch::HoldText(const std::string& text)
{
    Lock lock(m_mutex);
    WaitForTheEndIfStopped(lock);
    if (m_failure.err)
        return m_failure.err;
    if (!TakeText(text))
        return 0;
    m_placerWake.notify_one();
    if (Full()) {
        // Two batches hold files at most: this one waits until the batch's
        // thread has taken it.
        m_fullAsked = true;
        m_writerWake.wait(lock, [&] { return !m_fullAsked || m_failure.err || m_stopAsked; });
        WaitForTheEndIfStopped(lock);
    }
    return m_failure.err;
}

bool CPlacingBatch::TakeText(const std::string& text)
{
    const bool closes = !text.empty() && text.back() == '\n';
    // Text joins the text before it while that is one open line, or while
    // both are whole lines: a line's pieces go out in one write, and an
    // open line always stands apart from the closed text before it.
    Text* last = m_filling.empty() ? nullptr : std::get_if<Text>(&m_filling.back());
    const bool lastIsOpen = m_closedItems < m_filling.size();
    if (last && (lastIsOpen || closes))
        last->text += text;
    else
        Take(Text{text});
    if (!closes)
        return false;
    if (m_closedItems == 0)
        m_closedSince = std::chrono::steady_clock::now();
    m_closedItems = m_filling.size();
    m_closedWork = m_fillingWork;
    m_openAppends.clear();
    return true;
}

void CPlacingBatch::Take(Item item)
{
    if (const auto* file = std::get_if<NewFile>(&item)) {
        ++m_fillingFiles;
        m_fillingNamed += file->file->IsUnnamed() ? 0 : 1;
    }
    m_fillingWork += std::holds_alternative<Text>(item) ? 0 : 1;
    m_filling.push_back(std::move(item));
}

bool CPlacingBatch::Full() const
{
    return m_fillingFiles >= m_batchFiles || m_fillingNamed >= kMaxNamedFiles || m_filling.size() >= kBatchItems;
}

int CPlacingBatch::Flush()
{
    Lock lock(m_mutex);
    WaitForTheEndIfStopped(lock);
    AskForRound(lock, Reach::AllButOpenText);
    return m_failure.err;
}

int CPlacingBatch::Finish()
{
    Lock lock(m_mutex);
    WaitForTheEndIfStopped(lock);
    AskForRound(lock, Reach::Everything);
    m_finishAsked = true;
    m_placerWake.notify_one();
    m_writerWake.wait(lock, [&] { return m_placerGone; });
    // A stop that came meanwhile ends the process by its signal: the job
    // must not end it first.
    WaitForTheEndIfStopped(lock);
    return m_failure.err;
}

void CPlacingBatch::AskForRound(Lock& lock, Reach reach)
{
    if (m_placerGone)
        return;
    m_askedReach = std::max(m_askedReach, reach);
    const unsigned long ticket = ++m_roundsAsked;
    m_placerWake.notify_one();
    m_writerWake.wait(lock, [&] { return m_roundsAnswered >= ticket || m_stopAsked; });
    WaitForTheEndIfStopped(lock);
}

void CPlacingBatch::KeepFinished()
{
    Lock lock(m_mutex);
    m_stopAsked = true;
    m_placerWake.notify_all();
    m_writerWake.notify_all();
    m_writerWake.wait(lock, [&] { return m_placerGone; });
}

PlacingFailure CPlacingBatch::Failure() const
{
    Lock lock(m_mutex);
    return m_failure;
}

void CPlacingBatch::RunPlacer()
{
    Lock lock(m_mutex);
    while (!m_stopAsked) {
        if (m_roundsAsked > m_roundsAnswered) {
            const unsigned long answered = m_roundsAsked;
            Items items = TakeToSend(m_askedReach);
            m_askedReach = Reach::Closed;
            PlaceRound(lock, items);
            m_roundsAnswered = answered;
            m_writerWake.notify_all();
        } else if (m_finishAsked) {
            break;
        } else if (RoundDue()) {
            Items items = TakeToSend(Reach::Closed);
            m_fullAsked = false;
            m_writerWake.notify_all();
            PlaceRound(lock, items);
        } else if (m_closedItems > 0) {
            // Each wake looks again: a line that closed the first work of
            // the batch set the moment it becomes due.
            m_placerWake.wait_until(lock, NextDue());
        } else {
            m_placerWake.wait(lock);
        }
    }
    if (m_stopAsked)
        Stop(lock);
    m_placerGone = true;
    m_writerWake.notify_all();
}

bool CPlacingBatch::RoundDue() const
{
    if (m_closedItems == 0)
        return false;
    // Text behind no file waits for nothing.
    if (m_fullAsked || m_closedWork == 0 || m_failure.err)
        return true;
    return std::chrono::steady_clock::now() >= NextDue();
}

std::chrono::steady_clock::time_point CPlacingBatch::NextDue() const
{
    return m_closedSince + kBatchAge;
}

void CPlacingBatch::Stop(Lock& lock)
{
    Items finished = TakeToSend(Reach::Closed);
    PlaceRound(lock, finished);
    Drop(m_filling, 0);
    m_fillingFiles = m_fillingNamed = m_fillingWork = 0;
    for (const std::string& name : m_namesBeingWritten)
        unlink(name.c_str());
    m_namesBeingWritten.clear();
}

CPlacingBatch::Items CPlacingBatch::TakeToSend(Reach reach)
{
    size_t count = m_filling.size();
    if (reach == Reach::Closed)
        count = m_closedItems;
    else if (reach == Reach::AllButOpenText && count > m_closedItems && std::holds_alternative<Text>(m_filling.back()))
        --count;
    Items items(std::make_move_iterator(m_filling.begin()), std::make_move_iterator(m_filling.begin() + count));
    m_filling.erase(m_filling.begin(), m_filling.begin() + count);
    m_closedItems = 0;
    m_closedWork = 0;
    // A line end clears the open appends; any left stand after the taken,
    // unless they were taken too.
    for (auto open = m_openAppends.begin(); open != m_openAppends.end();)
        if (open->second < count)
            open = m_openAppends.erase(open);
        else
            (open++)->second -= count;
    Items left;
    left.swap(m_filling);
    m_fillingFiles = m_fillingNamed = m_fillingWork = 0;
    for (Item& item : left)
        Take(std::move(item));
    return items;
}

void CPlacingBatch::PlaceRound(Lock& lock, Items& items)
{
    if (m_failure.err) {
        Drop(items, 0);
        return;
    }
    lock.unlock();
    Outcome outcome = SyncBytes(items);
    const Outcome named = PutUnderNames(items, outcome.failedAt);
    if (named.failedAt < outcome.failedAt)
        outcome = named;
    if (const int namesFailure = SyncNames(items, outcome.failedAt)) {
        // The names made last may not last: nothing is told of them, and
        // the first of them is the one that failed.
        const auto first = std::find_if(items.begin(), items.end(),
                                        [](const Item& item) { return std::holds_alternative<NewFile>(item); });
        outcome.failedAt = static_cast<size_t>(first - items.begin());
        outcome.failure = PlacingFailure{namesFailure, std::get<NewFile>(*first).failureText};
    }
    lock.lock();
    for (size_t i = 0; i < outcome.failedAt; ++i)
        if (auto* appended = std::get_if<AppendedBytes>(&items[i]))
            appended->owner->KeptOnDisk(appended->length);
    lock.unlock();
    // The text before the failure tells of what is on disk, the open line
    // of the file that failed included.
    const PlacingFailure textFailure = WriteText(items, outcome.failedAt);
    lock.lock();
    Fail(outcome.failure);
    Fail(textFailure);
    Drop(items, outcome.failedAt);
}

CPlacingBatch::Outcome CPlacingBatch::SyncBytes(const Items& items)
{
    // A file appended to page after page stands in a round once a page: its
    // file system and its written-back state are asked once, at its first.
    std::set<int> appendedFiles;
    std::vector<int> files;
    for (const Item& item : items) {
        if (const auto* file = std::get_if<NewFile>(&item))
            files.push_back(file->file->Descriptor());
        else if (const auto* appended = std::get_if<AppendedBytes>(&item))
            if (appendedFiles.insert(appended->fd).second)
                files.push_back(appended->fd);
    }
    const int failure = SyncFileSystems(files, {});
    appendedFiles.clear();
    Outcome outcome;
    for (; outcome.failedAt < items.size(); ++outcome.failedAt) {
        const Item& item = items[outcome.failedAt];
        const auto* file = std::get_if<NewFile>(&item);
        const auto* appended = std::get_if<AppendedBytes>(&item);
        if (!file && !(appended && appendedFiles.insert(appended->fd).second))
            continue;
        // A failed sync of the file system leaves it unknown which bytes
        // are on disk: its first file is the one that failed.
        const int err = failure ? failure : file ? file->file->FinishSynced() : WrittenBackFailure(appended->fd);
        if (err) {
            outcome.failure = PlacingFailure{err, file ? file->failureText : appended->failureText};
            break;
        }
    }
    return outcome;
}

CPlacingBatch::Outcome CPlacingBatch::PutUnderNames(Items& items, size_t upTo)
{
    Outcome outcome;
    for (; outcome.failedAt < upTo; ++outcome.failedAt) {
        auto* file = std::get_if<NewFile>(&items[outcome.failedAt]);
        if (!file)
            continue;
        // Open still: its file system syncs the name.
        if (const int failure = file->file->PutUnderKeepingOpen(file->name)) {
            outcome.failure = PlacingFailure{failure, file->failureText};
            break;
        }
    }
    return outcome;
}

int CPlacingBatch::SyncNames(const Items& items, size_t upTo)
{
    std::vector<int> files;
    std::set<std::string> folders;
    for (size_t i = 0; i < upTo; ++i) {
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

PlacingFailure CPlacingBatch::WriteText(const Items& items, size_t upTo)
{
    // The text of a round goes out in one write.
    std::string text;
    for (size_t i = 0; i < upTo; ++i)
        if (const auto* piece = std::get_if<Text>(&items[i]))
            text += piece->text;
    PlacingFailure failure;
    if (!text.empty())
        failure.err = m_lines.WriteHeldText(text, failure.text);
    return failure;
}

void CPlacingBatch::Drop(Items& items, size_t from)
{
    for (size_t i = from; i < items.size(); ++i)
        if (auto* appended = std::get_if<AppendedBytes>(&items[i]))
            appended->owner->NotKeptOnDisk();
    items.clear();
}

void CPlacingBatch::Fail(const PlacingFailure& failure)
{
    if (m_failure.err || !failure.err)
        return;
    m_failure = failure;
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
