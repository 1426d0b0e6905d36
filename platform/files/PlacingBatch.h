// Many small files written one after another, each told of as it is done
// (a picture per page): syncing each file before it is placed and told of
// waits for the disk once a file, many times the cost of writing it. A
// placing batch takes the finished files and the log lines that follow
// them, and puts the files in place and writes the lines a batch at a time:
// a file takes its name only once its bytes are on disk, and a line is
// written only once the names before it are on disk too. One sync of the
// file system, on a thread of its own while the next batch is written,
// makes the bytes of one batch and the names of the one before it last.
//
// The command that writes the files makes the batch and hands it to what
// writes its files and its log; files are placed and lines written on the
// thread that made it. A batch goes to disk when it is full, or once it is
// a moment old, so that files and lines appear while a long command runs.
// It never holds more files than the descriptors still free when it was
// made allow; a writer that cannot open a file for want of a descriptor
// calls Flush, which lets go of every one the batch holds, and tries again.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <sys/types.h>
#include <thread>
#include <variant>
#include <vector>

#include "platform/files/AtomicFile.h"

// What writes the log lines a batch held back, once the files before them
// are on disk.
class CHeldLineWriter {
public:
    // The text of one or more whole entries, in the order they were held.
    // A failure throws; the command ends with it.
    virtual void WriteHeldText(const std::string& text) = 0;

protected:
    ~CHeldLineWriter() = default;
};

// A file appended to in place (through its own descriptor) whose appended
// bytes a batch keeps on disk. Told on the batch's thread.
class CAppendedFile {
public:
    // Its first length bytes are on disk.
    virtual void KeptOnDisk(off_t length) = 0;
    // What was appended after the length last kept may be lost: the file
    // goes back to that length.
    virtual void NotKeptOnDisk() = 0;

protected:
    ~CAppendedFile() = default;
};

class CPlacingBatch {
public:
    CPlacingBatch();
    // Drops what still waits: files not placed leave nothing behind, lines
    // not written are not written, appended files go back to what is on
    // disk.
    ~CPlacingBatch();
    CPlacingBatch(const CPlacingBatch&) = delete;
    CPlacingBatch& operator=(const CPlacingBatch&) = delete;

    // Takes a new file, written whole (every writer's own descriptor
    // closed), to be put under name, replacing what it held, once it is on
    // disk. 0, or an errno: of this file when the name cannot take it (a
    // folder holds it: EISDIR), the batch going on; else of the first file
    // that failed (Failure, FailedName), and from then on every file is
    // dropped and this errno given.
    int Place(std::unique_ptr<CNewFileBeside> file, const std::string& name);
    // The first length bytes of a file already in place, appended to
    // through fd, reach the disk before the lines held after this; the
    // file is told how far it is kept. 0, or the batch's failure.
    int KeepAppended(CAppendedFile& file, int fd, const std::string& name, off_t length);
    // Writes the text through the writer once the files taken before it are
    // in place: at once when none waits.
    void HoldLine(CHeldLineWriter& writer, const std::string& text);
    bool Waiting() const { return !m_filling.empty() || m_going.items || !m_named.empty(); }

    // Every waiting file to disk and in place, in the order taken, and the
    // lines written: 0, or the errno of the first file that failed. That
    // file and every file and line after it are dropped; the names keep
    // what they held. A line whose writing throws passes on and the rest
    // are dropped. Afterwards the batch holds no descriptor.
    int Flush();
    // The errno of the first failure, 0 while there was none.
    int Failure() const { return m_failure; }
    const std::string& FailedName() const { return m_failedName; }
    // The most files one batch takes.
    size_t BatchFiles() const { return m_batchFiles; }

private:
    // A descriptor of the batch's own, closed with it.
    struct Descriptor {
        explicit Descriptor(int descriptor) : fd(descriptor) {}
        ~Descriptor();
        Descriptor(const Descriptor&) = delete;
        Descriptor& operator=(const Descriptor&) = delete;
        int fd;
    };
    struct NewFile {
        std::unique_ptr<CNewFileBeside> file;
        std::string name;
    };
    struct AppendedBytes {
        CAppendedFile* owner;
        std::unique_ptr<Descriptor> kept;
        std::string name;
        off_t length;
    };
    struct HeldLine {
        CHeldLineWriter* writer;
        std::string text;
    };
    // A new file in place whose name is not yet synced.
    struct PlacedName {
        std::string name;
    };
    using Item = std::variant<NewFile, AppendedBytes, HeldLine>;
    using Items = std::vector<Item>;
    // Synced bytes whose names, or the lines behind them, wait for the next
    // sync.
    using Settled = std::variant<PlacedName, HeldLine>;
    using SettledItems = std::vector<Settled>;
    // What the sync of a batch found: how many of its items came before
    // the first file that failed, and that failure (or the failure of the
    // names of the batch before it).
    struct Outcome {
        size_t synced = 0;
        int failure = 0;
        std::string failedName;
        bool namesFailed = false;
    };
    // A batch whose bytes go to disk on a thread of its own, with the names
    // of the batch before it.
    struct Going {
        std::unique_ptr<Items> items;
        std::thread worker;
        std::atomic<bool> done{false};
        Outcome outcome;
    };

    void Take(Item item, bool isFile);
    bool Full() const;
    bool Due() const;
    // The filled batch on its way, after the one before it has arrived.
    void SendFilled();
    static Outcome SyncGoing(const Items& items, const std::vector<std::string>& namedFolders);
    // The name of the file an item holds, null for a line.
    static const std::string* FileNameOf(const Item& item);
    // The first name among the names placed last, "" when none.
    std::string FirstNamed() const;
    // Waits for the batch on its way: the lines behind the names it made
    // last are written, and its own files take their names.
    void Receive();
    // Receive, when the batch on its way has arrived already.
    void ReceiveArrived();
    // The names placed last synced here and now, and their lines written.
    void SyncNamed();
    void WriteNamedLines();
    void SettleSynced(Items& items, size_t synced);
    void Fail(int err, const std::string& name);
    void DropFilling();
    static void Drop(Items& items, size_t from);
    std::vector<std::string> NamedFolders() const;

    size_t m_batchFiles;
    Items m_filling;
    size_t m_fillingFiles = 0;
    std::chrono::steady_clock::time_point m_fillingSince;
    // The appended files the filling batch keeps already, by owner.
    std::map<CAppendedFile*, size_t> m_appendedInFilling;
    Going m_going;
    SettledItems m_named;
    int m_failure = 0;
    std::string m_failedName;
};

// ReplaceFileAtomically of the bytes, through the placing batch when one
// is given: the name then takes them with the batch. A file that cannot be
// made for want of a descriptor is made again once the batch let go of its
// own. 0, or the errno; failedName names the file the failure concerns
// (path, or a file the batch took earlier).
int ReplaceFileInBatch(CPlacingBatch* batch, const std::string& path, const void* bytes, size_t size, mode_t mode,
                       std::string& failedName);

// True for the errno of a file that could not be opened for want of a
// descriptor (the process's or the system's).
bool IsOutOfDescriptors(int err);

// Runs the attempt to open or make a file (0, or the errno); when it fails
// for want of a descriptor and a batch is given, the batch lets go of its
// own first and the attempt runs once more. 0, or the errno.
int MakingRoom(CPlacingBatch* batch, const std::function<int()>& attempt);
