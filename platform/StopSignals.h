// A command that writes many files keeps what it finished when it is asked
// to stop (SIGTERM, SIGINT): while a CStopOnSignal lives, the first such
// signal only notes the request. The command looks for it between its
// items, puts what it finished in place, and then ends by the same signal,
// so that whoever sent it (a shell, a service manager) sees the process end
// by it as before. A second signal, or a command that has not ended
// kStopGraceSeconds after the first, ends the process at once.
#pragma once

class CStopOnSignal {
public:
    CStopOnSignal();
    // The dispositions the process had before; or, when a stop was asked
    // for, the end of the process by its signal.
    ~CStopOnSignal();
    CStopOnSignal(const CStopOnSignal&) = delete;
    CStopOnSignal& operator=(const CStopOnSignal&) = delete;

    // The signal that asked for the stop, 0 while none did (or no
    // CStopOnSignal lives).
    static int RequestedSignal();
    // Ends the process by the signal that asked for the stop.
    [[noreturn]] static void EndByRequestedSignal();
};

// How long a stopped command may take to put its files in place.
constexpr unsigned kStopGraceSeconds = 20;
