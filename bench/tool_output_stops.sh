#!/bin/sh
# -x and -s stopped at random moments by SIGTERM, SIGINT or SIGHUP, many
# times, as a service manager, `timeout`, a user's Ctrl-C or a closed
# terminal stops them: whatever moment the signal comes, what is on disk must
# agree with the log. Builds side by
# side, so that one build's stops can be held against another's:
#   bench/tool_output_stops.sh PROGRAM...
# RUNS_X stops of -x (100) on the 300-page, 2-picture document of
# tool_extractpicture_fixture.py (DOC=path.pdf for another), RUNS_S stops of
# -s (50) on its 3000-page form (DOC_S=path.pdf for another); TIMED complete
# runs per build and command (3) give the reference output and the median
# time, and each stop comes at a random moment within that build's own
# median, the signal drawn at random among SIGTERM, SIGINT and SIGHUP (SEED=N,
# 1, repeats the moments and the signals; the moments are those of a given
# seed whatever signals are drawn).
# Checked after each stop:
#   -x  the exit is by the signal (or 0 when the run ended first), no
#       ".tmp-" file is left, every picture in out/ is whole (its bytes are
#       the complete run's under that name, but for a PNG's tIME chunk),
#       every "Ok." line's picture is there whole, every picture has its
#       "Ok." line;
#   -s  the exit as above, no ".tmp-" file is left, the pages the log calls
#       saved are the pages in DOC_Content.txt, and that file is the
#       complete run's cut at a page's start.
# Prints one summary row per build and command: how far the stopped runs
# got (pictures kept, pages saved), the signals sent (TERM/INT/HUP), their
# exits (by the signal; ended before
# the signal was due; 0 though signalled; any other, "hung" among them), the
# faults summed over the runs (-x: pictures not whole, "Ok." lines whose
# picture is not there whole, pictures without a line; -s: runs whose log
# and text file disagree, runs whose text file is not the complete run's
# cut at a page), temporaries left, and the median/longest time from the
# signal to the end. Then the runs that broke a check (at most 10 per build
# and command), each with its moment, signal and exit.
set -eu
. "$(dirname "$0")/tool_extractpicture_common.sh"
# Not exec: the shell stays to remove the work folder when Python ends.
/usr/bin/python3 - "$work" "$DOC" "${DOC_S:-}" "$here" "${RUNS_X:-100}" "${RUNS_S:-50}" "${TIMED:-3}" \
    "${SEED:-1}" "$@" <<'PY'
from extractpicture_builds import comparable, default_signals, describe, finish, label, log_lines
import os, random, re, shutil, signal, statistics, subprocess, sys, tempfile, time

work, doc_x, doc_s, here = sys.argv[1:5]
runs_x, runs_s, timed, seed = (int(a) for a in sys.argv[5:9])
programs = [os.path.abspath(p) for p in sys.argv[9:]]
# Complete runs are bounded; a stopped run gets this long to end on its own
# after the signal before it is killed and reported as hung.
TIMEOUT = 300
AFTER_SIGNAL = 60
SHOWN = 10
moments = random.Random(seed)
# Drawn apart from the moments, so that a seed's moments stay what they were
# before the signal was drawn at all.
drawn = random.Random(seed + 1000003)
SIGNALS = (signal.SIGTERM, signal.SIGINT, signal.SIGHUP)

if not doc_s:
    doc_s = os.path.join(work, "pages3000.pdf")
    subprocess.run(["/usr/bin/python3", os.path.join(here, "tool_extractpicture_fixture.py"), doc_s, "3000"],
                   check=True, stdout=subprocess.DEVNULL)
doc_x, doc_s = os.path.abspath(doc_x), os.path.abspath(doc_s)


def temporaries(folder):
    return sum(sum(".tmp-" in n for n in files) for _, _, files in os.walk(folder))


def all_signals_default():
    # default_signals covers SIGINT and SIGTERM; a bench started under nohup
    # would also hand SIGHUP on ignored, and no run would meet it.
    default_signals()
    signal.signal(signal.SIGHUP, signal.SIG_DFL)


class Command:
    """One command's run in a folder of its own, and what its output says."""

    def __init__(self, program):
        self.program = program

    def run(self, folder, sig=None, delay=0.0):
        """(exit code or None, signal sent or None, seconds from the signal to the end)."""
        began = time.monotonic()
        child = subprocess.Popen(self.argv(folder), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL, preexec_fn=all_signals_default)
        if sig is None:
            try:
                return child.wait(timeout=TIMEOUT), None, time.monotonic() - began
            except subprocess.TimeoutExpired:
                child.kill()
                child.wait()
                return None, None, time.monotonic() - began
        time.sleep(max(0.0, delay - (time.monotonic() - began)))
        sent = time.monotonic()
        if child.poll() is None:
            child.send_signal(sig)
        else:
            sig = None
        code = finish(child, AFTER_SIGNAL)
        return code, sig, time.monotonic() - sent


class Extract(Command):
    name = "-x"

    def prepare(self, folder):
        os.mkdir(os.path.join(folder, "out"))

    def argv(self, folder):
        return [self.program, "-x", "-f", doc_x, "-z", os.path.join(folder, "out") + "/", "-g", "-1", "-o",
                os.path.join(folder, "log.txt")]

    def keep_reference(self, folder):
        out = os.path.join(folder, "out")
        self.expected = {n: comparable(open(os.path.join(out, n), "rb").read()) for n in os.listdir(out)}
        return "%d pictures" % len(self.expected)

    def check(self, folder):
        """Counts of the run's faults: broken pictures, Ok. lines lost, pictures without a line."""
        out = os.path.join(folder, "out")
        kept = [n for n in os.listdir(out) if ".tmp-" not in n]
        whole = {n for n in kept if comparable(open(os.path.join(out, n), "rb").read()) == self.expected.get(n)}
        said = set()
        for line in log_lines(os.path.join(folder, "log.txt")):
            m = re.search(r"'([^']*)' \.\.\. Ok\.\s*$", line)
            if m:
                said.add(os.path.basename(m.group(1)))
        return {"broken": len(kept) - len(whole), "Ok. lost": len(said - whole), "no line": len(set(kept) - said),
                "kept": len(kept)}


class Syntax(Command):
    name = "-s"

    def prepare(self, folder):
        # The text file is written beside the document: each run has its
        # own name for it.
        try:
            os.link(doc_s, self.document(folder))
        except OSError:
            shutil.copyfile(doc_s, self.document(folder))

    def document(self, folder):
        return os.path.join(folder, "pages.pdf")

    def argv(self, folder):
        return [self.program, "-s", "-f", self.document(folder), "-o", os.path.join(folder, "log.txt")]

    def text(self, folder):
        try:
            with open(os.path.join(folder, "pages_Content.txt"), "rb") as f:
                return f.read()
        except FileNotFoundError:
            return b""

    def keep_reference(self, folder):
        self.reference = self.text(folder)
        # Where each page's text begins: a stopped run's file must end at
        # one of these (or be whole).
        self.starts = [m.start() for m in re.finditer(rb"(?m)^Page \d+:\n", self.reference)]
        return "%d pages" % len(self.starts)

    def check(self, folder):
        text = self.text(folder)
        pages = len(re.findall(rb"(?m)^Page \d+:$", text))
        saved = sum(1 for line in log_lines(os.path.join(folder, "log.txt"))
                    if re.match(r"Content of page \d+ saved to ", line))
        cut = self.starts[pages] if pages < len(self.starts) else len(self.reference)
        return {"mismatch": int(saved != pages), "not prefix": int(text != self.reference[:cut]),
                "saved": saved, "pages": pages}


def by_its_signal(r):
    return r["sig"] is not None and r["code"] == -r["sig"]


def summarize(command, runs, median, reference):
    by_signal = sum(1 for r in runs if by_its_signal(r))
    # A run that ended before its moment came got no signal; one that
    # exits 0 though signalled took the signal as it was ending.
    first = sum(1 for r in runs if r["code"] == 0 and r["sig"] is None)
    zero = sum(1 for r in runs if r["code"] == 0 and r["sig"] is not None)
    other = [r for r in runs if not (r["code"] == 0 or by_its_signal(r))]
    ends = [r["to end"] for r in runs if r["sig"] is not None]
    sent = "/".join(str(sum(1 for r in runs if r["sig"] == s)) for s in SIGNALS)
    row = {"build": label(command.program), "cmd": command.name, "complete": "%.2f s" % median,
           "reference": reference, "runs": len(runs), "TERM/INT/HUP": sent, "by signal": by_signal, "ended first": first,
           "0 after sig": zero, "other exit": len(other), "tmp": sum(r["tmp"] for r in runs),
           "end after sig": ("%.2f/%.2f" % (statistics.median(ends), max(ends))) if ends else "-"}
    for key in command.faults:
        row[key] = sum(r["faults"][key] for r in runs)
    # How far the stopped runs got: stops that all land at the start or the
    # end would check little.
    got = [r["faults"][command.extent] for r in runs]
    row[command.extent + " min-max"] = "%d-%d" % (min(got), max(got)) if got else "-"
    return row


Extract.faults, Extract.extent = ("broken", "Ok. lost", "no line"), "kept"
Syntax.faults, Syntax.extent = ("mismatch", "not prefix"), "saved"


def bad(command, r):
    exit_ok = r["code"] == 0 or by_its_signal(r)
    return not exit_ok or r["tmp"] or any(r["faults"][k] for k in command.faults)


def stop_runs(command, count):
    """Complete runs first, for the reference and the median, then the stops."""
    times = []
    for _ in range(timed):
        folder = tempfile.mkdtemp(dir=work)
        command.prepare(folder)
        code, _, took = command.run(folder)
        if code != 0:
            sys.exit("%s %s: a complete run exits %s" % (command.program, command.name, describe(code)))
        times.append(took)
        reference_folder = folder
    reference = command.keep_reference(reference_folder)
    median = statistics.median(times)
    runs = []
    for number in range(count):
        delay = moments.uniform(0, median)
        sig = drawn.choice(SIGNALS)
        folder = tempfile.mkdtemp(dir=work)
        command.prepare(folder)
        code, sent, to_end = command.run(folder, sig, delay)
        runs.append({"number": number + 1, "sig": sent, "asked": sig, "delay": delay, "code": code,
                     "to end": to_end, "tmp": temporaries(folder), "faults": command.check(folder)})
        # The folders of passed runs go at once: a hundred stops of -x would
        # otherwise hold a hundred output folders.
        if not bad(command, runs[-1]):
            shutil.rmtree(folder, ignore_errors=True)
    return summarize(command, runs, median, reference), [r for r in runs if bad(command, r)]


def print_table(title, columns, rows):
    print(title)
    widths = [max(len(c), *(len(str(r[c])) for r in rows)) for c in columns]
    print("  " + "  ".join("%-*s" % (w, c) for w, c in zip(widths, columns)).rstrip())
    for r in rows:
        print("  " + "  ".join("%-*s" % (w, r[c]) for w, c in zip(widths, columns)).rstrip())
    print()


for command_class, count, document in ((Extract, runs_x, doc_x), (Syntax, runs_s, doc_s)):
    if count <= 0:
        continue
    rows, failures = [], []
    for program in programs:
        command = command_class(program)
        row, broken = stop_runs(command, count)
        rows.append(row)
        failures.append((row["build"], command, broken))
    print_table("%s of %s: %d stops per build at a random moment within its median complete run"
                % (command_class.name, os.path.basename(document), count),
                ["build", "complete", "reference", "runs", command_class.extent + " min-max", "TERM/INT/HUP",
                 "by signal",
                 "ended first", "0 after sig", "other exit"] + list(command_class.faults) + ["tmp", "end after sig"],
                rows)
    for build, command, broken in failures:
        for r in broken[:SHOWN]:
            sig = r["sig"].name if r["sig"] is not None else "none (%s not sent, ended first)" % r["asked"].name
            faults = ", ".join("%s %s" % (k, v) for k, v in r["faults"].items())
            print("  %s %s run %d: %s at %.3f s, exit %s, tmp %d, %s"
                  % (build, command.name, r["number"], sig, r["delay"], describe(r["code"]), r["tmp"], faults))
        if len(broken) > SHOWN:
            print("  %s %s: %d more runs broke a check" % (build, command.name, len(broken) - SHOWN))
    if any(broken for _, _, broken in failures):
        print()
PY
