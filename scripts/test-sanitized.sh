#!/usr/bin/env bash
# The whole test suite again, built with AddressSanitizer and UndefinedBehaviorSanitizer
# (build-asan/): a memory error, undefined behaviour or a leak of ours fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/sanitized.sh

# Reports go to files, so that those of the app the kill tests start (its output is
# dropped) are seen as well; any report fails the run.
reports=$PWD/build-asan/sanitizer-reports
rm -rf "$reports" && mkdir -p "$reports"
export ASAN_OPTIONS="$ASAN_OPTIONS:log_path=$reports/report"
export UBSAN_OPTIONS="$UBSAN_OPTIONS:log_path=$reports/report"
# Sanitized code runs a few times slower: a test function gets as long as its CTest entry.
export QTEST_FUNCTION_TIMEOUT=590000

# Without the random-kill slices: a killed program reports nothing, the kills at each file
# move already start the sanitized app after a kill, and each of its starts costs seconds
# (under load those slices outgrow any timeout).
status=0
(cd build-asan && ctest --output-on-failure -j"$(nproc)" -E 'tst_kills_killedDuring') || status=1
for report in "$reports"/*; do
    # A process killed the instant its sanitizer opened the file leaves it empty: such a
    # file says nothing. A report cut anywhere later still fails the run.
    [ -s "$report" ] || continue
    echo "=== $report"
    cat "$report"
    status=1
done
exit $status
