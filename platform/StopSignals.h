// A command that writes many files keeps what it finished when it is asked
// to stop (SIGTERM, SIGINT): while a CStopOnSignal lives, the first such
// signal runs the command's own stop on a thread of its own, whatever the
// command is busy with. That stop puts what was finished in place and then
// ends the process by the same signal, so that whoever sent it (a shell, a
// service manager) sees the process end by it as before. A second signal,
// or a stop that has not ended the process kStopGraceSeconds after the
// first signal, ends it at once.
#pragma once

#include <functional>
#include <thread>

class CStopOnSignal {
public:
    // What a stop does with the signal that asked for it; it should end
    // the process (EndBySignal), which is ended when it returns.
    using OnStop = std::function<void(int signal)>;

    // Only one lives at a time: a second throws std::logic_error. A signal
    // the process was started to ignore (SIGINT of a job run in the
    // background) stays ignored.
    explicit CStopOnSignal(OnStop onStop);
    // The dispositions the process had before, put back; a stop under way
    // ends the process first.
    ~CStopOnSignal();
    CStopOnSignal(const CStopOnSignal&) = delete;
    CStopOnSignal& operator=(const CStopOnSignal&) = delete;

    // Ends the process by the signal, from any thread, whatever the
    // signal's disposition and mask were.
    [[noreturn]] static void EndBySignal(int signal);

private:
    void Watch();

    OnStop m_onStop;
    std::thread m_watcher;
};

// How long a stopped command may take to put its files in place.
constexpr unsigned kStopGraceSeconds = 20;
