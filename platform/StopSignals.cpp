#include "platform/StopSignals.h"

#include <csignal>
#include <signal.h>
#include <cstdlib>
#include <unistd.h>

namespace {

constexpr int kStopSignals[] = {SIGTERM, SIGINT};

volatile sig_atomic_t g_requested = 0;
struct sigaction g_previous[2];
volatile sig_atomic_t g_handled[2] = {0, 0};
struct sigaction g_previousAlarm;

void SetDisposition(int signal, void (*handler)(int), struct sigaction* previous)
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, previous);
}

// Only async-signal-safe calls here.
void EndNow(int)
{
    SetDisposition(g_requested, SIG_DFL, nullptr);
    raise(g_requested);
    _exit(128 + g_requested);
}

void NoteRequest(int signal)
{
    g_requested = signal;
    // The next stop signal ends the process as it would have without us.
    for (int i = 0; i < 2; ++i)
        if (g_handled[i])
            SetDisposition(kStopSignals[i], SIG_DFL, nullptr);
    SetDisposition(SIGALRM, EndNow, nullptr);
    alarm(kStopGraceSeconds);
}

}  // namespace

CStopOnSignal::CStopOnSignal()
{
    g_requested = 0;
    sigaction(SIGALRM, nullptr, &g_previousAlarm);
    for (int i = 0; i < 2; ++i) {
        sigaction(kStopSignals[i], nullptr, &g_previous[i]);
        // A signal the process was started to ignore (SIGINT of a job run in
        // the background) stays ignored.
        g_handled[i] = g_previous[i].sa_handler != SIG_IGN;
        if (g_handled[i])
            SetDisposition(kStopSignals[i], NoteRequest, nullptr);
    }
}

CStopOnSignal::~CStopOnSignal()
{
    // A stop asked for after the command's last look still ends it.
    if (g_requested)
        EndByRequestedSignal();
    for (int i = 0; i < 2; ++i)
        sigaction(kStopSignals[i], &g_previous[i], nullptr);
}

int CStopOnSignal::RequestedSignal()
{
    return g_requested;
}

void CStopOnSignal::EndByRequestedSignal()
{
    const int signal = g_requested;
    SetDisposition(signal, SIG_DFL, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    raise(signal);
    _exit(128 + signal);
}
