#include "platform/StopSignals.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <semaphore.h>
#include <signal.h>
#include <stdexcept>
#include <unistd.h>

namespace {

constexpr int kStopSignals[] = {SIGTERM, SIGINT};
constexpr int kStopSignalCount = 2;

// Written by the handler on whichever thread the signal meets, read by the
// watcher: it must be an atomic that needs no lock.
static_assert(std::atomic<int>::is_always_lock_free, "the stop is noted from a signal handler");
std::atomic<int> g_requested{0};
std::atomic<bool> g_live{false};
// Posted by the handler (sem_post is safe there), or by the destructor to
// let the watcher go.
sem_t g_noted;
struct sigaction g_previous[kStopSignalCount];
bool g_handled[kStopSignalCount] = {false, false};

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
    }
    errno = savedErrno;
}

}  // namespace

CStopOnSignal::CStopOnSignal(OnStop onStop) : m_onStop(std::move(onStop))
{
    bool expected = false;
    if (!g_live.compare_exchange_strong(expected, true))
        throw std::logic_error("a stop on signal is already noted");
    g_requested = 0;
    sem_init(&g_noted, 0, 0);
    try {
        m_watcher = std::thread([this] { Watch(); });
    } catch (...) {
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
    // A signal noted before the dispositions went back is a stop under way:
    // the watcher ends the process and this join never returns.
    sem_post(&g_noted);
    m_watcher.join();
    sem_destroy(&g_noted);
    // A handler that began before the dispositions went back and noted its
    // signal after the watcher looked: the stop still ends the process.
    if (const int signal = g_requested.exchange(0))
        EndBySignal(signal);
    g_live = false;
}

void CStopOnSignal::Watch()
{
    while (sem_wait(&g_noted) != 0 && errno == EINTR) {
    }
    const int signal = g_requested;
    if (signal == 0)
        return;
    // However the stop fares (a disk that hangs), the process ends in time.
    std::thread([signal] {
        std::this_thread::sleep_for(std::chrono::seconds(kStopGraceSeconds));
        EndBySignal(signal);
    }).detach();
    try {
        m_onStop(signal);
    } catch (...) {
    }
    EndBySignal(signal);
}

void CStopOnSignal::EndBySignal(int signal)
{
    SetDisposition(signal, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    raise(signal);
    _exit(128 + signal);
}
