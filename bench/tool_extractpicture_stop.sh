#!/bin/sh
# -x stopped half way, as a user's Ctrl-C (SIGINT) or a service manager or
# `timeout` (SIGTERM) stops it: what is left in the output folder must be
# usable. Every picture under its final name should be whole (it decodes,
# and its bytes are those a complete run writes under that name, but for a
# PNG's time stamp), no temporary file should be left, and the pictures
# finished before the stop should still be there rather than thrown away
# with the rest.
#   bench/tool_extractpicture_stop.sh PROGRAM...
# DOC=path.pdf runs another document (default: the 300-page, 2-picture one of
# tool_extractpicture_fixture.py); RUNS stops per signal (3); TIMED complete
# runs timed per build to find its half way (3).
# Each build is timed on its own (its median complete run), so that a slower
# build is still stopped in the middle of its own work. One row per stop:
# when the signal came, the exit, pictures kept under final names, how many
# of those are whole, temporary files left, "Ok." lines in the log, Ok.
# pictures that are not there whole, and the log's last line.
set -eu
. "$(dirname "$0")/tool_extractpicture_common.sh"
# Not exec: the shell stays to remove the work folder when Python ends.
/usr/bin/python3 - "$work" "$DOC" "${RUNS:-3}" "${TIMED:-3}" "$@" <<'PY'
from extractpicture_builds import comparable, default_signals, describe, finish, label, log_lines
import os, re, shutil, signal, statistics, subprocess, sys, time

from PIL import Image

work, doc, runs, timed = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
programs = [os.path.abspath(p) for p in sys.argv[5:]]
# Complete runs are bounded; a stopped run gets this long to end on its own
# after the signal before it is killed and reported as hung.
TIMEOUT = 300
AFTER_SIGNAL = 60


def start(program, out, log):
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    if os.path.exists(log):
        os.remove(log)
    return subprocess.Popen([program, "-x", "-f", doc, "-z", out + "/", "-g", "-1", "-o", log],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, preexec_fn=default_signals)


for number, program in enumerate(programs):
    name = label(program)
    # The reference: complete runs, timed; the last one's files are what a
    # kept picture must equal byte for byte (but for a PNG's tIME).
    reference = os.path.join(work, "reference%d" % number)
    log = os.path.join(work, "log.txt")
    times = []
    for _ in range(timed):
        began = time.monotonic()
        child = start(program, reference, log)
        code = child.wait(timeout=TIMEOUT)
        times.append(time.monotonic() - began)
        if code != 0:
            sys.exit("%s: a complete run exits %s" % (program, describe(code)))
    expected = {n: comparable(open(os.path.join(reference, n), "rb").read()) for n in os.listdir(reference)}
    half = statistics.median(times) / 2
    print("%s (%s): complete run %.2f s median of %s, %d pictures; stopped at %.2f s"
          % (name, program, 2 * half, " ".join("%.2f" % t for t in times), len(expected), half))
    print("  %-6s %3s %8s %6s %6s %5s %4s %5s %9s  %s"
          % ("signal", "run", "sent at", "exit", "kept", "whole", "tmp", "Ok.", "Ok. lost", "last log line"))
    for sig in (signal.SIGTERM, signal.SIGINT):
        for run in range(1, runs + 1):
            out = os.path.join(work, "out")
            began = time.monotonic()
            child = start(program, out, log)
            time.sleep(max(0.0, half - (time.monotonic() - began)))
            sent = "done" if child.poll() is not None else "%.2f s" % (time.monotonic() - began)
            if child.returncode is None:
                child.send_signal(sig)
            code = finish(child, AFTER_SIGNAL)
            names = os.listdir(out)
            tmp = [n for n in names if ".tmp-" in n]
            kept = [n for n in names if ".tmp-" not in n]
            whole = set()
            for n in kept:
                path = os.path.join(out, n)
                try:
                    with Image.open(path) as image:
                        image.load()
                except Exception:
                    continue
                if comparable(open(path, "rb").read()) == expected.get(n):
                    whole.add(n)
            lines = log_lines(log)
            # A picture the log calls Ok. is one the user was told is on
            # disk: it must be there, whole.
            said_ok = [re.search(r"'([^']*)'", l) for l in lines if re.search(r"Ok\.\s*$", l)]
            lost = sum(1 for m in said_ok if m and os.path.basename(m.group(1)) not in whole)
            # The work folder's name says nothing; OUT/ keeps the line short.
            last = lines[-1].replace(out + "/", "OUT/")[:70] if lines else "(empty log)"
            print("  %-6s %3d %8s %6s %6d %5d %4d %5d %9d  %s"
                  % (sig.name[3:], run, sent, describe(code), len(kept), len(whole), len(tmp), len(said_ok),
                     lost, last))
    print()
PY
