#!/bin/sh
# -x of a document of one small picture a page into an empty folder, two
# builds side by side, run alternately: each run's wall time (and its user
# and system time), the median of each build and the ratio of the medians.
#   bench/tool_extractpicture_sync_bench.sh BEFORE/ZAVPdf AFTER/ZAVPdf DOC.pdf [rounds]
# A document of 5,000 such pages is the one tool_extractpicture_bench makes
# (/tmp/zav_extractpicture_bench/pictures_5000.pdf).
set -eu
before=$1
after=$2
document=$3
rounds=${4:-3}
work=$(mktemp -d /tmp/zav_sync_bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
# Prints "wall cpu" of one run into an empty folder.
run() {
    rm -rf "$work/out" && mkdir "$work/out"
    /usr/bin/time -f "%e %U %S" -o "$work/time.txt" "$1" -x -f "$document" -z "$work/out/" -g -1 \
        -o "$work/log.txt" >/dev/null
    awk '{ printf "%s %.2f\n", $1, $2 + $3 }' "$work/time.txt"
}
median() {
    sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}
: >"$work/before.txt"
: >"$work/after.txt"
i=0
while [ "$i" -lt "$rounds" ]; do
    run "$before" >>"$work/before.txt"
    run "$after" >>"$work/after.txt"
    i=$((i + 1))
done
for build in before after; do
    echo "$build wall: $(cut -d' ' -f1 "$work/$build.txt" | tr '\n' ' ')"
    echo "$build cpu:  $(cut -d' ' -f2 "$work/$build.txt" | tr '\n' ' ')"
done
wall_before=$(cut -d' ' -f1 "$work/before.txt" | median)
wall_after=$(cut -d' ' -f1 "$work/after.txt" | median)
echo "median wall: before $wall_before s, after $wall_after s, ratio $(echo "scale=3; $wall_after / $wall_before" | bc)"
