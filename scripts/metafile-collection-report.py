#!/usr/bin/python3
"""How many metafiles of a collection the program decodes, and how many of
those look like LibreOffice's render of the same file.

    scripts/metafile-collection-report.py PROGRAM COLLECTION [WORK]

PROGRAM is ZAVPdf (the test or the release build), COLLECTION a folder of
.emf and .wmf files written by other programs, WORK a folder for the
outputs (a temporary one when not given; LibreOffice's renders are kept
there between runs). A file decodes when `PROGRAM -i` makes a PDF of it
within 60 seconds. It looks like LibreOffice's render when, both pictures
cropped to their ink and ours scaled to LibreOffice's 96 dots an inch,
at least 90 % of each side's ink lies within 3 pixels of the other's and
the two crops have the same proportions within 5 % (tests/support/
metafile_ink.py). Not part of the test suite: it needs LibreOffice
(libreoffice-draw-nogui) and poppler-utils.
"""
import glob
import importlib
import json
import os
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

DISTANCE = 3
MIN_SHARE = 0.9
MAX_ASPECT_ERROR = 0.05
TIMEOUT = 60
WORKERS = 2  # decodes at once: the machine is shared


def load_comparer():
    """The ink comparer the tests use, from tests/support."""
    here = os.path.dirname(os.path.abspath(__file__))
    sys.path.insert(0, os.path.join(here, "..", "tests", "support"))
    return importlib.import_module("metafile_ink")


def render_with_libreoffice(files, folder):
    """One soffice run for every file without a render yet; returns name -> png."""
    os.makedirs(folder, exist_ok=True)
    inputs = []
    for i, path in enumerate(files):
        name = "%04d.%s" % (i, path.rsplit(".", 1)[1].lower())
        copy = os.path.join(folder, name)
        if not os.path.exists(copy[:-4] + ".png"):
            shutil.copyfile(path, copy)
            inputs.append(copy)
    if inputs:
        with tempfile.TemporaryDirectory() as profile:
            subprocess.run(["soffice", "-env:UserInstallation=file://" + profile, "--headless", "--convert-to",
                            "png", "--outdir", folder] + inputs, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=3600)
    return {path: os.path.join(folder, "%04d.png" % i) for i, path in enumerate(files)}


def decode(program, path, work):
    """Our picture of the file as a PNG, or None with the error text."""
    base = os.path.join(work, os.path.basename(path))
    pdf, log = base + ".pdf", base + ".log"
    for stale in glob.glob(base + "*"):
        os.remove(stale)
    try:
        run = subprocess.run([program, "-i", "-w", path, "-f", pdf, "-o", log], capture_output=True, text=True,
                             timeout=TIMEOUT)
    except subprocess.TimeoutExpired:
        return None, "timed out"
    if run.returncode != 0 or not os.path.exists(pdf):
        text = open(log, errors="replace").read() if os.path.exists(log) else run.stderr
        errors = [line.strip() for line in text.splitlines() if "!" in line]
        return None, errors[0] if errors else "exit %d" % run.returncode
    subprocess.run(["pdfimages", "-png", pdf, base + "-img"], check=True)
    images = sorted(glob.glob(base + "-img-*.png"))
    return (images[0], "") if images else (None, "no picture in the PDF")


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    program, collection = os.path.abspath(sys.argv[1]), sys.argv[2]
    work = sys.argv[3] if len(sys.argv) > 3 else tempfile.mkdtemp()
    os.makedirs(work, exist_ok=True)
    comparer = load_comparer()
    files = sorted(f for f in glob.glob(os.path.join(collection, "**", "*"), recursive=True)
                   if f.lower().endswith((".emf", ".wmf")))
    renders = render_with_libreoffice(files, os.path.join(work, "libreoffice"))
    ours_folder = os.path.join(work, "ours")
    os.makedirs(ours_folder, exist_ok=True)
    with ThreadPoolExecutor(WORKERS) as pool:
        results = list(pool.map(lambda path: decode(program, path, ours_folder), files))
    decoded = alike = 0
    rows = []
    for path, (ours, error) in zip(files, results):
        verdict = "fails: " + error
        if ours:
            decoded += 1
            reference = renders[path]
            if not os.path.exists(reference):
                verdict = "decodes; LibreOffice draws nothing"
            else:
                r = comparer.compare(ours, reference, DISTANCE)
                same = (r["ours_near"] >= MIN_SHARE and r["theirs_near"] >= MIN_SHARE and
                        abs(r["aspect"] - 1) <= MAX_ASPECT_ERROR)
                alike += same
                verdict = "%s (ours near %.3f, theirs near %.3f, aspect %.3f)" % (
                    "alike" if same else "differs", r["ours_near"], r["theirs_near"], r["aspect"])
        rows.append((os.path.relpath(path, collection), verdict))
    for name, verdict in rows:
        print("%-50s %s" % (name, verdict))
    print(json.dumps({"files": len(files), "decode": decoded, "look_like_libreoffice": alike,
                      "tolerance": "%d%% of each side's ink within %d px at 96 dpi, proportions within %d%%" % (
                          MIN_SHARE * 100, DISTANCE, MAX_ASPECT_ERROR * 100)}))
    return 0


if __name__ == "__main__":
    sys.exit(main())
