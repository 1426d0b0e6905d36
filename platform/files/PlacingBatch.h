// Many small files written one after another, each reported as it is done
// (a picture per page): syncing each file before it is placed and reported
// waits for the disk once a file, many times the cost of writing it. A
// placing batch takes the finished files and the reports that follow them,
// and puts the files in place and gives the reports a batch at a time: a
// file takes its name only once its bytes are on disk, and a report is
// given only once the names before it are on disk too. One sync of the
// file system, on a thread of its own while the next batch is written,
// makes the bytes of one batch and the names of the one before it last.
//
// A batch serves the thread that made it while it lives (Current), so that
// the layers that place files and give reports find it without being told.
// Files are placed and reports given on that thread.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/files/AtomicFile.h"

class CPlacingBatch {
public:
    CPlacingBatch();
    // Drops what still waits: files not placed leave nothing behind, reports
    // not given are not given.
    ~CPlacingBatch();
    CPlacingBatch(const CPlacingBatch&) = delete;
    CPlacingBatch& operator=(const CPlacingBatch&) = delete;

    // The batch of this thread, or null.
    static CPlacingBatch* Current();

    // Takes a new file, written whole (every writer's own descriptor
    // closed), to be put under name, replacing what it held, once it is on
    // disk. 0, or an errno: of this file when the name cannot take it (a
    // folder holds it: EISDIR), the batch going on; else of the first file
    // that failed (Failure, FailedName), and from then on every file is
    // dropped and this errno given.
    int Place(std::unique_ptr<CNewFileBeside> file, const std::string& name);
    // The bytes written so far to a file already in place (one appended to
    // through the descriptor) reach the disk before the reports given after
    // this. 0, or the batch's failure (FailedName); the batch then names
    // this file when the failure is its own.
    int KeepOnDisk(int fd, const std::string& name);
    // Gives the report once the files taken before it are in place: at once
    // when none waits.
    void Report(std::function<void()> report);
    bool Waiting() const { return !m_filling.empty() || m_going.items || !m_named.empty(); }

    // Every waiting file to disk and in place, in the order taken, and the
    // reports given: 0, or the errno of the first file that failed. That file
    // and every file and report after it are dropped; the names keep what
    // they held. A report that throws passes on and the rest are dropped.
    int Flush();
    // The errno of the first failure, 0 while there was none.
    int Failure() const { return m_failure; }
    const std::string& FailedName() const { return m_failedName; }

private:
    // A descriptor of its own of a file in place, closed with it.
    struct Kept {
        explicit Kept(int descriptor) : fd(descriptor) {}
        ~Kept();
        Kept(const Kept&) = delete;
        Kept& operator=(const Kept&) = delete;
        int fd;
    };
    // A new file with its name, a kept file with its name, or a report.
    struct Item {
        std::unique_ptr<CNewFileBeside> file;
        std::string name;
        std::function<void()> report;
        std::unique_ptr<Kept> kept;
    };
    using Items = std::vector<Item>;
    // A batch whose bytes go to disk on a thread of its own, with the names
    // of the batch before it: how many of its items came before the first
    // file that failed, and that failure (or the failure of the names).
    struct Going {
        std::unique_ptr<Items> items;
        std::thread worker;
        size_t synced = 0;
        int failure = 0;
        std::string failedName;
        bool namesFailed = false;
    };

    bool Full() const;
    // The filled batch on its way, after the one before it has arrived.
    void SendFilled();
    // Waits for the batch on its way: the reports behind the names it made
    // last are given, and its own files take their names.
    void Receive();
    // The names placed last synced here and now, and their reports given.
    void SyncNamed();
    void GiveNamedReports();
    void PlaceSynced(Items& items, size_t synced);
    void Fail(int err, const std::string& name);
    // The name of the first file among the items (new or kept), "" when
    // none.
    static const std::string& FirstFileName(const Items& items);

    size_t m_batchFiles;
    Items m_filling;
    size_t m_fillingFiles = 0;
    // The kept files the filling batch syncs already, by descriptor.
    std::set<int> m_keptInFilling;
    Going m_going;
    // Files in place whose names are not yet synced, with the reports
    // behind them.
    Items m_named;
    int m_failure = 0;
    std::string m_failedName;
    CPlacingBatch* m_outer;
};

// ReplaceFileAtomically of the bytes, through the thread's placing batch when
// there is one: the name then takes them with the batch. 0, or the errno;
// failedName names the file the failure concerns (path, or a file the batch
// took earlier).
int ReplaceFileInBatch(const std::string& path, const void* bytes, size_t size, mode_t mode, std::string& failedName);
