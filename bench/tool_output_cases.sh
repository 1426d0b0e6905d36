#!/bin/sh
# How -x (pictures) and -s (syntax check) put their output on disk when the
# disk, the log or the process's limits do not behave as usual, builds side
# by side, so that one build's handling can be held against another's:
#   bench/tool_output_cases.sh PROGRAM...
# CASES="a c e" runs only the cases named (default: all, "a b c d e f"):
#   a  -x of the 300-page document with a named pipe as the log (a reader
#      that follows the log live): exit, pictures, "Ok." lines the reader
#      got, what the log name is after the run, and whether it hung (60 s);
#   b  -x of a 3000-page document whose log.txt is renamed to log-moved.txt
#      once it holds a few "Ok." lines (log rotation): "Ok." lines in each
#      file, pictures, exit;
#   c  -x of the 3000-page document whose descriptor limit is lowered to 16
#      (what `prlimit --pid PID --nofile=16:16` does) once it has begun:
#      exit, pictures, "Ok." lines, the last log line and standard error;
#   d  -s of a 20-page document under `ulimit -n` 5 to 8 (and none): pages
#      the log calls saved against pages in DOC_Content.txt, which must be
#      equal ("MISMATCH" when not);
#   e  -x of a document whose second picture takes seconds (a 12000 x 12000
#      noise picture, tool_output_slow_fixture.py): when page 1's picture
#      reaches out/ in a plain run, and how SIGTERM, SIGINT, and SIGTERM
#      with SIGALRM blocked by the parent, sent 1 s after the start, are
#      met: time to the end, exit, page 1's picture and "Ok." line, and
#      temporaries left (60 s after the signal before "hung");
#   f  -x of a page whose first picture is a raw JPEG and second a Flate
#      picture, with every sync call failing with EIO (failing_sync_exec.c,
#      built here with cc), and with syncs working for comparison.
# DOC=path.pdf replaces the 300-page document of case a; SIDE=N is the side
# of e's noise picture (12000). Prints a table per case, one row per build
# and case; all cases of one build take a minute or two (a build that hangs
# on the pipe of a spends its 60 s there).
# Every child run is bounded; one that does not end in time is killed and
# reported "hung". Each run has a fresh folder of its own.
set -eu
. "$(dirname "$0")/tool_extractpicture_common.sh"
# Not exec: the shell stays to remove the work folder when Python ends.
/usr/bin/python3 - "$work" "$DOC" "$here" "${CASES:-a b c d e f}" "${SIDE:-12000}" "$@" <<'PY'
from extractpicture_builds import default_signals, describe, finish, label
from extractpicture_runs import extract, fixture, fresh, lines_of, ok_lines, pictures, temporaries, wait_for, \
    without_line
import errno, os, re, resource, shutil, signal, stat, subprocess, sys, time

from PIL import Image

work, doc300, here, cases, side = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4].split(), int(sys.argv[5])
programs = [os.path.abspath(p) for p in sys.argv[6:]]
for case in cases:
    if case not in "abcdef" or len(case) != 1:
        sys.exit("unknown case %r (a b c d e f)" % case)
# A run of the 3000-page document takes about a second; these bounds only
# keep a hang from holding the bench.
TIMEOUT = 300
PIPE_TIMEOUT = 60
AFTER_SIGNAL = 60
POLL = 0.02

def start(argv, folder, preexec=default_signals):
    with open(os.path.join(folder, "stderr.txt"), "wb") as err:
        return subprocess.Popen(argv, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=err,
                                preexec_fn=preexec)


def short(text, folder):
    # The run's folder says nothing; DIR/ keeps the line short.
    return text.replace(folder + "/", "DIR/").strip()[:100]


def stderr_line(folder):
    lines = lines_of(os.path.join(folder, "stderr.txt"))
    return short(lines[0], folder) if lines else ""


def last_line(path, folder):
    lines = lines_of(path)
    return short(lines[-1], folder) if lines else "(no log)"


def table(title, header, rows):
    print(title)
    widths = [max(len(str(row[i])) for row in [header] + rows) for i in range(len(header))]
    for row in [header] + rows:
        # The last column (a message) is left as long as it is.
        cells = ["%-*s" % (widths[i], row[i]) for i in range(len(row) - 1)] + [str(row[-1])]
        print("  " + "  ".join(cells).rstrip())
    print()


def verdict(code, count, ok, expected):
    # What matters most: a run short of pictures must not exit 0.
    if code != 0:
        return "failed"
    lost = expected - min(count, ok)
    return "all" if lost == 0 else "LOST %d" % lost


# a: a named pipe as the log. A reader is started first, as a user following
# the log would; a program that never opens the pipe for writing leaves the
# reader waiting, and it is ended after the program.
def case_a():
    rows = []
    for program in programs:
        folder = fresh(work)
        pipe, got = os.path.join(folder, "F"), os.path.join(folder, "got")
        os.mkfifo(pipe)
        with open(got, "wb") as sink:
            reader = subprocess.Popen(["cat", pipe], stdout=sink, stderr=subprocess.DEVNULL)
        began = time.monotonic()
        code = finish(start(extract(program, doc300, folder, pipe), folder), PIPE_TIMEOUT)
        took = time.monotonic() - began
        reader_code = finish(reader, 5)
        # A program that writes its log beside the name and renames it over
        # the pipe leaves a plain file where the reader's pipe was.
        if not os.path.lexists(pipe):
            after = "gone"
        elif stat.S_ISFIFO(os.lstat(pipe).st_mode):
            after = "fifo"
        else:
            after = "file, %d Ok." % len(ok_lines(pipe))
        rows.append((label(program), describe(code), "%.2f" % took, pictures(folder), len(ok_lines(got)),
                     "ended" if reader_code is not None else "killed", after, temporaries(folder),
                     stderr_line(folder)))
    table("a. -x, the log a named pipe read by cat (%s)" % os.path.basename(doc300),
          ("build", "exit", "secs", "pictures", "Ok. got", "reader", "F after", "tmp", "stderr"), rows)


# b: the log renamed while -x runs, as log rotation does.
def case_b():
    document = fixture(work, "flate3000.pdf", 3000, "flate")
    rows = []
    for program in programs:
        folder = fresh(work)
        log, moved = os.path.join(folder, "log.txt"), os.path.join(folder, "log-moved.txt")
        began = time.monotonic()
        child = start(extract(program, document, folder, log), folder)
        at = wait_for(child, lambda: len(ok_lines(log)) >= 5, TIMEOUT, POLL)
        if at is not None:
            os.rename(log, moved)
            seen = len(ok_lines(moved))
            renamed = "%.2f s, %d Ok." % (at - began, seen)
        else:
            renamed = "never (ended)"
        code = finish(child, TIMEOUT)
        count = pictures(folder)
        moved_ok = len(ok_lines(moved))
        new_ok = ("%d" % len(ok_lines(log))) if os.path.exists(log) else "absent"
        total = moved_ok + (len(ok_lines(log)) if os.path.exists(log) else 0)
        rows.append((label(program), renamed, describe(code), count, moved_ok, new_ok, total,
                     verdict(code, count, total, 3000), stderr_line(folder)))
    table("b. -x of 3000 pages, log.txt renamed to log-moved.txt once it holds 5 Ok. lines",
          ("build", "renamed at", "exit", "pictures", "Ok. moved", "Ok. new log.txt", "Ok. both", "verdict",
           "stderr"), rows)


# c: the descriptor limit lowered from outside while -x runs (prlimit(1)
# makes the same call).
def case_c():
    document = fixture(work, "flate3000.pdf", 3000, "flate")
    rows = []
    for program in programs:
        folder = fresh(work)
        log = os.path.join(folder, "log.txt")
        began = time.monotonic()
        child = start(extract(program, document, folder, log), folder)
        at = wait_for(child, lambda: len(ok_lines(log)) >= 5, TIMEOUT, POLL)
        if at is not None:
            try:
                resource.prlimit(child.pid, resource.RLIMIT_NOFILE, (16, 16))
                lowered = "%.2f s, %d Ok." % (at - began, len(ok_lines(log)))
            except ProcessLookupError:
                lowered = "never (ended)"
        else:
            lowered = "never (ended)"
        code = finish(child, TIMEOUT)
        count, ok = pictures(folder), len(ok_lines(log))
        rows.append((label(program), lowered, describe(code), count, ok, without_line(folder, log),
                     temporaries(folder), verdict(code, count, ok, 3000), last_line(log, folder),
                     stderr_line(folder)))
    table("c. -x of 3000 pages, descriptor limit lowered to 16:16 once 5 Ok. lines are logged",
          ("build", "lowered at", "exit", "pictures", "Ok.", "no line", "tmp", "verdict", "last log line", "stderr"),
          rows)


# d: -s with almost no descriptors: whatever it manages, the log must not
# call a page saved that the text file lacks, nor the reverse.
def case_d():
    source = fixture(work, "pages20.pdf", 20)
    rows = []
    for program in programs:
        for limit in (None, 8, 7, 6, 5):
            folder = fresh(work)
            document = os.path.join(folder, "pages20.pdf")
            shutil.copyfile(source, document)
            log = os.path.join(folder, "log.txt")

            def limited():
                default_signals()
                # Soft and hard alike, as `ulimit -n N` does.
                if limit is not None:
                    resource.setrlimit(resource.RLIMIT_NOFILE, (limit, limit))

            code = finish(start([program, "-s", "-f", document, "-o", log], folder, limited), TIMEOUT)
            saved = sum(1 for line in lines_of(log) if re.match(r"Content of page \d+ saved to ", line))
            text = os.path.join(folder, "pages20_Content.txt")
            in_text = sum(1 for line in lines_of(text) if re.match(r"Page \d+:$", line))
            rows.append((label(program), "none" if limit is None else "-n %d" % limit, describe(code), saved,
                         in_text, "ok" if saved == in_text else "MISMATCH", temporaries(folder),
                         stderr_line(folder)))
    table("d. -s of 20 pages under ulimit -n",
          ("build", "ulimit", "exit", "saved (log)", "pages (text)", "check", "tmp", "stderr"), rows)


def same_pixels(path, reference):
    try:
        with Image.open(path) as image:
            return reference is not None and image.tobytes() == reference
    except Exception:
        return False


# e: a picture that takes seconds. When does the quick picture before it
# reach the disk, and what does a stop during the long one keep?
def case_e():
    document = fixture(work, "slow.pdf", side, script="tool_output_slow_fixture.py")
    first = "slow_1_1.png"
    plain_rows, stop_rows = [], []
    for program in programs:
        folder = fresh(work)
        log = os.path.join(folder, "log.txt")
        path = os.path.join(folder, "out", first)
        began = time.monotonic()
        child = start(extract(program, document, folder, log), folder)
        # One loop looks for both, so that neither is timed late for
        # waiting on the other.
        appeared = logged = None
        while child.poll() is None and time.monotonic() - began < TIMEOUT and not (appeared and logged):
            now = time.monotonic()
            if appeared is None and os.path.exists(path):
                appeared = now
            if logged is None and any(first in line for line in ok_lines(log)):
                logged = now
            time.sleep(POLL)
        code = finish(child, TIMEOUT)
        ended = time.monotonic()
        # A picture or line only seen after the end is given as the end.
        appeared = appeared or (ended if os.path.exists(path) else None)
        logged = logged or (ended if any(first in line for line in ok_lines(log)) else None)
        reference = None
        if os.path.exists(path):
            with Image.open(path) as image:
                reference = image.tobytes()
        at = lambda t: "%.2f" % (t - began) if t is not None else "never"
        plain_rows.append((label(program), describe(code), at(appeared), at(logged), "%.2f" % (ended - began),
                           pictures(folder), stderr_line(folder)))
        # The noise picture is large: each run's folder goes once read.
        shutil.rmtree(folder, ignore_errors=True)

        def alarm_blocked():
            default_signals()
            signal.pthread_sigmask(signal.SIG_BLOCK, {signal.SIGALRM})

        for name, sig, preexec in (("SIGTERM", signal.SIGTERM, default_signals),
                                   ("SIGINT", signal.SIGINT, default_signals),
                                   ("SIGTERM, SIGALRM blocked", signal.SIGTERM, alarm_blocked)):
            folder = fresh(work)
            log = os.path.join(folder, "log.txt")
            path = os.path.join(folder, "out", first)
            began = time.monotonic()
            child = start(extract(program, document, folder, log), folder, preexec)
            time.sleep(max(0.0, 1.0 - (time.monotonic() - began)))
            sent = time.monotonic()
            if child.poll() is None:
                child.send_signal(sig)
                sent_at = "%.2f" % (sent - began)
            else:
                sent_at = "ended"
            code = finish(child, AFTER_SIGNAL)
            to_end = time.monotonic() - sent
            kept = ("yes" if same_pixels(path, reference) else "BROKEN") if os.path.exists(path) else "no"
            line = "yes" if any(first in l for l in ok_lines(log)) else "no"
            stop_rows.append((label(program), name, sent_at, "%.2f" % to_end, describe(code), kept, line,
                              pictures(folder), temporaries(folder), stderr_line(folder) or last_line(log, folder)))
            shutil.rmtree(folder, ignore_errors=True)
    table("e. -x of the slow document (page 2: %d x %d noise), plain run" % (side, side),
          ("build", "exit", "page 1 file at", "page 1 Ok. at", "total", "pictures", "stderr"), plain_rows)
    table("e. the same, stopped 1 s after the start (page 1 = %s)" % first,
          ("build", "signal", "sent at", "to end", "exit", "p1 kept", "p1 Ok.", "pictures", "tmp",
           "stderr, else last log line"), stop_rows)


# f: syncs that fail, on a page whose first picture is stored data written
# as it stands and whose second is decoded.
def case_f():
    document = fixture(work, "jpegflate1.pdf", 1, "jpeg,flate")
    helper = os.path.join(work, "failing_sync_exec")
    built = subprocess.run(["cc", "-O2", "-o", helper, os.path.join(here, "failing_sync_exec.c")],
                           capture_output=True, text=True)
    if built.returncode != 0:
        print("f. failing syncs: the helper did not build: %s\n" % (built.stderr.strip().splitlines() or ["?"])[0])
        return
    rows = []
    for program in programs:
        for name, prefix in (("syncs work", []), ("syncs fail EIO", [helper, "-e", str(errno.EIO)])):
            folder = fresh(work)
            log = os.path.join(folder, "log.txt")
            code = finish(start(prefix + extract(program, document, folder, log), folder), TIMEOUT)
            rows.append((label(program), name, describe(code), pictures(folder), len(ok_lines(log)),
                         temporaries(folder), stderr_line(folder), last_line(log, folder)))
    table("f. -x of one page (raw JPEG, then Flate)",
          ("build", "case", "exit", "pictures", "Ok.", "tmp", "stderr", "last log line"), rows)


for case in cases:
    globals()["case_" + case]()
PY
