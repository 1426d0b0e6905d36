#include "platform/StopSignals.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <ctime>
#include <semaphore.h>
#include <signal.h>
#include <stdexcept>
#include <unistd.h>

namespace {

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr int kStopSignalCount = 3;
// g_requested once the stop's dispositions went back: a handler that
// started before meets it and hands its signal to them.
constexpr int kNoMoreStops = -1;

// Written by the handler on whichever thread the signal meets, read by the
// watcher: it must be an atomic that needs no lock.
static_assert(std::atomic<int>::is_always_lock_free, "the stop is noted from a signal handler");
std::atomic<int> g_requested{0};
std::atomic<bool> g_live{false};
// Posted by the handler (sem_post is safe there), or by the destructor to
// let the watcher go.
sem_t g_noted;
// Posted by the stop once it returned.
sem_t g_stopped;
// Written by the constructor before any handler is set, read by the
// handler and the destructor.
struct sigaction g_previous[kStopSignalCount];
bool g_handled[kStopSignalCount] = {false, false, false};

void SetDisposition(int signal, void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

// Only async-signal-safe calls here.
void NoteRequest(int signal)
{
    const int savedErrno = errno;
    int none = 0;
    if (g_requested.compare_exchange_strong(none, signal)) {
        // The next stop signal ends the process as it would have without us.
        for (int i = 0; i < kStopSignalCount; ++i)
            if (g_handled[i])
                SetDisposition(kStopSignals[i], SIG_DFL);
        sem_post(&g_noted);
    } else if (none == kNoMoreStops) {
        raise(signal);
    }
    errno = savedErrno;
}

// Waits for the semaphore until the deadline: false when it passed.
bool WaitUntil(sem_t& semaphore, const timespec& deadline)
{
    for (;;) {
        if (sem_timedwait(&semaphore, &deadline) == 0)
            return true;
        if (errno != EINTR)
            return false;
    }
}

timespec GraceDeadline()
{
    timespec deadline;
    clock_gettime(CLOCK_REALTIME, &deadline);
    deadline.tv_sec += kStopGraceSeconds;
    return deadline;
}

// Ends the process by the signal, whatever the signal's disposition and
// mask were.
[[noreturn]] void EndBySignal(int signal)
{
    SetDisposition(signal, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    raise(signal);
    _exit(128 + signal);
}

}  // namespace

CStopOnSignal::CStopOnSignal(OnStop onStop) : m_onStop(std::move(onStop))
{
    bool expected = false;
    if (!g_live.compare_exchange_strong(expected, true))
        throw std::logic_error("a stop on signal is already noted");
    g_requested = 0;
    sem_init(&g_noted, 0, 0);
    sem_init(&g_stopped, 0, 0);
    try {
        m_watcher = std::thread([this] { Watch(); });
    } catch (...) {
        sem_destroy(&g_stopped);
        sem_destroy(&g_noted);
        g_live = false;
        throw;
    }
    for (int i = 0; i < kStopSignalCount; ++i) {
        sigaction(kStopSignals[i], nullptr, &g_previous[i]);
        g_handled[i] = g_previous[i].sa_handler != SIG_IGN;
        if (g_handled[i])
            SetDisposition(kStopSignals[i], NoteRequest);
    }
}

CStopOnSignal::~CStopOnSignal()
{
    for (int i = 0; i < kStopSignalCount; ++i)
        if (g_handled[i])
            sigaction(kStopSignals[i], &g_previous[i], nullptr);
    // Either a stop was noted first (the watcher ends the process and the
    // join never returns), or no handler notes one from here on.
    int none = 0;
    if (g_requested.compare_exchange_strong(none, kNoMoreStops))
        sem_post(&g_noted);
    m_watcher.join();
    sem_destroy(&g_stopped);
    sem_destroy(&g_noted);
    g_live = false;
}

void CStopOnSignal::Watch()
{
    while (sem_wait(&g_noted) != 0 && errno == EINTR) {
    }
    const int signal = g_requested;
    if (signal == kNoMoreStops)
        return;
    const timespec deadline = GraceDeadline();
    // On a thread of its own: however the stop fares (a disk that hangs),
    // the process ends here in time.
    std::thread([this, signal] {
        try {
            m_onStop(signal);
        } catch (...) {
        }
        sem_post(&g_stopped);
    }).detach();
    WaitUntil(g_stopped, deadline);
    EndBySignal(signal);
}
