/*
 * Forks a child that installs a seccomp filter making fsync, fdatasync, syncfs and sync_file_range
 * fail with a chosen errno, runs the action there, and returns its exit code to the parent. The
 * filter must be in place before the action runs, and it stays with the child until it exits.
 */
#include "support/FailingSync.h"

#include <cstddef>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ZAVTest {

namespace {

#if defined(__x86_64__)
constexpr unsigned kAuditArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr unsigned kAuditArch = AUDIT_ARCH_AARCH64;
#else
#error "no seccomp architecture for this machine"
#endif

// The exit code of a child whose filter could not be installed.
constexpr int kNoFilter = 126;

bool InstallFailingSyncs(int err)
{
    // SECCOMP_RET_DATA keeps only the low 16 bits of err, so for err 5 each matched call returns
    // -1 with errno 5.
    const unsigned failing = SECCOMP_RET_ERRNO | (static_cast<unsigned>(err) & SECCOMP_RET_DATA);
    // Jump offsets count the instructions skipped: a call of another architecture reaches the
    // first allow, fsync jumps 4 to the failing return with each later number one less, and any
    // other call reaches the second allow.
    struct sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kAuditArch, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fsync, 4, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fdatasync, 3, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_syncfs, 2, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_sync_file_range, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, failing),
    };
    struct sock_fprog program = {static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
    // No-new-privs must be set first, or an unprivileged process may not install the filter.
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

}  // namespace

int WithFailingSyncs(int err, const std::function<int()>& action)
{
    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        if (!InstallFailingSyncs(err))
            _exit(kNoFilter);
        // _exit: the child runs no handlers of the parent's tests.
        _exit(action());
    }
    int status = 0;
    // An action that itself returns 126 is also reported as -1.
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == kNoFilter)
        return -1;
    return WEXITSTATUS(status);
}

}  // namespace ZAVTest
