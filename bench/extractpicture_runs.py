"""One run of the program and what it leaves, for the -x benches that run
builds side by side: the documents they run, a folder a run, the command
line, and the log and pictures read back."""
import os
import re
import subprocess
import tempfile
import time

# The fixture scripts live beside this module, in bench/.
here = os.path.dirname(os.path.abspath(__file__))
made = set()


def fixture(work, name, *args, script="tool_extractpicture_fixture.py"):
    # Made once per bench run, on first use, so a case not run costs nothing.
    path = os.path.join(work, name)
    if path not in made:
        subprocess.run(["/usr/bin/python3", os.path.join(here, script), path] + [str(a) for a in args],
                       check=True, stdout=subprocess.DEVNULL)
        made.add(path)
    return path


def fresh(base):
    """A folder of the run's own below base, with the out/ its pictures go to."""
    folder = tempfile.mkdtemp(dir=base)
    os.mkdir(os.path.join(folder, "out"))
    return folder


def extract(program, document, folder, log=None):
    return [program, "-x", "-f", document, "-z", os.path.join(folder, "out") + "/", "-g", "-1", "-o",
            log or os.path.join(folder, "log.txt")]


def lines_of(path):
    # A log that is missing, or a folder where it should be, has no lines:
    # the run that left it so is what the bench reports.
    try:
        with open(path, encoding="latin-1") as f:
            return [line.rstrip("\r\n") for line in f if line.strip()]
    except (FileNotFoundError, IsADirectoryError):
        return []


def ok_lines(path):
    return [line for line in lines_of(path) if re.search(r"Ok\.\s*$", line)]


def kept(folder):
    # A NAME.tmp-PID-N is a picture still being written, or one a stopped
    # run left behind: not a picture.
    return [n for n in os.listdir(os.path.join(folder, "out")) if ".tmp-" not in n]


def pictures(folder):
    return len(kept(folder))


def without_line(folder, log):
    # Pictures on disk that the log never called Ok.: the user was not told
    # of them.
    said = set()
    for line in ok_lines(log):
        m = re.search(r"'([^']*)' \.\.\. Ok\.\s*$", line)
        if m:
            said.add(os.path.basename(m.group(1)))
    return sum(1 for n in kept(folder) if n not in said)


def temporaries(folder):
    # Beside the pictures and beside the log, which may live in the folder.
    return sum(sum(".tmp-" in n for n in files) for _, _, files in os.walk(folder))


def wait_for(child, ready, timeout, poll):
    """Polls until ready() holds or the child ends; the time it held, else None."""
    began = time.monotonic()
    while child.poll() is None and time.monotonic() - began < timeout:
        if ready():
            return time.monotonic()
        time.sleep(poll)
    return None
