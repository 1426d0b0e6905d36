#!/usr/bin/env bash
# Builds the ThreadSanitizer kind in build/threads (the program, what it loads
# and the test programs that hold the threaded code's tests) and runs, under
# it, the tests of the code that threads share: the placing batch, the stop on
# signal, the command's output, the log and the placed files of the program.
# Each test runs in a process of its own, so that a report ends only its own
# test and names it. Exits 0 only when every test passed and ThreadSanitizer
# reported nothing, in the test programs or in the ZAVPdf processes they start.
#   scripts/thread-check.sh
# THREAD_CHECK_JOBS sets the build's jobs (every core unless given); options in
# TSAN_OPTIONS come after the script's own and win, e.g. halt_on_error=0 to see
# every report of a test rather than its first.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ensure-packages.sh
ensure_packages

build=build/threads
cmake -S . -B "$build" -G Ninja -DZAV_KIND=threads >/dev/null
# The tool tests run the program, which loads the plug-ins beside it: all of
# them must be the checked build, or the program's own threads go unchecked.
cmake --build "$build" -j "${THREAD_CHECK_JOBS:-$(nproc)}" \
    --target zav_deliverables platform_tests foundation_tests tool_tests

# Test program and suite of each file whose tests drive shared code.
checked=(
    "platform_tests PlacingBatch"
    "platform_tests StopSignals"
    "tool_tests CommandOutput"
    "foundation_tests LogFile"
    "tool_tests PlacedFiles"
    # The program with no descriptor to spare: the sanitizer build's type
    # check needs descriptors of its own and cannot run it, this build can.
    "tool_tests NoDescriptorLeft"
)

cd "$build"
results=thread-check
rm -rf "$results"
mkdir -p "$results"
results=$(pwd)/$results

# On some kernels the randomised address space collides with the fixed shadow
# ThreadSanitizer needs ("unexpected memory mapping"); without randomisation
# it fits, and children inherit that.
launch=()
probe=$(tests/platform_tests --gtest_list_tests --gtest_filter=StopSignals.* 2>&1 || true)
if grep -q "unexpected memory mapping" <<<"$probe"; then
    launch=(setarch "$(uname -m)" -R)
    echo "address space randomisation off for the checked programs (ThreadSanitizer's shadow)"
fi

# halt_on_error ends a process at its first report with exit code 66, so a
# report in a ZAVPdf that a test starts fails that test too. The reports go
# to files of the test's own folder, since the tests keep the standard error
# of the program to themselves. The stop tests re-run the test program for
# each case, and the stop itself is a signal the process sends itself.
# A batch's tests run a stopped batch in a child that ends by _exit, leaving
# the batch's finished thread unjoined on purpose: that leak is the test's,
# and no sharing of anything.
printf '%s\n' "thread:InChild" >"$results/suppressions"
base_options="halt_on_error=1 exitcode=66 second_deadlock_stack=1 die_after_fork=0 history_size=4"
base_options+=" suppressions=$results/suppressions"

tests_run=0
passed=0
failed=0
failed_names=()
for entry in "${checked[@]}"; do
    read -r program suite <<<"$entry"
    names=$("${launch[@]}" "tests/$program" --gtest_list_tests --gtest_filter="$suite.*" |
        awk '/^[^ ]/ { suite = $1 } /^  / { print suite $1 }')
    if [ -z "$names" ]; then
        echo "FAIL $suite: $program holds no test of that suite"
        failed=$((failed + 1))
        failed_names+=("$suite.*")
        continue
    fi
    for name in $names; do
        folder=$results/$name
        mkdir -p "$folder"
        start=$SECONDS
        status=0
        TSAN_OPTIONS="$base_options log_path=$folder/tsan ${TSAN_OPTIONS:-}" \
            timeout --kill-after=10 1800 "${launch[@]}" "tests/$program" --gtest_filter="$name" \
            >"$folder/output.txt" 2>&1 || status=$?
        tests_run=$((tests_run + 1))
        # A report that reached an output rather than a file counts as well.
        reports=$(cat "$folder"/tsan.* "$folder/output.txt" 2>/dev/null | grep -c "WARNING: ThreadSanitizer" || true)
        if [ "$status" -eq 0 ] && [ "$reports" -eq 0 ] && grep -q "^\[  PASSED  \] 1 test" "$folder/output.txt"; then
            passed=$((passed + 1))
            echo "ok   $name ($((SECONDS - start)) s)"
        else
            failed=$((failed + 1))
            failed_names+=("$name")
            echo "FAIL $name ($((SECONDS - start)) s, exit code $status, $reports reports)"
            sed 's/^/    /' "$folder/output.txt"
            for report in "$folder"/tsan.*; do
                [ -e "$report" ] || continue
                echo "    -- $(basename "$report")"
                sed 's/^/    /' "$report"
            done
        fi
    done
done

total_reports=$(cat "$results"/*/tsan.* "$results"/*/output.txt 2>/dev/null | grep -c "WARNING: ThreadSanitizer" || true)
echo
if [ "$total_reports" -gt 0 ]; then
    echo "ThreadSanitizer reports, by first access:"
    cat "$results"/*/tsan.* "$results"/*/output.txt 2>/dev/null |
        sed -n 's/^SUMMARY: ThreadSanitizer: //p' | sort | uniq -c | sort -rn
fi
for name in "${failed_names[@]}"; do
    echo "failed: $name"
done
echo "thread check: $tests_run tests run, $passed passed, $failed failed, $total_reports ThreadSanitizer reports" \
    "(outputs in $results)"
[ "$failed" -eq 0 ] && [ "$total_reports" -eq 0 ]
