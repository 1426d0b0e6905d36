// Many small files written one after another, each told of as it is done
// (a picture per page): syncing each file before it is placed and told of
// waits for the disk once a file, many times the cost of writing it. A
// placing batch takes the finished files and the log text that follows
// them, and puts the files in place and writes the text a batch at a time:
// a file takes its name only once its bytes are on disk, and text is
// written only once the names before it are on disk too.
//
// One thread places: the batch's own. The job's thread only hands work to
// it (and waits for it where it asks for a flush or a full batch to be
// taken), so that a finished file is in place and told of a moment after
// it is finished whatever the job does next. A batch goes to disk once it
// is a moment old, or full; text behind no file goes at once. Only whole
// work goes: text that ends a line closes what was handed before it, and
// what comes after the last line end stays until its line ends, so that
// neither a stop nor a moment's batch ever puts a file in place without
// its line. When a file does not reach the disk, the text handed before it
// is written (the open line that told of it included), and nothing after
// it: the failure's own text then ends that line.
//
// The batch never holds more files than the descriptors still free when it
// was made allow, and where files cannot be unnamed, never so many named
// temporaries that a killed job leaves more than a few beside their names;
// a writer that cannot open a file for want of a descriptor waits while the
// batch lets go of every one it holds, and tries again.
//
// Threads: the job's thread calls the writers' operations (CreateFile,
// MakingRoom, Place, Append, HoldText, Flush, Finish) and the destructor;
// the stop's thread calls KeepFinished; any thread may read Failure.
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
#include "platform/files/HeldLineWriter.h"

// The descriptors the process holds now (those it inherited included), as
// the listing of its descriptors (/proc/self/fd) gives them less the
// listing's own; nothing when they cannot be counted (no descriptor left to
// list them, no such listing, or one that cannot be true). The batch
// counts them to know how many files it may hold.
std::optional<size_t> DescriptorsListedIn(const std::string& listing);

// The first failure of a batch: its errno and the text of what failed (the
// file's own text, or the log's); the system's reason goes behind it.
struct PlacingFailure {
    int err = 0;
    std::string text;
};

class CPlacingBatch : public CFileOutput {
public:
    // The text handed to the batch goes to lines, on the batch's thread.
    explicit CPlacingBatch(CHeldLineWriter& lines);
    // Drops what still waits: files not placed leave nothing behind, text
    // not written is not written, appended files go back to what is on
    // disk.
    ~CPlacingBatch();
    CPlacingBatch(const CPlacingBatch&) = delete;
    CPlacingBatch& operator=(const CPlacingBatch&) = delete;

    int CreateFile(CNewFileBeside& file, const std::string& target, mode_t mode) override;
    int MakingRoom(const std::function<int()>& attempt) override;
    int Place(std::unique_ptr<CNewFileBeside> file, const std::string& name, const std::string& failureText) override;
    int Append(CAppendedFile& file, const std::string& bytes, const std::string& name,
               const std::string& failureText) override;

    // Log text, written once the files handed before it are in place; text
    // that ends a line closes the work handed before it. 0, or the errno of
    // the batch's failure.
    int HoldText(const std::string& text);

    // Every waiting file to disk and in place, in the order handed, and the
    // text before the last line end written; returns once that is done: 0,
    // or the errno of the first failure (that file and everything after it
    // is dropped; the names keep what they held). Afterwards the batch
    // holds no descriptor.
    int Flush();
    // The job's end: as Flush, the text of a line left open included, and
    // then the batch's thread ends. 0, or the errno of the first failure.
    int Finish();
    // For a stop: what the last line end closed goes to disk and in place
    // with its text, and the work after it leaves nothing (a file being
    // written beside its name included); returns once that is done. From
    // then on the batch takes nothing: a writer that comes to it waits for
    // the end of the process.
    void KeepFinished();

    PlacingFailure Failure() const;

private:
    struct NewFile {
        std::unique_ptr<CNewFileBeside> file;
        std::string name;
        std::string failureText;
    };
    struct AppendedBytes {
        CAppendedFile* owner;
        // The owner's descriptor, read when the bytes were handed: the
        // batch's thread uses it without the lock.
        int fd;
        off_t length;
        std::string failureText;
    };
    struct Text {
        std::string text;
    };
    using Item = std::variant<NewFile, AppendedBytes, Text>;
    using Items = std::vector<Item>;
    using Lock = std::unique_lock<std::mutex>;
    // How much of the waiting work a round takes.
    enum class Reach {
        Closed,          // up to the last line end
        AllButOpenText,  // every file and append, the text of a line still open left
        Everything,      // the open text too
    };

    // The job's thread.
    void Take(Item item);
    bool TakeText(const std::string& text);
    void AskForRound(Lock& lock, Reach reach);
    void FitToFreeDescriptors();
    bool Full() const;
    // Once a stop holds the batch, the job's thread waits for the end of
    // the process: nothing may be added, and nothing placed after the stop.
    void WaitForTheEndIfStopped(Lock& lock);

    // The batch's thread.
    void RunPlacer();
    bool RoundDue() const;
    std::chrono::steady_clock::time_point NextDue() const;
    Items TakeToSend(Reach reach);
    void Stop(Lock& lock);
    // Syncs the bytes of the items, puts the files under their names, syncs
    // the names and writes the text, the lock let go while the disk works.
    void PlaceRound(Lock& lock, Items& items);
    struct Outcome {
        // The items before it are on disk and in place.
        size_t failedAt = 0;
        PlacingFailure failure;
    };
    static Outcome SyncBytes(const Items& items);
    static Outcome PutUnderNames(Items& items, size_t upTo);
    static int SyncNames(const Items& items, size_t upTo);
    PlacingFailure WriteText(const Items& items, size_t upTo);
    void Fail(const PlacingFailure& failure);
    static void Drop(Items& items, size_t from);

    CHeldLineWriter& m_lines;

    // Guards every field below it; the batch's thread lets it go while the
    // disk works, never while it changes them.
    mutable std::mutex m_mutex;
    // The batch's thread waits on the first, the job's and the stop's on
    // the second.
    std::condition_variable m_placerWake;
    std::condition_variable m_writerWake;
    size_t m_batchFiles;
    Items m_filling;
    size_t m_fillingFiles = 0;
    size_t m_fillingNamed = 0;
    // Its files and appends.
    size_t m_fillingWork = 0;
    // The items of the filling batch that its last line end closed, and
    // how many of them are files or appends.
    size_t m_closedItems = 0;
    size_t m_closedWork = 0;
    std::chrono::steady_clock::time_point m_closedSince;
    // The appended files whose item in the filling batch no line closed
    // yet, by owner: their later appends lengthen that item.
    std::map<CAppendedFile*, size_t> m_openAppends;
    // Files being written beside their names under a name of their own,
    // removed when a stop drops their work.
    std::set<std::string> m_namesBeingWritten;
    // A round asked by the job (ticket numbers: asked, and answered by the
    // batch's thread once done), and how far the asked rounds reach.
    unsigned long m_roundsAsked = 0;
    unsigned long m_roundsAnswered = 0;
    Reach m_askedReach = Reach::Closed;
    // A full batch waits until the batch's thread has taken it.
    bool m_fullAsked = false;
    bool m_finishAsked = false;
    bool m_stopAsked = false;
    // The batch's thread has left (finished or stopped).
    bool m_placerGone = false;
    PlacingFailure m_failure;

    std::thread m_placer;
};
