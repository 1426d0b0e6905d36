#!/bin/sh
# -x of a document of many small pictures when file descriptors are scarce:
# a picture that cannot be written because the process ran out of
# descriptors must fail the command (exit 2), never be dropped while the run
# still reports success. Each build is run
#   - with no limit beyond the shell's (the count every other case must reach),
#   - under `ulimit -n 32` and `ulimit -n 20`,
#   - with 900 descriptors held open by the parent and inherited, under a
#     limit of 1,024 (a program started by a server or an IDE that leaks its
#     descriptors sees this),
# and then `ulimit -n` is lowered from 64 until a run no longer writes every
# picture with exit 0: the smallest limit that still works, which should stay
# small and must never be one where pictures go missing with exit 0.
#   bench/tool_extractpicture_descriptors.sh PROGRAM... 
# DOC=path.pdf runs another document (default: the 300-page, 2-picture one
# of tool_extractpicture_fixture.py); HIGH and LOW bound the search (64, 4).
# Prints one table row per build and case: pictures under their final names,
# temporary files left, "Ok." lines in the log, the exit code and the first
# line of standard error.
set -eu
. "$(dirname "$0")/tool_extractpicture_common.sh"
# Not exec: the shell stays to remove the work folder when Python ends.
/usr/bin/python3 - "$work" "$DOC" "${HIGH:-64}" "${LOW:-4}" "$@" <<'PY'
from extractpicture_builds import label
import os, re, resource, shutil, subprocess, sys

work, doc, high, low = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
programs = [os.path.abspath(p) for p in sys.argv[5:]]
# Every run is bounded: a build that hangs on a full descriptor table must
# not hang the bench.
TIMEOUT = 300


def run(program, limit=None, held=0):
    """One -x into an empty folder; returns (files, tmp, ok, exit, stderr line)."""
    out = os.path.join(work, "out")
    log = os.path.join(work, "log.txt")
    shutil.rmtree(out, ignore_errors=True)
    os.mkdir(out)
    if os.path.exists(log):
        os.remove(log)
    # Held descriptors are opened here, in the parent, and made inheritable,
    # so the program starts with them already taking room in its table, as
    # a leaked set would. They are closed again once the run is over.
    fds = [os.open("/dev/null", os.O_RDONLY) for _ in range(held)]
    for fd in fds:
        os.set_inheritable(fd, True)

    def limit_child():
        # Soft and hard alike, as `ulimit -n N` does: a program that raised
        # its soft limit to the hard one would otherwise dodge the case.
        if limit is not None:
            resource.setrlimit(resource.RLIMIT_NOFILE, (limit, limit))

    try:
        done = subprocess.run([program, "-x", "-f", doc, "-z", out + "/", "-g", "-1", "-o", log],
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, close_fds=False,
                              preexec_fn=limit_child, timeout=TIMEOUT)
        code = str(done.returncode)
        err = done.stderr.decode(errors="replace").strip().splitlines()
    except subprocess.TimeoutExpired:
        code, err = "timeout", []
    finally:
        for fd in fds:
            os.close(fd)
    names = os.listdir(out)
    tmp = sum(".tmp-" in n for n in names)
    files = sum(".tmp-" not in n and os.path.isfile(os.path.join(out, n)) for n in names)
    ok = 0
    if os.path.exists(log):
        with open(log, encoding="latin-1") as f:
            ok = sum(1 for line in f if re.search(r"Ok\.\s*$", line))
    return files, tmp, ok, code, (err[0][:70] if err else "")


rows = []
search = []
for program in programs:
    name = label(program)
    base = run(program)
    expected = base[0]
    rows.append((name, "no limit", *base))
    rows.append((name, "ulimit -n 32", *run(program, 32)))
    rows.append((name, "ulimit -n 20", *run(program, 20)))
    rows.append((name, "900 held of 1024", *run(program, 1024, 900)))
    # Downward from high: the first limit that loses a picture or fails ends
    # the search, since a program that needs n descriptors needs them below n
    # too. A run counts as whole only when it writes every picture the
    # unlimited run wrote, logs each Ok. and exits 0.
    smallest, first_bad = None, None
    for n in range(high, low - 1, -1):
        files, tmp, ok, code, err = run(program, n)
        if files == expected and ok == expected and code == "0" and tmp == 0:
            smallest = n
        else:
            first_bad = (n, files, ok, code)
            break
    search.append((name, expected, smallest, first_bad))

print("document: %s" % doc)
print("%-10s %-18s %6s %4s %6s %7s  %-8s %s" % ("build", "case", "files", "tmp", "Ok.", "exit", "verdict", "stderr"))
expected_of = {name: expected for name, expected, _, _ in search}
for name, case, files, tmp, ok, code, err in rows:
    # What matters: a run short of pictures must not exit 0. "lost" marks
    # exactly that; "failed" is a run that said it failed.
    if code == "0":
        short = expected_of[name] - min(files, ok)
        verdict = "all" if short == 0 else "LOST %d" % short
    else:
        verdict = "failed"
    print("%-10s %-18s %6d %4d %6d %7s  %-8s %s" % (name, case, files, tmp, ok, code, verdict, err))
print()
print("%-10s %9s %28s  %s" % ("build", "pictures", "smallest ulimit -n, all Ok", "first limit below that gives"))
for name, expected, smallest, first_bad in search:
    at = ("%d" % smallest) if smallest is not None else "> %d" % high
    if first_bad:
        bad = "-n %d: %d files, %d Ok., exit %s" % first_bad
    else:
        bad = "(every limit down to %d works)" % low
    print("%-10s %9d %28s  %s" % (name, expected, at, bad))
PY
