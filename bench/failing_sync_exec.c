/* Runs a program whose every sync call fails, as on a disk that lost a
 * write: a seccomp filter makes fsync, fdatasync, syncfs, sync_file_range
 * and sync return EIO (or the errno given), and the program is then
 * executed with the filter in place. Writes, renames and links work as
 * ever, so the program meets the failure only where the kernel would report
 * it, with none of its own code replaced.
 *   cc -o failing_sync_exec bench/failing_sync_exec.c
 *   failing_sync_exec [-e ERRNO] PROGRAM ARGS...
 * Exits 126 when the filter cannot be installed and 127 when the program
 * cannot be executed, as a shell does.
 */
#include <errno.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#if defined(__x86_64__)
#define AUDIT_ARCH_HERE AUDIT_ARCH_X86_64
#elif defined(__aarch64__)
#define AUDIT_ARCH_HERE AUDIT_ARCH_AARCH64
#else
#error "no seccomp architecture for this machine"
#endif

/* Some machines name the call sync_file_range2 only; match it there too. */
#ifndef __NR_sync_file_range
#define __NR_sync_file_range __NR_sync_file_range2
#endif

static int install_failing_syncs(int err)
{
    const unsigned failing = SECCOMP_RET_ERRNO | ((unsigned)err & SECCOMP_RET_DATA);
    /* A call of another architecture (a 32-bit call on a 64-bit kernel)
     * is let through: its numbers mean other calls. */
    struct sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_HERE, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fsync, 5, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fdatasync, 4, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_syncfs, 3, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_sync_file_range, 2, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_sync, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, failing),
    };
    struct sock_fprog program = {(unsigned short)(sizeof filter / sizeof filter[0]), filter};
    /* Without NO_NEW_PRIVS an unprivileged process may not install a
     * filter; it also keeps the program from gaining rights the filter
     * would then constrain. */
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

int main(int argc, char** argv)
{
    int err = EIO;
    int first = 1;
    if (argc > 2 && strcmp(argv[1], "-e") == 0) {
        err = atoi(argv[2]);
        first = 3;
    }
    if (first >= argc || err <= 0) {
        fprintf(stderr, "usage: %s [-e ERRNO] PROGRAM ARGS...\n", argv[0]);
        return 2;
    }
    if (!install_failing_syncs(err)) {
        perror("failing_sync_exec: seccomp");
        return 126;
    }
    execvp(argv[first], argv + first);
    perror("failing_sync_exec: exec");
    return 127;
}
