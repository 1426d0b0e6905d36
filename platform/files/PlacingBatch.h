// Many small files written one after another, each told of as it is done
// (a picture per page): syncing each file before it is placed and told of
// waits for the disk once a file, many times the cost of writing it. A
// placing batch takes the finished files and the log lines that follow
// them, and puts the files in place and writes the lines a batch at a time:
// a file takes its name only once its bytes are on disk, and a line is
// written only once the names before it are on disk too.
//
// The batch places from a thread of its own, under one lock with the lines
// it writes, so that a finished file is in place and told of a moment after
// it is finished whatever the command does next. A batch goes to disk once
// it is a moment old, or full. Only whole work goes: a line closes what the
// files before it belong to, and what comes after the last line stays until
// its line comes, so that neither a stop nor a moment's batch ever puts a
// file in place without its line. The batch never holds more files than the
// descriptors still free when it was made allow; a writer that cannot open
// a file for want of a descriptor waits while the batch lets go of every
// one it holds, and tries again.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <sys/types.h>
#include <thread>
#include <variant>
#include <vector>

#include "platform/files/AtomicFile.h"
#include "platform/files/FileOutput.h"

// What writes the lines a batch held back, once the files before them are
// on disk. Called under the batch's lock.
class CHeldLineWriter {
public:
    // The text of one or more whole lines, in the order they were held: 0,
    // or the errno, with failureText set to what the failure reads.
    virtual int WriteHeldText(const std::string& text, std::string& failureText) = 0;

protected:
    ~CHeldLineWriter() = default;
};

// The descriptors the process holds now (those it inherited included), as
// the listing of its descriptors (/proc/self/fd) gives them less the
// listing's own; nothing when they cannot be counted (no descriptor left to
// list them, no such listing, or one that cannot be true). The batch
// counts them to know how many files it may hold.
std::optional<size_t> DescriptorsListedIn(const std::string& listing);

// The first failure of a batch: its errno, the file it concerns and the
// text that file's failure reads with (the system's reason goes behind it).
struct PlacingFailure {
    int err = 0;
    std::string name;
    std::string text;
};

class CPlacingBatch : public CFileOutput {
public:
    CPlacingBatch();
    // Drops what still waits: files not placed leave nothing behind, lines
    // not written are not written, appended files go back to what is on
    // disk.
    ~CPlacingBatch();
    CPlacingBatch(const CPlacingBatch&) = delete;
    CPlacingBatch& operator=(const CPlacingBatch&) = delete;

    int CreateFile(CNewFileBeside& file, const std::string& target, mode_t mode) override;
    int MakingRoom(const std::function<int()>& attempt) override;
    int Place(std::unique_ptr<CNewFileBeside> file, const std::string& name, const std::string& failureText) override;
    int Append(CAppendedFile& file, const std::string& bytes, const std::string& name,
               const std::string& failureText) override;

    // Whole lines, written through the writer once the files taken before
    // them are in place: at once when nothing waits. They close the work
    // of the files before them. 0, or the errno of the batch's failure.
    int HoldLine(CHeldLineWriter& writer, const std::string& text);

    // Every waiting file to disk and in place, in the order taken, and the
    // lines written: 0, or the errno of the first failure. That file and
    // every file and line after it are dropped; the names keep what they
    // held. Afterwards the batch holds no descriptor.
    int Flush();
    // For a stop: what the last line closed goes to disk and in place with
    // its lines, and the work after it leaves nothing (a file being written
    // beside its name included). From then on the batch takes nothing: a
    // writer that comes to it waits for the end of the process.
    void KeepFinished();

    PlacingFailure Failure() const;
    // The most files one batch takes.
    size_t BatchFiles() const
    {
        Lock lock(m_mutex);
        return m_batchFiles;
    }

private:
    struct NewFile {
        std::unique_ptr<CNewFileBeside> file;
        std::string name;
        std::string failureText;
    };
    struct AppendedBytes {
        CAppendedFile* owner;
        off_t length;
        std::string name;
        std::string failureText;
    };
    struct HeldLine {
        CHeldLineWriter* writer;
        std::string text;
    };
    using Item = std::variant<NewFile, AppendedBytes, HeldLine>;
    using Items = std::vector<Item>;
    using Lock = std::unique_lock<std::mutex>;

    void Take(Item item, bool isFile);
    // Once the descriptors ran out: the batch shrinks to what is free now.
    void FitToFreeDescriptors();
    bool Full() const;
    bool Idle() const { return m_filling.empty() && !m_sending; }
    // Waits while a stop holds the batch: the process ends meanwhile.
    void WaitUnlessStopped(Lock& lock);
    void RunPlacer();
    std::chrono::steady_clock::time_point NextDue() const;
    bool SendNow() const;
    // The items to send: all of them for a flush, else those the last line
    // closed.
    Items TakeToSend(bool all);
    // Syncs the bytes of the items, puts the files under their names, syncs
    // the names and writes the lines, the lock let go while the disk works.
    void PlaceRound(Lock& lock, Items& items);
    // How many items have their bytes on disk, and the failure that stopped
    // there.
    struct Synced {
        size_t count = 0;
        PlacingFailure failure;
    };
    static Synced SyncBytes(const Items& items);
    size_t PutUnderNames(Items& items, size_t synced);
    int SyncNames(const Items& items, size_t placed) const;
    void WriteLines(Items& items, size_t upTo);
    void Fail(int err, const std::string& name, const std::string& text);
    static void Drop(Items& items, size_t from);

    size_t m_batchFiles;
    mutable std::mutex m_mutex;
    // The placer waits on the first, a writer that waits for the placer on
    // the second.
    std::condition_variable m_placerWake;
    std::condition_variable m_writerWake;
    Items m_filling;
    size_t m_fillingFiles = 0;
    // The items of the filling batch that its last line closed.
    size_t m_closedItems = 0;
    std::chrono::steady_clock::time_point m_closedSince;
    // The appended files whose item in the filling batch no line closed
    // yet, by owner: their later appends lengthen that item.
    std::map<CAppendedFile*, size_t> m_openAppends;
    // Files being written beside their names under a name of their own,
    // removed when a stop drops their work.
    std::set<std::string> m_namesBeingWritten;
    bool m_sending = false;
    bool m_flushAsked = false;
    bool m_fullAsked = false;
    bool m_stopped = false;
    bool m_closing = false;
    PlacingFailure m_failure;
    std::thread m_placer;
};
