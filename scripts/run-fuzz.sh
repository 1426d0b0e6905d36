#!/usr/bin/env bash
# A short bounded run of every fuzz target (clang, libFuzzer) on its seeds;
# any finding fails. Inputs that once failed are kept under
# tests/data/fuzz/<target>/ and replayed by the normal tests.
#
# At most one target per core runs at a time: a target sharing its core
# runs slower than its timeout expects, and an input that is merely slow
# would be reported as a hang. Each target runs ZAV_FUZZ_SECONDS (15 unless
# given), cut down where needed so that the pass stays within
# ZAV_FUZZ_BUDGET seconds of wall time (90 unless given) on the cores it has.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
fuzz_seconds=${ZAV_FUZZ_SECONDS:-15}
fuzz_budget=${ZAV_FUZZ_BUDGET:-90}
# Below this a target spends its time loading its corpus and finds nothing.
min_seconds=3
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DZAV_KIND=test -DZAV_FUZZ=ON >/dev/null
targets=()
for source in fuzz/*_fuzzer.cpp; do
  targets+=("$(basename "$source" .cpp)")
done
cmake --build build/fuzz -j "$jobs" --target "${targets[@]}"
mkdir -p build/fuzz/findings

# The seconds each target gets: the budget shared out over the rounds the
# targets take on the cores, never more than asked nor less than the floor.
rounds=$(((${#targets[@]} + jobs - 1) / jobs))
per_target=$((fuzz_budget / rounds))
((per_target > fuzz_seconds)) && per_target=$fuzz_seconds
((per_target < min_seconds)) && per_target=$min_seconds

run_target() {
  local target=$1
  # A corpus of this pass alone: the one a long run by hand grows in
  # build/fuzz/corpus/ can take a target longer to replay than its share of
  # the pass, and libFuzzer replays it whole before it looks at the clock.
  local corpus=build/fuzz/pass-corpus/$target
  rm -rf "$corpus"
  mkdir -p "$corpus"
  build/fuzz/bin/"$target" -max_total_time="$per_target" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=0 -artifact_prefix=build/fuzz/findings/"$target"- \
    "$corpus" tests/data/fuzz/"$target"/seeds >build/fuzz/"$target".log 2>&1
}

report_failure() {
  local target=$1
  tail -n 60 build/fuzz/"$target".log
  echo "fuzz target $target found a failure; input kept in build/fuzz/findings/" >&2
}

echo "fuzzing ${#targets[@]} targets for ${per_target}s each, $jobs at a time"
declare -A target_of
failed=0
running=0
# Waits for any one running target and notes whether it failed.
reap_one() {
  local pid status=0
  wait -n -p pid || status=$?
  running=$((running - 1))
  if ((status != 0)); then
    report_failure "${target_of[$pid]}"
    failed=1
  fi
}
for target in "${targets[@]}"; do
  ((running >= jobs)) && reap_one
  run_target "$target" &
  target_of[$!]=$target
  running=$((running + 1))
done
while ((running > 0)); do
  reap_one
done
exit "$failed"
