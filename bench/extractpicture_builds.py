"""What the -x benches that compare builds share."""
import os
import signal
import subprocess


def label(program):
    # The worktree's commit names a build better than its long path; a
    # build outside git keeps its path.
    try:
        commit = subprocess.run(["git", "-C", os.path.dirname(program), "rev-parse", "--short", "HEAD"],
                                capture_output=True, text=True, timeout=10).stdout.strip()
    except Exception:
        commit = ""
    return commit or program


def default_signals():
    # A process started in the background by a shell without job control
    # inherits SIGINT ignored; reset both, so the program meets the signal
    # the way it does when a user runs it.
    signal.signal(signal.SIGINT, signal.SIG_DFL)
    signal.signal(signal.SIGTERM, signal.SIG_DFL)


def describe(code):
    if code is None:
        return "hung"
    return "sig%s" % signal.Signals(-code).name[3:] if code < 0 else str(code)


def comparable(data):
    # A PNG carries the time it was written (tIME), which differs from run
    # to run; every other byte, chunk by chunk, must match. Anything else
    # (a JPEG is the document's own data) is compared as it stands.
    if not data.startswith(b"\x89PNG\r\n\x1a\n"):
        return data
    kept, at = [data[:8]], 8
    while at + 8 <= len(data):
        length = int.from_bytes(data[at:at + 4], "big")
        chunk = data[at:at + 12 + length]
        kept.append(b"tIME" if chunk[4:8] == b"tIME" else chunk)
        at += 12 + length
    kept.append(data[at:])
    return b"".join(kept)


def log_lines(log):
    if not os.path.exists(log):
        return []
    with open(log, encoding="latin-1") as f:
        return [line.rstrip("\r\n") for line in f if line.strip()]


def finish(child, timeout):
    """The exit code, or None when the child had to be killed."""
    try:
        return child.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        child.kill()
        child.wait()
        return None
