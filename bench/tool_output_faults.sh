#!/bin/sh
# The last cases of how -x (pictures) and -s (syntax check) put their output
# on disk: failures and stops that end a run part-way, builds side by side:
#   bench/tool_output_faults.sh PROGRAM...
# CASES="a c ..." runs only the cases named (default: all, "a b c d e f");
# d, e and f mount file systems and need root:
#   a  -x of the slow document (page 1 a 32 x 32 picture, page 2 a large
#      noise picture, tool_output_slow_fixture.py) with every sync failing
#      (failing_sync_exec.c), page 1 decoded to PNG, and again with page 1 a
#      stored JPEG (tool_output_slow_fixture.py ... jpeg): exit, seconds, the
#      log's last 3 lines, standard error, and whether page 2 shows in the
#      log (a run that goes on after the failed picture);
#   b  -x of the 300-page, 600-picture document under `ulimit -n` 4, 5 and
#      6 (REPEAT runs each, 3: where the limit is met varies from run to
#      run), and with the limit lowered to 5:5 while it runs (once the log
#      holds LOWER_AT "Ok." lines, 5): exit, pictures, "Ok." lines, pictures
#      without a line, temporaries, standard error;
#   c  -s of a 40-page document under `ulimit -n` 4 and 5 (and none): exit,
#      standard error, the log's last 3 lines, pages the log calls saved
#      against pages in the text file;
#   d  -x of a STOP_PAGES-page (3000), two-picture document stopped by
#      SIGHUP at 30 % and 70 % of its median complete time (3 runs; a run
#      that ends first is run again, up to 3 runs, at that share of the
#      shortest time seen), and by
#      SIGTERM at 70 % beside them, on the work folder's own file system
#      and on exFAT mounted
#      through FUSE (an image on a loop device; vfat on a loop device where
#      FUSE is missing): exit, pictures, "Ok." lines, pictures without a
#      line, temporaries (NAME.tmp-PID-N) left, time from the signal to the
#      end (the 300-page document ends in a third of a second, its pictures
#      all placed in its last tenth: too short to stop it part-way);
#   e  the same on exFAT killed by SIGKILL at 20, 40, 60 and 80 %: the
#      temporaries left and what else is there, and the complete run's
#      median wall time on each file system;
#   f  -x of the 300-page document with its log on a tmpfs of 20 KB and
#      40 KB, too small for the whole log: exit, standard error, pictures,
#      "Ok." lines, the log's size, and whether its last line is whole
#      (ends with a newline), shown.
# DOC=path.pdf replaces the 300-page document; SIDE=N is the side of the
# noise picture of a (12000). Prints a line per measurement as it goes and
# then a markdown table, one row per case and one column per build
# (MD=path.md also writes the table there). Every child run is bounded (300 s,
# 60 s after a signal) and reported "hung" when killed; mounts and loop
# devices are undone however the bench ends.
set -eu
. "$(dirname "$0")/tool_extractpicture_common.sh"

# The common trap only removes the work folder; a folder that still has a
# file system mounted in it cannot go, and a loop device would outlive it.
cleanup() {
    if [ -r /proc/mounts ]; then
        awk -v w="$work/" 'index($2, w) == 1 { print $2 }' /proc/mounts | sort -r | while read -r point; do
            umount "$point" 2>/dev/null || umount -l "$point" 2>/dev/null || true
        done
    fi
    for image in "$work"/*.img; do
        [ -e "$image" ] || continue
        losetup -j "$image" 2>/dev/null | cut -d: -f1 | while read -r device; do
            losetup -d "$device" 2>/dev/null || true
        done
    done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
/usr/bin/python3 - "$work" "$DOC" "$here" "${CASES:-a b c d e f}" "${SIDE:-12000}" "${LOWER_AT:-5}" \
    "${STOP_PAGES:-3000}" "${REPEAT:-3}" "${MD:-}" "$@" <<'PY'
from extractpicture_builds import default_signals, describe, finish, label
from extractpicture_runs import extract, fixture, fresh, lines_of, ok_lines, pictures, temporaries, wait_for, \
    without_line
import errno, os, re, resource, shutil, signal, statistics, subprocess, sys, time

work, doc300, here, cases, side, lower_at, stop_pages, repeat, md = sys.argv[1:10]
cases, side, lower_at, stop_pages, repeat = cases.split(), int(side), int(lower_at), int(stop_pages), int(repeat)
programs = [os.path.abspath(p) for p in sys.argv[10:]]
# The rows name the document by what it holds when it is the bench's own.
doc_name = "600 pictures" if doc300 == os.path.join(work, "pictures.pdf") else os.path.basename(doc300)
for case in cases:
    if case not in "abcdef" or len(case) != 1:
        sys.exit("unknown case %r (a b c d e f)" % case)
# Bounds only against a hang: a complete run of the 3000-page document takes
# a few seconds here, on exFAT through FUSE as on the disk.
TIMEOUT = 300
AFTER_SIGNAL = 60
POLL = 0.002

# The table: its rows in the order measured, each a cell per build.
rows, order = {}, []


def record(row, program, cell):
    if row not in rows:
        rows[row] = {}
        order.append(row)
    rows[row][label(program)] = cell
    print("%s | %s | %s" % (row, label(program), cell.replace("<br>", " / ")), file=sys.stderr, flush=True)


def signals_and_limit(limit=None):
    def preexec():
        default_signals()
        # A bench started under nohup would hand SIGHUP on ignored, and the
        # program would never meet it.
        signal.signal(signal.SIGHUP, signal.SIG_DFL)
        if limit is not None:
            # Soft and hard alike, as `ulimit -n N` does.
            resource.setrlimit(resource.RLIMIT_NOFILE, (limit, limit))
    return preexec


def start(argv, folder, limit=None):
    # Standard error goes beside the run, not into it: on a full or
    # stopped file system it must still be readable.
    with open(folder.rstrip("/") + ".stderr", "wb") as err:
        return subprocess.Popen(argv, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=err,
                                preexec_fn=signals_and_limit(limit))


def cell_text(text, folder):
    # The run's folder says nothing; DIR/ keeps the cell short. A bar would
    # split the markdown cell.
    text = text.replace(folder + "/", "DIR/").replace(work + "/", "WORK/").strip()
    return text.replace("|", "\\|")[:160]


def stderr_of(folder):
    lines = lines_of(folder.rstrip("/") + ".stderr")
    return cell_text(" ".join(lines[:2]), folder) if lines else "(none)"


def tail(path, folder, count=3):
    lines = lines_of(path)
    return "<br>".join("`%s`" % cell_text(line, folder) for line in lines[-count:]) if lines else "(no log)"


def summary(code, folder, log):
    return "exit %s; %d pictures, %d Ok., %d no line, %d tmp" % (
        describe(code), pictures(folder), len(ok_lines(log)), without_line(folder, log), temporaries(folder))


def remove(folder):
    shutil.rmtree(folder, ignore_errors=True)
    try:
        os.unlink(folder.rstrip("/") + ".stderr")
    except FileNotFoundError:
        pass


# a: every sync fails. The first picture is the one the disk did not take:
# the run should end on its failure line, before page 2's long picture.
def case_a():
    helper = os.path.join(work, "failing_sync_exec")
    built = subprocess.run(["cc", "-O2", "-o", helper, os.path.join(here, "failing_sync_exec.c")],
                           capture_output=True, text=True)
    if built.returncode != 0:
        print("a: the failing-sync helper did not build: %s" % built.stderr.strip()[:200], file=sys.stderr)
        return
    slow = "tool_output_slow_fixture.py"
    documents = (("decoded page 1 (PNG)", fixture(work, "slow.pdf", side, script=slow)),
                 ("stored JPEG page 1 (.jpg)", fixture(work, "slowraw.pdf", side, "jpeg", script=slow)))
    for name, document in documents:
        for program in programs:
            folder = fresh(work)
            log = os.path.join(folder, "log.txt")
            began = time.monotonic()
            code = finish(start([helper, "-e", str(errno.EIO)] + extract(program, document, folder, log), folder),
                          TIMEOUT)
            took = time.monotonic() - began
            page2 = any(re.search(r"of page 2\b", line) for line in lines_of(log))
            record("a. every sync fails (EIO), %s, %d x %d page 2" % (name, side, side), program,
                   "exit %s, %.2f s; %d pictures, %d tmp; page 2 in log: %s<br>stderr: %s<br>log ends:<br>%s"
                   % (describe(code), took, pictures(folder), temporaries(folder), "YES" if page2 else "no",
                      stderr_of(folder), tail(log, folder)))
            remove(folder)


# b: few descriptors for -x: every picture should be kept, or the run fail
# saying why.
def case_b():
    for limit in (4, 5, 6):
        for program in programs:
            # Which open meets the limit first depends on the threads'
            # timing: each limit is run REPEAT times, every run summed up and
            # the first failing run's words shown.
            runs, words = [], None
            for _ in range(repeat):
                folder = fresh(work)
                log = os.path.join(folder, "log.txt")
                code = finish(start(extract(program, doc300, folder, log), folder, limit), TIMEOUT)
                runs.append(summary(code, folder, log))
                if words is None and code != 0:
                    words = "stderr: %s<br>last: %s" % (stderr_of(folder), tail(log, folder, 1))
                remove(folder)
            record("b. -x of %s, ulimit -n %d (%d runs)" % (doc_name, limit, repeat), program,
                   "<br>".join(runs) + ("<br>" + words if words else ""))
    for program in programs:
        folder = fresh(work)
        log = os.path.join(folder, "log.txt")
        began = time.monotonic()
        child = start(extract(program, doc300, folder, log), folder)
        at = wait_for(child, lambda: len(ok_lines(log)) >= lower_at, TIMEOUT, POLL)
        lowered = "never (ended first)"
        if at is not None:
            try:
                resource.prlimit(child.pid, resource.RLIMIT_NOFILE, (5, 5))
                lowered = "at %.3f s, %d Ok." % (at - began, len(ok_lines(log)))
            except ProcessLookupError:
                pass
        code = finish(child, TIMEOUT)
        record("b. -x of %s, limit lowered to 5:5 while it runs" % doc_name, program,
               "lowered %s<br>%s<br>stderr: %s<br>last: %s" % (lowered, summary(code, folder, log),
                                                               stderr_of(folder), tail(log, folder, 1)))
        remove(folder)


# c: -s with one or two descriptors to spare: the log and the text file
# must agree on the pages saved.
def case_c():
    source = fixture(work, "pages40.pdf", 40)
    for limit in (None, 5, 4):
        for program in programs:
            folder = fresh(work)
            document = os.path.join(folder, "pages40.pdf")
            shutil.copyfile(source, document)
            log = os.path.join(folder, "log.txt")
            code = finish(start([program, "-s", "-f", document, "-o", log], folder, limit), TIMEOUT)
            saved = sum(1 for line in lines_of(log) if re.match(r"Content of page \d+ saved to ", line))
            text = os.path.join(folder, "pages40_Content.txt")
            pages = sum(1 for line in lines_of(text) if re.match(r"Page \d+:$", line))
            record("c. -s of 40 pages, ulimit -n %s" % ("none" if limit is None else limit), program,
                   "exit %s; saved in log %d, pages in text %d (%s), %d tmp<br>stderr: %s<br>log ends:<br>%s"
                   % (describe(code), saved, pages, "agree" if saved == pages else "MISMATCH", temporaries(folder),
                      stderr_of(folder), tail(log, folder)))
            remove(folder)


# File systems mounted for d, e and f, undone in reverse on the way out (the
# shell's trap is there for a bench that is killed).
mounted, loops = [], []


def run_quiet(argv):
    return subprocess.run(argv, capture_output=True, text=True, timeout=120)


def mount_exfat():
    """A folder on exFAT through FUSE, else on vfat; (folder, name) or (None, reason)."""
    image = os.path.join(work, "exfat.img")
    with open(image, "wb") as f:
        f.truncate(400 << 20)
    point = os.path.join(work, "exfat")
    os.mkdir(point)
    made = run_quiet(["mkfs.exfat", image])
    fuse = os.path.exists("/dev/fuse") and shutil.which("mount.exfat-fuse")
    if made.returncode == 0 and fuse:
        device = run_quiet(["losetup", "-f", "--show", image])
        if device.returncode == 0:
            loops.append(device.stdout.strip())
            done = run_quiet(["mount.exfat-fuse", loops[-1], point])
            if done.returncode == 0:
                mounted.append(point)
                return point, "exFAT (FUSE)"
            why = done.stderr.strip()
        else:
            why = device.stderr.strip()
    else:
        why = "no mkfs.exfat" if made.returncode != 0 else "no FUSE"
    print("exFAT through FUSE failed (%s); vfat on a loop device instead" % why, file=sys.stderr)
    if run_quiet(["mkfs.vfat", image]).returncode == 0 and \
            run_quiet(["mount", "-o", "loop", image, point]).returncode == 0:
        mounted.append(point)
        return point, "vfat (loop; FUSE failed: %s)" % why[:60]
    return None, "neither exFAT through FUSE nor vfat could be mounted (%s)" % why


def unmount_all():
    for point in reversed(mounted):
        if run_quiet(["umount", point]).returncode != 0:
            run_quiet(["umount", "-l", point])
    del mounted[:]
    for device in reversed(loops):
        run_quiet(["losetup", "-d", device])
    del loops[:]


file_systems = {}


def file_system(which):
    """(folder to run in, its name) for "disk" or "exfat", mounted once."""
    if which not in file_systems:
        if which == "disk":
            kind = run_quiet(["findmnt", "-no", "FSTYPE", "-T", work]).stdout.strip() or "?"
            file_systems[which] = (work, "%s (work folder)" % kind)
        else:
            file_systems[which] = mount_exfat()
    return file_systems[which]


times = {}


def stop_document():
    return fixture(work, "stop%d.pdf" % stop_pages, stop_pages, "jpeg,flate")


def complete_time(program, which):
    """The median of 3 complete runs of the stop document on the file system."""
    if (program, which) not in times:
        base, _ = file_system(which)
        took, faults = [], []
        for _ in range(3):
            folder = fresh(base)
            log = os.path.join(folder, "log.txt")
            began = time.monotonic()
            code = finish(start(extract(program, stop_document(), folder, log), folder), TIMEOUT)
            took.append(time.monotonic() - began)
            if code != 0 or pictures(folder) != 2 * stop_pages:
                faults.append(summary(code, folder, log))
            remove(folder)
        times[(program, which)] = (statistics.median(took), faults, took)
    return times[(program, which)][:2]


def stopped(program, which, sig, share, tries=3):
    """A run stopped at share of the median. Run times vary on a busy machine
    (and on a FUSE mount): a run that ends before its moment is tried again,
    up to tries runs, at share of the shortest time seen."""
    median, _ = complete_time(program, which)
    for attempt in range(1, tries + 1):
        result, took = stopped_once(program, which, sig, share * median)
        if took is None:
            break
        median = min(median, took)
    return result + ("" if attempt == 1 else " (run %d of %d)" % (attempt, tries))


def stopped_once(program, which, sig, delay):
    """The cell, and the run's time when it ended before the signal was due."""
    base, _ = file_system(which)
    folder = fresh(base)
    log = os.path.join(folder, "log.txt")
    began = time.monotonic()
    child = start(extract(program, stop_document(), folder, log), folder)
    time.sleep(max(0.0, delay - (time.monotonic() - began)))
    at = time.monotonic()
    signalled = child.poll() is None
    if signalled:
        child.send_signal(sig)
        sent = "sent at %.2f s" % (at - began)
    else:
        sent = "not sent (ended first)"
    code = finish(child, AFTER_SIGNAL)
    ended = time.monotonic()
    if signalled:
        sent += ", ended %.2f s later" % (ended - at)
    result = "%s; %s" % (summary(code, folder, log), sent)
    remove(folder)
    return result, None if signalled else ended - began


def case_d():
    for which in ("disk", "exfat"):
        base, name = file_system(which)
        if base is None:
            for program in programs:
                record("d. SIGHUP on exFAT", program, name)
            continue
        for sig, share in ((signal.SIGHUP, 0.3), (signal.SIGHUP, 0.7), (signal.SIGTERM, 0.7)):
            for program in programs:
                median, _ = complete_time(program, which)
                record("d. -x of %d pictures on %s, %s at %d %%" % (2 * stop_pages, name, sig.name, share * 100),
                       program,
                       "%s (of %.2f s)" % (stopped(program, which, sig, share), median))


def case_e():
    base, name = file_system("exfat")
    if base is None:
        for program in programs:
            record("e. SIGKILL on exFAT", program, name)
        return
    for share in (0.2, 0.4, 0.6, 0.8):
        for program in programs:
            record("e. -x of %d pictures on %s, SIGKILL at %d %%" % (2 * stop_pages, name, share * 100), program,
                   stopped(program, "exfat", signal.SIGKILL, share))
    for which in ("exfat", "disk"):
        for program in programs:
            median, faults = complete_time(program, which)
            each = ", ".join("%.2f" % t for t in times[(program, which)][2])
            record("e. -x of %d pictures, complete run on %s: median wall of 3"
                   % (2 * stop_pages, file_system(which)[1]), program,
                   "%.3f s (runs %s)%s" % (median, each, ("<br>FAULTS: " + "; ".join(faults)) if faults else ""))


# f: the log's file system fills up while -x runs; the pictures' has room.
def case_f():
    for size in (20, 40):
        point = os.path.join(work, "tiny%d" % size)
        os.mkdir(point)
        done = run_quiet(["mount", "-t", "tmpfs", "-o", "size=%dk" % size, "tmpfs", point])
        if done.returncode != 0:
            for program in programs:
                record("f. log on a %d KB tmpfs" % size, program, "not mounted: %s" % done.stderr.strip()[:80])
            continue
        mounted.append(point)
        try:
            for program in programs:
                folder = fresh(work)
                log = os.path.join(point, "log.txt")
                code = finish(start(extract(program, doc300, folder, log), folder), TIMEOUT)
                try:
                    with open(log, "rb") as f:
                        data = f.read()
                except FileNotFoundError:
                    data = None
                if data is None:
                    shape = "no log"
                else:
                    last = data.rstrip(b"\n").rsplit(b"\n", 1)[-1].decode("latin-1")
                    shape = "log %d bytes, last line %s: `%s`" % (
                        len(data), "whole" if data.endswith(b"\n") else "CUT (no newline)",
                        cell_text(last, folder))
                left = [n for n in os.listdir(point) if n != "log.txt"]
                record("f. -x of %s, log on a %d KB tmpfs" % (doc_name, size), program,
                       "%s<br>stderr: %s<br>%s%s" % (summary(code, folder, log), stderr_of(folder), shape,
                                                    ("<br>beside the log: %s" % " ".join(left)) if left else ""))
                remove(folder)
                for n in os.listdir(point):
                    os.unlink(os.path.join(point, n))
        finally:
            run_quiet(["umount", point])
            mounted.remove(point)


try:
    for case in cases:
        globals()["case_" + case]()
finally:
    unmount_all()

builds = [label(p) for p in programs]
table = ["| case | " + " | ".join(builds) + " |", "|---|" + "---|" * len(builds)]
for row in order:
    table.append("| %s | " % row + " | ".join(rows[row].get(b, "") for b in builds) + " |")
print("\n".join(table))
if md:
    with open(md, "w") as f:
        f.write("\n".join(table) + "\n")
PY
