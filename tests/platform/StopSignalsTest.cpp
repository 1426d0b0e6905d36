// Each case runs in a child process of its own (a death test re-run from
// the start, so that the child holds none of the test program's threads):
// a stop ends its process, and a stop on signal changes the dispositions
// of the whole process.
#include "platform/StopSignals.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <signal.h>
#include <stdexcept>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

// Hang guard of a child, far beyond the grace a stop has: a child that
// hangs is ended by SIGALRM, or exits normally where it blocks SIGALRM;
// either fails its case.
constexpr unsigned kChildHangGuardSeconds = 300;
// Long enough for a stop that was wrongly asked for to have ended the
// child: what has not happened by then shows nothing was asked.
constexpr auto kMomentForAStop = std::chrono::milliseconds(500);

// Only a write: safe in a handler and on any thread of a child that is
// about to end.
void Say(const char* text)
{
    const ssize_t ignored = write(STDERR_FILENO, text, strlen(text));
    (void)ignored;
}

// The first thing a child does.
void GuardAgainstHanging()
{
    alarm(kChildHangGuardSeconds);
}

// Where a child waits for its stop to end it; exiting normally instead
// fails the case.
[[noreturn]] void WaitToBeEnded()
{
    std::this_thread::sleep_for(std::chrono::seconds(kChildHangGuardSeconds));
    Say("never ended\n");
    _exit(0);
}

volatile sig_atomic_t g_earlierHandlerRan = 0;

void EarlierHandler(int)
{
    g_earlierHandlerRan = 1;
}

class StopSignals : public testing::Test {
protected:
    void SetUp() override
    {
        m_style = GTEST_FLAG_GET(death_test_style);
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }
    void TearDown() override { GTEST_FLAG_SET(death_test_style, m_style); }

private:
    std::string m_style;
};

}  // namespace

// The first signal runs the stop on a thread of its own while the rest of
// the process goes on, and once the stop returns the process ends by that
// signal, as whoever sent it expects.
TEST_F(StopSignals, TheFirstSignalRunsTheStopOnItsOwnThreadThenEndsByIt)
{
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        EXPECT_EXIT(
            {
                GuardAgainstHanging();
                const std::thread::id main = std::this_thread::get_id();
                CStopOnSignal stop([main, signal](int asked) {
                    if (asked == signal && std::this_thread::get_id() != main)
                        Say("stop on its own thread; ");
                    // A stop that takes a while is waited for.
                    std::this_thread::sleep_for(kMomentForAStop);
                    Say("stop done\n");
                });
                kill(getpid(), signal);
                WaitToBeEnded();
            },
            testing::KilledBySignal(signal), "stop on its own thread; stop done");
    }
}

// A second signal while the stop is under way ends the process at once,
// by that second signal, as it would have without the stop.
TEST_F(StopSignals, ASecondSignalEndsTheProcessAtOnce)
{
    const struct {
        int first;
        int second;
    } cases[] = {{SIGTERM, SIGINT}, {SIGINT, SIGTERM}, {SIGHUP, SIGTERM}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(strsignal(c.first)) + ", then " + strsignal(c.second));
        EXPECT_EXIT(
            {
                GuardAgainstHanging();
                const int second = c.second;
                CStopOnSignal stop([second](int) {
                    Say("stopping; ");
                    kill(getpid(), second);
                    WaitToBeEnded();
                });
                kill(getpid(), c.first);
                WaitToBeEnded();
            },
            testing::KilledBySignal(c.second), "stopping; ");
    }
}

// A stop that never returns (a disk that hangs) does not keep the process:
// it ends by the signal once the grace has passed, also where SIGALRM is
// blocked. Takes the whole grace.
TEST_F(StopSignals, AStopThatNeverEndsIsEndedAfterTheGrace)
{
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EXIT(
        {
            GuardAgainstHanging();
            sigset_t alarm;
            sigemptyset(&alarm);
            sigaddset(&alarm, SIGALRM);
            pthread_sigmask(SIG_BLOCK, &alarm, nullptr);
            CStopOnSignal stop([](int) {
                Say("stop hangs\n");
                WaitToBeEnded();
            });
            kill(getpid(), SIGTERM);
            WaitToBeEnded();
        },
        testing::KilledBySignal(SIGTERM), "stop hangs");
    // Not cut short: a lower bound, which a slow machine only lengthens.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(kStopGraceSeconds));
}

// Two could not both own the signals: a second one is refused while the
// first lives, and another may be made once it is gone.
TEST_F(StopSignals, OnlyOneLivesAtATime)
{
    EXPECT_EXIT(
        {
            GuardAgainstHanging();
            {
                const CStopOnSignal first([](int) {});
                try {
                    const CStopOnSignal second([](int) {});
                    Say("second made; ");
                } catch (const std::logic_error&) {
                    Say("second refused; ");
                }
            }
            {
                const CStopOnSignal again([](int) {});
                Say("another once the first is gone\n");
            }
            _exit(0);
        },
        testing::ExitedWithCode(0), "^second refused; another once the first is gone\n$");
}

// Once the stop on signal is gone the process has the dispositions it had
// before, a handler of its own included. A signal the process was started
// to ignore stays ignored meanwhile: it asks for no stop.
TEST_F(StopSignals, TheEarlierDispositionsComeBack)
{
    const struct {
        int signal;
        void (*earlier)(int);
        const char* name;
    } cases[] = {{SIGTERM, EarlierHandler, "SIGTERM handled"}, {SIGINT, EarlierHandler, "SIGINT handled"},
                 {SIGHUP, EarlierHandler, "SIGHUP handled"},   {SIGTERM, SIG_IGN, "SIGTERM ignored"},
                 {SIGINT, SIG_IGN, "SIGINT ignored"},          {SIGHUP, SIG_IGN, "SIGHUP ignored (nohup)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(
            {
                GuardAgainstHanging();
                struct sigaction earlier = {};
                earlier.sa_handler = c.earlier;
                sigemptyset(&earlier.sa_mask);
                sigaction(c.signal, &earlier, nullptr);
                struct sigaction now = {};
                {
                    const CStopOnSignal stop([](int) { Say("stopped; "); });
                    if (c.earlier == SIG_IGN) {
                        sigaction(c.signal, nullptr, &now);
                        if (now.sa_handler != SIG_IGN)
                            Say("no longer ignored; ");
                        kill(getpid(), c.signal);
                        std::this_thread::sleep_for(kMomentForAStop);
                    }
                }
                sigaction(c.signal, nullptr, &now);
                if (now.sa_handler != c.earlier)
                    Say("not put back; ");
                raise(c.signal);
                if (c.earlier != SIG_IGN && !g_earlierHandlerRan)
                    Say("handler not run; ");
                Say("done\n");
                _exit(0);
            },
            testing::ExitedWithCode(0), "^done\n$");
    }
}

// Only the signals that ask a command to stop are taken: a broken pipe and
// a quit keep their usual meaning.
TEST_F(StopSignals, OtherSignalsKeepTheirMeaning)
{
    EXPECT_EXIT(
        {
            GuardAgainstHanging();
            const CStopOnSignal stop([](int) { Say("stopped; "); });
            for (const int signal : {SIGPIPE, SIGQUIT}) {
                struct sigaction now = {};
                sigaction(signal, nullptr, &now);
                if (now.sa_handler != SIG_DFL)
                    Say("taken; ");
            }
            raise(SIGPIPE);
            WaitToBeEnded();
        },
        testing::KilledBySignal(SIGPIPE), "^$");
}
