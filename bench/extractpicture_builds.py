"""What the -x benches that compare builds share."""
import os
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
