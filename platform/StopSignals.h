// A command that writes many files keeps what it finished when it is asked
// to stop (SIGTERM, SIGINT, or SIGHUP from a terminal or session that
// closed): while a CStopOnSignal lives, the first such signal runs the
// command's own stop, whatever the command is busy with, and then ends the
// process by the same signal, so that whoever sent it (a shell, a service
// manager) sees the process end by it as before. A second signal ends it at
// once, and a stop that has not returned kStopGraceSeconds after the first
// signal is not waited for. The process is ended in one place: the
// watcher's thread, once the stop returned or its grace ran out.
#pragma once

#include <functional>
#include <thread>

class CStopOnSignal {
public:
    // What a stop does before the process ends; it runs on a thread of its
    // own, which the process does not wait for beyond the grace.
    using OnStop = std::function<void(int signal)>;

    // Only one lives at a time: a second throws std::logic_error. A signal
    // the process was started to ignore (SIGINT of a job run in the
    // background, SIGHUP under nohup) stays ignored.
    explicit CStopOnSignal(OnStop onStop);
    // The dispositions the process had before, put back; a stop under way
    // ends the process first, and a signal that comes meanwhile meets the
    // disposition put back.
    ~CStopOnSignal();
    CStopOnSignal(const CStopOnSignal&) = delete;
    CStopOnSignal& operator=(const CStopOnSignal&) = delete;

private:
    // The watcher's thread.
    void Watch();

    OnStop m_onStop;
    std::thread m_watcher;
};

// How long a stopped command may take to put its files in place.
constexpr unsigned kStopGraceSeconds = 20;
