#!/usr/bin/env bash
# -i of large colour pictures with a temporary folder that can't help, as
# many small machines have it (TMPDIR on a small RAM-backed tmpfs), and a job
# killed while it codes. Needs root for the tmpfs mounts; run by hand:
#
#   bench/tool_tmpdir_bench.sh [program]   (default build/release/bin/ZAVPdf)
#
# Prints, for one 3000 x 2000 picture with TMPDIR on a full 64 KB tmpfs and
# with TMPDIR naming a missing folder, the exit code and what pdfimages
# lists; for 30 such pictures with TMPDIR on a full 5 MB tmpfs and on an
# empty one that fills part way, the exit code and the page count; and for
# ten jobs of 12 pictures killed while coding, the files they left in TMPDIR.
set -uo pipefail
cd "$(dirname "$0")/.."
program=$(realpath "${1:-build/release/bin/ZAVPdf}")
work=$(mktemp -d)
mounts=()
cleanup() {
  for m in "${mounts[@]}"; do umount -l "$m" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT

# count pictures of 3000 x 2000, photo-like, into folder $1.
make_pictures() {
  /usr/bin/python3 - "$1" "$2" <<'PY'
import os, sys
import numpy as np
from PIL import Image
folder, count = sys.argv[1], int(sys.argv[2])
os.makedirs(folder, exist_ok=True)
H, W = 2000, 3000
y, x = np.mgrid[0:H, 0:W] / np.array([H, W]).reshape(2, 1, 1)
for i in range(count):
    r = np.random.default_rng(i)
    a = np.dstack([128 + 90 * np.sin(x * (3 + c + i) * 3.1 + y * (2 + c)) for c in range(3)])
    a += r.normal(0, 6, (H, W, 3))
    Image.fromarray(a.clip(0, 255).astype(np.uint8), 'RGB').save('%s/p%02d.png' % (folder, i), dpi=(300, 300))
PY
}

# A tmpfs of size $2 at $1, filled.
full_tmpfs() {
  mkdir -p "$1"
  mount -t tmpfs -o "size=$2" tmpfs "$1" || { echo "cannot mount a tmpfs (root needed)"; exit 2; }
  mounts+=("$1")
  dd if=/dev/zero of="$1/filler" bs=4k status=none 2>/dev/null
  dd if=/dev/zero of="$1/filler2" bs=1 status=none 2>/dev/null
}

# Runs -i with TMPDIR=$1 on the pictures of $2 into $3; prints the outcome.
run_job() {
  local err
  err=$(TMPDIR="$1" "$program" -i -w "$2" -m '*.png' -f "$3" 2>&1 >/dev/null)
  local code=$?
  echo "  exit $code, stderr: ${err:-(none)}"
  if [ -f "$3" ]; then
    echo "  pages: $(pdfinfo "$3" | awk '/^Pages:/ { print $2 }'), pictures:"
    pdfimages -list "$3" | awk 'NR > 2 { print "    " $0 }' | head -3
  fi
}

make_pictures "$work/one" 1
make_pictures "$work/thirty" 30
make_pictures "$work/twelve" 12

echo "one 3000 x 2000 picture, TMPDIR on a full 64 KB tmpfs:"
full_tmpfs "$work/tmp64k" 64k
run_job "$work/tmp64k" "$work/one" "$work/one64k.pdf"
echo "  left in TMPDIR: $(ls -A "$work/tmp64k" | grep -v '^filler' | wc -l)"

echo "one 3000 x 2000 picture, TMPDIR naming a missing folder:"
run_job "$work/missing" "$work/one" "$work/missing.pdf"

echo "30 pictures of 3000 x 2000, TMPDIR on a full 5 MB tmpfs:"
full_tmpfs "$work/tmp5m" 5m
run_job "$work/tmp5m" "$work/thirty" "$work/thirty.pdf"
echo "  left in TMPDIR: $(ls -A "$work/tmp5m" | grep -v '^filler' | wc -l)"

echo "30 pictures of 3000 x 2000, TMPDIR on an empty 5 MB tmpfs (full after a few pictures):"
mkdir -p "$work/tmp5mEmpty"
mount -t tmpfs -o size=5m tmpfs "$work/tmp5mEmpty" && mounts+=("$work/tmp5mEmpty")
run_job "$work/tmp5mEmpty" "$work/thirty" "$work/thirtyEmpty.pdf"
echo "  left in TMPDIR: $(ls -A "$work/tmp5mEmpty" | wc -l)"

echo "12 pictures, killed with SIGKILL while coding, 10 times:"
left=0
for round in $(seq 10); do
  tmp="$work/kill$round"
  mkdir -p "$tmp"
  TMPDIR="$tmp" "$program" -i -w "$work/twelve" -m '*.png' -f "$work/kill$round.pdf" -o "$work/kill$round.log" \
    >/dev/null 2>&1 &
  job=$!
  # Once picture 3 is being coded, and a little later each round.
  for i in $(seq 600); do grep -q p02 "$work/kill$round.log" 2>/dev/null && break; sleep 0.05; done
  sleep "0.$((round - 1))"
  kill -9 "$job" 2>/dev/null
  wait "$job" 2>/dev/null
  n=$(ls -A "$tmp" | wc -l)
  left=$((left + n))
  echo "  round $round: killed at '$(tail -c 60 "$work/kill$round.log" | tr '\n\t' '  ')', files left in TMPDIR: $n"
done
echo "  files left in TMPDIR in all: $left"
